# Recorded sessions, made fresh by `exhibit run --record` (so that a field
# added to a type does not make a committed recording "another version"),
# then replayed: as it is (it passes, and --until prints the state), with its
# first frame removed by hand, cut short (a shorter run's frames with the
# longer run's final state) and against another module's scene; each of those
# must fail saying where it diverged.
#
#   cmake -DEXE=exhibit -DSTARTER=samples/starter -DOTHER=tests/player/run/scene.json -DWORK=dir -P recording.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_ok)
  execute_process(COMMAND ${EXE} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "exhibit ${ARGN}: exit ${code}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run_ok(run ${STARTER} --seconds 3 --record ${WORK}/full.scenario.json)
run_ok(run ${STARTER} --seconds 2 --record ${WORK}/short.scenario.json)
run_ok(test --strict --state ${WORK}/full.scenario.json)
if(NOT out MATCHES "^ok recorded run of [^\n]*\n  state [0-9a-f]+\n1 passed, 0 failed\n$")
  message(FATAL_ERROR "the recorded run does not replay:\n${out}")
endif()
run_ok(test --until 100 ${WORK}/full.scenario.json)
if(NOT out MATCHES "^ok [^\n]*\n  state at frame 100, hash [0-9a-f]+:\n    frame 100 time 3ffaaaaac2000000 random [0-9]+\n    object \"Main Camera\" #camera active")
  message(FATAL_ERROR "--until 100 does not print the state at frame 100:\n${out}")
endif()

file(READ ${WORK}/full.scenario.json full)
file(READ ${WORK}/short.scenario.json short)
set(frame "[0.016666668],\n    ")
string(FIND "${full}" "${frame}" at)
string(LENGTH "${frame}" length)
string(SUBSTRING "${full}" 0 ${at} head)
math(EXPR after "${at} + ${length}")
string(SUBSTRING "${full}" ${after} -1 tail)
file(WRITE ${WORK}/edited.scenario.json "${head}${tail}")
string(FIND "${short}" "\n  ]}}," cut)
string(SUBSTRING "${short}" 0 ${cut} head)
string(FIND "${full}" "\n  ]}}," cut)
string(SUBSTRING "${full}" ${cut} -1 tail)
file(WRITE ${WORK}/cut.scenario.json "${head}${tail}")
string(REGEX REPLACE "\"scene\": \"[^\"]*\"" "\"scene\": \"${OTHER}\"" other "${full}")
string(REGEX REPLACE "\n  {\"expect\": {[^\n]*}}," "" other "${other}")
file(WRITE ${WORK}/other.scenario.json "${other}")

foreach(case edited cut other)
  execute_process(COMMAND ${EXE} test --strict ${WORK}/${case}.scenario.json RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "${case}: expected exit 1, got ${code}\n${out}${err}")
  endif()
  set(${case} "${out}")
endforeach()
if(NOT edited MATCHES "\n  step 0: track frame 118 \\(frame 119\\): the replay went another way than the recording \\(state hash [0-9a-f]+, recorded [0-9a-f]+\\). 1 field differs: #intro:engine.Director.time: recorded 2, replayed 1.983333\n  step 2: expectState: the scene's state hash is [0-9a-f]+, expected [0-9a-f]+\n")
  message(FATAL_ERROR "a frame removed does not fail at the next check with the field:\n${edited}")
endif()
if(NOT cut MATCHES "^FAIL [^\n]*\n  step 2: expectState: the scene's state hash is [0-9a-f]+, expected [0-9a-f]+\n")
  message(FATAL_ERROR "a recording cut short does not fail its final state:\n${cut}")
endif()
if(NOT other MATCHES "\n  step 0: track: before its first frame the scene's state is not the recorded one \\(state hash [0-9a-f]+, recorded [0-9a-f]+\\): the recording was made with another module, or another version of this one\n")
  message(FATAL_ERROR "another module's scene does not fail before the first frame:\n${other}")
endif()
