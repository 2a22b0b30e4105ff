#!/usr/bin/env python3
"""Fails when a file outside src/platform includes an OpenGL or OpenAL header.

The layer order itself (CONVENTIONS.md, Layers) is kept by the build: each folder under src/ is
its own library that links only the layers below it and sees only their headers, so an include
of a higher layer's header does not compile (the test Layers.AnUpwardIncludeDoesNotCompile shows
it). What the build cannot see is which layer may talk to the GPU and sound libraries directly:
every layer links the platform layer, which brings those libraries, but only src/platform may
include their headers.

Run from anywhere: scripts/check-layers.py (exit status 1 and one line per fault); --self-test
runs it on a made-up tree with planted faults instead.
"""

import pathlib
import re
import sys
import tempfile

GPU_AND_AUDIO_HEADERS = re.compile(r"^\s*#\s*include\s*<(epoxy/|GL/|AL/)")


def check(src):
    """The faults of the tree below `src`."""
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        source = path.relative_to(src).as_posix()
        if source.startswith("platform/"):
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if GPU_AND_AUDIO_HEADERS.match(line):
                faults.append(f"src/{source}:{number}: OpenGL and OpenAL headers belong in src/platform")
    return faults


def self_test():
    """Runs the check on a small made-up tree; true when it finds exactly the planted faults."""
    files = {
        "platform/Gpu.cpp": "#include <epoxy/gl.h>\n#include <AL/al.h>\n",
        "platform/sub/Deep.cpp": "#include <GL/gl.h>\n",
        "engine/Window.cpp": '#include "platform/Gpu.h"\n#include <epoxy/gl.h>\n',
        "rendering/Graphics.h": "  #  include <GL/glext.h>\n",
        "audio/SoundSystem.cpp": "#include <AL/alc.h>\n#include <ALmixer.h>\n",
        "editor/Panel.cpp": "#include <imgui.h>\n// #include <epoxy/gl.h>\n",
        "main.cpp": "#include <epoxy/gl.h>\n",
    }
    expected = [
        "src/audio/SoundSystem.cpp:1: OpenGL and OpenAL headers belong in src/platform",
        "src/engine/Window.cpp:2: OpenGL and OpenAL headers belong in src/platform",
        "src/main.cpp:1: OpenGL and OpenAL headers belong in src/platform",
        "src/rendering/Graphics.h:1: OpenGL and OpenAL headers belong in src/platform",
    ]
    with tempfile.TemporaryDirectory() as folder:
        src = pathlib.Path(folder)
        for name, text in files.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text, encoding="utf-8")
        faults = check(src)
    for line in sorted(set(faults) ^ set(expected)):
        print(("unexpected: " if line in faults else "missed: ") + line, file=sys.stderr)
    return faults == expected


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 0 if self_test() else 1
    faults = check(pathlib.Path(__file__).resolve().parent.parent / "src")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("OpenGL and OpenAL headers outside src/platform: see CONVENTIONS.md (Layers)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
