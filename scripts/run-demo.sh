#!/usr/bin/env bash
# `make run`: opens the instrument window on the bundled demo drive (data/demo-drive.nmea,
# replayed in a loop through a pseudo-terminal). Settings and files live in a temporary
# folder for the run, so the user's own are never touched. Close the window with the
# right-click menu's "Beenden", or Ctrl+C here. Extra arguments go to rovan (e.g. --speed 4).
set -euo pipefail
cd "$(dirname "$0")/.."
rovan=${1:-build/src/rovan}
shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run-demo: no display (DISPLAY or WAYLAND_DISPLAY) for the instrument window;" >&2
    echo "          on a headless machine try: xvfb-run -a $0 $rovan" >&2
    exit 1
fi
exec "$rovan" --demo "$@"
