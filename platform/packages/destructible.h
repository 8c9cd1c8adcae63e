#pragma once
// Our stand-in for the destructible-objects package: an object that takes damage and, once its
// hit points are gone, gives way to a broken version of itself whose pieces fly apart and
// vanish after a few seconds, with a dust or spark effect and a sound. Each object destroyed
// this way is counted by the game's tally (combat_reports.h), and the tally's count is written
// to the log as each destructible starts.
#include "platform/audio/audio_clip.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"

namespace bb {

class Destructible : public Behaviour {
  public:
    float hitPoints = 100;
    bool invulnerable = false;   // takes hits and loses nothing
    bool canBeDestroyed = true;  // loses hit points but stays whole at zero
    Template brokenVersion;      // the pieces, each with a rigid body of its own
    Template effect;             // dust or sparks, removed once played
    AudioClip breakSound;
    float scatterSpeed = 6;    // metres per second the pieces fly off at
    float piecesLifetime = 4;  // seconds of game time before the pieces go

    // Set while the game runs.
    bool destroyed = false;
    int hitsTaken = 0;
    float lastDamage = 0;

    // A hit of `amount` points; what an invulnerable or destroyed object ignores.
    void ApplyDamage(float amount);
    void Start() override;

  private:
    void Break();
};

}  // namespace bb
