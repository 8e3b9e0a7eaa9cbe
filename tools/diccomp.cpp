// diccomp: compiles a text of entry lines into a dictionary file.
#include <cstdio>

#include "lexicon/diccompile.h"

int main(int argc, char** argv) { return DicCompileCommand(argc, argv, stdout, stderr); }
