#!/usr/bin/env bash
# Where the CPU time of whole nolv-run runs goes, phase by phase, from the program's own stacks:
#
#   bench/run_samples.sh [BUILD_DIR] PROJECT OUT_DIR [RUNS] [GAP_S]
#
# Each run (default 8) is sampled by perf at 10 kHz with its stacks (DWARF), and every sample
# is put in the phase whose function is on its stack: the start (the loader, static set-up,
# the settings, pipe database and template), the read (apart from making the record arrays),
# making the record arrays (LoadKindCount), the network check, the copy of the records the
# run keeps (KeptRecords), the passes, the report, the save (on its own thread) and the end.
# Prints each phase's CPU milliseconds a run and its share; a sample whose stack could not be
# read counts as "unknown". Instruction counts miss what this shows: fresh pages are dear on
# these machines, so the memory a phase takes first counts for more than its instructions.
# GAP_S seconds pass between runs (default 0): runs back to back reuse the memory the last
# one freed, runs some seconds apart get memory the system has taken back, which is dearer.
# Needs perf and python3.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -ge 1 && -d "$1" && -x "$1/app/nolv-run" ]]; then
  build=$(cd "$1" && pwd)
  shift
else
  build="$here/build"
fi
[[ $# -ge 2 ]] || { echo "usage: run_samples.sh [BUILD_DIR] PROJECT OUT_DIR [RUNS] [GAP_S]" >&2; exit 2; }
project=$1 out=$2 runs=${3:-8} gap=${4:-0}
run="$build/app/nolv-run"
[[ -x "$run" ]] || { echo "build nolv-run in $build first" >&2; exit 2; }
command -v perf >/dev/null || { echo "perf is needed" >&2; exit 2; }
[[ -f "$project" ]] || { echo "no project $project" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for ((i = 1; i <= runs; i++)); do
  perf record -q -F 10000 --call-graph dwarf,8192 -o "$tmp/perf.data" \
    "$run" "$project" --out "$out" >/dev/null 2>&1 || true
  perf script -i "$tmp/perf.data" --comm nolv-run -F ip,sym 2>/dev/null >>"$tmp/stacks" || true
  printf '\n' >>"$tmp/stacks"
  sleep "$gap"
done

python3 - "$tmp/stacks" "$runs" <<'EOF'
import collections, sys
# The first phase whose marker is on a sample's stack takes it (inner phases first).
phases = [
    ('LoadKindCount', 'read: record arrays made'),
    ('KeptRecords', 'kept copy of the records'),
    ('WriteDataFileAlone', 'save (own thread)'),
    ('Hydr_ReportRTF', 'report'),
    ('Run::Passes', 'passes'),
    ('CheckNetwork', 'network check'),
    ('ReadProjectFile', 'read: the rest'),
    ('LoadDefaultsWithoutWindow', 'start: settings, pipe data, template'),
    ('Komp_Load', 'start: component data'),
    ('Hydr_Sim', 'run: the rest'),
    ('RunTool', 'main: the rest'),
    ('__libc_start_main', 'start and end: static set-up, exit handlers'),
    ('_dl_', 'start: loader'),
    ('dl_main', 'start: loader'),
    ('execve', 'start: exec'),
    ('start_thread', 'threads: the rest'),
    ('do_exit', 'end: the system freeing the process'),
    ('exit_mmap', 'end: the system freeing the process'),
]
counts = collections.Counter()
for stack in open(sys.argv[1]).read().split('\n\n'):
    if not stack.strip():
        continue
    frames = [line.split(None, 1)[-1] for line in stack.strip().split('\n')]
    name = 'unknown'
    for marker, phase in phases:
        if any(marker in f for f in frames):
            name = phase
            break
    counts[name] += 1
runs = int(sys.argv[2])
total = sum(counts.values()) or 1
for name, n in counts.most_common():
    print('%-44s %7.2f ms %5.1f %%' % (name, n / 10.0 / runs, 100.0 * n / total))
print('%-44s %7.2f ms' % ('CPU a run', total / 10.0 / runs))
EOF
