# The golden-bits tool's sources, shared with the consumer project that
# builds it the way an outside program would. The tool is built once for each
# library; the shared sources are the same for both and compiled once.
set(VARNOLO_GOLDEN_SHARED_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/case_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_r3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_r4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_loops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_quaternion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_extreme_lengths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_maps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_projection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_quaternion_helpers.cpp
)
# These depend on the library's elementary functions (elementary.cpp) or on
# the constants of math_constants.h, which its users compute with them.
set(VARNOLO_GOLDEN_LIBRARY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/golden_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/elementary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_scalar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_vector_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/documented.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cases_composed.cpp
)
