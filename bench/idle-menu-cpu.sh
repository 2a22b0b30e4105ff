#!/usr/bin/env bash
# idle-menu-cpu.sh [PROGRAM [WAIT_S [MEASURE_S]]]
#
# The CPU the game uses idling on its main menu: starts PROGRAM (default build/release/tovelune)
# on a private virtual display of 1920 x 1080 (Xvfb and Mesa's software renderer, no window
# manager), waits WAIT_S seconds (default 15) for the splash screens to pass, then reads the
# process's user and system time over MEASURE_S seconds (default 10) from /proc and prints it as
# a share of one core ("100%" is one core busy). The environment passes through, so
# `TOVELUNE_FRAME_LIMIT=0 bench/idle-menu-cpu.sh` measures the game without its frame limiter.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/release/tovelune}
wait_s=${2:-15}
measure_s=${3:-10}
config=$(mktemp -d)
nice -n "${NICE:-0}" Xvfb :97 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $game 2>/dev/null; kill $server 2>/dev/null; rm -rf "$config"' EXIT
sleep 1
# NICE=-19 (as root) lets the game ahead of a busy machine's other work, so that the figure is
# what it asks for rather than what it is left.
DISPLAY=:97 XDG_CONFIG_HOME=$config nice -n "${NICE:-0}" "$program" >/dev/null 2>&1 &
game=$!
sleep "$wait_s"
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$measure_s"
after=$(ticks)
echo "idle main menu: $(( (after - before) * 100 / hz / measure_s ))% of one core over ${measure_s} s (TOVELUNE_FRAME_LIMIT=${TOVELUNE_FRAME_LIMIT-unset})"
