# Builds the help folder "doc" beside the program: the generated pages
# ("internal htmldoc" run by the program on the plate example), the
# hand-written pages and pictures, the viewer script and Qt 5's help
# collection of the same pages. Run by the build with cmake -P:
#   PROGRAM, DOC, PAGES, EXAMPLE, WORK, ASSISTANT, QHELPGENERATOR,
#   NAMESPACE, FOLDER (the help set's virtual folder), STAMP.
cmake_minimum_required(VERSION 3.19)
foreach(_var PROGRAM DOC PAGES EXAMPLE WORK ASSISTANT QHELPGENERATOR NAMESPACE FOLDER STAMP)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "build-help-folder: ${_var} not given")
  endif()
endforeach()

file(REMOVE_RECURSE "${DOC}" "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# "database add" moves the working folder beside the data: the example is
# copied into the run's own folder, so nothing lands beside the sources.
file(COPY "${EXAMPLE}" DESTINATION "${WORK}")
get_filename_component(_example "${EXAMPLE}" NAME)
file(WRITE "${WORK}/help.pxc"
  "suppresserrordialog on\nexitonerror on\nproject new\n"
  "database add \"${_example}\"\ncase activeselect\ncase database \"${_example}\"\n"
  "internal htmldoc \"${DOC}\"\nexit\n")

# The dialogs' pictures are taken from the screen: without a display the
# program runs on a virtual one.
set(_run "${PROGRAM}" -c "${WORK}/help.pxc")
if("$ENV{DISPLAY}" STREQUAL "")
  find_program(_xvfb xvfb-run)
  if(NOT _xvfb)
    message(FATAL_ERROR "build-help-folder: no X display and no xvfb-run (package xvfb)")
  endif()
  set(_run "${_xvfb}" -a -s "-screen 0 1280x1024x24" ${_run})
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=xcb "CORVEXPELTA_HOME=${WORK}"
          "HOME=${WORK}" "XDG_CONFIG_HOME=${WORK}" ASAN_OPTIONS=detect_leaks=0 ${_run}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE _status OUTPUT_VARIABLE _output ERROR_VARIABLE _output
  TIMEOUT 300)
if(NOT _status EQUAL 0 OR NOT EXISTS "${DOC}/CorvexPelta.qhcp")
  message(FATAL_ERROR "build-help-folder: the program did not write the help set (${_status}):\n"
                      "${_output}")
endif()

file(GLOB _pages "${PAGES}/*.html")
file(COPY ${_pages} DESTINATION "${DOC}")
file(COPY "${PAGES}/images" DESTINATION "${DOC}")
set(CORVEX_HELP_NAMESPACE "${NAMESPACE}")
set(CORVEX_HELP_FOLDER "${FOLDER}")
set(CORVEX_ASSISTANT "${ASSISTANT}")
configure_file("${PAGES}/assistant.in" "${DOC}/assistant" @ONLY)
file(CHMOD "${DOC}/assistant" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

execute_process(
  COMMAND "${QHELPGENERATOR}" "${DOC}/CorvexPelta.qhcp" -o "${DOC}/CorvexPelta.qhc"
  WORKING_DIRECTORY "${DOC}"
  RESULT_VARIABLE _status OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(NOT _status EQUAL 0 OR NOT EXISTS "${DOC}/CorvexPelta.qhc")
  message(FATAL_ERROR "build-help-folder: qhelpgenerator failed (${_status}):\n${_output}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(TOUCH "${STAMP}")
