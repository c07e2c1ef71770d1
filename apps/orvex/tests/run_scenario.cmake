# Runs one scenario script on the demo instance at a fixed time and compares
# its output with the .expected file beside it, exactly. The exit code must
# be 1 when the expected output holds an error line, else 0. A NAME.ini
# beside the script is the run's settings file (orvex.ini of its
# application folder). No desktop is there: a file the script opens is only
# recorded.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected_file ${dir}/${name}.expected)
# The run's own application folder, ROOT.XXXXXX: runs side by side never share one.
get_filename_component(parent ${ROOT} DIRECTORY)
file(MAKE_DIRECTORY ${parent})
execute_process(COMMAND mktemp -d ${ROOT}.XXXXXX OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
if(EXISTS ${dir}/${name}.ini)
  file(COPY_FILE ${dir}/${name}.ini ${root}/orvex.ini)
endif()
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
execute_process(
  COMMAND ${ORVEX} --root ${root} --now "2026-12-27 10:00:00" run ${SCRIPT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(NOT EXISTS ${expected_file})
  message(FATAL_ERROR "no ${expected_file}; the output was:\n${out}${err}")
endif()
file(READ ${expected_file} expected)
if(NOT out STREQUAL expected)
  file(WRITE ${root}.actual "${out}")
  execute_process(COMMAND diff -u ${expected_file} ${root}.actual OUTPUT_VARIABLE diff)
  file(REMOVE_RECURSE ${root})
  message(FATAL_ERROR "output differs from ${expected_file} (actual in ${root}.actual):\n${diff}${err}")
endif()
string(FIND "${expected}" "\nerror: " at)
string(FIND "${expected}" "error: " first)
if(at GREATER -1 OR first EQUAL 0)
  set(want 1)
else()
  set(want 0)
endif()
file(REMOVE_RECURSE ${root})
if(NOT rc STREQUAL want)
  message(FATAL_ERROR "exit code ${rc}, expected ${want}\n${err}")
endif()
