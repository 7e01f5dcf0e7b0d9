#!/usr/bin/env bash
# Layer check of the test command (docs/ARCHITECTURE.md, "Layers"). A file of src/ uses headers
# of its own folder and of the folders its row of cmake/layers.txt names, nothing above; Qt
# headers only where the row names Qt; and what an object of a layer calls is bound, in every
# link, to its own layer, a layer its row names or the system. Six parts, each printing what
# breaks a rule, and the check fails when any does (docs/ARCHITECTURE.md, "Layers", says what
# passes all of them):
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
#    (build/ by default), object by object, each judged by the layer of the target that
#    compiled it (build/layer_targets.txt, written by cmake/nolv.cmake; the build's own steps
#    name the target of each object). A target of a layer compiles files of its own folder, or
#    the files the build makes for it by name in the build folder (the file of all the layer's
#    headers, Qt's generated code of its files); a file of src/ compiled by a target of no layer
#    fails. Every file an object read, its path resolved through every link: a header of a
#    folder the row does not name, a Qt header in a layer whose row does not name Qt, a file of
#    the build folder the build does not make for that target by name, a file of the source
#    tree outside src/, or one outside the source tree, the build folder and /usr fails. So
#    does a build that is not up to date, or that never compiled a file of src/: build first.
# 4. What the links bound, from the map and cross-reference table every link of the build
#    writes (cmake/nolv.cmake), the link of the layers alone among them: every reference an
#    object of a layer makes is bound to its own layer, a layer its row names or the system,
#    and to nothing else (a program's own object, a library of no layer, a file no step of the
#    build made, a value the link sets itself, a section a layer above fills), a name judged
#    without the version it is bound in (dlsym@GLIBC_2.34). In the core, no call of the dynamic
#    linker (dlsym, dlopen...), which finds code by its name at run time. No layer defines a
#    C name the system defines or calls (statvfs), which would take the system's place for
#    every caller. Where link-time code defines a name, the layer's object it was made of is judged
#    and named. Every member of an archive that holds a layer's object is a layer's object.
# 5. The table of the core's globals in docs/ARCHITECTURE.md names each variable the core's
#    objects may change, and nothing else.
# 6. One body for each name: no function or variable of external linkage that the headers of
#    src/ define inline has its body in two files (two headers of two layers defining one name).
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

# 3. What the compiler read, object by object.
if [ ! -f "$build/build.ninja" ] || ! command -v ninja >/dev/null; then
  echo "check_layers: no Ninja build in $build (NOLV_BUILD_DIR) to read what the compiler read:" \
    "build first"
  exit 1
fi
if [ ! -f "$build/layer_targets.txt" ]; then
  echo "check_layers: $build/layer_targets.txt, the layer of each target, is missing:" \
    "configure the build again (cmake $build)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$(cd "$build" && pwd -P)
ninja -C "$build" -t deps >"$work/deps"
# Every step of the build and its rule: an object's rule names the target that compiles it
# ("OBJECT: CXX_COMPILER__<target>_<config>").
ninja -C "$build" -t targets all >"$work/steps"
# Every path of the log once (objects and what they read, named from the build folder and
# through the links of the include roots), where it leads and when that file last changed
# (seconds.nanoseconds; none for a file that is gone).
awk '/^[^ ].*: #deps / { sub(/: #deps .*/, ""); print; next } NF { sub(/^ +/, ""); print }' \
  "$work/deps" | sort -u >"$work/paths"
