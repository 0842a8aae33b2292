# Turns the PSF1 font file into a C++ byte array.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
  "// Generated from the font file in assets/fonts; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "namespace vorb {\n"
  "extern const std::uint8_t kFontFileData[] = {${bytes}};\n"
  "extern const std::size_t kFontFileSize = ${byteCount};\n"
  "}\n")
