#!/usr/bin/env bash
# Offscreen screenshots of the front-end screens and of some levels at fixed moments, each from a
# fresh settings folder, so anyone can look at what a player sees. Usage:
#   tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-$build/screenshots}
game="$build/app/brumbolt"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, scene, seconds, levels opened in the store, script lines (\n separated)
shots=(
  "menu|Menu|1.5|1|"
  "level_selection|levelselecion|1|3|"
  "mode_selection|characterselection|1|1|"
  "map_selection|select_map|1|1|"
  "level1_description|levelselecion|6|3|at 0.1 click LevelSelection/Levels/Level1"
  "level1_walk|levelselecion|14|3|at 0.1 click LevelSelection/Levels/Level1\nat 11 click PopCanvas/StartOK\nat 11.1 key W down"
  "level1_crate|levelselecion|28.6|3|at 0.1 click LevelSelection/Levels/Level1\nat 11 click PopCanvas/StartOK\nat 11.1 key W down\nat 14 key W up\nat 23.5 key W down\nat 27.4 key W up\nat 27.5 key D down\nat 28.4 key D up"
  "level1_won|levelselecion|33|3|at 0.1 click LevelSelection/Levels/Level1\nat 11 click PopCanvas/StartOK\nat 11.1 key W down\nat 14 key W up\nat 23.5 key W down\nat 27.4 key W up\nat 27.5 key D down\nat 28.4 key D up\nat 28.8 click HUD/ActionButton"
  "level2_drive|levelselecion|16|3|at 0.1 click LevelSelection/Levels/Level2\nat 11 click PopCanvas/StartOK\nat 11.5 place Monster 6 1.5 -19.8\nat 12.5 click PlayerControls/SitInCar\nat 14 key W down"
  "level3_countdown|levelselecion|12|3|at 0.1 click LevelSelection/Levels/Level3\nat 11 click PopCanvas/StartOK"
  "level3_race|levelselecion|18|3|at 0.1 click LevelSelection/Levels/Level3\nat 11 click PopCanvas/StartOK\nat 11.5 key W down"
  "level3_lost|levelselecion|45|3|at 0.1 click LevelSelection/Levels/Level3\nat 11 click PopCanvas/StartOK"
  "level3_paused|levelselecion|13|3|at 0.1 click LevelSelection/Levels/Level3\nat 11 click PopCanvas/StartOK\nat 12.5 click HUD/PauseButton"
  "level4_family|levelselecion|16|15|at 0.1 click LevelSelection/Levels/Level4\nat 13.5 click PopCanvas/StartOK"
  "level5_gang|levelselecion|13|15|at 0.1 click LevelSelection/Levels/Level5\nat 11 click PopCanvas/StartOK\nat 11.5 place Monster 5 1.5 -36"
  "level7_truck|levelselecion|15|15|at 0.1 click LevelSelection/Levels/Level7\nat 13.5 click PopCanvas/StartOK"
  "level12_enemies|levelselecion|13.9|15|at 0.1 click LevelSelection/Levels/Level12\nat 11 click PopCanvas/StartOK\nat 11.5 place Monster -16 1.5 8\nat 13.4 click PlayerControls/Attacks/Attack1"
  "level13_chase|levelselecion|16|15|at 0.1 click LevelSelection/Levels/Level13\nat 13.5 click PopCanvas/StartOK"
  "level6_sofa_question|levelselecion|13|6|at 0.1 click LevelSelection/Levels/Level6\nat 11 click PopCanvas/StartOK\nat 11.5 place Monster -12 1.5 -3\nat 11.6 key W down\nat 12.3 key W up"
  "level6_sofa_gold|levelselecion|15|6|at 0.1 click LevelSelection/Levels/Level6\nat 11 click PopCanvas/StartOK\nat 11.5 place Monster -12 1.5 -3\nat 11.6 key W down\nat 12.3 key W up\nat 13 click Levels/Level6/ShopCanvas/SofaQuestion/Yes\nat 13.5 click Levels/Level6/ShopCanvas/SofaColours/Gold\nat 14 click Levels/Level6/ShopCanvas/SofaColours/Done"
  "level14_night|levelselecion|16|14|at 0.1 click LevelSelection/Levels/Level14\nat 12 click PopCanvas/StartOK\nat 13 key T tap"
)
for shot in "${shots[@]}"; do
  IFS='|' read -r name scene seconds open script <<<"$shot"
  data="$work/$name"
  mkdir -p "$data"
  printf '%b\n' "$script" >"$data/script.txt"
  "$game" --headless --scene Menu --frames 1 --data-dir "$data" >/dev/null
  # The store as the level selection leaves it: levels opened, the first run's tutorial seen.
  sqlite3 "$data/settings.db" "INSERT OR REPLACE INTO settings(key, kind, value) VALUES('openlevel', 'int', $open), ('p1', 'int', 1)"
  "$game" --screenshot "$out/$name.png" --seconds "$seconds" --scene "$scene" \
    --data-dir "$data" --script "$data/script.txt" >"$out/$name.log" 2>&1 ||
    echo "screenshot $name failed, see $out/$name.log" >&2
  echo "$out/$name.png"
done
