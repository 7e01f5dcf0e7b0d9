#!/usr/bin/env bash
# Whole runs of nolv-run beside EPANET on equivalent plant grids, side by side in one run.
#
#   bench/epanet_compare.sh [BUILD_DIR] [REPEATS]
#
# Builds EPANET from the peers folder (PEERS, default ../shared/peers beside the checkout, or
# /work/shared/peers) into a temporary folder that is removed afterwards (nothing of it enters
# the checkout), writes each grid as a project and as an .inp network (bench/plant_grid), then
# runs the two programs alternately REPEATS times (default 7) and prints the median wall time
# and the peak memory of each, the ratio, and whether the line flows agree (within 1 % of the
# line, or of 5 % of the largest flow). Each fluid runs on the grids of 18, 42 and 46 junctions
# a side, so that its ratio is read beside the other fluid's on a network of the same size:
# EPANET's set-up (its reordering of the nodes) grows faster than the network, so a ratio falls
# as the grid grows. GRIDS="light:42 water:42" runs those grids alone. "I/O s" is the least a
# run of ours can take on that project whatever its computation (bench/io_floor: reading the
# project and writing the files the run wrote, the process's start left out). Wall times follow
# the machine's other load: run it on a quiet machine, or read the ratio of one run, never a
# time alone.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
repeats=${2:-7}
peers=${PEERS:-}
if [[ -z "$peers" ]]; then
  for d in "$here/../shared/peers" "$here/../../shared/peers" /work/shared/peers; do
    [[ -f "$d/epanet-2.3.5.tar.gz" ]] && { peers=$(cd "$d" && pwd); break; }
  done
fi
[[ -n "$peers" && -f "$peers/epanet-2.3.5.tar.gz" ]] || { echo "no epanet-2.3.5.tar.gz (set PEERS)" >&2; exit 2; }
run="$build/app/nolv-run"
grid="$build/bench/plant_grid"
floor="$build/bench/io_floor"
[[ -x "$run" && -x "$grid" && -x "$floor" ]] || { echo "build nolv-run, plant_grid and io_floor in $build first" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tar -xzf "$peers/epanet-2.3.5.tar.gz" -C "$tmp"
cmake -S "$tmp/epanet-2.3.5" -B "$tmp/epanet-build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$tmp/epanet-build" -j "${NOLV_JOBS:-3}" >/dev/null
epanet="$tmp/epanet-build/bin/runepanet"

# Wall seconds of one command (to the microsecond), its output thrown away.
measure() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f\n", b - a}'
}
# Peak kB of one command.
peak() {
  /usr/bin/time -f "%M" -o "$tmp/time" "$@" >/dev/null 2>&1 || true
  cat "$tmp/time"
}
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

printf "%-14s %6s %6s | %9s %9s %6s %7s | %7s %7s | %s\n" grid n lines "ours s" "EPANET s" ratio \
  "I/O s" "ours MB" "EP MB" flows
for spec in ${GRIDS:-water:18 light:18 water:42 light:42 water:46 light:46}; do
  fluid=${spec%%:*} n=${spec##*:}
  dir="$tmp/$fluid$n"
  mkdir -p "$dir/out"
  "$grid" write "$n" "$fluid" "$dir/grid.hnx" "$dir/grid.inp"
  : >"$dir/ours" && : >"$dir/theirs"
  for ((i = 0; i < repeats; i++)); do
    measure "$run" "$dir/grid.hnx" --out "$dir/out" >>"$dir/ours"
    measure "$epanet" "$dir/grid.inp" "$dir/grid.rpt" >>"$dir/theirs"
  done
  "$run" "$dir/grid.hnx" --out "$dir/out" >"$dir/run.txt" 2>&1 || { echo "nolv-run failed on $fluid $n:" >&2; cat "$dir/run.txt" >&2; }
  flows=$("$grid" compare "$dir/out/grid.solved.hnx" "$dir/grid.rpt" 2>&1 || true)
  io=$("$floor" "$dir/grid.hnx" "$dir/out" "$repeats")
  ours=$(median <"$dir/ours") theirs=$(median <"$dir/theirs")
  oursMb=$(peak "$run" "$dir/grid.hnx" --out "$dir/out") theirsMb=$(peak "$epanet" "$dir/grid.inp" "$dir/grid.rpt")
  lines=$(grep -c '^P' <(sed -n '/^\[PIPES\]/,/^$/p' "$dir/grid.inp"))
  printf "%-14s %6s %6s | %9.3f %9.3f %6.2f %7.3f | %7.1f %7.1f | %s\n" "$fluid" "$n" "$lines" \
    "$ours" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN {print (b > 0 ? a / b : 0)}')" "$io" \
    "$(awk -v k="$oursMb" 'BEGIN {print k / 1024}')" "$(awk -v k="$theirsMb" 'BEGIN {print k / 1024}')" \
    "${flows#flows: }"
done
