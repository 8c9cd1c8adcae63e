#pragma once
// One seeded generator for the game, so a run with the same --seed repeats exactly.
#include <cstdint>
#include <random>

namespace bb {

class Random {
  public:
    static constexpr uint32_t kDefaultSeed = 12345;  // until the program seeds it
    static void InitState(uint32_t seed) { Gen().seed(seed); }
    // Integers: min inclusive, max exclusive (an empty range gives min).
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Gen());
    }
    // Floats: both ends inclusive.
    static float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(Gen());
    }
    static float value() { return Range(0.0f, 1.0f); }

  private:
    static std::mt19937& Gen() {
        static std::mt19937 g(kDefaultSeed);
        return g;
    }
};

}  // namespace bb
