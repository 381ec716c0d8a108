# The golden-bits tool's sources, shared with the consumer project that
# builds it the way an outside program would.
set(VARNOLO_GOLDEN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/golden_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_scalar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_r3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_r4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_loops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_quaternion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/documented.cpp
)
