# Runs the same seeded headless race twice on fresh player data and checks that it finishes and repeats.
#   cmake -DCARGAME=<program> -DDATA_DIR=<folder> -P RaceTwice.cmake
foreach(run 1 2)
    file(REMOVE_RECURSE ${DATA_DIR})
    execute_process(COMMAND ${CARGAME} --headless --race --seed 7 --autopilot --data-dir ${DATA_DIR}
        RESULT_VARIABLE status OUTPUT_VARIABLE out${run})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "run ${run}: cargame --race exited with ${status}:\n${out${run}}")
    endif()
endforeach()
string(REGEX MATCHALL "\\{\"place\":[0-9]" lines "${out1}")
list(LENGTH lines cars)
if(NOT cars EQUAL 4)
    message(FATAL_ERROR "expected one line per car (4), got ${cars}:\n${out1}")
endif()
if(NOT out1 STREQUAL out2)
    message(FATAL_ERROR "the same seed raced differently:\n${out1}\n---\n${out2}")
endif()
file(REMOVE_RECURSE ${DATA_DIR})
