"""Semantic grammar codes: the bits of a word's grammar block that say what
kind of thing or action it names (a person, an animal, food, to break, to
buy...), taken from WordNet's hierarchy through the classes of
semclasses.txt, and the code characters that set them."""

import collections
import os
import re
import wordnet


HERE = os.path.dirname(os.path.abspath(__file__))

# Groups of type letters whose code columns differ.
GROUP_OF = {}
for _c in "#NZnz\x89\x94":
    GROUP_OF[_c] = "nouns"
for _c in "ADadi\xad":
    GROUP_OF[_c] = "adjectives"
for _c in "BEFGJPUVXYefghpuvxy":
    GROUP_OF[_c] = "verbs"
for _c in "LMOQRSTmqrt\x92\xac":
    GROUP_OF[_c] = "others"
GROUPS = ["nouns", "adjectives", "verbs", "others"]
# The bit of a person (the class "person").
PERSON_BIT = (1, 10)

# Footwear is clothing (the table's shoes read both bits); the clothing bit.
FOOTWEAR = frozenset([(2, 27), (5, 30)])
CLOTHING_BIT = (5, 30)
# The concept table, whose word list of shoes names some footwear itself.
CONCEPTS = os.path.join(HERE, "..", "..", "rules", "tables", "concepts.txt")

# Characters that are signs or separators of the information text, never
# used as semantic codes.
RESERVED = set(b"$.-=%&|]\\[*/\n\r\t ")


class Bit:
    """A bit w.b of the grammar block."""

    def __init__(self, text):
        w, b = text.split(".")
        self.word, self.bit = int(w), int(b)

    def __repr__(self):
        return "%d.%d" % (self.word, self.bit)


def parse_bits(text):
    return tuple(int(x) for x in text.split("."))


class CodeTable:
    """Code character -> bits it sets, by group (from gramcodes.txt)."""

    def __init__(self, path=os.path.join(HERE, "gramcodes.txt")):
        self.table = {}
        # (bit, group, also) -> the character chosen for it, or None: the
        # rebuild asks the same question for most of its entries
        self._chosen = {}
        with open(path, encoding="ascii") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                cells = line.rstrip("\n").split("\t")
                code = int(cells[0], 16)
                self.table[code] = {}
                for g, cell in zip(GROUPS, cells[1:]):
                    if cell in ("-", "!"):
                        self.table[code][g] = cell
                    else:
                        self.table[code][g] = frozenset(parse_bits(x) for x in cell.split(","))

    def chars_for(self, bits, group, also=()):
        """Code characters that set the given bits in the group, one per bit.

        A character that sets just the bit is preferred; among those, one
        that sets the same bit (or nothing) in the groups named in `also`.
        Bits without such a character are left out."""
        out = []
        for bit in sorted(bits):
            best = self._char_for(bit, group, tuple(also))
            if best is not None:
                out.append(best)
        return bytes(out)

    def _char_for(self, bit, group, also):
        key = (bit, group, also)
        if key in self._chosen:
            return self._chosen[key]
        best, best_score = None, None
        for code, cols in self.table.items():
            if code in RESERVED:
                continue
            cell = cols[group]
            if cell in ("-", "!") or cell != frozenset([bit]):
                continue
            score = 0
            for g in also:
                other = cols[g]
                if other == cell:
                    score += 2
                elif other == "-":
                    score += 1
            if code < 0x80:
                score += 0.5   # plain ASCII where there is a choice
            if best_score is None or score > best_score:
                best, best_score = code, score
        self._chosen[key] = best
        return best


