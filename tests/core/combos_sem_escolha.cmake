# One way to fill a combo: code under src/ adds entries to a combo box only through AdicionaItem,
# AdicionaItens and InsereItem (core/forms/ControlesTag), which never choose an entry by themselves. Qt's
# own addItem/addItems/insertItem choose the first entry of a combo that had none, and a screen that
# then reads the combo takes for "the value at opening" or saves an entry that nobody read or picked. A
# line that adds to a list that is not a combo says so with the comment "not a combo".
# Run by ctest as the test "combos_sem_escolha": cmake -DRAIZ=<src folder> -P combos_sem_escolha.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/linhas_proibidas.cmake")
proibe_linhas(MECANISMO "core/forms/ControlesTag.cpp"
              REGEX "[.>](addItems?|insertItems?)[ ]*\\("
              ISENCAO "// not a combo"
              DICA "\n  fill the combo with AdicionaItem(), AdicionaItens() or InsereItem()"
              FALHA "line(s) under src/ fill a combo around AdicionaItem/AdicionaItens/InsereItem"
              OK "files under src/ fill their combos through AdicionaItem, AdicionaItens and InsereItem")
