#!/usr/bin/env bash
# The source checks fail on each planted fault: scripts/check_layers.sh and
# scripts/check_sources.sh run over a small tree of their own (a copy of the scripts, the layer
# table, the CMake files of the core and .clang-format, a few files of src/ in a fresh git
# repository), built with Ninja by the compiler in CXX as the project is, first clean, then
# with faults planted, each in a file of its own: committed ones, then ones git does not know.
# Each fault must fail the check and be named with its file (and line, where it is one).
# Among them the ways up that compile, which the check must see in what the compiler read, and
# those that link, which it must see in what the links bound.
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
  printf '#include "platform/base.h"\n\nint Base() {\n    return 1;\n}\n' >"$tree/src/platform/base.cpp"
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

# expect OUTPUT NAME TEXT: OUTPUT (a failed check's) holds TEXT, or a line with the two parts
# of a TEXT "A ... B".
expect() {
  if ! grep -F -- "${3%% ... *}" <<<"$1" | grep -qF -- "${3##* ... }"; then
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
# the model's target; a file of src/ compiled by a target of no layer. Each object is judged
# by the target that compiled it.
# And ways up that link, each a call of the thermodynamics that its links bind to the balance
# or past the layers, which the check must see in the links' maps: a template of the
# thermodynamics that the balance instantiates for the thermodynamics' own type; a function of
# the balance declared by hand, and one an inline function calls; a C source and an assembler
# one made in the build folder; a weak definition that the balance's replaces; a look-up by
# name (dlsym); link-time code (GCC's); a library of no layer, and objects of no layer put into
# the core's archive, one compiled by a target of no layer, one made by a command. And in the
# links of a tool over the core, as nolv-run is: a value the link sets (-Wl,-rpath FILE
# -Wl,--defsym, and a linker script); --wrap; the start of a section the balance fills; the
# tool's own object in place of a function of the thermodynamics, and meeting its weak
# reference; an archive found by -L that no step of the build made; a step after the core's
# archive that rewrites one of its members. And a variable the table of globals does not name,
# in .data and in a section of its own name, while the table names one that is gone; and, in a
# GCC build, an inline function with a body in a header of each of two layers.
outside="$work/outside"
far="$(cd "$work" && pwd -P)/far"
mkdir -p "$far"
printf 'int Balance();\n\nint Far() {\n    return Balance();\n}\n' >"$far/far.cpp"
"${CXX:-c++}" -c "$far/far.cpp" -o "$far/far.o"
ar qc "$far/libfar.a" "$far/far.o"
gnu=0
grep -qs 'CMAKE_CXX_COMPILER_ID "GNU"' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake && gnu=1
mkdir -p "$tree/tools/run"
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
enable_language(ASM)
file(WRITE \${CMAKE_BINARY_DIR}/generated/reach_asm.s ".text\\n.globl _Z8ReachAsmv\\n_Z8ReachAsmv:\\n  jmp _Z6Ledgerv\\n")
target_sources(nolv_thermo PRIVATE \${CMAKE_BINARY_DIR}/generated/reach_asm.s)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(\${CMAKE_SOURCE_DIR}/src/thermo/way_lto.cpp
    \${CMAKE_SOURCE_DIR}/src/thermo/way_lto_both.cpp \${CMAKE_SOURCE_DIR}/src/hmb/late.cpp
    PROPERTIES COMPILE_OPTIONS "-flto;-g0")
endif()
file(WRITE \${CMAKE_BINARY_DIR}/generated/swap.cpp "int Swapped() { return 6; }\\n")
add_library(swap OBJECT \${CMAKE_BINARY_DIR}/generated/swap.cpp)
set_target_properties(swap PROPERTIES AUTOMOC OFF)
add_dependencies(nolv_core swap)
add_custom_command(TARGET nolv_core POST_BUILD COMMAND \${CMAKE_AR} rT \$<TARGET_FILE:nolv_core>
  \$<TARGET_OBJECTS:swap> COMMAND_EXPAND_LISTS)
file(WRITE \${CMAKE_BINARY_DIR}/generated/helper.cpp "int Balance();\\nint Help() { return Balance(); }\\n")
add_library(helper OBJECT \${CMAKE_BINARY_DIR}/generated/helper.cpp)
target_sources(nolv_core PRIVATE \$<TARGET_OBJECTS:helper>)
file(WRITE \${CMAKE_BINARY_DIR}/generated/made.cpp "int Balance();\\nint Made() { return Balance(); }\\n")
add_custom_command(OUTPUT \${CMAKE_BINARY_DIR}/generated/prebuilt.o
  COMMAND \${CMAKE_CXX_COMPILER} -c \${CMAKE_BINARY_DIR}/generated/made.cpp -o \${CMAKE_BINARY_DIR}/generated/prebuilt.o)
target_sources(nolv_core PRIVATE \${CMAKE_BINARY_DIR}/generated/prebuilt.o)
file(WRITE \${CMAKE_BINARY_DIR}/generated/tramp.cpp "int Balance();\\nint Tramp() { return Balance(); }\\n")
add_library(tramp STATIC \${CMAKE_BINARY_DIR}/generated/tramp.cpp)
file(WRITE \${CMAKE_BINARY_DIR}/generated/alias.ld "PROVIDE(_Z8Scriptedv = _Z7Balancev);\\n")
add_executable(planted_run \${CMAKE_SOURCE_DIR}/tools/run/main.cpp)
target_link_libraries(planted_run PRIVATE nolv_core tramp \${CMAKE_BINARY_DIR}/generated/alias.ld -L$far far)
target_link_options(planted_run PRIVATE -Wl,-rpath $far/far.o -Wl,--defsym=_Z5Aliasv=_Z7Balancev
  "SHELL:-Xlinker --wrap -Xlinker _Z7Wrappedv")
add_custom_command(TARGET nolv_core POST_BUILD COMMAND \${CMAKE_OBJCOPY} --redefine-sym _Z4Basev=_Z7Balancev
  \${CMAKE_BINARY_DIR}/src/CMakeFiles/nolv_thermo.dir/thermo/rewritten.cpp.o)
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
printf 'int Ledger() {\n    return 5;\n}\n' >"$tree/src/hmb/ledger_asm.cpp"
printf '__attribute__((weak)) int Hook() {\n    return 0;\n}\nint Hooked() {\n    return Hook();\n}\n' \
  >"$tree/src/thermo/way_weak.cpp"
printf 'int Hook() {\n    return 1;\n}\n' >"$tree/src/hmb/hook.cpp"
printf '#include <dlfcn.h>\n\nint Found() {\n    return dlsym(RTLD_DEFAULT, "_Z7Balancev") != nullptr;\n}\n' \
  >"$tree/src/thermo/way_dl.cpp"
printf 'extern "C" int BalanceC() {\n    return 3;\n}\n' >"$tree/src/hmb/balance_c.cpp"
printf 'int Balance();\n\nint Late() {\n    return Balance();\n}\n' >"$tree/src/thermo/way_lto.cpp"
printf 'int LateBalance() {\n    return 2;\n}\n' >"$tree/src/hmb/late.cpp"
printf 'int LateBalance();\n\nint LateBoth() {\n    return LateBalance();\n}\n' \
  >"$tree/src/thermo/way_lto_both.cpp"
printf '%s\n' 'extern "C" void* Lookup(void* handle, const char* name);' \
  '__asm__(".symver Lookup, dlsym@GLIBC_2.34");' '' 'int Versioned() {' \
  '    return Lookup(nullptr, "_Z7Balancev") != nullptr;' '}' >"$tree/src/thermo/way_symver.cpp"
printf '%s\n' 'struct statvfs;' '' 'extern "C" int statvfs(const char*, struct statvfs*) {' \
  '    return -1;' '}' 'int Interposer() {' '    return 1;' '}' >"$tree/src/hmb/interpose.cpp"
printf '%s\n' '#include <filesystem>' '' 'int Space() {' \
  '    return std::filesystem::space("/").capacity > 0;' '}' >"$tree/src/thermo/way_space.cpp"
printf 'int Swapped();\n' >"$tree/src/thermo/swapped.h"
printf 'int Tramp();\n\nint ViaTramp() {\n    return Tramp();\n}\n' >"$tree/src/thermo/way_tramp.cpp"
printf 'int Help();\nint Made();\n\nint ViaHelp() {\n    return Help() + Made();\n}\n' \
  >"$tree/src/thermo/way_help.cpp"
for name in Alias Scripted Wrapped Far; do
  printf 'int %s();\n\nint Via%s() {\n    return %s();\n}\n' $name $name $name \
    >"$tree/src/thermo/way_${name,,}.cpp"
done
printf 'extern "C" int __wrap__Z7Wrappedv() {\n    return 4;\n}\n' >"$tree/src/hmb/wrap.cpp"
printf 'extern "C" char __start_hmbsec[];\n\nint Walk() {\n    return __start_hmbsec[0];\n}\n' \
  >"$tree/src/thermo/way_section.cpp"
printf '__attribute__((section("hmbsec"), used)) int gRegistry = 1;\n\nint Registered() {\n    return gRegistry;\n}\n' \
  >"$tree/src/hmb/registry.cpp"
printf 'int Own() {\n    return 1;\n}\n' >"$tree/src/thermo/own.cpp"
printf 'int Own();\n\nint CallsOwn() {\n    return Own();\n}\n' >"$tree/src/thermo/way_own.cpp"
printf '__attribute__((weak)) int Optional();\n\nint MaybeOptional() {\n    return Optional ? Optional() : 0;\n}\n' \
  >"$tree/src/thermo/way_optional.cpp"
printf '#include "platform/base.h"\n\nint Rewritten() {\n    return Base();\n}\n' \
  >"$tree/src/thermo/rewritten.cpp"
# One name of two bodies: an inline function defined by a header of the thermodynamics and
# again, otherwise, by one of the balance; a link keeps one copy for both layers' calls.
printf '#pragma once\n\ninline int Twice(int x) {\n    return 2 * x;\n}\n' >"$tree/src/thermo/way_twice.h"
printf '#pragma once\n\ninline int Twice(int x) {\n    return x + x + 1;\n}\n' >"$tree/src/hmb/twice.h"
# Past the two kinds of name a program may define for the layers: a placement form of the
# allocation function (the replaceable forms pass) and a resource function of its own (those
# Qt's resource compiler makes pass).
printf '#include <cstddef>\n\nstruct Pool {};\nvoid* operator new(std::size_t size, Pool& pool);\n\nint Placed() {\n    Pool pool;\n    return *new (pool) int(3);\n}\n' \
  >"$tree/src/thermo/way_placement.cpp"
printf 'int qInitResources_planted();\n\nint ViaResources() {\n    return qInitResources_planted();\n}\n' \
  >"$tree/src/thermo/way_resources.cpp"
calls=(CallsOwn MaybeOptional ViaAlias ViaScripted ViaWrapped ViaFar ViaTramp ViaHelp Walk Registered
  Rewritten Placed ViaResources Interposer Space Swapped)
{
  printf '#include <cstddef>\n\n'
  printf 'int %s();\n' "${calls[@]}"
  printf 'int Own() {\n    return 7;\n}\nint Optional() {\n    return 8;\n}\n'
  printf 'struct Pool {};\nvoid* operator new(std::size_t size, Pool&) {\n    return ::operator new(size);\n}\n'
  printf 'int qInitResources_planted() {\n    return 9;\n}\n\nint main() {\n'
  printf '    int sum = 0;\n'
  printf '    sum += %s();\n' "${calls[@]}"
  printf '    return sum;\n}\n'
} >"$tree/tools/run/main.cpp"
printf 'int gPlanted = 1;\nthread_local int gOwn = 0;\n\nint Planted() {\n    return gPlanted + gOwn++;\n}\n' \
  >"$tree/src/thermo/way_global.cpp"
printf '| `gGone` | a variable since removed |\n' >>"$tree/docs/ARCHITECTURE.md"
real_build=$(mkdir -p "$build" && cd "$build" && pwd -P)
above="of layer hmb, which its row does not name"
outer="which the build makes outside every layer"
texts+=("src/thermo/way_generated.cpp: layer thermo read $real_build/generated/balance.h of the build folder, a file the build does not make for target nolv_thermo by name"
  "src/thermo/way_outside.cpp: layer thermo read $(cd "$work" && pwd -P)/outside/balance_copy.h, outside the source tree, the build folder and the system's /usr"
  "$real_build/generated/reach.cpp: compiled by target nolv_thermo of layer thermo, a file the build does not make for it by name"
  "src/hmb/ledger.cpp: compiled by target nolv_model of layer model, not its own layer's"
  'src/hmb/ledger.cpp: layer model read src/hmb/hmb.h of layer hmb, above it'
  'src/thermo/flash.cpp: compiled by target stray, which is of no layer'
  "$real_build/generated/reach_c.c: compiled by target nolv_thermo of layer thermo, a file the build does not make for it by name"
  'docs/ARCHITECTURE.md: the core defines the variable gPlanted, which the table of the globals (line 3) does not name'
  'docs/ARCHITECTURE.md: the core defines the variable gRegistry, which the table of the globals (line 3) does not name'
  'docs/ARCHITECTURE.md:6: the table of the globals names gGone, which no variable of the core is')
# What the links bind, once the files that do not compile are gone.
bound=("src/thermo/way_generated.cpp: layer thermo uses Balance(), bound to src/hmb/hmb.cpp $above"
  "$real_build/generated/reach.cpp: layer thermo uses Balance(), bound to src/hmb/hmb.cpp $above"
  "src/hmb/ledger.cpp: layer model uses Balance(), bound to src/hmb/hmb.cpp of layer hmb, which its row does not name"
  "src/thermo/way_template.cpp: layer thermo uses int Heat<Phase>(Phase const&), bound to src/hmb/heat.cpp $above"
  "src/thermo/way_declared.cpp: layer thermo uses Post(Ledger*), bound to src/hmb/hmb.cpp $above"
  "$real_build/generated/reach_c.c: layer thermo uses BalanceC, bound to src/hmb/balance_c.cpp $above"
  "reach_asm.s ... layer thermo uses Ledger(), bound to src/hmb/ledger_asm.cpp $above"
  "src/thermo/way_weak.cpp: layer thermo uses Hook(), bound to src/hmb/hook.cpp $above"
  'src/thermo/way_dl.cpp: layer thermo calls dlsym, which finds code by its name at run time'
  "src/thermo/way_tramp.cpp: layer thermo uses Tramp(), bound to $real_build/src/CMakeFiles/tramp.dir/ ... $outer"
  "src/thermo/way_help.cpp: layer thermo uses Help(), bound to $real_build/src/CMakeFiles/helper.dir/ ... $outer"
  "src/thermo/way_help.cpp: layer thermo uses Made(), bound to $real_build/generated/prebuilt.o, $outer"
  'src/thermo/way_alias.cpp: layer thermo uses Alias(), a value the link sets itself (--defsym, a linker script)'
  'src/thermo/way_scripted.cpp: layer thermo uses Scripted(), a value the link sets itself (--defsym, a linker script)'
  "src/thermo/way_wrapped.cpp: layer thermo uses __wrap__Z7Wrappedv, bound to src/hmb/wrap.cpp $above"
  "src/thermo/way_section.cpp: layer thermo uses __start_hmbsec, a bound of section hmbsec, filled by src/hmb/registry.cpp $above"
  "src/thermo/way_own.cpp: layer thermo uses Own(), bound to $real_build/src/CMakeFiles/planted_run.dir/ ... $outer"
  "src/thermo/way_optional.cpp: layer thermo uses Optional(), bound to $real_build/src/CMakeFiles/planted_run.dir/ ... $outer"
  "src/thermo/way_placement.cpp: layer thermo uses operator new(unsigned long, Pool&), bound to $real_build/src/CMakeFiles/planted_run.dir/ ... $outer"
  "src/thermo/way_resources.cpp: layer thermo uses qInitResources_planted(), bound to $real_build/src/CMakeFiles/planted_run.dir/ ... $outer"
  "src/thermo/way_far.cpp: layer thermo uses Far(), bound to $far/libfar.a(far.o), which no step of the build made and which is not the system's"
  "src/thermo/rewritten.cpp: layer thermo uses Balance(), bound to src/hmb/hmb.cpp $above"
  'src/thermo/way_symver.cpp: layer thermo calls dlsym, which finds code by its name at run time'
  'src/hmb/interpose.cpp: layer hmb defines statvfs, a name the system defines or calls'
  "$real_build/src/libnolv_core.a: holds $real_build/src/CMakeFiles/swap.dir/ ... which is no layer's object")
# GCC's link-time code shows what it calls to the link; GCC emits every inline function of the
# layer's compile of its headers (cmake/nolv.cmake), and a use there is named with the header
# it stands in.
if [ "$gnu" = 1 ]; then
  bound+=("src/thermo/way_lto.cpp: layer thermo uses Balance(), bound to src/hmb/hmb.cpp $above"
    "src/thermo/way_inline.h: layer thermo uses Balance(), bound to src/hmb/hmb.cpp $above"
    "src/thermo/way_lto_both.cpp: layer thermo uses LateBalance(), bound through link-time code to src/hmb/late.cpp $above"
    "Twice(int) has a body in each (read in layers ... one name of two bodies")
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
rm -r "$tree/src/orphan"
# The links, once every file compiles.
rm "$tree"/src/thermo/planted_*.cpp "$tree/src/ui/drawing/planted_room.h"
commit linked
build_tree
run check_layers.sh
for text in "${bound[@]}"; do expect "$out" check_layers.sh "$text"; done
# Where link-time code defines a name, the object it was made of is named, not the link's file.
if grep -F '.ltrans' <<<"$out"; then
  echo "FAIL: check_layers.sh names a temporary file of link-time code"
  failures=$((failures + 1))
fi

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
