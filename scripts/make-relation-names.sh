#!/usr/bin/env bash
# Builds words/RELATION.RL5, the English relationship names of the
# relationship calculator. With --check it only tells whether the committed
# file is what this script gives.
#
# The file: records of 81 bytes, numbered from 1: the male name in bytes
# 1-39, the female name in bytes 40-78 (each blank-padded), a blank, CR LF.
#   1-30     the direct ancestor d generations up (record d)
#   31-60    the direct descendant d generations down (30 + d)
#   61-90    the sibling of the ancestor d generations up (60 + d)
#   91-120   the descendant, d generations down, of a sibling (90 + d)
#   121-150  cousins of degree k (120 + k)
#   151-585  cousins of degree deg, d times removed (deg + d <= 30), in
#            blocks of one degree: record 150 + d + (deg - 1)(60 - deg) / 2
#   586-1020 the same, the older person's names: blocks of one deg + d = n,
#            record 585 + d + (n - 2)(n - 1) / 2 (n <= 30)
# The names follow the usual genealogical usage: grandfather,
# great-grandfather, great-great-grandfather, then 3rd great-grandfather;
# uncle, granduncle, great-granduncle; nephew, grandnephew; first cousin;
# second cousin twice removed. English makes no difference between the
# older and the younger of two removed cousins, so the two tables of
# removed cousins hold the same names. A name longer than the 39 bytes of
# its field is written with numerals (13th cousin 17 times removed).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp)
trap 'rm -f "$out"' EXIT
LC_ALL=C awk -v out="$out" '
  BEGIN {
    split("first second third fourth fifth sixth seventh eighth ninth tenth " \
          "eleventh twelfth thirteenth fourteenth fifteenth sixteenth seventeenth " \
          "eighteenth nineteenth twentieth", ordw, " ")
    split("one two three four five six seven eight nine", unitw, " ")
    split("first second third fourth fifth sixth seventh eighth ninth", unito, " ")
    split("once twice three four five six seven eight nine ten eleven twelve " \
          "thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty", cntw, " ")
    n = 0
    for (d = 1; d <= 30; d++) put(prefix(d) rel(d, "father", "grandfather"), prefix(d) rel(d, "mother", "grandmother"))
    for (d = 1; d <= 30; d++) put(prefix(d) rel(d, "son", "grandson"), prefix(d) rel(d, "daughter", "granddaughter"))
    for (d = 1; d <= 30; d++) put(prefix(d) rel(d, "uncle", "granduncle"), prefix(d) rel(d, "aunt", "grandaunt"))
    for (d = 1; d <= 30; d++) put(prefix(d) rel(d, "nephew", "grandnephew"), prefix(d) rel(d, "niece", "grandniece"))
    for (k = 1; k <= 30; k++) { t = ordinal(k) " cousin"; put(t, t) }
    for (deg = 1; deg <= 29; deg++)
      for (d = 1; d <= 30 - deg; d++) { t = removed(deg, d); put(t, t) }
    for (s = 2; s <= 30; s++)
      for (d = 1; d <= s - 1; d++) { t = removed(s - d, d); put(t, t) }
    if (n != 1020) { print "make-relation-names: " n " records, 1020 expected" > "/dev/stderr"; exit 1 }
  }
  # The relationship one generation away, or the "grand" form for more.
  function rel(d, one, grand) { return d == 1 ? one : grand }
  # What stands before the "grand" form d generations away.
  function prefix(d) {
    if (d <= 2) return ""
    if (d == 3) return "great-"
    if (d == 4) return "great-great-"
    return numeral(d - 2) " great-"
  }
  function ordinal(k) {
    if (k <= 20) return ordw[k]
    if (k == 30) return "thirtieth"
    return "twenty-" unito[k - 20]
  }
  function numeral(k,   t) {
    t = (k % 100 >= 11 && k % 100 <= 13) ? "th" : (k % 10 == 1 ? "st" : (k % 10 == 2 ? "nd" : (k % 10 == 3 ? "rd" : "th")))
    return k t
  }
  function times(d) {
    if (d <= 2) return cntw[d]
    if (d <= 20) return cntw[d] " times"
    return "twenty-" unitw[d - 20] " times"
  }
  function removed(deg, d,   t) {
    t = ordinal(deg) " cousin " times(d) " removed"
    if (length(t) > 39) t = numeral(deg) " cousin " d " times removed"
    return t
  }
  function put(male, female) {
    if (length(male) > 39 || length(female) > 39) { print "make-relation-names: too long: " male > "/dev/stderr"; exit 1 }
    printf "%-39s%-39s \r\n", male, female > out
    n++
  }
'
if [ "${1:-}" = "--check" ]; then
  if ! cmp -s "$out" words/RELATION.RL5; then
    echo "words/RELATION.RL5 is not up to date: run scripts/make-relation-names.sh"
    exit 1
  fi
  exit 0
fi
cp "$out" words/RELATION.RL5
chmod 644 words/RELATION.RL5
