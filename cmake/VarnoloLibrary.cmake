# How every copy of the linear-algebra library is compiled: the installed
# library, the test copy built with NDEBUG, the fuzzing copy and any variant.
#
# Every result is fixed to the bit by the order of operations written in the
# sources, so the compiler must not fuse a*b+c into one rounding nor reorder
# anything: contraction off, no fast-math, and no SLP vectorizer on g++
# (g++ 12 emits fused add/subtract pairs from it even with contraction off).
# No link-time optimisation of these objects either: g++ 12 compiles LTO
# objects again at link time with the link's own contraction setting, so a
# program linking with -flto would fuse what -ffp-contract=off kept apart.
set(VARNOLO_EXACT_FP_FLAGS -ffp-contract=off -fno-fast-math -fno-lto)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VARNOLO_EXACT_FP_FLAGS -fno-tree-slp-vectorize)
endif()
# 32-bit x86 defaults to x87 arithmetic, which keeps intermediates in 80 bits
# and rounds them twice; SSE2 rounds each operation to double as elsewhere.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error x87
#endif
int main() { return 0; }" VARNOLO_DOUBLES_WITHOUT_X87)
if(NOT VARNOLO_DOUBLES_WITHOUT_X87)
  list(APPEND VARNOLO_EXACT_FP_FLAGS -msse2 -mfpmath=sse)
endif()

# varnolo_add_linear_library(<name> [OBJECT] SOURCES <file>...
#                            [COMPILE_DEFINITIONS <definition>...]
#                            [COMPILE_OPTIONS <option>...])
#
# A static library (an object library with OBJECT) of the given sources with
# the exact arithmetic flags above. The objects are position-independent, and -fno-semantic-interposition
# lets g++ still inline one library function into another (without it g++
# assumes a shared library's copy could be interposed). COMPILE_DEFINITIONS
# are public, so that the copy's users see them too (NDEBUG for the test
# copy); COMPILE_OPTIONS are added after the exact flags (instrumentation).
function(varnolo_add_linear_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "OBJECT" "" "SOURCES;COMPILE_DEFINITIONS;COMPILE_OPTIONS")
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_SOURCES)
    message(FATAL_ERROR "varnolo_add_linear_library(${name} SOURCES ...): "
                        "unexpected arguments '${ARG_UNPARSED_ARGUMENTS}' or no sources")
  endif()
  if(ARG_OBJECT)
    add_library(${name} OBJECT ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  # Public headers as <linearr3.h> and as <varnolo/linearr3.h>, as installed.
  # The linear sources' exact sums use the elementary functions' double-double
  # helpers (portable_math/src/portable_dd.h).
  target_include_directories(${name}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/lib/include/varnolo>
           $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/lib/include>
           $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/portable_math/include/varnolo>
           $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/portable_math/include>
    PRIVATE ${PROJECT_SOURCE_DIR}/lib/src ${PROJECT_SOURCE_DIR}/portable_math/src)
  target_compile_definitions(${name} PUBLIC ${ARG_COMPILE_DEFINITIONS})
  # The library's objects hold no fused multiply-add at all, which the
  # reproducibility matrix checks: the headers' leave for clang to fuse their
  # exact multiplies by linear_exact::unity (linear_exact.h) stays out of them.
  target_compile_definitions(${name} PRIVATE LINEAR_EXACT_LIBRARY_OBJECTS)
  # The sources name the library's own names inside its namespace alone.
  target_compile_definitions(${name} PRIVATE VARNOLO_NO_GLOBAL_NAMES)
  target_compile_options(${name} PRIVATE ${VARNOLO_EXACT_FP_FLAGS} -fno-semantic-interposition
                                         ${ARG_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE $<BUILD_INTERFACE:varnolo_warnings>)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
                        INTERPROCEDURAL_OPTIMIZATION OFF)
endfunction()

# Whether the portable functions are built twice, once with each error-free
# product (portable_math/src/portable_product.h): on x86-64 with g++ or clang, where the
# processor may or may not have FMA. Decided by the target, not by the flags,
# so that a build with -march=native gets the same two copies.
set(VARNOLO_PRODUCT_COPIES OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 8
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT EMSCRIPTEN)
  set(VARNOLO_PRODUCT_COPIES ON)
endif()

# varnolo_add_portable_math(<name> [SOURCES <file>...]
#                           PORTABLE_SOURCES <file>... | PORTABLE_OBJECTS_OF <other>
#                           [COMPILE_DEFINITIONS <definition>...])
#
# A static library as varnolo_add_linear_library makes, of SOURCES and the
# library's own elementary functions: PORTABLE_SOURCES (portable_product.cpp
# among them, which defines the public functions and is compiled into each
# library, and the sources of the functions' copies) or the copies already
# built for library <other>. With
# VARNOLO_PRODUCT_COPIES the portable sources are compiled twice, with
# -mno-fma (Dekker's product) and with -mfma (the fused one), and
# portable_product.cpp calls one copy: the fused one where the build enables
# FMA, else the one the processor allows, chosen once at run time.
function(varnolo_add_portable_math name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "PORTABLE_OBJECTS_OF"
                        "SOURCES;PORTABLE_SOURCES;COMPILE_DEFINITIONS")
  if(ARG_UNPARSED_ARGUMENTS OR NOT (ARG_PORTABLE_SOURCES OR ARG_PORTABLE_OBJECTS_OF))
    message(FATAL_ERROR "varnolo_add_portable_math(${name} PORTABLE_SOURCES ...): "
                        "unexpected arguments '${ARG_UNPARSED_ARGUMENTS}' or no sources")
  endif()
  set(objects ${name})
  if(ARG_PORTABLE_OBJECTS_OF)
    set(objects ${ARG_PORTABLE_OBJECTS_OF})
  else()
    set(choice ${ARG_PORTABLE_SOURCES})
    list(FILTER choice INCLUDE REGEX "/portable_product\\.cpp$")
    list(FILTER ARG_PORTABLE_SOURCES EXCLUDE REGEX "/portable_product\\.cpp$")
    set(copies split)
    set(split_options "")
    if(VARNOLO_PRODUCT_COPIES)
      set(copies split fused)
      set(split_options -mno-fma)
    endif()
    foreach(copy ${copies})
      set(options ${split_options})
      if(copy STREQUAL fused)
        set(options -mfma)
      endif()
      varnolo_add_linear_library(${name}_${copy} OBJECT SOURCES ${ARG_PORTABLE_SOURCES}
        COMPILE_DEFINITIONS ${ARG_COMPILE_DEFINITIONS} COMPILE_OPTIONS ${options})
    endforeach()
    set_property(TARGET ${name}_split PROPERTY VARNOLO_PRODUCT_CHOICE_SOURCE ${choice})
  endif()
  get_property(choice TARGET ${objects}_split PROPERTY VARNOLO_PRODUCT_CHOICE_SOURCE)
  set(copy_objects $<TARGET_OBJECTS:${objects}_split>)
  if(VARNOLO_PRODUCT_COPIES)
    list(APPEND copy_objects $<TARGET_OBJECTS:${objects}_fused>)
  endif()
  varnolo_add_linear_library(${name}
    SOURCES ${ARG_SOURCES} ${choice} ${copy_objects}
    COMPILE_DEFINITIONS ${ARG_COMPILE_DEFINITIONS})
  if(VARNOLO_PRODUCT_COPIES)
    target_compile_definitions(${name} PRIVATE VARNOLO_PRODUCT_COPIES)
  endif()
endfunction()
