#!/usr/bin/env bash
# The README's pictures of the night palette (docs/night-*.png), of the popup menu, the
# odometer with its trip statistics and the journal window, taken
# by tools/screens/rovan_screens of a test build under a display of its own:
#   tools/docs_screens.sh [BUILD]      (default build-test)
set -euo pipefail

build=${1:-build-test}
program="$build/tools/screens/rovan_screens"
[ -x "$program" ] || { echo "docs_screens: no $program (cmake --build $build --target rovan_screens)" >&2; exit 2; }
docs=$(cd "$(dirname "$0")/.." && pwd)/docs
shots=$(mktemp -d /tmp/rovan-docs-XXXXXX)
trap 'rm -rf "$shots"' EXIT

ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$shots" 2>/dev/null
cp "$shots"/night-*.png "$docs"/
for picture in popup-menu odometer journal; do
    cp "$shots/$picture.png" "$docs/$picture.png"
done
echo "docs_screens: $(ls "$shots"/night-*.png | wc -l) night pictures, the popup menu, the odometer and the journal in $docs"
