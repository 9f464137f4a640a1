# Installs the npm package mdb-reader into NODE_DIR, unless an earlier run did so already.
if(EXISTS "${NODE_DIR}/node_modules/mdb-reader/package.json")
  return()
endif()
find_program(NPM npm REQUIRED)
execute_process(
  COMMAND "${NPM}" install --no-audit --no-fund --prefix "${NODE_DIR}" mdb-reader@3.2.0
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm could not install mdb-reader into ${NODE_DIR}")
endif()
