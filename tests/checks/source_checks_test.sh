#!/usr/bin/env bash
# The source checks fail on each planted fault: scripts/check_layers.sh and
# scripts/check_sources.sh run over a small tree of their own (a copy of the scripts, the layer
# table, the CMake files of the core and .clang-format, a few files of src/ in a fresh git
# repository), built with Ninja by the compiler in CXX as the project is, first clean, then
# with faults planted, each in a file of its own: committed ones, then ones git does not know.
# Each fault must fail the check and be named with its file (and line, where it is one).
# Among them the ways up that compile, which the check must see in what the compiler read.
# With NOLV_BUILD_UI=ON (as the project is built) the tree builds its rooms of the Qt program
# too, so a way up between two rooms is seen in what the compiler read as well; with
# NOLV_SANITIZE it is built with those sanitizers, as the sanitizer build is.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
build="$work/build"
mkdir -p "$tree/scripts" "$tree/cmake"
cp "$repo/scripts/check_layers.sh" "$repo/scripts/check_sources.sh" "$repo/scripts/check_markdown.sh" \
  "$tree/scripts/"
cp "$repo/cmake/layers.txt" "$repo/cmake/nolv.cmake" "$repo/cmake/empty.cpp" "$tree/cmake/"
cp "$repo/.clang-format" "$tree/"
cat >"$tree/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.22)
project(LayerCheck LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
option(NOLV_BUILD_UI "Build the Qt desktop program" OFF)
set(NOLV_SANITIZE "" CACHE STRING "Sanitizers to build with")
if(NOLV_SANITIZE)
  add_compile_options(-fsanitize=${NOLV_SANITIZE})
  add_link_options(-fsanitize=${NOLV_SANITIZE})
endif()
include(cmake/nolv.cmake)
add_subdirectory(src)
EOF
export NOLV_BUILD_DIR="$build"
ui=${NOLV_BUILD_UI:-OFF}
[ "$ui" = ON ] || ui=OFF
failures=0

# The clean tree: every layer of the core and every room of the Qt program (most empty), a
# lower layer, a higher one, the two peers and a header of the main window; with the Qt
# program built, a program that starts nothing.
write_tree() {
  rm -rf "$tree/src"
  mkdir -p "$tree/src"
  cp "$repo/src/CMakeLists.txt" "$tree/src/"
  for dir in platform shared model datafile thermo hydraulics/models hydraulics/solver \
    hydraulics/report hmb ui/shared ui/grid ui/drawing ui/dialogs ui/mainwindow; do
    mkdir -p "$tree/src/$dir"
  done
  if [ "$ui" = ON ]; then
    mkdir -p "$tree/src/app"
    printf 'int Start() {\n    return 0;\n}\n' >"$tree/src/app/desktop_start.cpp"
    printf 'int main() {\n    return 0;\n}\n' >"$tree/src/app/main.cpp"
  fi
  printf '#pragma once\nint Base();\n' >"$tree/src/platform/base.h"
  printf '#pragma once\nstruct Ledger;\nint Balance();\nint Post(Ledger* ledger);\n' \
    >"$tree/src/hmb/hmb.h"
  printf '#include "hmb/hmb.h"\n\nint Balance() {\n    return 1;\n}\nint Post(Ledger*) {\n    return 2;\n}\n' \
    >"$tree/src/hmb/hmb.cpp"
  printf '#pragma once\nint Solve();\n' >"$tree/src/hydraulics/solver/solve.h"
  printf '#include "platform/base.h"\n\nint gFlashes = 0;\n\nint Flash() {\n    return Base() + gFlashes++;\n}\n' \
    >"$tree/src/thermo/flash.cpp"
  mkdir -p "$tree/docs"
  printf '# Architecture\n\n| Variables | What they are |\n|---|---|\n| `gFlashes` | the flashes made |\n' \
    >"$tree/docs/ARCHITECTURE.md"
  printf '#include "platform/base.h"\n\nint Drop() {\n    return Base();\n}\n' \
    >"$tree/src/hydraulics/models/drop.cpp"
  printf '#pragma once\n#include <QWidget>\n\n#include "hmb/hmb.h"\n' \
    >"$tree/src/ui/mainwindow/window.h"
}

# The tree built as far as it compiles (planted faults may not).
build_tree() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$tree" -B "$build" -G Ninja -DNOLV_BUILD_UI="$ui" \
      -DNOLV_SANITIZE="${NOLV_SANITIZE:-}" >"$work/configure.log" 2>&1 ||
      { cat "$work/configure.log"; exit 1; }
  fi
  cmake --build "$build" -- -k 0 -j 2 >"$work/build.log" 2>&1 || true
}

