"""Tests of the data builder and of the shipped data.

    python3 -m unittest discover -s tools/data

The checks of the shipped files need nothing but the repository.  With the
environment variable DICCOMP naming the built dictionary compiler, the
dictionaries are also compiled.  Where the Debian data packages are
installed, the data is rebuilt and compared with the shipped files."""

import functools
import os
import re
import subprocess
import sys
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
sys.path.insert(0, HERE)

import build_data  # noqa: E402
import generator   # noqa: E402
import lists       # noqa: E402
import morph       # noqa: E402
import semantics   # noqa: E402
import spellings   # noqa: E402

PACKAGES = (os.path.exists("/usr/share/wordnet/data.noun")
            and os.path.exists("/usr/share/hunspell/en_US.dic")
            and os.path.exists("/usr/share/festival/dicts/wsj.wp39.poslexR")
            and os.path.exists("/usr/share/festival/dicts/cmu/cmudict-0.4.out"))
# The rebuild and the classes WordNet gives a word are Python alone: a
# second build's run of these tests (the sanitizer build in CI) skips them
# with CONCEPT_SKIP_REBUILD set.
REBUILD = PACKAGES and not os.environ.get("CONCEPT_SKIP_REBUILD")


@functools.lru_cache(maxsize=None)
def installed_wordnet():
    """The installed WordNet, read once for every test that uses it (reading
    it takes seconds; nothing changes it once read)."""
    import wordnet
    return wordnet.WordNet("/usr/share/wordnet")


@functools.lru_cache(maxsize=None)
def installed_semclasses():
    """The classes of semclasses.txt over the installed WordNet."""
    return semantics.SemClasses(installed_wordnet())


@functools.lru_cache(maxsize=None)
def shipped_entries():
    """The shipped dictionary's entries, key to the information after the
    '*', read once for every test that looks entries up."""
    entries = {}
    with open(os.path.join(DATA, "basedeen.dic.txt"), "rb") as f:
        for line in f:
            key, _, info = line.rstrip(b"\n").partition(b"*")
            entries[key] = info
    return entries


def shipped_codes():
    """The code letters between the brackets of each shipped entry (empty
    where the entry has none)."""
    return {key: info.split(b"]")[0][2:] if info[1:2] == b"[" else b""
            for key, info in shipped_entries().items()}


class MorphTest(unittest.TestCase):
    """The finder's ending analysis as the builder simulates it."""

    ENTRIES = {"cat": "N", "play": "Z", "player": "N", "love": "V", "quick": "A",
               "glass": "N", "beat": "Z", "beaten": "A", "make": "Z", "great": "A",
               "large": "A", "see": "V", "seen": "F", "eel": "N", "basic": "A",
               "come": "Z", "coma": "N", "go": "V", "nation": "N"}

    CASES = [
        # word, (key, code, tag) or None
        ("cats", ("cat", "N", "N")),         # "s" stripped, the empty flexion
        ("played", None),                   # only "d" is stripped: "playe" is no key
        ("loved", ("love", "V", "V")),
        ("quickly", None),                  # class D takes no entry
        ("glasses", None),                  # "glasse" is no key
        ("beats", ("beaten", "A", "A")),    # the last matching key wins: a wrong lemma
        ("making", ("make", "Z", "g")),     # flexion "e"
        ("greater", ("great", "A", "A")),
        ("larger", ("large", "A", "A")),
        ("greatest", ("great", "A", "A")),
        ("basically", ("basic", "A", "A")),
        ("coming", ("come", "Z", "g")),     # the walk ends after a flexion match
        ("going", ("go", "V", "g")),
        ("sees", ("see", "V", "V")),        # "seen" is coded F, which "s" refuses
        ("eels", None),                     # two equal first letters: no analysis
        ("national", ("nation", "N", "N")),
        ("cat", ("cat", "N", "N")),         # a key is found as it is
    ]

    def test_table(self):
        e = morph.Entries(self.ENTRIES)
        for word, want in self.CASES:
            with self.subTest(word=word):
                self.assertEqual(morph.analyse(word, e), want)

    def test_removed_keys_are_not_walked(self):
        e = morph.Entries({"beat": "Z", "beaten": "A"})
        e.remove("beaten")
        self.assertEqual(morph.analyse("beats", e), ("beat", "Z", "N"))
        e.restore("beaten")
        self.assertEqual(morph.analyse("beats", e)[0], "beaten")

    def test_dictionary_order_puts_a_key_before_longer_ones(self):
        keys = sorted(["make up", "maker", "make", "make-up", "makes"], key=morph.dic_order)
        self.assertEqual(keys, ["make", "make up", "make-up", "maker", "makes"])


class GeneratorRulesTest(unittest.TestCase):
    def test_forms(self):
        cases = [
            (generator.past_form, "stop", "stopped"),
            (generator.past_form, "travel", "travelled"),
            (generator.past_form, "rain", "rained"),       # the pair "ai" blocks doubling
            (generator.past_form, "open", "openned"),      # the rule's own fault
            (generator.past_form, "try", "tried"),
            (generator.past_form, "love", "loved"),
            (generator.past_form, "fight", "fight"),       # "ht" stays
            (generator.participle_form, "want", "want"),   # a final t stays
            (generator.participle_form, "walk", "walked"),
            (generator.participle_form, "gone", "gone"),
            (generator.ing_form, "make", "making"),
            (generator.ing_form, "see", "seeing"),
            (generator.ing_form, "run", "running"),
            (generator.ing_form, "sing", "sing"),           # a final g: nothing added
            (generator.ing_form, "lie4lying", "lying"),     # the form after 4
            (generator.ing_form, "feel", "feelling"),       # l always doubles
        ]
        for rule, base, want in cases:
            with self.subTest(rule=rule.__name__, base=base):
                self.assertEqual(rule(base), want)


