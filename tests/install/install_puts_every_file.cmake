# Installs the build into a temporary prefix and checks what lands where: both programs, the
# desktop file (valid by desktop-file-validate, opening files and folders with %F), the
# application icon, the manual pages and the module that reads dates inside photos and videos,
# which the installed command line loads from there.
#   cmake -DBUILD=<build dir> -DFIXTURES=<date fixtures> -P install_puts_every_file.cmake
string(RANDOM LENGTH 10 suffix)
set(PREFIX /tmp/stampwright-install-${suffix})
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

foreach(file bin/stampwright bin/stampwright-cli share/applications/stampwright.desktop
             share/icons/hicolor/scalable/apps/stampwright.svg share/man/man1/stampwright-cli.1
             share/man/man1/stampwright.1)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(GLOB_RECURSE readers ${PREFIX}/lib*/stampwright/libstampwright-content-readers.so)
if(NOT readers)
  message(FATAL_ERROR "not installed: the date readers' module")
endif()
execute_process(COMMAND env TZ=UTC LC_ALL=C ${PREFIX}/bin/stampwright-cli from-contents --write
                        ${FIXTURES}/taken.jpg
                RESULT_VARIABLE ran OUTPUT_VARIABLE said ERROR_VARIABLE complained)
if(NOT ran EQUAL 0 OR NOT said MATCHES "2019")
  file(REMOVE_RECURSE ${PREFIX})
  message(FATAL_ERROR "the installed stampwright-cli reads no photo date: ${ran} ${said} ${complained}")
endif()
foreach(program stampwright stampwright-cli)
  execute_process(COMMAND ${PREFIX}/bin/${program} --version RESULT_VARIABLE ran
                  OUTPUT_VARIABLE said)
  if(NOT ran EQUAL 0 OR NOT said MATCHES "^stampwright")
    message(FATAL_ERROR "${program} --version: ${ran} ${said}")
  endif()
endforeach()

file(READ ${PREFIX}/share/applications/stampwright.desktop desktop)
if(NOT desktop MATCHES "\nExec=stampwright %F\n" OR NOT desktop MATCHES "\nIcon=stampwright\n")
  message(FATAL_ERROR "the desktop file does not start the program with %F and its icon")
endif()
find_program(VALIDATE desktop-file-validate)
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (scripts/install-deps.sh installs it)")
endif()
execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/stampwright.desktop
                RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()

file(READ ${PREFIX}/share/icons/hicolor/scalable/apps/stampwright.svg icon)
if(NOT icon MATCHES "<svg")
  message(FATAL_ERROR "the icon is not an SVG picture")
endif()
file(READ ${PREFIX}/share/man/man1/stampwright-cli.1 page)
if(NOT page MATCHES "\\.TH STAMPWRIGHT-CLI 1" OR NOT page MATCHES "match path" OR page MATCHES "@")
  message(FATAL_ERROR "the manual page of stampwright-cli is not filled in")
endif()
file(REMOVE_RECURSE ${PREFIX})
