#!/usr/bin/env bash
# Without dpkg-shlibdeps (package dpkg-dev) the Debian package cannot say which libraries
# it needs; cpack must then refuse with a message instead of making a package that depends
# only on the run-time packages named by hand. A machine that has dpkg-dev hides it from
# cpack in a mount namespace of its own (needs root; skipped otherwise).
#
# Usage: test_deb_tools.sh <build dir>
set -euo pipefail
build=$1
skip=77
out=$(mktemp -d "${TMPDIR:-/tmp}/rovan-deb-tools.XXXXXX")
trap 'rm -rf "$out"' EXIT

run_cpack() { cd "$build" && cpack -G DEB -B "$out/package" >"$out/log" 2>&1; }

if tool=$(command -v dpkg-shlibdeps); then
    if ! unshare -m true 2>/dev/null; then
        echo "test_deb_tools: skipped: hiding dpkg-shlibdeps needs a mount namespace (root)"
        exit $skip
    fi
    : >"$out/not-a-program"
    export -f run_cpack
    export build out
    status=0
    unshare -m bash -c "mount --bind '$out/not-a-program' '$tool' && run_cpack" || status=$?
else
    status=0
    run_cpack || status=$?
fi

fail() { echo "test_deb_tools: $*" >&2; cat "$out/log" >&2; exit 1; }
[ "$status" -ne 0 ] || fail "cpack made a package without dpkg-shlibdeps"
grep -q "dpkg-shlibdeps not found" "$out/log" || fail "no message naming dpkg-shlibdeps"
grep -q "dpkg-dev" "$out/log" || fail "the message does not name the package dpkg-dev"
! ls "$out"/package/*.deb >/dev/null 2>&1 || fail "a package was left behind"
echo "test_deb_tools: without dpkg-shlibdeps cpack says: $(grep -o 'dpkg-shlibdeps not found.*' "$out/log")"
