# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, by the GNU directory names: the
# programs, the desktop entry, icon and metainfo, the manual pages and the
# documents with the licence texts. cmake/Package.cmake makes a .deb of it.
set(VORB_RELEASE_DATE "2026-12-23")
set(VORB_RELEASE_DATE_RFC2822 "Wed, 23 Dec 2026 12:00:00 +0000")
set(VORB_MAINTAINER "The Vorb developers <vorb@example.org>" CACHE STRING
    "Who the package names as its maintainer")
set(VORB_APP_ID "org.example.vorb" CACHE STRING
    "Reverse-DNS id of the desktop entry, icon and metainfo")
set(VORB_HOMEPAGE "https://vorb.example.org" CACHE STRING "The project's home page")
set(VORB_BUGTRACKER "${VORB_HOMEPAGE}/issues" CACHE STRING "Where faults are reported")
set(VORB_SCREENSHOT_URL "${VORB_HOMEPAGE}/screenshot.png" CACHE STRING
    "Where the metainfo's screenshot (docs/screenshot.png) is published")
set(VORB_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})

set(share ${CMAKE_BINARY_DIR}/share)

# The programs, all three at the top of the build tree as well.
foreach(program IN ITEMS vorb vorb-headless vorb-design)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Desktop entry, metainfo and icon, under the one id.
configure_file(assets/desktop/vorb.desktop.in ${share}/${VORB_APP_ID}.desktop @ONLY)
configure_file(assets/desktop/vorb.metainfo.xml.in ${share}/${VORB_APP_ID}.metainfo.xml @ONLY)
install(FILES ${share}/${VORB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${share}/${VORB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES assets/icons/vorb.svg DESTINATION ${icons}/scalable/apps RENAME ${VORB_APP_ID}.svg)
file(READ assets/icons/sizes iconSizes)
string(REGEX MATCHALL "[0-9]+" iconSizes "${iconSizes}")
foreach(size IN LISTS iconSizes)
  install(FILES assets/icons/vorb-${size}.png DESTINATION ${icons}/${size}x${size}/apps
          RENAME ${VORB_APP_ID}.png)
endforeach()

# Manual pages, compressed as the manual reader and the packages expect.
find_program(GZIP gzip REQUIRED)
set(manPages "")
foreach(page IN ITEMS vorb vorb-headless vorb-design)
  configure_file(docs/man/${page}.1.in ${share}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${share}/man/${page}.1.gz
    COMMAND ${GZIP} -9nf -k ${share}/man/${page}.1
    DEPENDS ${share}/man/${page}.1)
  list(APPEND manPages ${share}/man/${page}.1.gz)
endforeach()
add_custom_target(vorb_manual_pages ALL DEPENDS ${manPages})
install(FILES ${manPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Shell completion for vorb-design, written by the program from its own
# option tables, where each shell looks for a package's scripts.
if(TARGET vorb-design)
  set(completions "")
  foreach(shell_file IN ITEMS "bash|bash-completion/completions/vorb-design"
                              "zsh|zsh/vendor-completions/_vorb-design"
                              "fish|fish/vendor_completions.d/vorb-design.fish")
    string(REPLACE "|" ";" shell_file "${shell_file}")
    list(GET shell_file 0 shell)
    list(GET shell_file 1 file)
    get_filename_component(dir ${file} DIRECTORY)
    add_custom_command(OUTPUT ${share}/completion/${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${share}/completion/${dir}
      COMMAND vorb-design --completion ${shell} > ${share}/completion/${file}
      DEPENDS vorb-design)
    list(APPEND completions ${share}/completion/${file})
    install(FILES ${share}/completion/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/${dir})
  endforeach()
  add_custom_target(vorb_completions ALL DEPENDS ${completions})
endif()

# Documents: the README with the pages of docs/ it links to (and the pictures
# they show), the changes, the licence texts, and the copyright file that says
# which licence covers what.
# The changelog in the packages' own format goes beside them, compressed.
configure_file(assets/package/copyright.in ${share}/doc/copyright @ONLY)
configure_file(assets/package/changelog.in ${share}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${share}/doc/changelog.gz
  COMMAND ${GZIP} -9nf -k ${share}/doc/changelog
  DEPENDS ${share}/doc/changelog)
add_custom_target(vorb_changelog ALL DEPENDS ${share}/doc/changelog.gz)
install(FILES README.md CHANGELOG.md LICENSE ${share}/doc/copyright ${share}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSES/GPL-2.0-only.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/LICENSES)
# Every page of docs/ and the pictures they and the README show, so that the
# installed README's links hold.
file(GLOB VORB_DOC_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${VORB_DOC_PAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
