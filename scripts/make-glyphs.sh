#!/usr/bin/env bash
# Builds the glyph file of sideways printing, words/SIDEWAYS.DTA, from the
# glyph drawings words/glyphs/SIDEWAYS.txt (made by scripts/glyphs-from-font.py):
# 148 glyphs of 11 bytes, glyph g at offset 11g, byte k its dot column k
# with bit 7 the leftmost dot. A drawing is a line "glyph N ..." and 11 lines
# of 8 dots ("#" a dot, "." none), dot column 11 first.
# With --check it only tells whether the committed file is up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
LC_ALL=C awk -v glyphs=148 '
  function fail(why) { print FILENAME ":" FNR ": " why > "/dev/stderr"; bad = 1; exit 1 }
  # A comment is "#" and a blank, or "#" alone; a drawing line may begin with "#".
  /^#( |$)/ || /^[ \t]*$/ { next }
  /^glyph / {
    if (rows != 0 && rows != 11) fail("glyph " current " has " rows " lines, not 11")
    if ($2 != count) fail("glyph " $2 " where glyph " count " was due")
    current = count++; rows = 0; next
  }
  {
    if (count == 0) fail("a drawing line before the first glyph")
    if (++rows > 11) fail("glyph " current " has more than 11 lines")
    if (length($0) != 8 || $0 !~ /^[.#]+$/) fail("not 8 dots: " $0)
    value = 0
    for (i = 1; i <= 8; i++) value = value * 2 + (substr($0, i, 1) == "#")
    # The first line is dot column 11.
    byte[current, 12 - rows] = value
  }
  END {
    if (bad) exit 1
    if (rows != 11) { print "glyph " current " has " rows " lines, not 11" > "/dev/stderr"; exit 1 }
    if (count != glyphs) { print count " glyphs, not " glyphs > "/dev/stderr"; exit 1 }
    for (g = 0; g < count; g++) for (k = 1; k <= 11; k++) printf "%c", byte[g, k]
  }' words/glyphs/SIDEWAYS.txt > "$out"
if [ $check -eq 1 ]; then
  if ! cmp -s "$out" words/SIDEWAYS.DTA; then
    echo "words/SIDEWAYS.DTA is not up to date: run scripts/make-glyphs.sh"
    exit 1
  fi
  exit 0
fi
cp "$out" words/SIDEWAYS.DTA
