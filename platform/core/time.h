#pragma once
// Frame clock. The engine writes these once per frame (and around each fixed step); the game
// only reads them. Plain statics: there is one clock, on the main thread.

namespace bb {

struct Time {
    static inline double time = 0;          // scaled game time since start
    static inline double unscaledTime = 0;  // real time since start
    static inline double deltaTime = 0;     // scaled frame time (fixedDeltaTime inside FixedUpdate)
    static inline double unscaledDeltaTime = 0;
    static inline double timeScale = 1;
    static inline double fixedDeltaTime = 0.02;
    static inline double fixedTime = 0;
    static inline long long frameCount = 0;
    static inline bool inFixedStep = false;

    // Real frame time is capped so one long stall (a breakpoint, a slow load) cannot make the
    // game lurch a whole second forward.
    static constexpr double kMaxRealDelta = 1.0 / 3.0;
    // A wait is due when time >= start + length - kEpsilon, so waits that are a whole number of
    // frames end on that frame despite rounding.
    static constexpr double kEpsilon = 1e-6;

    static void Reset() {
        time = unscaledTime = deltaTime = unscaledDeltaTime = fixedTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace bb
