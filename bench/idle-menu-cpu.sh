#!/usr/bin/env bash
# idle-menu-cpu.sh [PROGRAM [WAIT_S [MEASURE_S]]]
#
# The CPU the game uses idling on its main menu. Starts PROGRAM (default build/release/tovelune)
# on a private virtual display of 1920 x 1080 (Xvfb and Mesa's software renderer, no window
# manager), waits WAIT_S seconds (default 35) for the splash screens and their fades to pass (they
# take about 21 s), then over MEASURE_S seconds (default 10) reads:
#   - the game's own CPU time, user + system of all its threads (llvmpipe's too), from
#     /proc/PID/stat;
#   - the frames it drew: bench/SwapStamps.c, preloaded, appends a stamp to a file at every
#     glfwSwapBuffers, and the file's growth over the measurement counts the swaps.
# It prints the share of a core the game used ("1.00" is one core busy) and the frames it drew a
# second; when it drew any, also the CPU time per frame drawn and what that costs at 60 and 100
# frames a second. The limited game draws a still menu once and then only when it changes
# (FrameWatch), so idle it draws none: its CPU is then the steps' and the sleeping loop's.
#
# On a busy machine the game gets less CPU than it asks for and draws fewer frames than it
# would, so the share it used says little; the cost of a frame does not depend on how many were
# drawn, and times the rate the frame limiter allows (60 a second on a 60 Hz monitor, or on
# Xvfb, which reports no rate; 100 before drawing was paced to the monitor) it gives what the
# idle menu asks for. The environment passes through, so `TOVELUNE_FRAME_LIMIT=0
# bench/idle-menu-cpu.sh` measures the game without its frame limiter (every pass draws).
#
# Figures (release build, 15 cores shared with other builds, five runs each, alternating; the
# README's "Speed" has them too):
#   before (paced to 60 Hz, every frame drawn)  median 1.03 cores used, 23.4 ms a frame (load 71-98)
#   drawing only changed frames                 median 0.01 cores used, no frames (load 69-95)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/release/tovelune}
wait_s=${2:-35}
measure_s=${3:-10}
work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
nice -n "${NICE:-0}" Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
game=
trap 'test -n "$game" && kill $game 2>/dev/null; kill $server 2>/dev/null; rm -rf "$work"' EXIT
cc -shared -fPIC -O2 bench/SwapStamps.c -o "$work/libswapstamps.so" -ldl
sleep 1
# NICE=-19 (as root) lets the game ahead of a busy machine's other work.
DISPLAY=$display XDG_CONFIG_HOME=$work LD_PRELOAD=$work/libswapstamps.so SWAP_STAMPS_FILE=$work/stamps \
  nice -n "${NICE:-0}" "$program" >/dev/null 2>&1 &
game=$!
sleep "$wait_s"
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
load=$(cut -d' ' -f1 /proc/loadavg)
swaps() { echo $(($(stat -c %s "$work/stamps" 2>/dev/null || echo 0) / 8)); }
ticks_before=$(ticks)
swaps_before=$(swaps)
sleep "$measure_s"
ticks_after=$(ticks)
swaps_after=$(swaps)
frames=$((swaps_after - swaps_before))
awk -v t=$((ticks_after - ticks_before)) -v hz="$hz" -v s="$measure_s" -v f="$frames" \
  -v load="$load" -v limit="${TOVELUNE_FRAME_LIMIT-unset}" 'BEGIN {
  cpu = t / hz
  printf "idle main menu (TOVELUNE_FRAME_LIMIT=%s, load %s): %.2f cores used, %.1f frames a second\n", limit, load, cpu / s, f / s
  if (f <= 0) exit 0
  per = cpu / f
  printf "  %.1f ms of CPU a frame: %.2f cores at 60 frames a second, %.2f at 100\n", per * 1000, per * 60, per * 100
}'