class ChangeWordTest(unittest.TestCase):
    def test_substitutions(self):
        pairs = lists.parse_changes(["colour=color", "travelled=traveled", "ab=X", "abc=Y",
                                     "word=", "", "cashew=cashew", "shew=show"])
        cases = [
            ("colours", "colors"),
            ("discoloured", "discolored"),   # anywhere inside a token
            ("travelled", "traveled"),
            ("abcd", "Xcd"),                 # the first entry in list order wins
            ("a word here", "a  here"),      # an empty replacement deletes
            ("cashews", "cashews"),          # kept by an entry of itself
            ("shewed", "showed"),
            ("plain", "plain"),
            ("", ""),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                self.assertEqual(lists.change_word(pairs, text), want)

    def test_key_without_replacement_is_dropped(self):
        pairs = lists.parse_changes(["xx", "yy=Z"])
        self.assertEqual(lists.change_word(pairs, "axxb"), "ab")
        self.assertEqual(lists.change_word(pairs, "xxyy"), "Z")

    def test_check_finds_damage(self):
        class Speller:
            lower = {"cashew", "shew", "show", "cashews", "colour", "color"}

            def accepts(self, w):
                return w in self.lower

            def accepts_lower(self, w):
                return w in self.lower

        bad = lists.check_changes(lists.parse_changes(["shew=show"]), Speller())
        self.assertTrue(any("cashew would become cashow" in p for p in bad))
        good = lists.check_changes(lists.parse_changes(["cashew=cashew", "shew=show",
                                                        "colour=color"]), Speller())
        self.assertEqual(good, [])
        lost = lists.check_changes(lists.parse_changes(["colour=colr"]), Speller())
        self.assertTrue(any("not a word" in p for p in lost))


class SpellingsTest(unittest.TestCase):
    SP = spellings.Spellings(lists.parse_changes(
        ["colour=color", "centred=centered", "centre=center", "humour=humor", "shew=show",
         "to-morrow=tomorrow", "cashew=cashew", "Colour=Color"]))

    def test_words(self):
        cases = [
            ("color", "colour"), ("colors", "colours"), ("colored", "coloured"),
            ("colorful", "colourful"), ("humorous", "humorous"),   # alike on both sides
            ("colorado", "colorado"), ("center", "centre"), ("centers", "centres"),
            ("centered", "centred"),                              # the longer pair wins
            ("centering", "centering"), ("showed", "shewed"), ("tomorrow", "to-morrow"),
            ("cashew", "cashew"),
        ]
        for word, want in cases:
            with self.subTest(word=word):
                self.assertEqual(self.SP.word(word), want)

    def test_entries(self):
        entries = {"color": "Z[\x9a]NcolorVcolor4coloring",
                   "colored": "E[]FcoloredVcolor\\color\\",
                   "showed": "h FshowedVshow\\show\\",
                   "in color": "D[]Din color",
                   "tomorrow": "N[T]NtomorrowDtomorrow",   # a hyphenated old spelling
                   "colour": "A[]Acolour"}       # of the lexical data: replaced
        self.assertEqual(self.SP.copies(entries), {
            "colour": "Z[\x9a]NcolourVcolour4colouring",
            "coloured": "E[]FcolouredVcolour\\colour\\",
            "shewed": "h FshewedVshew\\shew\\",
            "in colour": "D[]Din colour",
            "to-morrow": "N[T]Nto-morrowDto-morrow"})

    def test_carried_pairs_leave_the_list(self):
        pairs = lists.parse_changes(["colour=color", "Colour=Color", "to-morrow=tomorrow",
                                     "cashew=cashew", "realising=realizing"])
        found = {"colour", "realising"}.__contains__
        self.assertEqual(self.SP.carried(pairs, found),
                         [("to-morrow", "tomorrow"), ("cashew", "cashew")])


class RegularSpellingsTest(unittest.TestCase):
    ENTRIES = {k: "N[]" + k for k in (
        "jewel", "jeweler", "travel", "traveler", "counsel", "counselor", "regal", "regale",
        "regaled", "pol", "poled", "parallel", "paralleled", "feel", "feeling", "recent",
        "recenter", "epicenter", "kilometer", "barometer", "diameter", "belize", "capsize",
        "capsizes", "prize", "prizes", "organization", "analysis", "analyzation", "colorize", "colorized")}
    ENTRIES.update({"organize": "V[]Vorganize", "paralyze": "V[]Vparalyze", "analyze": "V[]Vanalyze",
                    "paralyzed": "E[]FparalyzedVparalyze\\paralyze\\",
                    "agonize": "V[]Vagonize", "agonized": "E[]FagonizedVagonize\\agonize\\",
                    "agonised": "A[]agonised", "capsize": "V[]Vcapsize", "prize": "Z[]VprizeNprize",
                    "colorize": "V[]Vcolorize"})

    def test_correspondences(self):
        cases = [
            ("jeweler", "jeweller"), ("traveler", "traveller"), ("counselor", "counsellor"),
            ("regaled", "regaled"),          # of regale, not of regal
            ("poled", "poled"),              # a stressed syllable doubles on both sides
            ("paralleled", "paralleled"), ("feeling", "feeling"),
            ("organization", "organisation"), ("paralyzed", "paralysed"),
            ("analysis", "analysis"),        # no -yze noun in -ysation
            ("analyzation", "analyzation"),  # likewise, with the verb beside it
            ("belize", "belize"),            # no verb
            ("capsizes", "capsizes"), ("prizes", "prizes"),
            ("epicenter", "epicentre"), ("kilometer", "kilometre"),
            ("barometer", "barometer"), ("diameter", "diameter"),   # instruments, not units
            ("recenter", "recenter"),        # the comparative of recent
        ]
        for word, want in cases:
            with self.subTest(word=word):
                self.assertEqual(spellings.regular_british(word, self.ENTRIES), want)

    def test_copies_only_where_the_british_spelling_is_no_key(self):
        changes = lists.parse_changes(["colour=color", "organise=organize"])
        regular = spellings.regular_pairs(self.ENTRIES, spellings.Spellings(changes))
        self.assertIn(("agonised", "agonized"), regular)
        self.assertIn(("organisation", "organization"), regular)
        self.assertNotIn("organize", dict((a, o) for o, a in regular))   # the pair of its own keeps it
        sp = spellings.Spellings(changes, regular)
        copies = sp.copies(self.ENTRIES)
        self.assertEqual(copies["paralysed"], "E[]FparalysedVparalyse\\paralyse\\")
        self.assertEqual(copies["jeweller"], "N[]jeweller")
        self.assertNotIn("agonised", copies)      # the lexical adjective stays
        # its verb's forms are spelled so all the same (the form dictionary)
        self.assertEqual(sp.word("agonized"), "agonised")


class CandidatesTest(unittest.TestCase):
    def test_assign_gives_a_form_to_its_plain_base(self):
        accepted = {"hoped", "hopped", "hoping", "hopping", "singing", "singeing",
                    "planned", "planed", "planning", "planing"}
        ok = accepted.__contains__
        past = build_data.assign({w: build_data.past_candidates(w)
                                  for w in ("hop", "hope", "plan", "plane")}, ok)
        self.assertEqual(past, {"hop": "hopped", "hope": "hoped", "plan": "planned", "plane": "planed"})
        ing = build_data.assign({w: build_data.ing_candidates(w)
                                 for w in ("hop", "hope", "sing", "singe")}, ok)
        self.assertEqual(ing, {"hop": "hopping", "hope": "hoping", "sing": "singing", "singe": "singeing"})

    def test_candidate_spellings(self):
        cases = [
            (build_data.plural_candidates, "city", ["cities"]),
            (build_data.plural_candidates, "box", ["boxes", "boxxes"]),
            (build_data.plural_candidates, "woman", ["women", "womans"]),
            (build_data.past_candidates, "stop", ["stopped", "stoped"]),
            (build_data.past_candidates, "visit", ["visited", "visitted"]),
            (build_data.past_candidates, "panic", ["panicked", "paniced"]),
            (build_data.ing_candidates, "lie", ["lying"]),
            (build_data.ing_candidates, "see", ["seeing"]),
            (build_data.third_candidates, "go", ["goes", "gos"]),
            (build_data.third_candidates, "man", ["mans"]),    # "men" is the noun's plural only
        ]
        for rule, base, want in cases:
            with self.subTest(rule=rule.__name__, base=base):
                self.assertEqual(rule(base), want)


class EntryChoiceTest(unittest.TestCase):
    """Which reading of a key comes first, its code letter and its source
    form, from made-up frequencies: a form of another word ("written" of
    write, "men" of man, "better" of good) is tagged as that form and names
    its base form, and the key's own adjective or noun reading follows."""

    class WordNet:
        def __init__(self, counts):
            self.counts = counts     # (lemma, pos) -> tagged count

        def total_count(self, lemma, pos):
            return self.counts.get((lemma, pos), 0)

        @property
        def index(self):
            return {p: {l for l, q in self.counts if q == p} for p in ("n", "v")}

        def senses(self, lemma, pos):
            return ["%s.%s.1" % (lemma, pos)] if (lemma, pos) in self.counts else []

        # a made-up noun is an act (WordNet's file 4) unless it is listed
        # among the things (file 21, possessions)
        things = set()

        @property
        def synsets(self):
            return {k: types.SimpleNamespace(lexfile=21 if k.split(".")[0] in self.things else 4)
                    for k in (("%s.%s.1" % lp) for lp in self.counts)}

        def written_capitalised(self, lemma, key):
            return False

        def derived_forms(self, key, lemma):
            return []

    class PosLex:
        def __init__(self, tags):
            self.table = tags
            self.words = set(tags)

        def tags(self, word):
            return self.table.get(word, {})

    class Semantics:
        def word_bits(self, lemma, pos):
            return set()

        def closeness(self, lemma, pos):
            return 1

        def unite(self, parts):
            return frozenset().union(*parts)

    CASES = [
        # key, readings (class, lemma), part-of-speech shares, WordNet counts, entry
        # a participle keeps its adjective reading where the lexicon meets
        # it as an adjective in a fifth of its uses or more; one that is
        # rarely an adjective there, or never, is no adjective
        ("broken", [("A", "broken"), ("F", "break")], {"jj": 0.27, "vbn": 0.73},
         {("broken", "a"): 9, ("break", "v"): 50}, b"F[]FbrokenVbrokenAbroken\\break\\"),
        ("written", [("A", "written"), ("F", "write")], {"jj": 0.06, "vbn": 0.94},
         {("written", "a"): 9}, b"F[]FwrittenVwritten\\write\\"),
        ("played", [("A", "played"), ("E", "play")], {"vbd": 0.58, "vbn": 0.42},
         {("played", "a"): 1}, b"E[]FplayedVplay\\play\\"),
        ("done", [("A", "done"), ("F", "do")], {"vbn": 1.0},
         {("done", "a"): 7}, b"F[]FdoneVdone\\do\\"),
        ("walking", [("A", "walking"), ("N", "walking"), ("g", "walk")],
         {"nn": 0.13, "vbg": 0.81}, {("walking", "a"): 1},
         b"g[]VwalkAwalkingNwalking\\walk\\"),
        ("making", [("N", "making"), ("g", "make")], {"nn": 0.05, "vbg": 0.95},
         {("making", "n"): 7}, b"g[]VmakeNmaking\\make\\"),
        ("men", [("N", "men"), ("n", "man")], {"nn": 0.03, "nns": 0.97},
         {("men", "n"): 35}, b"n[]men\\man\\"),
        # a comparative of two base forms: the more common one is the source
        ("better", [("A", "better"), ("D", "better"), ("a", "good"), ("a", "well")],
         {"jjr": 0.6, "rb": 0.16, "rbr": 0.24},
         {("better", "a"): 100, ("better", "r"): 47, ("good", "a"): 800, ("well", "r"): 300},
         b"d[]AbetterDbetter\\good\\"),
        ("greater", [("A", "greater"), ("a", "great")], {"jjr": 1.0},
         {("greater", "a"): 5}, b"A[]greater\\great\\"),
        # nothing measured: the form comes first, a common own reading
        # shares the code letter; a rare verb whose past the generator would
        # double ("sinterred") has its past as its own verb text
        ("sintered", [("A", "sintered"), ("E", "sinter")], {},
         {("sintered", "a"): 1}, b"E[]FsinteredVsinteredAsintered\\sinter\\"),
        # unmeasured, the adjective stays where WordNet meets it at least as
        # often as the verb
        ("annihilated", [("A", "annihilated"), ("E", "annihilate")], {},
         {("annihilated", "a"): 0, ("annihilate", "v"): 1}, b"E[]FannihilatedVannihilate\\annihilate\\"),
        ("hearkened", [("E", "hearken")], {}, {}, b"E[]FhearkenedVhearkened\\hearken\\"),
        ("travailed", [("E", "travail")], {}, {}, b"E[]FtravailedVtravailed\\travail\\"),
        # the generator gets the past of "walk" right: the verb's text stays
        ("walked", [("E", "walk")], {}, {}, b"E[]FwalkedVwalk\\walk\\"),
        # a possessive that the lexical data also has as a noun keeps the
        # noun without its "'s" in every reading
        ("men's", [("N", "men's"), ("n", "man")], {}, {("men's", "n"): 1}, b"n[]men\\man\\"),
        # a noun without a plural ending that takes a plural verb
        ("people", [("N", "people"), ("V", "people")], {"nns": 1.0}, {("people", "n"): 100},
         b"N[P]people"),
        ("cattle", [("N", "cattle")], {"nns": 1.0}, {}, b"N[P]cattle"),
        # the key's own reading is the common one: no source form
        ("building", [("N", "building"), ("g", "build")], {"nn": 0.68, "vbg": 0.32},
         {("building", "n"): 52}, b"N[]buildingVbuild"),
        # a plural whose singular is not the verb's base form keeps the
        # plural the lexicon missed where WordNet meets the singular, and
        # it comes first; a singular never met gives way to the verb
        ("halves", [("n", "half"), ("v", "halve")], {"vbz": 1.0},
         {("half", "n"): 42}, b"z[]NhalvesVhalve\\half\\"),
        ("does", [("n", "doe"), ("v", "do")], {"vbz": 1.0},
         {("do", "v"): 976}, b"v[]Vdo\\do\\"),
        # adjective-or-verb only where the verb is the main reading; a word
        # mainly an adjective is one, with the verb as a further reading
        ("clear", [("A", "clear"), ("V", "clear")], {"jj": 0.7, "vb": 0.3},
         {("clear", "a"): 60, ("clear", "v"): 40}, b"A[]clearVclear"),
        ("select", [("A", "select"), ("V", "select")], {"jj": 0.2, "vb": 0.8},
         {("select", "a"): 2, ("select", "v"): 20}, b"e[]VselectAselect"),
        ("tired", [("A", "tired"), ("E", "tire")], {"jj": 0.83, "vbn": 0.17},
         {("tired", "a"): 9}, b"A[]tiredVtireFtired"),
        # a noun that is plural itself takes the plural share of the lexicon
        ("thanks", [("N", "thanks"), ("v", "thank")], {"nns": 0.8, "vbz": 0.2},
         {("thanks", "n"): 40}, b"N[]thanksVthank"),
        ("seen", [("F", "see")], {"vbn": 1.0}, {}, b"F[]FseenVseen\\see\\"),
        ("walk", [("V", "walk"), ("N", "walk")], {"vb": 0.6, "nn": 0.4},
         {("walk", "v"): 20, ("walk", "n"): 20}, b"Z[]VwalkNwalk"),
        # a verb used less than once in ten next to the noun does not make
        # the word noun-or-verb; a rare noun beside a verb stays
        ("breakfast", [("N", "breakfast"), ("V", "breakfast")], {"nn": 1.0},
         {("breakfast", "n"): 12, ("breakfast", "v"): 2}, b"N[]breakfast"),
        ("phone", [("N", "phone"), ("V", "phone")], {"nn": 0.98, "vbp": 0.02},
         {("phone", "n"): 13, ("phone", "v"): 7}, b"Z[]NphoneVphone"),
        ("cover", [("N", "cover"), ("V", "cover")], {"vb": 0.95, "nn": 0.05},
         {("cover", "n"): 26, ("cover", "v"): 126}, b"Z[]VcoverNcover"),
        # a past written otherwise than the verb's past of the form
        # dictionary is its own verb text; an irregular verb is coded i
        ("learnt", [("E", "learn")], {"vbd": 0.5, "vbn": 0.5}, {("learn", "v"): 10},
         b"E[]FlearntVlearnt\\learn\\"),
        # so is a past that is also read as a participle, where the verb's
        # participle is another word
        ("forgot", [("E", "forget")], {"vbd": 0.5, "vbn": 0.5}, {("forget", "v"): 10},
         b"E[]FforgotVforgot\\forget\\"),
        ("know", [("V", "know")], {"vb": 1.0}, {("know", "v"): 50}, b"V[i]Vknow"),
        # a verb whose past is its base form is a past
        ("put", [("V", "put")], {"vb": 0.5, "vbd": 0.5}, {("put", "v"): 50}, b"h[i]Vput"),
    ]
    FORMS = {"learn": ("learned", "learned"), "know": ("knew", "known"), "put": ("put", "put"),
             "forget": ("forgot", "forgotten")}

    def builder(self, key, readings, tags, counts):
        b = build_data.Builder.__new__(build_data.Builder)
        b.wn = self.WordNet(counts)
        b.pl = self.PosLex({key: tags})
        b.sp = type("Speller", (), {"words": set()})()   # knows no name
        b.sem = self.Semantics()
        b.codes = semantics.CodeTable()
        b.readings = {key: {build_data.Reading(c, l) for c, l in readings}}
        b.closed, b.proper, b.persons, b.ing = {}, set(), set(), {}
        b.bare_names = set()
        b.pluralised = set()
        b.left_out = {}
        b.forms, b.own_forms = self.FORMS, set()
        return b

    def test_table(self):
        for key, readings, tags, counts, want in self.CASES:
            with self.subTest(key=key):
                self.assertEqual(self.builder(key, readings, tags, counts).entry(key), want)

    def test_ing_form_keeps_its_spelling(self):
        # the verb's usual -ing form is "counseling"; the key "counselling"
        # is what the generator's rule gives, so its verb text carries no
        # other form after '4'
        b = self.builder("counselling", [("g", "counsel"), ("N", "counselling")], {},
                         {("counselling", "n"): 1})
        b.ing = {"counsel": "counseling"}
        self.assertEqual(b.entry("counselling"), b"g[]VcounselNcounselling\\counsel\\")

    def test_ing_noun_of_its_own_comes_first(self):
        # "shilling" is a coin, no act, and no verb form WordNet links to
        # to shill, which its texts never met: the noun comes first and the
        # verb's form stays a reading; as an act ("counselling" above) the
        # -ing form keeps its verb first
        b = self.builder("shilling", [("g", "shill"), ("N", "shilling")], {},
                         {("shilling", "n"): 0, ("shill", "v"): 0})
        b.wn.things = {"shilling"}
        self.assertEqual(b.entry("shilling"), b"N[]shillingVshill")
        # a verb met more than once speaks for the verb's form
        b = self.builder("suiting", [("g", "suit"), ("N", "suiting")], {},
                         {("suiting", "n"): 0, ("suit", "v"): 9})
        b.wn.things = {"suiting"}
        self.assertEqual(b.entry("suiting"), b"g[]VsuitNsuiting\\suit\\")

    def test_plural_met_only_as_a_verb(self):
        # The lexicon has "hooks" only as a verb: the plural stays, first,
        # where the base form is a noun in use; "comes" (no noun in use)
        # stays a verb.
        cases = [("hooks", "hook", {"nn": 1.0}, {("hook", "n"): 1, ("hook", "v"): 5},
                  b"z[]NhooksVhook\\hook\\"),
                 ("comes", "come", {"vb": 1.0}, {("come", "v"): 700},
                  b"v[]Vcome\\come\\")]
        for key, base, base_tags, counts, want in cases:
            with self.subTest(key=key):
                b = self.builder(key, [("n", base), ("v", base)], {"vbz": 1.0}, counts)
                b.pl.table[base] = base_tags
                b.readings[base] = {build_data.Reading("N", base), build_data.Reading("V", base)}
                self.assertEqual(b.entry(key), want)


    def test_noun_reading_after_the_source(self):
        # A plural that is also a verb with -s names its noun's codes and
        # singular after its source where the finder would give it others:
        # the source's entry carries the verb's codes only ("watches"), or
        # the noun is another word ("leaves" of leaf); a noun without a
        # class of its own that is the source keeps its entry's codes
        # ("compliments").
        bits = {("watch", "n"): {(1, 10)}, ("watch", "v"): {(2, 11)}, ("leave", "v"): {(2, 11)},
                ("compliment", "v"): {(2, 11)}}

        class Semantics(self.Semantics):
            def word_bits(self, lemma, pos):
                return frozenset(bits.get((lemma, pos), ()))

            def main_senses(self, lemma, pos):
                return []   # no sense linked to the other reading

        cases = [("watches", [("n", "watch"), ("v", "watch")], "watch",
                  {("watch", "n"): 9, ("watch", "v"): 77}, b"z[]NwatchesVwatch\\watch\\[H]watch\\"),
                 ("leaves", [("n", "leaf"), ("v", "leave")], "leave",
                  {("leaf", "n"): 20, ("leave", "v"): 392}, b"z[]VleaveNleaves\\leave\\[]leaf\\"),
                 ("compliments", [("n", "compliment"), ("v", "compliment")], "compliment",
                  {("compliment", "n"): 9, ("compliment", "v"): 77}, b"z[]NcomplimentsVcompliment\\compliment\\")]
        for key, readings, base, counts, want in cases:
            with self.subTest(key=key):
                shares = {"nns": 0.2, "vbz": 0.8} if key == "leaves" else {"nns": 0.6, "vbz": 0.4}
                b = self.builder(key, readings, shares, counts)
                b.sem = Semantics()
                b.pl.table[base] = {"vb": 0.9, "nn": 0.1}
                b.readings[base] = {build_data.Reading("N", base), build_data.Reading("V", base)}
                if base == "leave":
                    b.readings["leaf"] = {build_data.Reading("N", "leaf")}
                self.assertEqual(b.entry(key), want)

class NameFormTest(unittest.TestCase):
    """Which of WordNet's spellings are names."""

    def test_table(self):
        import wordnet
        for word, name in [("Tyre", True), ("Samuel_Butler", True), ("ADA", True), ("pole", False),
                           # a capital letter alone before a hyphen is its
                           # shape or an abbreviation
                           ("T-shirt", False), ("X-ray", False), ("U-boat", False)]:
            with self.subTest(word=word):
                self.assertEqual(wordnet.written_as_name(word), name)


@unittest.skipUnless(REBUILD, "the lexical data packages are not installed, or CONCEPT_SKIP_REBUILD is set")
class SemClassesTest(unittest.TestCase):
    """The classes WordNet gives a word, through semclasses.txt."""

    @classmethod
    def setUpClass(cls):
        cls.sem = installed_semclasses()

    CASES = [
        # lemma, part of speech, bits it has, bits it must not have
        # two senses or a sense and its hypernym's class do not add up to
        # a third class: find + get is keep, raise + move is climb, cry +
        # talk is answer, move + increase is climb
        ("find", "v", {(2, 11), (2, 19)}, {(3, 2)}),
        ("raise", "v", {(2, 27), (3, 0)}, {(5, 6)}),
        ("shout", "v", {(2, 28), (3, 1)}, {(1, 11)}),
        ("advance", "v", {(5, 6)}, {(3, 0)}),
        # the sense that names a class itself comes first: to break is to
        # break, not to end and so to stop
        ("break", "v", {(2, 8), (2, 11)}, {(2, 5)}),
        # a noun class inherits what its anchor is (a flower is a plant),
        # and a noun's classes are read against the noun classes (football
        # is a sport and a game)
        ("flower", "n", {(1, 4), (2, 11)}, set()),
        ("football", "n", {(3, 26), (4, 12)}, set()),
        # a class reached far up does not name the word
        ("king", "n", {(1, 10)}, {(1, 11)}),
        ("software", "n", set(), {(3, 30)}),
        # a common noun does not take the classes of a name ("Pole")
        ("pole", "n", set(), {(1, 10), (2, 6)}),
        # size is no change
        ("small", "a", set(), {(5, 21)}),
        ("big", "a", set(), {(3, 0)}),
        # common words the classes reach
        ("bus", "n", {(5, 25)}, set()),
        ("village", "n", {(5, 29)}, set()),
        ("dollar", "n", {(4, 0)}, set()),
        ("meeting", "n", {(2, 19), (2, 28)}, set()),
        ("vaccine", "n", {(4, 24)}, set()),
        ("german", "a", {(2, 6)}, set()),
        # the makers of a trade and builders are workers; riches are money;
        # an economic system is a doctrine, the economy itself is not
        ("tailor", "n", {(1, 10), (4, 29)}, set()),
        ("builder", "n", {(1, 10), (4, 29)}, set()),
        ("fortune", "n", {(4, 0)}, set()),
        ("capitalism", "n", {(3, 14)}, set()),
        ("economy", "n", set(), {(3, 14)}),
        # of senses never met, the one that is the topic of WordNet's terms
        # (chess the game, not the grass)
        ("chess", "n", {(3, 26)}, {(1, 4)}),
        ("zoology", "n", {(5, 11)}, set()),
        ("french", "a", {(2, 6)}, set()),
        # kinds the classes reach: a museum and a stadium are buildings, a
        # university (its body or its seat) a school, the land along the
        # sea a region, a concert music, a newspaper article a writing,
        # corruption a crime, a length a measure, an election a choice
        ("museum", "n", {(4, 11)}, set()),
        ("stadium", "n", {(4, 11)}, {(4, 12)}),
        ("university", "n", {(2, 29), (4, 11)}, set()),
        ("college", "n", {(2, 29), (4, 11)}, set()),
        ("coast", "n", {(3, 19)}, set()),
        ("concert", "n", {(3, 25)}, set()),
        ("article", "n", {(3, 30)}, set()),
        ("corruption", "n", {(3, 21)}, set()),
        ("length", "n", {(3, 29)}, {(4, 0), (2, 31)}),
        ("election", "n", {(1, 28)}, set()),
        # a hyponym of an anchor in a rarer sense keeps its own classes:
        # a park is no stadium, an infection no crime
        ("park", "n", set(), {(4, 11)}),
        ("infection", "n", set(), {(3, 21)}),
        # everyday kinds without codes before: selling and buying as acts,
        # a path or a lane a road (not a mall, a promenade two levels down),
        # a household appliance apparatus, training itself education (not
        # a rehearsal below it), a leaven food, a delivery a giving, a
        # mortgage a loan, the money invested money (not a kitty below it)
        ("sale", "n", {(2, 11), (2, 15)}, set()),
        ("shopping", "n", {(2, 27), (5, 20)}, set()),
        ("lane", "n", {(5, 16)}, set()),
        ("path", "n", {(5, 16)}, set()),
        ("mall", "n", set(), {(5, 16)}),
        ("refrigerator", "n", {(5, 24)}, set()),
        ("training", "n", {(2, 29)}, set()),
        ("rehearsal", "n", set(), {(2, 29)}),
        ("yeast", "n", {(1, 2)}, set()),
        ("delivery", "n", {(2, 15)}, set()),
        ("mortgage", "n", {(4, 0), (5, 20)}, set()),
        ("investment", "n", {(4, 0)}, set()),
        ("kitty", "n", set(), {(4, 0)}),
        # lending is a loan, a gym a building, an exam itself education,
        # not the quiz below it
        ("lending", "n", {(4, 0), (5, 20)}, set()),
        ("gym", "n", {(4, 11)}, set()),
        ("exam", "n", {(2, 29)}, set()),
        ("quiz", "n", set(), {(2, 29)}),
        ("teamwork", "n", {(4, 29)}, set()),
        # footwear is clothing, but not where the table's word list of shoes
        # names the word (a shoe, an overshoe by "-shoe"), which would print
        # it twice; a level of a
        # building is a room; a hut a building, not a tent; a lifting device
        # apparatus; a shelf furniture, not the mantel below it
        ("boot", "n", {(2, 27), (5, 30)}, set()),
        ("sandal", "n", {(2, 27), (5, 30)}, set()),
        ("shoe", "n", {(2, 27)}, {(5, 30)}),
        ("overshoe", "n", {(2, 27)}, {(5, 30)}),
        # a pump and a compressor are whole machines, a piston and a gear
        # parts of one
        ("pump", "n", {(5, 24)}, {(3, 23)}),
        ("compressor", "n", {(5, 24)}, {(3, 23)}),
        ("piston", "n", {(3, 23)}, {(5, 24)}),
        ("gear", "n", {(3, 23)}, {(5, 24)}),
        # a noun never met under its own name takes the sense its synset
        # was met in under its other words: a scruple a qualm (feeling), not
        # the weight; an option the act of choosing, not the contract; an
        # estimation an estimate (a judging), not the appraisal's document;
        # not a noun whose verb was met ("snatch", whose forms would read a
        # body part)
        ("scruple", "n", {(2, 10)}, set()),
        ("option", "n", {(1, 28)}, {(3, 30)}),
        ("estimation", "n", {(2, 26)}, {(3, 30)}),
        ("habitation", "n", {(4, 11)}, {(3, 19)}),
        ("snatch", "n", set(), {(3, 8)}),
        ("cellar", "n", {(5, 31)}, set()),
        ("attic", "n", {(5, 31)}, set()),
        ("hut", "n", {(4, 11)}, set()),
        ("tent", "n", set(), {(4, 11)}),
        ("lodging", "n", {(4, 11)}, set()),
        ("accommodation", "n", set(), {(4, 11)}),
        ("elevator", "n", {(5, 24)}, set()),
        ("shelf", "n", {(6, 3)}, set()),
        ("mantel", "n", set(), {(6, 3)}),
        # an electrical device is apparatus, a place of business a building
        ("transformer", "n", {(5, 24)}, set()),
        ("antenna", "n", {(5, 24)}, set()),
        ("nightclub", "n", {(4, 11)}, set()),
        # an airport and a firehouse are buildings, a fortress military, an
        # insurer a company; not a station in general (a rank, a post), an
        # airfield's "field" or a stronghold's dungeon (a prison cell)
        ("airport", "n", {(4, 11)}, set()),
        ("firehouse", "n", {(4, 11)}, set()),
        ("fortress", "n", {(4, 11), (5, 28)}, set()),
        ("insurer", "n", {(2, 20)}, set()),
        ("station", "n", set(), {(4, 11)}),
        ("field", "n", set(), {(4, 11)}),
        ("dungeon", "n", set(), {(5, 28)}),
        # a robot is apparatus
        ("robot", "n", {(5, 24)}, set()),
        # a noun whose first sense was hardly met takes a later sense that
        # anchors a class of things, foods, places or organizations (a cake
        # is a dessert, a kingdom a country, an airline a company), not one
        # of acts or other groups (an offence is no crime, a flock of the
        # faithful no flock of birds)
        ("cake", "n", {(1, 2), (2, 9)}, set()),
        ("kingdom", "n", {(4, 25)}, set()),
        ("airline", "n", {(2, 20)}, set()),
        ("offence", "n", set(), {(3, 21)}),
        ("flock", "n", set(), {(5, 7)}),
        # a noun only, never met in text, whose first sense is an idea, a
        # group or a place takes its first later sense that is a made thing
        # or a food (a mansion, a gallery, a van, a carrot), not where the
        # first sense is a thing met as it is (a napkin is no diaper, an
        # iceberg no lettuce) or another sense a creature (a mole no sauce)
        ("mansion", "n", {(4, 11)}, set()),
        ("gallery", "n", {(5, 31)}, set()),
        ("van", "n", {(5, 25)}, set()),
        ("carrot", "n", {(1, 2)}, set()),
        ("napkin", "n", set(), {(5, 30)}),
        ("iceberg", "n", set(), {(1, 2)}),
        ("mole", "n", set(), {(1, 2)}),
        # so does a noun met once in all, whose one use says as little of
        # the order of its senses (a radiator, a radiating body first, is a
        # heater; an avenue a road; a carton a container), but not a
        # combination, whose one use is mostly its figure (a red herring
        # is no fish, a trial balloon no balloon), nor the -ing noun of a
        # verb, whose entry serves the verb's form ("bidding")
        ("radiator", "n", {(5, 24)}, set()),
        ("avenue", "n", {(5, 16)}, set()),
        ("carton", "n", {(3, 31)}, set()),
        ("red herring", "n", set(), {(1, 2)}),
        ("trial balloon", "n", set(), {(5, 25)}),
        ("bidding", "n", set(), {(3, 30)}),
        # an institution of care or confinement (an orphanage, a prison
        # camp) is a building; a heater is apparatus; a point in time (a
        # deadline, the outset) is time, but not the end of a thing, which
        # is first its extremity; to multiply (double, triple) is to increase
        ("orphanage", "n", {(4, 11)}, set()),
        ("concentration camp", "n", {(4, 11)}, set()),
        ("heater", "n", {(5, 24)}, set()),
        ("deadline", "n", {(3, 28)}, set()),
        ("outset", "n", {(3, 28)}, set()),
        ("end", "n", set(), {(3, 28)}),
        ("double", "v", {(3, 0)}, set()),
        ("triple", "v", {(3, 0)}, set()),
        # a noun of the act, thought or state of a verb takes the class of
        # the verb sense WordNet links it to (an opinion is thinking,
        # assistance helping, a reconciliation agreeing, war fighting)
        ("opinion", "n", {(2, 26)}, set()),
        ("assistance", "n", {(4, 5)}, set()),
        ("reconciliation", "n", {(2, 25)}, set()),
        ("improvement", "n", {(1, 14)}, set()),
        ("war", "n", {(2, 21), (2, 28)}, set()),
        # not a noun spelled as its verb whose sense is no human act (a
        # fire, a name, a sample), a degree (extent), a group or an agent
        # (an organization, a driver), a noun a verb is made from (energy,
        # energize), a verb sense hardly met (attention, to give heed), nor
        # a verb class a noun reads as another thing (judging as law,
        # performing music as an instrument)
        ("fire", "n", set(), {(2, 8)}),
        ("name", "n", set(), {(3, 1)}),
        ("sample", "n", set(), {(5, 17)}),
        ("extent", "n", set(), {(3, 0)}),
        ("organization", "n", set(), {(2, 30)}),
        ("energy", "n", set(), {(1, 14)}),
        ("attention", "n", set(), {(1, 19)}),
        ("judgment", "n", set(), {(2, 16)}),
        ("performance", "n", set(), {(4, 31)}),
        # a verb without a class takes that of the noun of its act where the
        # noun's bits are those of a verb class (to resent is to feel, to
        # beg to ask, to chirp to sound); not a change, a thought or a
        # writing it is linked to in passing (satisfy, mean, confess), a
        # feeling for a verb that names none (tend: a tendency), nor a rare
        # sense of the noun (operate: an operation as a business's work)
        ("resent", "v", {(2, 10)}, set()),
        ("beg", "v", {(1, 11), (2, 11)}, set()),
        ("chirp", "v", {(3, 1)}, set()),
        ("satisfy", "v", set(), {(1, 14)}),
        ("mean", "v", set(), {(2, 26)}),
        ("confess", "v", set(), {(3, 30)}),
        ("tend", "v", set(), {(2, 10)}),
        ("operate", "v", set(), {(4, 29)}),
        # an adjective without a class takes the class of the feeling its
        # first sense is linked to (eager and eagerness, shy and shyness),
        # not that of a later sense ("close" as intimate, not as near)
        ("eager", "a", {(2, 10)}, set()),
        ("shy", "a", {(2, 10)}, set()),
        ("close", "a", set(), {(2, 10)}),
        # a government agency and a department are offices, a council a
        # management, an epidemic an illness; not a board (a plank first)
        ("agency", "n", {(4, 11), (5, 10)}, set()),
        ("council", "n", {(3, 10), (5, 10)}, set()),
        ("epidemic", "n", {(5, 27)}, set()),
        ("board", "n", set(), {(4, 11)}),
        # coping is managing
        ("cope", "v", {(3, 10)}, set()),
        # concrete nouns and their plain class: a plastic and a man-made
        # fibre are materials, a moss and a spore vegetation (not the
        # liverworts, whose "hepatic" is an adjective), armour clothing, a
        # spire a building (not a pinnacle, a beacon or a tower itself,
        # also a verb), an industrial plant a factory (not "plant" itself,
        # nor a mint, whose kind of plant is a rare sense), a driver a
        # person, a pelt an animal's, a detector and a recorder apparatus
        ("plastic", "n", {(5, 5)}, set()),
        ("nylon", "n", {(5, 5)}, set()),
        ("moss", "n", {(1, 4)}, set()),
        ("pollen", "n", {(1, 4)}, set()),
        ("hepatic", "n", set(), {(1, 4)}),
        ("armor", "n", {(5, 30)}, set()),
        ("shield", "n", set(), {(5, 30)}),
        ("spire", "n", {(4, 11)}, set()),
        ("minaret", "n", {(4, 11)}, set()),
        ("pinnacle", "n", set(), {(4, 11)}),
        ("beacon", "n", set(), {(4, 11)}),
        ("tower", "n", set(), {(4, 11)}),
        ("brewery", "n", {(4, 11), (4, 29)}, set()),
        ("refinery", "n", {(4, 11), (4, 29)}, set()),
        ("plant", "n", {(1, 4)}, {(4, 11), (4, 29)}),
        ("mint", "n", set(), {(4, 11), (4, 29)}),
        ("driver", "n", {(1, 10), (5, 25)}, set()),
        ("motorist", "n", {(1, 10), (5, 25)}, set()),
        ("fur", "n", {(3, 5)}, set()),
        ("leopard", "n", {(3, 5)}, set()),
        ("detector", "n", {(5, 24)}, set()),
        ("recorder", "n", {(5, 24)}, set()),
        # an alga is vegetation, a plant fibre material (not straw, nor the
        # animal fibre "alpaca"), the cavalry an army (not the noun
        # "hostile" beside it)
        ("seaweed", "n", {(1, 4)}, set()),
        ("cotton", "n", {(5, 5)}, set()),
        ("straw", "n", set(), {(5, 5)}),
        ("alpaca", "n", set(), {(5, 5)}),
        ("cavalry", "n", {(5, 10), (5, 28)}, set()),
        ("hostile", "n", set(), {(5, 28)}),
        # a bud is a flower as the plant is; a helmet (the armour of the
        # head first) a hat
        ("bud", "n", {(1, 4), (2, 11)}, set()),
        ("helmet", "n", {(2, 28), (5, 30)}, set()),
        # a tram is a vehicle, a loudspeaker and a microphone ("mike")
        # apparatus; the given name Mike's entry carries none of it (see
        # test_given_name_over_a_word_met_once)
        ("tram", "n", {(5, 25)}, set()),
        ("loudspeaker", "n", {(5, 24)}, set()),
        ("mike", "n", {(5, 24)}, set()),
        # a medical instrument is apparatus, not a scalpel two levels down
        ("stethoscope", "n", {(5, 24)}, set()),
        ("scalpel", "n", set(), {(5, 24)}),
        # work, desire and choice reach only their next kinds: a study, an
        # experiment or a difficulty is no work, a disappointment (still a
        # feeling) no desire, a step no choice; a task, a longing, a vote are
        ("study", "n", set(), {(4, 29)}),
        ("experiment", "n", set(), {(4, 29)}),
        ("difficulty", "n", set(), {(4, 29)}),
        ("task", "n", {(4, 29)}, set()),
        ("chore", "n", {(4, 29)}, set()),
        ("requirement", "n", set(), {(4, 29)}),
        ("disappointment", "n", {(2, 10)}, {(3, 20)}),
        ("longing", "n", {(3, 20)}, set()),
        ("step", "n", set(), {(1, 28)}),
        ("vote", "n", {(1, 28)}, set()),
        # a section of a text is writing, not music
        ("chapter", "n", {(3, 30)}, {(3, 25)}),
        ("passage", "n", set(), {(3, 25)}),
        # the past and the future are times
        ("future", "n", {(3, 28)}, set()),
        ("past", "n", {(3, 28)}, set()),
        # whole branches that reached no class: the kinds of wind are air
        # moving (not "wind" itself, whose past "wound" would read it), a
        # fuel is a material, an alphabet writing, violence force, to
        # electrocute to kill, the kinds of correcting (debug, remedy) are
        # repairing (not "correct" itself, mostly the adjective)
        ("gust", "n", {(5, 6)}, set()),
        ("wind", "n", set(), {(5, 6)}),
        ("fuel", "n", {(5, 5)}, set()),
        ("alphabet", "n", {(3, 30)}, set()),
        ("violence", "n", {(2, 11), (2, 30)}, set()),
        ("electrocute", "v", {(3, 12)}, set()),
        ("debug", "v", {(2, 28), (2, 30)}, set()),
        ("remedy", "v", {(2, 28), (2, 30)}, set()),
        ("correct", "v", set(), {(2, 30)}),
        # a written record is writing; a laugh, a sigh, a groan are sounds,
        # not a lament below an outcry of pain
        ("entry", "n", {(3, 30)}, set()),
        ("laugh", "n", {(3, 1)}, set()),
        ("sigh", "n", {(3, 1)}, set()),
        ("lament", "n", set(), {(3, 1)}),
        # rain and a drizzle are water
        ("rain", "n", {(5, 14)}, set()),
        ("drizzle", "n", {(5, 14)}, set()),
        # the suits and judgments of a court are law, not a hearing or an
        # appeal; a relationship between people is a connection, not a
        # romance
        ("lawsuit", "n", {(2, 16)}, set()),
        ("acquittal", "n", {(2, 16)}, set()),
        ("verdict", "n", {(2, 16)}, set()),
        ("hearing", "n", set(), {(2, 16)}),
        ("appeal", "n", set(), {(2, 16)}),
        ("relationship", "n", {(4, 30)}, set()),
        ("romance", "n", set(), {(4, 30)}),
        # an animal's name listed first as a figurative person, met once
        # or never, is the animal; not where the person is the word's own
        # synset (vixen), was met more often (monarch), or is an agent
        # noun's (searcher, fisher)
        ("whale", "n", {(3, 5)}, {(1, 10)}),
        ("skunk", "n", {(3, 5)}, {(1, 10)}),
        ("canary", "n", {(5, 7)}, {(1, 10)}),
        ("vixen", "n", {(1, 10)}, {(3, 5)}),
        ("monarch", "n", {(1, 10)}, {(3, 3)}),
        ("searcher", "n", {(1, 10)}, {(3, 3)}),
        ("fisher", "n", {(1, 10)}, {(3, 5)}),
        # a state or a trait without a class whose next sense is that state
        # as felt is a feeling; not a feeling that is a more remote sense
        # (a thing as a persistent desire, distance as a withdrawal), nor
        # a word whose first sense is no state (regard, a detail)
        ("misery", "n", {(2, 10)}, set()),
        ("impatience", "n", {(2, 10)}, set()),
        ("serenity", "n", {(2, 10)}, set()),
        ("cheerfulness", "n", {(2, 10)}, set()),
        ("pain", "n", {(2, 10)}, set()),
        ("thing", "n", set(), {(2, 10)}),
        ("distance", "n", set(), {(2, 10)}),
        ("regard", "n", set(), {(2, 10)}),
        # an agent noun whose first sense is a substance of a trade is the
        # person who does its verb (the builder added to a detergent is no
        # builder of houses); a substance that names no doer stays one
        ("builder", "n", {(1, 10)}, {(5, 5)}),
        ("stripper", "n", {(1, 10)}, {(4, 2)}),
        ("moderator", "n", {(1, 10)}, set()),
        ("fuel", "n", {(5, 5)}, {(1, 10)}),
        # a congregation is people (not its kind the flock, mostly the
        # verb); transporting and its next kinds are movement
        ("congregation", "n", {(5, 10)}, set()),
        ("flock", "n", set(), {(5, 10)}),
        ("airlift", "n", {(5, 6)}, set()),
        ("resettlement", "n", {(5, 6)}, set()),
        # a verb whose senses WordNet never met takes a later sense's class
        # where that sense is under the word's own name and its parent
        # shares a word with the first sense's (to subdivide: separate,
        # divide); not a sense under another word's name (suckle as
        # breastfeed, whose -ing form is also a name)
        ("subdivide", "v", {(2, 11), (2, 13)}, set()),
        ("disjoint", "v", {(2, 11), (2, 13)}, set()),
        ("suckle", "v", set(), {(2, 11), (5, 17)}),
        ("call forth", "v", set(), {(2, 30)}),
        # chewing and its kinds are biting
        ("chew", "v", {(3, 4), (5, 17)}, set()),
        ("chomp", "v", {(3, 4), (5, 17)}, set()),
        # a verb whose first sense WordNet defines by a verb that is the
        # parent of another of its senses takes that sense's class: to
        # insert is to put ("put or introduce into something"), to vacate
        # to leave; not a sense barely met beside a common first one ("turn"
        # as to pass into a condition, "act" on a stage)
        ("insert", "v", {(1, 12)}, set()),
        ("vacate", "v", {(2, 23)}, set()),
        ("jettison", "v", {(1, 21)}, set()),
        ("turn", "v", set(), {(2, 11), (3, 0), (1, 14)}),
        ("act", "v", set(), {(4, 31)}),
    ]

    def test_an_anchor_of_kinds_leaves_out_the_synset_itself(self):
        import tempfile
        wn = self.sem.wn
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
            f.write("# the kinds of industrial plant\n"
                    "works  n  4.11 4.29  ~plant.n.1\n"
                    "near   n  4.11       ~plant.n.1/1\n"
                    "none   n  4.29       ~plant.n.1/0\n")
            f.flush()
            sem = semantics.SemClasses(wn, f.name)
        self.assertEqual(sem.problems, ["none: ~plant.n.1/0 reaches no kind"])
        plant, brewery = wn.find("plant.n.1"), wn.find("brewery.n.1")
        microbrewery = wn.find("microbrewery.n.1")
        self.assertEqual(sem.synset_bits(plant), frozenset())
        self.assertEqual(sem.synset_bits(brewery), {(4, 11), (4, 29)})
        self.assertEqual(sem.synset_bits(microbrewery), {(4, 11), (4, 29)})
        # a kind stands one level below the synset named: it is no anchor
        # that names the class itself
        self.assertEqual(sem.closeness("brewery", "n"), 1)
        # the depth counts from the synset named: /1 reaches its kinds only
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
            f.write("near   n  4.11       ~plant.n.1/1\n")
            f.flush()
            sem = semantics.SemClasses(wn, f.name)
        self.assertEqual(sem.synset_bits(brewery), {(4, 11)})
        self.assertEqual(sem.synset_bits(microbrewery), frozenset())

    def test_table(self):
        for lemma, pos, has, lacks in self.CASES:
            with self.subTest(lemma=lemma):
                bits = self.sem.word_bits(lemma, pos)
                self.assertLessEqual(has, bits)
                self.assertFalse(lacks & bits, sorted(bits))

    def test_a_part_that_makes_a_third_class_is_left_out(self):
        find, get = {(2, 11), (2, 19)}, {(3, 2)}
        self.assertTrue(self.sem.combines([find, get], "v"))
        self.assertEqual(self.sem.unite([find, get], "v"), frozenset(find))
        # a class that one part carries alone is no combination
        self.assertFalse(self.sem.combines([{(2, 11), (3, 2)}, {(3, 2)}], "v"))


class UnrelatedReadingTest(unittest.TestCase):
    """A noun and a verb spelled alike share the entry's codes: the class of
    the rarer one is left out where the two are not derived from each other
    and the common one has no class, or is a verb whose senses share no bit
    with it."""

    class Synset:
        def __init__(self, lemma, pointers=(), lexfile=6):
            self.words = [(lemma, 0)]
            self.pointers = list(pointers)
            self.lexfile = lexfile

    class WordNet:
        def __init__(self, synsets, senses, counts=None):
            self.synsets, self._senses = synsets, senses
            self._counts = counts or {}

        def senses(self, lemma, pos):
            return self._senses.get((lemma, pos), [])

        def total_count(self, lemma, pos):
            return self._counts.get(pos, 1)

    class Semantics:
        ACT_FILES = semantics.SemClasses.ACT_FILES

        def __init__(self, wn, bits):
            self.wn, self.bits = wn, bits

        def main_senses(self, lemma, pos):
            return self.wn.senses(lemma, pos)[:1]

        def synset_bits(self, key):
            return self.bits.get(key, frozenset())

        def word_bits(self, lemma, pos):
            return frozenset().union(*(self.synset_bits(k) for k in self.main_senses(lemma, pos)))

    TOOL, WRITE = frozenset([(3, 22)]), frozenset([(3, 30)])

    def builder(self, linked, verb_bits=frozenset(), rare_bits=frozenset(), counts=None):
        noun, verb, rare = ("n", "1"), ("v", "1"), ("v", "2")
        ptr = [("+", verb, "0101")] if linked else []
        wn = self.WordNet({noun: self.Synset("stick", ptr), verb: self.Synset("stick"),
                           rare: self.Synset("stick")},
                          {("stick", "n"): [noun], ("stick", "v"): [verb, rare]}, counts)
        b = build_data.Builder.__new__(build_data.Builder)
        b.wn = wn
        b.sem = self.Semantics(wn, {noun: self.TOOL, verb: verb_bits, rare: rare_bits})
        return b

    def test_cases(self):
        tool, write = self.TOOL, self.WRITE
        cases = [
            # derived, noun weight, verb weight, the verb's class, a rare
            # verb sense's class, WordNet's counts, noun's class kept
            (False, 1.0, 4.0, frozenset(), frozenset(), None, False),  # "they stick together": no tool
            (True, 1.0, 4.0, frozenset(), frozenset(), None, True),    # a verb derived from the noun keeps it
            (False, 4.0, 1.0, frozenset(), frozenset(), None, True),   # the common reading has the class
            # a common verb with a class of its own: "she returned" is no
            # tax return, a writing
            (False, 1.0, 4.0, write, frozenset(), None, False),
            # unless a sense of the verb shares a bit with the noun ("gain",
            # an addition, and to gain as to increase)
            (False, 1.0, 4.0, write, tool, None, True),
            # nor where WordNet's tagged texts met the noun more often than
            # the verb, whatever news text says ("pan", a cooking utensil)
            (False, 1.0, 4.0, write, frozenset(), {"n": 5, "v": 2}, True),
            # a common noun keeps its class beside a verb's ("store")
            (False, 4.0, 1.0, write, frozenset(), None, True),
            # WordNet's tagged texts met the verb and never the noun: the
            # verb is the common reading whatever news text says ("scrub")
            (False, 4.0, 1.0, frozenset(), frozenset(), {"n": 0, "v": 5}, False),
            (False, 4.0, 1.0, frozenset(), frozenset(), {"n": 0, "v": 2}, True),
        ]
        for linked, wn_, wv, vbits, rbits, counts, kept in cases:
            with self.subTest(linked=linked, noun=wn_, verb=wv, verb_bits=sorted(vbits),
                              rare=sorted(rbits), counts=counts):
                parts = [("n", "stick", wn_, tool), ("v", "stick", wv, vbits)]
                out = self.builder(linked, vbits, rbits, counts).unrelated_left_out("stick", parts)
                self.assertEqual(parts[0] in out, kept)
                self.assertIn(parts[1], out)

    def test_a_classed_reading_never_met_beside_one_met(self):
        # "countenance": the face met eight times, to countenance (permit)
        # never; the verb's class is left out though the weights of the
        # noun and the verb would not tell them apart
        permit = frozenset([(2, 11), (2, 25)])
        noun, verb = ("n", "1"), ("v", "1")
        wn = self.WordNet({noun: self.Synset("countenance"), verb: self.Synset("countenance")},
                          {("countenance", "n"): [noun], ("countenance", "v"): [verb]},
                          {"n": 8, "v": 0})
        b = build_data.Builder.__new__(build_data.Builder)
        b.wn, b.sem = wn, self.Semantics(wn, {verb: permit})
        parts = [("n", "countenance", 1.0, frozenset()), ("v", "countenance", 1.0, permit)]
        self.assertNotIn(parts[1], b.unrelated_left_out("countenance", parts))

    def test_a_thing_linked_only_by_a_rare_sense(self):
        # "smoke": the noun in use is the vapour (a thing, no class), the
        # verb's class (smoking tobacco) is linked by derivation only to a
        # rare noun sense, the act of smoking, and is left out; where the
        # noun's main sense is itself an act ("wonder", "step"), such a
        # link keeps the verb's class
        eating = frozenset([(5, 17)])
        for first_file, kept in ((19, False), (4, True)):
            with self.subTest(lexfile=first_file):
                vapour, act, verb = ("n", "1"), ("n", "2"), ("v", "1")
                wn = self.WordNet({vapour: self.Synset("smoke", lexfile=first_file),
                                   act: self.Synset("smoke", [("+", verb, "0101")], lexfile=4),
                                   verb: self.Synset("smoke", [("+", act, "0101")])},
                                  {("smoke", "n"): [vapour, act], ("smoke", "v"): [verb]})
                b = build_data.Builder.__new__(build_data.Builder)
                b.wn, b.sem = wn, self.Semantics(wn, {verb: eating})
                parts = [("n", "smoke", 4.0, frozenset()), ("v", "smoke", 1.0, eating)]
                self.assertEqual(parts[1] in b.unrelated_left_out("smoke", parts), kept)


class CodeTableTest(unittest.TestCase):
    def setUp(self):
        self.table = semantics.CodeTable()

    def test_each_chosen_character_sets_just_its_bit(self):
        for group in ("nouns", "adjectives", "verbs"):
            for bits in ((1, 10), (3, 5), (5, 7), (2, 28), (4, 11), (3, 4), (1, 4)):
                chars = self.table.chars_for({bits}, group)
                for c in chars:
                    with self.subTest(group=group, bit=bits, char=hex(c)):
                        self.assertEqual(self.table.table[c][group], frozenset([bits]))
                        self.assertNotIn(c, semantics.RESERVED)

    def test_bits_without_a_character_are_left_out(self):
        self.assertEqual(self.table.chars_for({(1, 10)}, "verbs"), b"")   # no person bit for verbs
        self.assertEqual(self.table.chars_for({(3, 5)}, "nouns"), b"\x9a")

    def test_a_character_of_the_same_meaning_in_the_other_groups_is_preferred(self):
        # 2.11 is set by '+' for nouns and verbs
        self.assertEqual(self.table.chars_for({(2, 11)}, "nouns", ("verbs",)), b"+")


class SourcesTest(unittest.TestCase):
    def test_closed_words(self):
        rows = build_data.read_closed(os.path.join(HERE, "closed.txt"))
        keys = [r[0] for r in rows]
        self.assertEqual(len(keys), len(set(keys)), "a closed-class word is listed twice")
        for key, code, gram, tran in rows:
            with self.subTest(key=key):
                self.assertTrue(build_data.valid_key(key))
                self.assertIn(code, "TORMSQPJCKXYxUIDAN")
                self.assertNotIn("*", tran)
                self.assertNotIn("\\", tran)

    def test_contractions_are_cut_after_their_first_word(self):
        # the sentence rules cut the long form after as many characters as
        # the contraction has before its apostrophe
        rows = {r[0]: r for r in build_data.read_closed(os.path.join(HERE, "closed.txt"))}
        for key, want in (("can't", "can"), ("couldn't", "could "), ("i'm", "i"), ("they've", "they")):
            with self.subTest(key=key):
                tran = rows[key][3]
                self.assertEqual(tran[:key.index("'")], want)

    def test_prefix_order(self):
        prefixes = [line.split()[0] for line in lists.read_source("prefixes.txt")]
        for i, p in enumerate(prefixes):
            for q in prefixes[i + 1:]:
                with self.subTest(first=p, later=q):
                    self.assertFalse(q.startswith(p), "%s hides %s" % (p, q))


@unittest.skipUnless(PACKAGES, "WordNet not installed")
class NoObjectCombinationTest(unittest.TestCase):
    """Verb combinations that take no object by WordNet's verb frames, and
    the code their entries carry for the finder."""

    def test_frames_of_the_installed_wordnet(self):
        wn = installed_wordnet()
        for key, expected in [("go on", True), ("fall in", True), ("give in", True),
                              ("come in", False), ("put on", False), ("take off", False),
                              ("carry on", False), ("no such verb", False)]:
            with self.subTest(key=key):
                self.assertEqual(wn.takes_no_object(key), expected)

    def test_shipped_entries(self):
        with open(os.path.join(DATA, "basedeen.dic.txt"), "rb") as f:
            entries = {line.split(b"*", 1)[0]: line for line in f.read().split(b"\n")}
        code = build_data.NO_OBJECT_CODE
        for key, marked in [(b"go on", True), (b"fall in", True), (b"move in", True),
                            (b"come in", False), (b"put on", False), (b"go out", False)]:
            with self.subTest(key=key):
                codes = entries[key].split(b"[", 1)[1].split(b"]", 1)[0]
                self.assertEqual(code in codes, marked)


class ShippedDataTest(unittest.TestCase):
    """The generated files of data/ as the program's readers need them."""

    @classmethod
    def setUpClass(cls):
        with open(os.path.join(DATA, "basedeen.dic.txt"), "rb") as f:
            cls.lines = f.read().split(b"\n")
        if cls.lines and cls.lines[-1] == b"":
            cls.lines.pop()
        cls.keys = [line.split(b"*", 1)[0] for line in cls.lines]

    def test_entry_lines(self):
        # a simple past has a blank in place of empty brackets; an -s form
        # may name its noun reading after its source; a verb's form may name
        # its lemma alone after two backslashes
        info_re = re.compile(rb"^(?:[A-Za-z][\[]([^\]\\*|]*)\]|h )([^*\\\[\]]*)"
                             rb"(\\[a-z' .\-]+\\(\[[^\]\\*|]*\][a-z' .\-]+\\)?|\\\\[a-z' .\-]+)?$")
        problems = []
        for line in self.lines:
            key, star, info = line.partition(b"*")
            if not star or not info_re.match(info) or len(line) > build_data.MAX_LINE \
                    or not build_data.valid_key(key.decode("latin-1")):
                problems.append(line)
        self.assertEqual(problems[:10], [])

    def test_keys_unique_and_in_dictionary_order(self):
        self.assertEqual(len(self.keys), len(set(self.keys)))
        order = [morph.dic_order(k.decode("latin-1")) for k in self.keys]
        self.assertEqual(order, sorted(order))

    def test_sources_are_keys(self):
        # the source, and the singular of a noun reading after it
        keys = set(self.keys)
        missing = []
        for line in self.lines:
            parts = line.split(b"\\")
            if len(parts) == 3 and parts[1] == b"":
                # the lemma alone, after two backslashes
                parts = [parts[0], parts[2], b""]
            named = [parts[1]] if len(parts) > 2 else []
            if len(parts) > 3:
                named.append(parts[2][parts[2].index(b"]") + 1:])
            if any(n not in keys for n in named):
                missing.append(line)
        self.assertEqual(missing[:10], [])

    def test_noun_readings(self):
        # only an -s form of a noun and a verb, or a past or participle
        # of another verb, names a noun reading, and the leaves of a tree
        # are of leaf; a past names the noun written as itself
        info = dict(line.split(b"*", 1) for line in self.lines)
        named = [k for k, v in info.items() if v.count(b"\\") > 2]
        self.assertTrue(named)
        self.assertEqual([k for k in named if info[k][:1] not in (b"z", b"h", b"E", b"F")], [])
        self.assertEqual([k for k in named if info[k][:1] != b"z" and not info[k].endswith(b"]" + k + b"\\")], [])
        self.assertTrue(info[b"leaves"].endswith(b"\\leave\\[]leaf\\"))

    def test_noun_reading_of_a_verb_first_entry(self):
        # a noun-or-verb whose entry carries the verb's codes only (the noun
        # too rare, or its class left out as another word's) names the
        # noun's codes on its -s form, where the noun's first sense is a
        # concrete thing with a class: the bear, the tailor, a suspect; not
        # where that class is of a time, a shape or an act ("falls" the
        # season, "drops" the shape, "returns" a tax return); the base
        # form's entry keeps the verb's codes
        info = dict(line.split(b"*", 1) for line in self.lines)
        # (an entry coded as a verb alone carries no noun's bits at all:
        # "cooks", "ravens")
        for key in (b"bears", b"tailors", b"suspects", b"grooms", b"cooks", b"ravens"):
            with self.subTest(key=key):
                self.assertRegex(info[key], rb"\\" + key[:-1] + rb"\\\[[^\]]+\]" + key[:-1] + rb"\\$")
        for key in (b"falls", b"drops", b"returns", b"turns", b"leads"):
            with self.subTest(key=key):
                self.assertEqual(info[key].count(b"\\"), 2)
        self.assertEqual(info[b"tailor"], b"V[i]Vtailor4tailoringNtailor")

    def test_noun_reading_of_a_thing_beside_its_verb(self):
        # a noun-or-verb whose entry holds all of its noun's classes and
        # classes of its verb alone names, on its -s form, the noun's codes
        # alone where the noun is first a concrete thing: a shop is no
        # getting, a ship no movement, a train no science; the base form's
        # entry keeps both, and a noun of an act ("visits", "walks") or one
        # whose entry is the noun's alone ("dogs") names none
        info = dict(line.split(b"*", 1) for line in self.lines)
        entry_codes = lambda k: info[k][2:info[k].index(b"]")]
        for key in (b"shops", b"ships", b"trains", b"stuffs", b"cracks"):
            with self.subTest(key=key):
                m = re.search(rb"\\" + key[:-1] + rb"\\\[([^\]]+)\]" + key[:-1] + rb"\\$", info[key])
                self.assertIsNotNone(m)
                self.assertLess(set(m.group(1)), set(entry_codes(key[:-1])))
        for key in (b"visits", b"walks", b"dogs"):
            with self.subTest(key=key):
                self.assertEqual(info[key].count(b"\\"), 2)

    def test_verb_forms_apart_from_noun(self):
        # a form of a verb whose base form's entry carries the noun's
        # classes names its lemma alone, so that the finder does not read
        # them in the verb's group ("suited" took the garment as dressing,
        # "courted" the court as judging);
        # it carries the verb's own classes where the verb has any; not
        # where the entry's classes are a later sense of the verb ("drain"),
        # a feeling ("comfort"), or the thing the verb's definition names
        # ("power")
        info = dict(line.split(b"*", 1) for line in self.lines)
        for key, lemma in ((b"suited", b"suit"), (b"suiting", b"suit"), (b"based", b"base"),
                           (b"plotting", b"plot")):
            with self.subTest(key=key):
                self.assertRegex(info[key], rb"^[Eg]\[\][^\\]*\\\\" + lemma + rb"$")
        self.assertRegex(info[b"courted"], rb"^E\[[^\]]+\][^\\]*\\\\court$")
        for key, lemma in ((b"drained", b"drain"), (b"comforted", b"comfort"), (b"powered", b"power")):
            with self.subTest(key=key):
                self.assertTrue(info[key].endswith(b"\\" + lemma + b"\\"), info[key])

    def test_verb_forms_of_a_class_the_entry_dropped(self):
        # a form of a noun-or-verb whose entry left the verb's classes out
        # (the fool, a person, with to fool, to deceive, would make a liar)
        # names its lemma alone and carries the verb's classes ("fooled" is
        # to cheat, not stupid; "stated" to tell); not a form met as an
        # adjective ("crowded", "headed"), nor where the noun's classes are
        # a later sense of the verb itself ("gained": a gain, an increase,
        # and to gain weight)
        info = dict(line.split(b"*", 1) for line in self.lines)
        for key, lemma in ((b"fooled", b"fool"), (b"phoned", b"phone"),
                           (b"benefited", b"benefit"), (b"stated", b"state")):
            with self.subTest(key=key):
                self.assertRegex(info[key], rb"^[Eg]\[[^\]]+\][^\\]*\\\\" + lemma + rb"$")
        for key, lemma in ((b"crowded", b"crowd"), (b"headed", b"head"), (b"gained", b"gain")):
            with self.subTest(key=key):
                self.assertTrue(info[key].endswith(b"\\" + lemma + b"\\"), info[key])

    def test_verb_linked_to_a_later_noun_sense_of_the_nouns_class(self):
        # a verb linked to a later sense of a noun whose main senses share
        # its class takes that class (to hoot, a hoot as a cry of contempt,
        # and a hoot is a sound: the sound's code; to declaim, a
        # declamation, is to talk)
        info = dict(line.split(b"*", 1) for line in self.lines)
        self.assertEqual(info[b"hoot"], b"V[i\xae]VhootNhoot")
        self.assertEqual(info[b"declaim"], b"V[t]Vdeclaim")

    def test_closed_compounds(self):
        # a noun that the speller writes closed and WordNet only as two
        # words is a noun of its own with the combination's codes, its
        # plural a form of it; not a combination that is another part of
        # speech ("per se", "next door")
        info = dict(line.split(b"*", 1) for line in self.lines)
        # or with a hyphen, whose first part may be a prefix ("co-worker");
        # a combination WordNet writes both ways is one ("chin wag")
        for key in (b"trashcan", b"lawnmower", b"zookeeper", b"coworker", b"payphone", b"chinwag"):
            with self.subTest(key=key):
                self.assertRegex(info[key], rb"^N\[[^\]]+\]" + key + b"$")
                self.assertEqual(info[key + b"s"], b"n[]" + key + b"s\\" + key + b"\\")
        for key in (b"perse", b"nextdoor"):
            with self.subTest(key=key):
                self.assertNotIn(key, info)

    def test_anchor_words(self):
        info = dict(line.split(b"*", 1) for line in self.lines)
        cases = [  # key, code letter, a text the translation holds
            (b"the", b"T", b"Tthe"), (b"walk", b"Z", b"VwalkNwalk"), (b"went", b"h", b"\\go\\"),
            (b"children", b"n", b"\\child\\"), (b"can't", b"U", b"can not"),
            (b"i", b"R", b"Ri"), (b"mr.", b"N", b"Tmr."), (b"jennings", b"N", b"Tjennings"), (b"will", b"x", b"Xwill"), (b"of course", b"D", b"Dof course"),
            # forms of verbs are verb forms with their base form, not
            # adjectives or nouns of their own
            (b"written", b"F", b"\\write\\"), (b"taken", b"F", b"\\take\\"),
            (b"done", b"F", b"\\do\\"), (b"played", b"E", b"\\play\\"),
            (b"walking", b"g", b"\\walk\\"), (b"making", b"g", b"\\make\\"),
            # an -ing form is also a noun as written
            (b"staying", b"g", b"VstayNstaying\\stay\\"), (b"doing", b"g", b"VdoNdoing"),
            # irregular plurals and comparatives
            (b"men", b"n", b"\\man\\"), (b"women", b"n", b"\\woman\\"),
            (b"better", b"d", b"\\good\\"),
            # the text that the generator writes for each reading: the base
            # form of a verb, every other word as written
            (b"better", b"d", b"AbetterDbetter"), (b"men", b"n", b"[]men\\man\\"),
            (b"boys", b"n", b"[]boys\\boy\\"), (b"cities", b"n", b"[]cities\\city\\"),
            (b"runs", b"z", b"VrunNruns"), (b"walked", b"E", b"FwalkedVwalk"),
            # a simple past: a blank in place of empty codes
            (b"sat", b"h", b" FsatVsit\\sit\\"), (b"went", b"h", b" FwentVgo"),
            # a past or participle that the verb's forms would give otherwise
            # is its own verb text, so that a past given by a rule keeps it
            (b"learnt", b"E", b"FlearntVlearnt\\learn\\"), (b"known", b"F", b"Vknown"),
            (b"sunk", b"F", b"Vsunk"),
            # so is a past also read as a participle whose verb has another
            # participle: "she forgot" is not written "she forgotten"
            (b"forgot", b"E", b"FforgotVforgot\\forget\\"), (b"mistook", b"E", b"Vmistook"),
            # an irregular verb is coded i: a rule-given past leaves it as it is
            (b"know", b"V", b"V[i"), (b"feel", b"V", b"V[i"),
            # a verb whose past is its base form is found as a past
            (b"put", b"h", b"h[i"), (b"read", b"h", b"Vread"), (b"set", b"E", b"VsetNset"),
            # "that" before an article or a clause is a conjunction
            (b"that", b"C", b"Cthat"),
            # a noun's own reading has no letter; another reading has one
            (b"son", b"N", b"]son"), (b"increase", b"Z", b"VincreaseNincrease"),
            (b"prodigious", b"A", b"]prodigious"),
            # a family name in the plural is a name with its own text
            (b"middletons", b"n", b"[NH]Tmiddletons\\middleton\\"),
            (b"steeles", b"n", b"Tsteeles\\steele\\"),
            # a capitalised word of the speller that is the plural of a
            # common word, or that has no possessive (names a thing), is no
            # name: "pigs" of "Bay of Pigs", "Mosquito"; a person stays one
            (b"pigs", b"n", b"[]pigs\\pig\\"), (b"mosquito", b"N", b"]mosquito"),
            (b"sally", b"N", b"[N]Tsally"), (b"sears", b"N", b"[NS]Tsears"),
            # a plural-looking word that is a word of its own is no plural
            # of a rare noun ("specie", "physic")
            (b"species", b"N", b"]species"), (b"physics", b"N", b"]physics"),
            # the -s form of a noun and verb keeps both readings where the
            # lexicon met only the plural
            (b"whispers", b"z", b"NwhispersVwhisper"), (b"fixes", b"z", b"NfixesVfix"),
            # the plural of a common noun is no name, though a name is
            # spelled like it (Gates, Laws, Fields)
            (b"gates", b"n", b"[]gates\\gate\\"), (b"laws", b"n", b"[]laws\\law\\"),
            (b"fields", b"n", b"[]fields\\field\\"),
            # the speller's plural of a name that is a common noun
            # ("Pilgrims") is the noun's plural with its person; not where
            # the singular names one place ("Midland") or is a verb ("moor")
            (b"pilgrims", b"n", b"[H]pilgrims"), (b"midlands", b"N", b"[N]Tmidlands"),
            (b"moors", b"v", b"Vmoor"),
            # a noun whose verb is rare is a noun only
            (b"breakfast", b"N", b"]breakfast"), (b"lunch", b"N", b"]lunch"),
            # a singular noun or a name in -s is coded singular (S): a
            # field in -ics, an illness, a word the lexicon reads as a
            # singular noun, a name that is not a plural
            (b"news", b"N", b"[S"), (b"politics", b"N", b"[S"), (b"mathematics", b"N", b"[S"),
            (b"measles", b"N", b"[S"), (b"series", b"N", b"[S"),
            (b"jones", b"N", b"[NHS"), (b"paris", b"N", b"[NS"),
        ]
        for key, code, text in cases:
            with self.subTest(key=key):
                self.assertIn(key, info)
                self.assertEqual(info[key][:1], code)
                self.assertIn(text, info[key])
        self.assertIn(b"\x9a", info[b"dog"].split(b"]")[0])    # an animal
        # the plural of a word combination carries the combination's codes,
        # which the finder would otherwise take from its first word
        self.assertEqual(info[b"graduate students"].split(b"]")[0],
                         info[b"graduate student"].split(b"]")[0].replace(b"N[", b"n["))
        self.assertNotIn(b"i", info[b"walk"].split(b"]")[0])   # a regular verb
        # a verb with a particle that is mostly a preposition is an entry
        # only where it is in real use: "work in" and "clock on" would join
        # "to work in the morning", "the clock on the wall"; a rare one with
        # an adverb particle stays ("speak up")
        for key in (b"pick up", b"go on", b"come in", b"look after", b"speak up"):
            self.assertIn(key, info)
        for key in (b"work in", b"clock on", b"drop in", b"bob about"):
            self.assertNotIn(key, info)
        # a plural stays plural: a word only met as a plural, a field-less
        # word in -ics, a plural name (a nationality, a range of mountains)
        for key in (b"thanks", b"basics", b"assyrians", b"andes"):
            self.assertNotIn(b"S", info[key].split(b"]")[0], key)
        # a verb with "it" mostly meets its object ("make it a crocodile"):
        # it stays only where the verb alone is rare, or where words of
        # its own follow "it"
        for key in (b"hightail it", b"whoop it up", b"take it easy", b"call it quits"):
            self.assertTrue(key in info, key)
        for key in (b"make it", b"get it", b"get it on", b"cool it"):
            self.assertFalse(key in info, key)
        # a word mainly an adjective is one; its verb forms carry the
        # verb's codes, which the finder would take from the adjective
        self.assertEqual(info[b"clear"][:2], b"A[")
        self.assertNotEqual(info[b"cleared"].split(b"]")[0], b"E[")
        # a past keeps an adjective reading only where it is one in use
        self.assertIn(b"Abroken", info[b"broken"])
        self.assertNotIn(b"Adestroyed", info[b"destroyed"])
        # a common noun that WordNet's definitions use is no name, nor is
        # its plural, though the speller has a name spelled like it; a
        # name they hardly write in lower case stays one
        for key, source in ((b"onion", None), (b"onions", b"onion"), (b"camel", None),
                            (b"lilies", b"lily"),
                            # the plural in -ies of a common noun in -y, not
                            # that of a name in -ie spelled like it (Lorrie)
                            (b"lorries", b"lorry"), (b"hollies", b"holly"),
                            (b"nannies", b"nanny")):
            self.assertNotIn(b"N", info[key].split(b"]")[0][2:], key)
            if source:
                self.assertTrue(info[key].endswith(b"\\" + source + b"\\"), key)
        self.assertNotIn(b"lilys", info)
        for key in (b"john", b"kitty"):
            self.assertIn(b"N", info[key].split(b"]")[0][2:], key)
        # a plural whose singular is entered as another part of speech
        # carries its noun's codes, which the finder would take from the
        # singular's entry ("individual" is an adjective first, "thought" a
        # past); an -s form that is also a verb keeps the finder's
        for key, base in ((b"individuals", b"individual"), (b"thoughts", b"thought")):
            self.assertEqual(info[base].split(b"[")[1][:1], b"]", base)
            self.assertNotEqual(info[key].split(b"]")[0], b"n[", key)
        self.assertEqual(info[b"cooks"].split(b"]")[0], b"z[")
        # a word in -er of an adjective compared by its endings is its
        # comparative; of one that is not ("teenage" has no "teenagest") it
        # is a noun of its own where WordNet has one
        self.assertTrue(info[b"warmer"].endswith(b"\\warm\\"))
        for key in (b"teenager", b"foreigner", b"plumber"):
            self.assertEqual(info[key][:2], b"N[", key)
            self.assertNotIn(b"\\", info[key], key)

    def test_readings_and_plurals_of_their_own(self):
        info = dict(line.split(b"*", 1) for line in self.lines)
        codes = lambda key: info[key].split(b"]")[0].split(b"[")[1]
        # a verb used more than its unrelated noun does not carry the
        # noun's class ("stick" a tool); the forms of a verb whose class the
        # base form's entry leaves out carry it themselves ("declined")
        self.assertEqual(codes(b"stick"), b"i")
        self.assertEqual(codes(b"decline"), b"")
        self.assertNotEqual(codes(b"declined"), b"")
        # a title takes no class of the verb spelled like it, whose forms
        # carry the verb's
        self.assertEqual(codes(b"miss"), b"FH")
        self.assertNotEqual(codes(b"missed"), b"")
        # the forms of a verb whose base form's entry carries no class carry
        # the verb's own: of a noun whose rare verb is left out ("glory"),
        # of a past of another verb ("found" of find), of a closed word
        # ("like"); not where the verb was never met in WordNet's texts
        # ("mess", eating in a mess hall), nor an -ing form that is first a
        # noun of a thing ("stocking"), nor a past of two verbs ("wound")
        for key, base in ((b"gloried", b"glory"), (b"founded", b"found"), (b"liked", b"like")):
            self.assertEqual(codes(base), b"", base)
            self.assertNotEqual(codes(key), b"", key)
        for key in (b"messed", b"stocking"):
            self.assertEqual(codes(key), b"", key)
        # a verb never met whose every sense shares a class, beside a noun
        # never met either, carries it in its forms all the same
        for key, base in ((b"nibbled", b"nibble"), (b"brawled", b"brawl")):
            self.assertEqual(codes(base), b"", base)
            self.assertNotEqual(codes(key), b"", key)
        # where the noun's sense linked to such a verb has the verb's class,
        # the base form carries it ("waltz" the dance), and the forms take
        # it from there
        self.assertNotEqual(codes(b"waltz"), b"")
        self.assertEqual(codes(b"waltzed"), b"")
        # the plural of an adjective entry whose noun is first a wood, then
        # the tree and its fruit, carries the fruit; a plural of another
        # adjective takes no made thing of a later sense
        self.assertNotEqual(codes(b"cherries"), b"")
        for key in (b"universals", b"roundabouts", b"musts"):
            self.assertEqual(codes(key), b"", key)
        self.assertTrue(info[b"wound"].startswith(b"h "))
        # a plural that WordNet has as a noun of its own without a class
        # ("pains", efforts) does not take the feeling of its singular
        self.assertNotEqual(codes(b"pain"), b"")
        self.assertEqual(info[b"pains"], b"n[P]pains")
        # a plural with senses of its own is a word of its own
        for key in (b"feelings", b"papers"):
            self.assertTrue(info[key].startswith(b"n["), key)
            self.assertNotIn(b"\\", info[key], key)
            self.assertNotEqual(codes(key), b"", key)

    def test_form_dictionary(self):
        with open(os.path.join(DATA, "baseen.dig.txt"), "rb") as f:
            lines = f.read().split(b"\n")[:-1]
        self.assertIn(b"go*V[i]went2gone", lines)
        # the verb alone is the key, also of a verb with an -ing form of its
        # own ("bring up" is looked up as "bring*V")
        self.assertIn(b"bring*V[i]brought2brought", lines)
        self.assertIn(b"sit*V[i]sat2sat", lines)
        # pasts and participles that are their own verb text
        self.assertIn(b"learnt*V[i]learnt2learnt", lines)
        self.assertIn(b"known*V[i]known2known", lines)
        for line in lines:
            with self.subTest(line=line):
                self.assertRegex(line, rb"^[a-z][a-z'\-]*\*V\[i\][a-z'\-]+2[a-z'\-]+$")
        self.assertLess(sum(len(x) + 2 for x in lines) + 1, 0xFFFD)

    def test_adverbs_of_many_common_words(self):
        # an adverb of WordNet is an entry whatever the number of its words,
        # as "by the way" is, where each word is a common one; a noun of
        # four words or more is still left out ("man in the street")
        lines = set(self.lines)
        for adverb in (b"by the way", b"on the other hand", b"at the same time",
                       b"on the spur of the moment", b"from time to time"):
            self.assertIn(adverb + b"*D[]D" + adverb, lines)
        self.assertNotIn(b"man in the street", set(self.keys))

    def test_british_spellings_are_entries_of_their_own(self):
        info = shipped_entries()
        sp = spellings.Spellings(lists.parse_changes(lists.read_source("changes.txt")))
        for american, british in (("behavior", "behaviour"), ("favorite", "favourite"),
                                  ("neighborhood", "neighbourhood"), ("colored", "coloured"),
                                  ("honorable", "honourable"), ("endeavored", "endeavoured"),
                                  ("show", "shew"), ("shown", "shewn"), ("center", "centre")):
            # the code i goes with the forms in the form dictionary (below)
            def plain(text):
                codes, _, rest = text.partition(b"]")
                return codes.replace(b"i", b"") + b"]" + rest
            with self.subTest(word=british):
                self.assertEqual(plain(info[british.encode()]),
                                 plain(sp.info(info[american.encode()].decode("latin-1")).encode("latin-1")))
        # endeavor's past needs its form entry (the rule would double the r),
        # endeavour's does not: only the first is coded i
        self.assertIn(b"i", info[b"endeavor"].split(b"]")[0])
        self.assertNotIn(b"i", info[b"endeavour"].split(b"]")[0])
        # a copy whose past is not the verb's past is its own verb text
        self.assertIn(b"Vtravelled", info[b"travelled"])
        # the regular correspondences: the British texts of the American entry
        for american, british in (("jeweler", "jeweller"), ("paralyzed", "paralysed"),
                                  ("immortalized", "immortalised"), ("kilometers", "kilometres"),
                                  ("plowed", "ploughed")):
            with self.subTest(word=british):
                self.assertEqual(info[british.encode()].split(b"]")[0], info[american.encode()].split(b"]")[0])
                self.assertNotIn(american.encode(), info[british.encode()])
        self.assertIn(b"FstoptVstopt\\stop\\", info[b"stopt"])   # an old spelling
        # a past's verb has no -ing form after it: its forms are looked up under "bring*V"
        self.assertEqual(info[b"brought"], b"E[]FbroughtVbring\\bring\\")
        with open(os.path.join(DATA, "changes.cha"), "rb") as f:
            kept = f.read().decode("latin-1").split("\r\n")
        self.assertNotIn("colour=color", kept)
        # a hyphenated old spelling is a key of its own, written as the source wrote it
        self.assertNotIn("to-morrow=tomorrow", kept)
        self.assertEqual(info[b"to-morrow"], b"N[T]to-morrowDto-morrow")

    def test_crlf_lists(self):
        for name in ("words.not", "changes.cha"):
            with self.subTest(name=name):
                with open(os.path.join(DATA, name), "rb") as f:
                    data = f.read()
                self.assertLess(len(data), lists.LIST_LIMIT)
                self.assertTrue(data.endswith(b"\r\n"))
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))

    def test_prefix_lists_have_entries(self):
        for name in ("prefde.pre", "prefdeen.pre"):
            with self.subTest(name=name):
                with open(os.path.join(DATA, name), "rb") as f:
                    data = f.read()
                self.assertTrue(data.endswith(b"\n"))
                entries = [l for l in data.split(b"\n") if l[:1].isalpha()]
                self.assertTrue(entries)
                self.assertTrue(all(len(e) < 79 for e in entries))

    def test_help_lines_fit_a_read(self):
        with open(os.path.join(DATA, "tovinpro.hlp"), "rb") as f:
            for n, line in enumerate(f.read().split(b"\n"), 1):
                with self.subTest(line=n):
                    self.assertLess(len(line), 79)
                    self.assertFalse(line.startswith(b"@."))

    @unittest.skipUnless(os.environ.get("DICCOMP"), "DICCOMP names no dictionary compiler")
    def test_dictionaries_compile(self):
        with tempfile.TemporaryDirectory() as tmp:
            for text, args in (("basedeen.dic.txt", ["-k", "C", "-d", "DEEN"]),
                               ("baseen.dig.txt", ["-k", "G", "-d", "ENEN"])):
                with self.subTest(text=text):
                    out = os.path.join(tmp, text[:-4])
                    r = subprocess.run([os.environ["DICCOMP"]] + args + [os.path.join(DATA, text), out],
                                       capture_output=True, text=True)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertTrue(os.path.getsize(out) > 0)


