"""Word forms accepted by a hunspell dictionary (.dic with its .aff).

Only what the English dictionaries use is read: PFX and SFX rules with their
conditions, and cross products of a prefix with a suffix.  Compounding,
replacement tables and the like are of no use for deciding whether a word
form exists, so they are ignored.
"""

import re


class Affix:
    __slots__ = ("strip", "add", "cond", "cross")

    def __init__(self, strip, add, cond, cross):
        self.strip = strip
        self.add = add
        self.cond = cond
        self.cross = cross


def _condition(text, suffix):
    if text == ".":
        return None
    pattern = text + "$" if suffix else "^" + text
    return re.compile(pattern)


def _read_aff(path):
    """Returns (prefixes, suffixes): flag -> list of Affix."""
    prefixes, suffixes = {}, {}
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        parts = lines[i].split()
        if len(parts) == 4 and parts[0] in ("PFX", "SFX") and parts[3].isdigit():
            kind, flag, cross, count = parts[0], parts[1], parts[2] == "Y", int(parts[3])
            table = prefixes if kind == "PFX" else suffixes
            rules = table.setdefault(flag, [])
            for line in lines[i + 1:i + 1 + count]:
                p = line.split()
                if len(p) < 4 or p[0] != kind or p[1] != flag:
                    continue
                strip = "" if p[2] == "0" else p[2]
                add = "" if p[3] == "0" else p[3].split("/")[0]
                rules.append(Affix(strip, add, _condition(p[4] if len(p) > 4 else ".", kind == "SFX"), cross))
            i += 1 + count
            continue
        i += 1
    return prefixes, suffixes


def _apply_suffix(word, a):
    if a.cond is not None and not a.cond.search(word):
        return None
    if a.strip:
        if not word.endswith(a.strip):
            return None
        word = word[:-len(a.strip)]
    return word + a.add


def _apply_prefix(word, a):
    if a.cond is not None and not a.cond.search(word):
        return None
    if a.strip:
        if not word.startswith(a.strip):
            return None
        word = word[len(a.strip):]
    return a.add + word


def expand(dic_path, aff_path, stems=None):
    """Every form the dictionary accepts, as written (case kept); stems, a
    dict where given, receives each word of the list with its flags."""
    prefixes, suffixes = _read_aff(aff_path)
    words = set()
    with open(dic_path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    for line in lines[1:]:
        line = line.strip()
        if not line:
            continue
        if "/" in line:
            stem, flags = line.split("/", 1)
            flags = flags.split()[0] if flags.split() else ""
        else:
            stem, flags = line.split()[0], ""
        if "c" in flags:   # only inside compounds (ordinal endings)
            continue
        words.add(stem)
        if stems is not None:
            stems[stem] = flags
        sfx_forms = []
        for fl in flags:
            for a in suffixes.get(fl, ()):
                w = _apply_suffix(stem, a)
                if w:
                    words.add(w)
                    if a.cross:
                        sfx_forms.append(w)
        for fl in flags:
            for a in prefixes.get(fl, ()):
                w = _apply_prefix(stem, a)
                if w:
                    words.add(w)
                    if a.cross:
                        for s in sfx_forms:
                            w2 = _apply_prefix(s, a)
                            if w2:
                                words.add(w2)
    return words


class Speller:
    """Answers whether a form is a word of the dictionary.

    A lower-case dictionary word is also accepted with a capital first letter;
    a capitalised one only as written."""

    def __init__(self, dic_path, aff_path):
        self.stems = {}   # the words of the list as written, with their affix flags
        self.words = expand(dic_path, aff_path, self.stems)
        self.lower = {w for w in self.words if w == w.lower()}

    def accepts(self, form):
        if form in self.words:
            return True
        if form[:1].isupper() and form[1:] == form[1:].lower():
            return form.lower() in self.lower
        return False

    def accepts_lower(self, form):
        """True for a lower-case form that the dictionary holds in lower case."""
        return form in self.lower

    def proper_names(self):
        """Capitalised dictionary words made of letters only (names of people
        and places)."""
        return {w for w in self.words
                if w[:1].isupper() and w[1:].islower() and w.isalpha() and w.isascii()}
