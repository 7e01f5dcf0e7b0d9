#!/usr/bin/env bash
# scripts/check_markdown.sh passes sound Markdown (headings, code spans with paths, formulas,
# lists, tables, fenced code) and names each fault a C++ formatter or a rewrap leaves in a
# Markdown file, with its line, as a Markdown renderer reads the file; and, in a repository of
# its own, each change of a document's structure that the diff from the base does not explain,
# while it passes the changes a writer makes.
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

| Kind | Value |
|---|---|
| `std::vector<double>` | P2 - P1 |
| a \| b, `x \| y` | **Bold.** and *a word*, 2 * 3, W* = x |

A star \*as itself, `a*b*c` and `*.hnx`, snake_case_name, **Load.** the project.

Stream \<name> failed<!-- a note -->, <kbd>F1</kbd>, see <https://example.com/a>.

- an item
  - its sublist
MD
if ! out=$("$check" "$work/sound.md" 2>&1); then
  echo "FAIL: sound Markdown refused: $out"
  failures=$((failures + 1))
fi
# A file named from another folder: the repository's own, from its docs folder and by its full
# path (judged against the base as from the root), and one outside it by a relative path.
for named in "$repo/docs|MAINTAINING.md" "$work|$repo/docs/SPEED.md" \
  "$work/..|$(basename "$work")/sound.md"; do
  if ! out=$(cd "${named%%|*}" && "$check" "${named#*|}" 2>&1); then
    echo "FAIL: ${named#*|} from ${named%%|*} refused: $out"
    failures=$((failures + 1))
  fi
done
# Without a base (a clone without history) the repository's files are judged as they stand:
# none of their lines counts as added by a diff.
if ! out=$(NOLV_MARKDOWN_BASE=none "$check" 2>&1); then
  echo "FAIL: the repository's Markdown refused without a base: $out"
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
  'lost closing fence|3|Text\n\n```\ncode\n\nMore text.|a code block without its closing fence'
  'lost separator|1|\0174 A \0174 B \0174\n\0174 1 \0174 2 \0174|a table without its separator row'
  'short separator|1|\0174 A \0174 B \0174 C \0174\n\0174---\0174---\0174\n\0174 1 \0174 2 \0174 3 \0174|a table without its separator row'
  'link and target|1|See [the map] (CHANGE_MAP.md) first.|a link parted from its target: "] (CHANGE_MAP.md)"'
  'raw type|1|A std::vector<double> of flows.|"<double>" reads as an HTML tag'
  'setext dashes|3|Text\nof a paragraph\n---|a setext heading'
  'setext equals|2|Text\n===\nmore|a setext heading'
  'list in a paragraph|2|The drop is P2\n- P1 over the line.|a list starts on the line after a paragraph'
  'rule after an item|2|- an item\n---|a rule (---) right under a line'
  'rule after a table|3|\0174 A \0174\n\0174---\0174\n***|a rule (---) right under a line'
  'lost closing stars|2|Text\nA **bold word lost.|the emphasis mark "**" opens and nothing closes it'
  'lost closing underscore|1|An _emphasis lost.|the emphasis mark "_" opens and nothing closes it'
  'pipe in a cell|3|\0174 A \0174 B \0174 C \0174\n\0174---\0174---\0174---\0174\n\0174 1 \0174 a\0174b \0174 3 \0174|a table row of 4 cells under a header of 3'
  'pattern lost its backticks|1|The files *.hnx and *.rtf stay.|the emphasis mark "*" opens and nothing closes it'
  'product lost its backticks|1|The product a*b*c of three.|emphasis from "*" inside a word or before a sign'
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

# Against the base: a document committed on main, then changed in the working tree (or by a
# commit on a branch); the base is where HEAD left main, or on main HEAD's first parent.
repo="$work/repo"
mkdir -p "$repo/scripts"
cp "$check" "$repo/scripts/"
cat >"$repo/doc.md" <<'MD'
# Title

First paragraph, two lines
of text with [a link](other.md).

Second paragraph: the drop
P2 - P1 over the line and the
drop over the pump.

- an item
- another item

| A | B |
|---|---|
| 1 | 2 |
| 3 | 4 |

```
code here
```

Last paragraph
of the document.

A | B
--|--
1 | 2

- an item whose text runs on to a second line, with `one` and `two`
  spans 3 - and a dash in its text that a rewrap may move.
