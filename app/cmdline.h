// The option scanner of the command line and of option lines.
#ifndef CONCEPT_APP_CMDLINE_H_
#define CONCEPT_APP_CMDLINE_H_

#include <cstddef>

// The next option token: of text when given, else of the rest of the text
// of the last call.  A token ends before the white space that precedes the
// next sign character (a sign after any other character belongs to the
// token).  buffer (capacity cap) receives a copy of the token.  Returns the
// token's start inside the text, or null when none is left.  The scanner's
// position is process-wide.
char* NextOptionToken(char* text, const char* signs, char* buffer, std::size_t cap);

#endif  // CONCEPT_APP_CMDLINE_H_
