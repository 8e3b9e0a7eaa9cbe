#!/usr/bin/env python3
"""Concept audit: lays out sentences with their concept lines for judging,
and tallies judged files.  See bench/README.md, "Concept audit".

  audit.py layout OUT [--program P] [--own FILE] [--text TEXT --seed S --count N]
                      [--judged OLD ...]
  audit.py show FILE [--text TEXT]
  audit.py tally FILE ...

A judging file holds one block a sentence:

  > own:3 The council voted to close the library on Sundays.
  > modern.txt:1234
  R        \\council\\=> assembly
  S table  \\voted\\=> choice        # free note after '#'
  M data   \\library\\=> building    # a plain concept that is missing

The first column is the judgement, the second (for an error) its class:
  R right; S a real sense of the word but not the one meant; N no sense of
  the word at all; D repeated (the same line again for the word); M a plain
  concept missing (a line of its own, not printed by the program); ? not yet
  judged.
  Classes: data (the dictionaries), analysis (tags, lemmas, rule passes),
  table (the concept table as written: sense-blind code rules, word lists
  and endings, "enrich" after get/take, repeated lines).
A drawn sentence is kept by its line number only (the corpus text stays
out of the project); `show` puts the text back from TEXT.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
JUDGEMENTS = {"R": "right", "S": "real sense, not this one", "N": "no sense of the word",
              "D": "repeated", "M": "plain concept missing", "?": "not judged"}
CLASSES = ("data", "analysis", "table")


def concept_lines(program, sentence):
    """The concept lines the program prints for the sentence as its whole
    input, each without its leading blank (theme lines left out)."""
    with tempfile.TemporaryDirectory(prefix="concept-audit-") as tmp:
        with open(os.path.join(tmp, "in.txt"), "w", encoding="latin-1") as f:
            f.write(sentence + "\n")
        env = dict(os.environ)
        env.pop("ZRBIN", None)
        env.pop("ZRLIB", None)
        run = subprocess.run([os.path.abspath(program), "in.txt", "out.txt"], cwd=tmp, env=env,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    lines = []
    for raw in run.stdout.decode("latin-1").split("\n"):
        theme = raw.find("=> theme: ")
        if theme >= 0:
            bs = raw.find("\\", theme)
            if bs < 0:
                continue
            raw = raw[bs:]
        raw = raw[1:] if raw.startswith(" ") else raw
        if raw.startswith("\\") and "\\=>" in raw:
            lines.append(raw)
    return lines


def corpus_lines(path):
    with open(path, encoding="latin-1") as f:
        return [l.rstrip("\r\n") for l in f]


def draw(text, seed, count):
    """Line numbers (1-based) of `count` non-empty lines drawn with the seed."""
    lines = corpus_lines(text)
    numbers = [i + 1 for i, l in enumerate(lines) if l.strip()]
    return sorted(random.Random(seed).sample(numbers, count)), lines


def read_judged(path):
    """Blocks of a judging file: [(key, text or None, [(judgement, class, line, note)])]."""
    blocks = []
    with open(path, encoding="latin-1") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("> "):
                head = line[2:].split(" ", 1)
                blocks.append((head[0], head[1] if len(head) > 1 else None, []))
                continue
            m = re.match(r"^([RSNDM?])(?:\s+(data|analysis|table))?\s+(\\.*?)(?:\s+#\s*(.*))?$", line)
            if not m or not blocks:
                sys.exit("%s:%d: not a judged line: %s" % (path, n, line))
            blocks[-1][2].append((m.group(1), m.group(2) or "", m.group(3).rstrip(), m.group(4) or ""))
    return blocks


def layout(args):
    sentences = []  # (key, text to store or None, text to analyse)
    if args.own:
        with open(args.own, encoding="latin-1") as f:
            n = 0
            for l in f:
                l = l.strip()
                if l and not l.startswith("#"):
                    n += 1
                    sentences.append(("own:%d" % n, l, l))
    if args.text:
        numbers, lines = draw(args.text, args.seed, args.count)
        name = os.path.basename(args.text)
        sentences += [("%s:%d" % (name, k), None, lines[k - 1]) for k in numbers]
    old, missing = {}, {}
    for path in args.judged or []:
        for key, _, judged in read_judged(path):
            for j, c, l, note in judged:
                if j == "M":
                    missing.setdefault(key, []).append((c, l, note))
                elif j != "?":
                    old.setdefault((key, l), []).append((j, c, note))
    out = []
    for key, stored, text in sentences:
        out.append("> %s%s" % (key, " " + stored if stored else ""))
        seen, word = set(), None
        printed = concept_lines(args.program, text)
        for l in printed:
            # The lines of one word come together: a line is repeated when
            # it comes again among them.
            w = l.split("\\=>", 1)[0]
            if w != word:
                seen, word = set(), w
            prior = old.get((key, l))
            if prior:
                j, c, note = prior.pop(0)
            elif l in seen:
                j, c, note = "D", "table", ""
            else:
                j, c, note = "?", "", ""
            seen.add(l)
            out.append("%s %-8s %s%s" % (j, c, l, "  # " + note if note else ""))
        # A missing line judged before stays missing until it is printed
        # (it is then judged as a printed line).
        for c, l, note in missing.get(key, []):
            if l not in printed:
                out.append("M %-8s %s%s" % (c, l, "  # " + note if note else ""))
        out.append("")
    with open(args.out, "w", encoding="latin-1") as f:
        f.write("# concept audit: judge every line (R S N D, class data/analysis/table), add M lines\n")
        f.write("# drawn: %s seed %s count %s; own: %s\n\n" % (
            os.path.basename(args.text) if args.text else "-", args.seed, args.count,
            os.path.basename(args.own) if args.own else "-"))
        f.write("\n".join(out))
    print("%d sentences laid out in %s" % (len(sentences), args.out))


def show(args):
    lines = corpus_lines(args.text) if args.text else []
    name = os.path.basename(args.text) if args.text else None
    for key, stored, judged in read_judged(args.file):
        text = stored
        if text is None and name and key.startswith(name + ":"):
            text = lines[int(key.split(":")[1]) - 1]
        print("> %s %s" % (key, text or ""))
        for j, c, l, note in judged:
            print("  %s %-8s %s%s" % (j, c, l, "  # " + note if note else ""))


def tally(args):
    paths = list(args.files)
    for path in paths + (["all"] if len(paths) > 1 else []):
        if path == "all":
            blocks = [b for p in paths for b in read_judged(p)]
        else:
            blocks = read_judged(path)
        count = {k: 0 for k in JUDGEMENTS}
        classes = {}
        for _, _, judged in blocks:
            for j, c, _, _ in judged:
                count[j] += 1
                if j in "SNDM":
                    classes[(j, c or "-")] = classes.get((j, c or "-"), 0) + 1
        printed = sum(count[k] for k in "RSND?")
        pct = lambda k: 100.0 * count[k] / printed if printed else 0.0
        print("%s: %d sentences, %d lines printed" % (path, len(blocks), printed))
        for k in "RSND?":
            print("  %s %-26s %4d  %5.1f%%" % (k, JUDGEMENTS[k], count[k], pct(k)))
        print("  M %-26s %4d" % (JUDGEMENTS["M"], count["M"]))
        for c in CLASSES + ("-",):
            row = [classes.get((j, c), 0) for j in "SNDM"]
            if any(row):
                print("    class %-9s S %3d  N %3d  D %3d  M %3d" % (c, *row))
        if count["?"]:
            print("  (%d lines not judged yet)" % count["?"])


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)
    a = sub.add_parser("layout")
    a.add_argument("out")
    a.add_argument("--program", default=os.path.join(HERE, "..", "build", "concept"))
    a.add_argument("--own")
    a.add_argument("--text")
    a.add_argument("--seed", type=int, default=27)
    a.add_argument("--count", type=int, default=40)
    a.add_argument("--judged", nargs="*", help="judged files whose judgements of the same lines are kept")
    a.set_defaults(func=layout)
    s = sub.add_parser("show")
    s.add_argument("file")
    s.add_argument("--text")
    s.set_defaults(func=show)
    t = sub.add_parser("tally")
    t.add_argument("files", nargs="+")
    t.set_defaults(func=tally)
    args = p.parse_args()
    if getattr(args, "program", None) and not shutil.which(os.path.abspath(args.program)):
        sys.exit("no program at %s" % args.program)
    args.func(args)


if __name__ == "__main__":
    main()
