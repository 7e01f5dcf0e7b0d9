# Runs fit_water_kij.py into OUT and compares what it writes with the shipped tables: a change
# of a component's constants or of a measured figure cannot leave the coefficients stale.
file(REMOVE_RECURSE ${OUT})
execute_process(
  COMMAND ${PYTHON} ${SRC}/tools/gen_propa/fit_water_kij.py ${OUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fit_water_kij.py failed: ${rc}")
endif()
foreach(f water-alpha.csv kij-water.csv kij-water-checks.csv kij-water-rule.csv kij-srk.csv
          ice-line-kij.csv)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${SRC}/tools/gen_propa/${f}
    RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "tools/gen_propa/${f} differs from a fresh fit; run fit_water_kij.py")
  endif()
endforeach()
