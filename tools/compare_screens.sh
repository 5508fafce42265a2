#!/usr/bin/env bash
# Screenshots of the face and of every window from two builds, compared pixel by pixel:
#   tools/compare_screens.sh BUILD_BEFORE BUILD_AFTER [FOLDER]
# Each BUILD is a test build tree (build-test) holding tools/screens/rovan_screens. The
# pictures go to FOLDER/before and FOLDER/after (default: a new temporary folder); every
# pair that differs is named with its number of differing pixels and a picture of the
# difference. Exit status 0 when all are identical, 1 otherwise, 2 on a usage error.
set -euo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,7p' "$0"
    exit 2
fi
out=${3:-$(mktemp -d /tmp/rovan-screens-XXXXXX)}

shoot() { # build, folder
    local program="$1/tools/screens/rovan_screens"
    [ -x "$program" ] || { echo "compare_screens: no $program" >&2; exit 2; }
    rm -rf "$2"
    # A display of its own; the leak checker's reports of system libraries are no concern here.
    ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$2"
}

shoot "$1" "$out/before"
shoot "$2" "$out/after"

status=0
for before in "$out"/before/*.png; do
    name=$(basename "$before")
    after="$out/after/$name"
    if [ ! -f "$after" ]; then
        echo "$name: missing after"
        status=1
        continue
    fi
    differing=$(compare -metric AE "$before" "$after" "$out/diff-$name" 2>&1 || true)
    if [ "$differing" = "0" ]; then
        rm -f "$out/diff-$name"
        echo "$name: identical"
    else
        echo "$name: $differing pixels differ (see $out/diff-$name)"
        status=1
    fi
done
echo "pictures in $out"
exit $status
