# Unity batches that ccache can share between clones.
#
# CMake's own unity files include each source by its absolute path, so the
# same tree cloned into another folder hashes differently and never hits the
# cache. These batches include their sources by a path relative to the batch
# file, which stays the same wherever the tree lives as long as the build
# folder sits at the same place inside it.
#
# corvex_unity_sources(<out-var> <batch-name> <batch-size> <sources>...)
#   Sets <out-var> to the batch files to compile instead of <sources>.
#   Sources whose file name is listed in CORVEX_UNITY_EXCLUDE stay separate.
function(corvex_unity_sources out name batch)
  if(batch LESS_EQUAL 1)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/unity/${name}")
  file(MAKE_DIRECTORY "${dir}")
  set(result "")
  set(chunk "")
  set(count 0)
  set(index 0)
  set(written "")
  foreach(src IN LISTS ARGN)
    get_filename_component(fname "${src}" NAME)
    if(fname IN_LIST CORVEX_UNITY_EXCLUDE)
      list(APPEND result "${src}")
      continue()
    endif()
    file(RELATIVE_PATH rel "${dir}" "${src}")
    string(APPEND chunk "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL batch)
      _corvex_unity_write("${dir}/${name}_${index}.cpp" "${chunk}")
      list(APPEND result "${dir}/${name}_${index}.cpp")
      list(APPEND written "${name}_${index}.cpp")
      math(EXPR index "${index} + 1")
      set(chunk "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    _corvex_unity_write("${dir}/${name}_${index}.cpp" "${chunk}")
    list(APPEND result "${dir}/${name}_${index}.cpp")
    list(APPEND written "${name}_${index}.cpp")
  endif()
  # Batches left over from a longer list would otherwise linger unused.
  file(GLOB old "${dir}/*.cpp")
  foreach(f IN LISTS old)
    get_filename_component(fname "${f}" NAME)
    if(NOT fname IN_LIST written)
      file(REMOVE "${f}")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Rewrites a batch only when its text changes, so a reconfigure does not
# rebuild every batch.
function(_corvex_unity_write path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()