class ReadingsOfSFormsAndAdjectivesTest(unittest.TestCase):
    """Which readings an -s form and an adjective carry, through the
    shipped entries."""

    @classmethod
    def setUpClass(cls):
        cls.entries = shipped_entries()

    def test_verb_of_a_plural_met_in_news_text(self):
        # an -s form that news text meets as a plural nearly always keeps
        # the verb with -s beside the plural where its word is noun-or-verb
        # and general prose meets the verb twice as often as the noun or more
        for key in (b"yields", b"gains", b"votes", b"warrants"):
            with self.subTest(key=key):
                info = self.entries[key]
                self.assertTrue(info.startswith(b"z[]N" + key + b"V"), info)
        # not where prose meets the verb less often (seats, plants,
        # concerns, issues), nor a plural alone with codes of its own, which
        # the verb would read
        for key in (b"seats", b"plants", b"concerns", b"issues"):
            with self.subTest(key=key):
                self.assertTrue(self.entries[key].startswith(b"n[]"), self.entries[key])
        self.assertTrue(self.entries[b"pounds"].startswith(b"n[y]"))

    def test_noun_of_an_adjective_met_once(self):
        # an adjective news text never met, whose noun prose met once or
        # never beside the adjective met five times or more, is no noun
        # (divine, a clergyman; stout, the beer); its verb stays, and so
        # does a noun met in text beside a common adjective (cold, chief)
        self.assertEqual(self.entries[b"divine"], b"A[]divineVdivine")
        self.assertEqual(self.entries[b"upright"], b"A[]upright")
        for key in (b"cold", b"chief"):
            with self.subTest(key=key):
                self.assertIn(b"N" + key, self.entries[key])


