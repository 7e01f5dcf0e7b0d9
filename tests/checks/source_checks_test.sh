#!/usr/bin/env bash
# The source checks fail on each planted fault: scripts/check_layers.sh and
# scripts/check_sources.sh run over a small tree of their own (a copy of the scripts, the layer
# table and .clang-format, a few files of src/ in a fresh git repository), first clean, then
# with faults planted, each in a file of its own: committed ones, then ones git does not know.
# Each fault must fail the check and be named with its file and line.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/cmake"
cp "$repo/scripts/check_layers.sh" "$repo/scripts/check_sources.sh" "$work/scripts/"
cp "$repo/cmake/layers.txt" "$work/cmake/"
cp "$repo/.clang-format" "$work/"
failures=0

# The clean tree: a lower layer, a higher one, the two peers and the Qt program.
write_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src/platform" "$work/src/thermo" "$work/src/hmb" "$work/src/ui" \
    "$work/src/hydraulics/models" "$work/src/hydraulics/solver"
  printf '#pragma once\nint Base();\n' >"$work/src/platform/base.h"
  printf '#pragma once\nint Balance();\n' >"$work/src/hmb/hmb.h"
  printf '#pragma once\nint Solve();\n' >"$work/src/hydraulics/solver/solve.h"
  printf '#include "platform/base.h"\n\nint Flash() {\n    return Base();\n}\n' >"$work/src/thermo/flash.cpp"
  printf '#include "platform/base.h"\n\nint Drop() {\n    return Base();\n}\n' \
    >"$work/src/hydraulics/models/drop.cpp"
  printf '#include <QWidget>\n\n#include "hmb/hmb.h"\n\nint Show() {\n    return Balance();\n}\n' \
    >"$work/src/ui/window.cpp"
}

# expect OUTPUT NAME TEXT: OUTPUT (a failed check's) holds TEXT.
expect() {
  if ! grep -qF -- "$3" <<<"$1"; then
    echo "FAIL: $2: the check did not say \"$3\""
    failures=$((failures + 1))
  fi
}

# run SCRIPT: runs a check that must fail; its output goes to out.
run() {
  local rc=0
  out=$("$work/scripts/$1" 2>&1) || rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "FAIL: $1 passed a tree with faults planted"
    failures=$((failures + 1))
  fi
}

commit() {
  git -C "$work" add -A
  git -C "$work" -c user.name=check -c user.email=check@localhost commit -qm "$1"
}

write_tree
git -C "$work" init -q
commit tree
for script in check_layers.sh check_sources.sh; do
  if ! out=$("$work/scripts/$script" 2>&1); then
    echo "FAIL: $script fails on the clean tree:"
    echo "$out"
    failures=$((failures + 1))
  fi
done

# Includes planted into committed files of the thermodynamics, a peer below the balance, one
# file each: the lines, and what the check must say after "layer thermo includes ".
planted=(
  '#include "hmb/hmb.h"|"hmb/hmb.h" of layer hmb, above it'
  '#include "hydraulics/solver/solve.h"|"hydraulics/solver/solve.h" of layer hydraulics/solver, above it'
  '%:include "hmb/hmb.h"|"hmb/hmb.h" of layer hmb, above it'
  '#include "../hmb/hmb.h"|"../hmb/hmb.h" by a path outside the include roots'
  '#include "platform/../hmb/hmb.h"|"platform/../hmb/hmb.h" by a path outside the include roots'
  "#include \"$work/src/hmb/hmb.h\"|\"$work/src/hmb/hmb.h\" by a path outside the include roots"
  '#include /* a note */ "../hmb/hmb.h"|"../hmb/hmb.h" by a path outside the include roots'
  '#include <hmb/hmb.h>|<hmb/hmb.h> of src/ in angle brackets: use quotes'
  '#include <platform/base.h>|<platform/base.h> of src/ in angle brackets: use quotes'
  '#include <qglobal.h>|the Qt header <qglobal.h>'
  '#include <QString>|the Qt header <QString>'
  '#include <QtCore/qglobal.h>|the Qt header <QtCore/qglobal.h>'
  '#include "QObject"|the Qt header "QObject"'
  '#define HEADER "../hmb/hmb.h"\n#include HEADER|by a macro or a broken line: name the header'
)
texts=()
for i in "${!planted[@]}"; do
  line=${planted[$i]%%|*}
  file="src/thermo/planted_$i.cpp"
  printf "$(sed 's/%/%%/g' <<<"$line")"'\n#include "platform/base.h"\n' >"$work/$file"
  at=1
  [[ $line == *'\n'* ]] && at=2
  texts+=("$file:$at: layer thermo includes ${planted[$i]#*|}")
done
texts+=('src/thermo/planted_7.cpp:1: layer thermo includes <hmb/hmb.h> of layer hmb, above it')
commit planted
run check_layers.sh
for text in "${texts[@]}"; do expect "$out" check_layers.sh "$text"; done
# The test command's check runs the layer check.
run check_sources.sh
expect "$out" check_sources.sh "${texts[0]}"

# Files git does not know yet are checked as any other: an include that reaches up, a file
# that is not formatted, and a folder that has no row in the table.
write_tree
printf '#include "hmb/hmb.h"\n' >"$work/src/thermo/fresh.cpp"
printf 'int   Fresh( ) {return 1;}\n' >"$work/src/thermo/unformatted.cpp"
mkdir -p "$work/src/extra"
printf 'int Extra() {\n    return 1;\n}\n' >"$work/src/extra/extra.cpp"
run check_sources.sh
expect "$out" "untracked file" 'src/thermo/fresh.cpp:1: layer thermo includes "hmb/hmb.h"'
expect "$out" "untracked file" 'not formatted (clang-format -i): src/thermo/unformatted.cpp'
expect "$out" "untracked folder" 'src/extra/extra.cpp: folder extra has no row'

if [ "$failures" -ne 0 ]; then
  echo "$failures planted faults were not caught"
  exit 1
fi
echo "every planted fault was caught"
