# What an installation holds beyond the two programs, and the Debian package
# made from it (`cpack -G DEB` in the build folder).
#
# The package is made from whatever build folder it is run in; its programs are
# stripped on the way in (CPACK_STRIP_FILES), so a RelWithDebInfo build packages
# as small as a Release one. `cmake --install BUILD --strip` does the same for
# a plain installation.

# Desktop integration: the menu entry, the icons, the ".wmr" type, the
# AppStream description, the help page (found by the program in
# ../share/wymiarnia next to its bin folder) and the sample drawing.
# The AppStream id is the packager's to choose (-DWYMIARNIA_ID=org.example.Wymiarnia):
# a reverse domain name the packager controls. The default names no real domain.
# The desktop entry and the icon are named after it, as AppStream asks.
set(WYMIARNIA_ID "pl.wymiarnia.wymiarnia" CACHE STRING "The AppStream id of the desktop application")
# The project's web page, the packager's as well; the default is a reserved name.
set(WYMIARNIA_STRONA "https://wymiarnia.invalid/" CACHE STRING "The package's Homepage")
# The program tells the desktop which entry its windows belong to.
if(TARGET wymiarnia)
  target_compile_definitions(wymiarnia PRIVATE WYMIARNIA_ID="${WYMIARNIA_ID}")
endif()
# data/ holds the files under the default names; the installed copies carry the id.
function(zainstaluj_z_id ZRODLO CEL FOLDER)
  file(READ ${CMAKE_SOURCE_DIR}/${ZRODLO} tresc)
  string(REPLACE "pl.wymiarnia.wymiarnia" "${WYMIARNIA_ID}" tresc "${tresc}")
  string(REPLACE "Icon=wymiarnia" "Icon=${WYMIARNIA_ID}" tresc "${tresc}")
  string(REPLACE "<generic-icon name=\"wymiarnia\"/>" "<icon name=\"${WYMIARNIA_ID}\"/>" tresc "${tresc}")
  string(REPLACE "<launchable type=\"desktop-id\">wymiarnia.desktop</launchable>"
                 "<launchable type=\"desktop-id\">${WYMIARNIA_ID}.desktop</launchable>" tresc "${tresc}")
  string(REPLACE "https://wymiarnia.invalid/" "${WYMIARNIA_STRONA}" tresc "${tresc}")
  file(WRITE ${CMAKE_BINARY_DIR}/pakiet/${CEL} "${tresc}")
  install(FILES ${CMAKE_BINARY_DIR}/pakiet/${CEL} DESTINATION ${FOLDER})
endfunction()
zainstaluj_z_id(data/wymiarnia.desktop ${WYMIARNIA_ID}.desktop ${CMAKE_INSTALL_DATADIR}/applications)
zainstaluj_z_id(data/wymiarnia.metainfo.xml ${WYMIARNIA_ID}.metainfo.xml ${CMAKE_INSTALL_DATADIR}/metainfo)
zainstaluj_z_id(data/wymiarnia-mime.xml wymiarnia.xml ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES data/icons/wymiarnia.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${WYMIARNIA_ID}.svg)
install(FILES data/icons/wymiarnia.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME ${WYMIARNIA_ID}.png)
install(FILES docs/wymiarnia.html docs/wymiarnia.en.html data/dom.jpg DESTINATION ${CMAKE_INSTALL_DATADIR}/wymiarnia)

# Manual pages and the changelog, compressed as Debian wants them: gzip -n keeps
# no name or time, so the same sources give the same package.
find_program(GZIP gzip REQUIRED)
set(skompresowane "")
foreach(strona wymiarnia.1 wymiarnia-zestawienie.1)
  set(wynik ${CMAKE_BINARY_DIR}/man/${strona}.gz)
  add_custom_command(OUTPUT ${wynik}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/docs/man/${strona} > ${wynik}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${strona} VERBATIM)
  list(APPEND skompresowane ${wynik})
  install(FILES ${wynik} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(zmiany ${CMAKE_BINARY_DIR}/pakiet/changelog.gz)
add_custom_command(OUTPUT ${zmiany}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/pakiet
  COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/data/changelog > ${zmiany}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog VERBATIM)
add_custom_target(strony_podrecznika ALL DEPENDS ${skompresowane} ${zmiany})
install(FILES ${zmiany} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wymiarnia)
install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wymiarnia)

# ---- the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wymiarnia)
set(CPACK_PACKAGE_VENDOR "The Wymiarnia developers")
# Whoever builds a package for others names themselves here (-DWYMIARNIA_OPIEKUN=...);
# the default is a reserved, never-delivered address, not a contact.
set(WYMIARNIA_OPIEKUN "The Wymiarnia developers <wymiarnia@wymiarnia.invalid>"
    CACHE STRING "The Debian package's maintainer: name <address>")
set(CPACK_PACKAGE_CONTACT "${WYMIARNIA_OPIEKUN}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${WYMIARNIA_STRONA}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quantity take-off from construction drawings")
# The extended description; CPack puts the summary above it as the synopsis
# and indents every line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Wymiarnia measures rooms, walls and openings on construction drawings: a
photographed or scanned plan, or one page of a PDF drawing. A plan marked on
the picture, even one seen in perspective, is calibrated with two known
dimensions; rulers, rectangles, polygons and polylines inside it are measured
in metres and square metres, openings subtracted from rooms.
.
The values are listed in a tree, exported as CSV, JSON or a PDF report
(also without a window, by wymiarnia-zestawienie), and can be dropped onto
the bill of quantities of a cost-estimating program on the same desktop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# MuPDF is linked statically (Debian ships it as archives only): the package
# names the source it was built from, as Debian's policy asks. CPack has no
# field for it, so it rides on the line before.
execute_process(COMMAND dpkg-query -W "-f=\${source:Package}=\${source:Version}" libmupdf-dev
                OUTPUT_VARIABLE mupdf_zrodlo OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(mupdf_zrodlo MATCHES "^([^=]+)=(.+)$")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional\nBuilt-Using: ${CMAKE_MATCH_1} (= ${CMAKE_MATCH_2})")
else()
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
endif()
# The libraries the programs link, as dpkg-shlibdeps finds them; the help page
# opens in the desktop's browser, the .wmr type needs the MIME database, and
# xdg-open without a desktop reads that database only through mimetype (file
# alone sees a 7z archive).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils, shared-mime-info, libfile-mimeinfo-perl")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
include(CPack)
