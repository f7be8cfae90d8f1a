# Checks that docs/components.md is what `exhibit types --markdown` prints
# now (the player.components_doc CTest entry).
#
#   cmake -DEXE=path/to/exhibit -DDOC=docs/components.md -P components_doc.cmake
execute_process(COMMAND ${EXE} types --markdown RESULT_VARIABLE rc OUTPUT_VARIABLE now ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exhibit types --markdown failed (exit ${rc}):\n${err}")
endif()
if(EXISTS ${DOC})
  file(READ ${DOC} written)
else()
  set(written "")
endif()
if(NOT now STREQUAL written)
  # The first line that differs, so the cause is plain.
  string(REPLACE "\n" ";" a "${written}")
  string(REPLACE "\n" ";" b "${now}")
  list(LENGTH a na)
  list(LENGTH b nb)
  set(i 0)
  set(where "")
  while(i LESS na AND i LESS nb)
    list(GET a ${i} la)
    list(GET b ${i} lb)
    if(NOT la STREQUAL lb)
      math(EXPR line "${i} + 1")
      string(SUBSTRING "${la}" 0 120 la)
      string(SUBSTRING "${lb}" 0 120 lb)
      set(where "first difference at line ${line}:\n  file: ${la}\n  now:  ${lb}\n")
      break()
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  message(FATAL_ERROR "docs/components.md is stale: the registered types changed since it was generated.\n"
                      "${where}Regenerate it with:\n  make docs\n"
                      "(In a rebase that stops on a conflict in docs/components.md, run `make docs`, then `git add docs/components.md`.)\n")
endif()
