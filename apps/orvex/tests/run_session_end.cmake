# `orvex session` whose input ends (the server closed it: the tab went) exits
# 0 with nothing on its standard error, having sent its model first; once
# with no sheet open, once with the session monitor open.
get_filename_component(parent ${ROOT} DIRECTORY)
file(MAKE_DIRECTORY ${parent})
execute_process(COMMAND mktemp -d ${ROOT}.XXXXXX OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(case_empty "")
set(case_sheet "{\"t\":\"menu\",\"item\":\"m_mon.m_mon_session\",\"seq\":1}\n")
foreach(case empty sheet)
  file(WRITE ${root}/input_${case} "${case_${case}}")
  execute_process(
    COMMAND ${ORVEX} --root ${root} --now "2026-12-20 10:00:00" session
    INPUT_FILE ${root}/input_${case}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^{\"box\":null,\"frame\":")
    file(REMOVE_RECURSE ${root})
    string(SUBSTRING "${out}" 0 300 head)
    message(FATAL_ERROR "${case}: exit code ${rc}\n${head}\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${root})