class NameOverRareWordTest(unittest.TestCase):
    """The code j: a name of the speller beside a common word that WordNet's
    tagged texts never met, which the sentence rules read as the name where
    it is written with a capital in mid-sentence."""

    class WordNet:
        # senses: key -> (pos, written as, tag count, kind); kind is
        # "person" for a person WordNet names, "kind" for a kind of person,
        # anything else for no person.
        def __init__(self, senses, gloss=0):
            self.table = senses
            self.gloss = gloss

        def senses(self, lemma, pos):
            return [(lemma, i) for i, s in enumerate(self.table.get(lemma, [])) if s[0] == pos]

        def sense(self, key):
            return self.table[key[0]][key[1]]

        def written_capitalised(self, lemma, key):
            return self.sense(key)[1][:1].isupper()

        def count(self, lemma, key):
            return self.sense(key)[2]

        def find(self, spec):
            return "person"

        def ancestors(self, key):
            return {"person": 3} if self.sense(key)[3] in ("person", "kind") else {}

        def is_instance(self, key):
            return self.sense(key)[3] == "person"

        def gloss_uses(self, word):
            return self.gloss

    CASES = [  # key, senses, speller's words, gloss uses, flagged
        # a given name beside a common noun never met in text
        ("fanny", [("n", "fanny", 0, "")], {"fanny", "Fanny", "Fanny's"}, 2, True),
        # beside a person WordNet names, and a verb never met
        ("ford", [("n", "Ford", 0, "person"), ("n", "ford", 0, ""), ("v", "ford", 0, "")],
         {"ford", "Ford", "Ford's"}, 1, True),
        # a common sense met in text
        ("frank", [("a", "frank", 3, "")], {"frank", "Frank", "Frank's"}, 8, False),
        # a person's noun is a title or the person
        ("nanny", [("n", "nanny", 0, "kind")], {"nanny", "Nanny", "Nanny's"}, 1, False),
        # a kind of person written with a capital, and a place
        ("highness", [("n", "Highness", 1, "kind"), ("n", "highness", 0, "")],
         {"highness", "Highness", "Highness's"}, 0, False),
        ("charlotte", [("n", "Charlotte", 0, "town"), ("n", "charlotte", 0, "")],
         {"charlotte", "Charlotte", "Charlotte's"}, 0, False),
        # a word the definitions use again and again
        ("internet", [("n", "internet", 0, "")], {"internet", "Internet", "Internet's"}, 30, False),
        # the speller has no possessive of the capitalised word, or lacks
        # the word in lower case
        ("tarot", [("n", "tarot", 0, "")], {"tarot", "Tarot"}, 0, False),
        ("patty", [("n", "patty", 0, "")], {"Patty", "Patty's"}, 0, False),
    ]

    def test_table(self):
        for key, senses, words, gloss, want in self.CASES:
            with self.subTest(key=key):
                b = build_data.Builder.__new__(build_data.Builder)
                b.wn = self.WordNet({key: senses}, gloss)
                b.sp = type("Speller", (), {"words": words})()
                self.assertEqual(b.name_over_unmet_word(key), want)

    def test_doctrine_of_name(self):
        b = build_data.Builder.__new__(build_data.Builder)
        b.wn = self.WordNet({"americanism": [("n", "Americanism", 0, "")],
                             "marxism": [("n", "Marxism", 2, "")],
                             "prism": [("n", "prism", 5, "")],
                             "tourism": [("n", "Tourism", 0, "person")]})
        for key, want in (("americanism", True), ("marxism", True), ("americanisms", True),
                          ("atticism", True), ("tourism", False), ("fanny", False)):
            with self.subTest(key=key):
                self.assertEqual(b.doctrine_of_name(key), want)

    def test_shipped_entries(self):
        codes = shipped_codes()
        for key in (b"fanny", b"cole", b"patty", b"murphy", b"billy", b"ford", b"henry"):
            self.assertIn(b"j", codes[key], key)
        # persons' nouns, titles, places, buildings and common words in use
        for key in (b"admiral", b"nanny", b"highness", b"charlotte", b"wales", b"vicarage",
                    b"somerset", b"internet", b"frank", b"doctor", b"mother"):
            self.assertNotIn(b"j", codes[key], key)
        # a doctrine or turn of speech made from a name is no name
        for key in (b"americanism", b"buddhism", b"marxism", b"atticism", b"americanisms", b"atticisms"):
            self.assertNotIn(b"N", codes.get(key, b""), key)
        self.assertIn(b"atticism", codes)


