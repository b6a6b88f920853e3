# One reading for every multi-line box: code under src/ reads a multi-line box for what it stores only
# through Texto, and puts a text into one only through DefineTexto (core/forms/ControlesTag), which give
# back exactly what the box was given until its user changes it. Reading the box's own text any other way
# (toPlainText turns a stored CR LF into LF and a non-breaking space into a blank) or filling it around
# DefineTexto loses that. A line that reads what a box shows for its own sake (cursor positions, a
# printout, a spreadsheet of the lines shown) says so with the comment "as shown, not stored".
# Run by ctest as the test "caixas_multilinha": cmake -DRAIZ=<src folder> -P caixas_multilinha.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/linhas_proibidas.cmake")
proibe_linhas(MECANISMO "core/forms/ControlesTag.cpp"
              REGEX "(to|set)PlainText|toRawText"
              ISENCAO "// as shown, not stored"
              DICA "\n  read the box with Texto() and fill it with DefineTexto()"
              FALHA "line(s) under src/ read or fill a multi-line box around Texto/DefineTexto"
              OK "files under src/ read and fill multi-line boxes through Texto and DefineTexto")
