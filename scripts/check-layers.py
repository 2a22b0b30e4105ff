#!/usr/bin/env python3
"""Fails when a source folder under src/ includes a header of a higher folder.

Layers, lowest first (a file may include its own folder and any lower layer):

  platform < engine < objects < scenes < audio < rendering < gameplay < ui < editor < replay

audio, rendering and gameplay are the three subsystems the scenes run; among them the order is
what the design needs: sounds know nothing of pictures, pictures nothing of play, and gameplay
uses both (the player's sprite and animation, effects, sound events); replay, the recorder and
player of input recordings, stands on the whole game. The program entries directly under src/
(main.cpp, ReplayMain.cpp) may include anything. Only src/platform includes OpenGL or OpenAL headers.

Every include that breaks the order by design is listed in ALLOWED with its reason; nothing else
may. Run from anywhere: scripts/check-layers.py (exit status 1 and one line per fault when the
layering is broken); --self-test runs it on a made-up tree with planted faults instead.
"""

import fnmatch
import pathlib
import re
import sys
import tempfile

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
    "replay": 9,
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


def check(src):
    """The faults, hints and unused exceptions of the tree below `src`."""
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
                faults.append(f'src/{source}:{number}: includes "{header}" of a higher layer')
                if source in HINTS:
                    hints.add(f"src/{source}: {HINTS[source]}")
    unused = [rule for rule in ALLOWED if rule not in used and "*" not in rule[0] + rule[1]]
    return faults, sorted(hints), unused


def self_test():
    """Runs the check on a small made-up tree; true when it finds exactly the planted faults."""
    files = {
        "engine/Mouse.cpp": '#include "engine/Window.h"\n#include "gameplay/Camera.h"\n',
        "engine/Engine.cpp": '#include "editor/LevelEditor.h"\n',
        "objects/GameObject.cpp": '#include "rendering/Sprite.h"\n#include <epoxy/gl.h>\n',
        "platform/Gpu.cpp": "#include <epoxy/gl.h>\n",
        "audio/SoundSystem.cpp": '#include "rendering/Graphics.h"\n',
        "gameplay/Camera.cpp": '#include "rendering/ShaderConstants.h"\n#include "audio/SoundEvent.h"\n',
        "rendering/Sprite.cpp": '#include "gameplay/Camera.h"\n',
        "rendering/Anim.cpp": '  #  include "gameplay/Camera.h"\n',
        "ui/Button.cpp": '#include "ui/UISystem.h"\n#include "scenes/GameObjectManager.h"\n',
        "main.cpp": '#include "editor/LevelEditor.h"\n',
    }
    expected = [
        'src/audio/SoundSystem.cpp:1: includes "rendering/Graphics.h" of a higher layer',
        'src/engine/Mouse.cpp:2: includes "gameplay/Camera.h" of a higher layer',
        'src/objects/GameObject.cpp:1: includes "rendering/Sprite.h" of a higher layer',
        "src/objects/GameObject.cpp:2: OpenGL and OpenAL headers belong in src/platform",
        'src/rendering/Anim.cpp:1: includes "gameplay/Camera.h" of a higher layer',
    ]
    with tempfile.TemporaryDirectory() as folder:
        src = pathlib.Path(folder)
        for name, text in files.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text, encoding="utf-8")
        faults, _, _ = check(src)
    for line in sorted(set(faults) ^ set(expected)):
        print(("unexpected: " if line in faults else "missed: ") + line, file=sys.stderr)
    return faults == expected


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 0 if self_test() else 1
    faults, hints, unused = check(pathlib.Path(__file__).resolve().parent.parent / "src")
    # A stale exception is only reported: the change that makes it stale may land from anywhere.
    for source, header, _ in unused:
        print(f"scripts/check-layers.py: note: the exception {source} -> {header} is no longer needed",
              file=sys.stderr)
    for fault in faults + hints:
        print(fault, file=sys.stderr)
    if faults:
        print("Layering broken: see CONVENTIONS.md (Layers) and scripts/check-layers.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