class NamesBesideCommonNounsTest(unittest.TestCase):
    """Names found in place of common words, and combinations and
    abbreviations of WordNet that the dictionary lacked, through the
    shipped entries."""

    @classmethod
    def setUpClass(cls):
        cls.codes = shipped_codes()

    def test_names_over_unmet_common_nouns(self):
        # a name of code j listed first by WordNet carries the common
        # noun's codes too (the villa a building, the landau a carriage,
        # perry a drink), keeping the name and its person
        for key in (b"villa", b"landau", b"perry", b"collins"):
            with self.subTest(key=key):
                c = self.codes[key]
                self.assertTrue(all(x in c for x in b"NHj"), c)
                self.assertTrue(set(c) - set(b"NHjS"), c)
        # a given name carries no common codes ("Martin" no bird)
        for key in (b"martin", b"peter", b"jenny", b"henry"):
            with self.subTest(key=key):
                self.assertFalse(set(self.codes[key]) - set(b"NHjS"), self.codes[key])

    def test_persons_never_met_before_a_common_noun(self):
        # a noun whose capitalised senses are persons WordNet never met,
        # which the speller writes as no name, is the common noun
        for key in (b"stoker", b"shearer", b"kingmaker"):
            with self.subTest(key=key):
                self.assertNotIn(b"N", self.codes[key])
                self.assertIn(b"H", self.codes[key])
        self.assertNotIn(b"N", self.codes[b"stokers"])  # the finder adds the singular's
        # a surname of the speller stays a name
        for key in (b"smith", b"miller", b"barber"):
            with self.subTest(key=key):
                self.assertIn(b"N", self.codes[key])
        # an event's name after an article in WordNet's examples is no name
        self.assertNotIn(b"N", self.codes[b"marathon"])

    def test_plurals_that_are_nouns_of_their_own(self):
        # the -s form of an adjective that WordNet has as a noun of its
        # own, whose singular news text never meets as a noun, carries that
        # noun's codes: shorts and khakis are garments as a shirt is, riches
        # money; a plural of a noun in use keeps it (flats, a building), and
        # so does a plural beside a person met in text (a private)
        for key in (b"shorts", b"khakis"):
            with self.subTest(key=key):
                self.assertEqual(self.codes[key], self.codes[b"shirt"])
        self.assertEqual(self.codes[b"riches"], self.codes[b"money"])
        self.assertEqual(self.codes[b"flats"], b"B")
        self.assertIn(b"H", self.codes[b"privates"])

    def test_combinations_and_abbreviations(self):
        # a combination WordNet met, with a word the speller writes with a
        # capital only; one never met is left out
        for key in (b"christmas eve", b"atlantic ocean", b"sunday school"):
            self.assertIn(key, self.codes)
        self.assertNotIn(b"jane austen", self.codes)
        # an abbreviation WordNet and the speller write in capitals is a
        # name; one of two letters is left out
        for key in (b"fortran", b"nasa", b"cia"):
            with self.subTest(key=key):
                self.assertIn(b"N", self.codes[key])
        # but not the short form of a common noun (deoxyribonucleic acid,
        # intelligence quotient, television), which keeps its own classes
        for key in (b"dna", b"iq", b"tv", b"ceo"):
            with self.subTest(key=key):
                self.assertNotIn(b"N", self.codes[key])
        self.assertEqual(self.codes[b"dna"], b"c")
        self.assertNotIn(b"bb", self.codes)


