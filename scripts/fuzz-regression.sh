#!/usr/bin/env bash
# One fuzz target's regression run for the test command: every committed input once, then a few
# seconds of mutations from a fixed seed. New inputs land in the scratch folder. A target built
# without libFuzzer (the debug build) replays the committed inputs once and ignores the options.
# Usage: scripts/fuzz-regression.sh TARGET CORPUS SCRATCH [SECONDS]
set -euo pipefail
target="$1" corpus="$2" scratch="$3" seconds="${4:-3}"
rm -rf "$scratch"
mkdir -p "$scratch/new" "$scratch/findings"
# The sanitizer options of the "sanitize" test preset; the audio layer plays into nothing.
export ALSOFT_DRIVERS=null
exec "$target" -seed=1 -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -close_fd_mask=3 \
  -artifact_prefix="$scratch/findings/" "$scratch/new" "$corpus"
