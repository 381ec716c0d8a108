# Installs the library as a package: headers, the two static libraries, a
# CMake package (find_package(Varnolo CONFIG) gives Varnolo::linear and
# Varnolo::linear_portable) and a pkg-config file for each (varnolo,
# varnolo-portable), plus the demo when it is built.
#
# The imported targets carry no compile options; Varnolo::linear_portable
# carries the definition VARNOLO_PORTABLE_MATH, by which a program can tell
# which library it is built with. The consumer needs none:
# the library's compiled sources are built without contraction, and the
# inline code of the headers forms every product that feeds a sum through
# linear_exact::product, which no flag can fuse, so any flags the consumer
# chooses give the same bits.

if(NOT VARNOLO_INSTALL)
  return()
endif()

include(CMakePackageConfigHelpers)

# Every file is in one component, which CPack installs by name: it then writes
# its own install_manifest_varnolo.txt, so a root-owned install_manifest.txt
# left by `sudo cmake --install` does not stop a later cpack.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME varnolo)

# Both <linearr4.h> and <varnolo/linearr4.h> then work for a consumer.
foreach(library varnolo_linear varnolo_linear_portable)
  target_include_directories(${library} PUBLIC
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/varnolo>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
set_target_properties(varnolo_linear PROPERTIES EXPORT_NAME linear)
set_target_properties(varnolo_linear_portable PROPERTIES EXPORT_NAME linear_portable)

install(TARGETS varnolo_linear varnolo_linear_portable EXPORT VarnoloTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

file(GLOB VARNOLO_PUBLIC_HEADERS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/lib/include/varnolo/*.h"
     "${PROJECT_SOURCE_DIR}/portable_math/include/varnolo/*.h")
install(FILES ${VARNOLO_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varnolo)
# The forms the public headers' inline operations take per compiler and target.
file(GLOB VARNOLO_DETAIL_HEADERS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/lib/include/varnolo/detail/*.h")
install(FILES ${VARNOLO_DETAIL_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/varnolo/detail)

install(EXPORT VarnoloTargets NAMESPACE Varnolo:: DESTINATION ${VARNOLO_INSTALL_CMAKEDIR})
configure_package_config_file(
  "${CMAKE_CURRENT_LIST_DIR}/VarnoloConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/VarnoloConfig.cmake"
  INSTALL_DESTINATION ${VARNOLO_INSTALL_CMAKEDIR})
# The interface may grow within a major version but is never changed incompatibly.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/VarnoloConfigVersion.cmake"
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/VarnoloConfig.cmake"
              "${PROJECT_BINARY_DIR}/VarnoloConfigVersion.cmake"
        DESTINATION ${VARNOLO_INSTALL_CMAKEDIR})

# The prefix is found from the .pc file's own place, so the file stays right
# whatever prefix it is installed to (cmake --install --prefix, the .deb).
if(IS_ABSOLUTE "${VARNOLO_INSTALL_PKGCONFIGDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}"
   OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  message(FATAL_ERROR "the .pc files need library, include and pkg-config directories relative to the prefix")
endif()
file(RELATIVE_PATH VARNOLO_PC_PREFIX_FROM_PCFILEDIR
     "/prefix/${VARNOLO_INSTALL_PKGCONFIGDIR}" "/prefix")
string(REGEX REPLACE "/$" "" VARNOLO_PC_PREFIX_FROM_PCFILEDIR "${VARNOLO_PC_PREFIX_FROM_PCFILEDIR}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/varnolo.pc.in" "${PROJECT_BINARY_DIR}/varnolo.pc" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/varnolo-portable.pc.in"
               "${PROJECT_BINARY_DIR}/varnolo-portable.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/varnolo.pc" "${PROJECT_BINARY_DIR}/varnolo-portable.pc"
        DESTINATION ${VARNOLO_INSTALL_PKGCONFIGDIR})

if(TARGET varnolo)
  install(TARGETS varnolo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
