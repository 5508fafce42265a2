#!/usr/bin/env bash
# The largest source files of the tree and their line counts, largest first:
#   tools/file_sizes.sh [COUNT] [FOLDER...]
# COUNT defaults to 20; the folders to src tests tools bench fuzz. Only files git knows count.
set -euo pipefail
cd "$(dirname "$0")/.."

count=${1:-20}
case $count in ''|*[!0-9]*) sed -n '2,4p' "$0"; exit 2 ;; esac
shift || true
[ $# -gt 0 ] || set -- src tests tools bench fuzz

git ls-files -z -- "$@" | grep -z -E '\.(h|hpp|cpp|cc|py|sh)$' | xargs -0 -r wc -l |
    grep -v ' total$' | sort -k1,1nr -k2 | head -n "$count"
