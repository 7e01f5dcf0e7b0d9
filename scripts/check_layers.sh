#!/usr/bin/env bash
# Layer check of the test command, over every C++ file below src/, whether git tracks it or not:
# a file includes headers of its own folder and of the folders its row of cmake/layers.txt
# names, nothing above; Qt headers only where the row names Qt. An include also fails when it
# leaves the include roots by a relative ("../") or absolute path, or names a header of src/ in
# angle brackets, since neither is checked by the layers' include roots. Prints each include
# that breaks a rule (file:line) and fails when there is one.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
table=$(grep -v '^[[:space:]]*\(#\|$\)' cmake/layers.txt)
mapfile -t files < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \
  -o -name '*.cc' -o -name '*.inc' -o -name '*.ipp' \) | sort)
[ ${#files[@]} -gt 0 ] || exit 0
awk -v table="${table//$'\n'/;}" '
# The layer of a path below src/: its folder, or hydraulics/<part>.
function layer(path, parts) {
    split(path, parts, "/")
    return parts[1] == "hydraulics" ? parts[1] "/" parts[2] : parts[1]
}
# A Qt header: Qt<Module>/..., Q<Class> or q<name>.h.
function qt(path) {
    return path ~ /^Qt[A-Za-z]*(\/|$)/ || path ~ /^Q[A-Z][A-Za-z0-9]*$/ || path ~ /^q[a-z0-9_]*\.h$/
}
function fault(text) {
    printf "%s:%d: %s\n", FILENAME, FNR, text
    bad = 1
}
BEGIN {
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
FNR == 1 {
    path = FILENAME
    sub(/^src\//, "", path)
    own = layer(path)
    if (!(own in known)) {
        printf "%s: folder %s has no row in cmake/layers.txt\n", FILENAME, own
        bad = 1
        nextfile
    }
}
/^[ \t]*(#|%:)[ \t]*include(_next)?([^A-Za-z0-9_]|$)/ {
    line = $0
    sub(/^[ \t]*(#|%:)[ \t]*include(_next)?/, "", line)
    gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", line)
    sub(/^[ \t]*/, "", line)
    if (line !~ /^[<"]/) {
        fault("layer " own " includes by a macro or a broken line: name the header")
        next
    }
    angle = substr(line, 1, 1) == "<"
    inc = substr(line, 2)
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
' "${files[@]}"
