#!/usr/bin/env bash
# Every output of nolv-run over the sound corpora and the repro files, to set two builds side by
# side: what a change moved, file by file.
#
#   bench/output_compare.sh run NAME [BUILD_DIR]   runs every job into OUT/NAME
#   bench/output_compare.sh compare NAME_A NAME_B  names each run whose outputs differ, each file
#                                                  with the largest relative change of a number
#                                                  in it, or "text" where more than numbers moved
#
# The jobs: each project of ../shared/data/sound-corpus*/, ../shared/data/repro/ and
# tests/data/repro/ in modes 1, 2 and 3 (some 1,665 runs, about 2 minutes on 7 jobs). Each runs
# from a copy in a temporary folder; its solved project, both reports, run log and standard
# output (with its exit code) are kept. The comparison leaves out what changes from run to run
# alone (the temporary folder's name, dates and times). OUT is /tmp/nolv-outputs unless set;
# JOBS the runs at once (default: the cores less one). Copy the build's app folder first where
# it may be rebuilt while it runs.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out=${OUT:-/tmp/nolv-outputs}
shared=${SHARED:-$here/../shared/data}
[[ -d "$shared" ]] || shared=/work/shared/data

one() {
  local file=$1 mode=$2 bin=$3 dest=$4 id work
  id=$(printf '%s' "$file" | sed 's#^.*/\([a-z]*\)/data/#\1_data_#; s#[/]#_#g')_m$mode
  work=$(mktemp -d)
  cp "$file" "$work/p.hnx"
  (cd "$work" && timeout 300 "$bin" p.hnx --mode "$mode" --out o >o.stdout 2>&1
   echo "rc $?" >>o.stdout)
  mkdir -p "$dest/$id"
  mv "$work/o.stdout" "$dest/$id/stdout"
  cp "$work"/o/* "$dest/$id/" 2>/dev/null || true
  rm -f "$dest/$id/nolv.lock"
  rm -rf "$work"
}
export -f one

case ${1:-} in
run)
  [[ $# -ge 2 ]] || { echo "usage: output_compare.sh run NAME [BUILD_DIR]" >&2; exit 2; }
  name=$2 build=${3:-$here/build}
  bin=$(cd "$build" && pwd)/app/nolv-run
  [[ -x "$bin" ]] || { echo "no $bin: build it first" >&2; exit 2; }
  rm -rf "${out:?}/$name"
  mkdir -p "$out/$name"
  for dir in "$shared"/sound-corpus* "$shared/repro" "$here/tests/data/repro"; do
    for f in "$dir"/*.hnx; do
      for m in 1 2 3; do printf '%s %s\n' "$f" "$m"; done
    done
  done | xargs -P "${JOBS:-$(($(nproc) > 1 ? $(nproc) - 1 : 1))}" -L1 \
    bash -c 'one "$2" "$3" "$0" "$1"' "$bin" "$out/$name"
  echo "$(find "$out/$name" -mindepth 1 -maxdepth 1 | wc -l) runs in $out/$name"
  ;;
compare)
  [[ $# -eq 3 ]] || { echo "usage: output_compare.sh compare NAME_A NAME_B" >&2; exit 2; }
  python3 - "$out/$2" "$out/$3" <<'EOF'
import os, re, sys
a, b = sys.argv[1], sys.argv[2]
volatile = re.compile(r'/tmp/tmp\.[A-Za-z0-9]+|Date: .*|\d{1,2}:\d\d(:\d\d)?|\d{4}-\d\d-\d\d')
def lines(path):
    try:
        with open(path, 'rb') as f:
            text = f.read().decode('latin-1')
    except FileNotFoundError:
        return None
    return [volatile.sub('', line) for line in text.splitlines()]
number = re.compile(r'[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?')
def how(pa, pb):
    # How far two files apart: "text" where their words or lines differ, else the largest
    # relative change of a number, with the line it is on.
    la, lb = lines(pa), lines(pb)
    if la is None or lb is None or len(la) != len(lb):
        return '(text)'
    worst, where = 0.0, ''
    for x, y in zip(la, lb):
        if x == y:
            continue
        if number.sub('#', x) != number.sub('#', y):
            return '(text: ' + y.strip()[:60] + ')'
        for u, v in zip(number.findall(x), number.findall(y)):
            fu, fv = float(u), float(v)
            if fu != fv:
                d = abs(fu - fv) / max(abs(fu), abs(fv))
                if d > worst:
                    worst, where = d, y.strip()[:60]
    return '(%.1e: %s)' % (worst, where)
moved = 0
runs = sorted(os.listdir(a))
for run in runs:
    pa, pb = os.path.join(a, run), os.path.join(b, run)
    if not os.path.isdir(pb):
        print(run, '(missing)')
        moved += 1
        continue
    names = sorted(set(os.listdir(pa)) | set(os.listdir(pb)))
    differ = [n for n in names if lines(os.path.join(pa, n)) != lines(os.path.join(pb, n))]
    if differ:
        moved += 1
        print(run, ' '.join(n + ' ' + how(os.path.join(pa, n), os.path.join(pb, n))
                            for n in differ))
print('moved', moved, 'of', len(runs))
EOF
  ;;
*)
  echo "usage: output_compare.sh run NAME [BUILD_DIR] | compare NAME_A NAME_B" >&2
  exit 2
  ;;
esac