(cd "$build" && xargs -r -d '\n' realpath -m -- <"$work/paths") >"$work/real"
xargs -r -d '\n' stat -L -c '%.9Y %n' -- <"$work/real" 2>/dev/null | sort -u >"$work/times" || true
printf '%s\n' "${files[@]}" >"$work/files"
awk -v table="${table//$'\n'/;}" -v src="$(pwd -P)/src/" -v tree="$(pwd -P)/" \
  -v build="$build" -v objects="$work/objects" "$rows_awk"'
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
# A path as the faults name it: from the source tree when it lies in it.
function shown(path) {
    return below(path, tree) ? substr(path, length(tree) + 1) : path
}
# True when time a (seconds.nanoseconds) is later than b.
function later(a, b, x, y) {
    split(a, x, ".")
    split(b, y, ".")
    return x[1] + 0 > y[1] + 0 || (x[1] + 0 == y[1] + 0 && x[2] + 0 > y[2] + 0)
}
# True when path, a file of the build folder, is one the build makes by name for target t: the
# file of all its layer'"'"'s headers, or the code Qt generates for a file of its layer (moc_NAME.cpp
# of a header NAME.h, NAME.moc of a source NAME.cpp, and the file that gathers them).
function generated(t, path, rel, dir, name) {
    rel = substr(path, length(build) + 2)
    if (kind[t] == "headers") return rel == made[t]
    dir = made[t] "/"
    if (!below(rel, dir)) return 0
    rel = substr(rel, length(dir) + 1)
    if (rel == "mocs_compilation.cpp") return 1
    name = rel
    sub(/^.*\//, "", name)
    if (rel ~ /^[^\/]+\/moc_[^\/]+\.cpp$/ || rel ~ /^include\/moc_[^\/]+\.cpp$/) {
        sub(/^moc_/, "", name)
        sub(/\.cpp$/, ".h", name)
    } else if (rel ~ /^include\/[^\/]+\.moc$/) {
        sub(/\.moc$/, ".cpp", name)
    } else {
        return 0
    }
    return ((layerOf[t], name) in base)
}
BEGIN {
    read_rows()
    buildFolder = build "/"
}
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
    name = $0
    sub(/^.*\//, "", name)
    base[layer($0), name] = 1
    next
}
FILENAME == ARGV[5] {
    # The targets of the layers: "target layer kind generated" (cmake/nolv.cmake).
    layerOf[$1] = $2
    kind[$1] = $3
    made[$1] = $4
    built[$2] = 1
    if ($3 == "headers") headersOf[$2] = $1
    if ((($2, "Qt") in allowed)) qtBuilt = 1
    if (!($2 in known)) fault("target " $1 ": layer " $2 " has no row in cmake/layers.txt")
    next
}
FILENAME == ARGV[6] {
    # Every compile rule, whatever the language: C++, C, assembler.
    if ($2 !~ /^[A-Za-z0-9]+_COMPILER__/) next
    step = $0
    sub(/: [^:]*$/, "", step)
    t = $2
    sub(/^[A-Za-z0-9]+_COMPILER__/, "", t)
    sub(/_[^_]*$/, "", t)  # the configuration
    compiledBy[step] = t
    if (t in layerOf) unlogged[step] = layerObject[step] = 1
    next
}
/^[^ ].*: #deps / {
    object = $0
    sub(/: #deps .*/, "", object)
    stamp = time[real[object]]
    target = compiledBy[object]
    own = layerOf[target]
    source = ""
    head = FNR
    delete unlogged[object]
    next
}
!NF { next }
{
    sub(/^ +/, "")
    path = real[$0]
    if (source == "") {
        # The first source an object read is its source, in whatever language (Clang logs
        # the lists of the sanitizers before it). The objects of a target of a layer compile
        # files of that layer, or the file the build makes for it by name; those of other
        # targets (tests, tools) are not judged, but that they compile no file of src/.
        if (path !~ /\.(cpp|cc|cxx|c\+\+|C|CPP|ixx|cppm|mpp|ii|c|i|s|S|sx|asm|m|mm|cu)$/) next
        head = FNR - 1
        source = "-"
        if (!(object in compiledBy)) next  # a step the build no longer has
        if (below(path, src) && !(substr(path, length(src) + 1) in present)) next  # removed
        what = shown(path)
        if (own == "") {
            if (below(path, src) && !seen[what, target]++)
                fault(what ": compiled by target " target ", which is of no layer" \
                      " (nolv_layer, nolv_layer_target)")
            next
        }
        if (below(path, src)) {
            file = substr(path, length(src) + 1)
            if (layer(file) != own || kind[target] != "objects")
                fault(what ": compiled by target " target " of layer " own ", not its own" \
                      " layer'"'"'s")
            else
                compiled[file] = 1
        } else if (path != tree "cmake/empty.cpp" || kind[target] != "objects") {
            # The empty source is that of a layer without a .cpp (cmake/nolv.cmake).
            if (!below(path, buildFolder) || !generated(target, path))
                fault(what ": compiled by target " target " of layer " own ", a file the" \
                      " build does not make for it by name")
        }
        if (kind[target] == "headers") what = "src/" own "/*.h"
        source = what
        listed[object] = 1
        printf "%s\t%s\t%s\t%s\n", object, own, what, kind[target] >objects
    } else if (source == "-") {
        next
    }
    # What the object read then holds while no file it read changed since it was made.
    if ((path in time) && (stamp == "" || later(time[path], stamp)) && !stale++)
        newer = path
    if (FNR == head + 1) {
        # The source, judged above.
    } else if (!(path in time)) {
        # The log keeps paths with "..", made short without following the links (so
        # "platform/../hmb/hmb.h" of a root is logged as "hmb/hmb.h" of the root): a path
        # where no file is tells nothing of what was read.
        if (!seen[what, path]++)
            fault(what ": layer " own " read a file the build logs as " $0 ", where none is:" \
                  " a path through a link and \"..\" (or a file removed since the build)")
    } else if (below(path, src)) {
        inc = substr(path, length(src) + 1)
        to = layer(inc)
        if (kind[target] == "headers" && to == own) compiled[inc] = 1
        if (!((own, to) in allowed) && !seen[what, inc]++)
            fault(what ": layer " own " read src/" inc " of " \
                  ((to in known) ? "layer " to ", above it" : "folder " to ", which has no row"))
    } else if (below(path, buildFolder)) {
        if (!generated(target, path) && !seen[what, path]++)
            fault(what ": layer " own " read " shown(path) " of the build folder, a file the" \
                  " build does not make for target " target " by name")
    } else if (below(path, tree)) {
        if (!seen[what, path]++)
            fault(what ": layer " own " read " shown(path) ", outside src/")
    } else if (!below(path, "/usr/")) {
        if (!seen[what, path]++)
            fault(what ": layer " own " read " path ", outside the source tree, the build" \
                  " folder and the system'"'"'s /usr")
    } else if (qt(path)) {
        if (!((own, "Qt") in allowed) && !seen[what, path]++)
            fault(what ": layer " own " read the Qt header " path)
    }
}
END {
    # Every object of a layer'"'"'s target the build made has its links judged (part 4), whatever
    # its log holds.
    for (object in layerObject) {
        if ((object in unlogged) || (object in listed)) continue
        target = compiledBy[object]
        printf "%s\t%s\t%s\t%s\n", object, layerOf[target], shown(build "/" object), \
               kind[target] >objects
    }
    # Every layer has its targets; without the Qt program, those whose row names Qt need none.
    for (name in known)
        if (!(name in built) && (qtBuilt || !((name, "Qt") in allowed)))
            fault("layer " name ": no target of " build " compiles it (nolv_layer in" \
                  " src/CMakeLists.txt)")
    # Every .cpp of a layer the build has compiled by its layer'"'"'s target, and every header in
    # its layer'"'"'s own compile.
    for (file in present) {
        own = layer(file)
        if (!(own in built)) continue
        if ((file ~ /\.cpp$/ || (own in headersOf)) && !(file in compiled) && !told[own]++)
            fault("src/" file ": not compiled in " build ": build first")
    }
    for (object in unlogged)
        if (!told[object]++)
            fault(object ": not compiled in " build ": build first")
    if (stale)
        fault("check_layers: the build in " build " is older than its sources (" newer \
              " changed since): build first")
    exit bad
}
' "$work/paths" "$work/real" "$work/times" "$work/files" "$build/layer_targets.txt" \
  "$work/steps" "$work/deps" || status=1

# 4. What the links bound. Every link step of the build writes its map with the cross-reference
# table beside its output (cmake/nolv.cmake): every program, test and tool, and the link of the
# layers alone (build/layer_link/nolv_layers: every object of every layer and of their files of
# all headers, lowest layer first, so an object no program takes is bound too). For every
# reference an object of a layer makes, the definition its link bound it to is the layer's
# own, that of a layer its row names, or the system's (a file below /usr or /lib); where the
# link kept another layer's copy of an inline function or template, the object's own copy was
# discarded for it. Any other binding fails, however the link came to it: to a file the build
# makes outside every layer (a program's own object that takes the place of a layer's function
# or meets its weak reference, a test's object, a library of no layer), to a file no step of
# the build made (an archive found by -L), to a value the link sets itself (--defsym, a linker
# script), or to the bounds of a section (__start_NAME, __stop_NAME) that a layer the row does
# not name fills. A link without its map, or with one older than its output, fails, and so
# does a map that names members of an archive that is not thin (by file name only). In the
# core, a call of the dynamic linker (dlsym, dlopen...), which finds code by its name at run
# time, fails too, in whatever version it is bound; and in every layer, a definition of a C
# name the system defines or calls.
# The links and their maps, with the times they were last written.
awk '$2 ~ /_LINKER__/ && $2 !~ /^[A-Za-z0-9]+_STATIC_LIBRARY_LINKER__/ { sub(/: [^:]*$/, "")
  print }' "$work/steps" >"$work/links"
(cd "$build" && sed 'p; s/$/.map/' "$work/links" | xargs -r -d '\n' stat -c '%.9Y %n' -- \
  2>/dev/null) >"$work/linked" || true
awk -v build="$build" -v maps="$work/maps" '
function later(a, b, x, y) {
    split(a, x, ".")
    split(b, y, ".")
    return x[1] + 0 > y[1] + 0 || (x[1] + 0 == y[1] + 0 && x[2] + 0 > y[2] + 0)
}
FILENAME == ARGV[1] {
    time[substr($0, index($0, " ") + 1)] = $1
    next
}
{
    map = $0 ".map"
    if (!($0 in time))
        print "check_layers: " build "/" $0 " is not linked: build first"
    else if (!(map in time))
        print build "/" $0 ": its link wrote no map (" map "): every link takes" \
              " cmake/nolv.cmake'"'"'s -Wl,-Map=%.map -Wl,--cref"
    else if (later(time[$0], time[map]))
        print build "/" map " is older than its output: its link no longer writes it"
    else
        ok = 1
    # Every map there is is read: what its link bound, at the latest.
    if (map in time) print build "/" map >maps
    if (!ok) bad = 1
    ok = 0
}
END { exit bad }
' "$work/linked" "$work/links" || status=1
: >>"$work/maps"
mapfile -t maps <"$work/maps"
# What the objects of the layers define, from the map of the link of the layers alone, where
# every object of every layer stands: "object<TAB>name" in defines for each definition; and in
# copies, for each inline function or template (or data the compiler makes for one) that the
# objects hold copies of, kept or discarded, "name<TAB>layers" with the layers whose objects
# hold one. A copy is a section of its own name (.text._ZN4nolv5FlashEv), or of a name whose
# other sections the link discarded (.qtversion); it holds the symbols listed under its kept
# copy and the one its name bears, named as the links' tables name them (demangled).
: >"$work/defines"
: >"$work/keys"
: >"$work/copies"
layers=$build/layer_link/nolv_layers.map
[ ! -f "$layers" ] || awk -v defines="$work/defines" -v keys="$work/keys" -v copies="$work/copies" '
# The name a section of its own bears after the name of the section it would join
# (.data.rel.local.DW.ref.__gxx_personality_v0), "" for none.
function key(section) {
    if (!sub(/^\.(text(\.(unlikely|hot|startup|exit))?|data(\.rel(\.ro)?(\.local)?)?|rodata|bss|tbss|tdata|gcc_except_table)\./, "", section))
        return ""
    return section
}
# A section of an object of a layer, a copy or not.
function section_of(file, name) {
    if (!(file in layerOf)) return
    if (part == "d") group[section] = 1
    name = own != "" ? own : (section in group) ? section : ""
    if (name != "" && !index(held[name] " ", " " layerOf[file] " "))
        held[name] = held[name] " " layerOf[file]
}
FILENAME == ARGV[1] {
    split($0, f, "\t")
    layerOf[f[1]] = f[2]
    next
}
/^Discarded input sections/ { part = "d"; next }
/^Linker script and memory map/ { part = "m"; next }
/^Cross Reference Table/ { exit }
part == "" { next }
substr($0, 1, 1) != " " {
    file = ""
    next
}
substr($0, 2, 1) != " " {
    # An input section: " NAME ADDRESS SIZE FILE", a long name with the rest on the next line.
    section = $1
    own = key(section)
    file = NF >= 4 ? $4 : ""
    if (file != "") section_of(file)
    next
}
substr($0, 35, 16) == "                " {
    # A symbol defined in the input section above.
    if (part == "m" && (file in layerOf)) {
        name = substr($0, 51)
        print file "\t" name >defines
        if (own != "") symbols[own] = symbols[own] SUBSEP name
        else if (section in group) symbols[section] = symbols[section] SUBSEP name
    }
    next
}
$1 ~ /^0x/ && $2 ~ /^0x/ {
    file = $3
    section_of(file)
}
END {
    for (name in held) {
        print name "\t" held[name] >keys
        n = split(substr(symbols[name], 2), symbol, SUBSEP)
        for (i = 1; i <= n; ++i) print symbol[i] "\t" held[name] >copies
    }
}
' "$work/objects" "$layers"
# The names the sections bear, demangled.
cut -f1 "$work/keys" | if command -v c++filt >/dev/null; then c++filt; else cat; fi |
  paste - <(cut -f2 "$work/keys") >>"$work/copies"
# The maps, the largest first, dealt to a few readers at once.
jobs=$(nproc 2>/dev/null || echo 1)
((jobs <= 4)) || jobs=4
mapfile -t maps < <(((${#maps[@]} == 0)) || ls -S -- "${maps[@]}")
pids=()
for ((j = 0; j < jobs; ++j)); do
  : >"$work/faults.$j"
  : >"$work/loads.$j"
  bucket=()
  for ((i = j; i < ${#maps[@]}; i += jobs)); do bucket+=("${maps[$i]}"); done
  ((${#bucket[@]})) || continue
  awk -v table="${table//$'\n'/;}" -v build="$build" -v tree="$(pwd -P)/" \
    -v faults="$work/faults.$j" -v loads="$work/loads.$j" "$rows_awk"'
BEGIN { read_rows() }
function below(path, folder) {
    return substr(path, 1, length(folder)) == folder
}
function shown(path) {
    return below(path, tree) ? substr(path, length(tree) + 1) : path
}
# A file as a map names it, made absolute from the build folder, "." and ".." taken out.
function absolute(path, names, n, i, out, k, kept) {
    out = path ~ /^\// ? path : build "/" path
    n = split(out, names, "/")
    k = 0
    for (i = 2; i <= n; ++i) {
        if (names[i] == "" || names[i] == ".") continue
        if (names[i] == "..") {
            if (k > 0) --k
            continue
        }
        kept[++k] = names[i]
    }
    out = ""
    for (i = 1; i <= k; ++i) out = out "/" kept[i]
    return out
}
# What a file the maps name is, once for each spelling: an object of a layer (its path as the
# objects list names it, in object[]), a file the build makes outside every layer ("build"),
# the system'"'"'s ("system") or another ("foreign"); in path[] the file as faults name it.
function kind(file, full, archive) {
    if (file in kindOf) return kindOf[file]
    full = absolute(file)
    path[file] = shown(full)
    archive = full
    sub(/\([^\/]*\)$/, "", archive)
    if (full in layerAt) {
        object[file] = layerAt[full]
        return kindOf[file] = "layer"
    }
    if (archive in made) return kindOf[file] = "build"
    if (!below(archive, tree) && !below(archive, build "/") && archive ~ /^\/(usr|lib[^\/]*)\//)
        return kindOf[file] = "system"
    return kindOf[file] = "foreign"
}
# A fault, to be told once for an object'"'"'s file, a symbol and what it is bound to, unless
# first (an object of a layer listed first) defines nothing of the name (a weak reference left
# unbound, a name of the system in the link of the layers alone).
function fault(o, symbol, to, text, first, key) {
    key = what[o] " " symbol " " to
    if (key in told) return
    told[key] = 1
    printf "%s\t%s\t%s\t%s\t%s\t%s\n", key, what[o], o, symbol, text, first >faults
}
# What a definition in file is to a reference of object o (of a layer): "" where allowed.
function judge(o, file, symbol, k, n, i, copier) {
    k = kind(file)
    if (k == "system" || (k == "layer" && (layerOf[o], layerOf[object[file]]) in allowed))
        return ""
    # The link kept another file'"'"'s copy of an inline function or template, or of the data
    # the compiler makes for one, where the object'"'"'s layer or one its row names has one.
    if (symbol in copies) {
        n = split(copies[symbol], copier, " ")
        for (i = 1; i <= n; ++i)
            if ((layerOf[o], copier[i]) in allowed) return ""
    }
    if (k == "layer")
        return what[object[file]] " of layer " layerOf[object[file]] ", which its row does not name"
    # A program may replace the global allocation functions (a test that makes them fail), in
    # their replaceable forms only (not a placement form of its own); the code Qt'"'"'s resource
    # compiler makes for a library registers data and reaches no code.
    if (symbol ~ /^operator new(\[\])?\(unsigned long(, std::align_val_t)?(, std::nothrow_t const&)?\)$/ ||
        symbol ~ /^operator delete(\[\])?\(void\*(, unsigned long(, std::align_val_t)?|, std::align_val_t(, std::nothrow_t const&)?|, std::nothrow_t const&)?\)$/ ||
        (k == "build" && symbol ~ /^q(Init|Cleanup)Resources_[A-Za-z0-9_]*\(\)$/ &&
         path[file] ~ /_autogen\/[^\/]+\/qrc_[^\/]+\.cpp\.o$/))
        return ""
    if (k == "build") return path[file] ", which the build makes outside every layer"
    return path[file] ", which no step of the build made and which is not the system'"'"'s"
}
# A reference of object o (of a layer) to symbol, whose table lists first first; the flags of
# the symbol (dl: the dynamic linker'"'"'s, set: set by the link, bound: a bound of a section)
# read once for its lines.
function use(o, symbol, first, own, verdict, name, i, n, filler) {
    own = layerOf[o]
    if (dl && own !~ /^(ui(\/|$)|app$)/)
        fault(o, symbol, "", "layer " own " calls " symbol ", which finds code by its name" \
              " at run time, past the layers")
    if (set) {
        fault(o, symbol, "-", "layer " own " uses " symbol ", a value the link sets itself" \
              " (--defsym, a linker script), past the objects (the link of " link ")")
        return
    }
    if (bound) {
        # The bounds of a section: whatever the files that fill it hold.
        name = symbol
        sub(/^__(start|stop)_/, "", name)
        n = split(fillers[name], filler, SUBSEP)
        for (i = 2; i <= n; ++i)
            if ((verdict = judge(o, filler[i], "")) != "")
                fault(o, symbol, verdict, "layer " own " uses " symbol ", a bound of section " \
                      name ", filled by " verdict " (the link of " link ")")
        return
    }
    # The first file the table lists is the definition where a file defines the name (in the
    # link of the layers alone, where the map lists every definition).
    if (kindOf[first] == "layer" && (object[first] == o || (alone && !(symbol in defined))))
        return
    if ((verdict = judge(o, first, symbol)) != "")
        fault(o, symbol, verdict, "layer " own " uses " symbol ", bound to " verdict \
              " (the link of " link ")", kindOf[first] == "layer" ? object[first] : "")
}
# True when file, an object of link-time code, defines symbol (as nm reads it, through the
# compiler'"'"'s plugin).
function ir_defines(file, symbol, command, line) {
    if (!(file in irRead)) {
        irRead[file] = 1
        command = "nm -C --defined-only \"" absolute(file) "\" 2>/dev/null"
        while ((command | getline line) > 0)
            if (sub(/^[0-9a-fA-F]* +[A-Za-z] /, "", line)) irDefines[file, line] = 1
        close(command)
    }
    return (file, symbol) in irDefines
}
# The references of the layers to a name that link-time code defines, judged by the object of
# link-time code among the name'"'"'s files that defines it: the layer'"'"'s source, not the
# link'"'"'s temporary file, is named.
function close_lto(i, by, o, verdict) {
    if (lto == "") return
    by = ""
    for (i = 1; i <= pendings && by == ""; ++i)
        if (fromPlugin[i] && ir_defines(pending[i], lto)) by = pending[i]
    for (i = 1; i <= pendings; ++i) {
        o = object[pending[i]]
        if (by == pending[i]) continue
        if (by != "") {
            if ((verdict = judge(o, by, lto)) != "")
                fault(o, lto, verdict, "layer " layerOf[o] " uses " lto ", bound through link-time" \
                      " code to " verdict " (the link of " link ")")
        } else if ((verdict = judge(o, first, lto)) != "") {
            fault(o, lto, path[first], "layer " layerOf[o] " uses " lto ", bound to link-time" \
                  " code the link made (" path[first] ") of no object of its layer or of a" \
                  " layer its row names (the link of " link ")")
        }
    }
    lto = ""
    pendings = 0
}
# A name a layer defines that the system defines too, or calls: the definition takes the
# place of the system'"'"'s for every caller in the program, the system'"'"'s own among them
# (a layer'"'"'s statvfs is what the C++ library'"'"'s std::filesystem::space calls).
function close_interposed(name, o) {
    for (name in definer) {
        if (!(name in systemHas)) continue
        o = object[definer[name]]
        fault(o, name, "system", "layer " layerOf[o] " defines " name ", a name the system" \
              " defines or calls (" path[systemHas[name]] "): it takes the place of the" \
              " system'"'"'s for every caller (the link of " link ")")
    }
    split("", definer)
    split("", systemHas)
}
function close_map() {
    close_lto()
    close_interposed()
    if (link != "" && part != "cref") {
        print link ".map: no cross-reference table: every link takes cmake/nolv.cmake'"'"'s" \
              " -Wl,--cref"
        bad = 1
    }
}
FILENAME == ARGV[1] {
    split($0, f, "\t")
    layerAt[build "/" f[1]] = build "/" f[1]
    layerOf[build "/" f[1]] = f[2]
    what[build "/" f[1]] = f[3]
    next
}
FILENAME == ARGV[2] {
    step = $0
    sub(/: [^:]*$/, "", step)
    made[build "/" step] = 1
    next
}
FILENAME == ARGV[3] {
    split($0, f, "\t")
    copies[f[1]] = copies[f[1]] f[2]
    next
}
FNR == 1 {
    close_map()
    link = FILENAME
    sub(/\.map$/, "", link)
    linked = substr(link, length(build) + 2)
    alone = linked == "layer_link/nolv_layers"
    split("", defined)
    link = shown(link)
    part = ""
    skip = 0
    split("", fillers)
    split("", setByLink)
    split("", thin)
}
/^Linker script and memory map/ { part = "memory"; next }
/^Cross Reference Table/ { part = "cref"; next }
# A file the link loaded from the build folder: "map<TAB>file" in loads.
part == "memory" && substr($0, 1, 5) == "LOAD " {
    if (substr($0, 6, 1) != "/") print linked "\t" substr($0, 6) >loads
    next
}
part == "memory" {
    if (substr($0, 1, 1) != " ") next
    c = substr($0, 2, 1)
    if (c == " ") {
        # A value set: "ADDRESS NAME = ..." or "ADDRESS PROVIDE (NAME = ...)"; in the link of
        # the layers alone, a symbol defined.
        if (alone && substr($0, 35, 16) == "                ") defined[substr($0, 51)] = 1
        if (!index($0, " = ") || substr($0, 17, 2) != "0x") next
        name = substr($0, 51)
        sub(/^PROVIDE(_HIDDEN)? \(/, "", name)
        sub(/ = .*/, "", name)
        if (name ~ /^_Z/) {
            command = "c++filt " name
            command | getline name
            close(command)
        }
        setByLink[name] = 1
    } else if (c != "." && c != "*" && NF >= 4) {
        # An input section of a name of its own that a C name can bound (__start_NAME).
        if ($1 ~ /^[A-Za-z_][A-Za-z0-9_]*$/) fillers[$1] = fillers[$1] SUBSEP $4
    }
    if (index($0, ".a(") && NF >= 4 && $4 ~ /\.a\([^\/]*\)$/) {
        # A member of an archive the build made that is not thin.
        archive = $4
        sub(/\([^\/]*\)$/, "", archive)
        if (kind(archive) == "build" && !thin[archive]++) {
            print link ": takes members of " path[archive] ", which is not a thin archive: the" \
                  " map names them by file name only"
            bad = 1
        }
    }
    next
}
part == "cref" {
    # "SYMBOL FILE" (the file that defines it first, where a file does), then a line for each
    # other file that names it; a file at column 51, or after a name that reaches it. What the
    # system defines binds every reference rightly, but for the dynamic linker'"'"'s names.
    if (substr($0, 1, 1) == " ") {
        if (skip) next
        file = substr($0, 51)
        plugin = 0
        if ((p = index(file, " (symbol from plugin)"))) {
            file = substr(file, 1, p - 1)
            plugin = 1
        }
        if (!(file in kindOf)) kind(file)
        # The system names a name a layer defines: it defines it too, or calls it.
        if (ours && kindOf[file] == "system" && !(symbol in systemHas)) systemHas[symbol] = file
        if (kindOf[file] != "layer") next
        if (lto != "") {
            # Judged once every file of the name is read (close_lto).
            pending[++pendings] = file
            fromPlugin[pendings] = plugin
            next
        }
        # A reference bound to a layer its row names.
        if (plain && (layerOf[object[file]], bottom) in allowed) next
        use(object[file], symbol, first)
        next
    }
    close_lto()
    line = $0
    if ((p = index(line, " (symbol from plugin)"))) line = substr(line, 1, p - 1)
    if ((p = index(line, "  "))) {
        first = substr(line, 51)
        symbol = substr(line, 1, p - 1)
        if (kind(first) == "system" && substr(line, 1, 1) != "d" && substr(line, 1, 1) != "_") {
            # A name of the system in a version of its own (statvfs@GLIBC_2.2.5).
            if ((p = index(symbol, "@")) && !((name = substr(symbol, 1, p - 1)) in systemHas))
                systemHas[name] = first
            skip = 1
            next
        }
    } else {
        n = split(line, word, " ")
        first = word[n]
        symbol = substr(line, 1, length(line) - length(first) - 1)
    }
    if (symbol == "Symbol") next
    # The version a name is bound in (dlsym@GLIBC_2.34, f@@V1) is no part of the name.
    versioned = index(symbol, "@")
    if (versioned) symbol = substr(symbol, 1, versioned - 1)
    if (versioned && kind(first) == "system" && !(symbol in systemHas)) systemHas[symbol] = first
    dl = index(symbol, "dl") && symbol ~ /^_*(libc_)?dl[a-z_]*$/
    set = symbol in setByLink
    bound = substr(symbol, 1, 8) == "__start_" || substr(symbol, 1, 7) == "__stop_"
    skip = kind(first) == "system" && !dl && !set && !bound
    plain = !dl && !set && !bound && kindOf[first] == "layer"
    bottom = plain ? layerOf[object[first]] : ""
    # A layer'"'"'s own definition of a C name (an extern "C" function, a variable outside any
    # namespace; not a copy, not a name of the compiler'"'"'s, which begin with "__", and not a
    # program'"'"'s main, which the system'"'"'s start calls).
    ours = !versioned && kindOf[first] == "layer" && symbol ~ /^[A-Za-z_][A-Za-z0-9_]*$/ &&
           !(symbol in copies) && symbol !~ /^__/ && symbol != "main"
    if (ours && !(symbol in definer)) definer[symbol] = first
    # Code the link made of link-time code (GCC'"'"'s ccXXXXXX.ltrans0.ltrans.o, Clang'"'"'s
    # lto-llvm-XXXXXX.o): the definition stands in an object of the files the name lists.
    lto = !skip && kindOf[first] == "foreign" && \
          first ~ /(\.ltrans[0-9]*\.ltrans\.o|\/lto-llvm-[^\/]*\.o|ld-temp\.o)$/ ? symbol : ""
    pendings = 0
    if (kindOf[first] == "layer" && !skip) use(object[first], symbol, first)
}
END {
    close_map()
    exit bad
}
' "$work/objects" "$work/steps" "$work/copies" "${bucket[@]}" >"$work/read.$j" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$work"/read.* 2>/dev/null
# One fault for an object'"'"'s file, a symbol and what it is bound to, in whichever link: but
# for a name the object of a layer listed first does not define.
cat "$work"/faults.* | awk -F'\t' -v build="$build/" '
FILENAME == "-" {
    if (!seen[$1]++) {
        fault[++n] = $0
        if ($6 != "") wanted[substr($6, length(build) + 1), $4] = 1
    }
    next
}
($1, $2) in wanted { defined[$1, $2] = 1 }
END {
    for (i = 1; i <= n; ++i) {
        split(fault[i], f, "\t")
        if (f[6] != "" && !((substr(f[6], length(build) + 1), f[4]) in defined)) continue
        print f[2] "\t" f[3] "\t" f[4] "\t" f[5]
        bad = 1
    }
    exit bad
}' - "$work/defines" >"$work/faults" || status=1
# A link older than a file of the build folder it loaded: the objects and archives it took.
cat "$work"/loads.* | sort -u >"$work/loaded"
(cd "$build" && cut -f2 "$work/loaded" | sort -u | xargs -r -d '\n' stat -c '%.9Y %n' -- \
  2>/dev/null) >"$work/loadtimes" || true
awk -v build="$build" '
function later(a, b, x, y) {
    split(a, x, ".")
    split(b, y, ".")
    return x[1] + 0 > y[1] + 0 || (x[1] + 0 == y[1] + 0 && x[2] + 0 > y[2] + 0)
}
FILENAME == ARGV[1] {
    time[substr($0, index($0, " ") + 1)] = $1
    next
}
FILENAME == ARGV[2] {
    time[substr($0, index($0, " ") + 1)] = $1
    next
}
{
    split($0, f, "\t")
    if ((f[2] in time) && later(time[f[2]], time[f[1] ".map"]) && !told[f[1]]++) {
        print "check_layers: " build "/" f[1] " is older than " build "/" f[2] ", which it" \
              " links: build first"
        bad = 1
    }
}
END { exit bad }
' "$work/linked" "$work/loadtimes" "$work/loaded" || status=1

# The archives of the layers as they stand: an archive that holds an object of a layer (the
# core's, the Qt program's) holds objects of the layers alone, but for the code Qt generates
# for its own target (its resources, and the file that gathers its moc output). A member put in after the archive was made (ar rT), or by
# a target of no layer, fails, whether or not a layer calls it: a program that calls it takes
# it from the core.
awk '$2 ~ /_STATIC_LIBRARY_LINKER__/ { target = $2; sub(/^[A-Za-z0-9]+_STATIC_LIBRARY_LINKER__/, "", target)
  sub(/_[^_]*$/, "", target); step = $0; sub(/: [^:]*$/, "", step); print step "\t" target }' \
  "$work/steps" >"$work/archives"
while IFS=$'\t' read -r archive target; do
  [ -f "$build/$archive" ] || continue
  dir=$(dirname -- "$build/$archive")
  (cd "$dir" && ar t -- "$build/$archive" 2>/dev/null | while IFS= read -r member; do
    realpath -m -- "$member"; done) | awk -v archive="$archive" -v target="$target" \
    -v build="$build" -v tree="$(pwd -P)/" '
function shown(path) {
    return substr(path, 1, length(tree)) == tree ? substr(path, length(tree) + 1) : path
}
FILENAME == ARGV[1] {
    split($0, f, "\t")
    layer[build "/" f[1]] = 1
    next
}
{
    member[++n] = $0
    if ($0 in layer) holds = 1
}
END {
    if (!holds) exit 0
    for (i = 1; i <= n; ++i) {
        if ((member[i] in layer) || member[i] ~ ("/CMakeFiles/" target "\\.dir/" target \
            "_autogen/(mocs_compilation|[^/]+/qrc_[^/]+)\\.cpp\\.o$"))
            continue
        printf "%s: holds %s, which is no layer'"'"'s object: an archive of the layers holds" \
               " only what their targets compile\n", shown(build "/" archive), shown(member[i])
        bad = 1
    }
    exit bad
}' "$work/objects" - || status=1
done <"$work/archives"

# The headers whose code in the layer's compile of all its headers (OBJECT) refers to SYMBOL,
# from the relocations that name it and the line tables of that compile; none where the code
# has no line (a table of data).
headers_using() {
  (cd "$build" && readelf -rWC -- "$1") | awk -v symbol="$2" '
    /^Relocation section / {
        section = $3
        gsub(/\047/, "", section)
        sub(/^\.rela?/, "", section)
        next
    }
    section !~ /^\.debug/ && index($0, " " symbol " ") { at[section] = at[section] " 0x" $1 }
    END { for (section in at) print section at[section] }' |
    while read -r section offsets; do
      # shellcheck disable=SC2086 # the offsets, one word each
      (cd "$build" && addr2line -e "$1" -j "$section" $offsets)
    done | sed -n 's/:[0-9?]*\( (discriminator [0-9]*)\)\{0,1\}$//p' | grep -v '^??$' | sort -u |
    (cd "$build" && xargs -r -d '\n' realpath -m --) |
    sed -n "s|^$(pwd -P)/||p"
}
# A fault of a layer's compile of all its headers names the header it stands in.
while IFS=$'\t' read -r file object symbol text; do
  named=()
  [[ $file != */\*.h ]] || mapfile -t named < <(headers_using "$object" "$symbol")
  ((${#named[@]})) || named=("$file")
  for header in "${named[@]}"; do printf '%s: %s\n' "$header" "$text"; done
done <"$work/faults"

# 5. The globals of the core: the table of docs/ARCHITECTURE.md whose head is "| Variables |"
# names, in backticks, every variable at namespace scope that the core's objects define in
# memory the program may change (not thread_local, not const; a name k... is a constant made at
# start), by its name or by a prefix ending in "*" (`View*`), and names nothing no such
# variable matches. Memory the program may change is a section the loader maps writable,
# whatever its name (.data, .bss, a section of its own), but for what the loader alone writes
# (.data.rel.ro, the tables of constructors). A variable inside a function (a table made at
# first use) is not judged.
mapfile -t core < <(awk -F'\t' '$2 !~ /^(ui(\/|$)|app$)/ && $4 == "objects" { print $1 }' \
  "$work/objects")
((${#core[@]} != 1)) || core+=("${core[0]}")  # readelf names each file when it reads several
((${#core[@]} == 0)) || (cd "$build" && readelf -SsW -- "${core[@]}") 2>/dev/null | awk '
/^File: / {
    object = substr($0, 7)
    next
}
# "[NR] NAME TYPE ADDRESS OFF SIZE ES FLG LK INF AL": W and A among the flags, not T (TLS).
/^ *\[ *[0-9]+\] / {
    line = $0
    sub(/^ *\[ */, "", line)
    index_ = line + 0
    sub(/^[0-9]+\] +/, "", line)
    if (split(line, f, " ") >= 10 && f[7] ~ /W/ && f[7] ~ /A/ && f[7] !~ /T/ &&
        f[1] !~ /^\.(data\.rel\.ro|init_array|fini_array|preinit_array|ctors|dtors)/)
        writable[object, index_] = 1
    next
}
# "NUM: VALUE SIZE TYPE BIND VISIBILITY INDEX NAME"
$1 ~ /^[0-9]+:$/ && NF >= 8 && $4 == "OBJECT" && ((object, $(NF - 1)) in writable) { print $NF }
' >"$work/globals"
doc=docs/ARCHITECTURE.md
if [ ! -f "$doc" ]; then
  echo "$doc: missing, with the table of the globals of the core"
  status=1
else
  { if command -v c++filt >/dev/null; then c++filt <"$work/globals"; else cat "$work/globals"; fi; } |
    awk -v doc="$doc" '
FILENAME == doc {
    if ($0 ~ /^\| *Variables *\|/) {
        inTable = 1
        head = FNR
        next
    }
    if (!inTable) next
    if ($0 !~ /^\|/) {
        inTable = 0
        next
    }
    cell = $0
    sub(/^\| */, "", cell)
    sub(/ *\|.*/, "", cell)
    while (match(cell, /`[^`]+`/)) {
        name = substr(cell, RSTART + 1, RLENGTH - 2)
        cell = substr(cell, RSTART + RLENGTH)
        if (name ~ /^[A-Za-z_][A-Za-z0-9_:]*\*?$/) {
            listed[name] = FNR
            ++entries
        }
    }
    next
}
{
    name = $0
    gsub(/\[abi:[a-z0-9]+\]/, "", name)
    # In the namespace nolv, or in none (a name of the standard library is none of ours).
    if (!sub(/^nolv::/, "", name) && name ~ /::/ && name !~ /^\(anonymous namespace\)::/) next
    sub(/^\(anonymous namespace\)::/, "", name)
    # A name with two underscores first is the compiler'"'"'s (a sanitizer'"'"'s marks).
    if (name !~ /^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*$/ || name ~ /^(k[A-Z]|__)/)
        next
    if (name in found) next
    found[name] = 1
    if (name in listed) {
        matched[name] = 1
        next
    }
    for (entry in listed)
        if (entry ~ /\*$/ && index(name, substr(entry, 1, length(entry) - 1)) == 1) {
            matched[entry] = 1
            next
        }
    printf "%s: the core defines the variable %s, which the table of the globals (line %d) does" \
           " not name: add it with what it is\n", doc, name, head
    bad = 1
}
END {
    if (!head) {
        printf "%s: no table of the globals of the core (a table whose head is" \
               " \"| Variables |\")\n", doc
        exit 1
    }
    for (entry in listed)
        if (!(entry in matched)) {
            printf "%s:%d: the table of the globals names %s, which no variable of the core is\n",
                   doc, listed[entry], entry
            bad = 1
        }
    exit bad
}
' "$doc" - || status=1
fi

# 6. One body for each name. Each layer's file of all headers is compiled with every inline
# function emitted (-fkeep-inline-functions) and line tables that name the file each function's
# body stands in (cmake/nolv.cmake). A name of external linkage whose bodies stand in two files
# (two headers that define the same inline function, one of them perhaps a layer's own and the
# other below it) is one name of two bodies: the link keeps one of the copies for every call,
# whichever object it meets first (the one-definition rule), and no reference shows it. Each
# such name is named, with both files.
: >"$work/bodies"
n=0
while IFS=$'\t' read -r object own _ kind; do
  [ "$kind" = headers ] || continue
  nm -l -C --defined-only -- "$build/$object" 2>/dev/null | awk -F'\t' -v own="$own" '
NF > 1 && $1 ~ /^[0-9a-fA-F]* [WVu] / {
    name = $1
    sub(/^[0-9a-fA-F]* [WVu] /, "", name)
    file = $2
    sub(/:[0-9]+( \(discriminator [0-9]+\))?$/, "", file)
    print name "\t" file "\t" own
}' >"$work/bodies.$n" &
  n=$((n + 1))
  ((n % jobs)) || wait
done <"$work/objects"
wait
((n == 0)) || cat "$work"/bodies.* >"$work/bodies"
# The files as the line tables name them (through the layers' include roots), resolved.
cut -f2 "$work/bodies" | sort -u >"$work/bodyfiles"
(cd "$build" && xargs -r -d '\n' realpath -m -- <"$work/bodyfiles") |
  paste "$work/bodyfiles" - >"$work/bodyreal"
awk -F'\t' -v tree="$(pwd -P)/" '
FILENAME == ARGV[1] {
    real[$1] = $2
    next
}
{
    file = real[$2]
    if (substr(file, 1, length(tree)) == tree) file = substr(file, length(tree) + 1)
    if (!(($1, file) in seen)) {
        seen[$1, file] = 1
        files[$1] = files[$1] (files[$1] == "" ? "" : " and ") file
        count[$1]++
        if (file ~ /^src\//) ours[$1] = 1
    }
    if (!index(" " layers[$1] " ", " " $3 " ")) layers[$1] = layers[$1] (layers[$1] == "" ? "" : " ") $3
}
END {
    for (name in count)
        if (count[name] > 1 && (name in ours)) {
            printf "%s: %s has a body in each (read in layers %s): one name of two bodies, of" \
                   " which a link keeps one for every call; rename one, or keep it in an unnamed" \
                   " namespace\n", files[name], name, layers[name]
            bad = 1
        }
    exit bad
}
' "$work/bodyreal" "$work/bodies" || status=1
exit $status
