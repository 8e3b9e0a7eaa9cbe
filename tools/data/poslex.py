"""Part-of-speech frequencies of English words from the festival poslex
lexicon (Penn Treebank tags over the Wall Street Journal).

The lexicon stores log P(word | tag); multiplied by the share of each tag in
running text it gives how often a word is read with each tag, which decides
the order of a word's readings."""

import math
import re

# Approximate share of each tag in the Wall Street Journal part of the Penn
# Treebank (tags per hundred tokens).
TAG_SHARE = {
    "nn": 13.1, "in": 10.5, "nnp": 9.4, "dt": 8.6, "jj": 6.1, "nns": 6.2,
    "cd": 3.7, "rb": 3.2, "vbd": 3.1, "vb": 2.7, "cc": 2.5, "to": 2.3,
    "vbz": 2.2, "vbn": 2.1, "prp": 1.8, "vbg": 1.5, "vbp": 1.3, "md": 1.0,
    "pos": 0.9, "prp$": 0.9, "wdt": 0.45, "jjr": 0.35, "rp": 0.28,
    "nnps": 0.25, "wp": 0.25, "wrb": 0.22, "jjs": 0.2, "rbr": 0.15,
    "ex": 0.09, "rbs": 0.04, "pdt": 0.03, "wp$": 0.02, "uh": 0.01, "fw": 0.02,
    "sym": 0.01, "ls": 0.01,
}

_LINE = re.compile(r'^\("((?:[^"\\]|\\.)*)" \((.*)\) \(\) \)$')
_TAG = re.compile(r"\((\S+) (-?[0-9.]+)\)")


class PosLex:
    def __init__(self, path):
        self.words = {}
        with open(path, encoding="latin-1") as f:
            for line in f:
                m = _LINE.match(line.strip())
                if not m:
                    continue
                word = m.group(1)
                tags = {}
                for tag, lp in _TAG.findall(m.group(2)):
                    tags[tag] = math.exp(float(lp)) * TAG_SHARE.get(tag, 0.01)
                self.words.setdefault(word, {})
                for t, v in tags.items():
                    self.words[word][t] = self.words[word].get(t, 0.0) + v

    def tags(self, word):
        """Tag -> relative frequency (summing to 1) of the word as written,
        else of its capitalised spelling; proper-noun tags are left out.
        Empty when the word is unknown."""
        acc = self.words.get(word) or self.words.get(word[:1].upper() + word[1:]) or {}
        acc = {t: v for t, v in acc.items() if t not in ("nnp", "nnps")}
        total = sum(acc.values())
        return {t: v / total for t, v in acc.items()} if total else {}

    def share(self, word, tags):
        """Relative frequency of the word with any of the given tags."""
        d = self.tags(word)
        return sum(d.get(t, 0.0) for t in tags)