class ReadingsOfTheWordMeantTest(unittest.TestCase):
    """A noun's verb reading kept where general prose meets the verb, an
    agent noun read as the machine it also names, and a verb with an adverb
    of manner left to its two words."""

    class Synset:
        def __init__(self, first, pos="v", pointers=()):
            self.words = [(first, 0)]
            self.pos = pos
            self.pointers = list(pointers)

    class WordNet:
        # counts: (lemma, pos) -> tag count; verbs: lemma -> the first word
        # of its first verb sense
        def __init__(self, counts, verbs):
            self.counts, self.verbs = counts, verbs
            self.synsets = {("v", w): ReadingsOfTheWordMeantTest.Synset(first) for w, first in verbs.items()}

        def total_count(self, lemma, pos):
            return self.counts.get((lemma, pos), 0)

        def senses(self, lemma, pos):
            return [("v", lemma)] if pos == "v" and lemma in self.verbs else []

    def test_verb_in_prose(self):
        cases = [  # key, noun count, verb count, first word of the verb, kept
            ("plant", 100, 11, "plant", True),
            ("fish", 16, 3, "fish", True),
            ("despair", 20, 3, "despair", True),
            ("evidence", 84, 14, "attest", False),    # the verb is another's
            ("hand", 232, 25, "pass", False),
            ("house", 164, 17, "house", False),       # a noun met that often stays one
            ("picture", 93, 9, "picture", False),     # under a tenth
            ("lunch", 10, 2, "lunch", False),         # too rare
        ]
        for key, noun, verb, first, want in cases:
            with self.subTest(key=key):
                b = build_data.Builder.__new__(build_data.Builder)
                b.wn = self.WordNet({(key, "n"): noun, (key, "v"): verb}, {key: first})
                self.assertEqual(b.verb_in_prose(key), want)

    def test_manner_adverb(self):
        loud = self.Synset("loud", "a")
        wn = self.WordNet({}, {})
        wn.synsets = {("r", "loudly"): self.Synset("loudly", "r", [("\\", ("a", "loud"), "0101")]),
                      ("a", "loud"): loud,
                      ("r", "off"): self.Synset("off", "r")}
        wn.senses = lambda lemma, pos: [("r", lemma)] if pos == "r" and ("r", lemma) in wn.synsets else []
        wn.pointer_targets = lambda key, syms: [t for s, t, _ in wn.synsets[key].pointers if s in syms]
        b = build_data.Builder.__new__(build_data.Builder)
        b.wn = wn
        self.assertTrue(b.manner_adverb("loudly"))
        self.assertFalse(b.manner_adverb("off"))      # a particle
        self.assertFalse(b.manner_adverb("only"))     # no adverb of WordNet

    @unittest.skipUnless(REBUILD, "the Debian data packages are not installed, or CONCEPT_SKIP_REBUILD is set")
    def test_machine_over_person(self):
        sem = installed_semclasses()
        for lemma in ("printer", "calculator", "harvester", "excavator"):
            with self.subTest(lemma=lemma):
                key = sem.machine_over_person(lemma)
                self.assertIsNotNone(key)
                self.assertEqual(sem.word_bits(lemma, "n"), sem.synset_bits(key))
        # the person with more kinds, the counts, or no person first
        # a person in more senses than devices ("striker": a forward, one on
        # strike, a hitter, a trainee, against the part of a gunlock)
        for lemma in ("trainer", "broadcaster", "planner", "speaker", "computer", "washer",
                      "striker", "timekeeper"):
            with self.subTest(lemma=lemma):
                self.assertIsNone(sem.machine_over_person(lemma))

    @unittest.skipUnless(REBUILD, "the Debian data packages are not installed, or CONCEPT_SKIP_REBUILD is set")
    def test_kinds_over_rare_first(self):
        sem = installed_semclasses()
        wn = sem.wn
        # (word, a word of the definition of the sense taken): tied counts
        # of one or two with five kinds or more, or a sense never met with
        # three kinds named after the word beside a first met at most once
        for lemma, gloss in (("hammer", "hand tool"), ("malady", "physiological"),
                             ("craftsman", "trade"), ("booth", "walls"),
                             ("thrush", "songbirds"), ("weasel", "mammal"),
                             ("turtle", "reptiles"), ("lettuce", "leaves"),
                             ("shaker", "container"), ("sloth", "mammals")):
            with self.subTest(lemma=lemma):
                key = sem.kinds_over_rare_first(lemma)
                self.assertIsNotNone(key)
                self.assertIn(gloss, wn.synsets[key].gloss)
                self.assertEqual(sem.word_bits(lemma, "n"), sem.synset_bits(key))
        # left: a first sense met three times or more ("scale", "assembly"),
        # a first sense with kinds ("chip"), a verb met more often than the
        # noun ("hop", "press"), a later sense that is no thing
        # ("injunction", "casualty"), a plant or an animal also eaten
        # ("strawberry", "cherry", "partridge"), a noun without a class
        # beside a verb, whose forms carry the verb's class ("flock",
        # "founder"), and no kinds to tell ("hacker", "trawler", "pharmacy")
        for lemma in ("scale", "assembly", "chip", "hop", "press", "injunction", "casualty",
                      "strawberry", "cherry", "partridge", "flock", "founder", "hacker",
                      "trawler", "pharmacy"):
            with self.subTest(lemma=lemma):
                self.assertIsNone(sem.kinds_over_rare_first(lemma))

    @unittest.skipUnless(REBUILD, "the Debian data packages are not installed, or CONCEPT_SKIP_REBUILD is set")
    def test_own_name_over_longer_name(self):
        sem = installed_semclasses()
        wn = sem.wn
        # (word, a word of the definition of the sense taken): a first sense
        # headed by a longer name holding the word, never met, before a sense
        # headed by the word itself
        for lemma, gloss in (("dolphin", "whales"), ("scooter", "two-wheeled"),
                             ("fodder", "livestock"), ("assassination", "murder")):
            with self.subTest(lemma=lemma):
                key = sem.own_name_over_longer_name(lemma)
                self.assertIsNotNone(key)
                self.assertIn(gloss, wn.synsets[key].gloss)
                self.assertEqual(sem.word_bits(lemma, "n"), sem.synset_bits(key))
        # left: senses under the word's own name that disagree ("mole" the
        # sauce, the spy, the animal), a noun met in the tagged texts
        # ("tank", "quarry" is never met but no sense is headed by it), a
        # verb met there ("shuttle", "lash"), a first sense headed by a word
        # that does not hold it ("volcano" under vent), or by the word itself
        for lemma in ("mole", "tank", "quarry", "shuttle", "lash", "volcano", "laboratory"):
            with self.subTest(lemma=lemma):
                self.assertIsNone(sem.own_name_over_longer_name(lemma))

    @unittest.skipUnless(REBUILD, "the Debian data packages are not installed, or CONCEPT_SKIP_REBUILD is set")
    def test_broader_sense_of_same_verb(self):
        sem = installed_semclasses()
        # (verb, a verb of the broader sense taken): the first sense lies
        # below a later sense of the same verb that has a class
        for lemma, above in (("cram", "cram"), ("extinguish", "extinguish"),
                             ("withstand", "resist"), ("nominate", "nominate")):
            with self.subTest(lemma=lemma):
                bits = sem.broader_sense_of_same_verb(lemma)
                self.assertTrue(bits)
                self.assertEqual(sem.word_bits(lemma, "v"), bits)
                first = sem.main_senses(lemma, "v")[0]
                self.assertTrue(any(above in sem.wn.synsets[k].lemmas() and k != first
                                    for k in sem.wn.ancestors(first)))
        # left: a first sense holding under two thirds of the uses ("escape"
        # 22 of 39, "tie"), a verb of several words ("give in", "send
        # away"), a first sense below no sense of its own verb ("memorize")
        for lemma in ("escape", "tie", "give in", "send away", "memorize"):
            with self.subTest(lemma=lemma):
                self.assertFalse(sem.broader_sense_of_same_verb(lemma))

    @unittest.skipUnless(REBUILD, "the Debian data packages are not installed, or CONCEPT_SKIP_REBUILD is set")
    def test_agent_over_substance(self):
        sem = installed_semclasses()
        # a substance of a trade first, or a plant named for what it does
        # a preparation filed among made things under a substance ("cleaner",
        # a cleansing agent, a formulation)
        for lemma in ("builder", "stripper", "sealer", "moderator", "climber", "tiller", "cleaner"):
            with self.subTest(lemma=lemma):
                key = sem.agent_over_substance(lemma)
                self.assertIsNotNone(key)
                self.assertIn((1, 10), sem.synset_bits(key))
        # a person among the main senses already, a substance that is no
        # agent noun's, a person under another word's name ("scavenger" as
        # a magpie, "inducer" as a persuader, the plants "creeper" and
        # "strangler" as a crawler and a garroter), no substance first
        for lemma in ("driver", "butter", "scavenger", "inducer", "printer", "computer",
                      "creeper", "strangler"):
            with self.subTest(lemma=lemma):
                self.assertIsNone(sem.agent_over_substance(lemma))

    def test_shipped_nouns_of_a_past(self):
        # an irregular past of another verb that text meets as a noun of its
        # own names the noun's codes after its source (the injury's \xa1
        # \xf1, the flower's V); a noun of the verb's act ("thought"), one
        # text hardly meets as a noun ("found", "lost", "chosen"), and a
        # regular form ("wounded") name none; the -s form of a word whose
        # base form is another verb's past carries its own codes
        entries = shipped_entries()
        self.assertTrue(entries[b"wound"].endswith(b"\\wind\\[\xa1\xf1]wound\\"), entries[b"wound"])
        self.assertTrue(entries[b"rose"].endswith(b"\\rise\\[V]rose\\"), entries[b"rose"])
        for key in (b"thought", b"found", b"lost", b"chosen", b"wounded", b"saw"):
            with self.subTest(key=key):
                self.assertFalse(entries[key].endswith(b"]" + key + b"\\"), entries[key])
        self.assertTrue(entries[b"wounds"].startswith(b"z[\xa1\xf1]"), entries[b"wounds"])
        # the builder of houses is a person (H) and a worker (w), not the
        # detergent's material
        self.assertTrue(entries[b"builder"].startswith(b"N[Hw]"), entries[b"builder"])

    def test_shipped_entries(self):
        entries = shipped_entries()
        for key in (b"plant", b"fish", b"despair", b"camp", b"murder"):
            self.assertTrue(entries[key].startswith(b"Z["), key)
        for key in (b"hand", b"house", b"evidence", b"police"):
            self.assertTrue(entries[key].startswith(b"N["), key)
        for key in (b"laugh loudly", b"laugh softly", b"travel rapidly"):
            self.assertNotIn(key, entries)
        self.assertIn(b"turn off", entries)
        # the machine's apparatus (b), not the person's H and worker (w)
        self.assertTrue(entries[b"printer"].startswith(b"N[b]"), entries[b"printer"])

    def test_shipped_verb_combinations(self):
        # A combination of a light verb with a sense of its own carries its
        # own codes: the i of an irregular first word, the j that sets
        # nothing in a verb, or its own class, and nothing of the verb's,
        # which the finder then leaves out.  A verb of motion's combination
        # keeps empty brackets (the finder gives it the verb's codes); one
        # with the verb's sense and codes of its own carries the verb's
        # beside them (pick up: raise, and pick's choose).
        entries = shipped_entries()
        table = [
            (b"give up", b"V[i]"),
            (b"leave out", b"V[i]"),
            (b"take it easy", b"V[i]"),
            (b"take place", b"V[i]"),
            (b"mark out", b"V[j]"),
            (b"set off", b"V[\xa5i]"),
            (b"go out", b"V[]"),
            (b"come back", b"V[]"),
            (b"look up", b"V[]"),
            (b"pick up", b"V[_}\x8b]"),
            # a verb and an adjective is the state the adjective names,
            # whatever share of its uses the verb's class holds
            (b"fall asleep", b"V[i]"),
            (b"fall short", b"V[i]"),
            (b"cut short", b"V[i]"),
            (b"stop dead", b"V[j]"),
            (b"fall down", b"V[]"),
            # own codes and the verb's that would together read as a third
            # class: the verb's where the combination's own sense is not
            # what it mostly means (bring up: not repair), its own where it
            # is (pass away: to die, not coming) or never met (find fault),
            # the verb's where a main sense lies below its class (come down)
            (b"bring up", b"V[i{\x9d]"),
            (b"pass away", b"V[+\xe2]"),
            (b"find fault", b"V[i\xaa\xf1]"),
            (b"come down", b"V[i+\xad]"),
        ]
        for key, start in table:
            with self.subTest(key=key):
                self.assertTrue(entries[key].startswith(start + b"V" + key), entries[key])


