# Every leaving routine of a box goes through the form's one mechanism (Form::AoSairDaCaixa,
# src/core/forms/SaidaDeCaixa.cpp), which also runs it before every save route (a button pressed by
# the mouse or its mnemonic, Enter on the default button, the close question's save). A routine
# written on the focus-out event or on QLineEdit::editingFinished would run only when the focus moves,
# so a save from the keyboard would store what the box held before it was laid out or checked.
# Run by ctest as the test "saidas_de_caixa": cmake -DRAIZ=<src folder> -P saidas_de_caixa.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${RAIZ}/core/forms")
  message(FATAL_ERROR "no core/forms folder under '${RAIZ}'")
endif()
set(_mecanismo "${RAIZ}/core/forms/SaidaDeCaixa.cpp")
file(GLOB_RECURSE _fontes "${RAIZ}/*.cpp" "${RAIZ}/*.h")
set(_erros 0)
foreach(f IN LISTS _fontes)
  if(f STREQUAL _mecanismo)
    continue()
  endif()
  file(STRINGS "${f}" _linhas REGEX "QEvent::FocusOut|focusOutEvent|editingFinished")
  foreach(l IN LISTS _linhas)
    file(RELATIVE_PATH _rel "${RAIZ}/.." "${f}")
    string(STRIP "${l}" l)
    message(SEND_ERROR "${_rel}: ${l}  (register the box's leaving routine with Form::AoSairDaCaixa)")
    math(EXPR _erros "${_erros} + 1")
  endforeach()
endforeach()
if(_erros GREATER 0)
  message(FATAL_ERROR "${_erros} leaving routine(s) outside Form::AoSairDaCaixa")
endif()
list(LENGTH _fontes _n)
message(STATUS "${_n} source files leave their boxes through Form::AoSairDaCaixa")
