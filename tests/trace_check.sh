#!/bin/sh
# Runs the trace tool of a build on a sentence and checks that it names the
# rule of sentence pass 1 that attributes the word and the concept rule (its
# line of the table) just before the concept line the program prints, and
# that it follows the program's own run over a text of two sentences:
#   trace_check.sh BUILD_DIR
set -eu
out=$("$1/concept-trace" "It was a fine evening." < /dev/null)
fail() {
  echo "trace_check: $*" >&2
  printf "%s\n" "$out" >&2
  exit 1
}
printf "%s\n" "$out" | grep -q '^-- words after the lookup' || fail "no words after the lookup"
printf "%s\n" "$out" | grep -q '^ *[0-9]* evening  *tag N  lemma evening' || fail "no word evening"
printf "%s\n" "$out" | grep -q 'sentence pass 1 row [0-9]*  *action 243 .* on evening/N$' || fail "no attribution rule"
printf "%s\n" "$out" | grep -A6 'concept rule [0-9]*, concepts.txt line [0-9]*, part [0-9]*.*for \\evening\\:' |
  grep -q '^ \\evening\\=> evening$' || fail "no concept rule before the line"
printf "%s\n" "$out" | grep -q '^-- generated: It was a fine evening\.$' || fail "no generated text"

# A text through the program's own run: its cutter makes the sentences.
text=$(mktemp "${TMPDIR:-/tmp}/concept-trace-check.XXXXXX")
trap 'rm -f "$text"' EXIT
printf 'It rained. It was a fine evening.\n' > "$text"
out=$("$1/concept-trace" --concepts --text "$text" < /dev/null)
printf "%s\n" "$out" | grep -q '^== It was a fine evening\.$' || fail "no second sentence of the text"
printf "%s\n" "$out" | grep -A2 '^   rule [0-9]* line [0-9]*  evening/N lemma evening' |
  grep -q '^ \\evening\\=> evening$' || fail "no concept rule before the line of the text"
