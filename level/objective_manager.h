#pragma once
// The level's objective list, authored in the level editor, and the answers the level manager
// asks of it. A question about an objective that is not there gets the empty text or 0 and one
// line in the log, so a level with a short list plays on instead of stopping.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace brumbolt {

struct Objectives {
    std::string ObjectiveName;         // what a task report must carry to complete it
    std::string ObjectiveDescription;  // the line in the HUD's objective list
    float ObjectiveTime = 0;           // seconds on the level timer
    bool ObjectiveStatus = false;      // authored with the record; nothing reads it
};

class ObjectiveManager : public bb::Behaviour {
  public:
    std::vector<Objectives> objectives;  // in the order they are played

    std::string getObjectiveName(int index) const;
    std::string getObjectiveDescription(int index) const;
    float getObjectiveTime(int index) const;
    void setObjective(int index, const std::string& name, const std::string& description,
                      float time);
    int getObjectivesCount() const;

  private:
    const Objectives* At(int index) const;
};

}  // namespace brumbolt
