#pragma once
// Where the destructible objects and the fighting kit send what happened to them: an object
// destroyed by damage, a hit taken by the monster, an enemy killed. The game installs the one
// receiver (its destruction tally); with none installed the reports are dropped and each
// package carries on with its own handling of the hit, the death or the wreck.
namespace bb {

class CombatantStatus;

class CombatReports {
  public:
    virtual ~CombatReports() = default;
    virtual void ObjectDestroyed() = 0;
    virtual int DestroyedCount() = 0;  // written to the log as each destructible starts
    virtual void HitTaken(CombatantStatus& who) = 0;
    virtual void EnemyDied(CombatantStatus& who) = 0;

    // Null until the game installs one; it stays for the whole run.
    static CombatReports* Receiver();
    static void Install(CombatReports* receiver);
};

}  // namespace bb
