# Fails when a source or header under FOLDERS ('|'-separated) includes a header by a path of its own making
# instead of from the project's root: a path with a ".." step or an absolute one, or a quoted path that is
# found beside the including file. Such a path reaches headers that the module's include folders do not
# (`#include "../view/Camera.h"` from the interface's folder), so it would slip past the module graph and the
# game's layers. On success it touches STAMP, if given, so that the build checks again only what changed.
string(REPLACE "|" ";" folders "${FOLDERS}")
set(offences)
foreach(folder ${folders})
  file(GLOB_RECURSE files "${folder}/*.h" "${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    get_filename_component(beside "${file}" DIRECTORY)
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*" "\\1;\\2" parts "${line}")
      list(GET parts 0 delimiter)
      list(GET parts 1 path)
      if(path MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE "${path}"
         OR (delimiter STREQUAL "\"" AND EXISTS "${beside}/${path}"))
        if(delimiter STREQUAL "<")
          set(closing ">")
        else()
          set(closing "\"")
        endif()
        # Indented, so that the message keeps each offence on one line.
        list(APPEND offences "  ${file}: #include ${delimiter}${path}${closing}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n" report)
  message(FATAL_ERROR "include a header by its path from the project's root (engine/..., src/...), not from "
                      "the including file:\n${report}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
