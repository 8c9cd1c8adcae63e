#pragma once
// A template file as the cache keeps it: parsed once, shared by every instance.
#include <string>
#include <vector>

#include "platform/core/json.h"

namespace bb {

struct TemplateData {
    std::string name;
    std::string file;
    Json object;  // the one root object, as in a scene file
    // Ids the template's references take from the file that places it (its "outside" list):
    // a level placed in the level scene reaches the scene's managers and HUD this way. Built
    // with nothing placing it (checked alone, made at run time) they stay empty.
    std::vector<std::string> outside;
    // What one instance adds, nested instances included, once the template has been checked
    // (0 while it is being checked): objects, levels of objects, and templates inside templates.
    size_t objects = 0;
    int depth = 0;
    int nesting = 0;
};

}  // namespace bb
