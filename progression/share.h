#pragma once
// The share button: hands the phone's share sheet a short invitation with the store page's
// address, built through the phone's Java bridge. Where no Java answers (the desktop) the
// invitation goes on the clipboard instead, and a short note says so.
#include "platform/core/engine.h"

namespace brumbolt {

class share : public bb::Behaviour {
  public:
    static constexpr const char* kSubject = "Hi Guys Download This Game At";
    static constexpr const char* kCopied = "Invitation copied to the clipboard";

    void shareus();
};

}  // namespace brumbolt
