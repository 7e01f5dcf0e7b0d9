#!/usr/bin/env bash
# Layer check of the test command (docs/ARCHITECTURE.md, "Layers"). A file of src/ uses headers
# of its own folder and of the folders its row of cmake/layers.txt names, nothing above; Qt
# headers only where the row names Qt. Three parts, each printing what breaks a rule, and the
# check fails when any does:
#
# 1. The tree: no symbolic link below src/, and no file of a kind the build does not know (C++
#    is .cpp and .h; besides them only Qt resources, .qrc and .svg, and src/CMakeLists.txt).
# 2. The includes as written, in every .cpp and .h below src/, whether git tracks it or not:
#    an include of a layer above, a Qt header in a layer whose row does not name Qt, a path
#    that leaves the include roots ("../", absolute), a header of src/ in angle brackets, an
#    include by macro, a folder without a row. Line splices and comments inside a directive,
#    "%:", #include_next and #import are read as the compiler reads them. Each fault is named
#    with its file and line.
# 3. What the compiler read, from the dependency log of the Ninja build in NOLV_BUILD_DIR
#    (build/ by default): every header each object of src/ read, and every header the
#    layer's own compile of all its headers read (cmake/nolv.cmake, nolv_layer), its path
#    resolved through every link. A header of a folder the row does not name, a Qt header in
#    a layer whose row does not name Qt, or a file of the source tree outside src/ fails. So
#    does a build that is not up to date, or that never compiled a file of src/: build first.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${NOLV_BUILD_DIR:-$root/build}
table=$(grep -v '^[[:space:]]*\(#\|$\)' cmake/layers.txt)
status=0

# 1. The tree.
if links=$(find src -type l | sort) && [ -n "$links" ]; then
  sed 's/$/: a symbolic link below src\/: put the file itself in its folder/' <<<"$links"
  status=1
fi
if strays=$(find src \( -type f -o -type l \) ! -name '*.cpp' ! -name '*.h' ! -name '*.qrc' \
  ! -name '*.svg' ! -path src/CMakeLists.txt | sort) && [ -n "$strays" ]; then
  sed 's/$/: a file of a kind the build does not know (C++ is .cpp and .h)/' <<<"$strays"
  status=1