- a last item with [a second link](third.md) in it and `three` and `three`.
MD
git_() { git -C "$repo" -c user.name=check -c user.email=check@localhost "$@"; }
git_ init -q
git_ checkout -q -b main
git_ add doc.md
git_ commit -qm "A document"
git_ add scripts
git_ commit -qm "The check"
# name|sed script of the change|line|what the check must say ("" for a change it passes)
changes=(
  'lost closing fence|20d|21|reads as code where the base ('
  'lost table separator|14d|13|reads as a paragraph where the base ('
  'short table separator|14s/.*/\x7c---\x7c---\x7c---\x7c/|13|reads as a paragraph where the base ('
  'lost separator, no outer pipes|26d|25|reads as a paragraph where the base ('
  'link and target|4s/\](/] (/|4|alone makes a paragraph of what the base ('
  'paragraphs merged|5d|5|stand in one block, a paragraph, where the base ('
  'rewrapped dash|6s/$/ P2/;7s/^P2 //|6|alone makes a paragraph + a list item of what the base ('
  'raw type|4s/text/std::vector<double>/|4|"<double>" reads as an HTML tag'
  'setext underline|23a---|22|reads as a heading where the base ('
  'dash at a line start|7s/^P2 - P1/P2\n- P1/|8|a list starts on the line after a paragraph'
  'link lost its ]|4s/link\](/link(/|4|the link to other.md that the base ('
  'link in an item lost its ]|31s/link\](/link(/|31|the link to third.md that the base ('
  'code span lost its end|29s/`one`/`one/|29|the code span `one` that the base ('
  'last code span lost its end|31s/`three`/`three/|31|the code span `three` that the base ('
  'rewrap in an item|29s/second line/second long line/;29s/$/ spans 3/;30s/^  spans 3 //|30|a list item starts on the line after a paragraph'"'"'s line'
  'rule after an item|31a---|32|a rule (---) right under a line'
  'words and a rewrap|3s/two lines/two long lines of/;4s/^of //||'
  'paragraph split|3G||'
  'new paragraph|2s/$/\nA paragraph of its own.\n/||'
  'new item|11a- a third item||'
  'new row|16s/$/\n\x7c 5 \x7c 6 \x7c/||'
  'new section|23s/$/\n\n## More\n\n```\nmore code\n```/||'
  'removed paragraph|6,9d||'
  'paragraphs joined|4s/\.$/, and/;5d;6s/Second/the second/||'
  'one of two alike spans removed|31s/ and `three`\././||'
  'a link removed|4s/ with \[a link\](other.md)//||'
)
for row in "${changes[@]}"; do
  IFS='|' read -r name edit line what <<<"$row"
  git_ checkout -q -- doc.md
  sed -i "$edit" "$repo/doc.md"
  if out=$("$repo/scripts/check_markdown.sh" 2>&1); then
    [ -z "$what" ] && continue
    echo "FAIL: $name passed the check against its base"
    failures=$((failures + 1))
  elif [ -z "$what" ]; then
    echo "FAIL: $name, a sound change, refused: $out"
    failures=$((failures + 1))
  elif [[ "$out" != *"doc.md:$line: mangled Markdown: "*"$what"* ]]; then
    echo "FAIL: $name: expected \"doc.md:$line: ... $what\", got: $out"
    failures=$((failures + 1))
  fi
done
git_ checkout -q -- doc.md
# Committed on a branch, the damage is judged against where the branch left main; merged into
# main, against main before the merge; a later commit of main takes it as its base.
git_ checkout -q -b work
sed -i 5d "$repo/doc.md"
git_ commit -qam "Damage"
git_ commit -q --allow-empty -m "After it"
for at in branch merge later; do
  case $at in
    merge) git_ checkout -q main && git_ merge -q --no-ff -m "Merge work" work ;;
    later) git_ commit -q --allow-empty -m "Later" ;;
  esac
  if out=$("$repo/scripts/check_markdown.sh" 2>&1); then
    [ $at = later ] && continue
    echo "FAIL: a damage committed ($at) passed the check"
    failures=$((failures + 1))
  elif [ $at = later ]; then
    echo "FAIL: a commit after the damage was merged is judged against an older base: $out"
    failures=$((failures + 1))
  fi
done
# A clone without history has no base: the check says so, and still judges what needs none.
git_ clone -q --depth 1 "file://$repo" "$work/shallow"
echo --- >>"$work/shallow/doc.md"
ruled=$(wc -l <"$work/shallow/doc.md")
if out=$("$work/shallow/scripts/check_markdown.sh" 2>&1); then
  echo "FAIL: a clone without history passed a rule under a list item"
  failures=$((failures + 1))
elif [[ "$out" != *"no base: judged alone"* || "$out" != *"doc.md:$ruled: mangled Markdown: a rule"* ]]; then
  echo "FAIL: a clone without history: expected \"no base: judged alone\" and the rule, got: $out"
  failures=$((failures + 1))
fi
((failures == 0)) && echo "markdown check: all cases hold"
exit $((failures > 0))
