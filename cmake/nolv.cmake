# Helpers shared by the CMake files of the project.
#
# The core is built per folder as object libraries, so a test binary can link only the
# layers it needs (and keeps building while another layer is being worked on). nolv_core
# gathers every layer into the one static library the programs link. The rooms of the Qt
# program (src/ui/<room>) are layers built the same way, over Qt; nolv_ui gathers them.

set(NOLV_CORE_LAYERS "" CACHE INTERNAL "")
set(NOLV_UI_LAYERS "" CACHE INTERNAL "")
set(NOLV_LAYER_TARGETS "" CACHE INTERNAL "")

# What each link bound: every link writes its map with the cross-reference table beside its
# output (<output>.map; GNU ld, which both compilers call, puts the output's path for %), and
# scripts/check_layers.sh reads there which definition each reference of a layer's object took.
# The static libraries are thin, each member the object its compile made, so a map names a
# member by that object's path (two rooms both have an equip_edit.cpp.o).
add_link_options(LINKER:-Map=%.map LINKER:--cref LINKER:--no-print-map-discarded)
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

# Which folders of src/ each layer may include: cmake/layers.txt, also read by
# scripts/check_layers.sh.
set(NOLV_LAYERS_FILE ${CMAKE_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NOLV_LAYERS_FILE})

# nolv_layer_target(target dir [HEADERS]): target compiles the files of the layer of src/<dir>
# (with HEADERS, its one file of all the layer's headers). scripts/check_layers.sh judges every
# object by the layer of the target that compiled it: at the end of the configure step
# build/layer_targets.txt gets one line per such target, "target layer kind generated", where
# generated is what the build makes for it by name in the build folder (the file of all
# headers, or the folder of Qt's generated code).
function(nolv_layer_target target dir)
  cmake_parse_arguments(T "HEADERS" "" "" ${ARGN})
  set_target_properties(${target} PROPERTIES NOLV_LAYER_DIR ${dir})
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  if(T_HEADERS)
    set(line "${target} ${dir} headers layer_headers/${dir}.cpp")
  else()
    set(line "${target} ${dir} objects ${folder}/${target}_autogen")
  endif()
  set(NOLV_LAYER_TARGETS ${NOLV_LAYER_TARGETS} "${line}" CACHE INTERNAL "")
endfunction()

# Once every target of the project is known: writes build/layer_targets.txt, and links the
# objects of every target of a layer but a program (every layer of the core, every room, their
# files of all headers, nolv_app) into one relocatable object (build/layer_link/nolv_layers,
# lowest layer first, nothing of the system), whose map shows what each reference of every
# object binds to among the layers, also where no program links the object.
function(nolv_write_layer_targets)
  list(JOIN NOLV_LAYER_TARGETS "\n" text)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layer_targets.txt CONTENT "${text}\n" @ONLY)
  add_executable(nolv_layers)
  foreach(line IN LISTS NOLV_LAYER_TARGETS)
    string(REGEX REPLACE " .*" "" target "${line}")
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      target_sources(nolv_layers PRIVATE $<TARGET_OBJECTS:${target}>)
    endif()
  endforeach()
  set_target_properties(nolv_layers PROPERTIES LINKER_LANGUAGE CXX
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_link
    LINK_OPTIONS "-r;-nostdlib;LINKER:--strip-debug;LINKER:-Map=%.map;LINKER:--cref")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL nolv_write_layer_targets)

