# Install rules (make install) and the Debian package (make deb, with CPack)
# of the window build. Everything installed lives in packaging/ but the
# binary and the samples.
include(GNUInstallDirs)

set(MODE13_APP_ID org.example.mode13)
set(MODE13_HOMEPAGE "https://mode13.example.org/" CACHE STRING "The project's home page")
set(MODE13_MAINTAINER "${MODE13_AUTHOR_CONTACT}" CACHE STRING "The Debian package's maintainer")
# This release's date, also in CHANGELOG.md and the AppStream release list.
set(MODE13_RELEASE_DATE 2026-12-26)
set(MODE13_RELEASE_DATE_RFC2822 "Sat, 26 Dec 2026 12:00:00 +0000")
set(MODE13_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/mode13)

# The text screen needs a console-setup font: Debian's, which the package
# depends on. There is no copy of our own to install in its place.
if(NOT EXISTS /usr/share/consolefonts/Uni2-VGA16.psf.gz)
  message(WARNING "The console font /usr/share/consolefonts/Uni2-VGA16.psf.gz is missing: "
                  "install console-setup-linux, or name a PSF font in MODE13_FONT")
endif()

# Manual pages and changelogs go in gzipped, as Debian's policy has them;
# -n keeps the archive free of the build's time.
set(MODE13_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/mode13.1.in ${MODE13_PACKAGING_OUT}/mode13.1 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian-changelog.in ${MODE13_PACKAGING_OUT}/changelog @ONLY)
set(MODE13_GZIPPED)
foreach(name mode13.1 changelog)
  add_custom_command(
    OUTPUT ${MODE13_PACKAGING_OUT}/${name}.gz
    COMMAND gzip -9nkf ${MODE13_PACKAGING_OUT}/${name}
    DEPENDS ${MODE13_PACKAGING_OUT}/${name}
    COMMENT "Compressing ${name}")
  list(APPEND MODE13_GZIPPED ${MODE13_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(mode13_packaging_files ALL DEPENDS ${MODE13_GZIPPED})

# Debian's hardening for what is installed: checked buffer functions (they
# need the optimiser) and a global offset table made read-only at start.
foreach(target mode13core mode13sdl mode13)
  target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endforeach()
target_link_options(mode13 PRIVATE LINKER:-z,relro,-z,now)

install(TARGETS mode13 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped binary (the package's) also loses the compilers' notes, as
# Debian's own tools strip it.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/mode13\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
file(GLOB MODE13_SAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/*.bmp
     ${CMAKE_SOURCE_DIR}/samples/*.pcx ${CMAKE_SOURCE_DIR}/samples/*.gif)
install(FILES ${MODE13_SAMPLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/mode13/samples)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/mode13.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${MODE13_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${MODE13_PACKAGING_OUT}/mode13.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/mode13.bash RENAME mode13
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${MODE13_PACKAGING_OUT}/changelog.gz
        DESTINATION ${MODE13_DOC_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides RENAME mode13
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mode13)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MODE13_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for 320 x 200 pictures in 256 colours")
# The summary is the synopsis line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "mode13 is a full-screen editor for pictures of 320 x 200 pixels in 256
colours, the resolution of VGA mode 13h. It loads PCX, BMP and GIF pictures,
shows them through ten palettes, scrambles, blurs, mirrors, zooms, doubles
and halves them, copies and pastes rectangles, edits four user palettes
entry by entry, and saves BMP and palette files. It runs in a window that
behaves like the PC it was made for, and headless under a script.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MODE13_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the libraries; the console font is data.
set(CPACK_DEBIAN_PACKAGE_DEPENDS console-setup-linux)
include(CPack)
