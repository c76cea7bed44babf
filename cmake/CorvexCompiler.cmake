# Shared compiler set-up for every target of the project.

find_program(CORVEX_CCACHE ccache)
if(CORVEX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${CORVEX_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CORVEX_CCACHE}")
endif()

add_compile_options(-Wall -Wextra)

if(CORVEX_SANITIZE)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Collects the sources of one layer; CONFIGURE_DEPENDS so that a new file
# is picked up by the next build without touching the lists.
function(corvex_glob_sources out)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${ARGN})
  list(SORT _srcs)
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()
