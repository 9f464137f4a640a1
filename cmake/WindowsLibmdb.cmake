# A cross build for Windows takes libmdb from the mdbtools source archive (Debian has no MinGW build of
# it): it is built statically into the build folder at the first configure, and found through its
# pkg-config file. A native build (MSYS2) uses the installed mdbtools package instead.
if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()
set(VEXLOR_MDBTOOLS_ARCHIVE "${PROJECT_SOURCE_DIR}/../shared/third_party/mdbtools-1.0.0.tar.gz"
  CACHE FILEPATH "The mdbtools 1.0.0 source archive libmdb is built from")
set(VEXLOR_MDBTOOLS_PREFIX "${CMAKE_BINARY_DIR}/mdbtools-prefix")
if(NOT EXISTS "${VEXLOR_MDBTOOLS_PREFIX}/lib/libmdb.a")
  message(STATUS "Building libmdb from ${VEXLOR_MDBTOOLS_ARCHIVE}")
  execute_process(
    COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/build-libmdb-mingw" "${VEXLOR_MDBTOOLS_ARCHIVE}"
      "${VEXLOR_MDBTOOLS_PREFIX}" "${CMAKE_BINARY_DIR}/mdbtools-source"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "libmdb could not be built from ${VEXLOR_MDBTOOLS_ARCHIVE}")
  endif()
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${VEXLOR_MDBTOOLS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# The prefix lies outside the toolchain's root, where the cross build looks for libraries.
list(APPEND CMAKE_FIND_ROOT_PATH "${VEXLOR_MDBTOOLS_PREFIX}")
