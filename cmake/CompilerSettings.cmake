# Warnings for every target of the project; -Werror only where asked (CI).
add_library(vexlor_warnings INTERFACE)
target_compile_options(vexlor_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough)
if(VEXLOR_WERROR)
  target_compile_options(vexlor_warnings INTERFACE -Werror)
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
