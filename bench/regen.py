#!/usr/bin/env python3
"""How well the generated text of a built program reproduces its source.

    python3 bench/regen.py [concept] [text] [n] [--pairs [K]] [--changes [K]]

concept: a built program (default build/concept of the repository), with the
compiled dictionaries, the lists and the help file beside it, as the build
places them.  text: plain English, wrapped prose or one sentence a line
(default ../shared/corpus/austen.txt beside the repository).  n: how many
sentences to compare (default 2000).

The text is cut into sentences; the first n are written one to a paragraph
with a marker paragraph "ZQXJ." between them, and `concept -WI- -F -N` runs
once over them in a temporary directory, with standard input from /dev/null
and ZRBIN and ZRLIB unset.  The generated text is cut at the markers, and
each piece is compared word by word, ignoring case, with its source sentence.
The script prints the sentences compared, the share regenerated exactly and
the word accuracy (1 - word error rate).

--pairs prints the first K sentence pairs that differ (default 50), source
and generated text each on a line; --changes prints the K most frequent word
changes (default 40), a run of source words against the run of generated
words that replaced it, so that the largest remaining causes stand out.  A
rule may change a sentence on purpose (a contraction written out, a synonym):
read the differences before calling one a fault.
"""

import argparse
import collections
import difflib
import os
import re
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_CONCEPT = os.path.join(REPO, "build", "concept")
DEFAULT_TEXT = os.path.normpath(os.path.join(REPO, "..", "shared", "corpus", "austen.txt"))

MARK = "ZQXJ"
# A sentence does not end after these abbreviations.
ABBREV = re.compile(r"\b(Mr|Mrs|Ms|Dr|St|Mt|Col|Capt|Gen|Rev|Sr|Jr|No|vs|etc|i\.e|e\.g)\.$", re.I)


def sentences(text):
    """The sentences of a text: paragraphs split at sentence ends."""
    out = []
    for para in re.split(r"\n\s*\n", text):
        para = " ".join(para.split())
        cur = ""
        for piece in re.split(r'(?<=[.!?])\s+(?=["\'(A-Z])', para):
            cur = f"{cur} {piece}" if cur else piece
            if not ABBREV.search(cur):
                out.append(cur)
                cur = ""
        if cur:
            out.append(cur)
    return [s for s in out if s and MARK not in s]


def words(s):
    """Words (letters, digits, apostrophes) and single punctuation marks, lower case."""
    return re.findall(r"[a-z0-9']+|[^\sa-z0-9']", s.lower())


def generate(concept, src):
    """Runs the program once over the sentences; the generated piece of each."""
    env = dict(os.environ)
    env.pop("ZRBIN", None)
    env.pop("ZRLIB", None)
    with tempfile.TemporaryDirectory(prefix="concept-regen-") as d:
        with open(os.path.join(d, "in.txt"), "w", encoding="latin-1", errors="replace") as f:
            f.write(f"\n\n{MARK}.\n\n".join(src) + "\n")
        status = subprocess.run([concept, "in.txt", "out.txt", "-WI-", "-F", "-N"], cwd=d,
                                env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, timeout=3600).returncode
        with open(os.path.join(d, "out.txt"), encoding="latin-1") as f:
            text = f.read()
    lines = text.split("\n")
    # The output file starts with the banner line naming the two files and
    # ends with the end report; the generated text lies between them.
    start = next((i + 1 for i, l in enumerate(lines) if l.startswith("IN.TXT OUT.TXT")), 0)
    end = next((i for i in range(len(lines) - 1, -1, -1) if lines[i].startswith("Lines:")),
               len(lines))
    body = " ".join(" ".join(lines[start:end]).split())
    return status, [p.strip() for p in re.split(rf"\b{MARK}\b\s*\.?", body, flags=re.I)]


def compare(a, b):
    """Matched word count and the changed runs (source words, generated words)."""
    m = difflib.SequenceMatcher(a=a, b=b, autojunk=False)
    same = sum(block.size for block in m.get_matching_blocks())
    changes = [(" ".join(a[i1:i2]), " ".join(b[j1:j2]))
               for op, i1, i2, j1, j2 in m.get_opcodes() if op != "equal"]
    return same, changes


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("concept", nargs="?", default=DEFAULT_CONCEPT, help="the built program")
    ap.add_argument("text", nargs="?", default=DEFAULT_TEXT, help="plain English text (default %(default)s; any text file may be named)")
    ap.add_argument("n", nargs="?", type=int, default=2000, help="sentences to compare")
    ap.add_argument("--pairs", nargs="?", type=int, const=50, default=0, metavar="K",
                    help="print the first K differing sentence pairs (default 50)")
    ap.add_argument("--changes", nargs="?", type=int, const=40, default=0, metavar="K",
                    help="print the K most frequent word changes (default 40)")
    args = ap.parse_args()
    concept = os.path.abspath(args.concept)
    for what, path in (("program", concept), ("text", args.text)):
        if not os.path.isfile(path):
            sys.exit("regen: no %s %s (name one on the command line: regen.py CONCEPT TEXT [N])" % (what, path))

    with open(args.text, encoding="latin-1") as f:
        src = sentences(f.read())[:args.n]
    status, gen = generate(concept, src)
    if status != 0:
        print(f"the program ended with status {status}")
    if len(gen) != len(src):
        print(f"markers lost: {len(gen)} pieces for {len(src)} sentences; comparing the first ones")
    exact = total = errors = 0
    shown = 0
    tally = collections.Counter()
    for s, g in zip(src, gen):
        a, b = words(s), words(g)
        same, changes = compare(a, b)
        exact += a == b
        total += len(a)
        errors += max(len(a), len(b)) - same
        tally.update(changes)
        if a != b and shown < args.pairs:
            shown += 1
            print(f"< {s}\n> {g}\n")
    if args.changes:
        print("most frequent changes (count: source -> generated):")
        for (old, new), count in tally.most_common(args.changes):
            print(f"{count:6d}: {old or '(none)'} -> {new or '(none)'}")
    pairs = min(len(src), len(gen))
    share = exact / pairs * 100 if pairs else 0
    accuracy = (1 - errors / total) * 100 if total else 0
    print(f"sentences {pairs} | regenerated exactly {share:.1f}% | word accuracy {accuracy:.1f}%")
    return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
