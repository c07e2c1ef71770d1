# orvex_layer(TARGET DEPS deps...)
# A layer is a shared library of the directory's *.cpp files, with one test
# executable of its tests/*.cpp files. A statement kept in a .sql file of the
# directory is compiled in as a header beside it (orvex_embed).
function(orvex_layer target)
  cmake_parse_arguments(L "" "" "DEPS;SOURCES;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND srcs ${L_SOURCES})
  if(NOT srcs)
    return()
  endif()
  add_library(${target} SHARED ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${L_DEPS})
  file(GLOB sql_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.sql)
  orvex_embed(TARGET ${target} FILES ${sql_files})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    orvex_test(${target}_tests SOURCES ${tests} LIBS ${target} ${L_TEST_LIBS})
  endif()
endfunction()

# orvex_sheet_library(NAME DEPS deps...)
# A sheet library (tolmar, sennic, halvard) is one shared library of the
# *.cpp files of its subsystem directories; each subsystem directory has one
# test executable of its tests/*.cpp files, linked against the library.
function(orvex_sheet_library name)
  cmake_parse_arguments(L "" "" "DEPS;TEST_LIBS" ${ARGN})
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(srcs)
  set(testdirs)
  foreach(d ${subdirs})
    if(IS_DIRECTORY ${d})
      file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp)
      list(APPEND srcs ${s})
      list(APPEND testdirs ${d})
    endif()
  endforeach()
  file(GLOB top CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND srcs ${top})
  if(NOT srcs)
    return()
  endif()
  add_library(${name} SHARED ${srcs})
  # A statement kept in a .sql file of a subsystem directory is compiled in
  # as a header beside it: tolmar/session_lock/d_mon_session.sql gives
  # "tolmar/session_lock/d_mon_session.sql.h" with `d_mon_session_sql`.
  file(GLOB sql_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.sql)
  orvex_embed(TARGET ${name} FILES ${sql_files})
  # The host loads it by name at run time, not through the linker.
  set_target_properties(${name} PROPERTIES PREFIX "lib" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  foreach(d ${testdirs})
    file(GLOB tests CONFIGURE_DEPENDS ${d}/tests/*.cpp)
    if(tests)
      get_filename_component(sub ${d} NAME)
      orvex_test(${name}_${sub}_tests SOURCES ${tests} LIBS ${name} ${L_TEST_LIBS})
    endif()
  endforeach()
endfunction()
