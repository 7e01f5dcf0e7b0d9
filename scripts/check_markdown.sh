#!/usr/bin/env bash
# Markdown check of the test command: the project's Markdown files (every .md git tracks or
# would track) judged as a Markdown renderer reads them, not as a C++ formatter leaves them.
# cmark (the CommonMark reference renderer, Debian package cmark, installed by
# scripts/setup.sh) parses each file into its tree of blocks and inlines with their places in
# the file; the check reads that tree and names, with file and line:
#   - a paragraph that begins with "#": a heading without the space after its hashes;
#   - an indented code block: the documents fence their code (```), so text indented four
#     spaces after a blank line is a paragraph or heading shown as code by mistake;
#   - a list item merged into its paragraph: a line of a paragraph that begins with a list
#     marker ("- ", "* ", "+ ", "1. "), or a marker run on after a sentence's end (". - ");
#   - a code span that runs over a line end, or that is spaced out around "/" or "-"
#     (`cmake / nolv.cmake`, `nolv - run`);
#   - in the text of paragraphs, headings and links (code is not judged): a word spaced out
#     around its hyphen ("process - plant"), "C++" parted from its version ("C++ 20"), a space
#     before a colon ("networks : line"), a word run into its bracket ("drops(the") or into
#     a link ("in[ARCHITECTURE.md]"), and two sentences run together ("packages.Building").
# Fails when there is any.
#
#   scripts/check_markdown.sh [FILE.md ...]   (default: the repository's Markdown files)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if ! command -v cmark >/dev/null; then
  echo "check_markdown: cmark, the Markdown renderer, is missing: install the package cmark" \
    "(scripts/setup.sh does)" >&2
  exit 1
fi
if (($# > 0)); then
  files=("$@")
elif listed=$(git ls-files --cached --others --exclude-standard -- '*.md' 2>/dev/null); then
  mapfile -t files < <(while IFS= read -r f; do [ -f "$f" ] && echo "$f"; done <<<"$listed" | sort -u)
else
  mapfile -t files < <(find . -path ./build -prune -o -type f -name '*.md' -print | sed 's|^\./||' | sort)
fi
((${#files[@]} > 0)) || exit 0
status=0
for file in "${files[@]}"; do
  # The tree as cmark gives it (one node a line; a code block's or HTML block's text runs on
  # over lines of its own), then the file itself, whose lines tell a fence from an indent.
  [[ $file == -* ]] && file=./$file
  if ! tree=$(cmark -t xml --sourcepos "$file"); then
    echo "$file: cmark could not read it" >&2
    status=1
    continue
  fi
  awk -v file="$file" '
function bad(line, what) {
    printf "%s:%d: mangled Markdown: %s\n", file, line, what > "/dev/stderr"
    status = 1
}
# The text of a node as the document shows it.
function unescape(s) {
    gsub(/&lt;/, "<", s)
    gsub(/&gt;/, ">", s)
    gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "\047", s)
    gsub(/&amp;/, "\\&", s)
    return s
}
# The line a node starts on, and the line it ends on, from its sourcepos="L:C-L:C".
function place(s, p) {
    if (!match(s, /sourcepos="[0-9]+:[0-9]+-[0-9]+:[0-9]+"/)) return 0
    split(substr(s, RSTART + 11, RLENGTH - 12), p, /[:-]/)
    first = p[1] + 0
    last = p[3] + 0
    return 1
}
function content(s) {
    sub(/^[^>]*>/, "", s)
    sub(/<\/[a-z_]+>$/, "", s)
    return unescape(s)
}
# Prose: the text of paragraphs, headings and links, between two other inlines or line ends.
function prose(line, t, m) {
    if (match(t, /(^|[^A-Za-z0-9_])[a-z][a-z]+ - [a-z][a-z]+([^A-Za-z0-9_]|$)/))
        bad(line, "hyphen spaced out: \"" substr(t, RSTART, RLENGTH) "\"")
    if (match(t, /C\+\+ [0-9]+/))
        bad(line, "C++ parted from its version: \"" substr(t, RSTART, RLENGTH) "\"")
    if (match(t, /[A-Za-z0-9)] :( |$)/))
        bad(line, "a space before a colon: \"" substr(t, RSTART, RLENGTH) "\"")
    # A function of a formula (exp(x), ln(p)) is written so.
    if (match(t, /[A-Za-z][a-z]+\([a-z]+[ ,]/) &&
        substr(t, RSTART, RLENGTH) !~ /^(exp|ln|log|sqrt|min|max|abs|sin|cos|tan)\(/)
        bad(line, "a word run into its bracket: \"" substr(t, RSTART, RLENGTH) "\"")
    if (match(t, /[a-z]\.[A-Z][a-z]/))
        bad(line, "two sentences run together: \"" substr(t, RSTART, RLENGTH) "\"")
    if (match(t, /[.:;] ?- [A-Za-z`]/))
        bad(line, "a list item merged into its paragraph: \"" substr(t, RSTART, RLENGTH) "\"")
}
FILENAME == "-" {
    if (block != "") {
        # Inside a code or HTML block: its text, to the end tag.
        if ($0 ~ "</" block ">$") block = ""
        next
    }
    if ($0 ~ /^ *<(code_block|html_block) / && $0 !~ /<\/(code_block|html_block)>$/) {
        block = $0
        sub(/^ *</, "", block)
        sub(/ .*/, "", block)
    }
    node[++n] = $0
    next
}
{ source[FNR] = $0 }
END {
    afterBreak = 0
    for (i = 1; i <= n; ++i) {
        s = node[i]
        if (s ~ /^ *<(softbreak|linebreak)/) {
            afterBreak = 1
            continue
        }
        if (!place(s)) continue
        if (s ~ /^ *<code_block /) {
            if (source[first] !~ /^[ \t]*(```|~~~)/)
                bad(first, "an indented code block: fence code (```); is it text indented by mistake?")
        } else if (s ~ /^ *<paragraph /) {
            startOf = 1  # the next inline starts the paragraph
        } else if (s ~ /^ *<text /) {
            t = content(s)
            if (startOf && t ~ /^#+[^# \t]/) bad(first, "heading without a space after its hashes")
            if (afterBreak && t ~ /^([-*+]|[0-9]+[.)]) /)
                bad(first, "a list item merged into its paragraph: \"" t "\"")
            if (s ~ /^ *<text .*>$/) prose(first, t)
            # A word run into a link that follows it.
            if (t ~ /[A-Za-z]$/ && node[i + 1] ~ /^ *<link /)
                bad(first, "a word run into a link: \"" t "[...\"")
            startOf = afterBreak = 0
        } else if (s ~ /^ *<code /) {
            t = content(s)
            if (last != first) bad(first, "a code span runs over a line end: `" t "`")
            if (t ~ /[^ ] [\/-] [^ ]/) bad(first, "code span spaced out: `" t "`")
            startOf = afterBreak = 0
        } else {
            startOf = afterBreak = 0
        }
    }
    exit status
}
' - "$file" <<<"$tree" || status=1
done
exit $status
