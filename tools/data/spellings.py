"""British and old spellings as entries of their own.

The spelling pairs of changes.txt ("colour=color") name the American key of
the dictionary and the way a British or an older text writes it.  For every
key that is such a word, or that word with a common ending ("colours",
"coloured", "honourable", "neighbourhood"), the dictionary gets a copy of the
entry under the other spelling, its texts spelled the same way, so that the
generator writes the word as the source wrote it while the finder and the
concept rules see the same codes and base form.  The pairs that the
dictionary carries so are left out of the substitution list; the list keeps
the others (words the dictionary does not have).  An old spelling may be
hyphenated ("to-morrow" of tomorrow): its copy is a key with the hyphen,
which the finder looks up whole.

Regular correspondences (a doubled final l, -ise, -yse, -re of compounds)
give the other keys their British spellings in the same way, where the
dictionary has no key of that spelling (regular_pairs)."""

import re

WORD_RE = re.compile(r"[a-z]+")
# the other spelling of a pair: a word, or words joined by hyphens
OTHER_RE = re.compile(r"[a-z]+(?:-[a-z]+)*")

# Endings after the American spelling under which the other spelling is kept
# ("coloured", "favourite", "colourist", "neighbourhood"); other endings are spelled alike
# on both sides ("humorous", "honorary", "laboratory") and get no copy.
ENDINGS = {"", "s", "es", "d", "ed", "ing", "ings", "r", "rs", "er", "ers", "able", "ably",
           "ite", "ites", "itism", "ist", "ists", "hood", "hoods", "ly", "less", "ful", "ness", "al"}
# A spelling in -re for an American -er keeps it only before these
# ("centres"; "centring" has a pair of its own where it is wanted); a pair
# that only changes another letter ("enquire") takes every ending.
RE_ENDINGS = {"", "s"}


def spelling_pairs(pairs):
    """The (other, American) pairs of a substitution list that the dictionary
    can carry: single lower-case words that differ."""
    out = []
    for key, rep in pairs:
        if rep and key != rep and OTHER_RE.fullmatch(key) and WORD_RE.fullmatch(rep):
            out.append((key, rep))
    return out


class Spellings:
    def __init__(self, pairs, regular=()):
        # the longest American spelling that begins a word wins
        self.pairs = sorted(spelling_pairs(pairs), key=lambda p: (-len(p[1]), p[1], p[0]))
        # whole words of the regular correspondences (regular_pairs): they
        # spell texts, and give copies only where the other spelling is no key
        self.regular = {amer: other for other, amer in regular}
        self._words = {}   # word -> its other spelling, as word() found it
        # the pairs by the first letter of the American spelling, in the
        # same order: only those can begin a word of that letter
        self._by_letter = {}
        for p in self.pairs:
            self._by_letter.setdefault(p[1][:1], []).append(p)

    def word(self, w):
        """A word of the dictionary in the other spelling, or the word itself."""
        if w in self.regular:
            return self.regular[w]
        other = self._words.get(w)
        if other is None:
            other = self._words[w] = self._other(w)
        return other

    def _other(self, w):
        pairs = self._by_letter.get(w[:1], ())
        for other, amer in pairs:
            if w.startswith(amer):
                rest = w[len(amer):]
                allowed = RE_ENDINGS if other.endswith("re") and amer.endswith("er") else ENDINGS
                return other + rest if rest in allowed else w
        return w

    def text(self, text):
        """Every word of a key or of an information text in the other spelling."""
        return WORD_RE.sub(lambda m: self.word(m.group(0)), text)

    def info(self, info):
        """An entry's information in the other spelling: its variant texts and
        its source; the code letter and the grammar codes stay as they are."""
        close = info.find("]")
        head = 2 if close < 0 else close + 1   # "h " of a simple past
        return info[:head] + self.text(info[head:])

    def copies(self, entries):
        """Entries under the other spellings: key -> information, for every
        key of the dictionary that changes.  A copy takes the place of an
        entry that the lexical data has under the other spelling ("colour",
        "centre" as a name), so that both spellings read alike."""
        out = {}
        for key in sorted(entries):
            other = self.text(key)
            if key in self.regular and other in entries:
                continue   # the regular correspondences leave a key as it is
            if other != key and other not in out:
                out[other] = self.info(entries[key])
        return out

    def carried(self, pairs, found):
        """The substitution list without the pairs whose other spelling the
        dictionary finds by itself: `found(word)` tells whether the word is a
        key under that spelling or reduces to one ("realising" to "realise")."""
        return [(k, r) for k, r in pairs
                if not (r and k != r and OTHER_RE.fullmatch(k.lower()) and found(k.lower()))]


# Regular correspondences between an American key and its British spelling,
# which the dictionary gets as copies like the pairs of changes.txt.
VOWELS = re.compile(r"[aeiouy]+")
# a final l doubles before a suffix after a single vowel of an unstressed
# syllable ("traveled", "jeweler", "counselor"); American spelling doubles
# it where the syllable is stressed ("compelled"), so a single l after a
# single vowel of a word of two syllables or more is the British double l
DOUBLE_L = re.compile(r"^(.*[^aeiou][aeiou]l)(ed|ing|ings|er|ers|or|ors)$")
# -ize and -yze verbs and their forms ("immortalized", "paralyze")
IZE = re.compile(r"^(.{3,})([iy])z(e|es|ed|ing|ings|er|ers|ation|ations|able)$")
IZE_NOUNS = {"ation", "ations"}
# -re of a compound of centre or theatre ("epicenter", "amphitheater") and of
# a metric unit ("kilometer"); an instrument in -meter ("barometer",
# "diameter") is spelled alike; so is the comparative of a word in -cent
RE_COMPOUND = re.compile(r"^(.+(?:cent|theat)|(?:kilo|centi|milli|deci|deca|deka|hecto|micro|nano)met)er(s?)$")


def regular_british(word, entries):
    """The British spelling of an American key by the regular
    correspondences, or the word itself.  The word it is formed on must be a
    key: for a double l a word of two syllables or more that is not the
    stem of a word in -e as well ("regaled" of regale, not regal), for -ise
    a verb ("Belize" is none).  Words in -size ("capsize", "downsize") and
    those in -ize of one syllable before it ("prize", "seize") are spelled
    alike."""
    m = DOUBLE_L.match(word)
    if m:
        base = m.group(1)
        if base in entries and base + "e" not in entries and len(VOWELS.findall(base)) >= 2 \
                and not re.search(r"ll[aeiou]l$", base):
            return base + "l" + m.group(2)
    m = RE_COMPOUND.match(word)
    if m and m.group(1) not in entries:   # not "recenter" of recent
        return m.group(1) + "re" + m.group(2)
    m = IZE.match(word)
    if m:
        stem, vowel, rest = m.groups()
        verb = stem + vowel + "ze"
        if ("V" + verb) in entries.get(verb, "") and not verb.endswith("size") \
                and VOWELS.search(stem) and (vowel == "i" or rest not in IZE_NOUNS):
            return stem + vowel + "s" + rest
    return word


def regular_pairs(entries, spell):
    """(British, American) pairs for the keys whose British spelling differs
    by a regular correspondence; a key that a pair of changes.txt already
    spells otherwise keeps that pair.  The pairs spell the texts of the
    copies and of the form dictionary; a British spelling that is a key of
    its own gets no copy (Spellings.copies)."""
    out = []
    for key in sorted(entries):
        if not WORD_RE.fullmatch(key) or spell.word(key) != key:
            continue
        other = regular_british(key, entries)
        if other != key:
            out.append((other, key))
    return out
