# The folder-to-folder include rules of the sources, checked at configure time: a file may include
# headers of its own folder and of the folders listed for it, nothing else of src/. The core never
# includes Qt. Run on its own (for the test that shows a wrong-way include fails):
#   cmake -DLAYER_ROOT=<a src folder> -P cmake/check_layers.cmake

cmake_minimum_required(VERSION 3.22)

# folder | folders it may include besides itself, separated by commas
set(STAMPWRIGHT_LAYERS
  "core/platform|"
  "core/catalogue|core/platform"
  "core/changers|core/platform,core/catalogue"
  "core/columns|core/platform,core/catalogue"
  "core/controller|core/platform,core/catalogue,core/changers,core/columns"
  "cli|core/platform,core/catalogue,core/changers,core/columns,core/controller,generated"
  "gui/ui|core/platform,core/catalogue,core/changers,core/columns,core/controller,generated"
  "gui/changers|core/platform,core/catalogue,core/changers,core/columns,core/controller,gui/ui,generated"
  "gui/app|core/platform,core/catalogue,core/changers,core/columns,core/controller,gui/ui,gui/changers,generated"
  "gui/tour|core/platform,core/catalogue,core/changers,core/columns,core/controller,gui/ui,gui/changers,gui/app,generated")

function(stampwright_check_layers root)
  file(GLOB_RECURSE files RELATIVE ${root} ${root}/*.h ${root}/*.cpp)
  set(problems "")
  foreach(f IN LISTS files)
    # The file's folder: the longest folder of the table that holds it.
    set(layer "")
    set(allowed "")
    foreach(row IN LISTS STAMPWRIGHT_LAYERS)
      string(REPLACE "|" ";" parts "${row}")
      list(GET parts 0 folder)
      list(LENGTH parts count)
      string(LENGTH "${folder}" folderLength)
      string(LENGTH "${layer}" layerLength)
      if(f MATCHES "^${folder}/" AND folderLength GREATER layerLength)
        set(layer ${folder})
        set(allowed "")
        if(count GREATER 1)
          list(GET parts 1 allowedText)
          string(REPLACE "," ";" allowed "${allowedText}")
        endif()
      endif()
    endforeach()
    if(layer STREQUAL "")
      string(APPEND problems "\n  ${f}: a folder the include rules do not know")
      continue()
    endif()
    file(STRINGS ${root}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(layer MATCHES "^core/" AND line MATCHES "[<\"]Q[A-Za-z]")
        string(APPEND problems "\n  ${f}: the core stays free of Qt: ${line}")
      endif()
      if(line MATCHES "\"((core|gui)/[a-z_]+|cli|generated)/")
        set(target ${CMAKE_MATCH_1})
        if(NOT target STREQUAL layer AND NOT target IN_LIST allowed)
          string(APPEND problems "\n  ${f} (${layer}) may not include ${target}: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Includes that run against the layers "
            "(platform <- catalogue <- {changers, columns} <- controller <- {gui, cli}; "
            "in the GUI ui <- changers <- app):${problems}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND LAYER_ROOT)
  stampwright_check_layers(${LAYER_ROOT})
endif()
