#!/usr/bin/env bash
# Shared set-up of the two README commands: install the Debian packages that are missing,
# configure once and build; in a git checkout, make git run the commit-message hook
# (scripts/install_hooks.sh). Safe to run again; fast when nothing changed.
#
#   scripts/setup.sh           NOLV_BUILD_DIR: the build folder (build/); NOLV_JOBS: build jobs
#                              (as many as the machine has cores)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOLV_BUILD_DIR:-$root/build}
jobs=${NOLV_JOBS:-$(nproc)}
if [[ ! $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "NOLV_JOBS must be a whole number of jobs from 1, not \"$jobs\"" >&2
  exit 2
fi
"$root/scripts/install_hooks.sh"

# libxcb1-dev: the X connection the desktop program sends its held requests through.
# libreoffice-writer-nogui and poppler-utils: the test that converts a hydraulics report to PDF.
# libsuitesparse-dev and libmetis-dev: the fill-reducing orders the solver's benchmark compares.
# clang-14 with its sanitizer and libFuzzer run-times: the sanitizer build of the test command
# and the fuzz target. cmark-gfm: the Markdown renderer (with tables) scripts/check_markdown.sh
# reads the documents with. python3: the fit of water's interaction coefficients, which a test
# runs again.
packages=(build-essential cmake ninja-build ccache qt6-base-dev qt6-svg-dev libgl1-mesa-dev
          libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation
          libreoffice-writer-nogui poppler-utils libsuitesparse-dev libmetis-dev
          clang-14 libclang-rt-14-dev cmark-gfm python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs"
