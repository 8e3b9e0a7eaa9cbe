#!/usr/bin/env python3
"""Speed of a built concept: words per second alone and with helpers, the
start-up over one sentence, and (from a counting build) the work per word.

    python3 bench/speed.py [concept] [text] [--counts COUNTING_CONCEPT]
                           [--startup N]

concept is a built program with its data beside it (default build/concept of
the repository); the text defaults to ../shared/corpus/austen.txt beside the
repository.  Each run has a scratch directory with a copy of the text as
in.txt, standard input from /dev/null and ZRBIN/ZRLIB unset.

Printed for the run alone (CONCEPT_WORKERS=0) and with the helper processes
(the program's own choice): the words of the end report, wall time, words per
second, processor time (user + system, the helpers included) and the peak
memory of the largest process.  Then the start-up: the whole-process wall
time of N runs (default 20) over a one-sentence file, the median and the
least.

--counts names a build configured with -DCONCEPT_COUNTERS=ON (for example
cmake -S . -B build-counters -DCONCEPT_COUNTERS=ON && cmake --build
build-counters --target concept); it runs alone over the same text and the
counts it writes (foundation/counters.h) are printed per word.  Counting
changes no result, but the counting build is slower: its times are not shown.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_PROGRAM = os.path.join(REPO, "build", "concept")
DEFAULT_TEXT = os.path.normpath(os.path.join(REPO, "..", "shared", "corpus", "austen.txt"))
SENTENCE = "The family of Dashwood had long been settled in Sussex.\n"


def run(program, text, workers=None, extra_env=None):
    """One run; returns (status, words, wall s, cpu s, peak KiB)."""
    env = dict(os.environ)
    env.pop("ZRBIN", None)
    env.pop("ZRLIB", None)
    env.pop("CONCEPT_WORKERS", None)
    if workers is not None:
        env["CONCEPT_WORKERS"] = str(workers)
    env.update(extra_env or {})
    work = tempfile.mkdtemp(prefix="concept-speed-")
    try:
        shutil.copyfile(text, os.path.join(work, "in.txt"))
        with open(os.devnull, "rb") as stdin, open(os.devnull, "wb") as out:
            start = time.perf_counter()
            proc = subprocess.Popen([program, "in.txt", "out.txt"], cwd=work, env=env,
                                    stdin=stdin, stdout=out, stderr=out)
            _, status, usage = os.wait4(proc.pid, 0)
            wall = time.perf_counter() - start
            proc.returncode = os.waitstatus_to_exitcode(status)
        words = 0
        try:
            with open(os.path.join(work, "out.txt"), "rb") as f:
                found = re.findall(rb"Words: ([0-9]+)", f.read())
            if found:
                words = int(found[-1])
        except OSError:
            pass
        return proc.returncode, words, wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss
    finally:
        shutil.rmtree(work, ignore_errors=True)


def counts(program, text):
    """The counts of a counting build's run alone, and the words."""
    fd, path = tempfile.mkstemp(prefix="concept-counts-")
    os.close(fd)
    try:
        status, words, _, _, _ = run(program, text, workers=0, extra_env={"CONCEPT_COUNTS": path})
        values = []
        with open(path) as f:
            for line in f:
                name, value = line.split()
                values.append((name, int(value)))
        return status, words, values
    finally:
        os.unlink(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("program", nargs="?", default=DEFAULT_PROGRAM)
    ap.add_argument("text", nargs="?", default=DEFAULT_TEXT)
    ap.add_argument("--counts", metavar="COUNTING_CONCEPT")
    ap.add_argument("--startup", type=int, default=20, metavar="N")
    args = ap.parse_args()
    program = os.path.abspath(args.program)
    failed = False

    print(f"text: {args.text}")
    for name, workers in (("alone", 0), ("helpers", None)):
        status, words, wall, cpu, peak = run(program, args.text, workers)
        failed = failed or status != 0
        rate = words / wall if wall > 0 else 0
        print(f"{name:8} status {status}  {words} words  wall {wall:.2f} s  {rate:,.0f} words/s  "
              f"cpu {cpu:.2f} s  peak {peak / 1024:.0f} MiB")

    fd, one = tempfile.mkstemp(prefix="concept-sentence-", suffix=".txt")
    with os.fdopen(fd, "w") as f:
        f.write(SENTENCE)
    try:
        if args.startup > 0:
            walls = []
            cpus = []
            for _ in range(args.startup):
                status, _, wall, cpu, _ = run(program, one)
                failed = failed or status != 0
                walls.append(wall)
                cpus.append(cpu)
            print(f"start-up (one sentence, {args.startup} runs): wall median "
                  f"{statistics.median(walls) * 1000:.1f} ms, least {min(walls) * 1000:.1f} ms; "
                  f"cpu median {statistics.median(cpus) * 1000:.1f} ms")

        if args.counts:
            counting = os.path.abspath(args.counts)
            status, words, values = counts(counting, args.text)
            status1, words1, values1 = counts(counting, one)
            failed = failed or status != 0 or status1 != 0
            start = dict(values1)
            per = words - words1
            print(f"counts alone over {words} words, per word (those of a one-sentence run "
                  f"of {words1} words taken off):")
            for name, value in values:
                rest = value - start.get(name, 0)
                print(f"  {name:16} {rest / per if per > 0 else 0:10.2f}   "
                      f"(whole run {value}, one sentence {start.get(name, 0)})")
    finally:
        os.unlink(one)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
