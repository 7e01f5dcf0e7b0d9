#!/usr/bin/env bash
# scripts/check_markdown.sh passes sound Markdown (headings, code spans with paths, formulas,
# lists, fenced code) and names each fault a C++ formatter leaves in a Markdown file, with its
# line, as a Markdown renderer reads the file.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check="$repo/scripts/check_markdown.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cat >"$work/sound.md" <<'MD'
# Title

Process-plant piping networks: `nolv-run`, `cmake/nolv.cmake`, P2 - P1 = c0 - c1·x, a
C++20 core; K = exp(ln phi_L - ln phi_V), the drops (the hydraulics) and
[ARCHITECTURE.md](ARCHITECTURE.md). Files: `a.md`. A time: 10:30. See
`a code span on a line of its own`.

## Layers

- a list item
    continued as a list's text
- `Input` / `Calc` (`SpecPair`)
  - a nested item

1. a numbered item
2. another

```
#include "hmb/hmb.h"
int a = b - c;
    indented inside the fence
```
MD
if ! out=$("$check" "$work/sound.md" 2>&1); then
  echo "FAIL: sound Markdown refused: $out"
  failures=$((failures + 1))
fi
# name|line|text (\n a line end)|what the check must say
cases=(
  'heading|1|#Architecture|heading without a space'
  'deep heading|1|###Steps|heading without a space'
  'indented heading|3|Text\n\n    ## Layers|an indented code block'
  'indented paragraph|3|Text\n\n    and the rest of it, shown as code.|an indented code block'
  'code span path|1|See `cmake / nolv.cmake` here.|code span spaced out'
  'code span name|1|The headless `nolv - run`.|code span spaced out'
  'code span split|2|Text\nthe `{\n    app}` folder|a code span runs over a line end'
  'hyphen|1|steady state of process - plant networks|hyphen spaced out'
  'C++ version|1|It is a C++ 20 core.|C++ parted from its version'
  'colon|1|piping networks : line flows|a space before a colon'
  'bracket|1|pressure drops(the hydraulics)|a word run into its bracket'
  'sentences|1|from Debian packages.Building, tests|two sentences run together'
  'link|1|the tools are in[MAINTAINING.md](MAINTAINING.md)|a word run into a link'
  'merged item|2|The steps are these:\n    - build the tree first|a list item merged into its paragraph'
  'item after a sentence|1|the next two catch those.- Each layer compiles|a list item merged into its paragraph'
)
for row in "${cases[@]}"; do
  IFS='|' read -r name line text what <<<"$row"
  file="$work/bad.md"
  printf '%b\n' "$text" >"$file"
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
