# A date is the day and time as written, with no time zone: the run time's value (rt::DataHora,
# rt::Now, rt::Date in src/core/text/Runtime.h, held in UTC). A date-time built in the local zone
# does not exist on the midnights Brazil's clocks went forward (04/11/2018) and compares hours away
# from every other date of the program, so no code under src/ builds one: this check fails on a
# QDateTime built with arguments, the local clock read, a conversion through the epoch, a zone named
# or changed, a date picker's value taken with its zone, or a QDateTime made empty (which is in the
# local zone) and given its day or time afterwards ("QDateTime d; d.setDate(x)", a member alike).
# Run by ctest as the test "datas_sem_fuso": cmake -DRAIZ=<src folder> -P datas_sem_fuso.cmake
# (-DESPERADO=n: the check's own test over a sample whose lines marked "// achado" are the n findings).
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${RAIZ}")
  message(FATAL_ERROR "no folder '${RAIZ}'")
endif()

# Each rule: name|regular expression|what to write instead.
set(_regras
  "relogio|QDateTime::currentDateTime[ \t]*\\(|the local clock: rt::Now() or rt::Date()"
  "epoca|QDateTime::(from|current)M?Secs(SinceEpoch)?|SecsSinceEpoch[ \t]*\\(|a date through the epoch takes the local zone: rt::DataHora of the day and time"
  "texto|QDateTime::fromString|text read in the local zone: QDate/QTime::fromString and rt::DataHora, or rt::CDate"
  "fuso|toLocalTime|toTimeSpec|setTimeSpec|toUTC|toOffsetFromUtc|Qt::LocalTime|Qt::UTC|Qt::OffsetFromUTC|QTimeZone|startOfDay|endOfDay|a zone named or changed: rt::DataHora builds the one date value"
  "construcao|QDateTime[ \t]*[({][ \t]*[^) \t}]|a date-time built here: rt::DataHora(day, time)"
  "declaracao|QDateTime[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({][ \t]*[A-Za-z_][A-Za-z0-9_:]*[ \t]*([(.,]|->)|a date-time built here: QDateTime x = rt::DataHora(day, time)"
  "seletor|(->|\\.)dateTime[ \t]*\\([ \t]*\\)|a date picker's value is in the local zone: rt::DataHora(picker->date(), picker->time())"
)

# Where rules do not apply, and why: file (from the folder above src/)|rules|reason.
set(_permitidos
  "src/core/text/Runtime.cpp|construcao fuso|rt::DataHora builds the program's one date value, held in UTC"
  "src/core/text/Runtime.cpp|relogio|rt::Now is the one reading of the local clock, kept as its date and time without the zone"
  "src/core/db/SqlDates.cpp|construcao fuso|the database layer stands alone (also in the engine's extension module) and builds the same value as rt::DataHora"
  "src/core/db/SqliteFunctions.cpp|relogio|the embedded engine's GETDATE() gives the machine's wall clock, as SQL Server's does; only its date and time fields are kept"
  "src/portal/users/frmGerEmails.cpp|epoca|a clock for the time between two progress updates; no date is built"
)

# An empty QDateTime is in the local zone, and so is the day or time it is given afterwards: the names
# declared empty (a variable or a member, in any file: "QDateTime d;", "QDateTime d{}", "= QDateTime()";
# the lines hold <PV> for a semicolon) are gathered first, and "name.setDate(" or "name.setTime(" on one of them is a finding.
set(_vazia_decl "QDateTime[ \t]+([A-Za-z_][A-Za-z0-9_]*([ \t]*,[ \t]*[A-Za-z_][A-Za-z0-9_]*)*)[ \t]*(<PV>|[({][ \t]*[)}]|=[ \t]*(QDateTime[ \t]*)?[({][ \t]*[)}])")
set(_vazia_auto "auto[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*QDateTime[ \t]*[({][ \t]*[)}]")
set(_vazia_uso "([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\.[ \t]*set(Date|Time)[ \t]*\\(")
set(_vazia_conselho "an empty QDateTime is in the local zone, and so is the day or time it is given: rt::DataHora(day, time)")

