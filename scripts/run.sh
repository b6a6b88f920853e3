#!/usr/bin/env bash
# Builds the program alone (not the tests) and starts it on the embedded databases in ./build/bin
# (the program folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh qvr_gestrix
exec ./build/bin/qvr_gestrix "$@"
