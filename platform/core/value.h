#pragma once
// The one argument an operation called by name may take: from a button binding in a scene file,
// a delayed call, or a message.
#include <string>
#include <variant>

#include "platform/core/object.h"

namespace bb {

enum class ArgKind { None, Int, Float, Text, Object };

using Value = std::variant<std::monostate, int, float, std::string, Ref<Object>>;

inline ArgKind KindOf(const Value& v) {
    switch (v.index()) {
        case 1:
            return ArgKind::Int;
        case 2:
            return ArgKind::Float;
        case 3:
            return ArgKind::Text;
        case 4:
            return ArgKind::Object;
        default:
            return ArgKind::None;
    }
}

const char* ArgKindName(ArgKind k);

}  // namespace bb
