#!/usr/bin/env bash
# Where the wall time of whole nolv-run runs goes, phase by phase, read from the times of the
# files the run opens and renames:
#
#   bench/run_phases.sh [BUILD_DIR] PROJECT OUT_DIR [RUNS]
#
# Each run (default 5) is traced by strace (file calls only, filtered in the kernel, so the
# run's other calls go untraced) and cut where it opens the project (the end of the start),
# the folder's nolv.lock (the end of the read), the report's temporary file (the end of the
# check and the passes), the solved project's temporary file (the end of the report and the
# run log) and renames it (the end of the save); the rest is the end of the process. Prints
# each run's phases in milliseconds and their medians. A phase a run never reached is 0.
# Wall times follow the machine's other load: compare runs taken in turns, never one phase
# alone.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -ge 1 && -d "$1" && -x "$1/app/nolv-run" ]]; then
  build=$(cd "$1" && pwd)
  shift
else
  build="$here/build"
fi
[[ $# -ge 2 ]] || { echo "usage: run_phases.sh [BUILD_DIR] PROJECT OUT_DIR [RUNS]" >&2; exit 2; }
project=$1 out=$2 runs=${3:-5}
run="$build/app/nolv-run"
[[ -x "$run" ]] || { echo "build nolv-run in $build first" >&2; exit 2; }
command -v strace >/dev/null || { echo "strace is needed" >&2; exit 2; }
[[ -f "$project" ]] || { echo "no project $project" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
name=$(basename "$project")
stem=${name%.*}

for ((i = 1; i <= runs; i++)); do
  strace -f --seccomp-bpf -ttt -e trace=execve,openat,renameat,renameat2,exit_group \
    -o "$tmp/trace" "$run" "$project" --out "$out" >/dev/null 2>&1 || true
  # The first time of each mark; the solved project's rename is the last rename of its name.
  awk -v name="$name" -v solved="$stem.solved.hnx" '
    NR == 1 { t0 = $2 }
    { t = ($2 - t0) * 1000 }
    /openat\(/ && index($0, "/" name "\"") && !project { project = t }
    /openat\(/ && /"nolv\.lock"/ && !lock { lock = t }
    /openat\(/ && /"resulth\.rtf\.tmp/ && !report { report = t }
    /openat\(/ && index($0, "\"" solved ".tmp") && !save { save = t }
    /rename/ && index($0, "\"" solved "\")") { saved = t }
    /exit_group/ { end = t }
    END {
      printf "%.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", project, (lock ? lock - project : 0),
        (report ? report - lock : 0), (save && report ? save - report : 0),
        (saved && save ? saved - save : 0), (end && saved ? end - saved : 0), end
    }' "$tmp/trace" >>"$tmp/phases"
done

printf "%8s %8s %8s %8s %8s %8s %8s\n" start read passes report save end total
awk '{printf "%8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", $1, $2, $3, $4, $5, $6, $7}' "$tmp/phases"
printf "median:\n"
for c in 1 2 3 4 5 6 7; do
  cut -d' ' -f$c "$tmp/phases" | sort -g | awk '{a[NR] = $1} END {printf "%8.1f ", a[int((NR + 1) / 2)]}'
done
printf "\n"
