# The Debian package: library, headers, CMake package, pkg-config file and the
# demo in one .deb, installable with apt-get install ./<file>.deb.
if(NOT VARNOLO_INSTALL)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnolo)
set(CPACK_PACKAGE_VENDOR "Varnolo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "The varnolo program draws one shape four times through four OpenGL drawing
modes. The static library varnolo_linear gives vectors, 3x3 and 4x4 maps,
affine maps, rotations and inverses in double precision, each result fixed to
the last bit whatever flags the using program is compiled with. Programs use it
through find_package(Varnolo CONFIG) and the target Varnolo::linear, or through
pkg-config as varnolo. The static library varnolo_linear_portable is the same
library with its own sin, cos, tan, atan2, exp and log in place of the C
library's, so that its results are the same bits on every processor and
operating system: Varnolo::linear_portable, or varnolo-portable.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};varnolo;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnolo developers <developers@varnolo.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
# The runtime dependencies of the demo (GLFW, GLEW, OpenGL, the C++ runtime)
# are read from its binary by dpkg-shlibdeps, so they name the packages of the
# Debian release the package is built on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, pkg-config, g++ | clang")

include(CPack)
