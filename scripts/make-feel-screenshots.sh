#!/usr/bin/env bash
# Makes the pictures under docs/feel/ of the game-feel work, taken by the game itself:
# `tovelune-replay play ... --shots` on a virtual display. From the whole-game journey: Level_1's
# ferry ditch, the broken plank, Level_2, the win screen's toy card and the quit confirmation;
# from the lose journey: the HUD with hearts lost in Level_2 and the run's toys in the basket;
# from the journey's start with a click on How To Play instead of Play: that page's punctuation.
# The steps are counted from where the recordings start their level runs. Run from anywhere after
# building the debug programs (or pass another build folder).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
play() {
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tovelune-replay" play "$1" --no-check --shots "$2" \
    --shots-dir "$shots" >/dev/null 2>&1 || true  # the pictures are taken even if the replay stops later
}
journey=tests/replay/journeys/journey.rec
lose=tests/replay/journeys/lose.rec
# The step at which a recording starts playing one of the level runs (its "... starts" note).
start() { awk -v run="runs/$2 starts" 'index($0, run) {found = 1; next} found && /^[0-9]+ / {print $1; exit}' "$1"; }
level1=$(start "$journey" Level_1.run)
level2=$(start "$journey" Level_2.run)
ditch=$((level1 + 470))                                     # at the ferry's ditch, the ferry coming in
plank=$((level1 + 1130))                                    # just after the cat's hop off the plank
garden1=$((level2 + 309)) garden2=$((level2 + 1309))        # two views of Level_2
win=$((level2 + 2569)) quit=$((level2 + 3181))              # the win screen, the quit confirmation
hurt=$(($(start "$lose" Level_2_lose.run) + 386))           # hearts lost in the brambles
play "$journey" "$ditch,$plank,$garden1,$garden2,$win,$quit"
play "$lose" "$hurt"
# The journey up to the options page's closing, then How To Play clicked where the journey clicks Play.
howto="$shots/howtoplay.rec"
sed -n '1,/^# the options page is closed/p' "$journey" | grep -v '^\(check\|scene\|object\|hud\) ' >"$howto"
printf '1540 - - 360 664\n1550 - LEFT 360 664\n1555 - - 360 664\nend 1700\n' >>"$howto"
play "$howto" 1650
out=docs/feel
mkdir -p "$out"
shot() { echo "$shots/journey-$1.png"; }
# The HUD over Level_2: the whole view, and the two panels at twice their size.
hud="$shots/lose-$hurt.png"
convert "$hud" -resize 960x540 "$shots/view.png"
convert "$hud" \( -clone 0 -crop 420x150+0+0 \) \( -clone 0 -crop 420x150+1500+0 \) -delete 0 +append \
  -resize 960x "$shots/panels.png"
convert "$shots/panels.png" "$shots/view.png" -append -strip "$out/hud.png"
convert "$(shot $win)" -resize 960x540 -strip "$out/win-summary.png"
# The broken plank after the cat's last hop in Level_1: the view, and the plank at twice its size.
convert "$(shot $plank)" -resize 960x540 "$shots/plank-view.png"
convert "$(shot $plank)" -crop 480x270+0+430 +repage -resize 960x540 "$shots/plank-near.png"
convert "$shots/plank-view.png" "$shots/plank-near.png" -append -strip "$out/broken-plank.png"
convert "$(shot $ditch)" -resize 960x540 -strip "$out/level-1-ditch.png"
convert "$(shot $garden1)" "$(shot $garden2)" -resize 960x540 -append -strip "$out/level-2.png"
convert "$shots/howtoplay-1650.png" "$(shot $quit)" -resize 960x540 -append -strip "$out/punctuation.png"
ls "$out"
