// libFuzzer entry: every input is a scene or template file from someone we should not trust.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/scene_input.h"
#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One engine and one template cache for the run: templates on disk do not change between
    // inputs, and checking the big hostile ones once keeps each input fast.
    static bb::Engine* engine = [] {
        bb::Debug::SetEcho(false);
        return new bb::Engine();
    }();
    static bb::TemplateCache templates(bb::fuzz::HostileAssets());
    (void)engine;
    // The hostile templates double at every step, so an input naming a few of them may build the
    // game's whole allowance of objects, which under the sanitizers takes longer than a hang's
    // timeout. A smaller allowance runs the same limit checks and keeps each input short.
    bb::FileLimits limits;
    limits.maxObjects = 20000;
    bb::fuzz::LoadSceneText(std::string(reinterpret_cast<const char*>(data), size), templates,
                            limits);
    bb::Debug::Clear();  // the log keeps its lines; a long run must not
    return 0;
}
