#pragma once
// The level progress store and the level-selection screen. Two stored numbers: "openlevel", the
// highest level that may be chosen (it only ever rises), and "key", the level chosen last, which
// the one level scene plays. The static operations serve every scene; the component paints the
// level buttons and turns their clicks into a choice and a trip to the loading screen.
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"

namespace brumbolt {

class levelmanager : public bb::Behaviour {
  public:
    levelmanager() { level = 1; }

    int level;
    std::vector<bb::Asset> levelIcons;  // by button index; unlocked buttons show these
    bb::Ref<bb::GameObject> container;  // child i is the button of level i + 1
    bb::Asset lockImage;

    static int GetLevel();
    // The last level that has content: levels 1..N each have their content template under the
    // running assets. 0 when no level content is found there (no bound is known).
    static int LastLevel();
    // `n` when it names a level with content, else the nearest one that does.
    static int Playable(int n);
    static void setLevel(int selectedLevel);
    static void UpdateLevel(int levelNo);
    // The best stars earned on a level, kept under "stars" and its number; a worse run keeps them.
    static int Stars(int levelNo);
    static void SetStars(int levelNo, int stars);

    void setupLevel(int selectedLevel);

    void Start() override;
    void Update() override;

  private:
    // A locked tile tapped shakes its head: a short sideways wobble.
    bb::Routine Shake(bb::Ref<bb::GameObject> tile);
    // Three small stars under an unlocked tile, the earned ones gold.
    static void AddStars(bb::GameObject& tile, int earned);
};

}  // namespace brumbolt
