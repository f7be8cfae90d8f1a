# Runs one command line of the exhibit command and checks what it did, for
# the player.* CTest entries (CTest alone can match output but not an exit
# code, and cannot say that nothing was written).
#
#   cmake -DEXE=path -DARGS="run|dir|--seconds|1" -DEXIT=0
#         [-DOUTPUT=exact stdout] [-DMATCH=regex] [-DNOMATCH=regex]
#         [-DWORKDIR=dir] [-DUNCHANGED=dir] -P expect_run.cmake
#
# ARGS separates arguments with '|'. MATCH and NOMATCH apply to stdout and
# stderr together. WORKDIR is emptied first and must be empty again after the
# run; UNCHANGED is a folder whose files must keep their names and times.
string(REPLACE "|" ";" args "${ARGS}")
if(NOT WORKDIR)
  set(WORKDIR ${CMAKE_CURRENT_BINARY_DIR})
else()
  file(REMOVE_RECURSE ${WORKDIR})
  file(MAKE_DIRECTORY ${WORKDIR})
endif()

function(listing dir out)
  file(GLOB_RECURSE files LIST_DIRECTORIES true ${dir}/*)
  set(text "")
  foreach(f ${files})
    file(TIMESTAMP ${f} t "%Y-%m-%d %H:%M:%S")
    string(APPEND text "${f} ${t}\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(UNCHANGED)
  listing(${UNCHANGED} before)
endif()
execute_process(COMMAND ${EXE} ${args} WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(shown "exhibit ${ARGS}\n--- stdout\n${out}--- stderr\n${err}---")

if(NOT "${rc}" STREQUAL "${EXIT}")
  message(FATAL_ERROR "exit code ${rc}, expected ${EXIT}\n${shown}")
endif()
if(DEFINED OUTPUT AND NOT "${out}" STREQUAL "${OUTPUT}")
  message(FATAL_ERROR "stdout is not exactly:\n${OUTPUT}\n${shown}")
endif()
if(MATCH AND NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "no match for: ${MATCH}\n${shown}")
endif()
if(NOMATCH AND "${out}${err}" MATCHES "${NOMATCH}")
  message(FATAL_ERROR "unexpected match for: ${NOMATCH}\n${shown}")
endif()
file(GLOB left ${WORKDIR}/* ${WORKDIR}/.*)
if(left)
  message(FATAL_ERROR "the run left files in its working folder: ${left}\n${shown}")
endif()
if(UNCHANGED)
  listing(${UNCHANGED} after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "files under ${UNCHANGED} changed:\n${before}\nnow\n${after}\n${shown}")
  endif()
endif()
