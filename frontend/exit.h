#pragma once
// The close button of a panel: hides the panel that carries this component. Scene files call
// it "exit"; in C++ that name is the C library's exit(), hence the trailing underscore.
#include "platform/core/engine.h"

class exit_ : public bb::Behaviour {
public:
    void exitt();
};
