#!/usr/bin/env bash
# Set up, build and run every test; then build the core, its tests and nolv-run again with
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-asan) and run those tests too.
# Fails when any test fails. `scripts/test.sh --fast` (or NOLV_FAST=1) runs only the normal
# build's tests.
#
#   scripts/test.sh [--fast]   NOLV_BUILD_DIR, NOLV_ASAN_BUILD_DIR: the two build folders
#                              (build/, build-asan/); NOLV_JOBS: build and test jobs (as many
#                              as the machine has cores); LOCPATH: a folder of your own for
#                              the decimal-comma locale (else the system's archive)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOLV_BUILD_DIR:-$root/build}
asan_build=${NOLV_ASAN_BUILD_DIR:-$root/build-asan}
fast=${NOLV_FAST:-0}
jobs=${NOLV_JOBS:-$(nproc)}
for arg in "$@"; do
  case "$arg" in
    --fast) fast=1 ;;
    *) echo "usage: scripts/test.sh [--fast]" >&2; exit 2 ;;
  esac
done
start=$(date +%s)
"$root/scripts/setup.sh"
# Some tests prove that numbers never follow the process locale; they need a decimal-comma
# locale, so make one when there is none: with LOCPATH set, in the first folder it names (a
# folder of the contributor's own; no root needed), else in the system's archive.
if [ "$(LC_ALL=de_DE.UTF-8 locale charmap 2>/dev/null)" = UTF-8 ]; then
  :
elif [ -n "${LOCPATH:-}" ]; then
  own=${LOCPATH%%:*}
  mkdir -p -- "${own:-.}" 2>/dev/null || true
  if [ -z "$own" ] || [ ! -O "$own" ] || [ -L "$own/de_DE.UTF-8" ] ||
    ! command -v localedef >/dev/null || ! localedef -i de_DE -f UTF-8 "$own/de_DE.UTF-8"; then
    echo "note: no de_DE.UTF-8 made in LOCPATH's first folder \"$own\" (it must be the user's" \
      "own, and the package locales installed); locale tests will skip"
  fi
else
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
"$root/scripts/check_sources.sh" || status=$?
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 || status=$?
end=$(date +%s)
echo "Build time: $((built - start)) s, test time: $((end - built)) s"
if [ "$fast" != "0" ]; then
  exit $status
fi

# Sanitizer pass: no desktop program and no benchmarks, so no Qt in the build. Built with
# Clang, so the code keeps building with both compilers.
if [ ! -f "$asan_build/build.ninja" ]; then
  CXX=clang++-14 cmake -S "$root" -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNOLV_SANITIZE=address,undefined -DNOLV_BUILD_UI=OFF -DNOLV_BUILD_BENCH=OFF
fi
cmake --build "$asan_build" -j "$jobs"
asan_built=$(date +%s)
asan_status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir "$asan_build" --output-on-failure -j "$jobs" --timeout 900 || asan_status=$?
asan_end=$(date +%s)
echo "Sanitizer build time: $((asan_built - end)) s, test time: $((asan_end - asan_built)) s"
[ $status -ne 0 ] && exit $status
exit $asan_status
