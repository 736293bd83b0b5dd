# Each case is a scratch source tree with one include that runs against the layers; the layer
# check must reject every one of them, and accept the tree once the include is gone.
set(cases
  "core/platform/clock.h|#include \"core/catalogue/file_entry.h\""
  "core/catalogue/entry.h|#include \"core/controller/list_controller.h\""
  "core/changers/shift.cpp|#include \"core/columns/cell_text.h\""
  "core/columns/cells.cpp|#include <QString>"
  "gui/changers/dialog.cpp|#include \"gui/app/main_window.h\""
  "gui/ui/wait.cpp|#include \"gui/changers/piece_field.h\"")
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  file(REMOVE_RECURSE ${SCRATCH})
  file(WRITE ${SCRATCH}/${file} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER_ROOT=${SCRATCH} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  if(result EQUAL 0)
    message(FATAL_ERROR "the layer check let through ${file}: ${line}")
  endif()
  file(WRITE ${SCRATCH}/${file} "#include <vector>\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER_ROOT=${SCRATCH} -P ${CHECK}
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the layer check refused a good ${file}: ${error}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
