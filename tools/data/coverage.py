#!/usr/bin/env python3
"""Estimates how many words of a text the program will find in the shipped
dictionary.

The text is cut into tokens roughly the way the tokenizer does it (blanks,
punctuation split off, the substitution list applied, the words list left
out, numbers skipped, a word that the dictionary lacks split at hyphens);
each word counts as found when its lower-case form is a key of
basedeen.dic.txt, when the ending analysis of the finder reduces it to a key,
or when a prefix of prefdeen.pre can be stripped and the rest is found.

    coverage.py [--data DIR] [--top N] TEXT...
"""

import argparse
import collections
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import lists   # noqa: E402
import morph   # noqa: E402

ABBREVIATIONS = {"mr", "ms", "mrs", "messrs", "dr", "prof", "vs", "v", "no", "st", "ft"}
LEADING = "\"'([{<`*"
TRAILING = "\"'.,;:!?)]}>`*"
MAX_WORD = 39


def load_entries(data):
    entries = {}
    with open(os.path.join(data, "basedeen.dic.txt"), "rb") as f:
        for line in f:
            line = line.rstrip(b"\r\n").decode("latin-1")
            if "*" in line:
                key, _, info = line.partition("*")
                entries[key] = info
    return entries


def load_crlf_list(path):
    with open(path, "rb") as f:
        return [x.decode("latin-1") for x in f.read().split(b"\r\n") if x]


def load_prefixes(path):
    out = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line[:1].isalpha():
                out.append(line.split()[0])
    return out


class Finder:
    def __init__(self, data):
        self.entries = morph.Entries(load_entries(data))
        self.words = set(load_crlf_list(os.path.join(data, "words.not")))
        self.changes = lists.parse_changes(load_crlf_list(os.path.join(data, "changes.cha")))
        self.prefixes = load_prefixes(os.path.join(data, "prefdeen.pre"))

    def found(self, word, depth=0):
        key = word.lower()
        if key in self.entries.info:
            return True
        if len(key) < 3 and "-" not in key and "/" not in key:
            return False
        if "." in key:
            return False
        if morph.analyse(key, self.entries) is not None:
            return True
        if depth < 2:
            for p in self.prefixes:
                if key.startswith(p):
                    rest = key[len(p):].lstrip("-")
                    return len(rest) > 0 and self.found(rest, depth + 1)
        return False

    def tokens(self, text):
        """Word tokens of a text: (word, found)."""
        for raw in text.split():
            t = raw
            while t and t[0] in LEADING:
                t = t[1:]
            if t.startswith("_"):
                continue
            t = lists.change_word(self.changes, t)
            # trailing punctuation; a full stop after an abbreviation stays
            while t and t[-1] in TRAILING:
                if t[-1] == "." and t[:-1].lower().strip("'\"") in ABBREVIATIONS:
                    break
                t = t[:-1]
            if not t or t in self.words:
                continue
            yield from self.classify(t)

    def classify(self, t):
        parts = [p for p in re.split(r"--+|[/(\[]", t) if p]
        for p in parts:
            p = p.strip("-'")
            if not p or not re.search(r"[A-Za-z]", p):
                continue
            if re.search(r"\d", p):
                continue
            if len(p) > MAX_WORD:
                yield p, False
                continue
            if self.found(p):
                yield p, True
            elif "-" in p:
                for q in p.split("-"):
                    if q:
                        yield q, self.found(q)
            else:
                yield p, False


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--data", default=os.path.join(HERE, "..", "..", "data"))
    ap.add_argument("--top", type=int, default=40, help="list the N most frequent words not found")
    ap.add_argument("texts", nargs="+")
    args = ap.parse_args(argv)
    finder = Finder(args.data)
    total = found = 0
    missing = collections.Counter()
    names = 0
    for path in args.texts:
        with open(path, encoding="latin-1") as f:
            for word, ok in finder.tokens(f.read()):
                total += 1
                if ok:
                    found += 1
                else:
                    missing[word] += 1
                    if word[:1].isupper() and word[1:2].islower():
                        names += 1
    if not total:
        print("no words")
        return 1
    print("words: %d  found: %d  (%.2f%%)" % (total, found, 100.0 * found / total))
    print("not found: %d, of which capitalised (names): %d; found or a name: %.2f%%"
          % (total - found, names, 100.0 * (found + names) / total))
    for w, n in missing.most_common(args.top):
        print("%7d  %s" % (n, w))
    return 0


if __name__ == "__main__":
    sys.exit(main())
