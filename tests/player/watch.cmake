# `exhibit test --watch`: runs, waits, and runs again when a file of the
# module changes (the player.watch_* CTest entries). The module is copied to
# WORK; as soon as the command says it is watching, the scenario is edited so
# that the second run fails. POLL=1 checks the polling fallback.
#
#   cmake -DEXE=exhibit -DFIXTURE=tests/player/watch -DWORK=dir [-DPOLL=1] -P watch.cmake
file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK})
if(POLL)
  set(ENV{EXHIBIT_WATCH_POLL} 1)
  set(how polling)
else()
  set(how inotify)
endif()
set(edit "while IFS= read -r line; do printf '%s\\n' \"$line\"; case \"$line\" in watching*) sleep 0.2; sed -i 's/tick play/tick plai/' \"$1\";; esac; done")
execute_process(COMMAND ${EXE} test --watch --watch-runs 2 ${WORK}
                COMMAND sh -c "${edit}" sh ${WORK}/tick.scenario.json
                RESULTS_VARIABLE codes OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
set(shown "--- stdout\n${out}--- stderr\n${err}---")
list(GET codes 0 code)
if(NOT code STREQUAL "1")
  message(FATAL_ERROR "exit code ${code}, expected 1 (the second run fails)\n${shown}")
endif()
set(expected "^ok a tick is logged\n1 passed, 0 failed\nwatching 1 folder \\(${how}\\) for changes; Ctrl-C ends\n\n[^\n]*tick.scenario.json changed: running again\nFAIL a tick is logged\n  step 1: expectLog: expected \"tick plai\"[^\n]*\n.*0 passed, 1 failed\n$")
if(NOT out MATCHES "${expected}")
  message(FATAL_ERROR "no match for: ${expected}\n${shown}")
endif()
