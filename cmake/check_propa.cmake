# Generates propa.lib and propkij.lib into OUT and compares them with the shipped files.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${GEN} ${SRC}/tools/gen_propa/components.csv ${SRC}/tools/gen_propa/kij-srk.csv
    ${SRC}/tools/gen_propa/kij-water.csv
    ${SRC}/tools/gen_propa/kij-water-rule.csv ${OUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gen_propa failed: ${rc}")
endif()
foreach(f propa.lib propkij.lib)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${SRC}/data/Lib/${f}
    RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "data/Lib/${f} differs from a fresh generation; run gen_propa")
  endif()
endforeach()
