#!/usr/bin/env python3
"""How many words of a text the built program finds, and how fast.

    python3 bench/coverage.py [concept] [text]

concept: a built program (default build/concept of the repository), with the
compiled dictionaries, the lists and the help file beside it, as the build
places them.  text: the text to analyse (default ../shared/corpus/austen.txt,
beside the repository).  The defaults are taken relative to the repository,
paths given on the command line relative to the current directory.

The program runs once over the text in a temporary working directory (it
appends its result files there), with standard input from /dev/null, so that
the key read after each sentence returns at once, and with ZRBIN and ZRLIB
unset, so that it takes its data from its own directory.  The script prints
the figures of the program's end report (words, found, the found share), the
run time and the words per second.  Whatever the program writes on standard
error is shown (a sanitizer build reports there); the script exits with 1
when the program failed or printed no end report.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_CONCEPT = os.path.join(REPO, "build", "concept")
DEFAULT_TEXT = os.path.normpath(os.path.join(REPO, "..", "shared", "corpus", "austen.txt"))

# The counts of the end report: "Lines: %-ld Chars: %-ld Words: %-ld Found: %-ld ".
REPORT = re.compile(rb"Lines: (\d+) +Chars: (\d+) +Words: (\d+) +Found: (\d+) ")
PERCENT = re.compile(rb"\((\d+) *%\)")


def end_report(path):
    """The counts of the last end report in the output file, or None."""
    last = None
    with open(path, "rb") as f:
        for line in f:
            m = REPORT.search(line)
            if m:
                p = PERCENT.search(line, m.end())
                last = [int(g) for g in m.groups()] + [int(p.group(1)) if p else None]
    return last


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 epilog="another text: python3 bench/coverage.py build/concept PATH/TO/TEXT")
    ap.add_argument("concept", nargs="?", default=DEFAULT_CONCEPT, help="the built program")
    ap.add_argument("text", nargs="?", default=DEFAULT_TEXT, help="the text to analyse (default %(default)s; any text file may be named)")
    args = ap.parse_args()
    concept = os.path.abspath(args.concept)
    text = os.path.abspath(args.text)
    for what, path in (("program", concept), ("text", text)):
        if not os.path.isfile(path):
            sys.exit("coverage: no %s %s (name one on the command line: coverage.py CONCEPT TEXT)" % (what, path))

    env = dict(os.environ)
    env.pop("ZRBIN", None)
    env.pop("ZRLIB", None)
    work = tempfile.mkdtemp(prefix="concept-coverage-")
    try:
        # The text goes in under a plain name: a name with the extension PRO
        # would be read as a project file, one with a leading '-' as an option.
        source = os.path.join(work, "input.txt")
        try:
            os.symlink(text, source)
        except OSError:
            shutil.copyfile(text, source)
        out_path = os.path.join(work, "stdout.txt")
        err_path = os.path.join(work, "stderr.txt")
        with open(os.devnull, "rb") as stdin, open(out_path, "wb") as out, \
                open(err_path, "wb") as err:
            start = time.perf_counter()
            status = subprocess.call([concept, "input.txt"], cwd=work, env=env,
                                     stdin=stdin, stdout=out, stderr=err)
            seconds = time.perf_counter() - start
        report = end_report(out_path)
        with open(err_path, "rb") as f:
            errors = f.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("program:  %s" % concept)
    print("text:     %s" % text)
    print("status:   %d" % status)
    if errors:
        shown = errors[:4000].decode("latin-1")
        print("standard error (%d bytes):\n%s" % (len(errors), shown.rstrip("\n")))
    if report is None:
        print("no end report in the output")
        return 1
    lines, chars, words, found, percent = report
    share = 100.0 * found / words if words else 0.0
    print("lines:    %d" % lines)
    print("chars:    %d" % chars)
    print("words:    %d" % words)
    print("found:    %d (%.2f%%; the report says %s%%)"
          % (found, share, "-" if percent is None else percent))
    print("time:     %.2f s" % seconds)
    print("speed:    %.0f words/s" % (words / seconds if seconds > 0 else 0.0))
    return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
