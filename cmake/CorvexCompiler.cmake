# Shared compiler set-up for every target of the project.

# ccache keyed on paths relative to the source root and without the build
# folder's name, so a fresh clone elsewhere on the machine reuses the cache of
# the last build. The settings travel with the launcher, so any build of the
# tree gets them, not only the test script.
find_program(CORVEX_CCACHE ccache)
if(CORVEX_CCACHE)
  set(_launcher "${CMAKE_COMMAND}" -E env
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
      "${CORVEX_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
elseif(NOT CORVEX_CCACHE_MISSING_SAID)
  message(STATUS "ccache not found: compiling without a cache")
  set(CORVEX_CCACHE_MISSING_SAID ON CACHE INTERNAL "")
endif()

# lld, else mold, else the system linker; the sanitizer test binaries are
# large and bfd links them slowly. lld comes first because mold 1.10 now and
# then lays out a read-only-after-relocation segment the loader refuses
# ("cannot apply additional memory protection after relocation").
if(NOT DEFINED CORVEX_LINKER)
  include(CheckCXXSourceCompiles)
  set(_linker "")
  foreach(candidate lld mold)
    set(CMAKE_REQUIRED_LINK_OPTIONS "-fuse-ld=${candidate}")
    check_cxx_source_compiles("int main() { return 0; }" CORVEX_HAVE_LD_${candidate})
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(CORVEX_HAVE_LD_${candidate})
      set(_linker "${candidate}")
      break()
    endif()
  endforeach()
  if(NOT _linker)
    message(STATUS "Neither mold nor lld found: linking with the default linker")
  endif()
  set(CORVEX_LINKER "${_linker}" CACHE STRING "Linker passed to -fuse-ld (empty: default)")
endif()
if(CORVEX_LINKER)
  add_link_options("-fuse-ld=${CORVEX_LINKER}")
endif()

add_compile_options(-Wall -Wextra)

if(CORVEX_SANITIZE)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # clang's UBSan also checks calls through a function pointer of another
  # type; the kit's generic container callbacks (void* for the object) are
  # all such calls. Off until they are given matching types.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fno-sanitize=function)
  endif()
  # Line tables are all a sanitizer report needs; full debug info costs a
  # sixth of the compile time.
  string(REPLACE "-g" "-g1" CMAKE_C_FLAGS_DEBUG "${CMAKE_C_FLAGS_DEBUG}")
  string(REPLACE "-g" "-g1" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
endif()

# The sanitizer build spends two thirds of a library's compile on -O1, and
# the tests run most of the kit's and the program's code only a few times:
# those layers compile at -O0 (about three times faster; their tests and fuzz
# targets run about a third slower). The engine keeps -O1: its tests and
# fuzz targets run its loops hard enough that -O0 would cost more test time
# than it saves compile time. A later -O wins, so this overrides the -O1
# above for the target's own sources only.
function(corvex_sanitizer_compile_light target)
  if(CORVEX_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# Collects the sources of one layer; CONFIGURE_DEPENDS so that a new file
# is picked up by the next build without touching the lists.
function(corvex_glob_sources out)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${ARGN})
  list(SORT _srcs)
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

include(CorvexUnity)
