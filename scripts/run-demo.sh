#!/usr/bin/env bash
# Prepares the demo working directory and starts the package's main menu in
# the terminal.
#
#   scripts/run-demo.sh [BUILD] [--prepare]
#
# BUILD is the build directory (default build). The working directory is
# run/ under the checkout (RL_RUN_DIR names another). It gets the word files
# (copied afresh every time), the options file RLOPTION.DT5 (made once, with
# the data directory DEMO\) and the data directory DEMO/ with the record files
# (made once; filled with the demo family words/demo/DEMO.GED by the GEDCOM
# program). Delete run/ to start over. Its last words (where the demo data
# are) also go to the main menu's status row (RL_MENU_NOTE). --prepare stops
# after the preparation.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
prepare_only=0
[ "${2:-}" = "--prepare" ] && prepare_only=1
bin="$build/bin"
run=${RL_RUN_DIR:-$root/run}
data="$run/DEMO"

if [ ! -x "$bin/rl5main" ] || [ ! -x "$bin/rlrep5" ]; then
  echo "run-demo: the programs are not built in $bin (run make first)." >&2
  exit 1
fi

mkdir -p "$run" "$data"
for f in "$root"/words/LANGUAGE.* "$root"/words/RELATION.RL5 "$root"/words/SIDEWAYS.DTA; do
  [ -e "$f" ] && cp "$f" "$run/"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Runs program $1 headless in directory $2 with the key script $3; true when
# it went back to the main menu or ended normally.
headless() {
  local program=$1 dir=$2 keys=$3
  printf '%s' "$keys" > "$tmp/keys.txt"
  (cd "$dir" && RL_KEYS="$tmp/keys.txt" RL_SCREEN="$tmp/screen.txt" "$bin/$program") \
    > "$tmp/out.txt" 2> "$tmp/err.txt"
}

fail() {
  echo "run-demo: $1" >&2
  [ -s "$tmp/screen.txt" ] && sed 's/ *$//' "$tmp/screen.txt" | grep -v '^$' >&2
  exit 1
}

# The options file of the working directory, once: first-run answers with
# colours and the data directory DEMO\, then the main-menu item.
options_file() {
  [ -e "$run/RLOPTION.DT5" ] && return 0
  headless rlrep5 "$run" $'{ENTER}C{ENTER}DEMO\\{ENTER}{UP}{ENTER}' \
    || fail "could not write the options file in $run"
}

# The number of persons the report menu shows (row 23).
count_persons() {
  headless rlrep5 "$run" '' || true
  sed -n 23p "$tmp/screen.txt" | awk '{print $1 + 0}'
}

# The data directory as the closing words name it: from the checkout when
# it lies in it.
shown="$data/"
case "$shown" in "$root"/*) shown=${shown#"$root"/} ;; esac
note="The demo data are in $shown (delete ${run#"$root"/}/ to start afresh)."

if [ ! -e "$data/RLPERSON.DT5" ]; then
  # Empty record files: the report program started in the data directory
  # itself. The answers: Enter at the first-start notice, colours (C) and the
  # current directory in the first-run questions, Y to create the record
  # files, then the menu's last item (up from the first), the main menu.
  for f in "$run"/LANGUAGE.RLR; do cp "$f" "$data/"; done
  headless rlrep5 "$data" $'{ENTER}C{ENTER}{ENTER}Y{ENTER}{UP}{ENTER}' \
    || fail "could not create the record files in $data"
  rm -f "$data/RLOPTION.DT5" "$data/LANGUAGE.RLR"
  [ -e "$data/RLPERSON.DT5" ] || fail "no record files were created in $data"

  options_file
  if [ -x "$bin/rlged5" ] && [ -e "$root/words/demo/import-keys.txt" ]; then
    cp "$root/words/demo/DEMO.GED" "$data/DEMO.GED"
    headless rlged5 "$run" "$(cat "$root/words/demo/import-keys.txt")" || true
  fi
  persons=$(count_persons)
  if [ "${persons:-0}" -gt 0 ]; then
    note="The demo family (words/demo/DEMO.GED, $persons persons) is in $shown."
  else
    note="The data directory $shown is empty: words/demo/DEMO.GED was not imported."
  fi
fi

options_file

# The closing words, on standard output and in the main menu's status row
# (the menu takes the whole screen at once).
echo "run-demo: $note"
[ $prepare_only = 1 ] && exit 0
cd "$run"
RL_MENU_NOTE=$note exec "$bin/rl5main"
