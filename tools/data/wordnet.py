"""A small reader of the WordNet 3.0 database files (data.*, index.*,
*.exc, cntlist.rev), enough for building the dictionary: synsets with their
words and pointers, the senses of every lemma in frequency order, sense tag
counts and the exception lists of irregular forms."""

import collections
import os
import re

POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
SS_TYPE_NUM = {"n": 1, "v": 2, "a": 3, "r": 4, "s": 5}
# How often WordNet's definitions must write a noun in lower case for it to
# count as a common word in use beside a name spelled like it.
GLOSS_USES_COMMON = 10


class Synset:
    __slots__ = ("key", "pos", "lexfile", "words", "pointers", "gloss", "frames")

    def __init__(self, key, pos, lexfile, words, pointers, gloss):
        self.key = key            # (pos letter of the file: n v a r, offset)
        self.pos = pos            # n v a s r
        self.lexfile = lexfile    # lexicographer file number
        self.words = words        # [(word as written, lex_id)]
        self.pointers = pointers  # [(symbol, target key, source/target field)]
        self.gloss = gloss
        self.frames = []          # verbs: [(frame number, word number or 0 for all)]

    def lemmas(self):
        return [normalize(w) for w, _ in self.words]


def written_as_name(word):
    """Whether WordNet writes a word as a name, with a capital.  A capital
    letter alone before a hyphen is the letter's shape or an abbreviation
    ("T-shirt", "X-ray", "U-boat", "H-bomb"), which names no one."""
    return word[:1].isupper() and word[1:2] != "-"


def normalize(word):
    """Lemma as the dictionary key: lower case, blanks for underscores, the
    adjective markers (p), (a), (ip) removed."""
    if word.endswith(")") and "(" in word:
        word = word[:word.index("(")]
    return word.replace("_", " ").lower()


