#!/usr/bin/env bash
# Set up, build and run every test. Fails when any test fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOLV_BUILD_DIR:-$root/build}
start=$(date +%s)
"$root/scripts/setup.sh"
# Some tests prove that numbers never follow the process locale; they need a decimal-comma
# locale to be installed, so make one when the machine has none.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  if ! command -v localedef >/dev/null || [ ! -e /usr/share/i18n/locales/de_DE ]; then
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends locales
  fi
  $sudo_cmd localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: no de_DE.UTF-8 locale; locale tests will skip"
fi
built=$(date +%s)
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 || status=$?
end=$(date +%s)
echo "Build time: $((built - start)) s, test time: $((end - built)) s"
exit $status
