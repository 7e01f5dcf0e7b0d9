#!/usr/bin/env bash
# Layer check of the test command (docs/ARCHITECTURE.md, "Layers"). A file of src/ uses headers
# of its own folder and of the folders its row of cmake/layers.txt names, nothing above; Qt
# headers only where the row names Qt. Seven parts, each printing what breaks a rule, and the
# check fails when any does (docs/ARCHITECTURE.md, "Layers", says what passes all of them):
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
#    name the target of each object). A target of a layer compiles C++ only (a compile rule of
#    another language, a .s or .c file, fails), files of its own folder, or
#    the files the build makes for it by name in the build folder (the file of all the layer's
#    headers, Qt's generated code of its files); a file of src/ compiled by a target of no layer
#    fails. Every file an object read, its path resolved through every link: a header of a
#    folder the row does not name, a Qt header in a layer whose row does not name Qt, a file of
#    the build folder the build does not make for that target by name, a file of the source
#    tree outside src/, or one outside the source tree, the build folder and /usr fails. So
#    does a build that is not up to date, or that never compiled a file of src/: build first.
# 4. What the objects use, from the symbol tables of every object of a layer's target the
#    build's steps name: every symbol an object of a layer uses and does not define is defined
#    in its own layer or in a layer its row names (or in no layer: the system's libraries,
#    Qt). An object whose symbols cannot be read (link-time code of -flto, no symbol table)
#    fails, and so does a name two linked objects define strongly. It sees what no header
#    shows: a function declared by hand, a template instantiated above, and, in a GCC build,
#    inline functions of the layer's headers (a fault there is named with the header whose
#    code it is). In the core, no weak
#    definition (a strong one of the same name elsewhere takes its place) and no call of the
#    dynamic linker (dlsym, dlopen...), which finds code by its name at run time.
# 5. The links: the linker is given only options of a list that binds no name (any other
#    fails, however spelt: --defsy=, --for-linker=--defsym=), no script, and every object or
#    archive a link takes is made by the build or is the system's; an archive of the core's
#    objects holds nothing else.
# 6. What the layers use and no layer defines is defined by no library the build makes of
#    other objects (a static library of no layer as a way up).
# 7. The table of the core's globals in docs/ARCHITECTURE.md names each variable the core's
#    objects may change, and nothing else.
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
# The sources of the compiles in another language than C++ (a layer's target compiles C++
# only), from ninja's compile database of their rules: "object<TAB>source".
mapfile -t foreign_rules < <(awk '$2 ~ /^[A-Za-z0-9]+_COMPILER__/ && $2 !~ /^CXX_COMPILER__/ {
  print $2 }' "$work/steps" | sort -u)
