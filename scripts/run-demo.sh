#!/usr/bin/env bash
# `make run`: decodes the bundled demo drive with the headless decoder.
set -euo pipefail
cd "$(dirname "$0")/.."
rovan=${1:-build/src/app/rovan}
exec "$rovan" --decode data/demo-drive.nmea
