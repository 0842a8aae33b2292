# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# `cpack` makes a Debian package of what cmake/Install.cmake installs, its
# dependencies worked out from the programs by dpkg-shlibdeps. Configure with
# -DCMAKE_INSTALL_PREFIX=/usr (the "package" preset does), so the paths the
# manual pages name are those the package installs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorb developers")
set(CPACK_PACKAGE_CONTACT "${VORB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-element matching section calculator")
set(CPACK_PACKAGE_DESCRIPTION
    "Vorb designs a three-element section between two resistive terminations at\n"
    "an operating frequency with a chosen working Q: a lowpass pi network and a\n"
    "highpass T network side by side, with their component values, the gain at\n"
    "harmonics and a free frequency, the return loss there, and a schematic of\n"
    "each, in a keyboard-driven 640 x 480 window.\n"
    "\n"
    "The package holds the window program vorb, the scripted driver\n"
    "vorb-headless, and the command vorb-design for real parts, sweeps, plots\n"
    "and files for other tools.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VORB_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# vorb-design's plots are drawn in DejaVu Sans; without it cairo takes
# whatever font fontconfig offers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
