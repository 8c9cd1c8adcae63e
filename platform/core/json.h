#pragma once
// For code that looks inside JSON values: a codec's definitions, the scene loader, the dump.
// Everything else names JSON through platform/core/codecs.h and stays clear of this header,
// which is costly to compile.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/codecs.h"

namespace bb {

std::string Describe(const Json& v);  // "a text", "a number", ... for error messages

// One value as a dump writes it.
template <class T>
Json ToJson(const T& v, DumpContext& ctx) {
    Json out;
    Codec<T>::Write(v, ctx, out);
    return out;
}

}  // namespace bb