class WordNet:
    def __init__(self, directory):
        self.dir = directory
        self.synsets = {}
        self.index = {p: {} for p in POS_FILES}
        self.exceptions = {p: {} for p in POS_FILES}
        self.counts = {}          # (lemma, synset key) -> tag count
        self._read_data()
        self._read_index()
        self._read_exceptions()
        self._read_counts()
        self._hyponyms = None
        self._gloss_words = None
        self._ancestors = {}      # synset key -> ancestors(key), asked again and again
        self._totals = {}         # (lemma, pos) -> total_count, asked as often
        self._hypernyms = {}      # synset key -> hypernyms(key)
        self._capitalised = {}    # (lemma, synset key) -> written_capitalised

    def _path(self, name):
        return os.path.join(self.dir, name)

    def _read_data(self):
        for p, name in POS_FILES.items():
            with open(self._path("data." + name), encoding="latin-1") as f:
                for line in f:
                    if line.startswith(" "):
                        continue
                    head, _, gloss = line.partition("|")
                    t = head.split()
                    offset, lexfile, pos = t[0], int(t[1]), t[2]
                    n = int(t[3], 16)
                    words = [(t[4 + 2 * i], int(t[5 + 2 * i], 16)) for i in range(n)]
                    i = 4 + 2 * n
                    np_ = int(t[i])
                    i += 1
                    pointers = []
                    for _ in range(np_):
                        sym, toff, tpos, st = t[i], t[i + 1], t[i + 2], t[i + 3]
                        tpos = "a" if tpos == "s" else tpos
                        pointers.append((sym, (tpos, toff), st))
                        i += 4
                    key = (p, offset)
                    self.synsets[key] = Synset(key, pos, lexfile, words, pointers, gloss.strip())
                    if p == "v" and i < len(t):
                        # the verb frames: "+ frame word" after their count
                        frames = self.synsets[key].frames
                        for k in range(int(t[i])):
                            frames.append((int(t[i + 2 + 3 * k]), int(t[i + 3 + 3 * k], 16)))

    def _read_index(self):
        for p, name in POS_FILES.items():
            with open(self._path("index." + name), encoding="latin-1") as f:
                for line in f:
                    if line.startswith(" "):
                        continue
                    t = line.split()
                    lemma = t[0].replace("_", " ")
                    synset_cnt = int(t[2])
                    offsets = t[-synset_cnt:]
                    self.index[p][lemma] = [(p, o) for o in offsets]

    def _read_exceptions(self):
        for p, name in POS_FILES.items():
            path = self._path(name + ".exc")
            if not os.path.exists(path):
                continue
            with open(path, encoding="latin-1") as f:
                for line in f:
                    t = line.split()
                    if len(t) >= 2:
                        form = t[0].replace("_", " ")
                        self.exceptions[p].setdefault(form, []).extend(x.replace("_", " ") for x in t[1:])

    def _read_counts(self):
        path = self._path("cntlist.rev")
        if not os.path.exists(path):
            return
        # sense key -> synset: lemma%ss_type:lexfile:lex_id:...
        by_key = {}
        for key, s in self.synsets.items():
            num = SS_TYPE_NUM[s.pos]
            for w, lex_id in s.words:
                sk = "%s%%%d:%02d:%02d" % (normalize(w).replace(" ", "_"), num, s.lexfile, lex_id)
                by_key[sk] = key
        with open(path, encoding="latin-1") as f:
            for line in f:
                t = line.split()
                if len(t) != 3:
                    continue
                sk = t[0]
                base = ":".join(sk.split(":")[:3])
                key = by_key.get(base)
                if key is None:
                    continue
                lemma = sk.split("%")[0].replace("_", " ")
                self.counts[(lemma, key)] = self.counts.get((lemma, key), 0) + int(t[2])

    # --- queries -----------------------------------------------------------

    def senses(self, lemma, pos):
        """Synset keys of the lemma in sense order (most frequent first)."""
        return self.index[pos].get(lemma, [])

    # WordNet's verb frames with a noun phrase for an object: "Somebody
    # ----s something", "... somebody", "... somebody something", "...
    # something PP", "... somebody to INFINITIVE" and the like
    OBJECT_FRAMES = frozenset([8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 30, 31])

    def takes_no_object(self, lemma):
        """Whether a verb has senses in WordNet and none of them has a frame
        with an object: "go on" (Somebody ----s; ----s VERB-ing), "fall in",
        "give in"; not "come in" (Somebody ----s something) or "put on"."""
        senses = self.senses(lemma, "v")
        if not senses:
            return False
        for key in senses:
            s = self.synsets[key]
            own = [i + 1 for i, (w, _) in enumerate(s.words) if normalize(w) == lemma]
            if any(f in self.OBJECT_FRAMES and (n == 0 or n in own) for f, n in s.frames):
                return False
        return True

    def count(self, lemma, key):
        return self.counts.get((lemma, key), 0)

    def total_count(self, lemma, pos):
        key = (lemma, pos)
        total = self._totals.get(key)
        if total is None:
            total = self._totals[key] = sum(self.count(lemma, k) for k in self.senses(lemma, pos))
        return total

    def hypernyms(self, key):
        """The synsets right above this one.  The caller must not change the
        list: it is kept for the next question."""
        hs = self._hypernyms.get(key)
        if hs is None:
            hs = self._hypernyms[key] = [t for sym, t, _ in self.synsets[key].pointers if sym in ("@", "@i")]
        return hs

    def hyponyms(self, key):
        """The synsets right below this one (hyponyms and instances;
        troponyms for verbs)."""
        return [t for sym, t, _ in self.synsets[key].pointers if sym in ("~", "~i")]

    def ancestors(self, key):
        """Every synset above this one with its distance (hypernyms and
        instance hypernyms, transitively).  The caller must not change it:
        it is kept for the next question."""
        dist = self._ancestors.get(key)
        if dist is not None:
            return dist
        dist = {key: 0}
        frontier = [key]
        while frontier:
            nxt = []
            for k in frontier:
                for h in self.hypernyms(k):
                    if h not in dist:
                        dist[h] = dist[k] + 1
                        nxt.append(h)
            frontier = nxt
        self._ancestors[key] = dist
        return dist

    def pointer_targets(self, key, symbols):
        return [t for sym, t, _ in self.synsets[key].pointers if sym in symbols]

    def derived_forms(self, key, lemma):
        """The words that WordNet links to a word of a synset as forms of
        one another ("disagreement" and "disagree", "educational" and
        "education"): (target synset, target word, its sense number), for
        the lexical pointers of the given kinds that start at that word."""
        s = self.synsets[key]
        own = [i + 1 for i, (w, _) in enumerate(s.words) if normalize(w) == lemma]
        out = []
        for sym, t, st in s.pointers:
            if sym not in ("+", "\\") or st == "0000" or int(st[:2], 16) not in own:
                continue
            word = normalize(self.synsets[t].words[int(st[2:], 16) - 1][0])
            senses = self.senses(word, t[0])
            if t in senses:
                out.append((t, word, senses.index(t) + 1))
        return out

    def gloss_uses(self, word):
        """How often the definitions and examples write the noun in lower
        case, itself or with a plural ending."""
        if self._gloss_words is None:
            self._gloss_words = collections.Counter()
            for s in self.synsets.values():
                self._gloss_words.update(re.findall(r"[a-z]+", s.gloss))
        g = self._gloss_words
        return g[word] + g[word + "s"] + g[word + "es"]

    def capitalised_gloss_uses(self, word):
        """How often the definitions and examples write the word with a
        capital: a name in use ("Chile", "Congo")."""
        if getattr(self, "_gloss_names", None) is None:
            self._gloss_names = collections.Counter()
            for s in self.synsets.values():
                self._gloss_names.update(re.findall(r"[A-Z][a-z]+", s.gloss))
        return self._gloss_names[word.capitalize()]

    def written_capitalised(self, lemma, key):
        """Whether the synset writes the lemma with a capital (asked for the
        same pairs again and again: the answer is kept)."""
        pair = (lemma, key)
        found = self._capitalised.get(pair)
        if found is None:
            found = False
            for w, _ in self.synsets[key].words:
                if normalize(w) == lemma:
                    found = written_as_name(w)
                    break
            self._capitalised[pair] = found
        return found

    def common_before_name(self, lemma):
        """A noun whose first sense is a name (the composer Piston, the
        painter Hunt) that the tagged texts never met, beside a lower-case
        sense that the definitions write again and again: with no counts
        the order of the senses says nothing, and the common noun is the
        word in use ("piston", "heron", "crane", "diesel")."""
        # A word of one or two letters is a letter, a note or a symbol.
        if len(lemma) < 3:
            return False
        senses = self.senses(lemma, "n")
        if not senses or not self.written_capitalised(lemma, senses[0]) or self.count(lemma, senses[0]):
            return False
        return (any(not self.written_capitalised(lemma, k) for k in senses[1:])
                and self.gloss_uses(lemma) >= GLOSS_USES_COMMON)

    def given_names(self):
        """The first names of the people that WordNet names ("Sam" of Sam
        Houston, "Harry" of Harry Truman)."""
        if not hasattr(self, "_given"):
            person = self.find("person.n.1")
            self._given = set()
            for k, s in self.synsets.items():
                if s.pos != "n" or not self.is_instance(k) or person not in self.ancestors(k):
                    continue
                for w, _ in s.words:
                    first = w.split("_")[0]
                    if "_" in w and first.isalpha() and first[:1].isupper() and first[1:].islower():
                        self._given.add(first.lower())
        return self._given

    def is_instance(self, key):
        return any(sym == "@i" for sym, _, _ in self.synsets[key].pointers)

    def find(self, spec):
        """A synset named 'lemma.pos.N' (N-th sense, from 1)."""
        lemma, pos, n = spec.rsplit(".", 2)
        lemma = lemma.replace("_", " ")
        senses = self.senses(lemma, pos)
        n = int(n)
        if n < 1 or n > len(senses):
            raise KeyError(spec)
        return senses[n - 1]
