#!/usr/bin/env bash
# Builds the word files words/LANGUAGE.<EXT> and words/INDEX.txt from the
# topic files words/src/<EXT>/*.txt (see words/README.md).
# With --check it only tells whether the committed files are up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for dir in words/src/*/; do
  ext=$(basename "$dir")
  shopt -s nullglob
  files=("$dir"*.txt)
  shopt -u nullglob
  [ ${#files[@]} -eq 0 ] && continue
  LC_ALL=C awk -v ext="$ext" -v words="$out/LANGUAGE.$ext" -v idxfile="$out/index.$ext" '
    /^#/ || /^[ \t]*$/ { next }
    {
      line = $0
      if (line ~ /\r$/) { print FILENAME ": a CR LF line end (the sources end their lines with LF only)" > "/dev/stderr"; bad = 1; next }
      n = index(line, "|"); if (n == 0) { print FILENAME ": no bar: " line > "/dev/stderr"; bad = 1; next }
      num = substr(line, 1, n - 1) + 0
      rest = substr(line, n + 1)
      m = index(rest, "|"); if (m == 0) { text = rest; who = "" } else { text = substr(rest, 1, m - 1); who = substr(rest, m + 1) }
      if (num < 1) { print FILENAME ": bad number: " line > "/dev/stderr"; bad = 1; next }
      if ((num in word) && word[num] != text) { print FILENAME ": word " num " given twice with other texts" > "/dev/stderr"; bad = 1; next }
      word[num] = text
      if (who != "") {
        if (!(num in users)) users[num] = who
        else if (index(users[num], who) == 0) users[num] = users[num] ", " who
      }
      if (num > max) max = num
    }
    END {
      if (bad) exit 1
      for (i = 1; i <= max; i++) printf "%s\r\n", ((i in word) ? word[i] : "") > words
      for (i = 1; i <= max; i++) if (i in word) printf "%s %4d  %-40s %s\n", ext, i, "\"" word[i] "\"", users[i] > idxfile
    }' "${files[@]}" || status=1
done
[ $status -ne 0 ] && exit 1
cat "$out"/index.* > "$out/INDEX.txt" 2>/dev/null || : > "$out/INDEX.txt"
rm -f "$out"/index.*
if [ $check -eq 1 ]; then
  for f in "$out"/*; do
    if ! cmp -s "$f" "words/$(basename "$f")"; then
      echo "words/$(basename "$f") is not up to date: run scripts/make-words.sh"
      exit 1
    fi
  done
  exit 0
fi
cp "$out"/* words/