class SemClasses:
    def __init__(self, wn, path=os.path.join(HERE, "semclasses.txt")):
        self.wn = wn
        # (name, pos, set bits, cleared bits, [(synset key, depth, offset)]):
        # offset 1 for the kinds of a ~synset, which stand one level below
        # the synset named, not as anchors of their own
        self.classes = []
        self.problems = []
        with open(path, encoding="ascii") as f:
            for line in f:
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                t = line.split()
                name, pos = t[0], t[1]
                sets, clears, anchors = [], [], []
                for x in t[2:]:
                    if x[0].isdigit():
                        sets.append(parse_bits(x))
                    elif x[0] == "-" and x[1:2].isdigit():
                        clears.append(parse_bits(x[1:]))
                    else:
                        spec, _, depth = x.partition("/")
                        depth = int(depth) if depth else (1 if pos == "v" else 99)
                        # ~synset: the kinds below it, not the synset itself
                        below = spec.startswith("~")
                        try:
                            key = wn.find(spec[1:] if below else spec)
                        except KeyError:
                            self.problems.append("%s: no synset %s" % (name, spec))
                            continue
                        if not below:
                            anchors.append((key, depth, 0))
                        elif depth < 1:
                            self.problems.append("%s: %s reaches no kind" % (name, x))
                        else:
                            anchors.extend((h, depth - 1, 1) for h in wn.hyponyms(key))
                self.classes.append((name, pos, frozenset(sets), frozenset(clears), anchors))
        self._anchor_classes = {}
        for cls in self.classes:
            for a, depth, offset in cls[4]:
                self._anchor_classes.setdefault(a, []).append((cls, depth, offset))
        self._similar = self._adjective_heads()
        # an adjective of a country names a nationality
        by_name = {c[0]: c for c in self.classes}
        self._nationality = by_name.get("nationality")
        self._country = {a for a, _, _ in by_name["country"][4]} if "country" in by_name else set()
        self._person = wn.find("person.n.1")
        self._physical = wn.find("physical_entity.n.1")
        # the names of the speller, in lower case (set by the builder)
        self.name_words = frozenset()
        self._cache = {}
        # (lemma, pos) -> a word's main senses, its closeness and its bits:
        # the rebuild asks for each many times, and nothing changes them
        self._main = {}
        self._closeness = {}
        self._word_bits = {}
        self._thing_roots = None
        self._unmet_roots = None
        self._act = None
        self._synset = {}
        self._ancestors = {}
        self._inherited = {}
        self._hit_lists = {}      # synset key -> _hits(key)
        # the bit sets of the classes with more than one bit, by part of
        # speech, which a word must not get by adding up the bits of classes
        # of its own (a noun's classes are read against the noun classes:
        # football is a sport and a game, not "to play")
        sigs = {}
        for cls in self.classes:
            own = sigs.setdefault(cls[1], set())
            own.add(cls[2])
            for a, _, _ in cls[4]:
                own.add(self.inherited_bits(a))
        self._signatures = {p: sorted((s for s in ss if len(s) > 1), key=sorted)
                            for p, ss in sigs.items()}
        self._signatures[None] = sorted({s for ss in self._signatures.values() for s in ss}, key=sorted)

    def _adjective_heads(self):
        """Satellite adjective -> its head adjective synsets."""
        heads = {}
        for key, s in self.wn.synsets.items():
            if s.pos == "s":
                for sym, t, _ in s.pointers:
                    if sym == "&":
                        heads.setdefault(key, []).append(t)
        return heads

    def _hits(self, key):
        """The classes that reach a synset: (distance, class, anchor).  Asked
        for the same synsets again and again: kept, as a tuple."""
        found = self._hit_lists.get(key)
        if found is None:
            found = self._hit_lists[key] = tuple(self._find_hits(key))
        return found

    def _find_hits(self, key):
        pos = self.wn.synsets[key].pos
        if pos in ("n", "v"):
            dist = self.wn.ancestors(key)
        else:
            # an adjective and its head adjective
            dist = {key: 0}
            for h in self._similar.get(key, ()):
                dist.setdefault(h, 1)
        found = []
        for k, d in dist.items():
            for cls, depth, offset in self._anchor_classes.get(k, ()):
                if d <= depth:
                    found.append((d + offset, cls, k))
        if pos not in ("n", "v") and self._nationality and self._of_country(key):
            found.append((0, self._nationality, key))
        return found

    def _of_country(self, key):
        """An adjective of a country ("German", "French"): it pertains to a
        noun of the class of countries."""
        for t in self.wn.pointer_targets(key, ("\\",)):
            if self.wn.synsets[t].pos == "n" and \
                    any(a in self._country for a in self.wn.ancestors(t)):
                return True
        return False

    def inherited_bits(self, key):
        """The bits a synset inherits from all its classes, from the most
        general to the nearest, each setting and clearing its bits: what an
        anchor of a noun class stands for (a flower is a plant)."""
        if key in self._inherited:
            return self._inherited[key]
        bits = set()
        hits = self._hits(key)
        if self.wn.synsets[key].pos != "n":
            # the verb and adjective classes name all their bits: an anchor
            # stands for its own classes only (to find is not to get, though
            # WordNet puts one sense of find below get)
            hits = [h for h in hits if h[2] == key]
        for d, cls, _ in sorted(hits, key=lambda x: -x[0]):
            bits |= cls[2]
            bits -= cls[3]
        self._inherited[key] = frozenset(bits)
        return self._inherited[key]

    def synset_bits(self, key):
        """The bits of one synset.  The nearest class comes first with what
        its anchor inherits; a class farther up adds its bits unless its
        anchor is above that of a nearer class (then it is inherited
        already, or cleared), and unless its bits would add up with those before into the bits of a
        class that neither has (see combines)."""
        if key in self._cache:
            return self._cache[key]
        if self.wn.synsets[key].pos == "n" and self.wn.is_instance(key) and \
                self._person in self.wn.ancestors(key):
            # a named person is a person; the roles of the famous bearer
            # of a name (a queen, a writer) do not pass to the name
            self._cache[key] = frozenset([PERSON_BIT])
            return self._cache[key]
        found = sorted(self._hits(key), key=lambda x: x[0])
        anchors, cleared, parts = [], set(), []
        for d, cls, anchor in found:
            if any(anchor == a or anchor in self._anchor_ancestors(a) for a in anchors):
                continue
            add = frozenset(self.inherited_bits(anchor) - cleared)
            if add and self.combines(parts + [add], self.wn.synsets[key].pos):
                continue
            anchors.append(anchor)
            if add:
                parts.append(add)
            cleared |= cls[3]
        bits = frozenset().union(*parts) if parts else frozenset()
        self._cache[key] = bits
        return bits

    def closeness(self, lemma, pos):
        """0 where one of a word's main senses is itself an anchor of a class
        (the word names the class: "break", "force"), else 1."""
        key = (lemma, pos)
        if key not in self._closeness:
            self._closeness[key] = 1
            for k in self.main_senses(lemma, pos):
                if any(d == 0 for d, _, _ in self._hits(k)):
                    self._closeness[key] = 0
                    break
        return self._closeness[key]

    def _anchor_ancestors(self, anchor):
        if anchor not in self._ancestors:
            pos = self.wn.synsets[anchor].pos
            self._ancestors[anchor] = set(self.wn.ancestors(anchor)) - {anchor} if pos in ("n", "v") else set()
        return self._ancestors[anchor]

    def combines(self, parts, pos=None):
        """Whether the bits of several parts (the classes of one synset, the
        senses of a word, its readings) together carry the bits of a class
        that no part carries alone: the concept rules would read a third
        meaning into them (find and get make keep).  The classes are those
        of the part of speech (n, v, a), or of all where the parts are
        readings of several."""
        union = frozenset().union(*parts)
        for sig in self._signatures[{"s": "a", "r": "a"}.get(pos, pos)]:
            if sig <= union and not any(sig <= p for p in parts):
                return True
        return False

    def unite(self, parts, pos=None):
        """The bits of several parts in order of importance: a part that
        would combine with those before it into another class's bits is
        left out."""
        kept = []
        for p in parts:
            p = frozenset(p)
            if not p:
                continue
            if self.combines(kept + [p], pos):
                continue
            kept.append(p)
        return frozenset().union(*kept)

    def main_senses(self, lemma, pos):
        """The senses that decide a word's classes: its first sense, and any
        other sense used at least half as often as the first.  A sense
        written with a capital (a name: "Pole", a native of Poland) counts
        only where the first sense is one too, and not where the name comes
        first only for want of counts (see WordNet.common_before_name): a
        common noun does not take the codes of a name spelled like it."""
        key = (lemma, pos)
        if key not in self._main:
            self._main[key] = self._main_senses(lemma, pos)
        return list(self._main[key])

    def _main_senses(self, lemma, pos):
        senses = self.wn.senses(lemma, pos)
        if not senses:
            return []
        if not self.capitalised(lemma, senses[0]) or (pos == "n" and self.common_before_name(lemma)):
            senses = [k for k in senses if not self.capitalised(lemma, k)]
        first = self.wn.count(lemma, senses[0])
        out = [senses[0]]
        if first > 0:
            for k in senses[1:]:
                c = self.wn.count(lemma, k)
                if c >= 3 and c * 2 >= first:
                    out.append(k)
        return out

    def capitalised(self, lemma, key):
        return self.wn.written_capitalised(lemma, key)

    def common_before_name(self, lemma):
        """A noun whose first sense is a name only for want of counts (see
        WordNet.common_before_name), or whose every sense written with a
        capital is a person WordNet names and its tagged texts never met
        (the writer Stoker, the cricketer Shearer) or a synset headed by
        another word and never met (a nickname: "Badger" of Wisconsinite,
        "Wolverine" of Michigander, "Colonel Blimp", "Gymnasium" of a
        secondary school), beside a first sense in lower case that has a
        class: the word in text is the common noun ("stoker", "shearer",
        "kingmaker", "wolverine", "blimp", "gymnasium").  Not a name of the speller (see
        name_words: "Smith", "Barber", "Perry" are surnames in running
        text) nor a given name ("Martin", "Peter")."""
        if self.wn.common_before_name(lemma):
            return True
        senses = self.wn.senses(lemma, "n")
        if len(lemma) < 3 or not senses or not self.capitalised(lemma, senses[0]) \
                or lemma in self.name_words or lemma in self.wn.given_names():
            return False
        common = [k for k in senses if not self.capitalised(lemma, k)]
        return bool(common) and bool(self.synset_bits(common[0])) \
            and (self.unmet_persons_only(lemma) or self.unmet_names_of_another(lemma)
                 or self.unmet_capitals_of_lower_word(lemma))

    def unmet_capitals_of_lower_word(self, lemma):
        """Every sense of the noun written with a capital is a people, a
        kind of person or a language, no one WordNet names, that the tagged
        texts never met, and the speller writes the word in small letters
        only (it is no name of the speller): a people that shares a dish's
        name ("Quiche" and a quiche, "Tyke" and a tyke) comes first for want
        of counts, and the word in text is the common noun.  Not a named
        place or person nor a genus ("Hippo" the town, "Cola" the genus),
        whose name stands in titles and brands ("Jolt Cola")."""
        return all(not self.wn.count(lemma, k) and not self.wn.is_instance(k)
                   and self.wn.synsets[k].lexfile in self.PEOPLE_FILES
                   for k in self.wn.senses(lemma, "n") if self.capitalised(lemma, k))

    # WordNet's files of persons and of communication (a people's language)
    PEOPLE_FILES = frozenset((18, 10))

    def unmet_persons_only(self, lemma):
        """Every sense of the noun written with a capital is a person WordNet
        names that its tagged texts never met (Pancho Villa, the writer
        Stoker)."""
        return all(self.wn.is_instance(k) and not self.wn.count(lemma, k) and self._person in self.wn.ancestors(k)
                   for k in self.wn.senses(lemma, "n") if self.capitalised(lemma, k))

    def unmet_names_of_another(self, lemma):
        """Every sense of the noun written with a capital is a synset headed
        by another word, which the tagged texts never met under this one
        ("Badger" in the synset of Wisconsinite)."""
        return all(not self.wn.count(lemma, k) and wordnet.normalize(self.wn.synsets[k].words[0][0]) != lemma
                   for k in self.wn.senses(lemma, "n") if self.capitalised(lemma, k))

    def word_bits(self, lemma, pos):
        """The bits of a word's main senses, the most frequent first (see
        unite)."""
        key = (lemma, pos)
        if key not in self._word_bits:
            self._word_bits[key] = self._bits_of_word(lemma, pos)
        return self._word_bits[key]

    def _bits_of_word(self, lemma, pos):
        senses = self.main_senses(lemma, pos)
        if pos == "n":
            machine = (self.machine_over_person(lemma) or self.animal_over_figurative_person(lemma)
                       or self.agent_over_substance(lemma) or self.topic_over_unmet_first(lemma)
                       or self.kinds_over_rare_first(lemma) or self.sense_met_under_other_words(lemma)
                       or self.own_name_over_longer_name(lemma))
            if machine:
                senses = [machine]
        # a sense that is itself an anchor of a class before the others
        senses = sorted(senses, key=lambda k: (not any(d == 0 for d, _, _ in self._hits(k)),
                                               senses.index(k)))
        bits = self.unite([self.synset_bits(k) for k in senses], pos)
        if pos == "n":
            animal = self.animal_of_its_flesh(lemma)
            if animal:
                bits = self.unite([animal, bits], pos)
        if pos == "n" and FOOTWEAR <= bits and self.shoes_by_word_list(lemma):
            # the table's word list of shoes prints this word already: the
            # clothing bit would print the line a second time
            bits = bits - {CLOTHING_BIT}
        if not bits and pos == "n":
            bits = (self.plant_of_its_product(lemma)
                    or self.anchored_thing_sense(lemma) or self.unmet_thing_sense(lemma)
                    or self.felt_state_sense(lemma) or self.noun_of_verb_of_one_class(lemma)
                    or self.unite([self.act_of_verb(lemma, k) for k in senses], pos)
                    or self.class_of_most_senses(lemma))
        if not bits and pos == "v":
            bits = self.unite([self.verb_of_act(lemma, k) for k in senses], pos)
        if not bits and pos == "v":
            bits = self.unmet_sense_of_same_parent(lemma, pos)
        if not bits and pos == "v":
            bits = self.sense_of_defining_parent(lemma)
        if not bits and pos == "v":
            bits = self.broader_sense_of_same_verb(lemma)
        if not bits and pos == "a" and senses:
            bits = self.adjective_of_feeling(lemma, self.main_senses(lemma, pos)[0])
        return bits

    def shoes_by_word_list(self, lemma):
        """Whether the concept table's word list of shoes names the word
        (or its plural): "shoe", "skate", "overshoe" (by the ending
        "-shoe").  Such footwear prints the line by the list; its codes
        leave out the clothing bit, so that it is not printed twice."""
        if not hasattr(self, "_shoe_words"):
            words, ends = set(), []
            with open(CONCEPTS, encoding="utf-8") as f:
                for line in f:
                    if line.startswith('- "shoes":'):
                        items = line.split(":", 1)[1].split(";", 1)[0]
                        for x in re.split(r"[,|]", items):
                            x = x.strip()
                            if x.startswith("-"):
                                ends.append(x[1:])
                            elif x:
                                words.add(x)
            self._shoe_words = (frozenset(words), tuple(ends))
        words, ends = self._shoe_words
        forms = (lemma, lemma + "s")
        return any(f in words or f.endswith(ends) for f in forms) if ends else \
            any(f in words for f in forms)

    def noun_of_verb_of_one_class(self, lemma):
        """The classes of the later sense of a noun that names what its verb
        does, where neither the noun nor the verb was met in WordNet's
        tagged texts (so that the order of the senses says nothing) and
        every sense of the verb shares one class: the word means that
        class as a verb whatever the sense, and the noun sense linked to
        it by derivation that has the class too is the same thing (of
        "waltz" the dance, not the music: an easy victory under
        walk-in first, the music, then the dance, beside to waltz, to
        dance a waltz)."""
        if self.wn.total_count(lemma, "n") or self.wn.total_count(lemma, "v"):
            return frozenset()
        verb = self.wn.senses(lemma, "v")
        if not verb:
            return frozenset()
        shared = frozenset.intersection(*[self.synset_bits(k) for k in verb])
        if not shared:
            return frozenset()
        for k in self.wn.senses(lemma, "n")[1:]:
            if self.capitalised(lemma, k):
                continue
            bits = self.synset_bits(k)
            if shared <= bits and any(t in verb for t, _, _ in self.wn.derived_forms(k, lemma)):
                return bits
        return frozenset()

    def animal_of_its_flesh(self, lemma):
        """The classes of the animal, for a noun whose first sense is the
        flesh of an animal eaten as food and a later sense that animal,
        where WordNet's tagged texts met neither (so that their order says
        nothing) and the word is no verb: the creature and its meat are
        named alike, and the word means both ("duckling", "squab",
        "capon", "partridge" a bird; "lobster", "mussel", "squid" an
        animal; a fish's food sense is a fish already).  The animal comes
        before the food, and alone where the two would add up to another
        class (a duckling's poultry and a bird).  A met word keeps the
        senses its counts give ("chicken", both met)."""
        senses = self.wn.senses(lemma, "n")
        if len(senses) < 2 or self.wn.total_count(lemma, "n") > 0 or self.wn.senses(lemma, "v"):
            return frozenset()
        if not self.below_any(senses[0], self.FOODS):
            return frozenset()
        animal = self.synset("animal.n.1")
        for k in senses[1:]:
            if not self.capitalised(lemma, k) and animal in self.wn.ancestors(k):
                return self.synset_bits(k)
        return frozenset()

    # The roots of the senses that are food.
    FOODS = ("food.n.1", "food.n.2")

    def synset(self, spec):
        """The synset named 'lemma.pos.N', looked up once."""
        k = self._synset.get(spec)
        if k is None:
            k = self._synset[spec] = self.wn.find(spec)
        return k

    def below_any(self, k, specs):
        """Whether synset k lies below (or is) one of the synsets named."""
        ancestors = self.wn.ancestors(k)
        return any(self.synset(spec) in ancestors for spec in specs)

    def class_of_most_senses(self, lemma, apart=False):
        """The class that more than half of a noun's senses written in small
        letters share (two at least), where its main senses have none: the
        word means it in most of its uses whichever sense WordNet's tagged
        texts met first ("age" how long something has existed, four of its
        five senses times; "verse" a line of poetry, two of three senses
        writing; "operator" a mathematical symbol, four of five persons).  Not for a word written with a
        capital first (a name's senses are its bearers), nor where the word
        is also a verb none of whose senses shares the class, unless the
        tagged texts met the noun ten times as often as the verb and ten
        times at least ("age"): the entry serves the verb's forms, which
        would take the noun's class ("braked" a plant, "pounding" money of
        the pound, seven of whose twelve senses are units of money)."""
        senses = self.wn.senses(lemma, "n")
        if not senses or self.capitalised(lemma, senses[0]):
            return frozenset()
        senses = [k for k in senses if not self.capitalised(lemma, k)]
        # Where the tagged texts met the first sense at most twice, so that
        # its order says little, a class that several senses share beneath
        # narrower classes counts too ("fireman"); a first sense met more
        # often ("page" of a book, beside three kinds of attendant) keeps
        # the plain count of senses with the same bits.
        bits, n = self.shared_class(senses, self.wn.count(lemma, senses[0]) <= 2)
        if n < 2 or 2 * n <= len(senses):
            return frozenset()
        # The entry of a noun and a verb serves the verb's forms too
        # ("pounding" of pound): a class that no sense of the verb shares
        # would be read in every use of the verb.
        # (apart: for the noun's reading apart from the verb's, which the
        # concept rules read only where the sentence makes the word a noun)
        verb = self.wn.senses(lemma, "v")
        if verb and not apart and not any(bits & self.synset_bits(k) for k in verb) and \
                self.wn.total_count(lemma, "n") < 10 * max(1, self.wn.total_count(lemma, "v")):
            return frozenset()
        return bits

    def shared_class(self, senses, inclusive=True):
        """The bits that most of the senses share, with the number of senses
        that have them: the bits of a sense, or the bits two senses have in
        common, counted in every sense that holds them, so that a person
        shares the person class with a worker and a player ("fireman": the
        stoker, the relief pitcher, the firefighter).  The most senses win,
        then the most bits, then the earliest.  Not inclusive: the senses
        with the same bits alone are counted."""
        sets = [self.synset_bits(k) for k in senses]
        sets = [b for b in sets if b]
        candidates = list(dict.fromkeys(sets + [a & b for i, a in enumerate(sets)
                                                for b in sets[i + 1:] if a & b and inclusive]))
        best, best_n = frozenset(), 0
        for c in candidates:
            n = sum(1 for b in sets if (c <= b if inclusive else c == b))
            if n > best_n or (n == best_n and len(c) > len(best)):
                best, best_n = c, n
        return best, best_n

    # --- an agent noun that names a machine too ---------------------------------

    def _kinds(self, key):
        """The number of synsets below a synset, at every depth."""
        return len(self._kind_set(key))

    def _kind_set(self, key):
        """The synsets below a synset, at every depth."""
        if not hasattr(self, "_kind_sets"):
            self._kind_sets = {}
        seen = self._kind_sets.get(key)
        if seen is None:
            seen, stack = set(), [key]
            while stack:
                for h in self.wn.hyponyms(stack.pop()):
                    if h not in seen:
                        seen.add(h)
                        stack.append(h)
            self._kind_sets[key] = seen
        return seen

    def machine_over_person(self, lemma):
        """The device sense of an agent noun in -er or -or that WordNet lists
        first as a person and later as a machine or a device ("printer",
        "calculator", "excavator", "harvester"), where its tagged texts never
        met any sense, so that the order of the senses says nothing, and the
        device has a class and more kinds below it in WordNet than the person
        (laser, inkjet and line printers against the few trades of printing):
        the kinds show which thing is talked of.  A person with as many kinds
        or more stays ("trainer", "broadcaster", "server").  None where the
        counts exist (they decide: "planner", "viewer", "speaker"), where
        no device wins, or where more senses are persons than devices."""
        if not lemma.endswith(("er", "or")) or " " in lemma:
            return None
        senses = self.wn.senses(lemma, "n")
        if len(senses) < 2 or any(self.wn.count(lemma, k) for k in senses) or \
                self.capitalised(lemma, senses[0]):
            return None
        if not hasattr(self, "_device"):
            self._device = self.wn.find("device.n.1")
        if self._person not in self.wn.ancestors(senses[0]):
            return None
        persons = [k for k in senses if self._person in self.wn.ancestors(k)]
        person = max(self._kinds(k) for k in persons)
        devices = [k for k in senses[1:] if self._device in self.wn.ancestors(k) and self.synset_bits(k)]
        # a word that names people in more senses than devices is a person
        # ("striker": a forward, one on strike, a hitter, a naval trainee,
        # against the part of a gunlock; "timekeeper")
        if not devices or len(persons) > len(devices):
            return None
        best = max(devices, key=lambda k: (self._kinds(k), -senses.index(k)))
        return best if self._kinds(best) > person else None

    # --- a sense that WordNet divides into kinds, over a rare first one ---------

    # how many kinds below a sense, named after the word ("claw hammer",
    # "sledgehammer"), show it is the one in use where no sense was met
    NAMED_KINDS = 3
    # WordNet's lexicographer files of foods and of animals
    FOOD_FILE = 13
    ANIMAL_FILE = 5
    # how many kinds below a sense tied in the counts with a first sense
    # that has none show it is the one in use
    TIED_KINDS = 5

    def _named_kinds(self, lemma, key):
        """The kinds below a sense (at every depth) whose name is a compound
        headed by the word: "claw hammer", "sledgehammer", "rumrunner"."""
        n = 0
        for h in self._kind_set(key):
            for w, _ in self.wn.synsets[h].words:
                w = wordnet.normalize(w).replace("-", " ")
                if w != lemma and w.endswith(lemma):
                    n += 1
                    break
        return n

    def own_name_over_longer_name(self, lemma):
        """The sense a noun names under its own name, where its first sense
        is a synset headed by a longer name that holds the word, of which
        the word is a short form ("dolphin" of the dolphinfish before the
        dolphin, "scooter" of the water scooter before the scooter,
        "fodder" of cannon fodder, "assassination" of character
        assassination, "blitz" of a safety blitz), and WordNet's tagged
        texts met neither the noun nor its verb (the order of the senses
        says nothing then).  The senses headed by the word itself, not
        written with a capital, must agree on their class: where they do
        not ("mole" the sauce, the spy, the animal), none of them is
        chosen."""
        if self.wn.total_count(lemma, "n") or self.wn.total_count(lemma, "v"):
            return None
        senses = self.wn.senses(lemma, "n")
        main = self.main_senses(lemma, "n")
        if len(senses) < 2 or not main or self.capitalised(lemma, main[0]):
            return None

        def head(k):
            return wordnet.normalize(self.wn.synsets[k].words[0][0])

        longer = head(main[0])
        if longer == lemma or lemma not in longer:
            return None
        own = [k for k in senses if k != main[0] and head(k) == lemma and not self.capitalised(lemma, k)
               and self.synset_bits(k)]
        if not own or len({self.synset_bits(k) for k in own}) > 1:
            return None
        return own[0]

    def sense_met_under_other_words(self, lemma):
        """The sense of a noun that WordNet's tagged texts met most often
        under the other words of its synset, where they never met the noun
        under this word at all (so that the order of its senses says
        nothing): "scruple" a qualm (met under qualm and misgiving) before
        the apothecary's weight, "estimation" an estimate before an
        appraisal's document, "option" the act of choosing before the
        contract, "habitation" a dwelling.  The synset must have been met
        four times or more (one met three times is nearly as rare as one
        never met: the magnate of "baron", the move of "relocation"), and
        more than twice as often as the first sense's; it must have a class other than the first's, and neither
        it nor the first may be a name (New Mexico beside the abbreviation
        "nm"; "Skinner" the actor, a surname of the speller, before the
        trade, "Chancellor" of the Exchequer before a head of state).  Left out: a noun
        whose verb WordNet's texts met (the entry serves the verb, whose
        forms would read the noun's new class: "snatched" a body part)."""
        if self.wn.total_count(lemma, "n") or self.wn.total_count(lemma, "v"):
            return None
        senses = self.wn.senses(lemma, "n")
        main = self.main_senses(lemma, "n")
        if len(senses) < 2 or not main:
            return None

        def met(k):
            return sum(self.wn.count(wordnet.normalize(w), k) for w, _ in self.wn.synsets[k].words)

        first = main[0]
        best = max(senses, key=met)
        if best == first or met(best) < 4 or met(best) <= 2 * met(first) or \
                self.capitalised(lemma, best) or self.capitalised(lemma, first):
            return None
        if self.below_any(best, self.BEINGS_AND_PARTS) and \
                any(self.below_any(k, self.MADE_THINGS) for k in senses if k != best):
            # a noun that names a made thing or a food does not give way to
            # a person or a part of the body: that is a figure of speech met
            # under a plain word of its synset ("mug" a fool, "knocker" a
            # breast, "shaver" a child, "crumb" a rotter)
            return None
        bits = self.synset_bits(best)
        if not bits or bits == self.synset_bits(first):
            return None
        return best

    MADE_THINGS = ("artifact.n.1", "food.n.1", "food.n.2")
    BEINGS_AND_PARTS = ("person.n.1", "body_part.n.1")

    def kinds_over_rare_first(self, lemma):
        """A later sense of a noun that WordNet divides into kinds, over a
        first sense met at most twice in its tagged texts that has no kinds
        below it: a narrow sense of a trade or a figure of speech (the
        gun's hammer, a congregation as a flock, a fisherman as a trawler)
        beside the thing the language talks of and names its kinds after.
        Where the later sense was met as often as the first (once or
        twice: their order says nothing), five kinds below it decide
        (the hand tool "hammer", "flock" of birds, "malady" an illness,
        "founder" the person); where the later sense was never met and
        the first at most once, three kinds named after the word do (the
        "saw" with its hacksaw and bandsaw against the saying, the
        "canal" with its ship canal against a marking on Mars).  Of
        several such senses the one with the most kinds wins.  None where
        the sense has no class or the same bits as the first."""
        if " " in lemma:
            return None
        senses = self.wn.senses(lemma, "n")
        if len(senses) < 2 or self.capitalised(lemma, senses[0]):
            return None
        # the entry of a noun and a verb serves the verb's forms: a verb
        # met more often than the noun ("hop", "hook", "press") is the word
        # in use, and would read the noun's new class
        if self.wn.total_count(lemma, "v") > self.wn.total_count(lemma, "n"):
            return None
        senses = [k for k in senses if not self.capitalised(lemma, k)]
        if len(senses) < 2:
            return None
        first = senses[0]
        met = self.wn.count(lemma, first)
        if met > 2 or self._kinds(first):
            return None
        most = max(senses[1:], key=lambda k: (self._kinds(k), -senses.index(k)))
        if met and self.wn.count(lemma, most) == met and self._kinds(most) >= self.TIED_KINDS:
            best = most
        else:
            # Only a thing: a legal remedy ("injunction") or a decrease of
            # troops ("casualty") takes its kinds' names from a trade's terms.
            named = [(self._named_kinds(lemma, k), k) for k in senses[1:]
                     if met <= 1 and not self.wn.count(lemma, k)
                     and self._physical in self.wn.ancestors(k)]
            named = [(n, k) for n, k in named if n >= self.NAMED_KINDS]
            if not named:
                return None
            best = max(named, key=lambda x: (x[0], -senses.index(x[1])))[1]
        # a plant or an animal that is also eaten under its name, a fruit
        # ("strawberry", "cherry", "lime") or the flesh ("partridge",
        # "bream"): botany and zoology name the creature's kinds, the food
        # is talked of as much (see animal_of_its_flesh, plant_of_its_product)
        if self.wn.synsets[best].lexfile in (self.PLANT_FILE, self.ANIMAL_FILE) and \
                any(self.wn.synsets[k].lexfile == self.FOOD_FILE for k in senses):
            return None
        # a noun without a class beside a verb: the verb's forms carry the
        # verb's class themselves, and would read the noun's new one instead
        # ("flocked", "flocking" a bird in place of moving)
        if not self.synset_bits(first) and self.wn.senses(lemma, "v"):
            return None
        bits = self.synset_bits(best)
        return best if bits and bits != self.synset_bits(first) else None

    # --- an agent noun that names a substance of a trade first -----------------

    # WordNet's lexicographer files of substances and of plants
    SUBSTANCE_FILE = 27
    PLANT_FILE = 20

    def agent_over_substance(self, lemma):
        """The person an agent noun in -er or -or names as the doer of its
        verb ("builder", one who builds; "stripper", "moderator", "sealer",
        "wetter"), where WordNet lists first a substance of a trade under
        the same name (the builder added to a detergent, the moderator of a
        reactor, a paint stripper): the person is the noun's plain sense,
        the substance a term of that trade, which its tagged texts met in a
        text of the trade ("builder" eleven times, the person never).  The
        same where the first sense is a plant named for what it does, a term
        of gardening ("climber" the vine, "tiller" the shoot).  The
        person is a sense under the word's own name, linked by derivation to
        the verb the noun is made of.  None where a main sense is a person
        already, or where no such person has a class."""
        if not lemma.endswith(("er", "or")) or " " in lemma:
            return None
        senses = self.wn.senses(lemma, "n")
        if len(senses) < 2:
            return None
        # a preparation that WordNet files among made things, under a
        # substance ("cleaner": a cleansing agent, a formulation), is one too
        if self.wn.synsets[senses[0]].lexfile not in (self.SUBSTANCE_FILE, self.PLANT_FILE) and \
                not any(self.wn.synsets[h].lexfile == self.SUBSTANCE_FILE for h in self.wn.hypernyms(senses[0])):
            return None
        if any(self._person in self.wn.ancestors(k) for k in self.main_senses(lemma, "n")):
            return None
        for k in senses[1:]:
            s = self.wn.synsets[k]
            if self._person not in self.wn.ancestors(k) or s.words[0][0].lower() != lemma or \
                    not self.synset_bits(k):
                continue
            if any(t[0] == "v" and lemma.startswith(word.rstrip("e"))
                   for t, word, _ in self.wn.derived_forms(k, lemma)):
                return k
        return None

    # --- the sense that is a topic of WordNet's terms ---------------------------

    # how many terms must name a sense as their topic
    TOPIC_TERMS = 3

    def topic_members(self, key):
        """How many synsets WordNet files under a sense as their topic
        (chess: checkmate, gambit, castling...)."""
        return sum(1 for sym, _, _ in self.wn.synsets[key].pointers if sym == "-c")

    def topic_over_unmet_first(self, lemma):
        """The later sense of a noun whose senses WordNet's tagged texts
        never met (so that their order says nothing), where that sense is
        the topic of several of WordNet's terms and the first sense is the
        topic of none: "chess" (a grass first, the board game the topic of
        twenty-six terms), "fisticuffs", "softball", "zoology", "fable",
        "auction".  The terms show which of the two the language talks
        of.  None where no such sense has a class."""
        senses = self.wn.senses(lemma, "n")
        if len(senses) < 2 or " " in lemma or self.wn.total_count(lemma, "n") > 0:
            return None
        main = self.main_senses(lemma, "n")
        if not main or self.topic_members(main[0]):
            return None
        for k in senses[1:]:
            if k in main or self.capitalised(lemma, k):
                continue
            if self.topic_members(k) >= self.TOPIC_TERMS and self.synset_bits(k):
                return k
        return None

    # --- an animal's name used for a kind of person -----------------------------

    def animal_over_figurative_person(self, lemma):
        """The animal a noun names, where WordNet lists first a person that
        the word names only figuratively, as a synonym in the synset of
        another word ("whale" beside "giant", "skunk" beside "rotter",
        "shrimp" beside "runt", "gull" beside "chump"), met at most once
        in its tagged texts, so that the order says little, and a later
        sense is the animal under the word's own name.  The person stays
        where it is the word's own synset ("vixen", "shrew", "hog"), where
        it was met more often ("monarch"), where another main sense is no
        person, and for an agent noun in -er or -or, whose person is its
        plain sense ("searcher", "fisher", "monitor").  None where no
        animal wins."""
        if lemma.endswith(("er", "or")) or " " in lemma:
            return None
        senses = self.wn.senses(lemma, "n")
        if len(senses) < 2 or self.capitalised(lemma, senses[0]):
            return None
        first = senses[0]
        if self.wn.count(lemma, first) > 1 or self.wn.synsets[first].words[0][0].lower() == lemma:
            return None
        if not all(self._person in self.wn.ancestors(k) for k in self.main_senses(lemma, "n")):
            return None
        if not hasattr(self, "_animal"):
            self._animal = self.wn.find("animal.n.1")
        for k in senses[1:]:
            if self._animal in self.wn.ancestors(k) and not self.capitalised(lemma, k) and \
                    self.wn.synsets[k].words[0][0].lower() == lemma and self.synset_bits(k):
                return k
        return None

    # --- the act of a verb ------------------------------------------------------

    # the kinds of noun senses (WordNet's lexicographer files) that name an
    # act, a thought, a message, an event, a feeling, a process or a state:
    # not the agent ("driver"), nor a made thing or a group that the act
    # leaves behind ("building", "organization")
    ACT_FILES = frozenset((4, 9, 10, 11, 12, 22, 26))
    # endings that make a verb of a noun ("energy", "energize"): the noun
    # is not the act of such a verb
    VERB_ENDINGS = ("ize", "ise", "ify", "ate", "en")

    # verb classes whose bits the concept rules read as another thing on a
    # noun: to judge and to blame as law, playing music as an instrument,
    # opening as an entrance
    OTHER_FOR_NOUNS = frozenset(((2, 16), (4, 31), (3, 18)))
    # a verb sense met less than once in so many times the verb's first
    # sense is not the verb a reader knows
    RARE_VERB_SENSE = 20

    def act_of_verb(self, lemma, key):
        """The classes of the verb sense that a noun sense is the act or
        the state of, as WordNet links them ("disagreement" to "disagree",
        "assistance" to "assist", "belief" to "believe"): of the verb senses
        linked to it, the one WordNet lists first decides, and only where
        WordNet's tagged texts met it at least once in twenty times the
        verb's first sense (the verb as a reader knows it: "attention" is
        linked to "attend" as to give heed, which WordNet files under
        listening and met once beside 84 times of being present).  A noun
        spelled as its verb names the verb's act only where the sense is a
        human act ("war", "glance"): a name, a rule, a sample or a fire is
        not the act of naming, ruling, sampling or firing.  A degree ("the
        extent of it") is no state of the verb's act."""
        if self.wn.synsets[key].lexfile not in self.ACT_FILES:
            return frozenset()
        if self._act is None:
            self._act = self.wn.find("act.n.2")
            self._degree = self.wn.find("degree.n.2")
        above = self.wn.ancestors(key)
        if self._degree in above:
            return frozenset()
        verbs = [(number, i, t, word) for i, (t, word, number) in enumerate(self.wn.derived_forms(key, lemma))
                 if t[0] == "v" and not (len(word) > len(lemma) and word.endswith(self.VERB_ENDINGS))
                 and (word != lemma or self._act in above)]
        if not verbs:
            return frozenset()
        _, _, verb, word = min(verbs)
        if self.wn.count(word, verb) * self.RARE_VERB_SENSE < self.wn.count(word, self.wn.senses(word, "v")[0]):
            return frozenset()
        bits = self.synset_bits(verb)
        if bits & self.OTHER_FOR_NOUNS:
            return frozenset()
        return bits

    # what many verbs of other kinds are linked to in passing, as their
    # result rather than their act: a change ("satisfy", "switch"), a
    # thought ("mean", "advise", "derive"), a writing ("confess", "spell",
    # "post") or a memory ("identify")
    RESULTS = ("change.n.1", "thought.n.1", "written_communication.n.1", "memory.n.1")
    # the verbs that name a feeling (WordNet's verbs of emotion, and of
    # cognition: "astonish", "amaze"); "tend" and "incline", stative verbs,
    # are linked to a tendency, which WordNet files under feelings
    FEELING_VERBS = frozenset((31, 37))
    _results = None

    def verb_signatures(self):
        """The bit sets of the verb classes."""
        if not hasattr(self, "_verb_sigs"):
            self._verb_sigs = frozenset(cls[2] for cls in self.classes if cls[1] == "v")
        return self._verb_sigs

    def verb_of_act(self, lemma, key):
        """The class of the act, thought, message, event, feeling, process
        or state that WordNet links a verb sense to as its derivationally
        related noun ("resent" and "resentment", "predict" and "prediction",
        "chat" and a chat), for a verb whose main senses have none: the
        converse of act_of_verb.  Only where the noun's bits are those of a
        verb class, so that the concept rules read them on the verb as the
        verb of that kind (a feeling is to feel, a thought to think, a sound
        to sound, a message to talk); not an agent ("hirer"), a made thing
        ("sterilizer") or a time ("incubation"), and only a main sense of
        the noun, as a reader knows it ("operate" is linked to a rare sense
        of "operation", the work of a business; "commit" to "commission"
        as the committing of a crime).  Of the linked nouns the one WordNet
        met most often in its tagged texts decides."""
        if self._results is None:
            self._results = {self.inherited_bits(self.wn.find(spec)) for spec in self.RESULTS}
            self._feeling = self.inherited_bits(self.wn.find("feeling.n.1"))
        feeling_verb = self.wn.synsets[key].lexfile in self.FEELING_VERBS

        def accept(bits):
            return bits in self.verb_signatures() and bits not in self._results and \
                (bits != self._feeling or feeling_verb)
        return self._linked_noun_bits(key, lemma, self.ACT_FILES, accept) or \
            self.linked_noun_of_same_class(key, lemma, accept)

    def linked_noun_of_same_class(self, key, lemma, accept):
        """The bits of a later sense of a noun that WordNet links to the
        verb sense, where they are the noun's own bits, those of its main
        senses: to hoot is linked to a hoot as a cry of contempt, a rarer
        sense than the owl's cry, and both are sounds ("declaim" and a
        declamation, "scare" and a scare, "supplicate").  The word as a
        reader knows it has that class whichever sense the link names.
        Only the nouns of verb_of_act's files whose bits it accepts."""
        found = []
        for t, word, number in self.wn.derived_forms(key, lemma):
            if t[0] != "n" or self.wn.synsets[t].lexfile not in self.ACT_FILES:
                continue
            bits = self.synset_bits(t)
            if bits and bits == self.word_bits(word, "n") and accept(bits):
                found.append((-self.wn.count(word, t), number, word, bits))
        return min(found)[3] if found else frozenset()

    def _linked_noun_bits(self, key, lemma, files, accept):
        """The bits of the main noun sense, of a lexicographer file in
        files, that WordNet links to the sense key as its derivationally
        related form and whose bits accept takes; of several, the one met
        most often in the tagged texts.  None: an empty set."""
        found = []
        for t, word, number in self.wn.derived_forms(key, lemma):
            if t[0] != "n" or self.wn.synsets[t].lexfile not in files or \
                    t not in self.main_senses(word, "n"):
                continue
            bits = self.synset_bits(t)
            if bits and accept(bits):
                found.append((-self.wn.count(word, t), number, word, bits))
        return min(found)[3] if found else frozenset()

    # the nouns of a feeling or of a state of mind
    FEELING_FILES = frozenset((12, 26))

    def adjective_of_feeling(self, lemma, key):
        """The class of the feeling that WordNet links an adjective's first
        sense to as its derivationally related noun ("eager" and
        "eagerness", "uneasy", "enthusiastic", "shy", "morose",
        "optimistic"), for an adjective without a class, where the noun's
        bits are those of an adjective class: the concept rules read them on
        the adjective as an emotional one.  Only the first sense, and a main
        sense of the noun: "close" is intimate in its second sense, linked
        to closeness as a feeling, but near in its first."""
        if not hasattr(self, "_adjective_sigs"):
            self._adjective_sigs = frozenset(cls[2] for cls in self.classes if cls[1] == "a")
        return self._linked_noun_bits(key, lemma, self.FEELING_FILES, lambda bits: bits in self._adjective_sigs)

    # --- a thing the first sense hides ---------------------------------------

    # what a hidden sense may be: a made thing, a food, a place or an
    # organization (an airline, after the hose)
    THING_ROOTS = ("artifact.n.1", "food.n.1", "food.n.2", "location.n.1", "organization.n.1")

    def anchored_thing_sense(self, lemma):
        """The classes of a later sense of a noun whose main senses have
        none, where WordNet's tagged texts met the first sense at most
        twice (so that the order of its senses says little) and the later
        sense is itself the anchor of a class of things, foods, places or
        organizations: "cake" (a block of soap first, the dessert later),
        "flat" (a plain first, the apartment later), "kingdom" (a domain
        first), "airline" (a hose first, the business later)."""
        main = self.main_senses(lemma, "n")
        if not main or self.wn.count(lemma, main[0]) > 2:
            return frozenset()
        if self._thing_roots is None:
            self._thing_roots = set()
            for spec in self.THING_ROOTS:
                try:
                    self._thing_roots.add(self.wn.find(spec))
                except KeyError:
                    self.problems.append("no synset %s" % spec)
        for k in self.wn.senses(lemma, "n")[1:]:
            if k in main or self.capitalised(lemma, k):
                continue
            if not any(cls[1] == "n" and not offset for cls, _, offset in self._anchor_classes.get(k, ())):
                continue
            if self._thing_roots & set(self.wn.ancestors(k)):
                return self.synset_bits(k)
        return frozenset()

    def plant_of_its_product(self, lemma):
        """The classes of the plant a noun names, where WordNet lists first
        what the plant yields (its wood, bark, stems or dye) and that sense
        has no class: "oak" (the wood met 3 times, the tree once), "maple",
        "birch", "yew", "larch", "bamboo".  The word names the plant whose
        product it is.  Only where WordNet's tagged texts met the plant, or
        no sense at all: "mahogany", met twice as the wood and never as the
        tree, is the wood in use ("mahogany wardrobes"); and not where a
        sense is a food or a fruit, which the word means as often as the
        plant ("cherries", "chestnuts", "pecan")."""
        senses = [k for k in self.wn.senses(lemma, "n") if not self.capitalised(lemma, k)]
        if len(senses) < 2:
            return frozenset()
        if not self.below_any(senses[0], ("plant_material.n.1",)):
            return frozenset()
        if any(self.below_any(k, self.FOODS + ("fruit.n.1",)) for k in senses):
            return frozenset()
        met = self.wn.total_count(lemma, "n") > 0
        plant = self.synset("plant.n.2")
        for k in senses[1:]:
            if plant in self.wn.ancestors(k):
                bits = self.synset_bits(k)
                if bits:
                    return bits if self.wn.count(lemma, k) > 0 or not met else frozenset()
        return frozenset()

    # the lexicographer files of attributes (traits) and of states
    STATE_FILES = frozenset((7, 26))

    def felt_state_sense(self, lemma):
        """The feeling of a noun whose main sense is a state or a trait
        without a class, and whose next sense is that state as felt:
        "misery" (a state of ill-being, then a feeling of intense
        unhappiness), "impatience", "serenity", "cheerfulness",
        "esteem", "guilt", "torment".  Only the sense right after the
        first, and only a feeling (the class of feeling.n.1 alone): a
        later or more remote sense is seldom what the word means ("thing"
        as a persistent desire, "distance" as a personal withdrawal)."""
        main = self.main_senses(lemma, "n")
        senses = [k for k in self.wn.senses(lemma, "n") if not self.capitalised(lemma, k)]
        if not main or len(senses) < 2 or main[0] != senses[0] or \
                self.wn.synsets[main[0]].lexfile not in self.STATE_FILES:
            return frozenset()
        if self._feeling_bits is None:
            self._feeling_bits = self.inherited_bits(self.wn.find("feeling.n.1"))
        bits = self.synset_bits(senses[1])
        return bits if bits == self._feeling_bits else frozenset()

    _feeling_bits = None

    # what a later sense of a noun never met may be: a made thing or a food
    UNMET_ROOTS = ("artifact.n.1", "food.n.1", "food.n.2")
    # what a first sense is that a reader meets as it is: a made thing, a
    # food, a creature, a weather or a mass of rock or ice
    MET_AS_IT_IS = UNMET_ROOTS + ("organism.n.1", "phenomenon.n.1", "geological_formation.n.1")

    # How often at most WordNet's tagged texts may have met a noun whose
    # later thing sense is taken: one use says as little of the order of
    # its senses as none ("radiator": a radiating body met once, then the
    # heater and the car's radiator; "avenue" a line of approach, then the
    # road; "carton", "tapestry", "wafer", "insulation")
    MET_AT_MOST = 1

    def ing_of_verb(self, lemma):
        """Whether a noun in -ing is a form of a verb WordNet has ("bidding"
        of bid, "moulding" of mould, "paving" of pave)."""
        if not lemma.endswith("ing") or len(lemma) < 6:
            return False
        stem = lemma[:-3]
        bases = [stem, stem + "e"] + ([stem[:-1]] if stem[-1] == stem[-2] else [])
        return any(self.wn.senses(b, "v") for b in bases)

    def unmet_thing_sense(self, lemma, plural=False):
        """The classes of the first later sense that is a made thing or a
        food, for a noun that is no other part of speech, whose senses
        WordNet's tagged texts never met (so that their order says nothing)
        or met once in all (see MET_AT_MOST; not a combination nor the -ing
        noun of a verb then),
        whose main sense has no class and is an idea, a group, an act or a
        place, not a thing met as it is: "mansion" (an astrological house
        first), "gallery" (the spectators first), "van" (the vanguard
        first), "carrot" (the plant's root first); not "napkin" (the table
        linen first, a diaper later), "iceberg" (the lettuce later), nor a
        word with a sense of an animal or a person ("mole", "mink"), which
        took pet names before ("Kitty").  For the plural alone (plural),
        which is no other part of speech whatever its singular is, a
        singular that is an adjective or a verb too is no bar, where the
        later sense is a food and another sense the plant that bears it
        ("cherries": the wood first, the tree, the fruit, beside the
        adjective cherry); not a made thing of another word's adjective
        ("universals", "roundabouts", "musts")."""
        senses = self.wn.senses(lemma, "n")
        met = self.wn.total_count(lemma, "n")
        if (len(senses) < 2 or met > self.MET_AT_MOST
                or (not plural and any(self.wn.senses(lemma, p) for p in ("v", "a", "r")))):
            return frozenset()
        # a noun met once: not a combination, whose one use is mostly its
        # figure ("red herring", "trial balloon"), nor the -ing noun of a
        # verb, whose entry serves the verb's form ("bidding", "moulding")
        if met and (" " in lemma or self.ing_of_verb(lemma)):
            return frozenset()
        if self._unmet_roots is None:
            self._unmet_roots = {self.wn.find(spec) for spec in self.UNMET_ROOTS}
            self._met_as_it_is = {self.wn.find(spec) for spec in self.MET_AS_IT_IS}
            self._creatures = {self.wn.find(spec) for spec in ("animal.n.1", "person.n.1")}
            self._foods = {self.wn.find(spec) for spec in ("food.n.1", "food.n.2")}
            self._plant = self.wn.find("plant.n.2")
        if self._met_as_it_is & set(self.wn.ancestors(senses[0])):
            return frozenset()
        if any(self._creatures & set(self.wn.ancestors(k)) for k in senses):
            return frozenset()
        main = self.main_senses(lemma, "n")
        # a plural takes a food sense only where another sense is its plant
        bears = plural and any(self._plant in self.wn.ancestors(j) for j in senses)
        for k in senses[1:]:
            if k in main or self.capitalised(lemma, k):
                continue
            bits = self.synset_bits(k)
            if bits and self._unmet_roots & set(self.wn.ancestors(k)):
                if plural and not (bears and self._foods & set(self.wn.ancestors(k))):
                    continue
                return bits
        return frozenset()

    def unmet_sense_of_same_parent(self, lemma, pos):
        """The classes of the first later sense with a class of a verb whose
        senses WordNet's tagged texts never met (so that their order says
        nothing) and whose first sense has none, where the later sense is
        under the word's own name and its parent shares a word with the
        first sense's parent: the same meaning filed in two branches
        ("subdivide", to separate and to divide, only the second of them
        reaching a class; "disjoint", "underspend").  Not a sense under
        another word's name ("suckle" as breastfeed, "call forth" as
        raise), nor a noun ("soliloquy" as a speech, "abdication" as a
        document of resigning, whose later sense is another thing)."""
        senses = [k for k in self.wn.senses(lemma, pos) if not self.capitalised(lemma, k)]
        if len(senses) < 2 or self.wn.total_count(lemma, pos) > 0:
            return frozenset()
        parent_words = {l for h in self.wn.hypernyms(senses[0]) for l in self.wn.synsets[h].lemmas()}
        for k in senses[1:]:
            bits = self.synset_bits(k)
            if bits:
                if self.wn.synsets[k].lemmas()[0] == lemma and \
                        parent_words & {l for h in self.wn.hypernyms(k) for l in self.wn.synsets[h].lemmas()}:
                    return bits
                break
        return frozenset()

    def broader_sense_of_same_verb(self, lemma):
        """The classes of a later sense of a verb whose first main sense has
        none and lies, at any depth, below that later sense: the first
        sense is a narrower way of the verb's own broader meaning, which
        the word names too ("cram", to jam a space full, below to stuff,
        below to cram, to fill; "withstand" below to resist; "nominate"
        below to choose).  Only where the first sense holds at least two
        thirds of the verb's uses in WordNet's tagged texts, or none was
        met: a verb whose other senses are met nearly as often means them
        as often, and the broader sense would print its class for them
        too ("escape" to run away, 22 of 39 uses, beside to miss and to
        get off: "it did not escape her", no leaving).  Not a verb of
        several words: the finder joins "give in" and "send away" where
        the words only stand side by side ("the praise given in
        abundance", "a letter sent away"), and a combination's own sense
        keeps it apart from its first word (see verb_combination_codes)."""
        main = self.main_senses(lemma, "v")
        if not main or " " in lemma:
            return frozenset()
        total = self.wn.total_count(lemma, "v")
        if total and 3 * self.wn.count(lemma, main[0]) < 2 * total:
            return frozenset()
        above = set(self.wn.ancestors(main[0])) - {main[0]}
        for k in self.wn.senses(lemma, "v"):
            if k in above and self.synset_bits(k):
                return self.synset_bits(k)
        return frozenset()

    # --- a verb defined by the parent of another of its senses ---------------

    def genus_of_gloss(self, key):
        """The first word of a verb synset's definition, its genus: "put"
        of "put or introduce into something", "leave" of "leave (a job,
        post, or position) voluntarily".  Words in brackets and a leading
        "to" are passed over."""
        text = self.wn.synsets[key].gloss.split(";")[0]
        text = re.sub(r"\([^)]*\)", " ", text).split()
        if text and text[0] == "to":
            text = text[1:]
        return text[0] if text else None

    # How often at least, against the first main sense, WordNet's tagged
    # texts must meet the other sense: a sense barely met beside a common
    # first one is another meaning ("turn" as to grow into, 5 against 187).
    DEFINING_PARENT_SHARE = 4

    def sense_of_defining_parent(self, lemma):
        """The classes of a verb whose main senses have none, taken from its
        first other sense under its own name with a class whose parent is a
        main sense of the very verb that WordNet's definition of the first
        main sense begins with: the same meaning filed in two branches
        ("insert", to put or introduce into something, under attaching,
        beside "insert" under putting; "vacate", to leave a post, beside
        "vacate" under leaving), where the tagged texts met it at least a
        quarter as often as the first.  Not a sense under another word's name
        ("turn", to change orientation, beside "turn" in the synset of
        change_state), nor one met rarely beside the first ("turn" as to
        pass into a condition, under changing; "act" as to act on a stage,
        under performing).  Empty where no such sense exists."""
        main = self.main_senses(lemma, "v")
        if not main:
            return frozenset()
        genus = self.genus_of_gloss(main[0])
        if not genus or genus == lemma:
            return frozenset()
        genus_main = self.main_senses(genus, "v")
        for k in self.wn.senses(lemma, "v"):
            if k in main:
                continue
            bits = self.synset_bits(k)
            if bits and self.wn.synsets[k].lemmas()[0] == lemma and \
                    self.wn.count(lemma, k) * self.DEFINING_PARENT_SHARE >= self.wn.count(lemma, main[0]) and \
                    any(h in genus_main for h in self.wn.hypernyms(k)):
                return bits
        return frozenset()
