#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root or through sudo) and builds into ./build.
# With a target ("bash scripts/setup.sh qvr_gestrix") only that target and what it needs are built.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-translations-l10n libgl-dev
          libsqlite3-dev sqlite3 unixodbc-dev tdsodbc libsqliteodbc libgtest-dev
          poppler-utils tzdata xvfb openbox)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Faltam pacotes do sistema: ${missing[*]}" >&2
      echo "Sem root nem sudo, não é possível instalá-los daqui. Peça a quem administra esta máquina:" >&2
      echo "    apt-get install -y ${missing[*]}" >&2
      echo "e rode este comando de novo." >&2
      exit 1
    fi
    SUDO="sudo"
  fi
  echo "Instalando: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build --parallel "$(nproc)" --target "$@"
else
  cmake --build build --parallel "$(nproc)"
fi
