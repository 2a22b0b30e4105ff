#!/usr/bin/env bash
# Regenerates every generated picture, sound and data file of the game, from the repository root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --content
# Debian's interpreter: the one python3-pil is installed for.
/usr/bin/python3 tools/make_art.py
/usr/bin/python3 tools/make_audio.py
/usr/bin/python3 tools/make_music.py
/usr/bin/python3 tools/make_error_messages.py
# Level content: the cat, the level pictures and sounds, then the archetypes, the two levels and
# their sprite-source entries (make_levels.py checks that every jump of both levels works).
/usr/bin/python3 tools/make_cat.py
# The window and desktop icon: the cat on a tile (after the cat).
/usr/bin/python3 tools/make_icons.py
/usr/bin/python3 tools/make_level_art.py
/usr/bin/python3 tools/make_level_audio.py
/usr/bin/python3 tools/make_levels.py
# The game's frame (menus, splash screens, credits, HUD): pictures first, then the data naming them
# (after the levels: the HUD shows the levels' toy total).
/usr/bin/python3 tools/make_menu_art.py
/usr/bin/python3 tools/make_menu_data.py
# Last: the fuzz corpora copy the files made above.
/usr/bin/python3 tools/make_fuzz_corpus.py
