# A number box does not take digits only (fiDigitos): a user types "1.500,00" or "1500,5" as numbers
# are written, and a digits-only box silently makes them 150000 and 15005. A quantity, a count or any
# whole number is a whole-number box (fiInteiro, read by InteiroDaCaixa, which refuses a fraction by
# name). Only a code or an id, never typed with separators, may keep the digits-only filter: its line
# says so with the marker "codigo-so-digitos" in a comment.
# Run by ctest as the test "caixas_de_digitos": cmake -DRAIZ=<src folder> -P caixas_de_digitos.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../linhas_proibidas.cmake")
proibe_linhas(MECANISMO "core/forms/modFormularios.cpp"
              REGEX "InstalaFiltros\\(.*[^a-zA-Z_]fiDigitos([^a-zA-Z_]|$)"
              ISENCAO "codigo-so-digitos"
              DICA "  (a number box takes fiInteiro or fiDecimal; a code or id says codigo-so-digitos)"
              FALHA "digits-only box(es) that may hold a number"
              OK "source files give their number boxes the typed-number filters")
