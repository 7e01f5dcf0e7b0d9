#!/usr/bin/env bash
# Markdown check of the test command: the project's Markdown files (every .md git tracks or
# would track) read as Markdown, not as a C++ formatter leaves them. Outside fenced code blocks
# it names, with file and line:
#   - a heading without the space after its hashes ("#Architecture", "##Layers");
#   - a heading indented four spaces or more, which renders as a code block;
#   - a code span spaced out around "/" or "-" (`cmake / nolv.cmake`, `nolv - run`);
#   - a word spaced out around its hyphen ("process - plant").
# Fails when there is any.
#
#   scripts/check_markdown.sh [FILE.md ...]   (default: the repository's Markdown files)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if (($# > 0)); then
  files=("$@")
elif listed=$(git ls-files --cached --others --exclude-standard -- '*.md' 2>/dev/null); then
  mapfile -t files < <(while IFS= read -r f; do [ -f "$f" ] && echo "$f"; done <<<"$listed" | sort -u)
else
  mapfile -t files < <(find . -path ./build -prune -o -type f -name '*.md' -print | sed 's|^\./||' | sort)
fi
((${#files[@]} > 0)) || exit 0
awk '
  FNR == 1 { fence = 0 }
  /^[ \t]*(```|~~~)/ { fence = !fence; next }
  fence { next }
  {
    line = $0
    if (line ~ /^#+[^# \t]/) { bad("heading without a space after its hashes") }
    if (line ~ /^(    |\t)[ \t]*#/ && prev_blank) { bad("heading indented as code") }
    rest = line
    while (match(rest, /`[^`]+`/)) {
      span = substr(rest, RSTART + 1, RLENGTH - 2)
      if (span ~ /[^ ] [\/-] [^ ]/) { bad("code span spaced out: `" span "`") }
      rest = substr(rest, RSTART + RLENGTH)
    }
    plain = line
    gsub(/`[^`]+`/, "", plain)
    if (match(plain, /(^|[^A-Za-z0-9_])[a-z][a-z]+ - [a-z][a-z]+([^A-Za-z0-9_]|$)/)) {
      bad("hyphen spaced out: \"" substr(plain, RSTART, RLENGTH) "\"")
    }
    prev_blank = (line ~ /^[ \t]*$/)
  }
  function bad(what) { printf "%s:%d: mangled Markdown: %s\n", FILENAME, FNR, what > "/dev/stderr"; status = 1 }
  END { exit status }
' "${files[@]}"
