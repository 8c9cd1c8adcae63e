#pragma once
// One hostile input, read and built as the game reads a scene or template file. Shared by the
// fuzz target and the test that replays the inputs which once broke the reader.
#include <string>
#include <vector>

#include "platform/scene/scene_file.h"

namespace bb::fuzz {

// An assets folder with the game's own assets and the hostile templates side by side, under the
// build folder; made on first use and safe to make from several processes at once.
std::string HostileAssets();

struct Outcome {
    bool read = false;   // the JSON was accepted
    bool built = false;  // as a scene file
    std::vector<LoadIssue> issues;
    int errors() const;
};

// `text` as a scene file, and its "object" (if any) as a template's root object.
Outcome LoadSceneText(const std::string& text, TemplateCache& templates,
                      const FileLimits& limits = {});

}  // namespace bb::fuzz
