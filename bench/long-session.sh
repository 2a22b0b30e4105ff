#!/usr/bin/env bash
# A long session's memory: the recorded journey (tests/replay/journeys/journey.rec: menus, both
# levels, the win, the credits) played LONG_SESSION_JOURNEYS times (default 19) in a row in one
# tovelune-replay process, in a window, with the frame limiter off. Prints the resident set and its
# peak after each journey, then the peak after the last against the peak after the first (the goal:
# within 5%). Not part of the test command; needs the release build:
#   cmake --preset release && cmake --build --preset release && bench/long-session.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
replay=build/release/tovelune-replay
[[ -x $replay ]] || { echo "bench/long-session.sh: $replay is missing: build the release preset first" >&2; exit 1; }
journeys=${LONG_SESSION_JOURNEYS:-19}
files=()
for ((i = 0; i < journeys; ++i)); do files+=(tests/replay/journeys/journey.rec); done
echo "bench/long-session.sh: $journeys journeys; load average $(cut -d' ' -f1-3 /proc/loadavg) before"
TOVELUNE_FRAME_LIMIT=0 "$replay" play "${files[@]}" 2>&1 >/dev/null | grep -E '^tovelune-replay: [0-9]+ of |desync|stopped' |
  sed 's/^tovelune-replay: //' | tee /dev/stderr |
  awk '/ played / { peak = $(NF - 1); if (!first) first = peak; last = peak }
       END { if (first) printf "peak after the first journey %.1f MB, after the last %.1f MB: %.3fx\n", first, last, last / first }'
echo "bench/long-session.sh: load average $(cut -d' ' -f1-3 /proc/loadavg) after"