: >"$work/foreign"
((${#foreign_rules[@]} == 0)) || ninja -C "$build" -t compdb "${foreign_rules[@]}" | awk '
  /^    "file": "/ { file = $0; sub(/^    "file": "/, "", file); sub(/",?$/, "", file) }
  /^    "output": "/ { out = $0; sub(/^    "output": "/, "", out); sub(/",?$/, "", out)
                       print out "\t" file }' >"$work/foreign"
awk -v table="${table//$'\n'/;}" -v src="$(pwd -P)/src/" -v tree="$(pwd -P)/" \
  -v build="$build" -v objects="$work/objects" -v foreign="$work/foreign" "$rows_awk"'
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
    language[step] = $2
    sub(/_COMPILER__.*/, "", language[step])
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
    # A layer'"'"'s targets compile C++ (.cpp) only: a source of another language (assembler, C)
    # may be logged with nothing it read, or read what the check cannot follow. Every object of
    # a layer'"'"'s target the build made has its symbols judged (part 4), whatever its log holds.
    while ((getline line <foreign) > 0) {
        split(line, f, "\t")
        foreignSource[f[1]] = f[2]
    }
    for (object in layerObject) {
        target = compiledBy[object]
        what = object in foreignSource ? foreignSource[object] : build "/" object
        if (what !~ /^\//) what = build "/" what
        what = shown(what)
        if (language[object] != "CXX")
            fault(what ": compiled as " language[object] " by target " target " of layer " \
                  layerOf[target] ": the targets of a layer compile C++ (.cpp) only")
        if ((object in unlogged) || (object in listed)) continue
        printf "%s\t%s\t%s\t%s\n", object, layerOf[target], what, kind[target] >objects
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

# 4. What the objects use: every symbol an object of a layer uses and does not define is defined
# by an object of its own layer or of a layer its row names, or by none (the system's libraries,
# Qt). The definitions are those of the objects the programs link; what the layer's compile of
# all its headers uses counts too (with GCC it holds every inline function). The symbol tables
# are read by readelf, which reads only them (nm reads whole objects, five times slower); of the
# core's objects their section headers too, to tell a weak definition made on purpose from the
# weak ones of inline functions and templates, which stand in section groups.
: >>"$work/objects"
mapfile -t core < <(awk -F'\t' '$2 !~ /^(ui(\/|$)|app$)/ { print $1 }' "$work/objects")
mapfile -t rooms < <(awk -F'\t' '$2 ~ /^(ui(\/|$)|app$)/ { print $1 }' "$work/objects")
# read_tables OPTIONS OBJECT...: readelf's tables of each object under a line "File: OBJECT".
read_tables() {
  local options=$1
  shift
  (($#)) || return 0
  (($# > 1)) || echo "File: $1"
  (cd "$build" && readelf "$options" -- "$@")
}
if ! { read_tables -SsW "${core[@]}" && read_tables -sW "${rooms[@]}"; } >"$work/symbols" \
  2>"$work/readelf"; then
  # An object readelf cannot read is no ELF object: Clang's link-time code (-flto, LLVM
  # bitcode) or no object at all. Each is named, and the others are read without it.
  elf() { [ "$(head -c 4 "$build/$1" 2>/dev/null | od -An -c | tr -d ' ')" = '177ELF' ]; }
  kept_core=() kept_rooms=()
  for object in "${core[@]}"; do if elf "$object"; then kept_core+=("$object"); fi; done
  for object in "${rooms[@]}"; do if elf "$object"; then kept_rooms+=("$object"); fi; done
  for object in "${core[@]}" "${rooms[@]}"; do
    elf "$object" && continue
    awk -F'\t' -v o="$object" '$1 == o { print $3 ": layer " $2 " compiled link-time code" \
      " (-flto), whose symbols the check cannot read (" o " is no ELF object): compile the" \
      " layers without -flto" }' "$work/objects"
    status=1
  done
  if ((${#kept_core[@]} + ${#kept_rooms[@]} == ${#core[@]} + ${#rooms[@]})) ||
    ! { read_tables -SsW "${kept_core[@]}" && read_tables -sW "${kept_rooms[@]}"; } \
      >"$work/symbols"; then
    echo "check_layers: readelf could not read the objects of $build: $(head -3 "$work/readelf")"
    exit 1
  fi
fi
# Each fault as "file<TAB>object<TAB>symbol<TAB>what it breaks".
: >"$work/unbound"
: >"$work/globals"
awk -v table="${table//$'\n'/;}" -v unbound="$work/unbound" -v globals="$work/globals" \
  "$rows_awk"'
BEGIN { read_rows() }
function core(name) {
    return name !~ /^(ui(\/|$)|app$)/
}
function fault(object, symbol, text) {
    printf "%s\t%s\t%s\t%s\n", what[object], object, symbol, text
    bad = 1
}
FILENAME == ARGV[1] {
    split($0, f, "\t")
    own[f[1]] = f[2]
    what[f[1]] = f[3]
    linked[f[1]] = f[4] == "objects"
    next
}
# "NUM: VALUE SIZE TYPE BIND VISIBILITY INDEX NAME"; INDEX UND is a symbol used, not defined.
$1 ~ /^[0-9]+:$/ {
    if (NF < 8) next
    # A variable of the core the program may change (part 7).
    if ($4 == "OBJECT" && ((object, $(NF - 1)) in changeable) && linked[object])
        print $NF >globals
    if ($5 == "LOCAL") next
    owner = own[object]
    # GCC'"'"'s link-time code (-flto) holds the functions in sections of its own and shows no
    # symbol they define or use.
    if ($NF == "__gnu_lto_slim" && !seen[what[object], $NF]++)
        fault(object, $NF, "layer " owner " compiled link-time code (-flto), whose symbols" \
              " the check cannot read: compile the layers without -flto")
    if ($(NF - 1) == "UND") {
        uses[++n] = object SUBSEP $NF
        # A function found by its name at run time reaches whatever defines it.
        name = $NF
        sub(/@.*/, "", name)
        if (core(owner) && name ~ /^_*(libc_)?dl[a-z_]*$/ && !seen[what[object], name]++)
            fault(object, name, "layer " owner " calls " name ", which finds code by its name" \
                  " at run time, past the layers")
        next
    }
    # A weak definition gives way to a strong one of the same name in any layer.
    if ($5 == "WEAK" && core(owner) && !((object, $(NF - 1)) in grouped) &&
        !seen[what[object], $NF]++)
        fault(object, $NF, "layer " owner " defines " $NF " weakly, so a definition of the" \
              " same name in another layer takes its place: define it strong, once")
    if (linked[object] && !(($NF, owner) in defines)) {
        defines[$NF, owner] = 1
        by[$NF] = by[$NF] " " owner
    }
    # Two strong definitions of one name: an archive gives the link whichever it meets first
    # (the other layer'"'"'s code for a call made below).
    if (linked[object] && $5 == "GLOBAL" && $(NF - 1) != "COM") {
        if (($NF in strong) && strong[$NF] != object && !seen["twice", $NF]++)
            fault(object, $NF, "layer " owner " defines " $NF ", which " what[strong[$NF]] \
                  " of layer " own[strong[$NF]] " defines too: the link takes whichever it" \
                  " meets first; define it once")
        strong[$NF] = object
    }
    next
}
/^File: / {
    object = substr($0, 7)
    next
}
# "[NR] NAME TYPE ADDRESS OFF SIZE ES FLG LK INF AL": G among the flags is a section of a group.
/^ *\[ *[0-9]+\] / {
    line = $0
    sub(/^ *\[ */, "", line)
    index_ = line + 0
    sub(/^[0-9]+\] +/, "", line)
    if (split(line, f, " ") == 10 && f[7] ~ /G/) grouped[object, index_] = 1
    # Data the program may change: .data and .bss, but for what the loader alone writes.
    if (f[1] ~ /^\.(data|bss)/ && f[1] !~ /^\.data\.rel\.ro/) changeable[object, index_] = 1
    next
}
/^Symbol table \047\.symtab\047/ { tabled[object] = 1 }
END {
    # An object of a layer without a symbol table: what it uses cannot be judged.
    for (object in own)
        if (!(object in tabled))
            fault(object, "-", "layer " own[object] " compiled an object without a symbol" \
                  " table: what it uses cannot be judged")
    for (i = 1; i <= n; ++i) {
        split(uses[i], u, SUBSEP)
        if (!(u[2] in by)) {
            # Defined by no layer: the system'"'"'s, or a library outside the layers (part 6).
            if (!((u[2], own[u[1]]) in unboundOf)) {
                unboundOf[u[2], own[u[1]]] = 1
                printf "%s\t%s\t%s\n", u[2], what[u[1]], own[u[1]] >unbound
            }
            continue
        }
        m = split(by[u[2]], layers, " ")
        ok = 0
        for (j = 1; j <= m; ++j) ok = ok || ((own[u[1]], layers[j]) in allowed)
        if (!ok && !seen[what[u[1]], own[u[1]], u[2]]++)
            fault(u[1], u[2], "layer " own[u[1]] " uses " u[2] ", defined in layer" \
                  (m > 1 ? "s" : "") by[u[2]] ", above it")
    }
    exit bad
}
' "$work/objects" "$work/symbols" >"$work/uses" || status=1

# The headers whose code in the layer's compile of all its headers (OBJECT) refers to SYMBOL,
# from the relocations that name it and the line tables of that compile; none where the code
# has no line (a table of data).
headers_using() {
  (cd "$build" && readelf -rW -- "$1") | awk -v symbol="$2" '
    /^Relocation section / {
        section = $3
        gsub(/\047/, "", section)
        sub(/^\.rela?/, "", section)
        next
    }
    section !~ /^\.debug/ && $5 == symbol { at[section] = at[section] " 0x" $1 }
    END { for (section in at) print section at[section] }' |
    while read -r section offsets; do
      # shellcheck disable=SC2086 # the offsets, one word each
      (cd "$build" && addr2line -e "$1" -j "$section" $offsets)
    done | sed -n 's/:[0-9?]*\( (discriminator [0-9]*)\)\{0,1\}$//p' | grep -v '^??$' | sort -u |
    (cd "$build" && xargs -r -d '\n' realpath -m --) |
    sed -n "s|^$(pwd -P)/||p"
}
if [ -s "$work/uses" ]; then
  # A fault of a layer's compile of all its headers names the header it stands in.
  while IFS=$'\t' read -r file object symbol text; do
    named=()
    [[ $file != */\*.h ]] || mapfile -t named < <(headers_using "$object" "$symbol")
    ((${#named[@]})) || named=("$file")
    for header in "${named[@]}"; do printf '%s: %s\n' "$header" "$text"; done
  done <"$work/uses" >"$work/faults"
  # Symbols named as the code names them.
  if command -v c++filt >/dev/null; then c++filt <"$work/faults"; else cat "$work/faults"; fi
fi

# 5. The links: what a link puts into a program is what the layers and their checks hold, and
# its symbols bind as the objects name them. Every link step of the build (ninja's compile
# database of its link rules): no option that binds a name to another or to a value, or swaps
# definitions (--defsym, --wrap, a linker script, --just-symbols, multiple definitions
# allowed), none that hands the link to another tool or to options the check cannot read
# (-B, -specs, --ld-path, options from a file); every object and archive it links is made by a
# step of the build (an object by a compile, an archive by a link) or is the system's (/usr),
# and any other file given to the linker (which reads it as a script) fails. An archive that
# gathers objects of the core's layers holds objects of layers only, so no object of another
# target is linked as the core's.
mapfile -t link_rules < <(awk '$2 ~ /_LINKER__/ { print $2 }' "$work/steps" | sort -u)
: >"$work/links"
((${#link_rules[@]} == 0)) || ninja -C "$build" -t compdb "${link_rules[@]}" >"$work/links"
: >"$work/outside"
awk -v build="$build" -v tree="$(pwd -P)/" -v outside="$work/outside" '
function fault(text) {
    printf "%s: %s\n", shown(output), text
    bad = 1
}
function below(path, folder) {
    return substr(path, 1, length(folder)) == folder
}
function shown(path) {
    return below(path, tree) ? substr(path, length(tree) + 1) : path
}
# A path of a command made absolute from the build folder, its "." and ".." names taken out.
function absolute(path, names, n, i, out, k, kept) {
    if (path !~ /^\//) path = build "/" path
    n = split(path, names, "/")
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
    return out == "" ? "/" : out
}
# The options the linker may be given, by their full names: none binds a name to another or
# to a value, swaps definitions or reads a script. Any other fails, whatever its spelling: GNU
# ld takes an abbreviation of a long option ("--defsy" for --defsym) and one dash for two.
# An option a build needs is added here once it is known to bind no name.
BEGIN {
    knownZ = "^(relro|norelro|now|lazy|noexecstack|execstack|defs|nodelete|text|" \
             "separate-code|noseparate-code)$"
    known = "^(rpath|rpath-link|as-needed|no-as-needed|gc-sections|no-gc-sections|O[0-3]|" \
            "build-id|hash-style|eh-frame-hdr|export-dynamic|no-undefined|fatal-warnings|" \
            "enable-new-dtags|disable-new-dtags|soname|color-diagnostics|threads|warn-common|" \
            "pie|no-pie|Bsymbolic-functions|o|L|l|m|dynamic-linker|shared|static|Bstatic|" \
            "Bdynamic|start-group|end-group|whole-archive|no-whole-archive)$"
}
function linker_option(option, name) {
    name = option
    sub(/^--?/, "", name)
    sub(/=.*/, "", name)
    if (zed) {
        if (option !~ knownZ)
            fault("the link passes the linker -z " option ", which the check does not know:" \
                  " only the options scripts/check_layers.sh names, which bind no name, pass")
    } else if (option ~ /^@/) {
        fault("the link passes the linker the options of a file, " option)
    } else if (name !~ known) {
        fault("the link passes the linker " option ", which the check does not know: only" \
              " the options scripts/check_layers.sh names, which bind no name, pass")
    }
}
# A folder the linker searches for libraries by name (-L): none of the build'"'"'s or the
# sources'"'"', where a library of no layer found by -l would pass unread (part 6).
function search(folder, real) {
    real = absolute(folder)
    if (below(real, build "/") || real == build || below(real, tree) || real "/" == tree)
        fault("the link searches " shown(real) " for libraries by name (-L): give a library" \
              " the build makes by its path")
}
# A file the link reads: an object or archive the build makes, or one of the system'"'"'s.
function input(path, real, rule, step) {
    real = absolute(path)
    if (path !~ /\.(o|obj|a|so)$/ && path !~ /\.so\.[0-9.]+$/) {
        fault("the link gives the linker " shown(real) ", which it reads as a linker script")
        return
    }
    if (below(real, build "/")) {
        rule = made[substr(real, length(build) + 2)]
        step = path ~ /\.(o|obj)$/ ? "compile" : "link"
        if ((step == "compile" && rule !~ /_COMPILER__/) || (step == "link" && rule !~ /_LINKER__/))
            fault("the link takes " shown(real) ", which no " step " step of the build makes")
        else if (path ~ /\.so(\.[0-9.]+)?$/)
            outsideOf[real] = real  # a shared library the build makes
    } else if (!below(real, "/usr/")) {
        fault("the link takes " shown(real) ", neither made by the build nor the system'"'"'s")
    }
}
FILENAME == ARGV[1] {
    # Every step'"'"'s output and its rule; the objects of the targets of the layers.
    step = $0
    sub(/: [^:]*$/, "", step)
    made[step] = $2
    t = $2
    if (sub(/^[A-Za-z0-9]+_COMPILER__/, "", t)) {
        sub(/_[^_]*$/, "", t)
        target[step] = t
    }
    next
}
FILENAME == ARGV[2] {
    layerOf[$1] = $2
    next
}
/^    "command": "/ {
    command = $0
    sub(/^    "command": "/, "", command)
    sub(/",?$/, "", command)
    gsub(/\\"/, "\"", command)
    gsub(/\\\\/, "\\", command)
    next
}
/^    "output": "/ {
    output = $0
    sub(/^    "output": "/, "", output)
    sub(/",?$/, "", output)
    output = absolute(output)
    judge(command)
}
function judge(command, parts, p, n, words, w, word, tool, next_is, gathers, others, k, o,
               direct) {
    p = split(command, parts, / && /)
    for (k = 1; k <= p; ++k) {
        n = split(parts[k], words, " ")
        if (n == 0) continue
        tool = words[1]
        sub(/^.*\//, "", tool)
        if (tool == ":" || tool == "cmake" || tool ~ /ranlib(-[0-9.]+)?$/) continue
        if (tool ~ /(^|-)ar(-[0-9.]+)?$/) {
            # An archive: its objects; one of a layer of the core makes it an archive of the core.
            gathers = 0
            others = ""
            for (w = 3; w <= n; ++w) {
                if (words[w] !~ /\.(o|obj)$/) continue
                input(words[w])
                o = absolute(words[w])
                o = substr(o, length(build) + 2)
                if (!(target[o] in layerOf)) {
                    if (others == "") others = shown(absolute(words[w]))
                    outsideOf[absolute(words[w])] = output  # an object of no layer in a library
                } else if (layerOf[target[o]] !~ /^(ui(\/|$)|app$)/) {
                    gathers = 1
                }
            }
            if (gathers && others != "")
                fault("an archive of the core'"'"'s objects holds " others ", which no target of a" \
                      " layer compiles")
            continue
        }
        # The driver (or the linker itself): its options, and the files it is given. What
        # the linker is given by pieces (-Xlinker, --for-linker) reads as one list: an
        # option'"'"'s value may come in the next piece.
        direct = tool ~ /^(ld|gold|lld|ld\.[a-z]+)(-[0-9.]+)?$/
        next_is = ""
        zed = 0
        value = 0
        folder = 0
        for (w = 2; w <= n; ++w) {
            word = words[w]
            if (next_is == "value") {
                next_is = ""
                continue
            }
            if (next_is == "folder") {
                next_is = ""
                search(word)
                continue
            }
            if (next_is == "linker") {
                next_is = ""
                linker_words(word)
                continue
            }
            if (direct) {
                linker_words(word)
            } else if (word == "-Xlinker" || word == "--for-linker") {
                next_is = "linker"
            } else if (word ~ /^-Wl,/) {
                linker_words(substr(word, 5))
            } else if (word ~ /^--for-linker=/) {
                linker_words(substr(word, 14))
            } else if (word == "-z") {
                zed = 1
                next_is = "linker"
            } else if (word ~ /^-(T|B|-?specs|-ld-path|dT|e$|-entry|Xlinker.|-for-linker.)/ ||
                       (word ~ /^-fuse-ld=/ && word ~ /\//) || word ~ /^@/) {
                fault("the link passes " word ", which puts the link past the objects'"'"' own names")
                if (word == "-T" || word == "-B" || word == "-e") next_is = "value"
            } else if (word == "-L") {
                next_is = "folder"
            } else if (word ~ /^-L/) {
                search(substr(word, 3))
            } else if (word ~ /^-(o|l|u|x|MF|MT|MQ|I|isystem|include|imacros|iquote|idirafter|-sysroot)$/) {
                next_is = "value"
            } else if (word ~ /^-l:/) {
                input(substr(word, 4))
            } else if (word !~ /^-/) {
                input(word)
            }
        }
    }
}
# The words a driver passes to the linker as they stand (-Wl, -Xlinker, --for-linker), or the
# linker'"'"'s own: options, their values (zed: the keyword of a -z; value: any other), and files.
function linker_words(text, words, n, w, word) {
    n = direct ? split(text, words, "\001") : split(text, words, ",")
    for (w = 1; w <= n; ++w) {
        word = words[w]
        if (zed) {
            linker_option(word)
            zed = 0
        } else if (folder) {
            search(word)
            folder = 0
        } else if (value) {
            value = 0
        } else if (word == "-z") {
            zed = 1
        } else if (word ~ /^-L./) {
            search(substr(word, 3))
        } else if (word == "-L" || word ~ /^--library-path=/) {
            if (word == "-L") folder = 1
            else search(substr(word, 16))
        } else if (word ~ /^-[lmo]./) {
            # A library by name, an emulation, the output, each given with its option.
        } else if (word ~ /^-/) {
            linker_option(word)
            value = word ~ /^--?(rpath|rpath-link|soname|h|l|o|m|hash-style|dynamic-linker)$/
        } else {
            input(word)
        }
    }
}
END {
    # The objects of no layer that the build puts into libraries, and its shared libraries
    # (part 6): "file<TAB>library".
    for (file in outsideOf) print file "\t" outsideOf[file] >outside
    exit bad
}
' "$work/steps" "$build/layer_targets.txt" "$work/links" || status=1

# 6. What the layers use and no layer defines is the system's (its libraries, Qt): no library
# the links take that the build makes of more than the layers' objects (a static library of no
# layer, a shared one) may define it, or the layer would reach that library's code, and
# whatever it calls, past the rows (a library that calls the balance on behalf of the
# thermodynamics). An object a program links directly (a test's, a tool's) is not read: a
# layer that called a function of it would not link into the other programs and the tests.
: >>"$work/unbound"
if [ -s "$work/outside" ] && [ -s "$work/unbound" ]; then
  mapfile -t outside < <(cut -f1 "$work/outside")
  read_tables -sW "${outside[@]}" 2>/dev/null | awk -v tree="$(pwd -P)/" '
function shown(path) {
    return substr(path, 1, length(tree)) == tree ? substr(path, length(tree) + 1) : path
}
FILENAME == ARGV[1] {
    split($0, f, "\t")
    users[f[1]] = users[f[1]] SUBSEP f[2] "\t" f[3]
    next
}
FILENAME == ARGV[2] {
    split($0, f, "\t")
    library[f[1]] = f[2]
    next
}
/^File: / {
    file = substr($0, 7)
    file = shown(file) (library[file] != file ? " of " shown(library[file]) : "")
    next
}
$1 ~ /^[0-9]+:$/ && NF >= 8 && $(NF - 1) != "UND" && $5 != "LOCAL" {
    name = $NF
    sub(/@.*/, "", name)
    # Qt'"'"'s resources of the program (rcc) register data, and reach no code.
    if (!(name in users) || told[name]++ || name ~ /^_Z[0-9]+q(Init|Cleanup)Resources_/) next
    n = split(substr(users[name], 2), user, SUBSEP)
    for (i = 1; i <= n; ++i) {
        split(user[i], u, "\t")
        printf "%s: layer %s uses %s, which %s defines, a file the build makes outside" \
               " every layer: put the code into a layer its row names\n", u[1], u[2], name, file
    }
    bad = 1
}
END { exit bad }
' "$work/unbound" "$work/outside" - >"$work/outside_faults" || status=1
  if command -v c++filt >/dev/null; then c++filt <"$work/outside_faults"; else cat "$work/outside_faults"; fi
fi

# 7. The globals of the core: the table of docs/ARCHITECTURE.md whose head is "| Variables |"
# names, in backticks, every variable at namespace scope that the core's objects define in
# memory the program may change (not thread_local, not const; a name k... is a constant made at
# start), by its name or by a prefix ending in "*" (`View*`), and names nothing no such
# variable matches. A variable inside a function (a table made at first use) is not judged.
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
exit $status
