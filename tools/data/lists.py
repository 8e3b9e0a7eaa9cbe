"""The small lists the program reads beside its dictionaries: the words list,
the substitution list and the two prefix lists.

Their sources are words.txt, changes.txt and prefixes.txt in this folder
(lines beginning with '#' are remarks there).  The words list and the
substitution list are written with CR LF line ends, as the list reader
expects, and each must stay below 16000 bytes.  Every substitution is
checked against the American spelling dictionary: a substitution applies
anywhere inside a token, so no word that the dictionary accepts may change
unless it becomes another word of the dictionary (a second spelling of
itself)."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
LIST_LIMIT = 16000


def read_source(name):
    out = []
    with open(os.path.join(HERE, name), encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            out.append(line)
    return out


def parse_changes(lines):
    pairs = []
    for line in lines:
        key, eq, rep = line.partition("=")
        pairs.append((key, rep if eq else None))
    return pairs


_by_first = (None, 0, {})  # the pairs last indexed, their count, and the index


def _keys_by_first_letter(pairs):
    """The positions of the entries in list order, by the first letter of
    their key: only those can begin where that letter stands.  Kept for
    the list last asked about (the builder asks about one list for many
    thousand words)."""
    global _by_first
    if _by_first[0] is not pairs or _by_first[1] != len(pairs):
        index = {}
        for i, (key, _) in enumerate(pairs):
            if key:
                index.setdefault(key[0], []).append(i)
        _by_first = (pairs, len(pairs), index)
    return _by_first[2]


def change_word(pairs, text):
    """Applies the substitution list to a token the way the tokenizer does:
    at every position the first entry (in list order) whose key begins
    there wins; an entry without '=' deletes its key."""
    index = _keys_by_first_letter(pairs)
    out = []
    t = 0
    n = len(text)
    while t < n:
        start = 0
        while True:
            hit = None
            for i in index.get(text[t], ()):
                if i >= start and text.startswith(pairs[i][0], t):
                    hit = i
                    break
            if hit is None:
                out.append(text[t])
                t += 1
                break
            key, rep = pairs[hit]
            t += len(key)
            if rep is not None:
                out.append(rep)
                break
            if t >= n:
                break
            start = hit + 1
    return "".join(out)


def check_changes(pairs, speller, extra_words=()):
    """Problems of a substitution list: words it would turn into something
    that is not a word, keys that lead nowhere."""
    problems = []
    keys = {k for k, _ in pairs}
    for key, rep in pairs:
        if not key:
            problems.append("empty key")
        if rep is None:
            problems.append("%s: no replacement" % key)
    words = set(speller.lower) | set(extra_words)

    def is_word(w):
        return w in words or speller.accepts(w)

    for w in sorted(words):
        if w in keys:
            continue
        c = change_word(pairs, w)
        if c != w and not is_word(c):
            problems.append("%s would become %s" % (w, c))
    for key, rep in pairs:
        if rep is None:
            continue
        result = change_word(pairs, key)
        if result != rep:
            problems.append("%s becomes %s, not %s" % (key, result, rep))
        if rep and key != rep and not (speller.accepts_lower(rep.lower()) or speller.accepts(rep)):
            problems.append("%s: replacement %s is not a word" % (key, rep))
    return problems


def write_crlf(path, lines):
    data = "".join(line + "\r\n" for line in lines).encode("latin-1")
    if len(data) >= LIST_LIMIT:
        raise SystemExit("%s: %d bytes, the list reader takes less than %d" % (path, len(data), LIST_LIMIT))
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


def write_lists(out, speller, log, pairs, kept, carried):
    """Writes the small lists.  `pairs` is the parsed changes.txt, `kept` the
    pairs left in changes.cha (those whose spelling the dictionary does not
    carry as a key of its own), `carried` the keys under those spellings."""
    words = read_source("words.txt")
    n = write_crlf(os.path.join(out, "words.not"), words)
    log("words.not: %d words, %d bytes" % (len(words), n))

    changes = [line for line, pair in zip(read_source("changes.txt"), pairs) if pair in kept]
    problems = check_changes(kept, speller)
    # a spelling that the dictionary carries must reach it unchanged
    problems += ["%s would become %s" % (k, change_word(kept, k))
                 for k in sorted(carried) if change_word(kept, k) != k]
    if problems:
        for p in problems[:50]:
            log("changes.txt: " + p)
        raise SystemExit("changes.txt: %d problems" % len(problems))
    n = write_crlf(os.path.join(out, "changes.cha"), changes)
    log("changes.cha: %d substitutions, %d bytes" % (len(changes), n))

    with open(os.path.join(out, "prefde.pre"), "wb") as f:
        f.write(b"* Prefix list of the German finder.  The finder needs the file, but it\n"
                b"* is kept inert for English text: its one entry begins no English word,\n"
                b"* so the German split of an infinitive with \"zu\" never fires.\n"
                b"qqzq\n")
    prefixes = read_source("prefixes.txt")
    with open(os.path.join(out, "prefdeen.pre"), "wb") as f:
        f.write(b"* English prefixes: a prefix and the text that stands for it.  The finder\n"
                b"* strips one from a word it cannot find and looks the rest up; the first\n"
                b"* entry that begins the word wins, so longer prefixes come first.\n")
        for p in prefixes:
            f.write(p.encode("latin-1") + b"\n")
    log("prefdeen.pre: %d prefixes" % len(prefixes))
