# Writes a manual page from a program's own --help, so that the page cannot
# drift from the program. TEMPLATE holds the hand-written parts (the name
# line, examples, see also); "@HELP@" in it stands for the sections made
# from the help text:
#   - the "Usage:" lines become SYNOPSIS, the text after them DESCRIPTION;
#   - each heading of the help ("Options:", "Commands:") becomes a section of
#     its own, its indented entries a list;
#   - a sentence "Exit codes: 0 done, 1 failed" becomes EXIT STATUS;
#   - with SUBCOMMANDS, each entry of "Commands:" is followed by what that
#     command's own --help adds (its options and arguments).
# The program runs with a scratch home and the offscreen platform, so that
# it touches no file of the user's and needs no display; paths below the
# scratch home are shown starting with "~".
#
#   cmake -DPROGRAM=<built program> -DNAME=<name as typed> -DTEMPLATE=<x.1.in>
#         -DOUTPUT=<x.1> -DVERSION=<version> -DDATE=<YYYY-MM-DD>
#         [-DSUBCOMMANDS=ON] [-DREQUIRED_SECTIONS=<"A,B">] -P helptoman.cmake
# REQUIRED_SECTIONS: sections the help must give (the build stops when the
# program's help loses one).
cmake_minimum_required(VERSION 3.25)

foreach(variable PROGRAM NAME TEMPLATE OUTPUT VERSION DATE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "helptoman: ${variable} is not set")
  endif()
endforeach()

set(scratch_home "${OUTPUT}.home")

