#include "frontend/coins.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "frontend/levelmanager.h"
#include "platform/core/log.h"
#include "platform/store/settings_store.h"

using namespace bb;

namespace brumbolt {

int Coins::Balance() {
    return PlayerPrefs::GetInt(kKey);
}

int Coins::RewardFor(bool timed, int stars) {
    return kForAWin + kPerStar * (timed ? stars : 1);
}

int Coins::PayWin(int nextLevel, int coins) {
    const int open = PlayerPrefs::GetInt("openlevel");
    // Past the last level there is nothing to open, as with any other unlock.
    const int last = levelmanager::LastLevel();
    const bool unlocks = open < nextLevel && (last <= 0 || nextLevel <= last);
    const long long sum = static_cast<long long>(Balance()) + coins;
    // A balance at the top of the range stays there instead of wrapping round to a debt.
    const int balance = static_cast<int>(std::min<long long>(std::max<long long>(sum, 0), INT_MAX));
    std::vector<std::pair<std::string, int>> write{{kKey, balance}};
    if (unlocks) write.emplace_back("openlevel", nextLevel);
    PlayerPrefs::SetInts(write);
    if (unlocks) Debug::Log(std::to_string(nextLevel));
    return balance;
}

std::string Coins::Caption(int coins) {
    return "+" + std::to_string(coins) + " coins";
}

}  // namespace brumbolt
