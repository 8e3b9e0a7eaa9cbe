#!/usr/bin/env python3
"""Byte-for-byte comparison of two builds of concept over a text.

    python3 bench/golden.py REFERENCE NEW [--text TEXT] [--jobs N]
    python3 bench/golden.py --save SUMS PROGRAM [--text TEXT] [--jobs N]
    python3 bench/golden.py --check SUMS PROGRAM [--text TEXT] [--jobs N]

Each program is a built concept with the compiled dictionaries, the lists and
the help file beside it, as the build places them; each takes its data from
its own directory (ZRBIN and ZRLIB are unset).  The text defaults to
../shared/corpus/austen.txt beside the repository.

Every program runs twice over the text: once plain (concept in.txt out.txt)
and once with -WI+ -F.  Each run has its own scratch directory holding a copy
of the text as in.txt, with standard input from /dev/null.  What is compared:
the exit status, standard output, standard error, and every file the run
leaves in its directory (the output file out.txt and the result files the
program appends there), by name and by content.

The clock is the only thing masked, in standard output, standard error and
the output file: the date at the end of the banner's header line, the
"Time h:mm:ss" field of the end report and its "Words per min" line (which
only appears when the run took a second or more).  Every other byte counts.

With two programs the script prints "identical" or, for each run and each
artefact that differs, the first difference (byte offset, line, both lines).
--save writes the SHA-256 of every artefact of PROGRAM's runs into SUMS;
--check compares PROGRAM's runs against SUMS and names the artefacts that
differ.  The exit status is 0 when everything is identical, 1 when something
differs, 2 on bad arguments.
"""

import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_TEXT = os.path.normpath(os.path.join(REPO, "..", "shared", "corpus", "austen.txt"))

MODES = (("plain", []), ("WI+F", ["-WI+", "-F"]))

# The clock in what the program prints: the banner's date ("Dec 14 09:40:35
# 2026" at the end of the header line), the end report's run time and its
# words-per-minute line.
CLOCK = (
    (re.compile(rb"[A-Z][a-z]{2}[ 0-9]{2}[0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n"), b"<date>\n"),
    (re.compile(rb"Time [0-9]+:[0-9]{2}:[0-9]{2} "), b"Time <time> "),
    (re.compile(rb"\nWords per min: -?[0-9]+ *"), b""),
)
MASKED = ("stdout", "stderr", "out.txt")


def mask(name, data):
    if name not in MASKED:
        return data
    for pattern, replacement in CLOCK:
        data = pattern.sub(replacement, data)
    return data


def run(program, text, mode_args):
    """Runs program once; returns {artefact name: bytes} with the status as 'status'."""
    env = dict(os.environ)
    env.pop("ZRBIN", None)
    env.pop("ZRLIB", None)
    work = tempfile.mkdtemp(prefix="concept-golden-")
    try:
        run_dir = os.path.join(work, "run")
        os.mkdir(run_dir)
        shutil.copyfile(text, os.path.join(run_dir, "in.txt"))
        out_path = os.path.join(work, "stdout")
        err_path = os.path.join(work, "stderr")
        with open(os.devnull, "rb") as stdin, open(out_path, "wb") as out, open(err_path, "wb") as err:
            status = subprocess.call([program, "in.txt", "out.txt"] + mode_args, cwd=run_dir, env=env,
                                     stdin=stdin, stdout=out, stderr=err)
        result = {"status": b"%d\n" % status}
        for name, path in (("stdout", out_path), ("stderr", err_path)):
            with open(path, "rb") as f:
                result[name] = f.read()
        for name in sorted(os.listdir(run_dir)):
            if name == "in.txt":
                continue
            path = os.path.join(run_dir, name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    result["file " + name] = f.read()
            else:
                result["file " + name] = b"<not a plain file>"
        return {name: mask(name[5:] if name.startswith("file ") else name, data)
                for name, data in result.items()}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def first_difference(a, b):
    """A few lines that show where a and b part."""
    n = min(len(a), len(b))
    i = 0
    while i < n and a[i] == b[i]:
        i += 1
    line = a.count(b"\n", 0, i) + 1
    start = a.rfind(b"\n", 0, i) + 1

    def line_at(data):
        end = data.find(b"\n", start)
        return data[start:end if end >= 0 else len(data)][:200]

    return ("first difference at byte %d (line %d); sizes %d and %d\n"
            "      reference: %r\n      new:       %r" % (i, line, len(a), len(b), line_at(a), line_at(b)))


def runs(programs, text, jobs):
    """{(program index, mode name): artefacts} for every program and mode."""
    tasks = [(p, m) for p in range(len(programs)) for m in range(len(MODES))]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {t: pool.submit(run, programs[t[0]], text, MODES[t[1]][1]) for t in tasks}
        return {(p, MODES[m][0]): futures[(p, m)].result() for p, m in tasks}


def digest(data):
    return hashlib.sha256(data).hexdigest()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("programs", nargs="+", help="REFERENCE NEW, or one PROGRAM with --save/--check")
    ap.add_argument("--save", metavar="SUMS", help="write the checksums of PROGRAM's runs")
    ap.add_argument("--check", metavar="SUMS", help="compare PROGRAM's runs against stored checksums")
    ap.add_argument("--text", default=DEFAULT_TEXT, help="the text to run over (default %(default)s; any text file may be named)")
    ap.add_argument("--jobs", type=int, default=2, help="runs at the same time (default 2)")
    args = ap.parse_args()
    wanted = 1 if (args.save or args.check) else 2
    if (args.save and args.check) or len(args.programs) != wanted:
        ap.print_usage(sys.stderr)
        return 2
    programs = [os.path.abspath(p) for p in args.programs]
    text = os.path.abspath(args.text)
    for what, path in [("program", p) for p in programs] + [("text", text)]:
        if not os.path.isfile(path):
            print("golden: no %s %s (another text: --text PATH)" % (what, path), file=sys.stderr)
            return 2

    results = runs(programs, text, max(1, args.jobs))
    differences = []
    if args.save:
        with open(args.save, "w") as f:
            f.write("# concept golden checksums; text %s\n" % os.path.basename(text))
            for mode, _ in MODES:
                for name, data in sorted(results[(0, mode)].items()):
                    f.write("%s %s\t%s\n" % (digest(data), mode, name))
        print("saved %s" % args.save)
        return 0
    if args.check:
        stored = {}
        with open(args.check) as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                sums, key = line.rstrip("\n").split("\t", 1)
                value, mode = sums.split(" ", 1)
                stored[(mode, key)] = value
        now = {(mode, name): digest(data) for mode, _ in MODES for name, data in results[(0, mode)].items()}
        for key in sorted(set(stored) | set(now)):
            if stored.get(key) != now.get(key):
                differences.append("%s: %s differs (%s)" % (key[0], key[1],
                                   "missing now" if key not in now else
                                   "not stored" if key not in stored else "checksum"))
    else:
        for mode, _ in MODES:
            ref, new = results[(0, mode)], results[(1, mode)]
            for name in sorted(set(ref) | set(new)):
                if name not in new:
                    differences.append("%s: %s only from the reference" % (mode, name))
                elif name not in ref:
                    differences.append("%s: %s only from the new program" % (mode, name))
                elif ref[name] != new[name]:
                    differences.append("%s: %s differs, %s" % (mode, name, first_difference(ref[name], new[name])))
    if differences:
        print("\n".join(differences))
        return 1
    sizes = ", ".join("%s %d artefacts" % (mode, len(results[(0, mode)])) for mode, _ in MODES)
    print("identical (%s)" % sizes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
