#!/usr/bin/env bash
# Makes the README's pictures under docs/screenshots/ from the whole-game journey: the main menu,
# Level_1 and Level_2, taken by `tovelune-replay play ... --shots` on a virtual display and
# scaled to 960 x 540. Run from anywhere after building the release programs. The editor's picture,
# docs/editor.png, is the game itself driven by xdotool on a private display: the menu's Play, then
# F1 in Level_1, a click on its first ledge, "Snap to grid" on and the ledge's Transform opened.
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
command -v xdotool >/dev/null || { echo "make-screenshots.sh: the editor's picture needs xdotool (apt-get install xdotool)" >&2; exit 1; }
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$game" "$xvfb" 2>/dev/null; rm -rf "$shots"' EXIT
sleep 1
# A home of its own: no settings, recovery copies or saves of the player's are read or written.
HOME="$shots" XDG_CONFIG_HOME="$shots/config" XDG_DATA_HOME="$shots/data" XDG_STATE_HOME="$shots/state" \
  DISPLAY="$display" ALSOFT_DRIVERS=null build/release/tovelune >/dev/null 2>&1 &
game=$!
export DISPLAY="$display"
click() { xdotool mousemove "$1" "$2"; sleep 0.4; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep "${3:-1}"; }
sleep 4
for _ in 1 2 3 4 5 6; do xdotool key space; sleep 1.5; done  # past the splash screens
sleep 2
click 365 420 7    # Play, then Level_1's fade
xdotool key F1
sleep 1.5
click 1055 462     # the first ledge
click 28 856       # "Snap to grid"
click 1470 186     # the ledge's Transform
xdotool mousemove 960 700
sleep 1
import -window root -strip docs/editor.png
ls docs/editor.png
