# One reading for every multi-line box: code under src/ reads a multi-line box for what it stores only
# through Texto, and puts a text into one only through DefineTexto (core/forms/ControlesTag), which give
# back exactly what the box was given until its user changes it. Reading the box's own text any other way
# (toPlainText turns a stored CR LF into LF and a non-breaking space into a blank) or filling it around
# DefineTexto loses that. A line that reads what a box shows for its own sake (cursor positions, a
# printout, a spreadsheet of the lines shown) says so with the comment "as shown, not stored".
# Run by ctest as the test "caixas_multilinha": cmake -DRAIZ=<src folder> -P caixas_multilinha.cmake
cmake_minimum_required(VERSION 3.25)
set(_leitura "${RAIZ}/core/forms/ControlesTag.cpp")
if(NOT EXISTS "${_leitura}")
  message(FATAL_ERROR "no core/forms/ControlesTag.cpp under '${RAIZ}'")
endif()
file(GLOB_RECURSE _fontes "${RAIZ}/*.cpp" "${RAIZ}/*.h")
set(_erros 0)
foreach(f IN LISTS _fontes)
  if(f STREQUAL _leitura)
    continue()
  endif()
  file(STRINGS "${f}" _linhas REGEX "(to|set)PlainText|toRawText")
  foreach(l IN LISTS _linhas)
    if(l MATCHES "// as shown, not stored")
      continue()
    endif()
    file(RELATIVE_PATH _rel "${RAIZ}/.." "${f}")
    string(STRIP "${l}" _l)
    message(SEND_ERROR "${_rel}: ${_l}\n  read the box with Texto() and fill it with DefineTexto()")
    math(EXPR _erros "${_erros} + 1")
  endforeach()
endforeach()
if(_erros GREATER 0)
  message(FATAL_ERROR "${_erros} line(s) under src/ read or fill a multi-line box around Texto/DefineTexto")
endif()
list(LENGTH _fontes _n)
message(STATUS "${_n} files under src/ read and fill multi-line boxes through Texto and DefineTexto")
