# One library's layer check (see CMakeLists.txt here): cmake -DCONFIG=<file> -P check_layer.cmake
cmake_minimum_required(VERSION 3.20)
include(${CONFIG})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(flags -std=c++20 -E -o /dev/null)
foreach(dir ${INCLUDES})
  if(NOT dir IN_LIST IMPLICIT)
    list(APPEND flags -I${dir})
  endif()
endforeach()

function(folder_path folder out)
  if(folder STREQUAL "behaviour" OR folder STREQUAL "player")
    set(${out} ${folder} PARENT_SCOPE)
  elseif(folder STREQUAL "tools")
    set(${out} player/tools PARENT_SCOPE)
  else()
    set(${out} engine/${folder} PARENT_SCOPE)
  endif()
endfunction()

# Preprocesses a file including the given headers; sets <out> to the exit code
# and <out>_OUTPUT to what the compiler wrote.
function(preprocess name out)
  set(text "")
  foreach(header ${ARGN})
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  file(WRITE ${WORK_DIR}/${name}.cpp "${text}")
  execute_process(COMMAND ${COMPILER} ${flags} ${WORK_DIR}/${name}.cpp
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out} ${code} PARENT_SCOPE)
  set(${out}_OUTPUT "${output}" PARENT_SCOPE)
endfunction()

set(failures "")

# Its own headers, each on its own, see only what it links.
folder_path(${LIBRARY} own)
file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${own}/*.h)
foreach(header ${headers})
  string(MAKE_C_IDENTIFIER ${header} name)
  preprocess(own_${name} code ${header})
  if(NOT code EQUAL 0)
    string(APPEND failures "${header} does not build with the include roots of exhibit_${LIBRARY} "
                           "(it may include only ${REACH}):\n${code_OUTPUT}\n")
  endif()
endforeach()

foreach(folder ${CANDIDATES})
  folder_path(${folder} path)
  file(GLOB probe RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${path}/*.h)
  list(SORT probe)
  list(GET probe 0 probe)
  if(folder IN_LIST REACH)
    # A folder it links: found.
    preprocess(reach_${folder} code ${probe})
    if(NOT code EQUAL 0)
      string(APPEND failures "exhibit_${LIBRARY} links ${folder} but cannot include ${probe}:\n${code_OUTPUT}\n")
    endif()
  else()
    # Any other folder: not found, whatever its own includes.
    preprocess(beyond_${folder} code ${probe})
    string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${probe}")
    if(code EQUAL 0 OR NOT code_OUTPUT MATCHES "${pattern}'?:? (No such file or directory|file not found)")
      string(APPEND failures "exhibit_${LIBRARY} reaches ${path}, a folder it does not link: "
                             "#include \"${probe}\" should not be found:\n${code_OUTPUT}\n")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH headers count)
message("exhibit_${LIBRARY}: ${count} headers see only ${REACH}; every other folder is out of reach")
