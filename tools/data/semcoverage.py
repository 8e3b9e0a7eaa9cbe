#!/usr/bin/env python3
"""How many of the most frequent nouns and adjectives of English get a
semantic class, the bits that the concept rules test.

The words are WordNet's one-word nouns and adjectives that are no names,
ranked by WordNet's sense counts (how often they were met in tagged text).
A word counts as covered when the classes of semclasses.txt give its main
senses at least one bit, as the builder gives them.

    semcoverage.py [--wordnet DIR] [--nouns N] [--adjectives N] [--list K]

prints the share covered of each part of speech and the K most frequent
words without a class.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import semantics   # noqa: E402
import wordnet     # noqa: E402


def ranked(wn, sem, pos, n):
    """The n most frequent one-word common lemmas of a part of speech."""
    words = []
    for lemma, senses in wn.index[pos].items():
        if not lemma.isalpha() or sem.capitalised(lemma, senses[0]):
            continue
        count = wn.total_count(lemma, pos)
        if count > 0:
            words.append((-count, lemma))
    return [w for _, w in sorted(words)[:n]]


def coverage(wn, sem, pos, n):
    words = ranked(wn, sem, pos, n)
    missing = [w for w in words if not sem.word_bits(w, pos)]
    return words, missing


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--wordnet", default="/usr/share/wordnet")
    ap.add_argument("--nouns", type=int, default=2000)
    ap.add_argument("--adjectives", type=int, default=1000)
    ap.add_argument("--list", type=int, default=40)
    args = ap.parse_args(argv)
    wn = wordnet.WordNet(args.wordnet)
    sem = semantics.SemClasses(wn)
    for pos, name, n in (("n", "nouns", args.nouns), ("a", "adjectives", args.adjectives)):
        words, missing = coverage(wn, sem, pos, n)
        covered = len(words) - len(missing)
        print("%s: %d of the %d most frequent have a class (%.1f%%)"
              % (name, covered, len(words), 100.0 * covered / max(1, len(words))))
        if args.list:
            print("  without: " + " ".join(missing[:args.list]))


if __name__ == "__main__":
    main()
