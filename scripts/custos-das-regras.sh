#!/usr/bin/env bash
# The costs of the rules' tests, which cut their ctest entries (tests/support/corte_das_regras.cmake):
# from the runs' notes of a run of the rules (GX_REGRA_RODADAS=<folder>, one line per run,
# tests/support/Rodadas.h), the runs each test made, as tests/acoes/custos_das_regras.txt holds them.
#   GX_REGRA_RODADAS=/tmp/notas ctest -R test_acoes_Regra ...; scripts/custos-das-regras.sh /tmp/notas > tests/acoes/custos_das_regras.txt
set -euo pipefail
pasta=${1:?the folder of the runs notes}
echo "# The runs each test of the rules drawn from the data makes (scripts/custos-das-regras.sh): the cost that"
echo "# cuts their ctest entries (tests/support/corte_das_regras.cmake). A test not here costs its rule's mean."
cat "$pasta"/rodadas-*.txt | cut -f1 | LC_ALL=C sort | uniq -c | awk '$2 != "" { print $2, $1 }'
