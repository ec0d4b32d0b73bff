# Makes a text for the Windows download: ASCII with CR LF line ends, as
# Notepad and cmd's `type` show it on every Windows.
#   cmake -DINPUT=FILE -DOUTPUT=FILE [-DMAN=PROGRAM] -P windows-text.cmake
# With MAN, INPUT is a manual page and the text is its rendering (in the C
# locale, so that man writes ASCII hyphens and quotes); otherwise INPUT is
# the text.
if(MAN)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C MANWIDTH=80 ${MAN} -l ${INPUT}
    OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${MAN} could not render ${INPUT}")
  endif()
else()
  file(READ ${INPUT} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
