#!/usr/bin/env python3
"""Instructions a word by stage, from a callgrind profile of a run alone.

    python3 bench/stages.py PROFILE [PROFILE ...] [--words N]

PROFILE is the output file of

    CONCEPT_WORKERS=0 valgrind --tool=callgrind --callgrind-out-file=PROFILE \\
        build/concept text.txt out.txt </dev/null

and N the words of the run (the end report's "Words:"; default the 35,391
words of the first 200 KB of austen.txt).  Each stage is the inclusive cost
of the functions that begin it; a stage nested in another (the concept
attribution and the word-list actions run inside the sentence passes) is
also counted in the outer one.  With several profiles the columns stand side
by side, so that a build before and after a change can be read together.
"""

import argparse
import os
import re
import subprocess
import sys

# (stage, function names whose inclusive costs are summed; "A|B" takes the
# larger of A and B, for a function that a later build split or renamed)
STAGES = [
    ("whole run", ["main"]),
    ("tokenising", ["CEngine::Tokenize"]),
    ("list-marker check of lines (tokenises too)", ["CEngine::CheckBullets"]),
    ("dictionary lookup and combinations", ["CFinder::FindWords"]),
    ("sentence rule passes", ["CEnglishParser::RunSentenceRules"]),
    ("  of it: concept attribution", ["ConceptAttribution"]),
    ("  of it: word-list actions", ["ActionLists::Run"]),
    ("  of it: rule matching", ["MatchProgram|MatchProgramSteps"]),
    ("tag rule passes", ["CEnglishParser::RunTagRules"]),
    ("feature rule passes", ["CEnglishParser::RunFeatureRules"]),
    ("segment rules", ["CEnglishParser::RunSegmentRules"]),
    ("grouping", ["CChunkParser::GroupWords3"]),
    ("generator", ["CGener::ChooseTranslations", "CGener::GenerateForms"]),
    ("malloc, calloc, free", ["malloc", "calloc", "free", "realloc"]),
]

LINE = re.compile(r"^\s*([\d,]+)\s+\([\s\d.]+%\)\s+([^\s:][^:]*):(.+?)(?:\s\[[^\]]*\])?$")


def Inclusive(profile):
    out = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", "--auto=no", os.path.abspath(profile)],
                         capture_output=True, text=True, check=True, cwd="/").stdout
    # Run from the root, so that no path is written both relative and whole.
    cost = {}
    for line in out.splitlines():
        m = LINE.match(line)
        if not m or "=>" in line:
            continue
        n = int(m.group(1).replace(",", ""))
        name = m.group(3).replace("(anonymous namespace)::", "")
        if ")::" in name:  # a lambda or a local class: counted in its function
            continue
        name = re.sub(r"\(.*$", "", name)      # drop the parameter list
        name = re.sub(r"'\d+$", "", name)      # recursion levels
        name = re.sub(r"^.*\s", "", name)      # return types
        # A function is listed once for each file its lines come from (its
        # own source, the headers inlined into it, a path written two ways):
        # together they are its cost.
        cost[name] = cost.get(name, 0) + n
    return cost


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("profiles", nargs="+")
    ap.add_argument("--words", type=int, default=35391)
    args = ap.parse_args(argv)
    costs = [Inclusive(p) for p in args.profiles]
    width = max(len(s) for s, _ in STAGES)
    print("%-*s" % (width, "stage") + "".join("%14s" % ("profile %d" % (i + 1)) for i in range(len(costs))))
    for stage, names in STAGES:
        cells = []
        for cost in costs:
            total = 0
            for alternatives in names:
                total += max((v for n in alternatives.split("|") for k, v in cost.items()
                              if k == n or k.endswith("::" + n)), default=0)
            cells.append("%14s" % format(round(total / args.words), ","))
        print("%-*s" % (width, stage) + "".join(cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
