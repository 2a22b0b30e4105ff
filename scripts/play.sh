#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it from the repository root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tovelune
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: starting the game on a virtual X display (nothing will be visible)." >&2
  exec xvfb-run -a -s "-screen 0 1920x1080x24" build/release/tovelune
fi
exec build/release/tovelune
