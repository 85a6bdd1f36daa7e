# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUT, a C++ file defining `const char* NAME()` that returns the text of IN, so a data
# file under assets/ is read by the game without a file to find at run time.
# cmake -DIN=... -DOUT=... -DNAME=... -P EmbedText.cmake
file(READ "${IN}" text)
string(FIND "${text}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw string's end marker")
endif()
get_filename_component(source "${IN}" NAME)
file(WRITE "${OUT}.tmp"
  "// Made from ${source} at build time; edit that file, not this one.\n"
  "const char* ${NAME}() {\n    return R\"embedded(${text})embedded\";\n}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
