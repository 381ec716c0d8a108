# Every setting of the build, in one place. The test command
# (scripts/run-tests.sh) sets each of the options explicitly, so whatever an
# earlier configuration left in the cache cannot drop a group of tests.

# A project that adds this one with add_subdirectory() gets the library alone
# unless it asks for the demo (which needs GLFW, GLEW and OpenGL).
option(VARNOLO_BUILD_DEMO "Build the OpenGL demonstration program" ${PROJECT_IS_TOP_LEVEL})
option(VARNOLO_BUILD_TESTS "Build the tests" ${PROJECT_IS_TOP_LEVEL})
option(VARNOLO_BUILD_GOLDEN "Build the golden-bits tool (no test framework needed)" ${VARNOLO_BUILD_TESTS})
option(VARNOLO_BUILD_FUZZERS "Build the libFuzzer targets of the library (clang only)" OFF)
set(VARNOLO_FUZZ_SECONDS 11 CACHE STRING "How long each fuzz target runs as a test, in seconds")

# The benchmarks are built by default when their three libraries are there.
find_package(benchmark QUIET)
find_package(glm QUIET)
find_package(Eigen3 3.3 QUIET NO_MODULE)
if(benchmark_FOUND AND glm_FOUND AND Eigen3_FOUND AND PROJECT_IS_TOP_LEVEL)
  set(VARNOLO_BENCHMARK_PACKAGES_FOUND ON)
else()
  set(VARNOLO_BENCHMARK_PACKAGES_FOUND OFF)
endif()
option(VARNOLO_BUILD_BENCHMARKS "Build the benchmarks against GLM and Eigen"
       ${VARNOLO_BENCHMARK_PACKAGES_FOUND})

option(VARNOLO_INSTALL "Make install rules and the Debian package" ${PROJECT_IS_TOP_LEVEL})
include(GNUInstallDirs)
set(VARNOLO_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Varnolo" CACHE STRING
    "Where the CMake package files go, relative to the prefix")
set(VARNOLO_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig" CACHE STRING
    "Where varnolo.pc and varnolo-portable.pc go, relative to the prefix")
