#!/usr/bin/env bash
# Thread check of the core (docs/THREAD_CHECK.md): builds the core's tests, nolv-run and two
# grid writers with ThreadSanitizer (Clang, in build-tsan/, no desktop program), runs every
# test, then nolv-run on two large grids whose save, report and line-stream flashes spread over
# the worker threads. Fails on a failed test or on any ThreadSanitizer report, and lists the
# reports. Not part of the test command: it doubles its build time.
#
#   scripts/tsan.sh            NOLV_TSAN_BUILD_DIR: the build folder; NOLV_JOBS: build and test
#                              jobs (as many as the machine has cores)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOLV_TSAN_BUILD_DIR:-$root/build-tsan}
jobs=${NOLV_JOBS:-$(nproc)}
start=$(date +%s)
if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNOLV_SANITIZE=thread -DNOLV_BUILD_UI=OFF -DNOLV_BUILD_BENCH=ON
fi
# The tests, the tools (nolv-run) and of the benchmarks only the two that write the grids.
cmake --build "$build" -j "$jobs" --target tests/all tools/all nolv_data bench_hmb plant_grid
built=$(date +%s)

# Every report goes to a file of its own (children of the tests too), and fails its process.
reports="$build/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
export TSAN_OPTIONS="log_path=$reports/report halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 1800 || status=$?

# The grids: the mode 3 grid of 862 lines the balance benchmark leaves (its own mode 3 run
# under the check on the way), and the 42 x 42 plant grid of 3,887 lines for mode 1.
grids=$(mktemp -d)
trap 'rm -rf "$grids"' EXIT
runs=0
(cd "$root" && TMPDIR=$grids "$build/bench/bench_hmb" --benchmark_filter='BM_Mode3Grid/20/') ||
  status=1
"$build/bench/plant_grid" write 42 light "$grids/plant42.hnx" "$grids/plant42.inp" || status=1
for run in "$grids/nolv_bench/hmb_grid20.hnx 3" "$grids/plant42.hnx 1"; do
  set -- $run
  runs=$((runs + 1))
  rc=0
  "$build/app/nolv-run" "$1" --mode "$2" --out "$grids/out$runs" || rc=$?
  # 0 a clean run, 1 a run with findings: both are runs; anything else is a fault.
  if [ "$rc" -gt 1 ]; then
    echo "tsan: nolv-run $1 --mode $2 exited $rc"
    status=1
  fi
done
end=$(date +%s)

mapfile -t found < <(find "$reports" -type f | sort)
if ((${#found[@]})); then
  echo "tsan: ${#found[@]} ThreadSanitizer reports:"
  for f in "${found[@]}"; do
    echo "== $f"
    cat "$f"
  done
  status=1
else
  echo "tsan: no ThreadSanitizer report"
fi
echo "Thread check build time: $((built - start)) s, run time: $((end - built)) s"
exit $status