# The help text of the program, or of one of its commands (ARGN: its words).
function(help_text out_var)
  file(REMOVE_RECURSE "${scratch_home}")
  file(MAKE_DIRECTORY "${scratch_home}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
            --unset=ORVANE_GLEBECRAFT_SETTINGS --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME
            --unset=XDG_CACHE_HOME --unset=XDG_RUNTIME_DIR --unset=DISPLAY --unset=WAYLAND_DISPLAY
            HOME=${scratch_home} QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
            ${PROGRAM} ${ARGN} --help
    WORKING_DIRECTORY "${scratch_home}"
    TIMEOUT 30
    RESULT_VARIABLE status
    OUTPUT_VARIABLE text
    ERROR_VARIABLE errors)
  file(REMOVE_RECURSE "${scratch_home}")
  if(NOT status STREQUAL "0" OR NOT text MATCHES "(^|\n)Usage: ")
    string(JOIN " " words ${NAME} ${ARGN})
    message(FATAL_ERROR "helptoman: \"${words} --help\" must print a \"Usage:\" line and "
                        "exit with 0; it gave ${status}:\n${text}${errors}")
  endif()
  string(REPLACE "${PROGRAM}" "${NAME}" text "${text}")
  string(REPLACE "${scratch_home}" "~" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Characters that CMake's lists would take apart stand in for themselves
# while the text is handled line by line.
function(split_lines text out_var)
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REPLACE "[" "@LBRACKET@" text "${text}")
  string(REPLACE "]" "@RBRACKET@" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

function(restore text out_var)
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(REPLACE "@LBRACKET@" "[" text "${text}")
  string(REPLACE "@RBRACKET@" "]" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Plain text as roff: backslashes and dashes escaped, no line taken for a
# request.
function(roff_text text out_var)
  restore("${text}" text)
  string(STRIP "${text}" text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    string(PREPEND text "\\&")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# A synopsis or a list entry's name: options and the leading words (the
# program, a command) in bold, the values to fill in in italics; brackets,
# commas, bars and dots stay upright. In an "Arguments" list every word is a
# value.
function(roff_words text values_only out_var)
  string(REGEX REPLACE " +" ";" tokens "${text}")
  set(leading ON)
  if(values_only)
    set(leading OFF)
  endif()
  set(result "")
  foreach(token IN LISTS tokens)
    set(before "")
    set(core "${token}")
    while(core MATCHES "^(@LBRACKET@|[|<(,])(.*)$")
      string(APPEND before "${CMAKE_MATCH_1}")
      set(core "${CMAKE_MATCH_2}")
    endwhile()
    set(after "")
    while(core MATCHES "^(.*)(@RBRACKET@|[]|>),.])$")
      string(PREPEND after "${CMAKE_MATCH_2}")
      set(core "${CMAKE_MATCH_1}")
    endwhile()
    roff_text("${before}" before)
    roff_text("${after}" after)
    roff_text("${core}" core_roff)
    if(core STREQUAL "")
      set(word "${before}${after}")
    elseif(core MATCHES "^-" AND NOT values_only)
      set(word "${before}\\fB${core_roff}\\fR${after}")
      set(leading OFF)
    elseif(leading AND core MATCHES "^[a-z][a-z0-9_-]*$")
      set(word "${before}\\fB${core_roff}\\fR${after}")
    else()
      set(word "${before}\\fI${core_roff}\\fR${after}")
      set(leading OFF)
    endif()
    string(APPEND result " ${word}")
  endforeach()
  string(STRIP "${result}" result)
  set(${out_var} "${result}" PARENT_SCOPE)
endfunction()

# The indentation of a line, in spaces.
function(indent_of line out_var)
  string(LENGTH "${line}" full)
  string(REGEX REPLACE "^ +" "" rest "${line}")
  string(LENGTH "${rest}" left)
  math(EXPR count "${full} - ${left}")
  set(${out_var} ${count} PARENT_SCOPE)
endfunction()

# The words that name a command in a "Commands:" entry ("heightmap export MAP
# OUT.png": "heightmap;export").
function(command_words entry out_var)
  restore("${entry}" entry)
  string(REGEX MATCH "^[a-z][a-z0-9-]*( [a-z][a-z0-9-]*)*" words "${entry}")
  string(REPLACE " " ";" words "${words}")
  set(${out_var} "${words}" PARENT_SCOPE)
endfunction()

# Renders one help text. MODE is "program" (sections of their own) or
# "command" (the part of a command's help that its entry in the program's
# list does not say already: no usage, no repeat of its summary, headings as
# labels). SUMMARY: that entry's description. Sets <prefix>_roff and
# <prefix>_exit (the EXIT STATUS list).
function(render text mode summary prefix)
  split_lines("${text}" lines)
  set(roff "")
  set(exit_status "")
  set(state prose)          # prose, usage, list
  set(section "")
  set(pending_paragraph OFF)
  set(described OFF)
  set(entry "")             # the open list entry: its name ...
  set(entry_text "")        # ... and its description
  set(item_indent -1)
  # A list entry is written out when the next one starts or the list ends.
  macro(close_entry)
    if(NOT entry STREQUAL "")
      set(values_only OFF)
      if(section MATCHES "^Arguments")
        set(values_only ON)
      endif()
      roff_words("${entry}" ${values_only} entry_roff)
      string(APPEND roff ".TP\n${entry_roff}\n")
      if(NOT entry_text STREQUAL "")
        roff_text("${entry_text}" entry_text_roff)
        string(APPEND roff "${entry_text_roff}\n")
      endif()
      if(SUBCOMMANDS AND mode STREQUAL "program" AND section MATCHES "^Commands")
        command_words("${entry}" words)
        help_text(command_help ${words})
        render("${command_help}" command "${entry_text}" sub)
        string(APPEND roff ".RS\n${sub_roff}.RE\n")
      endif()
      set(entry "")
      set(entry_text "")
    endif()
  endmacro()

  foreach(line IN LISTS lines)
    indent_of("${line}" indent)
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "")
      close_entry()
      if(state STREQUAL "list" OR state STREQUAL "usage")
        set(state prose)
      endif()
      set(pending_paragraph ON)
    elseif(indent EQUAL 0 AND line MATCHES "^Usage: (.*)$")
      close_entry()
      set(state usage)
      if(mode STREQUAL "program")
        roff_words("${CMAKE_MATCH_1}" OFF synopsis)
        string(APPEND roff ".SH SYNOPSIS\n${synopsis}\n")
      endif()
    elseif(state STREQUAL "usage" AND indent GREATER 0)
      if(mode STREQUAL "program")
        roff_words("${stripped}" OFF synopsis)
        string(APPEND roff ".br\n${synopsis}\n")
      endif()
    elseif(indent EQUAL 0 AND line MATCHES "^([A-Z][A-Za-z ]*):$")
      close_entry()
      set(section "${CMAKE_MATCH_1}")
      set(state list)
      set(item_indent -1)
      if(mode STREQUAL "program")
        string(TOUPPER "${section}" heading)
        string(APPEND roff ".SH ${heading}\n")
      else()
        string(APPEND roff ".PP\n${section}:\n")
      endif()
      set(pending_paragraph OFF)
    elseif(state STREQUAL "list" AND indent GREATER 0)
      if(item_indent LESS 0)
        set(item_indent ${indent})
      endif()
      if(indent GREATER item_indent)
        string(APPEND entry_text " ${stripped}")
      else()
        close_entry()
        if(stripped MATCHES "^(.*[^ ])  +([^ ].*)$")
          set(entry "${CMAKE_MATCH_1}")
          set(entry_text "${CMAKE_MATCH_2}")
        else()
          set(entry "${stripped}")
        endif()
      endif()
    else()
      # Prose. A command's first paragraph repeats the summary of its entry.
      close_entry()
      set(state prose)
      if(mode STREQUAL "command" AND section STREQUAL "" AND NOT described)
        string(REGEX REPLACE " +" " " normal "${stripped}")
        string(REGEX REPLACE " +" " " normal_summary "${summary}")
        string(STRIP "${normal_summary}" normal_summary)
        set(described ON)
        if(normal STREQUAL normal_summary)
          continue()
        endif()
      endif()
      if(stripped MATCHES "^(.*)Exit codes?: (.*)$")
        set(stripped "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "\\.$" "" codes "${CMAKE_MATCH_2}")
        string(REPLACE ", " ";" codes "${codes}")
        foreach(code IN LISTS codes)
          if(code MATCHES "^([0-9]+) (.*)$")
            roff_text("${CMAKE_MATCH_2}" meaning)
            string(APPEND exit_status ".TP\n.B ${CMAKE_MATCH_1}\n${meaning}\n")
          else()
            roff_text("${code}" meaning)
            string(APPEND exit_status ".PP\n${meaning}\n")
          endif()
        endforeach()
        string(STRIP "${stripped}" stripped)
        if(stripped STREQUAL "")
          continue()
        endif()
      endif()
      if(mode STREQUAL "program" AND NOT described)
        string(APPEND roff ".SH DESCRIPTION\n")
        set(described ON)
        set(pending_paragraph OFF)
      endif()
      if(pending_paragraph)
        string(APPEND roff ".PP\n")
        set(pending_paragraph OFF)
      endif()
      roff_text("${stripped}" prose_roff)
      string(APPEND roff "${prose_roff}\n")
    endif()
  endforeach()
  close_entry()
  set(${prefix}_roff "${roff}" PARENT_SCOPE)
  set(${prefix}_exit "${exit_status}" PARENT_SCOPE)
endfunction()

help_text(program_help)
render("${program_help}" program "" page)
set(HELP "${page_roff}")
if(NOT page_exit STREQUAL "")
  string(APPEND HELP ".SH EXIT STATUS\n${page_exit}")
endif()
string(REGEX REPLACE "\n$" "" HELP "${HELP}")

string(REPLACE "," ";" REQUIRED_SECTIONS "${REQUIRED_SECTIONS}")
foreach(section IN LISTS REQUIRED_SECTIONS)
  if(NOT HELP MATCHES "\n\\.SH ${section}\n")
    message(FATAL_ERROR "helptoman: the help of ${NAME} gives no ${section} section:\n"
                        "${program_help}")
  endif()
endforeach()

configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
