# `orvex open w_mon_session` exits 0 and prints the session list: its first
# line holds the list's first headers.
# The run's own application folder, ROOT.XXXXXX: runs side by side never share one.
get_filename_component(parent ${ROOT} DIRECTORY)
file(MAKE_DIRECTORY ${parent})
execute_process(COMMAND mktemp -d ${ROOT}.XXXXXX OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${ORVEX} --root ${root} open w_mon_session
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${root})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}${err}")
endif()
if(NOT out MATCHES "^Inst\tStatus\tEvent\tUser Name\t")
  message(FATAL_ERROR "no header line of the session list:\n${out}${err}")
endif()
