#!/usr/bin/env bash
# The costs of the rules' tests, which cut their ctest entries (tests/support/corte_das_regras.cmake):
# from the runs' notes of a run of the rules (GX_REGRA_RODADAS=<folder>, one line per run,
# tests/support/Rodadas.h), the runs each test made, as tests/acoes/custos_das_regras.txt holds them.
# With a second argument, the file written with the runs each variant of a case made in its test (each
# distinct run once, however many parts made it), by which a split test shares its parts out among its
# variants (tests/acoes/custos_das_variantes.txt).
#   GX_REGRA_RODADAS=/tmp/notas ctest -R test_acoes_Regra ...
#   scripts/custos-das-regras.sh /tmp/notas tests/acoes/custos_das_variantes.txt > tests/acoes/custos_das_regras.txt
set -euo pipefail
pasta=${1:?the folder of the runs notes}
echo "# The runs each test of the rules drawn from the data makes (scripts/custos-das-regras.sh): the cost that"
echo "# cuts their ctest entries (tests/support/corte_das_regras.cmake). A test not here costs its rule's mean."
cat "$pasta"/rodadas-*.txt | cut -f1 | LC_ALL=C sort | uniq -c | awk '$2 != "" { print $2, $1 }'
if [ $# -gt 1 ]; then
  {
    printf '# The runs each variant of a case made in its test (scripts/custos-das-regras.sh), each distinct run once:\n'
    printf '# how a split test shares its parts out among its variants (tests/support/Rodadas.h). "<runs>\\t<test>\\t<variant>".\n'
    cat "$pasta"/rodadas-*.txt | LC_ALL=C sort -u | awk -F'\t' '$1 != "" && $2 ~ /\]$/ { n[$1 "\t" $2]++ } END { for (k in n) print n[k] "\t" k }' | LC_ALL=C sort -t$'\t' -k2,3
  } > "$2"
fi
