#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, a 1366x768 screen) under the openbox window manager,
# so that the program's windows are framed as on a user's desktop: a title bar, a close box, borders.
# Both are started here and ended, by their process ids, when the command ends; the command's exit
# status is this script's. The title bar is set taller than the program's first guess of a frame
# (28 pixels), as some desktops draw it, so that a window placed before its frame is known must still
# end up whole on the screen.
#
#     bash tests/support/xvfb_openbox.sh ./tests/test_core_forms --gtest_filter=TamanhoJanelas.*
set -euo pipefail

for programa in Xvfb openbox; do
  if ! command -v "$programa" >/dev/null 2>&1; then
    echo "Falta o programa $programa: rode bash scripts/setup.sh, que instala os pacotes xvfb e openbox." >&2
    exit 1
  fi
done

pasta=$(mktemp -d)
servidor=""
gerenciador=""
encerra() {
  [ -n "$gerenciador" ] && kill "$gerenciador" 2>/dev/null && wait "$gerenciador" 2>/dev/null
  [ -n "$servidor" ] && kill "$servidor" 2>/dev/null && wait "$servidor" 2>/dev/null
  rm -rf "$pasta"
}
trap encerra EXIT

# Waits, 60 seconds at most, for a condition; a busy machine only makes it wait longer.
espera() {
  local o_que=$1 processo=$2
  shift 2
  for _ in $(seq 1 600); do
    "$@" && return 0
    if ! kill -0 "$processo" 2>/dev/null; then
      echo "$o_que terminou antes de ficar pronto." >&2
      return 1
    fi
    sleep 0.1
  done
  echo "$o_que não ficou pronto em 60 segundos." >&2
  return 1
}

# The server picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$pasta/display" 2>"$pasta/xvfb.log" &
servidor=$!
espera "O servidor X (Xvfb)" "$servidor" test -s "$pasta/display" || { cat "$pasta/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$pasta/display")"

cat >"$pasta/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <font place="ActiveWindow"><name>sans</name><size>12</size><weight>bold</weight></font>
    <font place="InactiveWindow"><name>sans</name><size>12</size><weight>bold</weight></font>
  </theme>
  <margins><top>0</top><bottom>28</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
# --startup runs once openbox manages the screen.
XDG_CONFIG_HOME="$pasta" XDG_CACHE_HOME="$pasta" \
  openbox --sm-disable --config-file "$pasta/rc.xml" --startup "touch $pasta/pronto" 2>"$pasta/openbox.log" &
gerenciador=$!
espera "O gerenciador de janelas (openbox)" "$gerenciador" test -e "$pasta/pronto" || { cat "$pasta/openbox.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
set +e
"$@"
status=$?
set -e
exit "$status"
