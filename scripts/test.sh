#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite on a private X display: once in
# the debug build, once in the sanitizer build (clang; address, undefined-behaviour and leak
# sanitizers), which also runs each fuzz target briefly on its committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
scripts/check-layers.py
cmake --preset debug >/dev/null
cmake --build --preset debug
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset debug -j"$(nproc)" "$@"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset sanitize -j"$(nproc)" "$@"
