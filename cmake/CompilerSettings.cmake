# Warnings for every target of the project; -Werror only where asked (CI).
add_library(vexlor_warnings INTERFACE)
target_compile_options(vexlor_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough)
if(VEXLOR_WERROR)
  target_compile_options(vexlor_warnings INTERFACE -Werror)
endif()

if(VEXLOR_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VEXLOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# vexlor_library(NAME SOURCES... [LIBS ...]) declares one layer's static library.
function(vexlor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE vexlor_warnings ${ARG_PRIVATE_LIBS})
endfunction()

# Where the operating system is reached differently, each layer has one file per platform, named
# after VEXLOR_OS: posix (Linux) or win32 (Windows).
if(WIN32)
  set(VEXLOR_OS win32)
  # The program needs no DLLs beyond Windows' own: the C++ run-time and winpthread are linked in.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Windows 7 and later; the headers' ANSI/wide switch stays off: we call the ...W functions by name.
  add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)
else()
  set(VEXLOR_OS posix)
endif()