# expect OUTPUT NAME TEXT: OUTPUT (a failed check's) holds TEXT.
expect() {
  if ! grep -qF -- "$3" <<<"$1"; then
    echo "FAIL: $2: the check did not say \"$3\""
    failures=$((failures + 1))
  fi
}

# run SCRIPT: runs a check that must fail; its output goes to out.
run() {
  local rc=0
  out=$("$tree/scripts/$1" 2>&1) || rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "FAIL: $1 passed a tree with faults planted"
    failures=$((failures + 1))
  fi
}

commit() {
  git -C "$tree" add -A
  git -C "$tree" -c user.name=check -c user.email=check@localhost commit -qm "$1"
}

write_tree
git -C "$tree" init -q
commit tree
build_tree
for script in check_layers.sh check_sources.sh; do
  if ! out=$("$tree/scripts/$script" 2>&1); then
    echo "FAIL: $script fails on the clean tree:"
    echo "$out"
    failures=$((failures + 1))
  fi
done

# What the compiler read holds only for the build that read it: a build older than a file it
# read, and a file it never compiled, each fail the check.
find "$build" -name '*.o' -exec touch -d '2000-01-01' {} +
run check_layers.sh
expect "$out" "changed file" "the build in $build is older than its sources ("
find "$build" -name '*.o' -exec touch {} +
printf '#pragma once\nint Later();\n' >"$tree/src/thermo/later.h"
run check_layers.sh
expect "$out" "new file" "src/thermo/later.h: not compiled in $build: build first"
rm "$tree/src/thermo/later.h"

# Includes planted into committed files of the thermodynamics, a peer below the balance, one
# file each: the lines, and what the check must say after "layer thermo includes ".
planted=(
  '#include "hmb/hmb.h"|"hmb/hmb.h" of layer hmb, above it'
  '#include "hydraulics/solver/solve.h"|"hydraulics/solver/solve.h" of layer hydraulics/solver, above it'
  '%:include "hmb/hmb.h"|"hmb/hmb.h" of layer hmb, above it'
  '#include "../hmb/hmb.h"|"../hmb/hmb.h" by a path outside the include roots'
  '#include "platform/../hmb/hmb.h"|"platform/../hmb/hmb.h" by a path outside the include roots'
  "#include \"$tree/src/hmb/hmb.h\"|\"$tree/src/hmb/hmb.h\" by a path outside the include roots"
  '#include /* a note */ "../hmb/hmb.h"|"../hmb/hmb.h" by a path outside the include roots'
  '#include <hmb/hmb.h>|<hmb/hmb.h> of src/ in angle brackets: use quotes'
  '#include <platform/base.h>|<platform/base.h> of src/ in angle brackets: use quotes'
  '#include <qglobal.h>|the Qt header <qglobal.h>'
  '#include <QString>|the Qt header <QString>'
  '#include <QtCore/qglobal.h>|the Qt header <QtCore/qglobal.h>'
  '#include "QObject"|the Qt header "QObject"'
  '#define HEADER "../hmb/hmb.h"\n#include HEADER|by a macro or a broken line: name the header'
  '#/* a note */include "../hmb/hmb.h"|"../hmb/hmb.h" by a path outside the include roots'
  '# /* a note\n */ include "../hmb/hmb.h"|"../hmb/hmb.h" by a path outside the include roots'
  '#inc\\\nlude "../hmb/hmb.h"|"../hmb/hmb.h" by a path outside the include roots'
  '#import "../hmb/hmb.h"|"../hmb/hmb.h" by a path outside the include roots'
  '#include_next "../hmb/hmb.h"|"../hmb/hmb.h" by a path outside the include roots'
  '#include <qt6/QtCore/qtcore-config.h>|the Qt header <qt6/QtCore/qtcore-config.h>'
)
texts=()
for i in "${!planted[@]}"; do
  line=${planted[$i]%%|*}
  file="src/thermo/planted_$i.cpp"
  printf "$(sed 's/%/%%/g' <<<"$line")"'\n#include "platform/base.h"\n' >"$tree/$file"
  at=1
  [[ $line == '#define'* ]] && at=2
  texts+=("$file:$at: layer thermo includes ${planted[$i]#*|}")
