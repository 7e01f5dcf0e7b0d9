#!/usr/bin/env bash
# Layer check of the test command: a file of src/ includes ("...") headers of its own layer and
# of the layers the table lets it use, nothing above; the core (all but ui and app) includes no
# Qt header. Prints each include that breaks the rule (file:line) and fails when there is one.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# Each layer, then the layers below it that it may include. The hydraulics and thermo are
# peers: neither includes the other, and the balance above them joins them.
core="platform shared model datafile thermo hydraulics/models hydraulics/solver hydraulics/report"
table="platform:
shared: platform
model: platform shared
datafile: platform shared model
thermo: platform shared model datafile
hydraulics/models: platform shared model datafile
hydraulics/solver: platform shared model datafile hydraulics/models
hydraulics/report: platform shared model datafile hydraulics/models hydraulics/solver
hmb: $core
ui: $core hmb
app: $core hmb ui"
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 2>/dev/null ||
  find src -name '*.cpp' -o -name '*.h')
[ ${#files[@]} -gt 0 ] || exit 0
awk -v table="${table//$'\n'/;}" '
# The layer of a path below src/: its folder, or hydraulics/<part>.
function layer(path, parts) {
    split(path, parts, "/")
    return parts[1] == "hydraulics" ? parts[1] "/" parts[2] : parts[1]
}
BEGIN {
    rows = split(table, row, ";")
    for (r = 1; r <= rows; ++r) {
        name = row[r]
        sub(/:.*/, "", name)
        known[name] = 1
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
        printf "%s: folder %s is in no layer of scripts/check_layers.sh\n", FILENAME, own
        bad = 1
        nextfile
    }
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0
    sub(/^[^"]*"/, "", inc)
    sub(/".*$/, "", inc)
    if (index(inc, "/") == 0) next  # beside the file
    to = layer(inc)
    if ((to in known) && !((own, to) in allowed)) {
        printf "%s:%d: layer %s includes \"%s\" of layer %s, above it\n", FILENAME, FNR, own, inc, to
        bad = 1
    }
}
/^[ \t]*#[ \t]*include[ \t]*<Q/ && own != "ui" && own != "app" {
    printf "%s:%d: layer %s includes a Qt header: only ui and app may\n", FILENAME, FNR, own
    bad = 1
}
END { exit bad }
' "${files[@]}"