# One list element per line of a file: the characters a CMake list gives a meaning to are put aside.
function(le_linhas arquivo saida)
  file(READ "${arquivo}" _texto)
  string(REPLACE "\\" "<BS>" _texto "${_texto}")
  string(REPLACE ";" "<PV>" _texto "${_texto}")
  string(REPLACE "[" "<AC>" _texto "${_texto}")
  string(REPLACE "]" "<FC>" _texto "${_texto}")
  string(REPLACE "\n" ";" _linhas "${_texto}")
  set(${saida} "${_linhas}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _fontes "${RAIZ}/*.cpp" "${RAIZ}/*.h")
list(SORT _fontes)

set(_vazias)
foreach(f IN LISTS _fontes)
  le_linhas("${f}" _linhas)
  foreach(l IN LISTS _linhas)
    if(l MATCHES "^[ \t]*//" OR NOT l MATCHES "QDateTime")
      continue()
    endif()
    string(REGEX MATCHALL "${_vazia_decl}" _decls "${l}")
    foreach(d IN LISTS _decls)
      string(REGEX REPLACE "${_vazia_decl}" "\\1" _nomes "${d}")
      string(REGEX REPLACE "[ \t]" "" _nomes "${_nomes}")
      string(REPLACE "," ";" _nomes "${_nomes}")
      list(APPEND _vazias ${_nomes})
    endforeach()
    if(l MATCHES "${_vazia_auto}")
      list(APPEND _vazias "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _vazias)

set(_achados 0)
foreach(f IN LISTS _fontes)
  file(RELATIVE_PATH _rel "${RAIZ}/.." "${f}")
  le_linhas("${f}" _linhas)
  set(_n 0)
  foreach(l IN LISTS _linhas)
    math(EXPR _n "${_n} + 1")
    if(l MATCHES "^[ \t]*//")
      continue()
    endif()
    set(_regras_linha ${_regras})
    if(l MATCHES "\\.[ \t]*set(Date|Time)[ \t]*\\(")
      string(REGEX MATCHALL "${_vazia_uso}" _usos "${l}")
      foreach(u IN LISTS _usos)
        string(REGEX REPLACE "${_vazia_uso}" "\\1" _nome "${u}")
        if("${_nome}" IN_LIST _vazias)
          list(APPEND _regras_linha "vazia|${_nome}[ \t]*\\.[ \t]*set(Date|Time)[ \t]*\\(|${_vazia_conselho}")
          break()
        endif()
      endforeach()
    endif()
    foreach(r IN LISTS _regras_linha)
      string(REPLACE "|" ";" _partes "${r}")
      list(GET _partes 0 _nome)
      list(LENGTH _partes _tam)
      math(EXPR _ultimo "${_tam} - 1")
      list(GET _partes ${_ultimo} _conselho)
      list(REMOVE_AT _partes 0 ${_ultimo})
      string(JOIN "|" _expr ${_partes})
      if(NOT l MATCHES "${_expr}")
        continue()
      endif()
      set(_livre FALSE)
      foreach(p IN LISTS _permitidos)
        if(p MATCHES "^${_rel}\\|([a-z]+ )*${_nome}( [a-z]+)*\\|")
          set(_livre TRUE)
        endif()
      endforeach()
      if(NOT _livre)
        string(STRIP "${l}" _texto)
        string(REPLACE "<BS>" "\\" _texto "${_texto}")
        string(REPLACE "<PV>" ";" _texto "${_texto}")
        string(REPLACE "<AC>" "[" _texto "${_texto}")
        string(REPLACE "<FC>" "]" _texto "${_texto}")
        math(EXPR _achados "${_achados} + 1")
        if(NOT DEFINED ESPERADO)
          message(SEND_ERROR "${_rel}:${_n}: ${_conselho}\n    ${_texto}")
        elseif(NOT l MATCHES "// achado$")
          message(SEND_ERROR "${_rel}:${_n}: found on a line not marked as a finding\n    ${_texto}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(DEFINED ESPERADO)
  if(NOT _achados EQUAL ESPERADO)
    message(FATAL_ERROR "${_achados} finding(s), ${ESPERADO} expected")
  endif()
  message(STATUS "${_achados} finding(s), as expected")
elseif(_achados GREATER 0)
  message(FATAL_ERROR "${_achados} date-time(s) built in the local zone under src/")
else()
  list(LENGTH _fontes _total)
  message(STATUS "${_total} files under src/ build no date-time in the local zone")
endif()
