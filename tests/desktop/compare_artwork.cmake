# Redraws the artwork into OUTPUT and compares every file with the one in the repository.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${PYTHON} ${SCRIPT} --out ${OUTPUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the artwork script failed (${rc})")
endif()
foreach(file bitmap_1.png vn_icon.png desktop/icons/varnel-analyzer.svg
        desktop/icons/varnel-analyzer-48.png desktop/icons/varnel-analyzer-64.png
        desktop/icons/varnel-analyzer-128.png desktop/icons/varnel-analyzer-256.png)
  file(SHA256 ${EXPECTED}/${file} expected_hash)
  file(SHA256 ${OUTPUT}/${file} actual_hash)
  if(NOT expected_hash STREQUAL actual_hash)
    message(FATAL_ERROR "redrawn ${file} differs from the one in ${EXPECTED}")
  endif()
endforeach()
message(STATUS "the artwork script redraws every picture and icon byte for byte")
