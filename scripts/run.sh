#!/usr/bin/env bash
# Set up, build and start the program. Arguments go to the program (a project file to open).
#
#   scripts/run.sh [FILE]      NOLV_BUILD_DIR: the build folder (build/); NOLV_JOBS: build jobs
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOLV_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
exec "$build/app/nolv" "$@"
