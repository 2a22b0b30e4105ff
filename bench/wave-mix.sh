#!/usr/bin/env bash
# The game's mix as OpenAL Soft's wave writer records it: replays a recording in real time with
# the "wave" back-end writing the output to a file, then prints sox's level figures of it (dBFS).
# The loopback figures per event and per scene are build/debug/bench/nimb_mixlevels's.
#
#   bench/wave-mix.sh [RECORDING [OUT.wav]]   (default: the whole-game journey, /tmp/tovelune-mix.wav)
#
# Run after building the debug programs; takes as long as the recording plays (about 72 s).
set -euo pipefail
cd "$(dirname "$0")/.."
recording=${1:-tests/replay/journeys/journey.rec}
out=${2:-/tmp/tovelune-mix.wav}
config=$(mktemp)
trap 'rm -f "$config"' EXIT
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$out" > "$config"
ALSOFT_CONF="$config" ALSOFT_DRIVERS=wave build/debug/tovelune-replay play "$recording" --real-time --headless
sox "$out" -n stats 2>&1 | grep -E "Pk lev|RMS lev|Length"
