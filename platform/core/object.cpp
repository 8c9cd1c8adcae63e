/*
 * Links each Object to its shared Life record and clears the link on destruction, so surviving
 * handles read as empty.
 */
#include "platform/core/object.h"

namespace bb {
namespace {
std::atomic<uint64_t> g_nextSerial{1};
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)),
      life_(std::make_shared<detail::Life>()),
      serial_(g_nextSerial.fetch_add(1, std::memory_order_relaxed)) {
    life_->ptr = this;
}

Object::~Object() {
    life_->ptr = nullptr;
}

}  // namespace bb
