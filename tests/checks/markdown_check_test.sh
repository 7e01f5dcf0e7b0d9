#!/usr/bin/env bash
# scripts/check_markdown.sh passes sound Markdown (headings, code spans with paths, formulas,
# fenced C++) and names each fault a C++ formatter leaves in a Markdown file, with its line.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check="$repo/scripts/check_markdown.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cat >"$work/sound.md" <<'MD'
# Title

Process-plant piping networks: `nolv-run`, `cmake/nolv.cmake`, P2 - P1 = c0 - c1·x.

## Layers

- a list item
    continued as a list's text
- `Input` / `Calc` (`SpecPair`)

```
#include "hmb/hmb.h"
int a = b - c;
```
MD
if ! out=$("$check" "$work/sound.md" 2>&1); then
  echo "FAIL: sound Markdown refused: $out"
  failures=$((failures + 1))
fi
# name|line|text|what the check must say
cases=(
  'heading|1|#Architecture|heading without a space'
  'deep heading|1|###Steps|heading without a space'
  'indented heading|3|    ## Layers|heading indented as code'
  'code span path|1|See `cmake / nolv.cmake` here.|code span spaced out'
  'code span name|1|The headless `nolv - run`.|code span spaced out'
  'hyphen|1|steady state of process - plant networks|hyphen spaced out'
)
for row in "${cases[@]}"; do
  IFS='|' read -r name line text what <<<"$row"
  file="$work/bad.md"
  if [ "$line" = 3 ]; then printf 'Text\n\n%s\n' "$text" >"$file"; else printf '%s\n' "$text" >"$file"; fi
  if out=$("$check" "$file" 2>&1); then
    echo "FAIL: $name passed the check"
    failures=$((failures + 1))
  elif [[ "$out" != *"$file:$line: mangled Markdown: $what"* ]]; then
    echo "FAIL: $name: expected \"$file:$line: ... $what\", got: $out"
    failures=$((failures + 1))
  fi
done
((failures == 0)) && echo "markdown check: all cases hold"
exit $((failures > 0))
