#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, if any is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libglfw3-dev libepoxy-dev libimgui-dev rapidjson-dev libstb-dev libopenal-dev libvorbis-dev libx11-dev libxrandr-dev
  libgtest-dev libbenchmark-dev clang-format python3
  libgl1-mesa-dri xvfb xauth xdotool imagemagick openbox
  dpkg-dev  # dpkg-shlibdeps: the .deb's dependencies (scripts/make-deb.sh)
)
if [[ "${1:-}" == "--content" ]]; then
  # Only for regenerating the game's pictures and sounds.
  packages+=(python3-pil fonts-dejavu-core sox vorbis-tools espeak-ng)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[[ "$(id -u)" -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
