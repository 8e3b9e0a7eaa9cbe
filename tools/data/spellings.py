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
which the finder looks up whole."""

import re

WORD_RE = re.compile(r"[a-z]+")
# the other spelling of a pair: a word, or words joined by hyphens
OTHER_RE = re.compile(r"[a-z]+(?:-[a-z]+)*")

# Endings after the American spelling under which the other spelling is kept
# ("coloured", "favourite", "neighbourhood"); other endings are spelled alike
# on both sides ("humorous", "honorary", "laboratory") and get no copy.
ENDINGS = {"", "s", "es", "d", "ed", "ing", "ings", "r", "rs", "er", "ers", "able", "ably",
           "ite", "ites", "itism", "hood", "hoods", "ly", "less", "ful", "ness", "al"}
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
    def __init__(self, pairs):
        # the longest American spelling that begins a word wins
        self.pairs = sorted(spelling_pairs(pairs), key=lambda p: (-len(p[1]), p[1], p[0]))
        self._words = {}   # word -> its other spelling, as word() found it
        # the pairs by the first letter of the American spelling, in the
        # same order: only those can begin a word of that letter
        self._by_letter = {}
        for p in self.pairs:
            self._by_letter.setdefault(p[1][:1], []).append(p)

    def word(self, w):
        """A word of the dictionary in the other spelling, or the word itself."""
        other = self._words.get(w)
        if other is None:
            other = self._words[w] = self._other(w)
        return other

    def _other(self, w):
        pairs = self._by_letter.get(w[:1], []) if "" not in self._by_letter else self.pairs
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
            if other != key and other not in out:
                out[other] = self.info(entries[key])
        return out

    def carried(self, pairs, found):
        """The substitution list without the pairs whose other spelling the
        dictionary finds by itself: `found(word)` tells whether the word is a
        key under that spelling or reduces to one ("realising" to "realise")."""
        return [(k, r) for k, r in pairs
                if not (r and k != r and OTHER_RE.fullmatch(k.lower()) and found(k.lower()))]