done
texts+=('src/thermo/planted_7.cpp:1: layer thermo includes <hmb/hmb.h> of layer hmb, above it')
# What the compiler read, for those of them that compile: the header above or the Qt header.
for i in 3 5 6 14 15 16 17 18; do
  texts+=("src/thermo/planted_$i.cpp: layer thermo read src/hmb/hmb.h of layer hmb, above it")
done
texts+=("src/thermo/planted_19.cpp: layer thermo read the Qt header /")
# The compiler's log makes "platform/../hmb/hmb.h" of the include root the root's
# "hmb/hmb.h", where no file is.
texts+=("src/thermo/planted_4.cpp: layer thermo read a file the build logs as ")
# Ways past the text: a header of a kind the check does not read, a linked header and a
# linked folder, each reaching the balance's header from a file of the thermodynamics.
printf '#pragma once\n#include "../hmb/hmb.h"\n' >"$tree/src/thermo/way_up.hxx"
printf '#include "way_up.hxx"\n' >"$tree/src/thermo/way_hxx.cpp"
ln -s ../hmb/hmb.h "$tree/src/thermo/linked.h"
printf '#include "linked.h"\n' >"$tree/src/thermo/way_link.cpp"
ln -s ../hmb "$tree/src/thermo/linked"
printf '#include "thermo/linked/hmb.h"\n' >"$tree/src/thermo/way_folder.cpp"
for way in hxx link folder; do
  texts+=("src/thermo/way_$way.cpp: layer thermo read src/hmb/hmb.h of layer hmb, above it")
done
# A room of the Qt program that reaches up to a room above it: the drawing to the main window,
# by its name (which the drawing's include root does not find) and by a path that compiles.
printf '#include "ui/mainwindow/window.h"\n' >"$tree/src/ui/drawing/planted_room.h"
printf '#include "../mainwindow/window.h"\n' >"$tree/src/ui/drawing/way_room.cpp"
texts+=('src/ui/drawing/planted_room.h:1: layer ui/drawing includes "ui/mainwindow/window.h" of layer ui/mainwindow, above it'
  'src/ui/drawing/way_room.cpp:1: layer ui/drawing includes "../mainwindow/window.h" by a path outside the include roots')
if [ "$ui" = ON ]; then
  texts+=('src/ui/drawing/way_room.cpp: layer ui/drawing read src/ui/mainwindow/window.h of layer ui/mainwindow, above it')
fi
texts+=('src/thermo/way_up.hxx: a file of a kind the build does not know'
  'src/thermo/linked.h: a symbolic link below src/' 'src/thermo/linked: a symbolic link below src/'
  'src/thermo/*.h: layer thermo read src/hmb/hmb.h of layer hmb, above it')
