#!/usr/bin/env bash
# Builds and starts the program on the embedded databases in ./build/bin (the program folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec ./build/bin/qvr_gestrix "$@"
