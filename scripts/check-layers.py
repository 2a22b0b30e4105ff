#!/usr/bin/env python3
"""Fails when a source folder under src/ includes a header of a higher folder.

Layers, lowest first (a file may include its own folder and any lower layer):

  platform < engine < objects < scenes < audio < rendering < gameplay < ui < editor

audio, rendering and gameplay are the three subsystems the scenes run; among them the order is
what the design needs: sounds know nothing of pictures, pictures nothing of play, and gameplay
uses both (the player's sprite and animation, effects, sound events). src/main.cpp, the program
entry, may include anything. Only src/platform includes OpenGL or OpenAL headers.

Every include that breaks the order by design is listed in ALLOWED with its reason; nothing else
may. Run from anywhere: scripts/check-layers.py (exit status 1 and one line per fault when the
layering is broken).
"""

import fnmatch
import pathlib
import re
import sys

LAYERS = {
    "platform": 0,
    "engine": 1,
    "objects": 2,
    "scenes": 3,
    "audio": 4,
    "rendering": 5,
    "gameplay": 6,
    "ui": 7,
    "editor": 8,
}

# (including file, included header, reason). Patterns are fnmatch globs on paths below src/.
ALLOWED = [
    ("engine/Engine.cpp", "*", "the engine constructs every system"),
    ("scenes/GameObjectManager.cpp", "rendering/Graphics.h", "the object manager draws the scenes, HUD, fade and menus"),
    ("scenes/GameObjectManager.cpp", "rendering/ResourceManager.h", "start-up preloads the win effect's picture"),
    ("scenes/GameFlow.cpp", "rendering/Sprite.h", "fades and loading pictures are the fade overlay's sprite"),
    ("scenes/GameFlow.cpp", "audio/SoundSystem.h", "pausing flips the music bus and plays the menu sounds"),
    ("scenes/GameFlow.cpp", "audio/SoundEvent.h", "scene changes send their start and end audio"),
    ("scenes/*", "gameplay/Camera.h", "the scenes place the view: it follows the player, overlays are pinned to it"),
    ("*", "ui/UISystem.h", "the HUD numbers: set by scene files and play, drawn by the health and count sprites"),
    ("rendering/Sprite.cpp", "gameplay/Camera.h", "the parallax scroll follows the camera"),
]

# What to do instead, for the files where a broken rule has a standard way out.
HINTS = {
    "scenes/GameObjectFactory.cpp": "the key table makes a component with ComponentRegistry::Create(<its registered "
    "name>) and finds it by its ComponentType (a behaviour by its BehaviorType), so it needs no component class",
}

GPU_AND_AUDIO_HEADERS = re.compile(r"^\s*#\s*include\s*<(epoxy/|GL/|AL/)")
LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    return LAYERS.get(parts[0]) if len(parts) > 1 else None


def allowed(source, header):
    return any(fnmatch.fnmatch(source, s) and fnmatch.fnmatch(header, h) for s, h, _ in ALLOWED)


def main():
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    faults = []
    hints = set()
    used = set()
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        source = path.relative_to(src).as_posix()
        source_layer = layer_of(source)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if GPU_AND_AUDIO_HEADERS.match(line) and not source.startswith("platform/"):
                faults.append(f"src/{source}:{number}: OpenGL and OpenAL headers belong in src/platform")
            match = LOCAL_INCLUDE.match(line)
            if not match or source_layer is None:
                continue
            header = match.group(1)
            header_layer = layer_of(header)
            if header_layer is None or header_layer <= source_layer:
                continue
            for rule in ALLOWED:
                if fnmatch.fnmatch(source, rule[0]) and fnmatch.fnmatch(header, rule[1]):
                    used.add(rule)
                    break
            else:
                faults.append(f"src/{source}:{number}: includes \"{header}\" of a higher layer")
                if source in HINTS:
                    hints.add(f"src/{source}: {HINTS[source]}")
    # A stale exception is only reported: the change that makes it stale may land from anywhere.
    for rule in ALLOWED:
        if rule not in used and "*" not in rule[0] + rule[1]:
            print(f"scripts/check-layers.py: note: the exception {rule[0]} -> {rule[1]} is no longer needed",
                  file=sys.stderr)
    for fault in faults + sorted(hints):
        print(fault, file=sys.stderr)
    if faults:
        print("Layering broken: see CONVENTIONS.md (Layers) and scripts/check-layers.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
