# Helpers shared by the CMake files of the project.
#
# The core is built per folder as object libraries, so a test binary can link only the
# layers it needs (and keeps building while another layer is being worked on). nolv_core
# gathers every layer into the one static library the programs link.

set(NOLV_CORE_LAYERS "" CACHE INTERNAL "")

# nolv_layer(name dir...): object library from every .cpp below the given source folders.
function(nolv_layer name)
  set(srcs "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  set(NOLV_CORE_LAYERS ${NOLV_CORE_LAYERS} ${name} CACHE INTERNAL "")
endfunction()

# nolv_test(name LAYERS l1 l2 ... [QT]): one GoogleTest binary from tests/<dir>/*.cpp.
function(nolv_test name)
  cmake_parse_arguments(T "QT" "DIR" "LAYERS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # Each binary's own user folders (tests/sandbox/test_sandbox.cpp).
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/sandbox/test_sandbox.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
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
  # while -O2 over their macros adds a third to the time they take to compile.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
  target_compile_definitions(${name} PRIVATE
    NOLV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    NOLV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NOLV_APP_DIR="${NOLV_APP_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
