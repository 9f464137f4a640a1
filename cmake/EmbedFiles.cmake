# Writes OUTPUT, a C++ file that holds each of the files INPUTS (a ;-list) as a byte array named after its
# file (vexlor-16.png becomes kVexlor16Png), with its size. Run as: cmake -DOUTPUT=... -DINPUTS=... -P EmbedFiles.cmake
set(text "// Written by cmake/EmbedFiles.cmake from the files it names; do not edit.\n#include <cstddef>\n\n")
foreach(input IN LISTS INPUTS)
  get_filename_component(name "${input}" NAME)
  string(REGEX REPLACE "[^A-Za-z0-9]+" ";" words "${name}")
  set(symbol "k")
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND symbol "${first}${rest}")
  endforeach()
  file(READ "${input}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND text "extern const unsigned char ${symbol}[] = {${bytes}};\n"
                     "extern const std::size_t ${symbol}Size = sizeof(${symbol});\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