# Ways up that read no header of a layer above by its path in src/, and so passed a check of
# what each file of src/ read: a copy of the balance's header made in the build folder, and one
# made outside the tree; a source made in the build folder; a file of the balance compiled into
# the model's target; a template of the thermodynamics that the balance instantiates for the
# thermodynamics' own type; a function of the balance declared by hand, and one an inline
# function calls; a file of src/ compiled by a target of no layer; a C source made in the build
# folder; a weak definition and a look-up by name (dlsym) in the core. Each object is judged by
# the target that compiled it, and what it uses must be defined in the layers its row names.
# Links that bind names past the objects (--defsym, --wrap, -z muldefs, a linker script), and
# objects linked as the core's that no target of a layer compiled: made by a command, or by a
# target of no layer.
outside="$work/outside"
cat >>"$tree/src/CMakeLists.txt" <<EOF2
configure_file(\${CMAKE_SOURCE_DIR}/src/hmb/hmb.h \${CMAKE_BINARY_DIR}/generated/balance.h COPYONLY)
configure_file(\${CMAKE_SOURCE_DIR}/src/hmb/hmb.h $outside/balance_copy.h COPYONLY)
target_include_directories(nolv_thermo PRIVATE \${CMAKE_BINARY_DIR}/generated $outside)
file(WRITE \${CMAKE_BINARY_DIR}/generated/reach.cpp "int Balance();\\nint Reach() { return Balance(); }\\n")
target_sources(nolv_thermo PRIVATE \${CMAKE_BINARY_DIR}/generated/reach.cpp)
target_sources(nolv_model PRIVATE \${CMAKE_SOURCE_DIR}/src/hmb/ledger.cpp)
add_library(stray OBJECT \${CMAKE_SOURCE_DIR}/src/thermo/flash.cpp)
target_include_directories(stray PRIVATE \${CMAKE_SOURCE_DIR}/src)
enable_language(C)
file(WRITE \${CMAKE_BINARY_DIR}/generated/reach_c.c "int BalanceC(void);\\nint ReachC(void) { return BalanceC(); }\\n")
target_sources(nolv_thermo PRIVATE \${CMAKE_BINARY_DIR}/generated/reach_c.c)
file(WRITE \${CMAKE_BINARY_DIR}/generated/helper.cpp "int Balance();\\nint Help() { return Balance(); }\\n")
add_library(helper OBJECT \${CMAKE_BINARY_DIR}/generated/helper.cpp)
target_sources(nolv_core PRIVATE \$<TARGET_OBJECTS:helper>)
add_custom_command(OUTPUT \${CMAKE_BINARY_DIR}/generated/prebuilt.o
  COMMAND \${CMAKE_CXX_COMPILER} -c \${CMAKE_BINARY_DIR}/generated/helper.cpp -o \${CMAKE_BINARY_DIR}/generated/prebuilt.o)
target_sources(nolv_core PRIVATE \${CMAKE_BINARY_DIR}/generated/prebuilt.o)
file(WRITE \${CMAKE_BINARY_DIR}/generated/tool.cpp "int main() { return 0; }\\n")
file(WRITE \${CMAKE_BINARY_DIR}/generated/alias.ld "PROVIDE(_Z5Reachv = _Z7Balancev);\\n")
add_executable(planted_tool \${CMAKE_BINARY_DIR}/generated/tool.cpp)
target_link_libraries(planted_tool PRIVATE nolv_core \${CMAKE_BINARY_DIR}/generated/alias.ld)
target_link_options(planted_tool PRIVATE -Wl,--defsym=_Z5Reachv=_Z7Balancev
  "SHELL:-Xlinker --wrap -Xlinker _Z4Hookv" LINKER:-z,muldefs -Wl,--defsy=_Z5Reachv=_Z7Balancev
  --for-linker=--defsym=_Z5Reachv=_Z7Balancev -L\${CMAKE_BINARY_DIR}/src -Wl,-L,\${CMAKE_BINARY_DIR}/src)
enable_language(ASM)
file(WRITE \${CMAKE_BINARY_DIR}/generated/reach_asm.s ".text\\n.globl _Z8ReachAsmv\\n_Z8ReachAsmv:\\n  jmp _Z7Balancev\\n")
target_sources(nolv_thermo PRIVATE \${CMAKE_BINARY_DIR}/generated/reach_asm.s)
set_source_files_properties(\${CMAKE_SOURCE_DIR}/src/thermo/way_lto.cpp PROPERTIES COMPILE_OPTIONS "-flto;-g0")
file(WRITE \${CMAKE_BINARY_DIR}/generated/tramp.cpp "int Balance();\\nint Tramp() { return Balance(); }\\n")
add_library(tramp STATIC \${CMAKE_BINARY_DIR}/generated/tramp.cpp)
target_link_libraries(planted_tool PRIVATE tramp)
EOF2
printf '#include "balance.h"\n\nint Generated() {\n    return Balance();\n}\n' \
  >"$tree/src/thermo/way_generated.cpp"
printf '#include "balance_copy.h"\n\nint Outside() {\n    return Balance();\n}\n' \
  >"$tree/src/thermo/way_outside.cpp"
printf '#include "hmb.h"\n\nint Tally() {\n    return Balance() + 1;\n}\n' >"$tree/src/hmb/ledger.cpp"
printf '#pragma once\nstruct Phase {\n    int n = 1;\n};\ntemplate <class T>\nint Heat(const T& t);\n' \
  >"$tree/src/thermo/way_template.h"
printf '#include "thermo/way_template.h"\n\nint Template() {\n    return Heat(Phase{});\n}\n' \
  >"$tree/src/thermo/way_template.cpp"
