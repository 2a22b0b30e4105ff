#!/usr/bin/env bash
# Builds the release programs and the Debian package build/release/tovelune_<version>_amd64.deb
# (cmake/Install.cmake says what it holds). Install it with: sudo apt install ./build/release/tovelune_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
(cd build/release && cpack -G DEB >/dev/null)
ls build/release/tovelune_*.deb
