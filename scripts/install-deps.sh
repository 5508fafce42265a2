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
    dpkg-dev file # dpkg-shlibdeps: the library dependencies of `make deb`
    gpsbabel python3-gpxpy libxml2-utils # read the GPX of `rovan --gpx` back in the tests
    faketime # a system clock years wrong for the clock tests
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

# Another apt (the automatic updates of a freshly booted machine, say) may hold apt's
# locks for a while. The first try fails at once on a held lock, so that the wait can be
# said; the next ones wait for dpkg's lock up to DPkg::Lock::Timeout, and since
# `apt-get update` does not wait for the lock of the package lists at all, a try that
# failed on a lock is repeated until lock_wait_s have passed.
lock_wait_s=300
apt_get() {
    local deadline=$((SECONDS + lock_wait_s)) log said=0 status
    log=$(mktemp)
    while :; do
        status=0
        if [ "$said" -eq 0 ]; then
            "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=0 "$@" 2>&1 |
                tee "$log" || status=$? # apt-get's status (pipefail)
        else # while waiting, only the last try is shown
            "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=$((deadline - SECONDS)) "$@" \
                >"$log" 2>&1 || status=$?
        fi
        if [ "$status" -eq 0 ] || ! grep -q 'Could not get lock' "$log" ||
            [ "$SECONDS" -ge "$deadline" ]; then
            [ "$said" -eq 0 ] || cat "$log"
            rm -f "$log"
            return "$status"
        fi
        if [ "$said" -eq 0 ]; then
            echo "install-deps: another program holds apt's lock (automatic updates?);" \
                "waiting up to $((lock_wait_s / 60)) minutes"
            said=1
        fi
        sleep 5
    done
}

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