printf '%s\n' '#include "hmb/hmb.h"' '#include "thermo/way_template.h"' '' 'template <class T>' \
  'int Heat(const T& t) {' '    return t.n + Balance();' '}' 'template int Heat(const Phase&);' \
  >"$tree/src/hmb/heat.cpp"
printf 'struct Ledger;\nint Post(Ledger* ledger);\n\nint Declared() {\n    return Post(nullptr);\n}\n' \
  >"$tree/src/thermo/way_declared.cpp"
printf '#pragma once\nint Balance();\n\ninline int Inline() {\n    return Balance();\n}\n' \
  >"$tree/src/thermo/way_inline.h"
# A weak definition below that a strong one above replaces at the link, a function of the
# balance found by its name at run time, and a function of the balance in C.
printf '__attribute__((weak)) int Hook() {\n    return 0;\n}\nint Hooked() {\n    return Hook();\n}\n' \
  >"$tree/src/thermo/way_weak.cpp"
printf 'int Hook() {\n    return 1;\n}\n' >"$tree/src/hmb/hook.cpp"
printf '#include <dlfcn.h>\n\nint Found() {\n    return dlsym(RTLD_DEFAULT, "_Z7Balancev") != nullptr;\n}\n' \
  >"$tree/src/thermo/way_dl.cpp"
printf 'extern "C" int BalanceC() {\n    return 3;\n}\n' >"$tree/src/hmb/balance_c.cpp"
# Code compiled for the link alone (-flto), a library of no layer that calls the balance for the
# thermodynamics, a function both peers define, and a variable the table of globals does not
# name while it names one that is gone.
printf 'int Balance();\n\nint Late() {\n    return Balance();\n}\n' >"$tree/src/thermo/way_lto.cpp"
printf 'int Tramp();\n\nint ViaTramp() {\n    return Tramp();\n}\n' >"$tree/src/thermo/way_tramp.cpp"
printf 'int Twice() {\n    return 1;\n}\n' >"$tree/src/thermo/twice.cpp"
printf 'int Twice() {\n    return 2;\n}\n' >"$tree/src/hmb/twice.cpp"
printf 'int gPlanted = 1;\nthread_local int gOwn = 0;\n\nint Planted() {\n    return gPlanted + gOwn++;\n}\n' \
  >"$tree/src/thermo/way_global.cpp"
