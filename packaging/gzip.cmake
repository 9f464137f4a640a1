# cmake -DINPUT=file -DOUTPUT=file.gz -P gzip.cmake: compresses as Debian wants it, without name or time stamp.
execute_process(COMMAND gzip -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${INPUT}")
endif()
