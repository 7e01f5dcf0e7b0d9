#!/usr/bin/env bash
# Set up, build and start the program. Arguments go to the program (a project file to open).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOLV_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
exec "$build/app/nolv" "$@"
