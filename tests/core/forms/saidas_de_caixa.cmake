# Every leaving routine of a box goes through the form's one mechanism (Form::AoSairDaCaixa,
# src/core/forms/SaidaDeCaixa.cpp), which also runs it before every save route (a button pressed by
# the mouse or its mnemonic, Enter on the default button, the close question's save). A routine
# written on the focus-out event or on QLineEdit::editingFinished would run only when the focus moves,
# so a save from the keyboard would store what the box held before it was laid out or checked.
# Run by ctest as the test "saidas_de_caixa": cmake -DRAIZ=<src folder> -P saidas_de_caixa.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../linhas_proibidas.cmake")
proibe_linhas(MECANISMO "core/forms/SaidaDeCaixa.cpp"
              REGEX "QEvent::FocusOut|focusOutEvent|editingFinished"
              DICA "  (register the box's leaving routine with Form::AoSairDaCaixa)"
              FALHA "leaving routine(s) outside Form::AoSairDaCaixa"
              OK "source files leave their boxes through Form::AoSairDaCaixa")
