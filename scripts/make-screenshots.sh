#!/usr/bin/env bash
# Makes the README's pictures under docs/screenshots/ from the whole-game journey: the main menu,
# Level_1 and Level_2, taken by `tovelune-replay play ... --shots` on a virtual display and
# scaled to 960 x 540. Run from anywhere after building the release programs. The editor's picture,
# docs/editor.png, is the game's own frame at the end of the scripted level-building test (a level
# made with "New Level", read back after a restart, its ledge selected), taken from the debug build's
# test program.
set -euo pipefail
cd "$(dirname "$0")/.."
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
xvfb-run -a -s "-screen 0 1920x1080x24" build/release/tovelune-replay play tests/replay/journeys/journey.rec \
  --shots 1400,2200,5000 --shots-dir "$shots" >/dev/null 2>&1 || true  # the pictures are taken even if the replay stops later
mkdir -p docs/screenshots
for pair in 1400:main-menu 2200:level-1 5000:level-2; do
  convert "$shots/journey-${pair%%:*}.png" -resize 960x540 -strip "docs/screenshots/${pair#*:}.png"
done
ls docs/screenshots
xvfb-run -a -s "-screen 0 1920x1080x24" build/debug/tests/nimb_tests \
  --gtest_filter='LevelBuilding.ANewLevelIsBuiltLinkedPlayedAndAfterARestartIsWhatWasDesigned' >/dev/null 2>&1
convert build/debug/screenshots/LevelBuilding.NewLevel.png -strip docs/editor.png
ls docs/editor.png