fi
mapfile -t files < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ ${#files[@]} -gt 0 ] || exit $status

# The rows as awk reads them in parts 2 and 3: known[layer], top[first folder], allowed[a, b].
rows_awk='
function read_rows(rows, row, r, name, folder, uses, below, n, i) {
    rows = split(table, row, ";")
    for (r = 1; r <= rows; ++r) {
        name = row[r]
        sub(/:.*/, "", name)
        known[name] = 1
        folder = name
        sub(/\/.*/, "", folder)
        top[folder] = 1
        allowed[name, name] = 1
        uses = row[r]
        sub(/^[^:]*:/, "", uses)
        n = split(uses, below, " ")
        for (i = 1; i <= n; ++i) allowed[name, below[i]] = 1
    }
}
# The layer of a path below src/: its folder, or hydraulics/<part> and ui/<room>.
function layer(path, parts, n) {
    n = split(path, parts, "/")
    if ((parts[1] == "hydraulics" || parts[1] == "ui") && n > 2) return parts[1] "/" parts[2]
    return parts[1]
}
'

# 2. The includes as written.
awk -v table="${table//$'\n'/;}" "$rows_awk"'
# A Qt header: Qt<Module>/..., qt<version>/..., Q<Class> or q<name>.h.
function qt(path) {
    return path ~ /^Qt[A-Za-z]*(\/|$)/ || path ~ /^qt[0-9]*\// || path ~ /^Q[A-Z][A-Za-z0-9]*$/ ||
           path ~ /^q[a-z0-9_]*\.h$/
}
function fault(text) {
    printf "%s:%d: %s\n", FILENAME, at, text
    bad = 1
}
# The text of a line with its comments made blanks, as the compiler sees it; open is set when a
# block comment runs on past its end. Texts in quotes are kept whole.
function uncomment(s, out, i, c, n, q) {
    out = ""
    n = length(s)
    open = 0
    for (i = 1; i <= n; ++i) {
        c = substr(s, i, 1)
        if (c == "\"") {
            q = index(substr(s, i + 1), "\"")
            if (!q) return out substr(s, i)
            out = out substr(s, i, q + 1)
            i += q
        } else if (c == "/" && substr(s, i + 1, 1) == "*") {
            q = index(substr(s, i + 2), "*/")
            if (!q) {
                open = 1
                return out
            }
            out = out " "
            i += q + 2
        } else if (c == "/" && substr(s, i + 1, 1) == "/") {
            return out
        } else {
            out = out c
        }
    }
    return out
}
BEGIN { read_rows() }
FNR == 1 {
    path = FILENAME
    sub(/^src\//, "", path)
    own = layer(path)
    line = ""
    if (!(own in known)) {
        printf "%s: folder %s has no row in cmake/layers.txt\n", FILENAME, own
        bad = 1
        nextfile
    }
}
{
    # A directive as the compiler sees it: lines joined where one ends in a backslash, and
    # where a comment opened in a directive runs on.
    if (line == "") at = FNR
    line = line $0
    if (line ~ /\\$/) {
        line = substr(line, 1, length(line) - 1)
        next
    }
    if (line !~ /#|%:/) {
        line = ""
        next
    }
    text = uncomment(line)
    if (open) next
    line = ""
}
text ~ /^[ \t]*(#|%:)[ \t]*(include(_next)?|import)([^A-Za-z0-9_]|$)/ {
    sub(/^[ \t]*(#|%:)[ \t]*(include(_next)?|import)/, "", text)
    sub(/^[ \t]*/, "", text)
    if (text !~ /^[<"]/) {
        fault("layer " own " includes by a macro or a broken line: name the header")
        next
    }
    angle = substr(text, 1, 1) == "<"
    inc = substr(text, 2)
    sub(angle ? ">.*$" : "\".*$", "", inc)
    shown = angle ? "<" inc ">" : "\"" inc "\""
    if (inc ~ /^\// || inc ~ /(^|\/)\.\.(\/|$)/) {
        fault("layer " own " includes " shown " by a path outside the include roots")
        next
    }
    if (qt(inc)) {
        if (!((own, "Qt") in allowed)) fault("layer " own " includes the Qt header " shown)
        next
    }
    if (index(inc, "/") == 0) next  # beside the file, or a library header
    first = inc
    sub(/\/.*/, "", first)
    if (!(first in top)) next
    if (angle) fault("layer " own " includes " shown " of src/ in angle brackets: use quotes")
    to = layer(inc)
    if ((to in known) && !((own, to) in allowed))
        fault("layer " own " includes " shown " of layer " to ", above it")
}
END { exit bad }
' "${files[@]}" || status=1

# 3. What the compiler read.
if [ ! -f "$build/build.ninja" ] || ! command -v ninja >/dev/null; then
  echo "check_layers: no Ninja build in $build (NOLV_BUILD_DIR) to read what the compiler read:" \
    "build first"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$(cd "$build" && pwd -P)
ninja -C "$build" -t deps >"$work/deps"
# Every path of the log once (objects and what they read, named from the build folder and
# through the links of the include roots), where it leads and when that file last changed
# (seconds.nanoseconds; none for a file that is gone).
awk '/^[^ ].*: #deps / { sub(/: #deps .*/, ""); print; next } NF { sub(/^ +/, ""); print }' \
  "$work/deps" | sort -u >"$work/paths"
(cd "$build" && xargs -r -d '\n' realpath -m -- <"$work/paths") >"$work/real"
xargs -r -d '\n' stat -L -c '%.9Y %n' -- <"$work/real" 2>/dev/null | sort -u >"$work/times" || true
printf '%s\n' "${files[@]}" >"$work/files"
awk -v table="${table//$'\n'/;}" -v src="$(pwd -P)/src/" -v tree="$(pwd -P)/" \
  -v build="$build" -v headers="$build/layer_headers/" "$rows_awk"'
function fault(text) {
    print text
    bad = 1
}
# A Qt header: one below a folder qt<version> or Qt<Module>.
function qt(path) {
    return path ~ /\/(qt[0-9]*|Qt[A-Z][A-Za-z0-9]*)\//
}
function below(path, folder) {
    return substr(path, 1, length(folder)) == folder
}
# True when time a (seconds.nanoseconds) is later than b.
function later(a, b, x, y) {
    split(a, x, ".")
    split(b, y, ".")
    return x[1] + 0 > y[1] + 0 || (x[1] + 0 == y[1] + 0 && x[2] + 0 > y[2] + 0)
}
BEGIN { read_rows() }
FILENAME == ARGV[1] {
    from[FNR] = $0
    next
}
FILENAME == ARGV[2] {
    real[from[FNR]] = $0
    next
}
FILENAME == ARGV[3] {
    time[substr($0, index($0, " ") + 1)] = $1
    next
}
FILENAME == ARGV[4] {
    sub(/^src\//, "")
    present[$0] = 1
    next
}
/^[^ ].*: #deps / {
    object = $0
    sub(/: #deps .*/, "", object)
    built = time[real[object]]
    source = ""
    next
}
!NF { next }
{
    sub(/^ +/, "")
    path = real[$0]
    if (source == "") {
        # The first file an object read is its source: one of src/, or the layer'"'"'s file
        # of all its headers; the objects of tests and tools are not judged here.
        if (below(path, src)) {
            source = substr(path, length(src) + 1)
            own = layer(source)
            what = "src/" source
            if (!(source in present) || !(own in known)) source = "-"  # removed, or no row
            else compiled[source] = 1
        } else if (below(path, headers)) {
            source = substr(path, length(headers) + 1)
            sub(/\.cpp$/, "", source)
            own = source
            what = "src/" own "/*.h"
            made[own] = 1
        } else {
            source = "-"
        }
        if (source == "-") next
    } else if (source == "-") {
        next
    }
    # What the object read then holds while no file it read changed since it was made.
    if ((path in time) && (built == "" || later(time[path], built)) && !stale++)
        newer = path
    if (!(path in time)) {
        # The log keeps paths with "..", made short without following the links (so
        # "platform/../hmb/hmb.h" of a root is logged as "hmb/hmb.h" of the root): a path
        # where no file is tells nothing of what was read.
        if (!seen[what, path]++)
            fault(what ": layer " own " read a file the build logs as " $0 ", where none is:" \
                  " a path through a link and \"..\" (or a file removed since the build)")
    } else if (below(path, src)) {
        inc = substr(path, length(src) + 1)
        to = layer(inc)
        if (what ~ /\*\.h$/ && to == own) compiled[inc] = 1
        if (!((own, to) in allowed) && !seen[what, inc]++)
            fault(what ": layer " own " read src/" inc " of " \
                  ((to in known) ? "layer " to ", above it" : "folder " to ", which has no row"))
    } else if (qt(path)) {
        if (!((own, "Qt") in allowed) && !seen[what, path]++)
            fault(what ": layer " own " read the Qt header " path)
    } else if (below(path, tree) && !below(path, build "/") && !seen[what, path]++) {
        fault(what ": layer " own " read " substr(path, length(tree) + 1) ", outside src/")
    }
}
END {
    # Every .cpp compiled, and every header in its layer'"'"'s own compile: that of every layer
    # without Qt, and that of a room of the Qt program the build compiled.
    for (file in present) {
        own = layer(file)
        if (!(own in known)) continue
        if ((file ~ /\.cpp$/ || !((own, "Qt") in allowed) || (own in made)) && !(file in compiled) &&
            !told[own]++)
            fault("src/" file ": not compiled in " build ": build first")
    }
    if (stale)
        fault("check_layers: the build in " build " is older than its sources (" newer \
              " changed since): build first")
    exit bad
}
' "$work/paths" "$work/real" "$work/times" "$work/files" "$work/deps" || status=1
exit $status
