#!/usr/bin/env bash
# Set up, build and run every test. Fails when any test fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOLV_BUILD_DIR:-$root/build}
start=$(date +%s)
"$root/scripts/setup.sh"
built=$(date +%s)
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 || status=$?
end=$(date +%s)
echo "Build time: $((built - start)) s, test time: $((end - built)) s"
exit $status
