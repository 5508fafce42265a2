#!/usr/bin/env bash
# How many of the about box's fade steps reach the X server. The box fades in and out in
# 101 ticks of 50 ms; each tick sets the window's opacity (_NET_WM_WINDOW_OPACITY). This runs
# `rovan --demo` on Xvfb, waits for the box's first showing (2 minutes after start-up), and
# counts with `xprop -spy` the opacity changes the X server receives during it.
# Usage: bench/app/about_fade_steps.sh [ROVAN_BINARY [ARGUMENTS...]]
#        (default: build/src/rovan --demo)
# Skipped when Xvfb is not installed. Takes about two and a half minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
rovan=${1:-build/src/rovan}
if ! command -v Xvfb >/dev/null; then
    echo "about_fade_steps: skipped, Xvfb is not installed"
    exit 0
fi
[ -x "$rovan" ] || { echo "about_fade_steps: $rovan not built" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# XVFB_DISPLAY=N picks the display number; by default Xvfb takes a free one.
exec 3>"$work/displayfd"
if [ -n "${XVFB_DISPLAY:-}" ]; then
    Xvfb ":$XVFB_DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    echo "$XVFB_DISPLAY" >"$work/displayfd"
    sleep 1
else
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
fi
pids=($!)
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/displayfd")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

mapped() { # ids of the root's mapped children
    for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        if xwininfo -id "$id" 2>/dev/null | grep 'IsViewable' >/dev/null; then echo "$id"; fi
    done | sort
}

# Extra arguments replace the demo drive, e.g. "--port /dev/null" for a window without fixes.
shift || true
if [ $# -eq 0 ]; then set -- --demo; fi
"$rovan" --config "$work/rovan.ini" --data-dir "$work/data" "$@" >"$work/rovan.log" 2>&1 &
pids+=($!)
sleep 10
mapped >"$work/before"
# The box shows 120 s after start-up; look for a new mapped window until 150 s.
box=
for _ in $(seq 700); do
    box=$(mapped | comm -13 "$work/before" - | head -n 1)
    [ -n "$box" ] && break
    sleep 0.2
done
[ -n "$box" ] || { echo "about_fade_steps: the about box did not show" >&2; exit 1; }
timeout 7 xprop -spy -id "$box" _NET_WM_WINDOW_OPACITY >"$work/spy" 2>/dev/null || true
changes=$(grep -c '_NET_WM_WINDOW_OPACITY' "$work/spy" || true)
echo "about_fade_steps: $changes opacity changes reached the X server in one showing" \
    "(101 ticks of 50 ms; ${QT_NO_GLIB:+QT_NO_GLIB=1, }$(basename "$rovan") $*)"
