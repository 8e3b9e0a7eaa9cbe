#!/bin/sh
# Installs a build into a scratch prefix and runs the installed program from
# another working directory, with no ZRBIN or ZRLIB:
#   install_check.sh BUILD_DIR TEXT
# It must find its dictionaries, lists and help file, analyse TEXT (concept
# lines on standard output, no dictionary or list "Not Loaded"), and also
# run by its name through PATH.  CMAKE names the cmake to use.
set -eu
build=$1
text=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/concept-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset ZRBIN ZRLIB ZRTMP
fail() {
  echo "install_check: $*" >&2
  for f in "$scratch"/work/*.out "$scratch"/work/*.err; do
    [ -s "$f" ] && { echo "--- $f" >&2; head -20 "$f" >&2; }
  done
  exit 1
}

"${CMAKE:-cmake}" --install "$build" --prefix "$scratch/prefix" > "$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; exit 1; }
prefix=$scratch/prefix
[ -x "$prefix/bin/concept" ] || fail "no $prefix/bin/concept"

mkdir "$scratch/work"
cp "$text" "$scratch/work/text.txt"
cd "$scratch/work"

# By its path, output to a file.
status=0
"$prefix/bin/concept" text.txt result.txt < /dev/null > run.out 2> run.err || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"
grep -q 'Not Loaded' run.err && fail "the installed program did not find its data"
grep -q '=>' run.out || fail "no concept lines on standard output"
[ -s result.txt ] || fail "no output file"
[ -s meaning.txt ] || fail "no meaning.txt in the working directory"

# By its name through PATH, from standard input.
PATH="$prefix/bin:$PATH" concept < text.txt > path.out 2> path.err || fail "concept through PATH failed"
grep -q '=>' path.out || fail "no concept lines through PATH"

# The help file (on standard error).
"$prefix/bin/concept" -? < /dev/null > help.out 2> help.err || fail "-? failed"
grep -q "Usage:" help.err || fail "the help file was not found"
echo "install_check: the program installed in $prefix runs from $scratch/work"
