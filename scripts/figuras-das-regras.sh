#!/usr/bin/env bash
# The closing figures of a ctest run (its output in the file named): for the rules drawn from the data
# (every entry test_acoes_<rule>[_<case file or folder>]), per rule and in all,
# the entries, their summed time and the longest entry; and the same for the whole suite.
set -euo pipefail
awk '
  / Test +#[0-9]+: / {
    nome = ""; segundos = -1
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^#[0-9]+:$/) nome = $(i + 1)
      if ($i == "sec" && i > 1) segundos = $(i - 1) + 0
    }
    if (nome == "" || segundos < 0) next
    todas++; somaTodas += segundos
    if (segundos > maiorTodas) { maiorTodas = segundos; nomeMaiorTodas = nome }
    if (nome !~ /^test_acoes_/) next
    regra = nome
    sub(/^test_acoes_/, "", regra)
    sub(/_.*/, "", regra)
    n[regra]++; soma[regra] += segundos
    if (segundos > maior[regra]) { maior[regra] = segundos; nomeMaior[regra] = nome }
    entradas++; somaRegras += segundos
    if (segundos > maiorRegras) { maiorRegras = segundos; nomeMaiorRegras = nome }
  }
  END {
    print ""
    print "Rules drawn from the data:"
    for (r in n)
      printf "  %-40s %3d entries, %8.1f s summed, longest %s (%.1f s)\n", r, n[r], soma[r], nomeMaior[r], maior[r] | "sort"
    close("sort")
    printf "  %-40s %3d entries, %8.1f s summed, longest %s (%.1f s)\n", "all rules", entradas, somaRegras, nomeMaiorRegras, maiorRegras
    printf "  %-40s %3d entries, %8.1f s summed, longest %s (%.1f s)\n", "whole suite", todas, somaTodas, nomeMaiorTodas, maiorTodas
  }' "$1"
