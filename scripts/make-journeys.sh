#!/usr/bin/env bash
# Writes the journey recordings tests/replay/journeys/*.rec: the whole game played headless
# through the recorder by tests/replay/AuthorJourneys.cpp (menus by their buttons, levels by the
# key runs of tests/gameplay/runs). Prints each recording's final scene and state hash: when
# content changes on purpose, put the new ones into tests/replay/JourneyTest.cpp in the same
# commit and say why.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug >/dev/null
cmake --build --preset debug --target nimb_author_journeys >/dev/null
ALSOFT_DRIVERS=null build/debug/tests/nimb_author_journeys tests/replay/journeys 2>/dev/null | grep '\.rec: '
