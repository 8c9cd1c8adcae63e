#include "platform/audio/audio_clip.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/audio/wav_header.h"
#include "platform/core/fresh_start.h"
#include "platform/core/log.h"

namespace bb {
namespace {

struct Header {
    WavInfo info;
    bool ok = false;
    std::string why;  // when the file is there but unreadable
};

// Each file is read once a run, however many fields name it; scene loads may run on the loader
// thread meanwhile.
struct Headers {
    std::mutex mutex;
    std::map<std::string, Header> byFile;
};
Headers& Known() {
    static Headers h;
    return h;
}

Header HeaderOf(const std::string& assetPath, const std::string& file) {
    {
        std::lock_guard lock(Known().mutex);
        auto it = Known().byFile.find(file);
        if (it != Known().byFile.end()) return it->second;
    }
    Header h;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Debug::Log("AudioClip '" + assetPath +
                   "': the file is missing; it plays as a clip of length 0");
    } else if (!(h.ok = ReadWavFile(file, h.info, h.why))) {
        Debug::Log("AudioClip '" + assetPath + "': cannot read its length (" + h.why +
                   "); it plays as a clip of length 0");
    }
    std::lock_guard lock(Known().mutex);
    return Known().byFile.emplace(file, h).first->second;
}

AudioClip Make(const std::string& assetPath, const std::string& file, const Header& h) {
    AudioClip c;
    c.asset.path = assetPath;
    c.file = file;
    if (h.ok) {
        c.length = h.info.length;
        c.frequency = h.info.sampleRate;
        c.channels = h.info.channels;
    }
    return c;
}

}  // namespace

std::string AudioClip::name() const {
    return std::filesystem::path(asset.path).stem().string();
}

AudioClip AudioClip::FromFile(const std::string& assetPath, const std::string& file) {
    return Make(assetPath, file, HeaderOf(assetPath, file));
}

void AudioClip::ForgetLoaded() {
    std::lock_guard lock(Known().mutex);
    Known().byFile.clear();
}

void Codec<AudioClip>::Read(AudioClip& out, const Json& v, LoadContext& ctx,
                            const std::string& path) {
    out = AudioClip{};
    Asset a;
    Codec<Asset>::Read(a, v, ctx, path);
    if (!a) return;
    const std::string file = ctx.AssetFile(a.path);
    const Header h = HeaderOf(a.path, file);
    // The validator lists it too; a missing file it has already warned about.
    if (!h.why.empty()) ctx.Warning(path, "cannot read the length of \"" + a.path + "\": " + h.why);
    out = Make(a.path, file, h);
}

namespace {
// A test may write a clip where another one was read before.
[[maybe_unused]] const bool kFresh =
    AddServiceReset([](const FreshStart&) { AudioClip::ForgetLoaded(); });
}  // namespace

}  // namespace bb
