"""What the word finder's ending analysis makes of a word form that is not a
key of the dictionary.

The finder strips the first ending of a fixed table that ends the word, then
walks the dictionary keys that begin with the stem, in dictionary order, and
keeps the last single-word key whose code letter fits the ending class and
whose rest after the stem is one of the class's flexions.  This module does
the same over a set of entries, so that the builder adds an entry for every
regular form that the analysis would miss or would give the wrong lemma,
and so that the coverage estimate counts what the finder would find.
"""

import bisect

# (ending, class letter, feature digits, type); tried in this order, the
# first ending that ends the word is the only one used.
ENDINGS = [
    ("est", "d", "2", 3),
    ("al", "d", "2", 2),
    ("ally", "d", "2", 4),
    ("'s", "a", "2", 2),
    ("et", "a", "2", 2),
    ("t", "a", "2", 2),
    ("ly", "D", "", 2),
    ("d", "E", "", 1),
    ("ed", "E", "", 2),
    ("ing", "g", "", 3),
    ("ing", "g", "", 4),
    ("s", "z", "", 1),
    ("es", "z", "", 2),
    ("er", "a", "1", 2),
    ("sses", "n", "002", 3),
]

# Flexions a key may carry beyond the stem, by class (and type where it
# matters); None: no list (only the stem itself matches).
FLEXIONS = {
    "d": ["", "et", "st", "est", "t", "en", "ned", "n", "er"],
    "a": ["", "e", "en"],
    "g": ["", "ing", "e", "d"],
    "z": ["", "en", "n"],
    "D": None,
    "E": None,
}

VOWELS = set("aeiouy")


def syn_ok(code, cls, endtype):
    """Whether an entry with this code letter may take the ending class."""
    if cls in ("d", "a"):
        return code in "AdIEeG" or (endtype == 2 and code in "NZ")
    if cls == "g":
        return code in "VzZe"
    if cls == "z":
        return endtype == 1 and code in "AdGNEeIhVZ"
    if cls == "E":
        return code in "VZeh"
    return False


def _lexcmp(text, pattern):
    """The finder's flexion comparison with the German vowel set: equal
    letters, or two vowels with the same base letter (plain ASCII here, so
    the same letter)."""
    if len(text) < len(pattern):
        return False
    for t, p in zip(text, pattern):
        if p == "?":
            continue
        if p == "&":
            if t not in VOWELS:
                return False
            continue
        if t != p:
            return False
    return True


def flex_found(cls, endtype, info, rest):
    """-1 no match, 0 or 2 the key is the stem, 3 the stem plus a flexion."""
    if info.startswith("$"):
        return -1
    flex = FLEXIONS.get(cls)
    if cls == "z" and endtype != 1:
        flex = None
    if flex is None:
        return 0 if rest == "" else -1
    for f in flex:
        if _lexcmp(rest, f) and len(rest) == len(f):
            return 3 if f else 2
    return -1


def morph_corr(code, cls, endtype, flexion_empty):
    """The tag the word gets from the matched entry's code letter."""
    if cls in ("d", "a"):
        if endtype == 2 and code in "NZ":
            return "N"
        if code in "AdEeG":
            return "A"
        return cls
    if cls == "D":
        return cls
    if cls == "E":
        return "V" if code in "VZeh" else cls
    if cls == "g":
        return code if code not in "VZe" else cls
    if cls == "z":
        if code in "AdGEeI":
            return "A"
        if code == "h":
            return "V"
        if code == "N" or (code == "Z" and flexion_empty):
            return "N"
        if code in "VZ":
            return "V"
        return cls
    return cls


class Entries:
    """The keys of a dictionary with their code letters, in dictionary order
    for the prefix walks of the ending analysis."""

    def __init__(self, entries):
        # entries: key -> information (code letter first)
        self.info = dict(entries)
        self.keys = sorted(self.info, key=dic_order)
        self.sort_keys = [dic_order(k) for k in self.keys]

        self.removed = set()

    def add(self, key, info):
        if key not in self.info and key not in self.removed:
            k = dic_order(key)
            i = bisect.bisect_left(self.sort_keys, k)
            self.keys.insert(i, key)
            self.sort_keys.insert(i, k)
        self.removed.discard(key)
        self.info[key] = info

    def remove(self, key):
        """Takes a key out (its slot in the order stays, unused)."""
        if key in self.info:
            self.removed.add(key)
            self._saved = getattr(self, "_saved", {})
            self._saved[key] = self.info.pop(key)

    def saved_info(self, key):
        """The information of a key, also while it is taken out."""
        return self.info[key] if key in self.info else self._saved[key]

    def restore(self, key):
        self.removed.discard(key)
        self.info[key] = self._saved.pop(key)

    def walk(self, prefix):
        i = bisect.bisect_left(self.sort_keys, dic_order(prefix))
        while i < len(self.keys) and self.keys[i].startswith(prefix):
            key = self.keys[i]
            if key in self.info:
                yield key, self.info[key]
            i += 1


def dic_order(key):
    """Order of keys inside the dictionary: by their bytes, a key before the
    longer keys it begins (the '*' after a key sorts first)."""
    return key.encode("latin-1", "replace") + b"\x00"


def analyse(word, entries):
    """What the ending analysis finds for a word that is not a key.

    Returns (key, code letter, tag) of the entry the word is reduced to, or
    None when the analysis finds nothing."""
    if word in entries.info:
        info = entries.info[word]
        return word, info[:1], info[:1]
    if len(word) < 3 or word[0] == word[1]:
        return None
    for ending, cls, _digits, endtype in ENDINGS:
        if word.endswith(ending):
            break
    else:
        return None
    stem = word[:-len(ending)]
    if len(stem) <= 1:
        return None
    kept = None
    single = False
    for key, info in entries.walk(stem):
        multi = " " in key
        first = key.split(" ", 1)[0]
        code = info[:1]
        if not multi and not syn_ok(code, cls, endtype):
            f = -1
        else:
            f = flex_found(cls, endtype, info[1:], first[len(stem):])
        if f != -1 and not multi:
            kept = (key, code, f)
            single = True
        # The walk ends right after an entry with F = 3 once a single-word
        # key has matched.
        if f == 3 and single:
            break
    if kept is None:
        return None
    key, code, f = kept
    return key, code, morph_corr(code, cls, endtype, f != 3)
