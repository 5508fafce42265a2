#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR as `make install` does and runs what was
# installed: --version, and --decode of the installed demo drive. Checks that every
# installed file is where a desktop expects it.
#
# Usage: test_install.sh <build dir>
set -euo pipefail
build=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/rovan-install.XXXXXX")
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log" 2>&1 ||
    { cat "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
usr=$root/usr

fail() { echo "test_install: $*" >&2; exit 1; }
for f in bin/rovan share/applications/rovan.desktop share/icons/hicolor/scalable/apps/rovan.svg \
    share/icons/hicolor/256x256/apps/rovan.png share/man/man1/rovan.1.gz \
    share/rovan/demo-drive.nmea share/doc/rovan/copyright \
    share/doc/rovan/LICENSE-LiberationSerif.txt; do
    [ -s "$usr/$f" ] || fail "missing $f"
done
grep -qx 'Exec=rovan' "$usr/share/applications/rovan.desktop" || fail "desktop entry: no Exec=rovan"

version=$("$usr/bin/rovan" --version)
[ "$version" = "rovan $(sed -n 's/^project(rovan VERSION \([0-9.]*\).*/\1/p' \
    "$(dirname "$0")/../../CMakeLists.txt")" ] || fail "--version said '$version'"

"$usr/bin/rovan" --decode "$usr/share/rovan/demo-drive.nmea" >"$root/fixes.jsonl" 2>"$root/err"
lines=$(wc -l <"$root/fixes.jsonl")
[ "$lines" -gt 100 ] || fail "--decode of the installed demo drive gave $lines lines"
head -c 1 "$root/fixes.jsonl" | grep -q '{' || fail "--decode output is not JSON"
echo "test_install: installed $(find "$usr" -type f | wc -l) files; --version '$version';" \
    "--decode of the demo drive: $lines objects"
