#pragma once
// The coin balance, stored under "MoneyAmount", and what a won level pays into it. Winning is
// the only way coins come in: a timed level pays for its stars, an untimed one a flat sum, and
// the payment lands in the same committed write as the unlock, so a game killed right after a
// success keeps both or (had the write not finished) neither.
#include <string>

namespace brumbolt {

class Coins {
  public:
    static constexpr const char* kKey = "MoneyAmount";
    static constexpr int kPerStar = 10;
    static constexpr int kForAWin = 10;  // paid on top of the stars

    static int Balance();
    // An untimed level pays as one star. Every win pays at least 20, so five won levels hold
    // 100 coins: enough for three 20-coin items in level 6's shop (or the panel's cheaper
    // ones) with some to spare for a second try.
    static int RewardFor(bool timed, int stars);
    // Raises "openlevel" to `nextLevel` when it is lower and adds `coins` to the balance, in one
    // write. Gives the balance after it.
    static int PayWin(int nextLevel, int coins);
    // The success popup's line for a payment: "+30 coins".
    static std::string Caption(int coins);
};

}  // namespace brumbolt
