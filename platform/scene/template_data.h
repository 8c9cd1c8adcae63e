#pragma once
// A template file as the cache keeps it: parsed once, shared by every instance.
#include <string>

#include "platform/core/json.h"

namespace bb {

struct TemplateData {
    std::string name;
    std::string file;
    Json object;  // the one root object, as in a scene file
};

}  // namespace bb
