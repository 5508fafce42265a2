#!/usr/bin/env bash
# CPU of the process with the media player idle and playing (null output), and the time
# from playFrom to the first position update. Usage: media_playback.sh [BUILD_DIR] [ARGS]
set -euo pipefail
build=${1:-build-bench}
shift || true
"$build/bench/places/media_playback_probe" "$@"
