# The docs stand alone and are all reachable from their index (the
# player.docs_index CTest entry): every docs/*.md is linked from
# docs/README.md, and no page points at files outside the repository.
#
#   cmake -DDOCS=path/to/docs -P docs_index.cmake
file(READ ${DOCS}/README.md index)
file(GLOB pages RELATIVE ${DOCS} ${DOCS}/*.md)
set(problems "")
foreach(page ${pages})
  if(NOT page STREQUAL "README.md" AND NOT index MATCHES "\\(${page}\\)")
    string(APPEND problems "docs/${page} is not listed in docs/README.md: add a row such as | [${page}](${page}) | what it covers |\n")
  endif()
  file(STRINGS ${DOCS}/${page} lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "\\.\\./shared|/work/|shared/")
      string(APPEND problems "docs/${page}:${n}: points outside the repository (docs must stand alone): ${line}\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
