#!/usr/bin/env python3
"""Which of the most frequent words of English get no concept line at all.

The words are WordNet's one-word nouns, adjectives and verbs that are no
names, ranked by its sense counts (semcoverage.py ranks them the same way).
Each is put into a plain short sentence of its part of speech and analysed
alone by the built program's trace tool; a word counts as reached when some
concept line names it.  For every word without a line the list says whether
the builder gave its main senses a class (bits that no rule of the table read
there) and the first hypernyms of its first sense, which show where an anchor
of a class would take it in.

    linecoverage.py [--trace build/concept-trace] [--nouns N] [--adjectives N]
                    [--verbs N] [--list K]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import semantics     # noqa: E402
import semcoverage   # noqa: E402
import wordnet       # noqa: E402

# One frame a part of speech: the word stands where a reader expects that
# part of speech, among words that print no line of their own.
FRAMES = {"n": "This is the %s", "a": "It is very %s", "v": "I %s the box"}
LINE = re.compile(r"^ \\(.*)\\=> (.*)$")


def lines_of(trace, sentences):
    """Concept lines per sentence, from one run of the trace tool."""
    with tempfile.TemporaryDirectory() as work:
        out = subprocess.run([trace, "--concepts"], input="\n".join(sentences) + "\n",
                             capture_output=True, text=True, cwd=work, errors="replace").stdout
    result, current = {}, None
    for line in out.splitlines():
        if line.startswith("== "):
            current = result.setdefault(line[3:].rstrip(".").strip(), [])
        elif current is not None:
            m = LINE.match(line)
            if m:
                current.append((m.group(1).lower(), m.group(2)))
    return result


def hypernyms(wn, key, n=3):
    out = []
    for _ in range(n):
        hs = wn.hypernyms(key)
        if not hs:
            break
        key = hs[0]
        out.append(wn.synsets[key].words[0][0])
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--trace", default=os.path.join(HERE, "..", "..", "build", "concept-trace"))
    ap.add_argument("--wordnet", default="/usr/share/wordnet")
    ap.add_argument("--nouns", type=int, default=3000)
    ap.add_argument("--adjectives", type=int, default=1000)
    ap.add_argument("--verbs", type=int, default=1000)
    ap.add_argument("--list", type=int, default=60)
    args = ap.parse_args(argv)
    wn = wordnet.WordNet(args.wordnet)
    sem = semantics.SemClasses(wn)
    for pos, name, n in (("n", "nouns", args.nouns), ("a", "adjectives", args.adjectives),
                         ("v", "verbs", args.verbs)):
        words = semcoverage.ranked(wn, sem, pos, n)
        sentences = {w: FRAMES[pos] % w for w in words}
        printed = lines_of(args.trace, list(sentences.values()))
        missing = []
        for w in words:
            got = printed.get(sentences[w], [])
            if not any(w in text.split() or text.startswith(w) for text, _ in got):
                missing.append(w)
        print("%s: %d of the %d most frequent get a concept line (%.1f%%)"
              % (name, len(words) - len(missing), len(words),
                 100.0 * (len(words) - len(missing)) / max(1, len(words))))
        for w in missing[:args.list]:
            bits = sem.word_bits(w, pos)
            first = sem.main_senses(w, pos)[0]
            print("  %-16s %-10s %s" % (w, "class" if bits else "-", " < ".join(hypernyms(wn, first))))


if __name__ == "__main__":
    main()
