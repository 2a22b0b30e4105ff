#!/usr/bin/env bash
# check-deb-fresh.sh [DEB]  (default: the one scripts/make-deb.sh writes)
#
# Installs the Debian package on a brand-new minimal Debian 12 system, as a player would, and
# starts the game there: a chroot made with debootstrap (the base system is cached in
# /tmp/fresh-deb/base.tar after the first run), `apt-get install ./tovelune_*.deb` (which pulls in
# exactly the package's dependencies), then, as an ordinary user in a folder of their own, the
# installed `tovelune` on a virtual display without a window manager. It passes when the game
# opened its message file, has a window titled "Tovelune" with its icon set, is still running
# 10 s later, and quits with status 0 and its shutdown lines when its window is closed; and when
# `tovelune-replay` from the package replays a journey to the expected end. Needs root.
set -u
REPO=$(cd "$(dirname "$0")/.." && pwd)
DEB=${1:-$(ls "$REPO"/build/release/tovelune_*.deb 2>/dev/null | head -1)}
[ -f "$DEB" ] || { echo "no package: run scripts/make-deb.sh first"; exit 2; }
[ "$(id -u)" = 0 ] || { echo "needs root (chroot and mounts)"; exit 2; }
debian_mirror() {
  local m
  m=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
  [ -n "$m" ] || m=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
  echo "$m"
}
CACHE=/tmp/fresh-deb
BASE=$CACHE/base.tar
ROOT=$CACHE/run
mkdir -p "$CACHE"
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null 2>&1
if [ ! -f "$BASE" ]; then
  echo "building a minimal Debian 12 base system (once)..."
  rm -rf "$CACHE/base"
  debootstrap --variant=minbase bookworm "$CACHE/base" "$(debian_mirror)" >"$CACHE/debootstrap.log" 2>&1 \
    || { echo "debootstrap failed: see $CACHE/debootstrap.log"; exit 2; }
  tar -C "$CACHE/base" -cf "$BASE" . && rm -rf "$CACHE/base"
fi
if grep -q " $ROOT/" /proc/mounts; then echo "something is still mounted under $ROOT; unmount it first"; exit 2; fi
rm -rf "$ROOT"; mkdir -p "$ROOT"
tar -C "$ROOT" -xf "$BASE"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null
cp "$DEB" "$ROOT/tmp/tovelune.deb"
cp "$REPO/tests/replay/journeys/lose.rec" "$ROOT/tmp/lose.rec"
mount -t proc proc "$ROOT/proc"; mount --rbind /dev "$ROOT/dev"; mount -t sysfs sys "$ROOT/sys"
cleanup() {
  umount -l "$ROOT/sys" "$ROOT/dev" "$ROOT/proc" 2>/dev/null
  grep -q " $ROOT/" /proc/mounts || rm -rf "$ROOT"
}
trap cleanup EXIT
run() { timeout "$1" chroot "$ROOT" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb bash -c "$2"; }

echo "== installing the package on a fresh Debian 12 =="
run 900 'export DEBIAN_FRONTEND=noninteractive; apt-get update -qq && apt-get install -y -qq /tmp/tovelune.deb &&
  apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils >/dev/null && useradd -m player' \
  >"$CACHE/install.log" 2>&1
irc=$?
tail -3 "$CACHE/install.log"; echo "-> exit $irc (whole log: $CACHE/install.log)"
[ "$irc" = 0 ] || exit 1

echo "== starting the installed game as a player, from their home folder =="
run 120 'su - player -c "
cd ~ && mkdir -p somewhere && cd somewhere
Xvfb :7 -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 & x=\$!
sleep 1
export DISPLAY=:7
tovelune >/tmp/game.out 2>/tmp/game.err & g=\$!
for i in \$(seq 60); do xwininfo -name Tovelune >/dev/null 2>&1 && break; sleep 0.5; done
sleep 10
kill -0 \$g 2>/dev/null && echo still running after 10 s || echo ended early
xprop -name Tovelune _NET_WM_ICON 2>/dev/null | head -c 60; echo
kill -TERM \$g; wait \$g; echo exit status \$?
cat /tmp/game.out
tovelune-replay play /tmp/lose.rec --headless 2>/dev/null | tail -2
kill \$x
"' >"$CACHE/play.log" 2>&1
cat "$CACHE/play.log"
grep -q "still running after 10 s" "$CACHE/play.log" &&
  grep -q "_NET_WM_ICON(CARDINAL)" "$CACHE/play.log" &&
  grep -q "exit status 0" "$CACHE/play.log" &&
  grep -q "opend sucsessfully" "$CACHE/play.log" &&
  grep -q "The file 'DebugSystems.log' failed to open" "$CACHE/play.log" &&
  grep -q "Final scene: MainMenu" "$CACHE/play.log" || { echo "FAILED"; exit 1; }
echo "the package installs and the game starts on a fresh Debian 12"
