#!/usr/bin/env python3
"""Builds the shipped data of `concept` from open lexical data.

Reads WordNet 3.0 (Debian package wordnet-base), the en_US hunspell
dictionary (hunspell-en-us), the festival part-of-speech lexicon
(festlex-poslex) and the words of the CMU pronouncing dictionary
(festlex-cmu), together with the hand-written tables of this folder, and
writes into the data folder:

  basedeen.dic.txt  entry lines of the analysis dictionary (kind C)
  baseen.dig.txt    entry lines of the English form dictionary
  words.not         words that are not looked up
  changes.cha       spelling substitutions
  prefde.pre        the finder's own prefix list (required, inert for English)
  prefdeen.pre      English prefixes

Entry line:  key*C[codes]variants\\source\\
  C         code letter (the word's tag)
  [codes]   grammar codes: the word's semantic classes and a few features
  variants  one per reading: a code letter and the base form; the word's
            -ing form after '4' where the generator's rule would miss it
  \\source\\ the base form of an inflected form (its entry supplies the
            semantic codes)
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import hunspell    # noqa: E402
import morph       # noqa: E402
import poslex      # noqa: E402
import semantics   # noqa: E402
import wordnet     # noqa: E402
import generator   # noqa: E402
import spellings   # noqa: E402

KEY_RE = re.compile(r"^[a-z][a-z '\-.]*$")

# A verb combination ending in one of these is left out: in running text the
# preposition mostly begins a phrase of its own ("went to the church").
PREPOSITIONS = {"to", "of", "for", "with", "at", "from", "by", "into", "upon", "onto",
                "against", "toward", "towards"}

# Word combinations of WordNet that would swallow the first words of common
# phrases ("in this house", "and then he came", "better and happier", which
# reaches "good and" through its base form) and are left out.
SKIP_PHRASES = {"in this", "in that", "in on", "in for", "and then", "and so", "but then",
                "and how", "and then some", "as it is", "as we say", "for one", "in one case",
                "at that place", "in that location", "in that respect",
                "good and"}
# Words after which the first word of a noun combination is its head, which
# takes the plural ("cups of tea", "men of war").
HEAD_FIRST = {"of", "in", "at", "on", "for", "from", "to"}
# Nouns without a plural ending that take a plural verb ("the people go").
COLLECTIVE = {"people", "cattle", "police", "clergy", "gentry", "vermin", "poultry", "folk",
              "livestock", "swine", "kine", "kinfolk", "personnel", "womenfolk", "menfolk"}
# The bits of the classes whose nouns in -s are singular: an illness
# ("measles"), a game ("billiards"), a sport ("athletics").
MASS_IN_S = {(5, 27), (3, 26), (4, 12)}
# Pasts of older English that the lexical data lacks ("he spake").
OLD_PASTS = {"spake": "speak", "sware": "swear"}
# The share of its uses in which a past or participle must be an adjective
# to keep its adjective reading (see Builder.participle_adjective).
PARTICIPLE_ADJECTIVE = 0.2
MAX_KEY = 60
MAX_LINE = 250

# Reading classes and the code letter that stands for each alone.
LETTER = {"N": "N", "n": "n", "V": "V", "v": "v", "h": "h", "F": "F", "E": "E",
          "g": "g", "A": "A", "a": "A", "D": "D"}
# The code letter of a reading inside the translation (its variant).
VARIANT = {"N": "N", "n": "N", "V": "V", "v": "V", "h": "V", "F": "V", "E": "V",
           "g": "V", "A": "A", "a": "A", "D": "D"}
# Penn tags of the part-of-speech lexicon for each reading class.
PENN = {"N": ("nn",), "n": ("nns",), "V": ("vb", "vbp"), "v": ("vbz",), "h": ("vbd",),
        "F": ("vbn",), "E": ("vbd", "vbn"), "g": ("vbg",), "A": ("jj",),
        "a": ("jjr", "jjs", "rbr", "rbs"), "D": ("rb", "rp")}
WN_POS = {"N": "n", "V": "v", "A": "a", "D": "r"}
FORM_OF = {"n": "n", "v": "v", "h": "v", "F": "v", "E": "v", "g": "v", "a": "a"}
# The readings whose meaning goes into the codes of an entry, by its code
# letter (a noun's codes do not say what the verb of the same spelling does).
CODE_GROUPS = {"N": "N", "n": "N", "Z": "NV", "z": "NV", "V": "V", "v": "V", "h": "V",
               "F": "V", "E": "V", "g": "V", "e": "VA", "A": "A", "d": "AD", "D": "D"}

# Closed-class tags whose words also keep their common open-class readings
# ("round", "like", "near", "yet").
OPEN_CLOSED = set("PCJDAIN")
# The grammar code of an entry whose common senses WordNet's tagged texts
# never met beside a name spelled alike (bit 6.0 for nouns and adjectives,
# which no concept rule reads): the sentence rules read the word written
# with a capital in mid-sentence as the name.
RARE_COMMON_CODE = b"j"
# The grammar code of a verb combination ending in "in", "on" or "at" that
# takes no object (bit 1.2, of nouns only: it sets nothing in a verb): the
# finder joins it before no noun phrase.
NO_OBJECT_CODE = b"X"
GROUP = {"N": "nouns", "n": "nouns", "Z": "nouns", "z": "nouns",
         "V": "verbs", "v": "verbs", "h": "verbs", "F": "verbs", "E": "verbs", "g": "verbs",
         "e": "verbs", "A": "adjectives", "d": "adjectives", "D": "adjectives"}


class Reading:
    __slots__ = ("cls", "lemma")

    def __init__(self, cls, lemma):
        self.cls = cls
        self.lemma = lemma

    def __eq__(self, other):
        return (self.cls, self.lemma) == (other.cls, other.lemma)

    def __hash__(self):
        return hash((self.cls, self.lemma))


def valid_key(key):
    return bool(KEY_RE.match(key)) and len(key) <= MAX_KEY and "  " not in key \
        and not key.endswith(" ") and "-" not in key[:1]


# --- regular inflection ----------------------------------------------------------------

VOWELS = "aeiou"


def _double(stem):
    return stem + stem[-1]


def _short(w):
    """One syllable ending in a single vowel and a consonant (stop, plan,
    quiz): the consonant doubles before an ending."""
    if len(w) < 3 or w[-1] in VOWELS + "wxy" or w[-2] not in VOWELS:
        return False
    body = w[2:] if w.startswith("qu") else w
    if len(body) >= 3 and body[-3] in VOWELS:
        return False
    return len(re.findall(r"[aeiouy]+", body)) == 1


def _consonant_y(w):
    return w.endswith("y") and len(w) > 1 and w[-2] not in VOWELS


# Candidate spellings of the regular forms, the usual one first.

def plural_candidates(w):
    if w.endswith("man"):
        return [w[:-3] + "men", w + "s"]
    if _consonant_y(w):
        return [w[:-1] + "ies"]
    if w.endswith(("s", "x", "z", "ch", "sh")):
        return [w + "es", w + w[-1] + "es"]
    if w.endswith("o"):
        return [w + "s", w + "es"]
    if w.endswith("f"):
        return [w + "s", w[:-1] + "ves"]
    if w.endswith("fe"):
        return [w + "s", w[:-2] + "ves"]
    return [w + "s"]


def third_candidates(w):
    if w.endswith("o"):
        return [w + "es", w + "s"]
    if w.endswith("man"):
        return [w + "s"]    # to man: he mans ("men" is the noun's plural only)
    return plural_candidates(w)


def _with_ending(w, ending):
    """A base form with ed, ing, er or est."""
    if ending == "ing":
        if w.endswith("ie"):
            return [w[:-2] + "ying"]
        if w.endswith(("ee", "ye", "oe")):
            return [w + "ing"]
        if w.endswith("e"):
            return [w[:-1] + "ing", w + "ing"]
    else:
        if w.endswith("e"):
            return [w + ending[1:]]
        if _consonant_y(w):
            return [w[:-1] + "i" + ending]
    if w.endswith("c"):
        return [w + "k" + ending, w + ending]
    if _short(w):
        return [_double(w) + ending, w + ending]
    if w[-1] not in VOWELS + "wxy" and len(w) > 2 and w[-2] in VOWELS and w[-3] not in VOWELS:
        return [w + ending, _double(w) + ending]
    return [w + ending]


def past_candidates(w):
    return _with_ending(w, "ed")


def ing_candidates(w):
    return _with_ending(w, "ing")


def comparative_candidates(w):
    return _with_ending(w, "er"), _with_ending(w, "est")


def forms_are_spellings(regular, forms):
    """Whether the exception forms of a verb are only other spellings of its
    regular past ("quarrelled" beside "quarreled")."""
    stem = regular[:-2]
    return bool(forms) and all(f.startswith(stem) and f.endswith(("ed", "ing", "s")) for f in forms)


def assign(candidates, accepts):
    """Gives each base form its first candidate form that the speller
    accepts, unless that form is the usual form of another base form ("hoped"
    is the past of hope, not of hop; "singing" the -ing form of sing, not of
    singe)."""
    first = {}
    claims = {}
    accepted = {}
    for lemma, forms in candidates.items():
        ok = [f for f in forms if f != lemma and accepts(f)]
        accepted[lemma] = ok
        for f in ok:
            claims.setdefault(f, []).append(lemma)
        if forms and forms[0] in ok:
            first.setdefault(forms[0], []).append(lemma)
    result = {}
    for lemma, forms in accepted.items():
        for f in forms:
            if len(claims[f]) > 1:
                usual = first.get(f, [])
                if usual and lemma not in usual:
                    continue
                plain = [l for l in (usual or claims[f]) if f.startswith(l)]
                if plain and max(plain, key=len) != lemma:
                    continue
            result[lemma] = f
            break
    return result


# --- tables of this folder -----------------------------------------------------------

def other_spelling(word, other):
    """Two spellings of one word: a letter changed, added or dropped
    ("tyre" and "tire", "bannister" and "banister"), or -re for -er
    ("louvre" and "louver")."""
    if word == other:
        return False
    if word.endswith("re") and other == word[:-2] + "er":
        return True
    if len(word) == len(other):
        return sum(a != b for a, b in zip(word, other)) == 1
    short, long_ = sorted((word, other), key=len)
    return len(long_) - len(short) == 1 and any(long_[:i] + long_[i + 1:] == short for i in range(len(long_)))


def read_closed(path):
    rows = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.split("#", 1)[0].strip() if not line.lstrip().startswith("#") else ""
            if not line:
                continue
            t = line.split()
            key = t[0].replace("_", " ")
            code = t[1]
            gram = "" if t[2] == "-" else t[2]
            # A variant begins with a capital: the generator and the cutting
            # actions read a lower-case letter as part of the text.
            tran = code.upper() + key if t[3] == "-" else t[3].replace("_", " ")
            rows.append((key, code, gram, tran))
    return rows


def read_list(path):
    out = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#"):
                continue
            line = line.rstrip("\r\n")
            if line.strip():
                out.append(line)
    return out


# --- the builder ---------------------------------------------------------------------

def regular_form_of(key, words):
    """The key is the regular -s form of one of the words."""
    stems = []
    if key.endswith("ies"):
        stems.append(key[:-3] + "y")
    if key.endswith("es"):
        stems.append(key[:-2])
    if key.endswith("s") and not key.endswith("ss"):
        stems.append(key[:-1])
    return any(st in words for st in stems)


class Builder:
    def __init__(self, wn, speller, pos, log):
        self.wn = wn
        self.sp = speller
        self.pl = pos
        self.log = log
        self.sem = semantics.SemClasses(wn)
        self.sem.name_words = frozenset(n.lower() for n in speller.proper_names())
        # fields of study and activities, whose nouns in -ics are singular
        self.fields = {wn.find(s) for s in ("discipline.n.1", "knowledge_domain.n.1", "activity.n.1")}
        self.codes = semantics.CodeTable()
        self.readings = {}      # key -> set of Reading
        self.closed = {}        # key -> (code, grammar, translation)
        self.proper = set()     # keys that are names (upper-case first letter)
        self.pluralised = set() # nouns with a plural entry (set by build)
        self.left_out = {}      # key -> the reading ("n" or "v") whose class its entry leaves out
        self.persons = set()    # names of people
        self.bare_names = set() # names that take no codes of WordNet's senses
        self.ing = {}           # verb -> its -ing form where the rule misses it
        self.forms = {}         # verb -> (past, participle) real forms
        self.own_forms = set()  # pasts and participles whose forms are themselves
        self.compound_of = {}   # closed compound -> WordNet's combination of two words, or the noun whose classes it takes
        self.sounds = {}        # word -> its pronunciations (phonemes without stress), where main reads them

    # readings ---------------------------------------------------------------------

    def add(self, key, cls, lemma):
        if valid_key(key) and len(key) > 1:
            self.readings.setdefault(key, set()).add(Reading(cls, lemma))

    def wn_count(self, lemma):
        """How often WordNet's tagged texts met the lemma in any part of
        speech (asked for the same lemmas again and again: kept)."""
        counts = self.__dict__.setdefault("_wn_counts", {})
        n = counts.get(lemma)
        if n is None:
            n = counts[lemma] = sum(self.wn.total_count(lemma, p) for p in "nvar")
        return n

    def keep_lemma(self, lemma, pos):
        if lemma in SKIP_PHRASES:
            return False
        if " " in lemma:
            words = lemma.split()
            if (len(words) > 3 and pos != "r") or not all(self.sp.accepts_lower(w) or w in self.closed or
                                         (pos == "n" and self.speller_name(w)) for w in words):
                # A noun of WordNet may have a word that the speller writes
                # with a capital only ("Christmas Eve", "Sunday school"); like
                # any combination it is kept where WordNet met it in text.
                # An adverb of common words is kept whatever its length ("on
                # the other hand", "at the same time", "from time to time"):
                # it is a fixed phrase the finder joins, whose words alone
                # would each be read for a concept of their own.
                return False
            if pos == "v" and words[-1] in PREPOSITIONS:
                return False   # "go to", "look at": the preposition begins a phrase of its own
            if pos == "v" and len(words) == 2 and self.pl.share(words[1], ("in",)) >= 0.8 and \
                    self.wn.total_count(lemma, "v") <= 2:
                # A particle that is mostly a preposition (in, on, about,
                # across, over, by...) begins a phrase of its own: a verb with
                # it is kept only where WordNet met the combination in text
                # more than twice.  A rare one mostly joins words that merely
                # meet ("a drop in prices", "the clock on the wall", "ask Bob
                # about it"); the sentence rules read verb and particle by
                # their tags.
                return False
            if pos == "v" and len(words) == 2 and self.manner_adverb(words[1]):
                # A verb with an adverb of manner ("laugh loudly", "travel
                # rapidly", "act involuntarily") is its head verb done in
                # that manner: joined, the combination hid the verb from the
                # word lists that name it ("laughed loudly" printed nothing).
                # The sentence reads the two words one by one.
                return False
            if pos == "v" and words[1] == "it" and \
                    all(self.pl.share(x, ("in", "rp", "rb")) >= 0.5 for x in words[2:]) and \
                    self.wn.total_count(lemma, "v") < 0.1 * self.wn.total_count(words[0], "v"):
                # A verb with "it" (and a particle) mostly meets its object:
                # "make it a crocodile", "get it finished", "cool it in the
                # fridge", "get it on the table".  It is kept only where
                # WordNet met the combination a tenth as often as the verb
                # alone ("hightail it", "whoop it up"); one that goes on with
                # words of its own stays ("take it easy", "call it quits").
                return False
            return pos in ("v", "r") or self.wn_count(lemma) > 0
        # A hyphenated word of WordNet is kept whatever the speller says of
        # it ("tete-a-tete"): the finder looks it up whole, so that its parts
        # are not taken for words of their own.
        # So is an adjective or an adverb, which the speller often lacks in an
        # older or British form ("gentlemanlike", "vapourous").
        # So is an abbreviation that WordNet and the speller write in
        # capitals ("FORTRAN", "NASA", "DNA"), however rarely WordNet met it.
        return (self.sp.accepts_lower(lemma) or self.sp.accepts(lemma.capitalize())
                or self.wn_count(lemma) > 0 or lemma in self.pl.words or "-" in lemma
                or (pos in ("a", "r") and lemma.isalpha())
                or (pos == "n" and self.written_in_capitals(lemma))
                or (pos in ("n", "v") and self.spelled_alike(lemma, pos)))

    def spelled_alike(self, lemma, pos):
        """A word of one of the lemma's synsets, single and one the speller
        accepts, that the pronouncing dictionary sounds as the lemma: the
        lemma is another spelling of that word, mostly the British one the
        American speller lacks ("cheque" of check, "storey" of story,
        "programme" of program)."""
        own = self.sounds.get(lemma)
        if not own or lemma.endswith("ing"):
            # a noun in -ing ("programing", "focussing") is the -ing form
            # the finder reads as the verb's: as a noun alone it hid the verb
            return False
        for s in self.wn.senses(lemma, pos):
            for w, _ in self.wn.synsets[s].words:
                w = wordnet.normalize(w)
                if w != lemma and w.isalpha() and self.sp.accepts_lower(w) and own & self.sounds.get(w, set()):
                    return True
        return False

    def speller_name(self, word):
        """A word the speller writes with a capital or in capitals only."""
        return self.sp.accepts(word.capitalize()) or self.sp.accepts(word.upper())

    def written_in_capitals(self, lemma):
        """A noun that WordNet and the speller write in capitals: an
        abbreviation in use ("FORTRAN", "CIA")."""
        return len(lemma) > 2 and lemma.isalpha() and self.sp.accepts(lemma.upper()) and \
            any(w == lemma.upper() for k in self.wn.senses(lemma, "n") for w, _ in self.wn.synsets[k].words)

    def manner_adverb(self, word):
        """An adverb of manner: a word in -ly whose first adverb sense
        WordNet derives from an adjective ("loudly" of loud, "softly",
        "rapidly", "involuntarily")."""
        senses = self.wn.senses(word, "r")
        return word.endswith("ly") and bool(senses) and \
            any(self.wn.synsets[t].pos in ("a", "s") for t in self.wn.pointer_targets(senses[0], ("\\",)))

    def doctrine_of_name(self, lemma):
        """A noun in -ism that WordNet writes with a capital because it is
        made from a name ("Americanism", "Buddhism", "Marxism"): a doctrine,
        a custom or a turn of speech, which no person, place or thing is
        called by (none of its senses is an instance).  It is a common noun,
        no name, and so is its plural, also where only the speller has it
        ("Atticisms")."""
        single = lemma[:-1] if lemma.endswith("isms") else lemma
        return single.endswith("ism") and \
            not any(self.wn.is_instance(k) for w in {lemma, single} for k in self.wn.senses(w, "n"))

    def is_proper(self, lemma):
        """A noun whose main sense is written with a capital in WordNet."""
        senses = self.wn.senses(lemma, "n")
        if not senses or self.sem.common_before_name(lemma) or self.doctrine_of_name(lemma) \
                or self.abbreviation_of_common_noun(lemma):
            return False
        return self.wn.written_capitalised(lemma, senses[0])

    def abbreviation_of_common_noun(self, lemma):
        """A noun whose main sense WordNet writes in capitals as the
        abbreviation of a synset it heads with a word in small letters
        ("IQ" of intelligence quotient, "CEO" of chief executive officer,
        "DNA" of deoxyribonucleic acid): a common noun written short, which
        names no one, unlike an agency's or a union's ("CIA" of the Central
        Intelligence Agency).  Not where the speller also writes the word
        as a name with one capital ("Ed", "Co", "Ms")."""
        first = self.wn.synsets[self.wn.senses(lemma, "n")[0]]
        forms = [w for w, _ in first.words if wordnet.normalize(w) == lemma]
        head = first.words[0][0]
        return bool(forms) and all(len(w) > 1 and w.isalpha() and w.isupper() for w in forms) \
            and not wordnet.written_as_name(head) and not self.sp.accepts(lemma.capitalize())

    def collect_lemmas(self):
        for p, cls in (("n", "N"), ("v", "V"), ("a", "A"), ("r", "D")):
            for lemma in self.wn.index[p]:
                if not valid_key(lemma) or not self.keep_lemma(lemma, p):
                    continue
                if p == "n" and self.is_proper(lemma):
                    self.proper.add(lemma)
                    person = self.wn.find("person.n.1")
                    if person in self.wn.ancestors(self.wn.senses(lemma, "n")[0]):
                        self.persons.add(lemma)
                self.add(lemma, cls, lemma)

    def collect_closed_compounds(self):
        """A noun that the speller writes closed and WordNet only as two
        words ("trashcan" beside "trash can", "lawnmower", "deckchair",
        "zookeeper"): WordNet has no entry for the closed spelling, so text
        that writes it found no word at all.  It is an entry of its own, a
        noun with the codes of the combination, and so is its plural, where
        the combination is a noun alone (not "per se", "next door") whose
        main senses have a class; each part is a word of the speller."""
        combos = {}
        for lemma in self.wn.index["n"]:
            words = lemma.replace("-", " ").split(" ")
            if len(words) == 2 and all(w.isalpha() and len(w) > 1 for w in words) and \
                    not any(self.wn.senses(lemma, p) for p in ("v", "a", "r")):
                combos.setdefault("".join(words), []).append(lemma)
        for key in sorted(self.sp.words):
            lemmas = combos.get(key)
            if lemmas and len({l.replace("-", " ") for l in lemmas}) == 1:
                # one combination written both ways: the two words first
                lemmas = sorted(lemmas, key=lambda l: "-" in l)[:1]
            if not lemmas or len(lemmas) > 1 or key in self.readings or key in self.closed:
                continue
            lemma = lemmas[0]
            # the first part of a word written with a hyphen may be a prefix
            # ("co-worker", the speller's "coworker")
            if not all(self.sp.accepts_lower(w) for w in lemma.split()[:2]) and "-" not in lemma or \
                    not self.sem.word_bits(lemma, "n"):
                continue
            self.compound_of[key] = lemma
            self.add_noun_and_plural(key)

    # endings of a noun of a person made from a word ("fraudster",
    # "reflexologist", "grammarian"), with the endings of the word they are
    # made from, tried in turn ("-ologist" of "-ology", "-ist" of "-ism")
    PERSON_ENDINGS = (("ster", ("",)), ("ist", ("", "e", "y", "ism", "ic", "ics")),
                      ("ian", ("", "y", "e", "ia", "ic", "ics")))
    # endings of an abstract noun made from an adjective or a noun
    ABSTRACT_ENDINGS = (("iness", ("y",)), ("ness", ("",)), ("ism", ("", "e", "ist", "ic")),
                        ("ability", ("able",)), ("ibility", ("ible",)), ("osity", ("ous",)),
                        ("icity", ("ic",)), ("ivity", ("ive",)), ("ity", ("", "e", "ous")))

    def collect_unlisted_words(self, prefixes=()):
        """Nouns of the speller's list that neither WordNet nor any rule
        above enters ("floodwater", "fraudster", "heatwave"), and so printed
        no word at all, are entries of their own where their make-up tells
        what they are (see unlisted_noun), and so are their plurals as the
        speller writes them.  Only a word the speller lists as a noun (no
        verb's or adjective's affix flags) and that the finder does not
        reach by a prefix."""
        self.unlisted = {}
        self.prefix_words = frozenset(prefixes)
        for key, flags in sorted(self.sp.stems.items()):
            if not (key.isalpha() and key.isascii() and key.islower()) or set(flags) - set("MS") or \
                    key in self.readings or key in self.closed or \
                    any(key.startswith(p) and key[len(p):] in self.readings for p in prefixes):
                continue
            # a compound only where the speller gives the word a noun's
            # flags: one without any is as often an adjective ("surefire",
            # "dustproof")
            found = self.unlisted_noun(key, "S" in flags if flags else None)
            if not found:
                continue
            rule, lemma = found
            self.unlisted[key] = rule
            if lemma:
                self.compound_of[key] = lemma
            self.add_noun_and_plural(key)

    def add_noun_and_plural(self, key):
        """A noun entry of its own and its first plural the speller accepts."""
        self.add(key, "N", key)
        for form in plural_candidates(key):
            if self.sp.accepts_lower(form) and form not in self.readings:
                self.add(form, "n", key)
                break

    def known_word(self, word, least=1):
        """A word of the speller that WordNet met in text."""
        return self.sp.accepts_lower(word) and self.wn_count(word) >= least

    def unlisted_noun(self, key, countable):
        """What a noun WordNet lacks is, by its make-up: (rule, the noun whose
        classes it takes or None), or None where no rule holds; countable
        tells whether the speller gives the word a plural (None: no noun's
        flags at all).
        - A noun in -ness, -ity or -ism made from a word of the speller that
          WordNet met in text is a noun without a class ("wobbliness",
          "historicity", "statism").
        - A closed compound with a noun's flags, of two words WordNet met at
          least MIN_COUNT times, each of at least MIN_PART letters, the
          second a noun at least as often as anything else and no noun
          spelled like an ending, the first no prefix of the finder, where
          one such split alone holds, is a kind of its head: it takes the
          head's classes where the head decides (head_decides: "floodwater"
          water), else it is a noun without a class ("heatwave").
        - A noun in -ster, -ist or -ian made from a word of the speller
          (WordNet may lack it too: "glaciology"), which the speller gives
          a plural, is a person ("fraudster", "glaciologist")."""
        for end, bases in self.ABSTRACT_ENDINGS:
            if key.endswith(end):
                if any(self.known_word(key[:-len(end)] + b) for b in bases
                       if len(key) - len(end) + len(b) >= self.MIN_PART):
                    return ("abstract", None)
                break
        splits = []
        for i in range(self.MIN_PART, len(key) - self.MIN_PART + 1):
            first, head = key[:i], key[i:]
            n = self.wn.total_count(head, "n")
            if n >= self.MIN_COUNT and n >= max(self.wn.total_count(head, p) for p in "var") and \
                    head not in self.SUFFIX_WORDS and self.sp.accepts_lower(head) and \
                    self.known_word(first, self.MIN_COUNT) and first not in self.prefix_words:
                splits.append(head)
        if len(splits) == 1 and countable is not None:
            head = splits[0]
            return ("compound", head) if self.head_decides(head) else ("compound, no class", None)
        if countable:
            for end, bases in self.PERSON_ENDINGS:
                if key.endswith(end) and any(self.sp.accepts_lower(key[:-len(end)] + b) for b in bases
                                             if len(key) - len(end) + len(b) >= self.MIN_PART):
                    return ("person", "person")
        return None

    def head_decides(self, head):
        """Whether WordNet's own closed compounds of a noun share its classes
        more often than they have others ("rainwater", "seawater"
        water; not "egghead", "hothead", persons beside the head's body
        part): a compound of that head that WordNet lacks then takes its
        classes; otherwise it is a noun without a class.  Compounds without
        a class count neither way, so a head with no compound of a class
        decides nothing, nor does a head without a class."""
        bits = self.sem.word_bits(head, "n")
        if not bits:
            return False
        by_end = getattr(self, "_by_end", None)
        if by_end is None:
            by_end = self._by_end = {}
            for lemma in self.wn.index["n"]:
                if lemma.isalpha():
                    for i in range(self.MIN_PART, len(lemma) - self.MIN_PART + 1):
                        by_end.setdefault(lemma[i:], []).append(lemma)
        shared = other = 0
        for lemma in by_end.get(head, ()):
            if self.sp.accepts_lower(lemma[:-len(head)]):
                own = self.sem.word_bits(lemma, "n")
                shared += bool(own & bits)
                other += bool(own) and not own & bits
        return shared > other

    MIN_PART = 3
    MIN_COUNT = 3
    # nouns of WordNet spelled like an ending: a word that ends in one is
    # made with that ending ("kinetically", "wantage", "matronhood"), not a
    # compound with that noun
    SUFFIX_WORDS = frozenset("ally ability ism hood ward wards ness ship dom age ate ine ite ity ion "
                             "ology able ible ish less like ling let ton ant ent ment ade ese ster ist "
                             "ian ery ure ics".split())
    prefix_words = frozenset()

    def noun_bits(self, lemma):
        """The classes of a noun, of the combination for a closed compound
        (see collect_closed_compounds), of the head or of a person for a
        noun WordNet lacks (see collect_unlisted_words)."""
        return self.sem.word_bits(getattr(self, "compound_of", {}).get(lemma, lemma), "n")

    def collect_names(self):
        """Names of people and places that hunspell knows and WordNet lacks."""
        # The common nouns and verbs of WordNet, before any name is added:
        # the names are walked in no fixed order.
        # Only a word WordNet met in text more than twice counts: "Las" and
        # "Sears" stay names, though "la" and "sear" are words.
        words = {k for k, rs in self.readings.items() if any(r.cls in ("N", "V") for r in rs)
                 and self.wn_count(k) > 2}
        name_plurals = []
        for name in self.sp.proper_names():
            key = name.lower()
            if key in self.closed or len(key) < 3:
                continue
            if self.doctrine_of_name(key):
                # a common noun the speller writes with a capital
                # ("Hegelianism"); its plural is the finder's
                if not key.endswith("s"):
                    self.add(key, "N", key)
                continue
            if key in self.readings:
                # A name that is also a rare common word ("john", "sally",
                # "charlotte"): WordNet has hardly met the word in text and
                # the part-of-speech lexicon never in lower case.  The
                # speller knows the name's possessive: a capitalised word
                # without one names a thing ("Mosquito"), not a person or
                # a place.
                # A word that WordNet's own definitions use in lower case
                # again and again is a common word in use, however rarely
                # its tagged texts met it ("onion", "fern", "moss", "camel",
                # "thorn"): a lower-case "onions" is the vegetable, not a
                # surname.
                if self.wn_count(key) <= 2 and not self.pl.tags(key) and \
                        all(r.cls == "N" for r in self.readings[key]) and name + "'s" in self.sp.words \
                        and self.wn.gloss_uses(key) < wordnet.GLOSS_USES_COMMON \
                        and not self.common_noun_met(key):
                    self.proper.add(key)
                    if self.name_over_abbreviation(key, name):
                        self.bare_names.add(key)
                    elif self.given_name_over_rare_word(key, name) and not self.name_over_unmet_word(key) \
                            and not any(self.wn.written_capitalised(key, k) for k in self.wn.senses(key, "n")):
                        # A given name of the people WordNet names over a
                        # common word met once or twice ("Mike", the
                        # microphone; "Erica", the heath) takes none of the
                        # word's codes, as one that is also a verb does.  A
                        # name over a word never met keeps them for its small
                        # letters (code j), and one WordNet writes with a
                        # capital keeps that sense's ("Florence" a city).
                        self.bare_names.add(key)
                elif self.given_name_over_rare_word(key, name):
                    self.readings[key] = {Reading("N", key)}
                    self.proper.add(key)
                    self.bare_names.add(key)
                continue
            if regular_form_of(key, words):
                # "Pigs" (of the Bay of Pigs): the plural or
                # the -s form of a common word stays that word's form.
                continue
            kind = self.plural_of_kind(key)
            if kind:
                # "Finns", "Danes", "Englishmen": the plural of a kind that
                # WordNet writes with a capital takes its singular's codes,
                # as collect_name_plurals gives them; no name of its own.
                self.add(key, "n", kind)
                self.proper.add(key)
                if kind in self.persons:
                    self.persons.add(key)
                continue
            if self.speller_name_plural(key):
                name_plurals.append(key)
                continue
            self.add(key, "N", key)
            self.proper.add(key)
        self.name_plurals_left = name_plurals

    def collect_left_name_plurals(self):
        """The speller's name plurals that no noun's or name's plural became
        (see speller_name_plural) are names of their own."""
        for key in sorted(self.name_plurals_left):
            if key not in self.readings:
                self.add(key, "N", key)
                self.proper.add(key)

    def speller_name_plural(self, key):
        """The singular whose plural the speller's name is, where the speller
        writes that singular as a name and in small letters, and the plural
        in small letters too ("Pilgrims" of Pilgrim beside pilgrim, a noun of
        WordNet): the capitalised plural is the name's plural, no name of
        its own, and where the singular is a common noun and no name
        ("pilgrims"), the word is the plural of that noun, built as any
        plural is (collect_name_plurals, collect_forms), with the noun's
        classes: "Pilgrims" was a name without the person of "pilgrim".
        Not where the singular's first sense is one place or one person that
        WordNet names ("Midland" a town: "the Midlands" stays a name), nor
        where it is also a verb, whose -s form the key is too ("Moors")."""
        if not self.sp.accepts_lower(key):
            return None
        stems = ([key[:-3] + "y"] if key.endswith("ies") else []) + \
            ([key[:-2]] if key.endswith("es") else []) + \
            ([key[:-1]] if key.endswith("s") and not key.endswith("ss") else [])
        for st in stems:
            if st.capitalize() in self.sp.words and self.sp.accepts_lower(st) and \
                    st in self.wn.index["n"] and key in plural_candidates(st) and \
                    not self.wn.is_instance(self.wn.senses(st, "n")[0]) and st not in self.wn.index["v"]:
                return st
        return None

    def plural_of_kind(self, key):
        """The noun whose regular plural the key is, where WordNet writes it
        with a capital and its first sense is a kind, no one it names (a
        people, a faith's members: "Finn", "Dane", "Turk", "Englishman"),
        however rarely its tagged texts met it.  A plural of a named person
        ("Rogers", "Adams") is a surname of its own, and a word that is
        also written in small letters or is a verb ("Moor" and a moor,
        "Swede" and a swede) is left as it was."""
        if key.endswith("men"):
            st = key[:-3] + "man"
        elif key.endswith("s") and not key.endswith(("ss", "ses", "xes", "zes", "ches", "shes")):
            st = key[:-1]
        else:
            return None
        if len(st) < 3 or not st.isalpha() or st not in self.proper or not self.is_proper(st):
            return None
        if self.wn.is_instance(self.wn.senses(st, "n")[0]) or self.common_senses(st) \
                or st in self.wn.index["v"]:
            return None
        return st

    def name_over_abbreviation(self, key, name):
        """A name of the speller ("Ada", "Sam", "Ida") that WordNet has only
        as an abbreviation written in capitals ("ADA" an enzyme, "SAM" a
        missile): in running text the capitalised word is the name, which
        takes none of the abbreviation's codes.  So where the speller lacks
        the abbreviation in capitals, or WordNet names people by the word
        ("Sam Houston")."""
        forms = [w for k in self.wn.senses(key, "n") for w, _ in self.wn.synsets[k].words
                 if wordnet.normalize(w) == key]
        if not forms or not all(len(w) > 1 and w.isupper() for w in forms):
            return False
        return name.upper() not in self.sp.words or key in self.wn.given_names()

    def common_noun_met(self, key):
        """A common noun whose first sense in WordNet is written in lower
        case and was met in its tagged texts ("marathon", "butler",
        "pilgrim", "rapture", "felicity"): the noun in use, not the
        speller's name, unless WordNet names people by it, as a given name
        ("John", "Mike") or a surname ("Butler", "Goldsmith"), or writes it
        with a capital in its example sentences ("Sally", "Hamlet")."""
        senses = self.wn.senses(key, "n")
        if not senses or self.wn.written_capitalised(key, senses[0]) or not self.wn.count(key, senses[0]):
            return False
        person = self.wn.find("person.n.1")
        return key not in self.wn.given_names() and key not in self.example_names() and \
            not any(self.wn.written_capitalised(key, k) and person in self.wn.ancestors(k) for k in senses)

    def example_names(self):
        """The words that WordNet's example sentences write with a capital
        ("Sally" of "Sally and Mary", "Hamlet"), not after an article: names
        in use."""
        if not hasattr(self, "_example_names"):
            self._example_names = set()
            for s in self.wn.synsets.values():
                for quote in re.findall(r'"([^"]*)"', s.gloss):
                    # A capitalised word after an article names an event or
                    # a title ("running the Marathon"), no person.
                    self._example_names.update(w.lower() for w in re.findall(
                        r"(?<!\b[Tt]he )(?<!\b[Aa] )(?<!\b[Aa]n )\b[A-Z][a-z]+\b", quote))
        return self._example_names

    def given_name_over_rare_word(self, key, name):
        """A given name of the people WordNet names ("Harry" Truman, "Jimmy"
        Carter, "Josh" Billings) that is also a word WordNet has hardly met
        in text and the part-of-speech lexicon never in lower case (to
        harry, to jimmy, to josh; clement, marian): in running text the
        capitalised word is the name, which replaces the rare word.  Not a
        title ("reverend", "admiral"), which is a person itself."""
        if key not in self.wn.given_names() or self.wn_count(key) > 2 or self.pl.tags(key) \
                or name + "'s" not in self.sp.words or self.wn.gloss_uses(key) >= wordnet.GLOSS_USES_COMMON:
            return False
        person = self.wn.find("person.n.1")
        return not any(person in self.wn.ancestors(k) for k in self.wn.senses(key, "n"))

    def name_over_unmet_word(self, key):
        """A name of the speller that is also a common word WordNet's tagged
        texts never met ("Fanny", "Cole", "Patty", "Murphy", "Billy"): written
        with a capital in mid-sentence, the word is the name, not the rare
        common word (buttocks, cabbage, a meat cake, a potato, a club).  Not
        a person's noun ("Admiral", "Nanny"), which is a title or the person
        itself; not a word the definitions use in lower case again and again
        ("Internet"); not a place, a time or a thing that WordNet writes with
        a capital ("Oxford", "Easter", "Bible", "Charlotte" the town), which
        the entry's codes describe, nor a kind of person written with a
        capital ("Highness", "Moor"): every capitalised sense is a person
        WordNet names ("Ford", "Henry").
        The speller knows the word in lower case and the name with its
        possessive, as a person's or a place's ("Fanny's"; not "Exchequer",
        "Tarot")."""
        name = key.capitalize()
        if len(key) < 3 or not key.isalpha() or name + "'s" not in self.sp.words \
                or key not in self.sp.words or self.wn.gloss_uses(key) >= wordnet.GLOSS_USES_COMMON:
            return False
        person = self.wn.find("person.n.1")
        common, names = [], []
        for p in "nvar":
            for k in self.wn.senses(key, p):
                (names if p == "n" and self.wn.written_capitalised(key, k) else common).append((p, k))
        if not common or any(self.wn.count(key, k) for _, k in common):
            return False
        if any(p == "n" and person in self.wn.ancestors(k) for p, k in common):
            return False
        return all(self.wn.is_instance(k) and person in self.wn.ancestors(k) for _, k in names)

    def name_over_form(self, key):
        """A surname that is also a form of a common word ("Wilder" beside the
        comparative of wild): WordNet has the word only as people it names,
        written with a capital, and the speller knows the name with its
        possessive ("Wilder's").  Written with a capital in mid-sentence the
        word is the name, as one over a common word never met is ("Fanny")."""
        senses = self.wn.senses(key, "n")
        if len(key) < 3 or not key.isalpha() or not senses or key.capitalize() + "'s" not in self.sp.words \
                or any(self.wn.senses(key, p) for p in "var"):
            return False
        person = self.wn.find("person.n.1")
        return all(self.wn.written_capitalised(key, k) and self.wn.is_instance(k) and person in self.wn.ancestors(k)
                   for k in senses)

    def name_over_rare_form(self, key, source, pos, most=2):
        """A name of the speller that is also a form of a word hardly ever met
        in the part of speech (pos) the form is of ("Tangier", the
        comparative of tangy; "Kent", the past of ken): WordNet met the base
        word so at most `most` times, and neither its tagged texts nor the
        part-of-speech lexicon ever met the form itself in lower case.  The
        speller knows the name with its possessive ("Kent's").  Written with
        a capital the word is the name, as one over a common word never met
        is ("Fanny").  Not a form of a word in use ("Reading", "Hung",
        "Lent", "Born"), which a sentence's first word is as often as the
        name."""
        if len(key) < 3 or not key.isalpha() or key.capitalize() + "'s" not in self.sp.words \
                or self.pl.tags(key) or self.wn.gloss_uses(key) >= wordnet.GLOSS_USES_COMMON:
            return False
        if self.wn.total_count(source, pos) > most:
            return False
        return not any(self.wn.count(key, k) for p in "nvar" for k in self.wn.senses(key, p)
                       if not (p == "n" and self.wn.written_capitalised(key, k)))

    def drop_unmet_verb_forms_of_names(self):
        """A name of the speller (or of WordNet) that is also the past, the
        participle or the -ing form of a verb WordNet's tagged texts never
        met ("Kent" of to ken, "Corning" of to corn, "Waring" of to ware,
        "Redding" of to red) is the name: the entry took the form's code
        letter, under which it carried no name code, and the finder gives a
        form the verb's codes, so the word printed the verb's lines or none
        ("drove to Kent").  The form is left to the finder's endings where
        they reach it; the name's entry, in small letters, names nothing.
        Only where the key has no reading but the name and such forms (see
        name_over_rare_form)."""
        for key in sorted(self.proper):
            rs = self.readings.get(key, set())
            forms = [r for r in rs if r.cls in "EFhg" and r.lemma != key]
            if not forms or any(r.cls not in "EFhgN" or (r.cls == "N" and r.lemma != key) for r in rs) \
                    or not any(r.cls == "N" for r in rs):
                continue
            if all(self.name_over_rare_form(key, r.lemma, "v", most=0) for r in forms):
                for r in forms:
                    rs.discard(r)

    def name_over_other_spelling(self, key):
        """A name whose letters are also another spelling of a common noun,
        which the speller knows only in that spelling: the British "tyre"
        (Tyre, the city) of tire, "louvre" of louver, "bannister" of
        banister, "saki" of sake.  WordNet lists the common noun after the
        name, in the synset of a word the speller knows in lower case that
        differs by one letter or by -re for -er, and met no sense written
        with a capital; its definitions name it with a capital fewer than
        ten times (not "Chile", "Marshall", "Congo": names in use), and no
        such sense is an abbreviation ("IRA" beside ira, ire).  Written in
        small letters the word is the common noun, as a name over a common
        noun never met is ("Fanny", "Villa")."""
        senses = self.wn.senses(key, "n")
        if len(key) < 3 or not key.isalpha() or not senses or key in self.sp.words \
                or not self.wn.written_capitalised(key, senses[0]) or not self.sp.accepts(key.capitalize()):
            return False
        names = [k for k in senses if self.wn.written_capitalised(key, k)]
        common = [k for k in senses if k not in names]
        if not common or any(self.wn.count(key, k) for k in names) or self.written_in_capitals(key) \
                or any(w.isupper() for k in names for w, _ in self.wn.synsets[k].words
                       if wordnet.normalize(w) == key) \
                or self.wn.capitalised_gloss_uses(key) >= wordnet.GLOSS_USES_COMMON:
            return False
        return any(other_spelling(key, wordnet.normalize(w)) and self.sp.accepts_lower(wordnet.normalize(w))
                   for k in common for w, _ in self.wn.synsets[k].words)

    def given_name_persons(self):
        """A name of the speller that WordNet has no noun for and that is a
        given name of the people WordNet names ("Jane", "Lou" of Lou Gehrig,
        "Steve" of Steve McQueen) is a person's name, as "Mary" and "George",
        which WordNet lists, are: its entry carries the person, and a
        capitalised word right after it is read as the surname ("Lou Reed").
        Not its plural, which names a place as often ("Randalls", a house)."""
        given = self.wn.given_names()
        for key in sorted(self.proper):
            if key in given and key not in self.persons and not self.wn.senses(key, "n") and \
                    all(r.cls == "N" and r.lemma == key for r in self.readings.get(key, ())):
                self.persons.add(key)

    def collect_name_plurals(self):
        """The plural of a name ("the Middletons", "the Miss Steeles"): the
        generator builds no plural for a word of the dictionary, and the
        ending analysis would give the singular."""
        for key in sorted(self.proper):
            if len(key) < 3 or not key.isalpha() or key.endswith(("s", "x", "z", "ch", "sh")):
                continue
            if self.common_plural(key):
                continue   # the common noun's plural (collect_forms)
            plural = key + "s"
            if plural in self.readings or plural in self.closed:
                continue
            if key.endswith("ie") and self.common_noun_in_y(key[:-2] + "y"):
                continue   # "lorries" is lorry's plural, not that of the name Lorrie
            self.add(plural, "n", key)
            self.proper.add(plural)
            if key in self.persons:
                self.persons.add(plural)

    def common_noun_in_y(self, noun):
        """A common noun in consonant and -y ("lorry", "holly", "nanny"),
        whose plural in -ies is also the plural of a name in -ie ("Lorrie",
        "Hollie", "Nannie"): the common noun's plural is met far more
        often, so the name's plural is not written in its place."""
        if not _consonant_y(noun) or noun not in self.readings or noun not in self.wn.index["n"]:
            return False
        return noun not in self.proper or self.common_plural(noun)

    def collect_forms(self):
        wn, sp = self.wn, self.sp
        # irregular forms of the exception lists
        for form, lemmas in wn.exceptions["n"].items():
            for lemma in lemmas:
                if lemma in self.readings and form != lemma and not self.own_noun(form, lemma):
                    self.add(form, "n", lemma)
                    if not form.endswith("s") and sp.accepts_lower(form + "'s"):
                        self.add(form + "'s", "n", lemma)   # children's, men's
        for form, lemmas in wn.exceptions["v"].items():
            plain = [l for l in lemmas if form.startswith(l) and l != form]
            for lemma in lemmas:
                if plain and lemma not in plain:
                    continue   # "singing" is sing's, not singe's
                if lemma in self.readings and form != lemma:
                    self.add(form, self.verb_form_class(form, lemma), lemma)
        for form, lemma in OLD_PASTS.items():
            if lemma in self.readings and form not in self.readings:
                self.add(form, "h", lemma)
        for p in ("a", "r"):
            for form, lemmas in wn.exceptions[p].items():
                for lemma in lemmas:
                    if lemma in self.readings and form != lemma:
                        self.add(form, "a", lemma)
        irregular = {lemma for forms in wn.exceptions["v"].values() for lemma in forms}
        # regular forms, kept where hunspell knows them
        nouns = [l for l in wn.index["n"] if " " not in l and l in self.readings
                 and (l not in self.proper or self.common_plural(l))]
        verbs = [l for l in wn.index["v"] if " " not in l and l in self.readings]
        adjs = [l for l in wn.index["a"] if " " not in l and l in self.readings]

        ok = sp.accepts_lower
        plurals = assign({l: plural_candidates(l) for l in nouns}, ok)
        for lemma in nouns:
            # A noun in -ing is mostly also the -ing form of a verb, which its
            # entry may give first; the ending analysis then no longer
            # reduces its plural to it, so the plural is written out even
            # where the speller lacks it ("shudderings").
            if lemma.endswith("ing") and lemma not in plurals:
                plurals[lemma] = lemma + "s"
            # The plural of a common noun that is also a name stands in the
            # place of the name's plural, also where the speller, which
            # lacks British words, lacks it ("tyres").
            if lemma in self.proper and lemma not in plurals and lemma.isalpha() and \
                    not lemma.endswith(("s", "x", "z", "ch", "sh")):
                plurals[lemma] = plural_candidates(lemma)[0]
        for lemma, form in list(plurals.items()):
            if self.own_noun(form, lemma) or (lemma in self.proper and form in self.readings):
                # (a name's plural that is a word of its own, "Brits",
                # "Bushmen", "Amazons", stays that word)
                del plurals[lemma]
                continue
            self.add(form, "n", lemma)
            if not form.endswith("s") and sp.accepts_lower(form + "'s"):
                self.add(form + "'s", "n", lemma)
        # The plural of a noun combination: its last word in the plural
        # ("young ladies"), so that the combination keeps its number.
        last = dict(plurals)
        for form, lemmas in sorted(wn.exceptions["n"].items()):
            for lemma in lemmas:
                if " " not in lemma and lemma in self.readings:
                    # the irregular plural where the regular form is no plural
                    # in use ("loaves", not the verb's "loafs")
                    if lemma not in last or (self.pl.tags(last[lemma]).get("nns", 0.0) == 0.0
                                             and self.pl.tags(form).get("nns", 0.0) > 0.0):
                        last[lemma] = form
        plural_of = {l: f for f, ls in wn.exceptions["n"].items() for l in ls}
        for lemma in wn.index["n"]:
            if " " not in lemma or lemma not in self.readings or lemma in plural_of:
                continue
            words = lemma.split(" ")
            if words[1] in HEAD_FIRST:
                # "cup of tea", "man of war": the first word is the head
                # ("three cups of tea")
                if words[0] in last:
                    self.add(" ".join([last[words[0]]] + words[1:]), "n", lemma)
                continue
            head, tail = lemma.rsplit(" ", 1)
            if tail in last:
                self.add(head + " " + last[tail], "n", lemma)
        # "kind of", "sort of" as adverbs ("kind of sad"): their noun's plural
        # before "of" is the noun ("many kinds of trees"), which the
        # combination would otherwise take in the singular
        for lemma in wn.index["r"]:
            words = lemma.split(" ")
            if len(words) == 2 and words[1] == "of" and words[0] in last and lemma in self.readings:
                self.add(last[words[0]] + " of", "n", words[0])
        for lemma, form in assign({l: third_candidates(l) for l in verbs}, ok).items():
            self.add(form, "v", lemma)
        pasts = assign({l: past_candidates(l) for l in verbs}, ok)
        for lemma, form in pasts.items():
            if lemma in irregular:
                # a regular past beside the irregular one only where it is in
                # use as a past ("learned", "quarreled"), not where it is a
                # word of its own ("seed")
                t = self.pl.tags(form)
                if t.get("vbd", 0.0) + t.get("vbn", 0.0) < 0.3 and \
                        (t or any(form in wn.index[p] for p in "nvar")):
                    continue
            self.add(form, "E", lemma)
        for lemma, form in assign({l: ing_candidates(l) for l in verbs}, ok).items():
            self.add(form, "g", lemma)
            if generator.ing_form(lemma) != form:
                self.ing[lemma] = form
        comps = assign({l: comparative_candidates(l)[0] for l in adjs}, ok)
        sups = assign({l: comparative_candidates(l)[1] for l in adjs}, ok)
        for lemma in self.nouns_not_compared(comps, sups):
            del comps[lemma]
        for table in (comps, sups):
            for lemma, form in table.items():
                self.add(form, "a", lemma)
        # the real past and participle of every verb, for the form dictionary
        exc = {}
        for form, lemmas in wn.exceptions["v"].items():
            for lemma in lemmas:
                exc.setdefault(lemma, []).append(form)
        for lemma in verbs:
            t = self.pl.tags(lemma)
            forms = [f for f in exc.get(lemma, []) if not f.endswith("ing") and f != lemma
                     and not (f.endswith("s") and not f.endswith("ss"))]
            regular = pasts.get(lemma)
            if regular and lemma in irregular and not forms_are_spellings(regular, exc.get(lemma, [])):
                rt = self.pl.tags(regular)
                if rt.get("vbd", 0.0) + rt.get("vbn", 0.0) < 0.3:
                    regular = None
            if regular:
                past = part = regular
            elif forms:
                def best(tag, ends_n):
                    return max(forms, key=lambda f: (self.pl.tags(f).get(tag, 0.0),
                                                     f.endswith("n") == ends_n))
                past, part = best("vbd", False), best("vbn", True)
                if t.get("vbn", 0.0) > 0.05 and self.pl.tags(part).get("vbn", 0.0) < t["vbn"]:
                    part = lemma    # come, become, run
            elif t.get("vbd", 0.0) > 0.05:
                past = part = lemma  # put, cut, set
            else:
                continue
            self.forms[lemma] = (past, part)

    # names beside common nouns --------------------------------------------------------

    def common_senses(self, lemma):
        """The noun senses that WordNet writes in lower case."""
        return [k for k in self.wn.senses(lemma, "n") if not self.wn.written_capitalised(lemma, k)]

    def common_plural(self, key):
        """A name that is also a common noun of WordNet ("Tyre" and a tyre,
        "God" and a god): the plural is the common noun's ("tyres", "gods",
        "bibles"), not a name's: a town or a thing of that name is hardly
        ever written in the plural.  A name without a common noun ("the
        Middletons") keeps its plural as a name."""
        if key not in self.proper or len(key) < 3:
            return False
        common = self.common_senses(key)
        if not common:
            return False
        if sum(self.wn.count(key, k) for k in common):
            return True   # the common noun is met in text ("gods", "lords", "democrats")
        # A common noun never met in text beside a surname ("the Martins",
        # "the Smiths", "the Coles": a person of WordNet or a name of the
        # speller) leaves the plural to the family.
        person = self.wn.find("person.n.1")
        names = [k for k in self.wn.senses(key, "n") if k not in common and not self.acronym(key, k)]
        return bool(names) and not any(person in self.wn.ancestors(k) for k in names)

    def acronym(self, lemma, key):
        """A sense that WordNet writes in capitals ("ADA", "COX"): an
        abbreviation, no name."""
        for w, _ in self.wn.synsets[key].words:
            if wordnet.normalize(w) == lemma:
                return len(w) > 1 and w.isupper()
        return False

    def common_bits(self, lemma):
        """The bits of a noun's senses written in lower case: its first such
        sense and every other one met at least half as often."""
        senses = self.common_senses(lemma)
        if not senses:
            return frozenset()
        first = self.wn.count(lemma, senses[0])
        main = [senses[0]] + [k for k in senses[1:] if first > 0 and self.wn.count(lemma, k) >= 3
                              and 2 * self.wn.count(lemma, k) >= first]
        return self.sem.unite([self.sem.synset_bits(k) for k in main], "n")

    def nouns_not_compared(self, comps, sups):
        """The adjectives whose form in -er is a noun of its own and no
        comparative: the adjective has no superlative in -est that the
        speller accepts (it is not compared by its endings: "teenage",
        "foreign", "southern", "shut"), and WordNet has the form as a noun
        ("teenager", "foreigner", "southerner", "shutter").  Read as a
        comparative, such a noun would take the adjective's codes, none of
        its own."""
        return sorted(l for l, form in comps.items()
                      if l not in sups and form in self.wn.index["n"])

    def own_noun(self, form, lemma):
        """A plural-looking noun that is a word of its own ("species",
        "physics", "politics"), met in text a few times where the noun it
        would be the plural of never was ("specie", "physic"): it is not
        that noun's plural, which would give it the rare noun's meaning.
        ("stairs" and "oxen" stay plurals: WordNet met "stair" and "ox".)"""
        if form in self.wn.index["n"] and self.wn.total_count(lemma, "n") == 0:
            return self.wn.total_count(form, "n") >= 3 or self.place_name(form)
        return False

    def place_name(self, key):
        """A noun whose first sense is a place written with a capital, a
        country, a region or a town ("Wales", "Thebes"): a plural-looking
        place is the place, not the plural of a noun WordNet never met in
        text ("wale").  Islands and mountain ranges ("the Canaries") are
        left out: their names are mostly plurals of common nouns too."""
        first = self.wn.senses(key, "n")[0]
        if not self.wn.written_capitalised(key, first):
            return False
        return self.wn.find("location.n.1") in self.wn.ancestors(first)

    def singular_in_s(self, key):
        """A noun of its own (no other noun's plural) that ends in -s and is
        singular: a name ("Jones", "Paris"); a word the part-of-speech
        lexicon reads as a singular noun at least as often as a plural
        ("news", "series", "lens"); a field of study or activity in -ics
        ("politics", "mathematics", not "basics"); an illness, a game or a sport
        ("measles", "billiards", "athletics").  Not a noun with a plural of
        its own ("bus", "glass"), which the analysis reads as singular by its
        ending anyway.  Words that are only plurals
        ("thanks", "clothes") and words read both ways ("species") have no
        singular code."""
        if not key.endswith("s") or key.endswith("'s"):
            return False
        if key in self.pluralised:
            # the finder gives a plural ("buses", "glasses") the codes of
            # its singular: an S there would make the plural singular too
            return False
        if key in self.proper:
            return self.singular_name(key)
        if key.endswith("ics"):
            return any(self.fields & self.wn.ancestors(k).keys() for k in self.wn.senses(key, "n"))
        tags = self.pl.tags(key)
        if tags.get("nn", 0.0) > 0.0 and tags.get("nn", 0.0) >= tags.get("nns", 0.0):
            return True
        return bool(self.sem.word_bits(key, "n") & MASS_IN_S)

    def singular_name(self, key):
        """A name in -s is one person or place ("Jones", "Adams", "Wales")
        unless it is a plural: met mostly as a plural name ("Andes",
        "Rockies") or the -s form of a noun that WordNet writes with a
        capital ("Assyrians", "Baptists", "Danes")."""
        tags = self.pl.words.get(key[:1].upper() + key[1:]) or self.pl.words.get(key) or {}
        if tags.get("nnps", 0.0) > tags.get("nnp", 0.0):
            return False
        if key in self.wn.index["n"]:
            return True
        stems = [key[:-1]] + ([key[:-2]] if key.endswith("es") else [])
        return not any(st in self.wn.index["n"] and self.sem.capitalised(st, self.wn.senses(st, "n")[0])
                       for st in stems)

    def verb_form_class(self, form, lemma):
        """Past ('h'), participle ('F'), both ('E'), or the -ing or -s form of an
        irregular verb form."""
        if form.endswith("ing") and len(form) > len(lemma) + 1:
            return "g"
        if form.endswith("s") and not form.endswith("ss") and form[:-1].startswith(lemma[:-1]):
            return "v"
        t = self.pl.tags(form)
        past, part = t.get("vbd", 0.0), t.get("vbn", 0.0)
        if past == 0 and part == 0:
            return "F" if form.endswith("n") else "E"
        if past > 4 * part:
            return "h"
        if part > 4 * past:
            return "F"
        return "E"

    def collect_closed(self, rows):
        for key, code, gram, tran in rows:
            self.closed[key] = (code, gram, tran)

    def collect_numbers(self):
        units = ["two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                 "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
                 "seventeen", "eighteen", "nineteen", "twenty", "thirty", "forty",
                 "fifty", "sixty", "seventy", "eighty", "ninety", "hundred", "thousand",
                 "million", "billion", "trillion", "dozen", "score"]
        for u in units:
            if u not in self.closed:
                self.closed[u] = ("I", "P", "I" + u)

    # weights ---------------------------------------------------------------------

    def weights(self, key, classes):
        """How often the key is read as each class; the builder orders the
        readings by it.  The part-of-speech lexicon (news text) measures every
        reading.  The sense counts of WordNet (general prose) know only the
        key's own noun, verb, adjective and adverb readings, not its readings
        as a form of another word ("written" of write, "men" of man), so they
        only share out among those readings what the lexicon gives them
        together, half and half with the lexicon's own split."""
        tags = self.pl.tags(key)
        w = {}
        measured = False
        if tags:
            for c in classes:
                penn = PENN[c]
                if c == "N" and "n" not in classes:
                    penn = ("nn", "nns")   # a noun that is plural itself ("thanks", "clothes")
                w[c] = sum(tags.get(t, 0.0) for t in penn)
            measured = any(w.values())
            if measured and "n" in classes and "v" in classes and bool(w["v"]) != bool(w["n"]):
                self.share_plural_and_verb(key, w)
        counts = {c: self.wn.total_count(key, WN_POS[c]) for c in classes if c in WN_POS}
        total = sum(counts.values())
        if measured and total > 0:
            own = sum(w[c] for c in counts)
            if own > 0:
                unmeasured = self.noun_written_as_name(key, classes, w, counts)
                for c in counts:
                    if c == unmeasured:
                        w[c] = own * counts[c] / total
                    else:
                        w[c] = own * (0.5 * w[c] / own + 0.5 * counts[c] / total)
            return w, True
        if measured:
            return w, True
        for c in classes:
            if c in WN_POS:
                # no count at all: the number of senses stands for it
                w[c] = counts[c] + 0.5 if total else 0.1 * len(self.wn.senses(key, WN_POS[c]))
        # Nothing measures the key's use as a form of another word against
        # its own readings: the form comes first ("sintered" of sinter), the
        # key's own readings follow it.
        own = max(w.values(), default=0.0)
        for c in classes:
            if c not in WN_POS:
                w[c] = own + 0.4
        if "g" in classes and "N" in classes and self.ing_noun_of_its_own(key):
            # a thing of its own ("shilling", not the -ing form of to shill)
            # comes first; the verb's form stays on as a reading too rare to
            # give the entry its codes
            w["N"], w["g"] = own + 0.4, 0.1 * (own + 0.4)
        # without any counts: nouns before verbs before adjectives before adverbs
        order = "NVnvEhFgAaD"
        for c in classes:
            w[c] += (len(order) - order.index(c)) * 1e-3
        return w, False

    # WordNet's files of nouns of doing, happening or being: acts, thought,
    # talk, events, feelings, processes, states, attributes, phenomena
    DOING_FILES = frozenset((4, 7, 9, 10, 11, 12, 19, 22, 26))

    def ing_noun_of_its_own(self, key):
        """Whether a noun in -ing that is also the -ing form of a verb is a
        word of its own, no act of that verb: every sense of it is a thing,
        a sum or a kind of being (a coin, a fish, a fabric), none of an
        act, event, state or quality, one of them written in small letters,
        and WordNet links none of them to the verb as its form ("shilling"
        and to shill, "whiting" and to white, "paling" and to pale), whose
        verb its tagged texts met once at most."""
        senses = self.wn.senses(key, "n")
        readings = self.readings.get(key, ())
        verbs = {r.lemma for r in readings if r.cls == "g"}
        # an adjective reading ("twinkling") or a verb met more than once
        # in WordNet's texts ("suiting", "nestling") speaks for the verb
        if not senses or not verbs or any(r.cls in ("A", "a") for r in readings) or \
                any(self.wn.total_count(v, "v") > 1 for v in verbs):
            return False
        if any(self.wn.synsets[k].lexfile in self.DOING_FILES for k in senses):
            return False
        if all(self.wn.written_capitalised(key, k) for k in senses):
            return False
        return not any(d[1] in verbs for k in senses for d in self.wn.derived_forms(k, key))

    def noun_written_as_name(self, key, classes, w, counts):
        """"N" where the part-of-speech lexicon cannot measure the key's
        noun: WordNet writes the noun with a capital (the month August, not
        a named person or place), which the lexicon tags as a proper noun
        and so leaves out, and its tagged texts met the noun three times or
        more and the key's other readings never ("august", the adjective):
        the lexicon's measure is then of another word spelled alike, and
        the noun's weight is WordNet's share alone."""
        if "N" not in classes or w.get("N") or counts.get("N", 0) < self.UNMET_BESIDE_MET or \
                any(counts[c] for c in counts if c != "N") or len(key) < 3:
            return None
        first = self.wn.senses(key, "n")[0]
        if not self.wn.written_capitalised(key, first) or self.wn.is_instance(first):
            return None
        return "N"

    # How often, next to the noun, WordNet's tagged texts (general prose) must
    # meet a noun's verb for the verb reading to stay, how often at least,
    # and how often at most the noun.
    VERB_IN_PROSE_SHARE = 0.1
    VERB_IN_PROSE_COUNT = 3
    VERB_IN_PROSE_NOUNS = 100

    def verb_in_prose(self, key):
        """A noun whose verb WordNet's tagged texts met more than a tenth as
        often as the noun, and three times or more, the verb's first sense
        being named by the word itself ("plant", "fish", "camp", "despair",
        "murder"): the verb is in use, however rarely the part-of-speech
        lexicon, from news text, has it (a plant there is a factory).  As a
        noun only, the word stayed a noun where it is plainly a verb ("They
        plant trees", "to plant", "Do not despair").  Not a verb that is
        first a synonym of another ("evidence" attests, "police" patrols,
        "kid" pulls the leg of), nor a noun met more than a hundred times
        ("hand", "house", "effect"): after "her", which may be an object,
        the sentence rules took the noun for the verb ("took her hand")."""
        verb, noun = self.wn.total_count(key, "v"), self.wn.total_count(key, "n")
        if verb < self.VERB_IN_PROSE_COUNT or verb <= self.VERB_IN_PROSE_SHARE * noun or \
                noun > self.VERB_IN_PROSE_NOUNS:
            return False
        first = self.wn.synsets[self.wn.senses(key, "v")[0]]
        return wordnet.normalize(first.words[0][0]) == key

    def share_plural_and_verb(self, key, w):
        """A plural that is also its noun's verb with -s, which the
        part-of-speech lexicon (news text) has met only as the verb ("hooks",
        "bowls", "covers", "vows"): the plural is not lost, and it comes first,
        as the sentence rules read such a word best (a verb after a subject
        still takes its -s: "she covers it")."""
        found = {c: {r.lemma for r in self.readings.get(key, ()) if r.cls == c} for c in "nv"}
        if len(found["n"]) != 1 or len(found["v"]) != 1:
            return   # "leaves" of leaf and of the noun leave
        lemmas = {c: found[c].pop() for c in "nv"}
        if lemmas["n"] != lemmas["v"]:
            # A singular other than the verb ("halves" of half and of
            # halve): the reading the lexicon missed is kept where WordNet
            # meets its base form in a tenth of the two words' uses or more
            # ("halves", not "does" of doe).
            noun = self.wn.total_count(lemmas["n"], "n")
            verb = self.wn.total_count(lemmas["v"], "v")
            missed = noun if not w["n"] else verb
            if missed >= 0.1 * (noun + verb) and missed > 0:
                w["n"] = w["v"] = (w["n"] + w["v"]) / 2
            return
        lemma = lemmas["n"]
        own = sorted({r.cls for r in self.readings.get(lemma, ()) if r.cls in "NV"})
        if own != ["N", "V"]:
            return
        base, _ = self.weights(lemma, own)
        # the reading the lexicon missed is in use in the base form
        missed = "N" if not w["n"] else "V"
        if base[missed] >= 0.1 * (base["N"] + base["V"]):
            # a noun in use beside the verb ("a hook", not "a come")
            w["n"] = w["v"] = (w["n"] + w["v"]) / 2

    # How many times as often as the noun WordNet's tagged texts must meet
    # the verb for an -s form met in news text as a plural to keep its verb.
    VERB_BESIDE_PLURAL = 2

    def verb_of_noun_or_verb_plural(self, key, readings, classes, sig):
        """The verb with -s of an -s form that the part-of-speech lexicon
        (news text) meets as a plural nearly always ("yields", "gains",
        "votes"): where the plural and the verb are of one word whose own
        entry is noun-or-verb (code Z) and general prose (WordNet's tagged
        texts) meets that word as a verb twice as often as a noun or more,
        the verb stays beside the plural, which comes first, as in
        "strikes": left out, no reading of the sentence could make it the
        verb ("He never yields to temptation").  Where prose meets the noun
        more often ("seats", "plants", "concerns"), the sentence rules took
        the plural after an adjective or a possessive for the verb ("her
        plants", "the general concerns").  Not a plural that is a noun of
        its own, nor a plural alone that carries codes of its own, which the
        verb would read too ("pounds" => money, the plural of a feeling: see
        entry_of)."""
        if "n" not in sig or "v" not in classes or "v" in sig or " " in key:
            return False
        lemmas = {r.lemma for r in readings if r.cls in "nv"}
        if len(lemmas) != 1 or {r.cls for r in readings if r.cls not in "nvN"}:
            return False
        lemma = lemmas.pop()
        if self.code_of(lemma) != "Z" or self.plural_apart_from_felt(key, lemma):
            return False
        if not self.sem.word_bits(lemma, "n") and self.sem.class_of_most_senses(lemma, apart=True):
            return False
        return self.wn.total_count(lemma, "v") >= max(1, self.VERB_BESIDE_PLURAL * self.wn.total_count(lemma, "n"))

    # How often WordNet's tagged texts must meet an adjective that the
    # part-of-speech lexicon never met for a noun they met once or never to
    # be left out.
    RARE_BESIDE_MET = 5

    def reading_met_too_rarely(self, key, c, w):
        """The noun of an adjective that the part-of-speech lexicon never
        met, which WordNet's tagged texts met once or never beside the
        adjective met five times or more ("divine": the adjective six
        times, the noun, a clergyman, once): weighed by the counts plus a
        half, it stayed a further reading, and the sentence rules read the
        word as the noun before a word that may be a noun or an adjective
        ("the divine right of kings": divine read as the noun, right as an
        adjective).  Other readings so rarely met stay (the nouns of verbs,
        "a wink", "a shiver": measured, as many lines worse as better)."""
        if c != "N":
            return False
        main = max((m for m in w if m in WN_POS), key=lambda m: w[m], default=None)
        if main != "A":
            return False
        return self.wn.total_count(key, WN_POS[c]) <= 1 and \
            self.wn.total_count(key, WN_POS[main]) >= self.RARE_BESIDE_MET

    # entries ----------------------------------------------------------------------

    def entry(self, key):
        """The information text of a key; once the readings are all
        collected (build), each is worked out once, as the rules of other
        entries ask for it again and again."""
        memo = getattr(self, "_entries", None)
        if memo is None:
            return self.entry_of(key)
        if key not in memo:
            memo[key] = self.entry_of(key)
        return memo[key]

    def entry_of(self, key):
        """The information text of a key, worked out."""
        readings = self.readings.get(key, set())
        closed = self.closed.get(key)
        classes = sorted({r.cls for r in readings})
        w, measured = self.weights(key, classes) if classes else ({}, False)
        top = max(w.values()) if w else 0.0
        # readings that count for the code letter and for the variants
        if measured:
            sig = [c for c in classes if w[c] >= 0.05 * top]
            # A verb reading used less than once in ten next to the noun
            # ("breakfast", "lunch", "garage" as verbs) is left out: it would
            # make the word noun-or-verb, and the sentence rules, left to
            # choose, take the rare verb or leave the word unread.
            # (An -s form is measured in news text alone, which meets "talks"
            # and "costs" mostly as plurals; it keeps both.)
            if "N" in sig and "V" in sig and w["N"] == top and w["V"] < 0.1 * top and \
                    not self.verb_in_prose(key):
                sig.remove("V")
            if self.verb_of_noun_or_verb_plural(key, readings, classes, sig):
                sig.append("v")
            shown = sig
        else:
            # without counts the evidence is weak: only a strong second reading
            # joins the code letter
            sig = [c for c in classes if w[c] >= 0.5 * top]
            shown = [c for c in classes if w[c] >= 0.05 * top and not self.reading_met_too_rarely(key, c, w)]
        shown = sorted(shown, key=lambda c: -w[c])
        sig_set = set(sig)

        if closed:
            code, gram, tran = closed
            variants = [tran]
            bits = set()
            if code in OPEN_CLOSED:
                # other readings of the word, when they are common
                share = self.pl.tags(key)
                # a title is a noun whatever letter its variant has
                own = "N" if code == "N" else tran[:1]
                # These readings add no classes: the codes are read in the
                # word's own use, which is another word spelled alike (the
                # title "Miss" is not to miss, a want).
                for c in shown:
                    if VARIANT[c] == own or sum(share.get(t, 0.0) for t in PENN[c]) < 0.05:
                        continue
                    for r in sorted(readings, key=lambda r: r.lemma):
                        if r.cls == c:
                            variants.extend(self.variant_texts(key, r))
            if code in ("N", "A", "D"):
                for r in readings:
                    if r.lemma == key and r.cls in WN_POS and VARIANT[r.cls] == code:
                        bits |= self.sem.word_bits(key, WN_POS[r.cls])
            codes = gram.encode("latin-1") + self.sem_codes(bits, code)
            return self.join(code, codes, variants, None)

        primary = shown[0]
        if primary in "EFh" and "A" in classes and not self.participle_adjective(key, readings):
            # A past or participle whose adjective reading is rare beside the
            # verb ("destroyed", "signed", "turned") is no adjective: the
            # sentence rules would take the noun before it for a verb ("a
            # fire destroyed").
            classes = [c for c in classes if c != "A"]
            shown = [c for c in shown if c != "A"]
            sig_set.discard("A")
        code = self.code_letter(primary, sig_set)
        # The base form of the main reading; where that reading is a form of
        # another word ("written", "men", "better"), it is the entry's
        # source, which gives the finder the lemma and the grammar codes.
        lemmas = sorted({r.lemma for r in readings if r.cls == primary},
                        key=lambda l: (-self.wn_count(l), l))
        source = lemmas[0] if lemmas[0] != key else None
        if source:
            # the key's own noun or adjective readings that WordNet has met
            # in text stay on as further readings ("written" is also an
            # adjective)
            for c in ("A", "N"):
                if c in classes and c not in shown and self.wn.total_count(key, WN_POS[c]) > 0:
                    shown.append(c)
        variants = []
        for c in shown:
            for r in sorted(readings, key=lambda r: (r.lemma != source, r.lemma)):
                if r.cls == c:
                    variants.extend(self.variant_texts(key, r))
        if code in "EFh":
            # A verb form whose tag the sentence rules change to one it has no
            # variant for (a noun, an adverb, a form of have) takes the first
            # variant: the participle or past as written comes first.
            variants.sort(key=lambda v: v != "F" + key)
        if code == "g" and " " not in key and not any(v[:1] == "N" for v in variants):
            # An -ing form that a rule takes for a noun ("was staying",
            # "upon doing") is written as it is, not as its verb's base form.
            variants.append("N" + key)
        bits = set()
        plural_code = False
        if not source:
            # the meaning of the main readings, one that names a class
            # itself and the most common first: a reading whose classes would
            # add up with those before it to a third class is left out (see
            # SemClasses.unite)
            groups = CODE_GROUPS.get(code, "")
            parts = []
            for r in [] if key in self.bare_names else sorted(readings, key=lambda r: (self.sem.closeness(r.lemma, WN_POS.get(r.cls) or FORM_OF[r.cls]),
                                                     -w[r.cls], r.cls, r.lemma)):
                if r.cls in shown and w[r.cls] >= 0.25 * top and VARIANT[r.cls] in groups:
                    pos = WN_POS.get(r.cls) or FORM_OF[r.cls]
                    parts.append((pos, r.lemma, w[r.cls], self.noun_bits(r.lemma) if pos == "n"
                                  else self.sem.word_bits(r.lemma, pos)))
            kept = self.unrelated_left_out(key, parts)
            self.left_out[key] = {p[0] for p in parts if p not in kept}
            parts = kept
            bits = set(self.sem.unite([p[3] for p in parts]))
        elif " " in source:
            # A form of a word combination ("graduate students") carries the
            # codes of the combination itself: the finder would take those of
            # its first word.
            bits = set(self.sem.word_bits(source, WN_POS.get(primary) or FORM_OF[primary]))
        elif code == "n" and key not in self.proper and self.common_plural(source):
            # The plural of a common noun that is also a name ("tyres" of
            # Tyre and tyre) is a word of its own with the common noun's
            # codes: the finder would add the name's codes of the singular
            # to those of a form that names it as its source.  Without any,
            # the plural code stands in their place, so that the brackets
            # are not empty.
            bits = set(self.common_bits(source))
            plural_code = not bits
            source = None
        elif code in "nz" and self.code_of(source) in ("A", "d", "D") and self.plural_noun_of_its_own(key, source) \
                and (code == "n" or self.wn.total_count(source, "n") >= self.wn.total_count(source, "v")):
            # The -s form of an adjective that WordNet has as a noun of its
            # own, none of whose senses is its singular's ("shorts" the
            # garment beside short, "graphics", "tropics", "contemporaries"):
            # it is read as that noun, so it carries that noun's codes, not
            # those of a noun made from the adjective (a short, a baseball
            # field's place), which the rules below would give it.
            bits = set(self.sem.word_bits(key, "n"))
        elif VARIANT[primary] in ("V", "N") and VARIANT[primary].lower() in self.reading_left_out(source) and \
                all(r.lemma == source for r in readings if VARIANT.get(r.cls) == VARIANT[primary]):
            # A form of a reading whose class the base form's entry leaves
            # out ("declined" of decline, mostly a noun) carries that class
            # itself, unless another word has a reading of that kind spelled
            # alike ("wound", of wind and a verb of its own).
            bits = set(self.sem.word_bits(source, VARIANT[primary].lower()))
        elif VARIANT[primary] == "V" and (self.code_of(source) in "AdD" or source in self.bare_names
                                          or self.closed.get(source, "?")[0] in ("N", "A", "D")):
            # A verb form of a word entered as an adjective ("cleared",
            # "separated" of clear, separate) carries its verb's codes: those
            # of the base form's entry are the adjective's, which the finder
            # would take.  So do the forms of a verb whose base form is a
            # name ("harried" beside Harry) or a title ("missed" beside Miss).
            bits = set(self.sem.word_bits(source, "v"))
        elif VARIANT[primary] == "V" and self.verb_class_lost(key, source) and \
                all(r.lemma == source for r in readings if VARIANT.get(r.cls) == "V"):
            bits = set(self.sem.word_bits(source, "v"))
        elif self.plural_of_other_reading(code, source):
            # without a class of the singular's noun, that of the plural's own
            # noun where WordNet has one ("savings" money, "the fifties")
            bits = set(self.sem.word_bits(source, "n") or self.sem.unmet_thing_sense(source, plural=True)
                       or self.classed_plural_noun(key))
        elif code == "n" and self.code_of(source) in ("V", "Z") and not self.sem.word_bits(source, "n") and \
                self.sem.class_of_most_senses(source, apart=True):
            # A plural alone of a noun-or-verb whose entry leaves out the
            # class most of the noun's senses share because the verb's
            # forms would take it ("pounds": seven of the twelve senses of
            # pound are money, beside to pound) carries that class: a
            # plural is never the verb.
            bits = set(self.sem.class_of_most_senses(source, apart=True))
        elif code == "z" and self.code_of(source) in ("A", "d", "D") and \
                0 < self.wn.total_count(source, "n") >= self.wn.total_count(source, "v") and \
                not self.people_of_adjective(source):
            # The -s form of a noun and a verb whose base form is entered as
            # an adjective ("twins" of the adjective twin, "aliens"), where
            # WordNet's tagged texts meet the noun at least as often as the
            # verb: an -s form is never the adjective, and it is read as the
            # plural of that noun, so it carries the noun's codes; the finder
            # would take the adjective's, or none.  Not where the noun is the
            # people the adjective names ("the blind", "the sick"), which has
            # no plural: "blinds" are window blinds.
            bits = set(self.sem.word_bits(source, "n"))
        elif code == "n" and self.plural_apart_from_felt(key, source):
            # A plural that WordNet has as a noun of its own without a class
            # ("pains", efforts) beside a singular whose class is only its
            # state as felt (see SemClasses.felt_state_sense) is a word of
            # its own: the finder would give it the singular's feeling.
            plural_code = True
            source = None
        elif code == "z" and self.code_of(source) in "hEF" and b"\\" in self.entry(source):
            # The -s form of a noun and a verb whose base form is also
            # another verb's past ("wounds" beside wound, the past of wind)
            # carries the codes of its own noun, where text meets it, and
            # of its own verb: the finder would take those of the base
            # form's entry, which are the other verb's.
            noun = self.sem.word_bits(source, "n") if self.noun_in_use(source) else frozenset()
            bits = set(self.sem.unite([noun, self.sem.word_bits(source, "v")]))
        elif code == "n" and self.own_plural_bits(key, source):
            # A plural with senses of its own that narrow its singular's
            # ("feelings" a sensitivity, not the singular's impression;
            # "papers" documents, not the material) is a word of its own
            # with their codes: the finder would add the singular's.
            bits = set(self.own_plural_bits(key, source))
            source = None
        if not source and code in "NZ" and key in self.proper and self.wn.senses(key, "n") and \
                self.wn.written_capitalised(key, self.wn.senses(key, "n")[0]) and \
                key not in self.wn.given_names() and self.name_over_unmet_word(key):
            # A name over a common noun never met, which WordNet lists after
            # the person it names (Pancho Villa and a villa, Perry and a
            # drink of pears): the entry is the name and carries the common
            # noun's codes too, which the sentence reads where the word is
            # written in small letters ("the villa").  Not a given name
            # ("Martin", "Peter"), which a sentence's first word is.
            bits |= set(self.common_bits(key))
        lemma_only = self.verb_form_apart_from_noun(key, code, primary, readings, source) or \
            self.verb_form_of_dropped_class(key, code, primary, readings, source)
        if lemma_only:
            # the verb's own classes, which the source's entry does not give
            bits = set(self.sem.word_bits(source, "v"))
        gram = b"P" if plural_code else b""
        # The plural of a common noun stays that noun's form though a name
        # is spelled like it ("gates", "laws", "numbers", "fields"); the
        # plural of a name ("the Middletons") is a name.
        if key in self.proper and code in "Nn" and (source is None or source in self.proper):
            gram += b"N"
            if key in self.persons:
                gram += b"H"
            # A name is never a verb: its text stands behind the letter T,
            # not N, which the sentence rules read as "may be a noun" when
            # they tell nouns from verbs.
            variants = ["T" + v[1:] if v[:1] == "N" else v for v in variants]
        spelled_otherwise = not source and code in "NZ" and key in self.proper and self.name_over_other_spelling(key)
        if spelled_otherwise:
            # The common noun of another spelling ("tyre", Tyre and tire):
            # its codes, not the name's, which the word in small letters
            # would print ("the tyre" a town).
            bits = set(self.common_bits(key))
        if not source and code in "NnZ" and (spelled_otherwise or self.name_over_unmet_word(key)):
            # The finder gives the forms the code of their base form
            # ("Coles", "Fanny's").
            gram += RARE_COMMON_CODE
        if source and code in "AdEFg" and (self.name_over_form(key) or
                                          (code in "Ad" and self.name_over_rare_form(key, source, "a"))):
            # A surname over a comparative or a participle ("Wilder"), or a
            # name over a form of a word hardly met ("Kent" of ken): the
            # sentence rules read it, written with a capital, as the name.
            # Not over a plural ("Banks", "Gates", "Fields"), which a
            # sentence's first word is as often as the name.
            gram += RARE_COMMON_CODE
        if key in COLLECTIVE and code in "NZ":
            gram += b"P"
        if code == "N" and not source and self.singular_in_s(key):
            # A singular noun or a name that ends in -s ("news", "politics",
            # "measles", "Jones") says so: the generator would read the -s
            # as a plural ending ("the news are", "Jones are").
            gram += b"S"
        if not source and self.has_form_entry(key) and "V" + self.base_text(key) in variants:
            # A verb whose past the generator's rule gets wrong: a rule that
            # gives the base form the past without its tense (the verb after
            # a dropped "did") leaves it as it is rather than adding "ed"
            # ("knowed", "offerred").
            gram += b"i"
        if not source and self.forms.get(key) == (key, key) and b"i" in gram:
            # A verb whose past is its base form ("put", "read", "set"): the
            # finder gives it the past (h, or E beside a noun reading), which
            # the generator leaves as it is (code i), so that "he put" is not
            # taken for a present ("he puts").
            code = {"V": "h", "Z": "E"}.get(code, code)
        codes = gram + self.sem_codes(bits, code)
        if code == "V" and " " in key and not source and variants[:1] == ["V" + key]:
            codes = self.verb_combination_codes(key, codes)
            if self.no_object_particle(key):
                codes += NO_OBJECT_CODE
        text = self.join(code, codes, variants, source, lemma_only)
        return text + self.noun_reading(key, code, readings, source) + \
            self.noun_of_past(key, code, variants, source)

    # bits of the verbs of motion, whose particles say where ("go out",
    # "come back", "walk out"): the combination is the motion in text,
    # whatever else WordNet files it under (exit, reappear, strike)
    MOTION = frozenset([(5, 6)])

    def no_object_particle(self, key):
        """A verb combination of a verb and "in", "on" or "at" none of whose
        WordNet senses takes an object ("go on", "fall in", "give in"):
        before a noun phrase the particle is that phrase's preposition ("go
        on strike", "fell in the river"), which the finder reads by the
        code NO_OBJECT_CODE."""
        words = key.split(" ")
        return len(words) == 2 and words[1] in ("in", "on", "at") and self.wn.takes_no_object(key)

    def verb_combination_codes(self, key, codes):
        """The codes of a verb combination ("give up", "pick up"), which the
        finder takes alone where there are any, else those of its first
        word.  A combination whose main senses WordNet files under no sense
        of its first word nor under a class of that word (give up is to
        abandon, not to give; leave out to omit, not to depart) keeps its
        own codes, and the i of an irregular first word (the generator's
        "given up"); where it has none at all, the code j, which sets
        nothing in a verb, stands in their place, so that the finder
        takes no codes of the first word.  Any other combination with
        codes of its own carries its first word's beside them, as the finder
        joins them."""
        head = key.split(" ")[0]
        if head not in self.readings and head not in self.closed:
            return codes
        head_bits = self.sem.word_bits(head, "v")
        own_bits = self.entry_bits_of(codes, "V")
        if head_bits and not head_bits & self.MOTION and self.own_sense_of_combination(key, head, head_bits):
            if b"i" in self.entry_codes(head):
                codes += b"i"
            return codes or b"j"
        if not codes:
            return codes
        if self.code_of(head) in ("N", "n"):
            # the entry of a word mainly a noun carries the noun's classes:
            # read in a verb they would be other meanings ("boot out": the
            # footwear's bits as to buy; "belt out", a belt's clothing, as
            # to dress); the i of its verb's past stays ("blot out")
            codes = self.sem_codes(own_bits, "V")
            return codes + b"i" if b"i" in self.entry_codes(head) and b"i" not in codes else codes
        return self.sem_codes(self.beside_first_word(key, head, head_bits, own_bits), "V")

    def beside_first_word(self, key, head, head_bits, own_bits):
        """The bits of a verb combination that carries its first word's codes
        beside its own: both, unless together they would carry the bits of a
        class that neither has, which the concept rules would read as a third
        meaning ("bring up": bring and make's conjuring up read as repair;
        "pass away": pass's moving and dying read as coming).  Then one of
        the two: its own where they are what the combination mostly means,
        else the first word's (see own_sense_holds)."""
        first = self.entry_bits(head)
        if not self.sem.combines([first, own_bits], "v"):
            return own_bits | first
        if not self.own_sense_holds(key, head_bits, own_bits):
            return first
        # the i of an irregular verb's past stays (the generator's "brought")
        return own_bits | (first & self.entry_bits_of(b"i", "V"))

    def own_sense_holds(self, key, head_bits, own_bits):
        """Whether a verb combination mostly means the sense that its own
        classes come from, and not its first word's meaning with the
        particle: none of its main senses lies, at any depth, below a
        synset of a class of its first word ("come down" is to descend,
        below to travel, coming), and the senses with its own classes hold
        more than half of its uses in WordNet's tagged texts, where they met
        it ("pass away" to die, 3 of 4; not "bring up", conjuring met 3
        times in 8 beside rearing and raising; not "bring forward", moving
        forward once in 2 beside proposing; "find fault", never met, is to
        blame).  Otherwise the first word's classes, which the finder gave
        it before it had codes of its own."""
        if any(self.sem.synset_bits(a) & head_bits
               for s in self.sem.main_senses(key, "v") for a in self.wn.ancestors(s)):
            return False
        total = self.wn.total_count(key, "v")
        own = sum(self.wn.count(key, s) for s in self.wn.senses(key, "v")
                  if self.sem.synset_bits(s) & own_bits)
        return not total or 2 * own > total

    # the share of a verb's tagged uses below which its class is not what
    # the verb mostly means (give, take, make, get, set, leave)
    LIGHT_VERB_SHARE = 0.5

    def own_sense_of_combination(self, key, head, head_bits):
        """Whether a verb combination means something else than its first
        word: that word is a light verb, whose senses of its class hold
        less than half of its uses in WordNet's tagged texts (a verb they
        never met says nothing of it; a verb that
        mostly means its class means it with a particle too: "looked up",
        "sent away", "drove off"; a verb joined with an adjective needs no
        share, see adjective_after), and none of the combination's main
        senses has, at any depth above it, a synset of its first word or
        one whose class that word shares."""
        senses = self.sem.main_senses(key, "v")
        if not senses:
            return False
        if not self.adjective_after(key) and not self.light_verb(head, head_bits):
            return False
        for s in senses:
            for a in self.wn.ancestors(s):
                if head in self.wn.synsets[a].lemmas() or self.sem.synset_bits(a) & head_bits:
                    return False
        return True

    def light_verb(self, head, head_bits):
        """Whether the senses that carry a verb's classes (head_bits) hold
        less than half of its uses in WordNet's tagged texts: its class is
        not what it mostly means (give, take, make, get, set, leave).  A
        verb the texts never met is none."""
        total = self.wn.total_count(head, "v")
        classed = sum(self.wn.count(head, s) for s in self.wn.senses(head, "v")
                      if self.sem.synset_bits(s) & head_bits)
        return bool(total) and classed < self.LIGHT_VERB_SHARE * total

    def adjective_after(self, key):
        """Whether a verb combination is a verb and an adjective, one the
        part-of-speech lexicon mostly tags as an adjective ("fall asleep",
        "fall short", "keep quiet", "drop dead"): the verb only links the
        state the adjective names, and means none of its own senses."""
        words = key.split(" ")
        return len(words) == 2 and self.pl.share(words[1], ("jj",)) >= 0.5

    def entry_codes(self, key):
        """The code characters in the brackets of a key's entry."""
        e = self.entry(key)
        return e[2:e.index(b"]")] if e[1:2] == b"[" else b""

    def entry_bits_of(self, codes, code):
        """The bits that the code characters set in the group of a code
        letter."""
        group = semantics.GROUP_OF.get(code)
        out = set()
        for c in codes:
            cell = self.codes.table.get(c, {}).get(group)
            if isinstance(cell, frozenset):
                out |= cell
        return frozenset(out)

    def noun_reading(self, key, code, readings, source):
        """The noun reading of an -s form that is a plural and a verb, after
        its source: its codes in brackets and its singular
        (`leaves*z[]VleaveNleaves\\leave\\[]leaf\\`), where they are not
        the ones the finder gives the form from its source: the singular is
        another word ("leaves" of leaf beside the verb leave), or the codes
        of the source's entry are another reading's ("watches": the entry
        of watch, mostly a verb, has the codes of watching, not of the
        timepiece).  The finder reads the source alone; the concept rules
        take the noun reading where the sentence reads the form as a noun.
        Empty where the source's codes are the noun's, or where the
        singular is the source and the noun has no class, or one of a sense
        that WordNet links to the verb by derivation."""
        if code != "z" or not source or " " in key:
            return b""
        nouns = sorted({r.lemma for r in readings if r.cls == "n"},
                       key=lambda l: (-self.wn.total_count(l, "n"), l != source, l))
        if not nouns:
            return b""
        noun = nouns[0]
        bits = self.sem.word_bits(noun, "n")
        if noun == source and (not bits or bits == self.entry_bits(source) or self.derived(noun, "n", "v")
                               or not self.noun_too_rare_for(source)
                               or not self.entry_bits(source) - self.grammar_bits(source)):
            # a noun without a class of its own, or whose class is of a sense
            # made from the verb or into it, is read with its entry's
            # ("compliments", "visits", "walks": the verb's praise, visit and
            # walking fit the noun of the act); so is one whose class the
            # entry leaves out for another cause than its rarity ("acts":
            # the legal act's writing is another word's), and one whose entry
            # has no class at all to read in its place ("turns", "presents":
            # WordNet's first sense of the singular, a bend, the present
            # time, is seldom what the plural means)
            if not self.noun_apart_from_verb(source, bits) and not self.thing_apart_from_verb(source, bits):
                return b""
        return b"[" + bytes(dict.fromkeys(self.sem_codes(bits, "N"))) + b"]" + noun.encode("latin-1") + b"\\"

    def thing_apart_from_verb(self, key, bits):
        """Whether the entry of a noun-or-verb whose noun is first a
        concrete thing ("shop", "ship", "drum") holds, beside all of that
        noun's classes, classes of its verb alone (to shop, getting; to
        ship, moving; to drum, a sound): the plural read as a noun is the
        thing, never the act, and names its noun reading with the noun's
        codes alone.  The entry keeps both for the verb's -s form and for
        the singular, which has one set of codes."""
        if not bits or self.code_of(key) != "Z" or not self.concrete_first_sense(key):
            return False
        own = self.entry_bits(key) - self.grammar_bits(key)
        extra = own - bits
        return bool(extra) and bits <= own and extra <= self.sem.word_bits(key, "v")

    def noun_apart_from_verb(self, key, bits):
        """Whether the entry of a noun-or-verb lacks its noun's classes
        where the verb is the word's own common reading: the noun's class
        is left out as another word's beside the verb's ("bear", the
        animal), or the noun is too rare beside the verb to count for the
        codes, or the entry is coded as a verb alone, whose codes carry no
        noun's bits ("cook"), and the entry has no class at all ("tailor",
        "suspect", the persons).  The -s form then names the noun reading, which the
        concept rules read where the sentence makes the base form or the
        plural a noun, and the verb's uses keep the entry's codes."""
        if not bits or bits <= self.entry_bits(key) or self.code_of(key) not in ("V", "Z") or \
                not self.concrete_first_sense(key):
            return False
        if "n" in self.reading_left_out(key):
            return True
        # an entry coded as a verb alone carries no noun's bits, however
        # often the noun is met beside the verb ("cook", the person)
        own = self.entry_bits(key) - self.grammar_bits(key)
        # the noun's class would make a third class with the entry's, which
        # the entry's one set of codes therefore leaves out ("associate": a
        # person and to associate, a connection, would read as a relative)
        if own and self.sem.combines([own, bits]):
            return True
        return (self.noun_too_rare_for(key) or self.code_of(key) == "V") and not own

    # WordNet's files of concrete nouns: animals, artifacts, body parts,
    # food, natural objects, persons, plants, substances.
    CONCRETE_FILES = frozenset((5, 6, 8, 13, 17, 18, 20, 27))

    def concrete_first_sense(self, key):
        """Whether the first main sense of a noun is a concrete thing with a
        class of its own (the bear, the tailor, a stick), not a time, a
        shape, an act or a quality ("fall" the season, "drop" the shape,
        "lead" an advantage, whose class comes from a later sense)."""
        main = self.sem.main_senses(key, "n")
        return bool(main) and self.wn.synsets[main[0]].lexfile in self.CONCRETE_FILES and \
            bool(self.sem.synset_bits(main[0]))

    def noun_of_past(self, key, code, variants, source):
        """The noun reading of an irregular past or participle of another
        verb that is also a noun of its own, a reading of its entry ("wound"
        of wind and the injury, "rose" of rise and the flower, "clove" of
        cleave and the spice, "bore" of bear and the dull person), after
        its source as for an -s form (`wound*h FwoundVwind...\\wind\\[codes]wound\\`):
        the finder gives the form its source's codes, the verb's, and the
        concept rules take the noun's where the sentence reads the form as
        a noun.  Not where a noun sense of the word is linked by derivation
        to the source verb, a noun of its act or of those it acts on
        ("thought" of think, "the chosen" of choose), whose meaning the
        source's codes give; not a regular form ("wounded", "aged": the
        adjective used as a noun, "the wounded"), nor a noun too rare to
        be a reading of the entry ("sent" and "won", currencies), nor one
        that text hardly meets as a noun (see below)."""
        if code not in "hEF" or not source or " " in key or " " in source:
            return b""
        if "N" + key not in variants or key in past_candidates(source):
            return b""
        if not self.noun_in_use(key):
            return b""
        bits = self.sem.word_bits(key, "n")
        if not bits:
            return b""
        for k in self.wn.senses(key, "n"):
            if any(t[0] == "v" and word == source for t, word, _ in self.wn.derived_forms(k, key)):
                return b""
        return b"[" + bytes(dict.fromkeys(self.sem_codes(bits, "N"))) + b"]" + key.encode("latin-1") + b"\\"

    def noun_in_use(self, key):
        """Whether text meets a past or participle as a noun of its own: the
        part-of-speech lexicon met the form as a noun, or, where it never
        met the form, WordNet's tagged texts met the noun (not "found",
        "lost", "chosen", "slain", "bound", whose nouns are rare beside the
        verb)."""
        tags = self.pl.tags(key)
        return tags.get("nn", 0.0) > 0 if tags else self.wn.total_count(key, "n") > 0

    def grammar_bits(self, key):
        """The bits that the grammar codes of a key's entry set, not its
        semantic classes (the i of a verb whose past the generator gets
        wrong, a name's N, a plural's P, a singular's S)."""
        return self.entry_bits_of(b"iPNSH", chr(self.entry(key)[0]))

    def noun_too_rare_for(self, key):
        """Whether the noun reading of a key is too rare beside its other
        readings for its entry to carry its classes (see entry: a reading
        under a quarter of the most common one's weight adds none)."""
        classes = sorted({r.cls for r in self.readings.get(key, ())})
        if "N" not in classes:
            return False
        w, _ = self.weights(key, classes)
        return w["N"] < 0.25 * max(w.values())

    def entry_bits(self, key):
        """The semantic and grammar bits that the codes of a key's entry
        set, in the group of its code letter."""
        e = self.entry(key)
        if e[1:2] != b"[" or semantics.GROUP_OF.get(chr(e[0])) is None:
            return frozenset()
        return self.entry_bits_of(e[2:e.index(b"]")], chr(e[0]))

    def unrelated_left_out(self, key, parts):
        """The noun and verb readings of an entry share one set of codes,
        which the concept rules read whatever the word's tag.  Where the
        more common of the two has no class and the other's classes come
        from senses that are not derived from or into any sense of it (to
        "stick" and the stick, a tool), that class is a meaning of another
        word spelled alike: it is left out, so that the word in its common
        use does not take it ("they stick together" is no tool).  So is a
        noun's class beside a common verb with a class of its own (to
        return and a tax return, a writing; to fall and the season; to bear
        and the animal: "she returned" is no writing), where WordNet's
        tagged texts also met the verb at least as often as the noun (not
        "pan") and no sense of the verb shares a bit with the noun ("gain",
        an addition, and to gain as to increase); a common noun keeps its
        class beside a verb's ("store": "Store the milk").  The common
        reading is the one that WordNet's tagged texts met where they never
        met the other (see unmet_beside_met), else the heavier.  A rarer
        reading without a class leaves the common one its class ("face"),
        and a reading derived from the other keeps its own (a noun of the
        act or the thing a verb names).  A noun whose main senses are things,
        not acts, states or events ("smoke" the vapour, "thread", "rack"),
        counts as derived only by a main sense: a verb's class linked to a
        rare noun sense alone (the act of smoking) is left out."""
        by_pos = {}
        for pos, lemma, weight, b in parts:
            if lemma == key and pos in ("n", "v"):
                by_pos.setdefault(pos, []).append((weight, b))
        if set(by_pos) != {"n", "v"}:
            return parts
        weight = {pos: max(x for x, _ in by_pos[pos]) for pos in by_pos}
        # the common reading: the one that WordNet's tagged texts met where
        # they never met the other, else the heavier
        unmet = [pos for pos, other in (("n", "v"), ("v", "n")) if self.unmet_beside_met(key, pos, other)]
        if unmet:
            pos = unmet[0]
        elif weight["n"] != weight["v"]:
            pos = max(weight, key=weight.get)
        else:
            return parts
        other = "v" if pos == "n" else "n"
        if not any(b for _, b in by_pos[other]) or \
                self.derived(key, other, pos, main_only=pos == "n" and self.thing_noun(key)):
            return parts
        if any(b for _, b in by_pos[pos]) and \
                (pos == "n" or self.wn.total_count(key, "v") < self.wn.total_count(key, "n") or
                 self.meaning_shared(key, other, pos)):
            return parts
        return [p for p in parts if not (p[1] == key and p[0] == other)]

    def meaning_shared(self, key, pos, other):
        """Whether a sense of the lemma as `other`, main or not, has a bit of
        the classes of its `pos` reading: the two readings share a meaning
        ("gain", an addition, and to gain as to increase)."""
        bits = self.sem.word_bits(key, pos)
        return any(bits & self.sem.synset_bits(k) for k in self.wn.senses(key, other))

    # How often WordNet's tagged texts must meet the reading without a class
    # for a classed reading they never met to count as another word.
    UNMET_BESIDE_MET = 3

    def unmet_beside_met(self, key, pos, other):
        """Whether WordNet's tagged texts (general prose) met the reading
        `pos` of a key three times or more and its reading `other` never
        ("scrub": to scrub met five times, the brushwood never): however
        often news text has the word as `other`, the class of that reading
        is of a word spelled alike, which the common reading's forms
        ("scrubbing", "scrubbed") would take from the entry."""
        return self.wn.total_count(key, pos) >= self.UNMET_BESIDE_MET and \
            self.wn.total_count(key, other) == 0

    def reading_left_out(self, key):
        """The readings whose class the entry of a key leaves out (see
        unrelated_left_out)."""
        if key not in self.left_out:
            self.left_out[key] = set()
            if key in self.readings:
                self.entry(key)
        return self.left_out[key]

    def thing_noun(self, key):
        """Whether no main sense of a noun is an act, a thought, a message,
        an event, a feeling, a process or a state."""
        main = self.sem.main_senses(key, "n")
        return bool(main) and not any(self.wn.synsets[k].lexfile in self.sem.ACT_FILES for k in main)

    def derived(self, lemma, pos, other, main_only=False):
        """Whether a main sense of the lemma as `pos` that has a class is
        linked as a derivation to a sense of the lemma as `other` (to a
        main sense of it, with main_only)."""
        others = set(self.sem.main_senses(lemma, other) if main_only else self.wn.senses(lemma, other))
        for k in self.sem.main_senses(lemma, pos):
            if not self.sem.synset_bits(k):
                continue
            s = self.wn.synsets[k]
            for sym, t, st in s.pointers:
                if sym != "+" or t not in others:
                    continue
                src, dst = int(st[:2], 16), int(st[2:], 16)
                if (src == 0 or wordnet.normalize(s.words[src - 1][0]) == lemma) and \
                        (dst == 0 or wordnet.normalize(self.wn.synsets[t].words[dst - 1][0]) == lemma):
                    return True
        return False

    def verb_form_apart_from_noun(self, key, code, primary, readings, source):
        """Whether a form of a verb ("suited" of suit, "courted" of court, a
        noun whose rare verb reading its entry leaves out) names its source
        as its lemma alone, so that the finder does not read the source's
        entry: the finder reads a form's codes in its own group, the
        verbs', and a noun's class read there is a verb's ("suited" took
        the garment as dressing, "courted" the court as judging).  The form
        then carries the verb's own classes (entry_of).  Only where the
        source's entry is a noun, or a noun-or-verb whose verb's main senses
        have no class, whose classes are not all of some sense of the verb,
        not a feeling alone, which the verb gives or has, none of them
        derived from or into a sense of the verb (the noun of the verb's
        act keeps them), where the verb's first definition does not name
        the noun, and where every verb reading of the form is of that
        source."""
        if not source or code not in "EFhg" or VARIANT.get(primary) != "V" or " " in source:
            return False
        if not all(r.lemma == source for r in readings if VARIANT.get(r.cls) == "V"):
            return False
        if self.code_of(source) not in ("N", "Z") or b"\\" in self.entry(source):
            return False
        bits = self.entry_bits(source) - self.grammar_bits(source)
        if not bits:
            return False
        own = self.sem.word_bits(source, "v")
        if own and (self.code_of(source) != "N" or not self.sem_codes(own, code)):
            # a noun-or-verb's entry unites the verb's classes with the
            # noun's; a verb's classes the form cannot write stay read
            # through the source
            return False
        verb = set()
        for k in self.wn.senses(source, "v"):
            verb |= self.sem.synset_bits(k)
        if bits <= verb:
            # the classes of a later sense of the verb ("drain", to empty)
            return False
        if bits <= self.sem.inherited_bits(self.wn.find("feeling.n.1")):
            # a feeling, which the verb gives or has ("comforted", "paining")
            return False
        senses = self.wn.senses(source, "v")
        if senses and re.search(r"\b%s\b" % re.escape(source),
                                self.wn.synsets[senses[0]].gloss.split(";")[0]):
            # a verb whose first definition names the noun ("supply the
            # force or power for", "attach a code to") means the noun's thing
            return False
        return not self.derived(source, "n", "v")

    def verb_form_of_dropped_class(self, key, code, primary, readings, source):
        """Whether a form of a noun-or-verb ("fooled" of fool) names its
        source as its lemma alone and carries the verb's own classes, where
        the source's entry, which unites the noun's classes with the verb's,
        left the verb's out: the two together would carry the bits of a
        third class (the fool, a person, and to fool, to deceive, make a
        liar), so the entry holds the noun's alone, and the form, which
        is only ever the verb, read the noun's class as a verb's ("fooled"
        stupid, not cheat).  Only for a past, a participle or an -ing form
        all of whose verb readings are of that source, where the verb's
        classes can be written in the form's group and the entry holds
        none of them, and not a form that WordNet's tagged texts met as an
        adjective ("crowded", "headed"): "a crowded room", "clear-headed"
        name no moving."""
        if not source or code not in "EFhg" or VARIANT.get(primary) != "V" or " " in source:
            return False
        if self.wn.total_count(key, "a") > 0:
            return False
        if not all(r.lemma == source for r in readings if VARIANT.get(r.cls) == "V"):
            return False
        if self.code_of(source) != "Z" or b"\\" in self.entry(source):
            return False
        own = self.sem.word_bits(source, "v")
        if not own or not self.sem_codes(own, code):
            return False
        held = self.entry_bits(source) - self.grammar_bits(source)
        if not held or own & held:
            return False
        # the noun's classes that are also a later sense of the verb itself
        # (a gain, an increase, and to gain weight) keep the entry
        verb = set()
        for k in self.wn.senses(source, "v"):
            verb |= self.sem.synset_bits(k)
        return not (held & verb)

    def verb_class_lost(self, key, source):
        """A verb form whose base form's entry carries no class ("gloried"
        of glory, a noun whose rare verb reading is left out; "founded" of
        found, the past of find; "liked" of the closed word like) carries
        its verb's codes itself: the finder gives a form with empty codes
        those of its source's entry, and so the verb's class, which only
        the verb's forms can mean, was lost.  Only where that entry has no
        class at all (a class of another reading would be added to the
        verb's by the finder), where WordNet's tagged texts met the verb
        and its first sense has the class (not "messed" of eating in a mess
        hall, nor "bored" of boring a hole, the second sense), and not for
        a form that is first a noun of a thing ("stocking", "lining")."""
        if self.code_of(source) == "?":
            return False
        verb = self.sem.word_bits(source, "v")
        if not verb or not self.sem_codes(verb, "V") or \
                self.entry_bits(source) - self.grammar_bits(source):
            return False
        senses = self.wn.senses(source, "v")
        if not senses or not self.sem.synset_bits(senses[0]):
            return False
        if self.wn.total_count(source, "v") == 0 and not self.unmet_verb_of_one_class(source, senses):
            return False
        nouns = self.wn.senses(key, "n")
        return not (nouns and self.wn.synsets[nouns[0]].lexfile not in self.sem.ACT_FILES)

    def unmet_verb_of_one_class(self, source, senses):
        """Whether a verb that WordNet's tagged texts never met (so that the
        order of its senses says nothing) has one class in every sense,
        beside a noun reading never met either: whichever sense a form
        means, it carries that class ("nibbled": to bite off small pieces,
        to bite gently, to eat intermittently)."""
        if self.wn.total_count(source, "n") > 0:
            return False
        shared = None
        for k in senses:
            bits = set(self.sem.synset_bits(k))
            shared = bits if shared is None else shared & bits
        return bool(shared)

    def plural_apart_from_felt(self, key, source):
        """Whether a plural is a noun of its own in WordNet, met in its
        tagged texts three times or more, without a class, where its
        singular's class is that of its state as felt alone."""
        if not source or key not in self.wn.index["n"] or self.wn.total_count(key, "n") < 3 or \
                self.sem.word_bits(key, "n"):
            return False
        singular = self.sem.word_bits(source, "n")
        return bool(singular) and singular == self.sem.felt_state_sense(source)

    def own_plural_bits(self, key, source):
        """The classes of a plural that WordNet has as a noun of its own,
        met in its tagged texts, where they are fewer than its singular's
        ("feelings", "papers"): none where the plural has no class of its
        own or one its singular lacks ("arms" weapons beside the arm)."""
        if not source or key not in self.wn.index["n"] or self.wn.total_count(key, "n") < 3:
            return frozenset()
        own = self.sem.word_bits(key, "n")
        return own if own and own < self.sem.word_bits(source, "n") else frozenset()

    def plural_noun_of_its_own(self, key, source):
        """Whether a plural is a noun of its own in WordNet with a class,
        written in small letters, none of whose senses holds its singular
        ("shorts", "khakis", "tropics"), where news text never meets its
        singular as a noun: a plural of a noun in use is that noun's ("flats"
        of a flat, an apartment, not the shoes; "briefs" of a lawyer's
        brief).  Not where the singular's noun is a person met in
        WordNet's tagged texts and the plural's is none: the sentence reads
        the singular as a noun with its plural's codes ("a private had been
        flogged", a soldier); "the rich" (people, never met) beside
        "riches" (money) is no such noun."""
        if not source or key not in self.wn.index["n"] or not self.sem.word_bits(key, "n"):
            return False
        senses = self.wn.senses(key, "n")
        if any(source in self.wn.synsets[k].lemmas() for k in senses):
            return False
        main = self.sem.main_senses(key, "n")
        return bool(main) and not self.wn.written_capitalised(key, main[0]) and \
            not self.pl.share(source, PENN["N"]) and \
            not (semantics.PERSON_BIT in self.sem.word_bits(source, "n")
                 and semantics.PERSON_BIT not in self.sem.word_bits(key, "n")
                 and self.wn.total_count(source, "n"))

    def classed_plural_noun(self, key):
        """The classes of a plural that WordNet has as a noun of its own,
        met in its tagged texts ("savings", a fund of money)."""
        if key not in self.wn.index["n"] or not self.wn.total_count(key, "n"):
            return frozenset()
        return self.sem.word_bits(key, "n")

    def plural_of_other_reading(self, code, source):
        """A plural whose singular is entered first as another part of
        speech ("individuals" of the adjective individual, "thoughts" of the
        past thought, "roses" beside the past of rise) carries its noun's
        codes: the finder would take those of the singular's entry, which
        are the other reading's or none.  Only a plural alone (code n): an
        -s form that is also a verb ("cooks") keeps the finder's."""
        return code == "n" and self.code_of(source) not in ("N", "n", "Z", "z", "?")

    def people_of_adjective(self, key):
        """Whether a noun's first main sense is the people an adjective
        spelled like it names ("the blind", "the sick", "the deaf")."""
        if not hasattr(self, "_people"):
            self._people = self.wn.find("people.n.1")
        main = self.sem.main_senses(key, "n")
        return bool(main) and self._people in self.wn.ancestors(main[0])

    def code_of(self, key):
        """The code letter of a key's entry (computed once); "?" for a key
        without one."""
        if not hasattr(self, "_codes_of"):
            self._codes_of = {}
        if key not in self.readings and key not in self.closed:
            return "?"
        if key not in self._codes_of:
            self._codes_of[key] = self.entry(key)[:1].decode("latin-1")
        return self._codes_of[key]

    def participle_adjective(self, key, readings):
        """Whether a past or participle is also an adjective in use: one in a
        fifth of its uses or more where the part-of-speech lexicon meets it
        ("broken", "tired", "excited"; not "destroyed", "ordered",
        "damaged"), else where WordNet meets the adjective at least as often
        as the verb (its sense counts, then its number of senses: "bereaved",
        "astonished"; not "attained", "annihilated")."""
        tags = self.pl.tags(key)
        if tags:
            return tags.get("jj", 0.0) >= PARTICIPLE_ADJECTIVE
        verbs = {r.lemma for r in readings if r.cls in "EFh"}
        adj = (self.wn.total_count(key, "a"), len(self.wn.senses(key, "a")))
        verb = (sum(self.wn.total_count(v, "v") for v in verbs),
                sum(len(self.wn.senses(v, "v")) for v in verbs))
        return adj >= verb

    def code_letter(self, primary, sig):
        if primary in "NV" and {"N", "V"} <= sig:
            return "Z"
        if primary in "nv" and {"n", "v"} <= sig:
            return "z"
        if primary in "hF" and {"h", "F"} <= sig:
            return "E"
        if primary == "V" and "A" in sig and "N" not in sig:
            # adjective-or-verb where the verb is the main reading; a word
            # mainly an adjective is one, with the verb as a further reading
            # ("clear", "complete", "bare"): the sentence rules make every
            # adjective-or-verb a verb
            return "e"
        if primary in "AD" and {"A", "D"} <= sig:
            return "d"
        if primary == "a" and "D" in sig:
            return "d"   # "better", "longer": also an adverb
        return LETTER[primary]

    def variant_texts(self, key, r):
        """The variants of a reading of the key: its code letter and the text
        that the generator writes for it.  A verb reading has the verb's base
        form, which the generator inflects (its -ing form after '4' where the
        generator's rule would miss it); a participle reading has after it
        the participle as written, the variant of the tag 'F', which the
        generator leaves as it is; so has a simple past.  A past or participle
        that the generator would write otherwise has itself as its verb
        ("learnt", "known"; see own_form).  The verb of a past or
        a participle has no -ing form after it: the generator looks its past up
        under the verb alone ("bring*V").  Every other reading has the key as
        written: the generator builds no plural and no comparative for a
        word of the dictionary, so a plural noun or a comparative carries its
        own form.  A possessive form keeps the noun without its "'s", which
        the sentence rules write after it."""
        code = VARIANT[r.cls]
        if r.cls in "hEF":
            if self.own_form(key, r.lemma, cls=r.cls):
                self.own_forms.add(key)
                return [code + key, "F" + key]
            if self.regular_past_missed(key, r.lemma):
                # The generator keeps a text in "ed" as it is: no form entry
                # is needed for it.
                return [code + key, "F" + key]
            return [code + r.lemma, "F" + key]
        if code != "V":
            # a possessive's noun without its "'s", also where the lexical data
            # has the possessive as a noun of its own ("men's")
            text = key[:-2] if r.cls in "nN" and key.endswith("'s") else key
            return [code + text]
        if r.cls == "g" and " " not in key:
            # the -ing form as the source spells it ("counselling" beside
            # counseling)
            return [code + r.lemma + ("4" + key if key != generator.ing_form(r.lemma) else "")]
        return [code + self.base_text(r.lemma)]

    def has_form_entry(self, lemma):
        """Whether the form dictionary has the verb's forms (see form_entries)."""
        if lemma not in self.forms or not KEY_RE.match(lemma) or " " in lemma:
            return False
        if lemma not in self.pl.words and self.wn.total_count(lemma, "v") == 0:
            return False
        past, part = self.forms[lemma]
        return generator.past_form(lemma) != past or generator.participle_form(lemma) != part

    def own_form(self, key, lemma, copy=False, cls="h"):
        """Whether a past or participle is written otherwise than the generator
        writes the verb's past ("learnt", "sunk", "known", "shown" beside
        learned, sank, knew, showed); a form in -ed only where the form
        dictionary has the verb or in a copy under an old or British
        spelling ("stopt" beside stopped).  Such a form
        is its own verb text, with its own entry in the form dictionary, so
        that a rule that makes it a past (or folds "had" before it) gives it
        back as written.  So is a past that is also read as a participle
        (code E or F) where the verb's participle is another word ("forgot"
        beside forgotten), so that "she forgot" is not written "she
        forgotten".  A key that is a verb of its own keeps the verb's text."""
        if " " in key or not KEY_RE.match(key) or key in self.forms or key in self.wn.index["v"]:
            return False
        if key.endswith("ing") or (key.endswith("s") and not key.endswith("ss")):
            return False   # an -ing or -s form among the exceptions
        if self.has_form_entry(lemma):
            past, part = self.forms[lemma]
            return key != past or (cls in "EF" and key != part)
        # "shown" beside showed; a regular form ("ailed") only in a copy
        return (copy or not key.endswith("ed")) and key != generator.past_form(lemma)

    def regular_past_missed(self, key, lemma):
        """A past in "ed" of a verb without forms in the form dictionary
        (too rare to hold a place there) that the generator's rules would
        write otherwise: a consonant doubled after an unstressed syllable
        ("hearkenned", "travailled", "simperred"), or a participle left as
        the verb ("abduct" for abducted).  Such a past is its own verb text,
        which the generator leaves as it is."""
        if " " in key or not key.endswith("ed") or key in self.wn.index["v"] or self.has_form_entry(lemma):
            return False
        return generator.past_form(lemma) != key or generator.participle_form(lemma) != key

    def own_form_copies(self, copies, spell):
        """Copies under another spelling whose past or participle is written
        otherwise than their verb's past ("travelled" beside traveled) get
        the form itself as their verb text, as own_form gives the others.  A
        verb copied without forms of its own in the form dictionary loses
        the code i: the generator's rule writes its past ("endeavoured")."""
        with_forms = set()
        for lemma, (past, part) in self.forms.items():
            if self.has_form_entry(lemma):
                with_forms.add(lemma)
                verb = spell.word(lemma)
                if generator.past_form(verb) != spell.word(past) or \
                        generator.participle_form(verb) != spell.word(part):
                    with_forms.add(verb)
        out = {}
        for key, info in copies.items():
            m = re.match(r"^([VZe])\[([^\]]*)\]", info)
            if m and "i" in m.group(2) and key not in with_forms:
                info = m.group(1) + "[" + m.group(2).replace("i", "", 1) + "]" + info[m.end():]
            m = re.match(r"^[hEF][ \[].*\\([^\\]+)\\$", info)
            if m and self.own_form(key, m.group(1), copy=True, cls=info[0]):
                verb = re.compile(r"V" + re.escape(m.group(1)) + r"(?=[A-Z#\\])")
                if verb.search(info):
                    info = verb.sub(lambda _: "V" + key, info, count=1)
                    self.own_forms.add(key)
            out[key] = info
        return out

    def doubled_letter_copies(self, entries):
        """Entries for nouns of WordNet that the dictionary lacks and that
        differ from another word of their synset, a key of the dictionary,
        by one letter written once or twice ("grandad" beside "granddad",
        "racoon" beside "raccoon", "teepee" beside "tepee"): the same word
        in another spelling, which the speller left out.  The copy takes the
        other key's noun entry, its text spelled as the copy is.  A lemma
        with a reading of another part of speech, or beside a key that has
        one (a noun and a verb, "fagoting"), is left: a verb's forms would
        need entries of their own.  The copy is made only where every class
        of the other key's entry belongs to a synset the two share: a
        spelling of another sense ("jargoon", a zircon, beside "jargon", a
        language) would take the classes of a sense it does not have."""
        out = {}
        for lemma in self.wn.index["n"]:
            if not lemma.isalpha() or not lemma.islower() or lemma in entries or \
                    any(self.wn.senses(lemma, p) for p in ("v", "a", "r")):
                continue
            mates = {m for k in self.wn.senses(lemma, "n") for m in self.wn.synsets[k].lemmas()
                     if m != lemma and m in entries and one_letter_doubled(lemma, m)}
            if len(mates) != 1:
                continue
            mate = mates.pop()
            shared = set(self.wn.senses(mate, "n")) & set(self.wn.senses(lemma, "n"))
            if not set(self.sem.word_bits(mate, "n")) <= \
                    set().union(*(self.sem.synset_bits(k) for k in shared)):
                continue   # the mate's classes are those of a sense the two don't share
            info = entries[mate]
            close = info.find(b"]") + 1
            if not info.startswith(b"N[") or info[close:].lstrip(b"T") != mate.encode("latin-1"):
                continue   # a noun alone, or a name, with no other reading
            out[lemma] = info[:close] + info[close:-len(mate)] + lemma.encode("latin-1")
        return out

    def base_text(self, lemma):
        """A verb's base form, with its -ing form after '4' where the
        generator's rule would miss it."""
        return lemma + ("4" + self.ing[lemma] if lemma in self.ing else "")

    def sem_codes(self, bits, code):
        group = GROUP.get(code)
        if not bits or group is None:
            return b""
        also = {"nouns": ("verbs", "adjectives"), "verbs": ("nouns",),
                "adjectives": ("nouns",)}[group]
        return self.codes.chars_for(bits, group, also)

    def join(self, code, codes, variants, source, lemma_only=False):
        seen, out = set(), []
        for v in variants:
            if v not in seen:
                seen.add(v)
                out.append(v)
        own = {"N": "N", "n": "N", "A": "A"}.get(code)
        if own and out and out[0][:1] == own and out[0][1:2].islower():
            # The noun or adjective reading that the code letter gives has no
            # letter of its own: a letter in the information is a reading
            # besides it, which the sentence rules read when they tell nouns,
            # adjectives and verbs apart ("son" after "one" stays a noun;
            # "runs" may be a verb).
            out[0] = out[0][1:]
        codes = bytes(dict.fromkeys(codes))
        if code == "h" and not codes:
            # A simple past: a blank in place of empty brackets makes the
            # finder read its tag from the code letter alone, which gives it
            # the verb's form class, so that the generator looks its past up
            # under the verb ("sit*V"), not under the letter h.
            text = code.encode("latin-1") + b" "
        else:
            text = code.encode("latin-1") + b"[" + codes + b"]"
        text += "".join(out).encode("latin-1")
        if source and lemma_only:
            # The source as the lemma alone, after two backslashes: the finder takes
            # the word's lemma from it without reading the source's entry,
            # whose codes are another reading's (see verb_form_apart_from_noun).
            text += b"\\\\" + source.encode("latin-1")
        elif source:
            text += b"\\" + source.encode("latin-1") + b"\\"
        return text

    # the whole dictionary -------------------------------------------------------------

    def build(self):
        keys = set(self.readings) | set(self.closed)
        # nouns with a plural entry of their own, whose codes it takes
        self.pluralised = {r.lemma for k, rs in self.readings.items() for r in rs
                           if r.cls == "n" and r.lemma != k and not self.common_plural(r.lemma)}
        self._entries = {}
        entries = {}
        for key in keys:
            info = self.entry(key)
            line = key.encode("latin-1") + b"*" + info
            if len(line) > MAX_LINE:
                # The finder reads an entry into a buffer of 336 bytes.
                raise SystemExit("%s: entry line of %d bytes" % (key, len(line)))
            entries[key] = info
        return entries


def one_letter_doubled(a, b):
    """Whether one of two words is the other with one of its letters written
    twice ("grandad", "granddad")."""
    if len(a) > len(b):
        a, b = b, a
    return len(b) == len(a) + 1 and any(
        b[i] == b[i + 1] and b[:i] + b[i + 1:] == a for i in range(len(b) - 1))


def write_lines(path, lines, eol=b"\n"):
    with open(path, "wb") as f:
        for line in lines:
            f.write(line + eol)


def form_entries(builder, spell=None):
    """Lines of the form dictionary: the past and the participle of every verb
    in use whose forms the generator's rules would get wrong, also under the
    British or old spelling of the verb.  The text stays below 0xFFFD bytes,
    so that the program can hold it in memory."""
    out = []
    for lemma, (past, part) in sorted(builder.forms.items()):
        if not KEY_RE.match(lemma) or " " in lemma:
            continue
        if lemma not in builder.pl.words and builder.wn.total_count(lemma, "v") == 0:
            continue
        verbs = [(lemma, past, part)]
        if spell is not None and spell.word(lemma) != lemma:
            verbs.append((spell.word(lemma), spell.word(past), spell.word(part)))
        for verb, vpast, vpart in verbs:
            if generator.past_form(verb) != vpast or generator.participle_form(verb) != vpart:
                out.append(form_line(verb, vpast, vpart))
    for key in sorted(builder.own_forms):
        for form in {key, spell.word(key) if spell is not None else key}:
            out.append(form_line(form, form, form))
    return sorted(set(out), key=lambda l: morph.dic_order(l.decode("latin-1").split("*", 1)[0]))


def form_line(lemma, past, part):
    """The form entry of a verb, under the verb alone: the generator looks the
    forms up under the text before a particle ("bring" of "bring up"), and
    the verb variant of a past or a participle has no -ing form after it
    ("brought*E[]FbroughtVbring\\bring\\")."""
    return ("%s*V[i]%s2%s" % (lemma, past, part)).encode("latin-1")


def read_sounds(path):
    """Each word of the CMU pronouncing dictionary (festival's lexicon in
    lower case: one entry a line, its word first, in quotes) with its
    pronunciations, the phonemes without syllables and stress ("cheque" and
    "check" both "ch eh k").  Its keys are the dictionary's words, which
    are names where neither WordNet nor the speller knows them."""
    sounds = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = re.match(r'\("([^"]+)" \S+ (.*)\)$', line.strip())
            if m:
                sounds.setdefault(m.group(1).lower(), set()).add(" ".join(re.sub(r"[()\d\s]+", " ", m.group(2)).split()))
    return sounds


def foreign_ending(word, code):
    """Whether the finder reduces the word by an ending that no English word
    of the entry's kind takes: "-t" or "-et" on any entry, "-er" on an entry
    that is no verb (an agent noun).  These are endings of the finder's
    German flexions; a word of the pronouncing dictionary that only they
    reach is a name ("Brackett" is no bracket, "Bamberger" no Bamberg, "Alper"
    no alp)."""
    ending = next((e for e, *_ in morph.ENDINGS if word.endswith(e)), None)
    return ending in ("t", "et") or (ending == "er" and code not in "ZVvhz")


def pronounced_names(b, pronounced, entries, table, changes, prefixes):
    """Names of people and places that only the pronouncing dictionary
    knows ("Dandridge", "Pierson", "Leibowitz"): a word of three letters or
    more that neither the speller (in any case) nor WordNet has and that the
    finder does not reach otherwise, by its English endings (see
    foreign_ending), by a prefix of the
    prefix list or by the substitution list.  Nearly all are surnames, given
    names, towns and firms; each is entered as a name alone, which the
    sentence rules read only where the word is written with a capital (a
    word in small letters names nothing).  The -s form of another such name
    ("Hungerfords") is left to the endings."""
    speller = {w.lower() for w in b.sp.words}
    known_wn = set()
    for index in b.wn.index.values():
        known_wn.update(k.lower() for k in index)

    def known(word):
        if word in entries:
            return True
        hit = morph.analyse(word, table)
        return hit is not None and not foreign_ending(word, hit[1])

    names = set()
    for key in pronounced:
        if len(key) < 3 or not key.isalpha() or not valid_key(key) or key in speller or key in known_wn:
            continue
        if known(key):
            continue
        if any(key.startswith(p) and len(key) > len(p) and known(key[len(p):]) for p in prefixes):
            continue
        changed = lists.change_word(changes, key)
        if changed != key and known(changed):
            continue
        names.add(key)
    out = {}
    for key in sorted(names):
        if key.endswith("s") and key[:-1] in names:
            continue
        single = key.endswith("s") and b.singular_name(key)
        out[key] = b"N[N" + (b"S" if single else b"") + b"]T" + key.encode("latin-1")
    return out


def main(argv=None, wn=None):
    """Writes the data files; wn is WordNet already read from --wordnet (the
    tests read it once for all of them)."""
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--wordnet", default="/usr/share/wordnet")
    ap.add_argument("--hunspell", default="/usr/share/hunspell/en_US")
    ap.add_argument("--poslex", default="/usr/share/festival/dicts/wsj.wp39.poslexR")
    ap.add_argument("--cmu", default="/usr/share/festival/dicts/cmu/cmudict-0.4.out")
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "data"))
    ap.add_argument("-q", "--quiet", action="store_true")
    args = ap.parse_args(argv)

    def log(msg):
        if not args.quiet:
            print(msg, file=sys.stderr)

    if wn is None:
        wn = wordnet.WordNet(args.wordnet)
    sp = hunspell.Speller(args.hunspell + ".dic", args.hunspell + ".aff")
    pl = poslex.PosLex(args.poslex)
    b = Builder(wn, sp, pl, log)
    b.sounds = read_sounds(args.cmu)
    for p in b.sem.problems:
        log("semclasses: " + p)
    b.collect_closed(read_closed(os.path.join(HERE, "closed.txt")))
    b.collect_numbers()
    b.collect_lemmas()
    b.collect_closed_compounds()
    b.collect_names()
    b.collect_name_plurals()
    b.given_name_persons()
    b.collect_forms()
    b.drop_unmet_verb_forms_of_names()
    b.collect_left_name_plurals()
    b.collect_unlisted_words([p.split()[0] for p in lists.read_source("prefixes.txt")])
    entries = b.build()
    log("entries: %d" % len(entries))
    changes = lists.parse_changes(lists.read_source("changes.txt"))
    text = {k: v.decode("latin-1") for k, v in entries.items()}
    regular = spellings.regular_pairs(text, spellings.Spellings(changes))
    spell = spellings.Spellings(changes, regular)
    log("British spellings by the regular correspondences: %d" % len(regular))
    british = spell.copies(text)
    entries.update({k: v.encode("latin-1") for k, v in b.own_form_copies(british, spell).items()})
    log("entries under British and old spellings: %d" % len(british))
    doubled = b.doubled_letter_copies(entries)
    entries.update(doubled)
    log("nouns spelled with one letter doubled or single: %d" % len(doubled))
    out = os.path.abspath(args.out)
    forms = form_entries(b, spell)
    write_lines(os.path.join(out, "baseen.dig.txt"), forms)
    size = sum(len(x) + 2 for x in forms) + 1
    log("baseen.dig.txt: %d entries, text of about %d bytes" % (len(forms), size))
    if size >= 0xFFFD:
        raise SystemExit("baseen.dig.txt: too large to be held in memory")
    table = morph.Entries({k: v.decode("latin-1") for k, v in entries.items()})
    prefixes = [p.split()[0] for p in lists.read_source("prefixes.txt")]
    names = pronounced_names(b, set(b.sounds), entries, table, changes, prefixes)
    log("names of the pronouncing dictionary: %d" % len(names))
    entries.update(names)
    out = os.path.abspath(args.out)
    lines = [k.encode("latin-1") + b"*" + v for k, v in sorted(entries.items(), key=lambda kv: morph.dic_order(kv[0]))]
    write_lines(os.path.join(out, "basedeen.dic.txt"), lines)
    log("basedeen.dic.txt: %d entries, %d bytes" % (len(lines), sum(len(x) + 1 for x in lines)))

    def found(word):
        hit = morph.analyse(word, table)
        return hit is not None and hit[0] in british

    lists.write_lists(out, sp, log, changes, spell.carried(changes, found), british)


import lists  # noqa: E402

if __name__ == "__main__":
    main()
