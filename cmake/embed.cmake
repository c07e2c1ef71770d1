# Text files compiled into a target: statements, the simulator's schema, the
# demo's program source. The program never reads the source tree at run
# time. Each generated header is written at build time, and written again
# when one of its files changes.
#
# orvex_embed(TARGET target FILES files...)
#   Each file F becomes the header "<F's path from the source root>.h",
#   holding F's text as `inline constexpr char <name>_<extension>[]`, where
#   name is F's name without its extension:
#   tolmar/session_lock/d_mon_session.sql gives
#   "tolmar/session_lock/d_mon_session.sql.h" with `d_mon_session_sql`.
#
# orvex_embed(TARGET target FILES files... LIST header variable)
#   The files together become the one header "header", holding in name order
#   each file's name and text as
#   `inline constexpr std::pair<const char*, const char*> variable[]`.
#
# orvex_embed(TARGET target FILES files... LIST header variable BASE folder)
#   The same, each file named by its path from `folder` ("xl/styles.xml"):
#   the parts of a file format kept as a tree of text files.
#
# The headers are the target's own (its include path); a file name that is
# no C++ name stops the configuration.
#
# Run as a script (cmake -DOUT=... -DFILES=... -DVARIABLE=... -DLIST=0|1
# -DROOT=... -P embed.cmake), it writes one header.

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED OUT)
  # A file's bytes as a C++ string literal, every byte a hex escape (so that
  # nothing in the text can end or change it: quotes, backslashes, line
  # ends, "??"), a line of the file a line of the literal.
  function(orvex_literal file out)
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" text "${hex}")
    string(REPLACE "\\x0a" "\\x0a\"\n    \"" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
  endfunction()

  set(shown)
  foreach(f ${FILES})
    file(RELATIVE_PATH rel "${ROOT}" "${f}")
    list(APPEND shown ${rel})
  endforeach()
  list(JOIN shown ", " shown)
  set(header "// Generated from ${shown}; do not edit.\n#pragma once\n\n")
  if(LIST)
    list(SORT FILES)
    string(APPEND header "#include <utility>\n\ninline constexpr std::pair<const char*, const char*> ${VARIABLE}[] = {\n")
    foreach(f ${FILES})
      get_filename_component(name "${f}" NAME)
      if(BASE)
        file(RELATIVE_PATH name "${BASE}" "${f}")
      endif()
      orvex_literal("${f}" literal)
      string(APPEND header "  {\"${name}\",\n    ${literal}},\n")
    endforeach()
    string(APPEND header "};\n")
  else()
    orvex_literal("${FILES}" literal)
    string(APPEND header "inline constexpr char ${VARIABLE}[] =\n    ${literal};\n")
  endif()
  # An unchanged header is left alone, so nothing is compiled again for it.
  if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
    if(old STREQUAL header)
      return()
    endif()
  endif()
  file(WRITE "${OUT}" "${header}")
  return()
endif()

set(ORVEX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
set(ORVEX_EMBED_DIR ${CMAKE_BINARY_DIR}/embedded)

function(orvex_embed)
  cmake_parse_arguments(E "" "TARGET;BASE" "FILES;LIST" ${ARGN})
  if(NOT E_FILES)
    return()
  endif()
  set(headers)
  if(E_LIST)
    list(GET E_LIST 0 rel)
    list(GET E_LIST 1 variable)
    list(SORT E_FILES)
    _orvex_embed_header(${ORVEX_EMBED_DIR}/${rel} ${variable} 1 "${E_FILES}" "${E_BASE}")
    list(APPEND headers ${ORVEX_EMBED_DIR}/${rel})
  else()
    foreach(f ${E_FILES})
      get_filename_component(stem ${f} NAME_WLE)
      get_filename_component(ext ${f} LAST_EXT)
      string(SUBSTRING "${ext}" 1 -1 ext)
      set(variable ${stem}_${ext})
      if(NOT variable MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        message(FATAL_ERROR "orvex_embed: ${f} gives no C++ name (${variable})")
      endif()
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
      _orvex_embed_header(${ORVEX_EMBED_DIR}/${rel}.h ${variable} 0 "${f}" "")
      list(APPEND headers ${ORVEX_EMBED_DIR}/${rel}.h)
    endforeach()
  endif()
  target_sources(${E_TARGET} PRIVATE ${headers})
  target_include_directories(${E_TARGET} PRIVATE ${ORVEX_EMBED_DIR})
endfunction()

function(_orvex_embed_header out variable list files base)
  file(RELATIVE_PATH shown ${CMAKE_BINARY_DIR} ${out})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DFILES=${files}" -DVARIABLE=${variable} -DLIST=${list}
            -DROOT=${CMAKE_SOURCE_DIR} "-DBASE=${base}"
            -P ${ORVEX_EMBED_SCRIPT}
    DEPENDS ${files} ${ORVEX_EMBED_SCRIPT}
    COMMENT "Embedding ${shown}"
    VERBATIM)
endfunction()
