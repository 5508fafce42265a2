#!/usr/bin/env bash
# The README's pictures that the screenshot writer makes, into docs/:
#   tools/docs_screens.sh [BUILD]     (BUILD: a test build tree, default build-test)
# Every window at night (night-*.png), the popup menu, the odometer with its trip
# statistics, the journal window, the face in the three mirror modes and the speed-warning
# dialog, shot under Xvfb by tools/screens/rovan_screens on the fake serial back end, the
# same on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
program="$build/tools/screens/rovan_screens"
[ -x "$program" ] || { echo "docs_screens: no $program (cmake --build $build --target rovan_screens)" >&2; exit 2; }
shots=$(mktemp -d /tmp/rovan-docs-XXXXXX)
trap 'rm -rf "$shots"' EXIT
ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$shots" 2>/dev/null
for shot in "$shots"/night-*.png "$shots"/{popup-menu,odometer,journal,mirror-none,mirror-left-right,mirror-top-bottom,speed-warning-dialog}.png; do
    cp "$shot" docs/
    echo "docs/$(basename "$shot")"
done
