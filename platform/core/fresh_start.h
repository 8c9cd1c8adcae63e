#pragma once
// The process-wide services (the settings store, the ad service, audio, the application's
// requests, the log, ...) outlive any one engine, as they do on a phone. A program that starts
// over inside one process, as every test does, puts them back the way a fresh run finds them.
// Each service adds its own way back beside its code, so ResetServices resets exactly the
// services linked into the program and a new service cannot be forgotten by a list elsewhere.
#include <string>

namespace bb {

struct FreshStart {
    // The folder the settings store opens on its next use; empty: its default folder.
    std::string storeDir;
};

using ServiceReset = void (*)(const FreshStart&);

// For a static initialiser beside the service; returns true so it can initialise a constant.
bool AddServiceReset(ServiceReset reset);
void ResetServices(const FreshStart& start);

}  // namespace bb