# nolv_layer_root(dir out): the include root of the layer of src/<dir>, made in the build folder:
# links to its own folder and to the folders its row of cmake/layers.txt names, nothing else.
# A file of the layer that includes a header of a layer above it ("hmb/hmb.h" or <hmb/hmb.h>)
# does not compile. The folder's path goes to out.
function(nolv_layer_root dir out)
  file(STRINGS ${NOLV_LAYERS_FILE} rows REGEX "^${dir}:")
  list(LENGTH rows count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "src/${dir} needs one row in cmake/layers.txt")
  endif()
  string(REGEX REPLACE "^[^:]*:" "" uses "${rows}")
  string(REGEX MATCHALL "[^ \t]+" uses "${uses}")
  string(REPLACE "/" "_" tag ${dir})
  set(root ${CMAKE_BINARY_DIR}/layer_include/${tag})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS dir uses)
    if(folder STREQUAL "Qt")
      continue()
    endif()
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder})
      message(FATAL_ERROR "cmake/layers.txt: src/${folder} is no folder")
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# nolv_layer(name dir [QT]): object library from every .cpp below src/<dir>, compiled with the
# layer's include root (nolv_layer_root); with QT, a room of the Qt program, compiled over Qt
# (and listed in NOLV_UI_LAYERS, else in NOLV_CORE_LAYERS). Beside it, <name>_headers compiles
# one file that includes every header below src/<dir> with the same root and is linked nowhere:
# so every header of the layer is read by the compiler in its own layer, and what it reads (the
# build's dependency log) and the symbols its inline code uses are judged by
# scripts/check_layers.sh. The file is build/layer_headers/<dir>.cpp.
function(nolv_layer name dir)
  cmake_parse_arguments(L "QT" "" "" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${srcs})
  nolv_layer_root(${dir} root)
  target_include_directories(${name} PRIVATE ${root})
  nolv_layer_target(${name} ${dir})
  if(L_QT)
    set(qt Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
    target_link_libraries(${name} PRIVATE ${qt})
    set(NOLV_UI_LAYERS ${NOLV_UI_LAYERS} ${name} CACHE INTERNAL "")
  else()
    set(qt "")
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    set(NOLV_CORE_LAYERS ${NOLV_CORE_LAYERS} ${name} CACHE INTERNAL "")
  endif()

  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
    ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
  list(SORT headers)
  set(text "// Every header of src/${dir}, read in its own layer (cmake/nolv.cmake, nolv_layer).\n")
  foreach(header IN LISTS headers)
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  set(all_headers ${CMAKE_BINARY_DIR}/layer_headers/${dir}.cpp)
  file(CONFIGURE OUTPUT ${all_headers} CONTENT "${text}" @ONLY)
  add_library(${name}_headers OBJECT ${all_headers})
  target_include_directories(${name}_headers PRIVATE ${root})
  target_link_libraries(${name}_headers PRIVATE ${qt})
  set_target_properties(${name}_headers PROPERTIES AUTOMOC OFF)
  # Linked nowhere, so built without optimisation, with line tables alone (the symbol check
  # names the header whose code breaks a layer; in DWARF 4, whose tables addr2line reads right
  # in an object); GCC emits every inline function there, so the symbol check sees what the
  # layer's inline code calls.
  target_compile_options(${name}_headers PRIVATE -O0 -g1 -gdwarf-4
    $<$<CXX_COMPILER_ID:GNU>:-fkeep-inline-functions>)
  nolv_layer_target(${name}_headers ${dir} HEADERS)
endfunction()

# nolv_test(name LAYERS l1 l2 ... [QT]): one GoogleTest binary from tests/<dir>/*.cpp.
function(nolv_test name)
  cmake_parse_arguments(T "QT" "DIR" "LAYERS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # Each binary's own user folders (tests/sandbox/test_sandbox.cpp).
  # What its tests read of a run's checks, where asked (tests/sandbox/check_reads.cpp).
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/sandbox/test_sandbox.cpp
    ${CMAKE_SOURCE_DIR}/tests/sandbox/check_reads.cpp)
  # The test files compiled eight to a unit: each of them alone read the precompiled headers
  # and emitted the same framework and Qt code again, three quarters of its time (a test
  # folder's binary compiles in a quarter to a tenth of the time). A name a test file keeps
  # to itself (an unnamed namespace) must therefore be unique across its folder, and no local
  # name of another file there may hide it (-Wshadow).
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  # The tests' set-up of records (tests/support), wherever the model is linked; ahead of the
  # layers' archives, which define what it calls.
  if(T_LAYERS MATCHES "^(.*;)?(nolv_model|core|ui)(;.*)?$")
    target_link_libraries(${name} PRIVATE nolv_test_support)
  endif()
  foreach(layer IN LISTS T_LAYERS)
    if(layer STREQUAL "core")
      target_link_libraries(${name} PRIVATE nolv_core)
    elseif(layer STREQUAL "ui")
      target_link_libraries(${name} PRIVATE nolv_ui nolv_core)
    else()
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:${layer}>)
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  # The tests' own files: their time goes in the layers they call, built as the program is,
  # while optimising their macros takes a third of the time they take to compile.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  # The test framework's headers, and Qt's widgets for the tests of the Qt program, read once
  # per binary instead of once per file: four seconds of a core test file, eight of a dialog
  # test, on one core without a compiler cache.
  target_precompile_headers(${name} PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
  if(T_LAYERS MATCHES "^(.*;)?ui(;.*)?$")
    target_precompile_headers(${name} PRIVATE <QtWidgets>)
  endif()
  # A precompiled header holds no timestamps of the files it read, so a compiler cache can keep
  # what it compiles (CMakeLists.txt sets the cache's matching sloppiness).
  target_compile_options(${name} PRIVATE
    $<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>)
  target_compile_definitions(${name} PRIVATE
    NOLV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    NOLV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NOLV_APP_DIR="${NOLV_APP_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