@unittest.skipUnless(REBUILD, "the Debian data packages are not installed, or CONCEPT_SKIP_REBUILD is set")
class RebuildTest(unittest.TestCase):
    def test_shipped_files_are_up_to_date(self):
        with tempfile.TemporaryDirectory() as tmp:
            build_data.main(["--out", tmp, "--quiet"], wn=installed_wordnet())
            for name in ("basedeen.dic.txt", "baseen.dig.txt", "words.not", "changes.cha",
                         "prefde.pre", "prefdeen.pre"):
                with self.subTest(name=name):
                    with open(os.path.join(tmp, name), "rb") as a, open(os.path.join(DATA, name), "rb") as b:
                        self.assertTrue(a.read() == b.read(), "%s differs from a fresh build" % name)

    def test_semantic_anchors_exist(self):
        self.assertEqual(installed_semclasses().problems, [])


class SpelledAlikeTest(unittest.TestCase):
    """A lemma the speller rejects, kept as another spelling of a word of its
    synset that sounds the same, through the shipped entries."""

    @classmethod
    def setUpClass(cls):
        cls.entries = shipped_entries()

    def test_other_spelling_is_an_entry_and_its_plural_no_name(self):
        table = [
            # lemma, its plural: the noun's form, not a name of its own
            (b"cheque", b"cheques"),
            (b"racquet", b"racquets"),
            (b"sulphate", b"sulphates"),
            (b"tsar", None),
            (b"storey", None),
        ]
        for key, plural in table:
            with self.subTest(key=key):
                self.assertTrue(self.entries[key].startswith(b"N["), self.entries[key])
                if plural:
                    # a name's entry writes T after its codes ("cheques*N[NS]Tcheques")
                    self.assertNotIn(b"]T", self.entries.get(plural, b""))

    def test_words_unlike_in_sound_stay_out(self):
        # rejected by the speller with no word of the synset that sounds
        # alike: kept out as before (a mate spelled otherwise, "kerb" of curb,
        # is not in the pronouncing dictionary)
        for key in (b"myosarcoma", b"kerb"):
            with self.subTest(key=key):
                self.assertNotIn(key, self.entries)

    def test_sounds_drop_syllables_and_stress(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "lex.out")
            with open(path, "w", encoding="latin-1") as f:
                f.write('("check" nil (((ch eh k) 1)))\n("cheque" n (((ch eh k) 1)))\n'
                        '("storey" nil (((s t ao) 1) ((r iy) 0)))\n')
            sounds = build_data.read_sounds(path)
        self.assertEqual(sounds["cheque"], {"ch eh k"})
        self.assertEqual(sounds["check"], sounds["cheque"])
        self.assertEqual(sounds["storey"], {"s t ao r iy"})


