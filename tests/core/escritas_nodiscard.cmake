# A write's result is never dropped: every routine declared in a header under src/ whose name says it
# writes (Grava..., Inclui..., Salva..., Exclui..., Executa..., Marca..., Insere..., Atualiza...,
# Deleta..., Poe..., Vincula..., Registra..., Cadastra..., Apaga..., Envia..., Cria..., Aplica...,
# Regrava..., Fatura..., Baixa..., Desfaz..., Indica..., Troca..., Fecha...) and answers with bool, int,
# long or a result code (Resultado..., Regravacao) is declared [[nodiscard]], so the library, built with
# -Werror=unused-result, refuses a call that drops its answer. A routine whose answer is no success
# (a test, or what the write found) is named in the list below with its reason.
# Run by ctest as the test "escritas_nodiscard": cmake -DRAIZ=<src folder> -P escritas_nodiscard.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${RAIZ}/core")
  message(FATAL_ERROR "no core folder under '${RAIZ}'")
endif()
set(_isentas
  # the answer is whether the filter matches, nothing is written
  FaturaAtendeCriterios
  # builders of statement text: false means the boxes did not make a statement
  Criar_String_Gravacao Criar_String_Atualizacao Criar_Colunas_Atualizacao
  # a test over columns: whether any of them changed
  AlteraAlgumaDe
  # the answer is whether the row changed (a refusal throws)
  AtualizaContratoAlterado
  # the answer is whether the adhesion had been invoiced before (a refusal throws)
  FaturaAdesaoPrimeiroGateway
  # files, not database writes: each tells its failure itself
  GravaPDFRelatorio GravaPlanilhaDetalhesFatura
  # sends what is owed after a commit and tells the user itself what stayed queued
  EnviaDevidoPortal
  # a question: whether closing the list would leave no administrator
  FechaSemAdministrador
  # applies the typed prices to the grid in memory; the model's save writes them
  AplicaPrecosLinha
)
set(_verbos "Grava|Inclui|Salva|Exclui|Executa|Marca|Insere|Atualiza|Deleta|Poe|Vincula|Registra|Cadastra|Apaga|Envia|Cria|Aplica|Regrava|Fatura|Baixa|Desfaz|Indica|Troca|Fecha")
set(_tipos "bool|int|long long|long|Resultado[A-Za-z]*|Regravacao")
file(GLOB_RECURSE _cabecalhos "${RAIZ}/*.h")
set(_erros 0)
set(_vistas 0)
foreach(f IN LISTS _cabecalhos)
  file(STRINGS "${f}" _linhas REGEX "^[ \t]*(\\[\\[nodiscard\\]\\][ \t]*)?(virtual[ \t]+)?(${_tipos})[ \t]+(${_verbos})[A-Za-z_0-9]*[ \t]*\\(")
  foreach(l IN LISTS _linhas)
    string(REGEX MATCH "(${_verbos})[A-Za-z_0-9]*[ \t]*\\(" _nome "${l}")
    string(REGEX REPLACE "[ \t]*\\($" "" _nome "${_nome}")
    if(_nome IN_LIST _isentas)
      continue()
    endif()
    math(EXPR _vistas "${_vistas} + 1")
    if(NOT l MATCHES "\\[\\[nodiscard\\]\\]")
      file(RELATIVE_PATH _rel "${RAIZ}/.." "${f}")
      message(SEND_ERROR "${_rel}: ${l}")
      math(EXPR _erros "${_erros} + 1")
    endif()
  endforeach()
endforeach()
if(_erros GREATER 0)
  message(FATAL_ERROR "${_erros} write routine(s) declared without [[nodiscard]]: their answer could be dropped")
endif()
message(STATUS "${_vistas} write routines are [[nodiscard]]")
