#!/usr/bin/env bash
# Tovelune side by side with two peers on this machine, when their Debian packages are installed:
# SuperTux (package supertux: a platformer with an in-game editor) and SDL2's sprite test
# (package libsdl2-tests: testsprite2). Not part of the test command; needs the release build:
#   cmake --preset release && cmake --build --preset release && bench/peers.sh
# PEERS_ROUNDS (default 5) rounds; each round runs every measure of every program once, in an
# order that rotates from round to round, so that a change of the machine's load falls on all of
# them. Printed: the median of the rounds, the range (lowest to highest) and Tovelune / peer.
#
# What is measured, the same way for every program:
# - start-up: exec until the middle of the screen shows the program's first picture
#   (nimb_framebench --first-picture, which covers the middle with a marker until then; for
#   Tovelune a frame of only its clear colour does not count, its start scene does); the bare
#   window is a GLFW window cleared and swapped once (nimb_framebench --bare-window);
# - in a level (Tovelune's Level_1 and Level_2 through nimb_framebench --play, SuperTux's
#   "Welcome to Antarctica"; nobody presses a key): frames presented, counted by
#   bench/SwapStamps.c preloaded into the program, between 4 s and 10 s after exec; the CPU time
#   of the whole process (every thread) over that window per frame; the 99th percentile of the
#   frame intervals there; the peak resident set at 10 s;
# - sprites: frames per second over 3 s to 8 s of a 1920 x 1080 window with 1000 and 10 000
#   sprites (Tovelune: a grid of its sprites through nimb_framebench --play-grid; testsprite2:
#   its moving sprites).
# Frames are counted with the game's frame limiter off (TOVELUNE_FRAME_LIMIT=0).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
for program in build/release/tovelune build/release/bench/nimb_framebench; do
  [[ -x $program ]] || { echo "bench/peers.sh: $program is missing: build the release preset first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 bench/SwapStamps.c -o "$work/libswapstamps.so" -ldl
export PEERS_WORK=$work TOVELUNE_FRAME_LIMIT=0
exec python3 - "$@" <<'PYTHON'
import os, signal, statistics, subprocess, sys, time

root = os.getcwd()
work = os.environ["PEERS_WORK"]
rounds = int(os.environ.get("PEERS_ROUNDS", "5"))
bench = os.path.join(root, "build/release/bench/nimb_framebench")
game = os.path.join(root, "build/release/tovelune")
supertux = "/usr/games/supertux2"
sprites_dir = "/usr/libexec/installed-tests/SDL2"
testsprite = os.path.join(sprites_dir, "testsprite2")
supertux_level = "/usr/share/games/supertux2/levels/world1/welcome_antarctica.stl"
have_supertux = os.access(supertux, os.X_OK) and os.path.exists(supertux_level)
have_testsprite = os.access(testsprite, os.X_OK)
ticks = os.sysconf("SC_CLK_TCK")
WINDOW_START, WINDOW_END, LEVEL_SECONDS = 4.0, 10.0, 10
SPRITE_START, SPRITE_END, SPRITE_SECONDS = 3.0, 8.0, 8
stamp_count = 0


def first_picture(args):
    out = subprocess.run([bench, "--first-picture"] + args, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("first-picture-ms"):
            value = float(line.split()[1])
            return value if value >= 0 else None
    return None


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / ticks
    except OSError:
        return None


def peak_rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def run_window(args, seconds, start, end, cwd=root, env_extra=None):
    """Runs the program for `seconds`; frames, CPU per frame (ms), p99 interval (ms), peak RSS."""
    global stamp_count
    stamp_count += 1
    stamps = os.path.join(work, f"stamps{stamp_count}")
    # TOVELUNE_FRAME_LIMIT=0: the game draws as fast as it can, as the peers do under Xvfb.
    env = dict(os.environ, TOVELUNE_FRAME_LIMIT="0", LD_PRELOAD=os.path.join(work, "libswapstamps.so"), SWAP_STAMPS_FILE=stamps)
    env.update(env_extra or {})
    began = time.time()
    child = subprocess.Popen(args, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    time.sleep(start)
    cpu_start, at_start = cpu_seconds(child.pid), time.time()
    time.sleep(max(0.0, end - start))
    cpu_end, at_end = cpu_seconds(child.pid), time.time()
    time.sleep(max(0.0, seconds - end))
    rss = peak_rss_mb(child.pid)
    if child.poll() is None:
        child.send_signal(signal.SIGTERM)
    try:
        output, _ = child.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        child.kill()
        output, _ = child.communicate()
    # The bench's own report of the peak, taken inside the process, when it gives one.
    for line in (output or "").splitlines():
        if line.startswith("peak-rss-mb"):
            rss = float(line.split()[1])
    times = []
    if os.path.exists(stamps):
        with open(stamps, "rb") as f:
            data = f.read()
        times = [int.from_bytes(data[i:i + 8], "little", signed=True) / 1e9 for i in range(0, len(data) - 7, 8)]
    inside = [t for t in times if at_start <= t <= at_end]
    frames = len(inside)
    result = {"fps": frames / (at_end - at_start) if frames else 0.0, "rss": rss}
    if frames > 1 and cpu_start is not None and cpu_end is not None:
        result["cpu"] = (cpu_end - cpu_start) * 1000.0 / frames
        intervals = sorted((b - a) * 1000.0 for a, b in zip(inside, inside[1:]))
        result["p99"] = intervals[min(len(intervals) - 1, int(0.99 * len(intervals)))]
    return result


def supertux_env():
    user_dir = os.path.join(work, "supertux-user")
    os.makedirs(user_dir, exist_ok=True)
    return {"SUPERTUX2_USER_DIR": user_dir}


supertux_args = [supertux, "--renderer", "opengl", "-w", "-g", "1920x1080", "--disable-sound", "--disable-music"]

# Every measure: (row, program, function returning {figure: value}).
measures = [
    ("start-up", "bare window", lambda: {"ms": first_picture([bench, "--bare-window"])}),
    ("start-up", "Tovelune", lambda: {"ms": first_picture(["--content", game])}),
    ("Level_1", "Tovelune", lambda: run_window([bench, "--play", "Level_1", str(LEVEL_SECONDS)], LEVEL_SECONDS,
                                               WINDOW_START, WINDOW_END)),
    ("Level_2", "Tovelune", lambda: run_window([bench, "--play", "Level_2", str(LEVEL_SECONDS)], LEVEL_SECONDS,
                                               WINDOW_START, WINDOW_END)),
    ("1000 sprites", "Tovelune", lambda: run_window([bench, "--play-grid", "1000", str(SPRITE_SECONDS)],
                                                    SPRITE_SECONDS, SPRITE_START, SPRITE_END)),
    ("10000 sprites", "Tovelune", lambda: run_window([bench, "--play-grid", "10000", str(SPRITE_SECONDS)],
                                                     SPRITE_SECONDS, SPRITE_START, SPRITE_END)),
]
if have_supertux:
    measures += [
        ("start-up", "SuperTux", lambda: {"ms": first_picture(supertux_args)}),
        ("level", "SuperTux", lambda: run_window(supertux_args + [supertux_level], LEVEL_SECONDS, WINDOW_START,
                                                 WINDOW_END, env_extra=supertux_env())),
    ]
if have_testsprite:
    for count in (1000, 10000):
        measures.append((f"{count} sprites", "testsprite2",
                         lambda count=count: run_window([testsprite, "--geometry", "1920x1080", str(count)],
                                                        SPRITE_SECONDS, SPRITE_START, SPRITE_END, cwd=sprites_dir)))

results = {}
with open("/proc/loadavg") as f:
    load_before = f.read().split()[:3]
for round_number in range(rounds):
    shift = round_number % len(measures)
    for row, program, measure in measures[shift:] + measures[:shift]:
        for figure, value in measure().items():
            if value is not None:
                results.setdefault((row, program, figure), []).append(value)
with open("/proc/loadavg") as f:
    load_after = f.read().split()[:3]


def cell(row, program, figure, fmt="{:.1f}"):
    values = results.get((row, program, figure))
    if not values:
        return None, "n/a"
    median = statistics.median(values)
    return median, (fmt + " (" + fmt + "–" + fmt + ")").format(median, min(values), max(values))


def ratio(a, b):
    return f"{a / b:.2f}×" if a is not None and b else "n/a"


lines = ["| Measure | Tovelune | Peer | Ratio |", "|---|---|---|---|"]
tov, text = cell("start-up", "Tovelune", "ms")
bare, bare_text = cell("start-up", "bare window", "ms")
tux, tux_text = cell("start-up", "SuperTux", "ms")
lines.append(f"| Start-up to the first picture, ms | {text} | bare GLFW window {bare_text}; SuperTux {tux_text} | "
             f"{ratio(tov, bare)} bare; {ratio(tov, tux)} SuperTux |")
for figure, label, fmt in (("cpu", "CPU per frame in a level, ms", "{:.1f}"),
                           ("p99", "Frame interval p99 in a level, ms", "{:.1f}"),
                           ("fps", "Frames per second in a level", "{:.0f}")):
    tov, text = cell("Level_1", "Tovelune", figure, fmt)
    tux, tux_text = cell("level", "SuperTux", figure, fmt)
    lines.append(f"| {label} (Level_1) | {text} | SuperTux {tux_text} | {ratio(tov, tux)} |")
for level in ("Level_1", "Level_2"):
    tov, text = cell(level, "Tovelune", "rss")
    tux, tux_text = cell("level", "SuperTux", "rss")
    lines.append(f"| Peak RSS, {level}, MB | {text} | SuperTux {tux_text} | {ratio(tov, tux)} |")
for count in ("1000", "10000"):
    tov, text = cell(f"{count} sprites", "Tovelune", "fps", "{:.0f}")
    peer, peer_text = cell(f"{count} sprites", "testsprite2", "fps", "{:.0f}")
    tov_cpu, tov_cpu_text = cell(f"{count} sprites", "Tovelune", "cpu")
    peer_cpu, peer_cpu_text = cell(f"{count} sprites", "testsprite2", "cpu")
    lines.append(f"| {count} sprites, frames per second | {text} | testsprite2 {peer_text} | {ratio(tov, peer)} |")
    lines.append(f"| {count} sprites, CPU per frame, ms | {tov_cpu_text} | testsprite2 {peer_cpu_text} | "
                 f"{ratio(tov_cpu, peer_cpu)} |")
print(f"bench/peers.sh: {rounds} rounds, medians (lowest–highest); load average {' '.join(load_before)} before, "
      f"{' '.join(load_after)} after; {os.cpu_count()} cores")
if not have_supertux:
    print("SuperTux is not installed (Debian package supertux): its columns are n/a")
if not have_testsprite:
    print("testsprite2 is not installed (Debian package libsdl2-tests): its columns are n/a")
print("\n".join(lines))
PYTHON
