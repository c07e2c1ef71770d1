# `orvex open w_mon_session` exits 0 and prints the session list: its first
# line holds the list's first headers.
file(REMOVE_RECURSE ${ROOT})
execute_process(
  COMMAND ${ORVEX} --root ${ROOT} open w_mon_session
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${out}${err}")
endif()
if(NOT out MATCHES "^Inst\tStatus\tEvent\tUser Name\t")
  message(FATAL_ERROR "no header line of the session list:\n${out}${err}")
endif()