printf '| `gGone` | a variable since removed |\n' >>"$tree/docs/ARCHITECTURE.md"
real_build=$(mkdir -p "$build" && cd "$build" && pwd -P)
texts+=("src/thermo/way_generated.cpp: layer thermo read $real_build/generated/balance.h of the build folder, a file the build does not make for target nolv_thermo by name"
  'src/thermo/way_generated.cpp: layer thermo uses Balance(), defined in layer hmb, above it'
  "src/thermo/way_outside.cpp: layer thermo read $(cd "$work" && pwd -P)/outside/balance_copy.h, outside the source tree, the build folder and the system's /usr"
  "$real_build/generated/reach.cpp: compiled by target nolv_thermo of layer thermo, a file the build does not make for it by name"
  "$real_build/generated/reach.cpp: layer thermo uses Balance(), defined in layer hmb, above it"
  "src/hmb/ledger.cpp: compiled by target nolv_model of layer model, not its own layer's"
  'src/hmb/ledger.cpp: layer model read src/hmb/hmb.h of layer hmb, above it'
  'src/hmb/ledger.cpp: layer model uses Balance(), defined in layer hmb, above it'
  'src/thermo/way_template.cpp: layer thermo uses int Heat<Phase>(Phase const&), defined in layer hmb, above it'
  'src/thermo/way_declared.cpp: layer thermo uses Post(Ledger*), defined in layer hmb, above it'
  'src/thermo/flash.cpp: compiled by target stray, which is of no layer'
  "$real_build/generated/reach_c.c: compiled by target nolv_thermo of layer thermo, a file the build does not make for it by name"
  "$real_build/generated/reach_c.c: layer thermo uses BalanceC, defined in layer hmb, above it"
  'src/thermo/way_weak.cpp: layer thermo defines Hook() weakly'
  'src/thermo/way_dl.cpp: layer thermo calls dlsym, which finds code by its name at run time'
  "$real_build/src/planted_tool: the link passes the linker --defsym=_Z5Reachv=_Z7Balancev,"
  "$real_build/src/planted_tool: the link passes the linker --wrap,"
  "$real_build/src/planted_tool: the link passes the linker -z muldefs,"
  "$real_build/src/planted_tool: the link gives the linker $real_build/generated/alias.ld, which it reads as a linker script"
  "$real_build/src/libnolv_core.a: the link takes $real_build/generated/prebuilt.o, which no compile step of the build makes"
  "$real_build/src/libnolv_core.a: an archive of the core's objects holds $real_build/src/CMakeFiles/helper.dir/"
  "$real_build/src/planted_tool: the link passes the linker --defsy=_Z5Reachv=_Z7Balancev, which the check does not know"
  "$real_build/src/planted_tool: the link passes the linker --defsym=_Z5Reachv=_Z7Balancev, which the check does not know"
  "$real_build/src/planted_tool: the link searches $real_build/src for libraries by name (-L)"
  "$real_build/generated/reach_asm.s: compiled as ASM by target nolv_thermo of layer thermo: the targets of a layer compile C++ (.cpp) only"
  "$real_build/generated/reach_asm.s: layer thermo uses Balance(), defined in layer hmb, above it"
  "$real_build/generated/reach_c.c: compiled as C by target nolv_thermo of layer thermo"
  'src/thermo/way_lto.cpp: layer thermo compiled link-time code (-flto)'
  "src/thermo/way_tramp.cpp: layer thermo uses Tramp(), which $real_build/src/CMakeFiles/tramp.dir/"
  "tramp.cpp.o of $real_build/src/libtramp.a defines, a file the build makes outside every layer"
  'defines Twice(), which src/'
  'docs/ARCHITECTURE.md: the core defines the variable gPlanted, which the table of the globals (line 3) does not name'
  'docs/ARCHITECTURE.md:6: the table of the globals names gGone, which no variable of the core is')
# GCC emits every inline function of the layer's compile of its headers (cmake/nolv.cmake); a
# use there is named with the header it stands in.
if grep -qs 'CMAKE_CXX_COMPILER_ID "GNU"' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake; then
  texts+=('src/thermo/way_inline.h: layer thermo uses Balance(), defined in layer hmb, above it')
fi
# A layer with a row and files that no target compiles.
mkdir -p "$tree/src/orphan"
printf 'int Orphan() {\n    return 1;\n}\n' >"$tree/src/orphan/orphan.cpp"
echo 'orphan: platform' >>"$tree/cmake/layers.txt"
texts+=("layer orphan: no target of $real_build compiles it")
commit planted
build_tree
run check_layers.sh
for text in "${texts[@]}"; do expect "$out" check_layers.sh "$text"; done
# The test command's check runs the layer check.
run check_sources.sh
expect "$out" check_sources.sh "${texts[0]}"
cp "$repo/cmake/layers.txt" "$tree/cmake/"

# Files git does not know yet are checked as any other: an include that reaches up, a file
# that is not formatted, and a folder that has no row in the table.
write_tree
printf '#include "hmb/hmb.h"\n' >"$tree/src/thermo/fresh.cpp"
printf 'int   Fresh( ) {return 1;}\n' >"$tree/src/thermo/unformatted.cpp"
mkdir -p "$tree/src/extra"
printf 'int Extra() {\n    return 1;\n}\n' >"$tree/src/extra/extra.cpp"
run check_sources.sh
expect "$out" "untracked file" 'src/thermo/fresh.cpp:1: layer thermo includes "hmb/hmb.h"'
expect "$out" "untracked file" 'not formatted (clang-format -i): src/thermo/unformatted.cpp'
expect "$out" "untracked folder" 'src/extra/extra.cpp: folder extra has no row'

# A build that does not say which layer each target compiles cannot be judged.
rm "$build/layer_targets.txt"
run check_layers.sh
expect "$out" "no layer map" "$build/layer_targets.txt, the layer of each target, is missing"

# Without a build there is nothing to read.
rm -rf "$build"
run check_layers.sh
expect "$out" "no build" "no Ninja build in $build"

if [ "$failures" -ne 0 ]; then
  echo "$failures planted faults were not caught"
  exit 1
fi
echo "every planted fault was caught"
