#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and benchmarks need. Safe to run again:
# it only calls apt-get when something is missing. Works as root, uses sudo otherwise.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build lld pkg-config git python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core fonts-droid-fallback
  libsqlite3-dev sqlite3
  nlohmann-json3-dev libfmt-dev libspdlog-dev libcpp-httplib-dev libssl-dev
  libcli11-dev libtomlplusplus-dev
  libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  xvfb xauth xdotool
  python3-matplotlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
