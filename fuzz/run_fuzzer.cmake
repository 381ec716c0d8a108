# Runs one fuzz target for a bounded time, as a test:
#   cmake -DFUZZER=<target> -DSEEDS=<seed dir> -DWORK_DIR=<dir> -DSECONDS=<n> -P run_fuzzer.cmake
# New inputs go into a fresh corpus directory under WORK_DIR, named first, so
# the committed seeds are only read; crash inputs land in WORK_DIR too. Any
# crash, sanitizer report, leak, time-out or memory excess fails the test.
foreach(var FUZZER SEEDS WORK_DIR SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzzer.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${SEEDS}")
  message(FATAL_ERROR "no seed corpus at ${SEEDS}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/corpus")
set(log "${WORK_DIR}/fuzz.log")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK_DIR}/ "${WORK_DIR}/corpus" "${SEEDS}"
  RESULT_VARIABLE status
  OUTPUT_FILE "${log}"
  ERROR_FILE "${log}")

file(READ "${log}" output)
get_filename_component(name "${FUZZER}" NAME)
string(REGEX MATCH "Done [0-9]+ runs in [0-9]+ second\\(s\\)" done "${output}")
if(NOT status EQUAL 0 OR done STREQUAL "")
  message("${output}")
  file(GLOB artifacts "${WORK_DIR}/crash-*" "${WORK_DIR}/leak-*" "${WORK_DIR}/timeout-*"
       "${WORK_DIR}/oom-*")
  message(FATAL_ERROR "${name} failed (exit status ${status}); inputs kept: ${artifacts}")
endif()
string(REGEX MATCH "stat::new_units_added: *[0-9]+" added "${output}")
message("${name}: ${done}; ${added}; log ${log}")
