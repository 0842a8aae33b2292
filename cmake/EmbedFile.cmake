# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Turns a file into a C++ byte array, so the program needs no file at run time:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<kName> -P EmbedFile.cmake
# defines vorb::<kName>Data and vorb::<kName>Size.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(inputName ${INPUT} NAME)
file(WRITE ${OUTPUT}
  "// Generated from ${inputName}; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "namespace vorb {\n"
  "extern const std::uint8_t ${NAME}Data[] = {${bytes}};\n"
  "extern const std::size_t ${NAME}Size = ${byteCount};\n"
  "}\n")
