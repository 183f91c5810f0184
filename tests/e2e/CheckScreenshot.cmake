# Runs the game for a few windowed frames with --screenshot and checks the PNG it leaves behind.
#   cmake -DCARGAME=<program> -DDATA_DIR=<folder> -DSHOT=<file.png> -P CheckScreenshot.cmake
file(REMOVE ${SHOT})
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(COMMAND ${CARGAME} --screenshot ${SHOT} --frames 5 --size 320x200 --data-dir ${DATA_DIR}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cargame --screenshot exited with ${status}")
endif()
if(NOT EXISTS ${SHOT})
    message(FATAL_ERROR "no screenshot at ${SHOT}")
endif()
# A PNG starts with its 8-byte signature and the IHDR chunk: width and height are big-endian at 16 and 20.
file(READ ${SHOT} signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${SHOT} is not a PNG (starts with ${signature})")
endif()
file(READ ${SHOT} size OFFSET 16 LIMIT 8 HEX)
if(NOT size STREQUAL "00000140000000c8")
    message(FATAL_ERROR "screenshot is not 320x200 (IHDR size bytes ${size})")
endif()
