# Writes OUT: a C++ source defining the bytes of IN as SYM (plus a NUL) and SYM_size.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\n#include <cstddef>\n"
  "extern const unsigned char ${SYM}[] = {\n${bytes}0x00};\n"
  "extern const std::size_t ${SYM}_size = ${size};\n")
