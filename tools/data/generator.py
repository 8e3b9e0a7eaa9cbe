"""The English generator's inflection rules for verbs, as the program applies
them to a base form: the -ing form, the past and the past participle.

The builder compares what these rules give with the real forms and stores
the forms that the rules would get wrong: an -ing form after '4' in the
variant of the analysis dictionary, the past and the participle in the form
dictionary."""

VOWELS = set("aeiouyAEIOUY")
NO_DOUBLE = ("ll", "ider", "efer", "imit", "iver")
VOWEL_PAIRS = ("ai", "ei", "ie", "oi", "ee", "ea", "ou", "oe", "oa", "oo", "ue", "ui", "eu", "au")


def cut(text):
    """The text before its first digit."""
    for i, c in enumerate(text):
        if c.isdigit():
            return text[:i]
    return text


def double_consonant(t):
    if not t or t.endswith(NO_DOUBLE):
        return t
    n = len(t)
    last = t[-1]
    if last == "l":
        return t + last
    if last in "lrntpmgb" and n > 2 and t[-2] in VOWELS and not t[:-1].endswith(VOWEL_PAIRS):
        return t + last
    return t


def stem_rule(t):
    if t.endswith("e") and len(t) > 1 and t[-2] not in "eo":
        return t[:-1]
    if t.endswith("-"):
        return t[:-1]
    return double_consonant(t)


def y_rule(t, not_after, ending):
    """Ends in 'y' after none of the given letters: the 'y' becomes the ending."""
    if t.endswith("y") and len(t) > 1 and t[-2] not in not_after:
        return t[:-1] + ending
    return None


def ing_form(text):
    t = cut(text)
    if "4" in text:
        return cut(text[text.index("4") + 1:])
    if t.endswith("g"):
        return t if t == "be" else stem_rule(t)
    return stem_rule(t) + "ing"


def past_form(text):
    """Tag V with tense 1, without a form entry."""
    t = cut(text)
    if t.endswith("a"):
        return t[:-1]
    if t.endswith(("ed", "ht")):
        return t
    if t.endswith("e"):
        return t + "d"
    y = y_rule(t, "aeo", "ied")
    if y:
        return y
    return stem_rule(t) + "ed"


def participle_form(text):
    """Tag E, without a form entry."""
    t = cut(text)
    if t.endswith(("ed", "one")) or t.endswith(("d", "t", "n")):
        return t
    if t.endswith("e"):
        return t + "d"
    y = y_rule(t, "aeo", "ied")
    if y:
        return y
    return stem_rule(t) + "ed"
