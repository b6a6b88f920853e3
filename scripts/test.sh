#!/usr/bin/env bash
# Builds everything (the program, the benchmarks, the tests) and runs every test through ctest (widgets
# offscreen). Ends with the figures of the rules drawn from the data, so that the cost of a new
# dimension shows in the run that adds it.
set -euo pipefail
cd "$(dirname "$0")/.."
inicio=$(date +%s)
bash scripts/setup.sh
construido=$(date +%s)
export QT_QPA_PLATFORM=offscreen
registro=build/Testing/ultima-execucao.log
mkdir -p build/Testing
set +e
# Three entries per core: the entries that drive windows spend most of their time in the windows' event
# loops waiting for a state (one a run's world refuses is waited out to its limit), so one entry per core
# leaves the cores mostly idle.
(cd build && ctest --output-on-failure --parallel "$(( $(nproc) * 3 ))") 2>&1 | tee "$registro"
resultado=${PIPESTATUS[0]}
set -e
fim=$(date +%s)
bash scripts/figuras-das-regras.sh "$registro"
printf 'Build: %d s; tests: %d s; in all: %d s on %d cores.\n' \
  $((construido - inicio)) $((fim - construido)) $((fim - inicio)) "$(nproc)"
exit "$resultado"
