#!/usr/bin/env bash
# Installs the Debian packages ROVAN needs to build, test, run and benchmark.
# Idempotent: installs only what is missing and runs apt-get update only then.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config ccache
    clang libclang-rt-14-dev
    qt6-base-dev libgl-dev libxcb1-dev
    libmpv-dev mpv
    libcanberra-dev sound-theme-freedesktop
    fonts-liberation2 libfreetype-dev libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth x11-apps imagemagick
    gpsd gpsd-clients python3 time valgrind
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
