#!/usr/bin/env bash
# Markdown check of the test command: the project's Markdown files (every .md git tracks or
# would track) judged as a Markdown renderer reads them, not as a C++ formatter or a rewrap
# leaves them. cmark-gfm (the CommonMark reference renderer with GitHub's tables, Debian
# package cmark-gfm, installed by scripts/setup.sh) parses each file into its tree of blocks
# and inlines with their places in the file. Two kinds of judgement, each fault named with file
# and line:
#
# The tree as it stands:
#   - a paragraph that begins with "#": a heading without the space after its hashes;
#   - an indented code block: the documents fence their code (```), so text indented four
#     spaces after a blank line is a paragraph or heading shown as code by mistake;
#   - a fenced code block without its closing fence, which runs to the end of the file;
#   - a paragraph whose first line begins with "|": a table without its separator row;
#   - a setext heading (a line of "=" or "-" under text): the documents write headings with #;
#   - a rule (---, ***) right under a line, without a blank line before it: under a list item
#     or a table it is a heading's underline gone astray, or a line rewrapped to be dashes;
#   - a list item merged into its paragraph: a line of a paragraph that begins with a list
#     marker ("- ", "* ", "+ ", "1. "), or a marker run on after a sentence's end (". - ");
#     and, in the lines the diff from the base adds, a list that starts on the line after a
#     paragraph's line (a rewrapped line that begins with "- "), but for the sublist under
#     the paragraph that opens a list item;
#   - raw HTML that is no HTML element (`std::vector<double>` outside code: "<double>" is
#     read as a tag and not shown);
#   - a code span that runs over a line end, or that is spaced out around "/" or "-"
#     (`cmake / nolv.cmake`, `nolv - run`);
#   - in the text of paragraphs, headings, table cells and links (code is not judged): a word
#     spaced out around its hyphen ("process - plant"), "C++" parted from its version
#     ("C++ 20"), a space before a colon ("networks : line"), a word run into its bracket
#     ("drops(the") or into a link ("in[ARCHITECTURE.md]"), a link parted from its target
#     ("[text] (url)"), and two sentences run together ("packages.Building");
#   - an emphasis mark that opens and is never closed (a lost closing "*", "**" or "_": the
#     renderer shows the mark; a mark meant as itself is written \* or \_);
#   - emphasis made by a "*" inside a word or before a sign ("a*b*c", "*.hnx and *.rtf"):
#     code that lost its backticks;
#   - a table row of more cells than its header: a "|" in a cell's text splits it, and the
#     renderer drops the cells beyond the header's without a word (a "|" in a cell is \|).
#
# The tree against the same file at the base, the last commit that passed: a change of
# structure that the diff's text does not explain. Main passes the test command at every
# commit (a branch is merged only when it passes), so the base is where HEAD left main (their
# merge base), or on main itself HEAD's first parent; NOLV_MARKDOWN_BASE names another
# commit ("none": no base). With the diff of the file from the base to the working tree:
#   - a line the diff leaves as it was keeps its place: the kind of block it stands in (a
#     paragraph, a list item, a table row, code, a heading...), and whether it shares its
#     block with the line before it that the diff left too, but where the diff adds a line
#     between the two (a lost closing fence, a lost table separator, a blank line lost
#     between two paragraphs, an underline added);
#   - a change of spaces and line breaks alone (a rewrap, a space put in or taken out),
#     but for blank lines and indentation, keeps the blocks and inline marks of its lines (a
#     rewrapped line that begins with "- ", a link broken by a space);
#   - any other change keeps, block by block, the links and code spans of the base whose text
#     it keeps: a link whose "]" was lost shows its "(target)" as text, a code span whose
#     closing backtick was lost shows its backtick and text (or ends at the next span's);
#   - a list item the diff starts on the line after a paragraph's line (inside a list item
#     too), whose text stood in the base behind its marker after other text on its line: a
#     rewrap, with words changed or not, that starts a new item.
# A file new since the base is judged as it stands. Without a base (a clone without history,
# --depth 1) the check says "no base: judged alone" and judges the tree alone. Fails when there
# is any fault.
#
#   scripts/check_markdown.sh [FILE.md ...]   (default: the repository's Markdown files; a
#                                             FILE named from any folder)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# A file is named as the check, run from the root, finds it: a repository file by its path in
# the repository (so that it is compared with the base), another by its full path.
args=()
for f in "$@"; do
  rel=$(realpath -m --relative-to="$root" -- "$f")
  [[ $rel == ../* ]] && rel=$(realpath -m -- "$f")
  args+=("$rel")
done
cd "$root"
if ! command -v cmark-gfm >/dev/null; then
  echo "check_markdown: cmark-gfm, the Markdown renderer, is missing: install the package" \
    "cmark-gfm (scripts/setup.sh does)" >&2
  exit 1
fi
render() { cmark-gfm -e table -e strikethrough -e autolink -t xml --sourcepos "$@"; }
if ((${#args[@]} > 0)); then
  files=("${args[@]}")
elif listed=$(git ls-files --cached --others --exclude-standard -- '*.md' 2>/dev/null); then
  mapfile -t files < <(while IFS= read -r f; do [ -f "$f" ] && echo "$f"; done <<<"$listed" | sort -u)
else
  mapfile -t files < <(find . -path ./build -prune -o -type f -name '*.md' -print | sed 's|^\./||' | sort)
fi
# The reproduction folder's README is the filed one, copied byte for byte: not ours to mend.
mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -vx 'tests/data/repro/README.md')
((${#files[@]} > 0)) || exit 0
base=${NOLV_MARKDOWN_BASE-}
if [ "$base" = none ]; then
  base=""
elif [ -z "$base" ] && head=$(git rev-parse -q --verify HEAD 2>/dev/null); then
  main=${NOLV_MAIN_BRANCH:-main}
  fork=$(git merge-base HEAD "$main" 2>/dev/null ||
    git merge-base HEAD "origin/$main" 2>/dev/null) || fork=""
  if [ -n "$fork" ] && [ "$fork" != "$head" ]; then
    base=$fork
  else
    base=$(git rev-parse -q --verify 'HEAD^1' 2>/dev/null) || base=""
  fi
fi
if [ -z "$base" ]; then
  # A clone without history (--depth 1) or outside git: what needs a base is not judged.
  echo "check_markdown: no base: judged alone (the damage a diff shows, a lost fence or" \
    "separator, a rewrap, a lost \"]\" or backtick, is not seen without one)"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The files at the base, in $work/old, and the diff of each from there to the working tree.
mkdir "$work/old"
: >"$work/diff"
if [ -n "$base" ]; then
  mapfile -t known < <(git ls-tree -r --name-only "$base" |
    grep -Fx -f <(printf '%s\n' "${files[@]}"))
  if ((${#known[@]})); then
    git archive "$base" -- "${known[@]}" | tar -x -C "$work/old"
    git diff --no-color --no-ext-diff --no-renames --no-relative --src-prefix=a/ \
      --dst-prefix=b/ -U0 --histogram "$base" -- "${known[@]}" >"$work/diff"
  fi
fi
status=0
for file in "${files[@]}"; do
  [[ $file == -* ]] && file=./$file
  if ! render "$file" >"$work/new.xml"; then
    echo "$file: cmark-gfm could not read it" >&2
    status=1
    continue
  fi
  old=$work/old/$file
  [ -f "$old" ] || old=/dev/null
  render "$old" >"$work/old.xml"
  awk -v file="$file" -v base="${base:0:12}" '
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
# The line a node starts on, and the line it ends on, from its sourcepos="L:C-L:C" (a setext
# heading ends at column 0 of the line after its underline).
function place(s, p) {
    if (!match(s, /sourcepos="[0-9]+:[0-9]+-[0-9]+:[0-9]+"/)) return 0
    split(substr(s, RSTART + 11, RLENGTH - 12), p, /[:-]/)
    first = p[1] + 0
    last = p[3] - (p[4] == 0)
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
    if (match(t, /\] \([^ ()]+\)/))
        bad(line, "a link parted from its target: \"" substr(t, RSTART, RLENGTH) "\"")
}
# The first and last columns of a node on its lines, from its sourcepos.
function columns(s, p) {
    if (!match(s, /sourcepos="[0-9]+:[0-9]+-[0-9]+:[0-9]+"/)) return 0
    split(substr(s, RSTART + 11, RLENGTH - 12), p, /[:-]/)
    col1 = p[2] + 0
    col2 = p[4] + 0
    return 1
}
function punct(c) {
    return c != "" && index("!\"#$%&\047()*+,-./:;<=>?@[\\]^_`{|}~", c) > 0
}
function blank(c) {
    return c == "" || c == " " || c == "\t"
}
# The first run of "*" or "_" in columns a to b of a line that can open emphasis (by the
# flanking rules of CommonMark), not escaped: "" where none. In the text the renderer leaves,
# such a run opened nothing, for nothing closed it.
function opener(line, a, b, j, k, ch, prev, after, lf, rf) {
    for (j = a; j <= b; ++j) {
        ch = substr(line, j, 1)
        if (ch != "*" && ch != "_") continue
        if (j > 1 && substr(line, j - 1, 1) == "\\") continue
        for (k = j; k < b && substr(line, k + 1, 1) == ch; ++k) ;
        prev = j > 1 ? substr(line, j - 1, 1) : ""
        after = substr(line, k + 1, 1)
        lf = !blank(after) && (!punct(after) || blank(prev) || punct(prev))
        rf = !blank(prev) && (!punct(prev) || blank(after) || punct(after))
        if (lf && (ch == "*" || !rf || punct(prev))) return substr(line, j, k - j + 1)
        j = k
    }
    return ""
}
# The cells of a table row as the renderer splits its line: at each "|" not escaped, the
# pipes at either end left out.
function cells(t, n, i, c) {
    sub(/^[ \t]+/, "", t)
    sub(/[ \t]+$/, "", t)
    n = 1
    for (i = 1; i <= length(t); ++i) {
        c = substr(t, i, 1)
        if (c == "\\") ++i
        else if (c == "|" && i > 1 && i < length(t)) ++n
    }
    return n
}
# The elements of HTML: raw HTML of any other name is text the renderer hides.
BEGIN {
    split("a abbr b br code details div em h1 h2 h3 h4 h5 h6 hr i img kbd li ol p pre span" \
          " strong sub summary sup table tbody td th thead tr u ul", names, " ")
    for (i in names) element[names[i]] = 1
}
function html(line, t, name) {
    if (t ~ /^<!--/) return
    name = t
    sub(/^<\/?/, "", name)
    sub(/[^A-Za-z0-9].*$/, "", name)
    if (!(tolower(name) in element))
        bad(line, "\"" t "\" reads as an HTML tag and is not shown: put code in backticks" \
            " or write \\<")
}
# The tree of version v ("old" or "new"), one node a line as cmark-gfm gives it (a code or HTML
# block, or HTML of an inline, runs on over lines of its own to its end tag). Each line of the
# file gets the path of the blocks it stands in (path[v, line]: "list/item/paragraph") and,
# in a leaf block (a paragraph, a heading, a code or HTML block, a table row), that block
# (leaf[v, line]); marks[v, line] lists the inline marks (links, code spans, emphasis, HTML)
# that start on it.
function read_node(v, s, name, at, oneLine, closed, i, p) {
    if (skip[v] != "") {
        if (s ~ "</" skip[v] ">$") skip[v] = ""
        return
    }
    sub(/^ +/, "", s)
    if (s ~ /^<\//) {
        --depth[v]
        return
    }
    if (s !~ /^<[a-z_]+/) return
    name = s
    sub(/^</, "", name)
    sub(/[ \/>].*$/, "", name)
    closed = s ~ /\/>$/
    oneLine = s ~ ("</" name ">$")
    if (!closed && !oneLine && name ~ /^(code_block|html_block|html_inline)$/) {
        skip[v] = name
        closed = 1
    }
    if (v == "new" && name != "document") node[++n] = s
    if (name == "document" || !place(s)) {
        if (!closed && !oneLine) stack[v, ++depth[v]] = name
        return
    }
    p = ""
    for (i = 2; i <= depth[v]; ++i) p = p (p == "" ? "" : "/") stack[v, i]
    p = p (p == "" ? "" : "/") name
    if (name ~ /^(paragraph|heading|code_block|html_block|thematic_break|table_(header|row))$/) {
        ++leaves[v]
        for (i = first; i <= last; ++i) {
            leaf[v, i] = leaves[v]
            path[v, i] = p
        }
        start[v, leaves[v]] = first
        stop[v, leaves[v]] = last
    } else if (name ~ /^(block_quote|list|item|table|footnote_definition)$/) {
        for (i = first; i <= last; ++i) path[v, i] = p "/"
    } else if (name != "text" && name != "table_cell") {
        marks[v, first] = marks[v, first] " " name
        # What a link leads to and what a code span holds, to be found again after a change.
        if (name == "link" && match(s, /destination="[^"]*"/))
            inlines[v, first] = inlines[v, first] SUBSEP "link " \
                                unescape(substr(s, RSTART + 13, RLENGTH - 14))
        else if (name == "code")
            inlines[v, first] = inlines[v, first] SUBSEP "code " content(s)
    }
    if (v == "new" && (name == "html_inline" || name == "html_block")) html(first, content(s))
    if (!closed && !oneLine) stack[v, ++depth[v]] = name
}
# What a path names, for a fault: its block, and the list items and quotes it stands in.
function kind(p, out, n, i, part) {
    if (p == "") return "a blank line"
    out = p ~ /code_block$/ ? "code" : p ~ /table_(row|header)$/ ? "a table row" : \
          p ~ /heading$/ ? "a heading" : p ~ /html_block$/ ? "HTML" : \
          p ~ /item\/paragraph$/ ? "a list item" : p ~ /paragraph$/ ? "a paragraph" : \
          p ~ /\/$/ ? "the space between the blocks of a " p : p
    sub(/\/$/, "", out)
    n = split(p, part, "/")
    for (i = n - (p ~ /item\/paragraph$/ ? 3 : 1); i >= 1; --i)
        if (part[i] == "item") out = out " in a list item"
        else if (part[i] == "block_quote") out = out " in a quote"
    return out
}
# The blocks and inline marks of lines a to b of version v, in order.
function shape(v, a, b, i, out, last, inline) {
    out = inline = last = ""
    for (i = a; i <= b; ++i) {
        if (leaf[v, i] != "" && leaf[v, i] != last) {
            last = leaf[v, i]
            out = out (inline == "" ? "" : " (" substr(inline, 2) ")") " + " kind(path[v, i])
            inline = ""
        }
        inline = inline marks[v, i]
    }
    return substr(out (inline == "" ? "" : " (" substr(inline, 2) ")"), 4)
}
# A shape as a fault names it: its inline marks counted ("(2 code, 1 link)").
function counted(it, out, part, n, i, j, m, mark, count, seen) {
    n = split(it, part, /[()]/)
    out = ""
    for (i = 1; i <= n; ++i) {
        if (i % 2) {
            out = out part[i]
            continue
        }
        m = split(part[i], mark, " ")
        split("", count)
        seen = ""
        for (j = 1; j <= m; ++j)
            if (!count[mark[j]]++) seen = seen " " mark[j]
        m = split(seen, mark, " ")
        out = out "("
        for (j = 1; j <= m; ++j) out = out (j > 1 ? ", " : "") count[mark[j]] " " mark[j]
        out = out ")"
    }
    return out
}
# Lines a to b of version v widened to the whole leaf blocks they begin and end in.
function widen(v, a, b) {
    from_ = leaf[v, a] != "" ? start[v, leaf[v, a]] : a
    to_ = leaf[v, b] != "" ? stop[v, leaf[v, b]] : b
}
# A link or a code span of the base in lines oa to ob that the file, in lines na to nb, no
# longer has, while its text is still there: a link whose "]" or "[" was lost shows its
# "(target)" as text, a code span whose closing backtick was lost its backtick and text (or
# it takes the next span'"'"'s backtick as its end).
function lost_inlines(oa, ob, na, nb, i, n, k, item, count, text, what, needle, at, j, rest) {
    widen("old", oa, ob)
    oa = from_; ob = to_
    widen("new", na, nb)
    na = from_; nb = to_
    split("", count)
    for (i = oa; i <= ob; ++i) {
        n = split(substr(inlines["old", i], 2), item, SUBSEP)
        for (k = 1; k <= n; ++k) ++count[item[k]]
    }
    text = ""
    for (i = na; i <= nb; ++i) {
        n = split(substr(inlines["new", i], 2), item, SUBSEP)
        for (k = 1; k <= n; ++k) --count[item[k]]
        text = text source[i] "\n"
    }
    for (what in count) {
        if (count[what] <= 0) continue
        if (substr(what, 1, 5) == "link ") needle = "(" substr(what, 6) ")"
        else needle = "`" substr(what, 6)
        if (length(needle) < 3) continue
        # The first place the text stands that is not the same link or code span kept.
        at = 0
        for (rest = text; (k = index(rest, needle)); rest = substr(rest, k + 1)) {
            at += k
            if (substr(what, 1, 5) == "link " && substr(text, at - 1, 1) == "]") continue
            if (substr(what, 1, 5) == "code " && substr(text, at + length(needle), 1) == "`")
                continue
            break
        }
        if (!k) continue
        for (j = na; at > length(source[j]) + 1; ++j) at -= length(source[j]) + 1
        if (substr(what, 1, 5) == "link ")
            bad(j, "the link to " substr(what, 6) " that the base (" base ") had reads as" \
                " text: a \"]\" or \"[\" lost?")
        else
            bad(j, "the code span `" substr(what, 6) "` that the base (" base ") had reads" \
                " otherwise: a backtick lost?")
    }
}
# True when text, the start of a list item on line w, stood in the base after other text on
# its line, behind the same marker: a line rewrapped to begin with it.
function moved(text, marker, o, at) {
    if (length(text) < 8) return 0
    for (o = 1; o <= oldLines; ++o)
        if ((at = index(was[o], marker text)) > 1 && substr(was[o], 1, at - 1) ~ /[^ \t]/)
            return 1
    return 0
}
function bare(s) {
    gsub(/[ \t\n]/, "", s)
    return s
}
FILENAME == ARGV[1] { read_node("new", $0); next }
FILENAME == ARGV[2] { source[FNR] = $0; lines = FNR; next }
FILENAME == ARGV[3] { read_node("old", $0); next }
FILENAME == ARGV[4] { was[FNR] = $0; oldLines = FNR; next }
# The hunks of the diff of this file: "@@ -a[,b] +c[,d] @@", lines a.. of the base made c..
/^diff --git / { ours = 0 }
/^\+\+\+ / { ours = $0 == "+++ b/" file }
ours && /^@@ / {
    ++hunks
    hb[hunks] = split($2, from, ",") > 1 ? from[2] + 0 : 1
    hd[hunks] = split($3, to, ",") > 1 ? to[2] + 0 : 1
    ha[hunks] = -from[1] + (hb[hunks] == 0)
    hc[hunks] = to[1] + (hd[hunks] == 0)
}
END {
    # The diff from the base: the lines it leaves as they were (line o of the base is line
    # at[o] of the file), and the lines it adds (every line of a file the base lacks; none
    # where there is no base, as in a clone without history: the tree alone is judged).
    o = w = 1
    for (k = 1; k <= hunks; ++k) {
        while (o < ha[k]) at[o++] = w++
        o += hb[k]
        for (j = 0; j < hd[k]; ++j) added[w++] = 1
    }
    while (o <= oldLines) at[o++] = w++
    if (!oldLines && base != "") for (w = 1; w <= lines; ++w) added[w] = 1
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
            else if (last == lines && (first == last || source[last] !~ /^[ \t]*(```|~~~)[ \t]*$/))
                bad(first, "a code block without its closing fence runs to the end of the file")
        } else if (s ~ /^ *<heading /) {
            # A heading without "#" has a line of = or - under it (its end as cmark-gfm gives
            # it may be the line after).
            if (source[first] !~ /^ *#/) {
                for (j = first + 1; j < last && source[j] !~ /^ *(=+|-+) *$/; ++j) ;
                bad(j, "a setext heading (a line of = or - under text): write headings with #")
            }
        } else if (s ~ /^ *<list /) {
            # A list the diff adds on the line after a paragraph'"'"'s line: a line rewrapped to
            # begin with a list marker. A list under an item'"'"'s paragraph is its sublist.
            if (added[first] && path["new", first - 1] ~ /paragraph$/ &&
                !(path["new", first - 1] ~ /item\/paragraph$/ &&
                  source[start["new", leaf["new", first - 1]]] ~ /^ *([-*+]|[0-9]+[.)]) /))
            {
                bad(first, "a list starts on the line after a paragraph: a line rewrapped to" \
                    " begin with a list marker? (a list of its own wants a blank line before it)")
                said[first] = 1
            }
        } else if (s ~ /^ *<item /) {
            # An item the diff adds on the line after a paragraph'"'"'s line, whose text stood in
            # the base behind a marker after other text: a rewrap inside an item that starts
            # a new one.
            line_ = source[first]
            if (added[first] && first > 1 && path["new", first - 1] ~ /paragraph$/ &&
                !(first in said) && match(line_, /^[ \t]*([-*+]|[0-9]+[.)])[ \t]+/)) {
                marker = substr(line_, RSTART, RLENGTH)
                sub(/^[ \t]+/, "", marker)
                sub(/[ \t]+$/, " ", marker)
                if (moved(substr(substr(line_, RLENGTH + 1), 1, 24), marker))
                    bad(first, "a list item starts on the line after a paragraph'"'"'s line, with" \
                        " text that stood after other text in the base (" base "): a line" \
                        " rewrapped to begin with a list marker?")
            }
        } else if (s ~ /^ *<thematic_break /) {
            # A rule right under a line of text: under a paragraph it would underline a
            # heading; under a list item or a table it is a rule the text runs into.
            if (first > 1 && source[first - 1] !~ /^[ \t]*$/)
                bad(first, "a rule (---) right under a line: a heading'"'"'s underline, or a line" \
                    " rewrapped to be dashes? (a rule wants a blank line before it)")
        } else if (s ~ /^ *<paragraph /) {
            startOf = 1  # the next inline starts the paragraph
            if (source[first] ~ /^ *\|/)
                bad(first, "a table without its separator row (|---|) reads as a paragraph")
        } else if (s ~ /^ *<text /) {
            t = content(s)
            if (startOf && t ~ /^#+[^# \t]/) bad(first, "heading without a space after its hashes")
            if (afterBreak && t ~ /^([-*+]|[0-9]+[.)]) /)
                bad(first, "a list item merged into its paragraph: \"" t "\"")
            if (s ~ /^ *<text .*>$/) prose(first, t)
            if (first == last && columns(s) && (mark = opener(source[first], col1, col2)) != "")
                bad(first, "the emphasis mark \"" mark "\" opens and nothing closes it: a" \
                    " closing mark lost? (a mark meant as itself is written \\* or \\_)")
            # A word run into a link that follows it.
            if (t ~ /[A-Za-z]$/ && node[i + 1] ~ /^ *<link /)
                bad(first, "a word run into a link: \"" t "[...\"")
            startOf = afterBreak = 0
        } else if (s ~ /^ *<code /) {
            t = content(s)
            if (last != first) bad(first, "a code span runs over a line end: `" t "`")
            if (t ~ /[^ ] [\/-] [^ ]/) bad(first, "code span spaced out: `" t "`")
            startOf = afterBreak = 0
        } else if (s ~ /^ *<table /) {
            # The header row has as many cells as the separator under it (else no table).
            head = cells(source[first])
            for (j = first + 2; j <= last; ++j)
                if (cells(source[j]) > head)
                    bad(j, "a table row of " cells(source[j]) " cells under a header of " head \
                        ": a \"|\" in a cell'"'"'s text? (the renderer drops the cells beyond the" \
                        " header'"'"'s; write \\|)")
        } else if (s ~ /^ *<(emph|strong) / && columns(s)) {
            # Emphasis opened by a "*" inside a word or closed before one, or that begins with
            # a sign: code that lost its backticks.
            len = s ~ /^ *<strong / ? 2 : 1
            mark = substr(source[first], col1, 1)
            before = col1 > 1 ? substr(source[first], col1 - 1, 1) : ""
            inner = substr(source[first], col1 + len, 1)
            after = substr(source[last], col2 + 1, 1)
            if ((mark == "*" && (before ~ /[A-Za-z0-9]/ || after ~ /[A-Za-z0-9]/)) ||
                (inner != mark && inner ~ /[.,;:\/=+)|<>*_-]/))
                bad(first, "emphasis from \"" mark "\" inside a word or before a sign: \"" \
                    substr(source[first], col1, 24) "\": code that lost its backticks?")
            startOf = afterBreak = 0
        } else {
            startOf = afterBreak = 0
        }
    }
    if (!oldLines) exit status
    # One fault for a run of lines that lost their places.
    prev = run = 0
    for (o = 1; o <= oldLines; ++o) {
        if (!(o in at) || was[o] ~ /^[ \t]*$/) continue
        w = at[o]
        fault = ""
        if (path["old", o] != path["new", w]) {
            fault = "the diff leaves this line as it was, and it reads as " kind(path["new", w]) \
                    " where the base (" base ") read it as " kind(path["old", o])
        } else if (prev) {
            same = leaf["old", prev] != "" && leaf["old", prev] == leaf["old", o]
            now = leaf["new", at[prev]] != "" && leaf["new", at[prev]] == leaf["new", w]
            between = 0
            for (j = at[prev] + 1; j < w; ++j) between += added[j]
            if (!same && now && !between)
                fault = "lines " at[prev] " and " w " stand in one block, " kind(path["new", w]) \
                        ", where the base (" base ") had two: a blank line lost?"
            else if (same && !now && !between)
                fault = "lines " at[prev] " and " w " stand in two blocks, where the base (" \
                        base ") had one, and the diff adds no line between them"
        }
        if (fault != "" && !run) bad(w, fault)
        run = fault != ""
        prev = o
    }

    # A change of spaces and line breaks alone keeps its shape: hunks a gap of one or two lines
    # of one paragraph apart are read as one change (a rewrap may leave a line as it was).
    for (k = 1; k <= hunks; k = next_) {
        oa = ha[k]; ob = ha[k] + hb[k] - 1; na = hc[k]; nb = hc[k] + hd[k] - 1
        for (next_ = k + 1; next_ <= hunks; ++next_) {
            gap = ha[next_] - ob - 1
            if (gap < 1 || gap > 2 || leaf["old", ob + 1] == "") break
            for (j = ob; j <= ob + gap + 1 && leaf["old", j] == leaf["old", ob + 1]; ++j) ;
            if (j <= ob + gap + 1) break
            ob = ha[next_] + hb[next_] - 1
            nb = hc[next_] + hd[next_] - 1
        }
        before = after = ""
        indent = ob - oa == nb - na
        for (j = oa; j <= ob; ++j) before = before was[j] "\n"
        for (j = na; j <= nb; ++j) {
            after = after source[j] "\n"
            x = source[j]
            y = was[oa + j - na]
            sub(/^[ \t]+/, "", x)
            sub(/^[ \t]+/, "", y)
            if (x != y) indent = 0
        }
        if (bare(before) != bare(after)) {
            if (hb[k] && hd[k]) lost_inlines(oa, ob, na, nb)
            continue
        }
        if (bare(before) == "" || indent) continue
        if (shape("old", oa, ob) != shape("new", na, nb))
            bad(na, "a change of spaces and line breaks alone makes " \
                counted(shape("new", na, nb)) " of what the base (" base ") read as " \
                counted(shape("old", oa, ob)))
    }
    exit status
}
' "$work/new.xml" "$file" "$work/old.xml" "$old" "$work/diff" || status=1
done
exit $status
