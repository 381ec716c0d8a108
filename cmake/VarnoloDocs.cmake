# The API reference: `cmake --build <dir> --target varnolo_docs` writes it to
# <dir>/docs/api/html/index.html with doxygen, from the public headers. Any
# warning (an undocumented public type or function among them) fails it.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  return()
endif()

set(VARNOLO_DOXYGEN_VERSION ${DOXYGEN_VERSION})
set(VARNOLO_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs/api)
set(VARNOLO_DOXYFILE ${PROJECT_BINARY_DIR}/docs/api/Doxyfile)
configure_file(${PROJECT_SOURCE_DIR}/docs/api/Doxyfile.in ${VARNOLO_DOXYFILE} @ONLY)
add_custom_target(varnolo_docs
  COMMAND ${DOXYGEN_EXECUTABLE} ${VARNOLO_DOXYFILE}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/docs/api
  COMMENT "API reference: ${VARNOLO_DOCS_OUTPUT}/html/index.html"
  VERBATIM)