class KindsWrittenWithCapitalTest(unittest.TestCase):
    """The plurals of peoples and the common nouns listed after a nickname,
    through the shipped entries."""

    @classmethod
    def setUpClass(cls):
        cls.entries = shipped_entries()
        cls.codes = shipped_codes()

    def test_plural_of_a_people_is_its_singulars(self):
        # the speller's plural of a people WordNet met once or never was a
        # name of its own with the name's bit alone; it names its singular,
        # whose codes the finder gives it ("Finns" a nationality)
        for key, singular in ((b"finns", b"finn"), (b"danes", b"dane"), (b"albanians", b"albanian"),
                              (b"englishmen", b"englishman")):
            with self.subTest(key=key):
                self.assertTrue(self.entries[key].endswith(b"\\" + singular + b"\\"), self.entries[key])
        # a plural of a named person stays a surname; a word also written in
        # small letters or a verb keeps its entry ("moors" of to moor)
        self.assertEqual(self.entries[b"rogers"][:1], b"N")
        self.assertNotIn(b"H", self.codes[b"moors"])

    def test_common_noun_after_a_nickname(self):
        # WordNet lists "Badger" (Wisconsinite), "Wolverine" (Michigander)
        # and Colonel "Blimp" first, under another word's synset and never
        # met: the common noun is the word, no name and no person
        for key in (b"wolverine", b"blimp", b"gymnasium", b"midweek"):
            with self.subTest(key=key):
                self.assertNotIn(b"N", self.codes[key])
                self.assertNotIn(b"H", self.codes[key])
                self.assertTrue(self.codes[key], key)
        # a name of the speller stays a name ("Brit")
        self.assertIn(b"N", self.codes[b"brit"])


    def test_class_of_most_senses(self):
        # a noun whose main senses reach no class takes the class most of
        # its senses share: age a time, verse writing, an operator a person
        for key, like in ((b"age", b"time"), (b"operator", b"person")):
            with self.subTest(key=key):
                self.assertTrue(set(self.codes[like]) <= set(self.codes[key]), (self.codes[key], self.codes[like]))
        self.assertTrue(self.codes[b"verse"])
        # not a noun whose verb of another meaning the entry serves ("pound"
        # to beat: its forms would take money), nor a name
        self.assertEqual(self.codes[b"pound"], b"i")
        # nor a noun whose main sense has a class (a car is a vehicle; three
        # of its five senses are compartments, rooms)
        self.assertFalse(set(self.codes[b"room"]) & set(self.codes[b"car"]), self.codes[b"car"])
        # a class that most senses share beneath narrower ones counts where
        # the first sense was met at most twice: three of the four senses of
        # "fireman" are persons (a stoker a worker, a relief pitcher a
        # player); not "page", met 34 times as a book's, beside three kinds
        # of attendant
        for key in (b"fireman", b"flyer"):
            with self.subTest(key=key):
                self.assertEqual(self.codes[key], self.codes[b"person"])
        self.assertEqual(self.codes[b"page"], b"")

    def test_plant_named_after_its_product(self):
        # WordNet lists the wood before the tree ("oak" the wood met 3 times,
        # the tree once): the word takes the tree's codes, as "pine" (the
        # tree first) has them
        for key in (b"oak", b"maple", b"yew", b"larch", b"poplar", b"fir"):
            with self.subTest(key=key):
                self.assertEqual(self.codes[key], self.codes[b"pine"])
        # not a wood met where the tree never was ("mahogany"), nor a word
        # with a sense of a fruit or a food ("chestnut", "pecan")
        for key in (b"mahogany", b"chestnut", b"pecan"):
            with self.subTest(key=key):
                self.assertNotEqual(self.codes[key], self.codes[b"pine"])

    def test_given_name_over_a_word_met_once(self):
        # a microphone is apparatus as a loudspeaker is; the given name
        # Mike over WordNet's "mike" (met once), and Erica, Althea over a
        # plant, carry the name's code alone
        self.assertEqual(self.codes[b"microphone"], self.codes[b"loudspeaker"])
        self.assertEqual(self.codes[b"mikes"], self.codes[b"loudspeaker"])
        for key in (b"mike", b"erica", b"althea"):
            with self.subTest(key=key):
                self.assertEqual(self.codes[key], b"N")
        # a name over a word never met keeps the word's codes for its
        # small letters (code j), a city its own ("Florence")
        self.assertIn(b"j", self.codes[b"heather"])
        self.assertGreater(len(self.codes[b"heather"]), 2)
        self.assertGreater(len(self.codes[b"florence"]), 1)

    def test_given_name_without_a_noun_is_a_person(self):
        # a given name of the people WordNet names, which WordNet has no
        # noun for, is a person's name as "Mary" is; not its plural
        # ("Randalls", a house), nor a given name over a common word
        # ("Mike", the microphone)
        for key in (b"jane", b"lou", b"steve", b"emma", b"mary"):
            with self.subTest(key=key):
                self.assertEqual(set(self.codes[key]), set(b"NH"))
        for key in (b"janes", b"steves", b"mike"):
            with self.subTest(key=key):
                self.assertNotIn(b"H", self.codes[key])


class MonthsAnimalsAndNounReadingsTest(unittest.TestCase):
    """A month written with a capital beside an adjective, a noun apart from
    the verb whose class it would combine with, an animal named like its
    flesh, a verb combination of a noun, the plural of a noun beside its
    verb, through the shipped entries."""

    @classmethod
    def setUpClass(cls):
        cls.entries = shipped_entries()
        cls.codes = shipped_codes()

    def test_month_beside_an_adjective_never_met(self):
        # the lexicon leaves proper nouns out and measured "august" as the
        # adjective alone; WordNet met the month, never the adjective
        self.assertEqual(self.entries[b"august"][:1], b"N")
        self.assertEqual(set(self.codes[b"august"]), set(self.codes[b"june"]))
        self.assertIn(b"Aaugust", self.entries[b"august"])

    def test_noun_apart_where_its_class_would_combine_with_the_verbs(self):
        # a person beside to associate (a connection) would read as a
        # relative: the -s form names the noun reading with the person's code
        for key, noun in ((b"associates", b"associate"), (b"guides", b"guide"), (b"tinkers", b"tinker")):
            with self.subTest(key=key):
                self.assertRegex(self.entries[key], rb"\\\[[^\]]*H[^\]]*\]" + noun + rb"\\$")
        # the verb's entry keeps its own codes
        self.assertNotIn(b"H", self.codes[b"associate"])

    def test_animal_named_like_its_flesh(self):
        # both senses never met, the flesh listed first: the animal comes
        # first, alone where the two would make another class
        self.assertEqual(self.codes[b"duckling"], self.codes[b"bird"])
        self.assertTrue(set(self.codes[b"animal"]) <= set(self.codes[b"lobster"]))

    def test_verb_combination_of_a_noun_takes_none_of_its_classes(self):
        # "boot out", "belt out", "dish out": the noun's footwear, clothing
        # and container would be read as a verb's classes (to buy, to dress,
        # to contain)
        for key, head in ((b"boot out", b"boot"), (b"belt out", b"belt"), (b"dish out", b"dish")):
            with self.subTest(key=key):
                self.assertFalse(set(self.codes[head]) - set(b"i") & set(self.codes[key]),
                                 (self.codes[head], self.codes[key]))
        # the i of the verb's past stays
        self.assertIn(b"i", self.codes[b"blot out"])

    def test_plural_takes_the_class_its_verb_keeps_from_the_entry(self):
        # seven of twelve senses of pound are money; the entry, which
        # serves "pounding" and "pounded", leaves it out, the plural not
        self.assertEqual(self.codes[b"pounds"], self.codes[b"dollar"])
        self.assertFalse(set(self.codes[b"dollar"]) & set(self.codes[b"pound"]))



class PronouncedNamesTest(unittest.TestCase):
    """Names that only the pronouncing dictionary knows, through the shipped
    entries: a name alone, and none where the finder reaches the word
    otherwise."""

    @classmethod
    def setUpClass(cls):
        cls.entries = shipped_entries()

    def test_names_alone(self):
        for key in (b"pierson", b"crutchfield", b"janofsky", b"hungerford"):
            with self.subTest(key=key):
                self.assertEqual(self.entries[key], b"N[N]T" + key)
        # a singular name in -s says so, as the speller's names do
        self.assertEqual(self.entries[b"abalos"], b"N[NS]Tabalos")

    def test_words_the_finder_reaches_otherwise(self):
        # by its endings ("abatement"), by a prefix ("anti" + "fraud"), by the
        # substitution list ("remould"), the -s form of another such name,
        # and words of two letters
        for key in (b"abatements", b"abided", b"antifraud", b"counterbid", b"remoulded",
                    b"hungerfords"):
            with self.subTest(key=key):
                self.assertNotIn(key, self.entries)
        self.assertEqual(self.entries[b"ay"], b"D[]Day")
        # the speller's and WordNet's own entries are untouched
        self.assertEqual(self.entries[b"adams"], b"N[NHS]Tadams")

    def test_words_only_foreign_endings_reach(self):
        # -t and -et on any entry, -er on one that is no verb: the finder's
        # German flexions make no English word of "bracket", "scarlet",
        # "alp"; -er on a verb's entry is its agent noun and -al an
        # adjective, which stay the finder's
        for key in (b"brackett", b"scarlett", b"galt", b"gillet", b"alper", b"bamberger"):
            with self.subTest(key=key):
                self.assertEqual(self.entries[key], b"N[N]T" + key)
        for key in (b"batterer", b"carer", b"collisional", b"erosional"):
            with self.subTest(key=key):
                self.assertNotIn(key, self.entries)

    def test_surname_over_a_form(self):
        # code j on the comparative that WordNet has only as people it
        # names; not on a plural ("banks", "gates") nor a comparative that
        # is also a common noun ("fuller", a worker)
        self.assertEqual(self.entries[b"wilder"], b"A[j]wilderNwilder\\wild\\")
        for key in (b"banks", b"gates", b"fuller", b"harder"):
            with self.subTest(key=key):
                self.assertNotIn(b"j", self.entries[key].split(b"[", 1)[1].split(b"]", 1)[0])

    def test_name_over_a_form_of_a_word_never_met(self):
        # the past or -ing form of a verb never met is the name's entry
        # (Kent of to ken, Corning of to corn); the comparative of an
        # adjective hardly met carries code j ("Tangier" of tangy)
        for key in (b"kent", b"corning", b"waring", b"redding"):
            with self.subTest(key=key):
                self.assertTrue(self.entries[key].startswith(b"N[N"), self.entries[key])
        for key in (b"tangier", b"snider", b"collier"):
            with self.subTest(key=key):
                self.assertIn(b"j", self.entries[key].split(b"[", 1)[1].split(b"]", 1)[0])
        # forms of words in use, or met in lower case, stay the forms
        for key, start in ((b"jarred", b"E["), (b"reading", b"N["), (b"hung", b"E["), (b"lent", b"E["),
                           (b"browning", b"g["), (b"rove", b"E["), (b"fuller", b"A[")):
            with self.subTest(key=key):
                self.assertTrue(self.entries[key].startswith(start), self.entries[key])
                self.assertNotIn(b"j", self.entries[key].split(b"[", 1)[1].split(b"]", 1)[0])
                self.assertNotIn(b"N", self.entries[key].split(b"[", 1)[1].split(b"]", 1)[0])


class PluralOfItsOwnTest(unittest.TestCase):
    """A plural whose singular is entered as another part of speech, through
    the shipped entries."""

    @classmethod
    def setUpClass(cls):
        cls.entries = shipped_entries()

    def test_plural_with_a_class_of_its_own(self):
        # the singular is an -ing form or a number without a noun class;
        # the plural's own noun has one
        self.assertEqual(self.entries[b"savings"], b"n[y]savings\\saving\\")
        self.assertEqual(self.entries[b"fifties"], b"n[T]fifties\\fifty\\")


class OtherSpellingsAndEndingsTest(unittest.TestCase):
    """A name beside another spelling of a common noun, and the kinds of
    coming to an end, through the shipped entries."""

    @classmethod
    def setUpClass(cls):
        cls.codes = shipped_codes()

    def test_spellings(self):
        cases = (("tyre", "tire", True), ("bannister", "banister", True), ("louvre", "louver", True),
                 ("saki", "sake", True), ("tyre", "tyre", False), ("ira", "ire", True),
                 ("tyre", "tired", False), ("grey", "gravy", False))
        for word, other, same in cases:
            with self.subTest(word=word, other=other):
                self.assertEqual(build_data.other_spelling(word, other), same)

    def test_name_over_another_spelling_of_a_common_noun(self):
        # the city Tyre carried the town's and the region's codes, which
        # "the tyre" printed; now the common noun's (the tire's: none) and
        # code j, the name read where the word is written with a capital
        for key in (b"tyre", b"louvre"):
            with self.subTest(key=key):
                self.assertEqual(self.codes[key], b"Nj")
        # a person's name keeps its person code beside the common noun's
        for key in (b"bannister", b"saki", b"pollock"):
            with self.subTest(key=key):
                self.assertTrue(self.codes[key].startswith(b"NHj"))
        # names in use keep their own codes
        self.assertNotIn(b"j", self.codes[b"chile"])
        self.assertGreater(len(self.codes[b"chile"]), 1)

    def test_one_letter_doubled(self):
        cases = (("grandad", "granddad", True), ("granddad", "grandad", True), ("racoon", "raccoon", True),
                 ("teepee", "tepee", True), ("tepee", "tepee", False), ("grandad", "grandma", False),
                 ("bandana", "bandanna", True), ("sat", "seat", False), ("cat", "cats", False))
        for a, b, same in cases:
            with self.subTest(a=a, b=b):
                self.assertEqual(build_data.one_letter_doubled(a, b), same)

    def test_noun_spelled_with_one_letter_doubled_or_single(self):
        # the speller's granddad, raccoon, wagon: WordNet's other spelling
        # takes the entry with its own text, and its plural is reduced to it
        entries = shipped_entries()
        self.assertEqual(entries[b"grandad"], b"N[Hx]grandad")
        self.assertEqual(entries[b"granddad"], b"N[Hx]granddad")
        self.assertEqual(entries[b"racoon"][:2], b"N[")
        self.assertEqual(self.codes[b"racoon"], self.codes[b"raccoon"])
        self.assertEqual(self.codes[b"waggon"], self.codes[b"wagon"])
        # the names of the pronouncing dictionary that were its plurals go
        self.assertNotIn(b"guerillas", entries)
        # not beside a key with readings of other parts of speech, whose
        # forms would need entries of their own ("fagoting", "programing")
        self.assertNotIn(b"faggoting", entries)
        self.assertNotIn(b"programing", entries)

    def test_kinds_of_discontinuing_are_endings(self):
        for key in (b"expire", b"leave off", b"peter out", b"taper off"):
            with self.subTest(key=key):
                self.assertTrue(set(self.codes[b"end"]) - set(b"iV") <= set(self.codes[key]),
                                (self.codes[b"end"], self.codes[key]))


class UnlistedNounsTest(unittest.TestCase):
    """Nouns of the speller's list that WordNet lacks entirely, entered by
    their make-up, through the shipped entries."""

    @classmethod
    def setUpClass(cls):
        cls.entries = shipped_entries()
        cls.codes = shipped_codes()

    def test_compound_takes_its_heads_classes(self):
        # the head decides where WordNet's own compounds of it mostly share
        # its classes; the plural is a form of the compound
        for key, head in ((b"floodwater", b"water"), (b"rosewater", b"water"),
                          (b"anchorwoman", b"woman"), (b"midtown", b"town")):
            with self.subTest(key=key):
                self.assertEqual(self.entries[key], b"N[" + self.codes[head] + b"]" + key)
        self.assertEqual(self.entries[b"floodwaters"], b"n[]floodwaters\\floodwater\\")

    def test_head_that_decides_nothing(self):
        # a head without a class ("wave"), or whose compounds in WordNet
        # are mostly of other classes (a hairband is no orchestra, a
        # crackhead no bodily organ), gives a noun without a class
        for key in (b"heatwave", b"hairband", b"crackhead", b"screenshot"):
            with self.subTest(key=key):
                self.assertEqual(self.entries[key], b"N[]" + key)

    def test_person_and_abstract_endings(self):
        # the word it is made from may be one WordNet lacks ("glaciology")
        for key in (b"fraudster", b"creationist", b"folklorist", b"prehistorian", b"glaciologist"):
            with self.subTest(key=key):
                self.assertEqual(self.entries[key], b"N[H]" + key)
        self.assertEqual(self.entries[b"fraudsters"], b"n[]fraudsters\\fraudster\\")
        for key in (b"wobbliness", b"implacability", b"statism"):
            with self.subTest(key=key):
                self.assertEqual(self.entries[key], b"N[]" + key)

    def test_false_splits_and_other_parts_of_speech(self):
        # a split whose second part is spelled like an ending ("kinetic" +
        # "ally", "want" + "age"), whose first part is a prefix of the finder
        # or a word WordNet hardly met ("spat" + "hose", "cult" + "rate"),
        # or a word the speller gives no noun's flags ("surefire",
        # "dustproof", adjectives) is no compound; an agent noun in -er is
        # as often a device ("extender", "gritter") and is not entered
        for key in (b"kinetically", b"wantage", b"spathose", b"cultrate", b"prosector",
                    b"surefire", b"dustproof", b"extender", b"gritter"):
            with self.subTest(key=key):
                self.assertNotIn(key, self.entries)


if __name__ == "__main__":
    unittest.main()
