// The console: is a stream a terminal, and reading one key without echo.
#ifndef CONCEPT_PLATFORM_CONSOLE_H_
#define CONCEPT_PLATFORM_CONSOLE_H_

#include <cstdio>

namespace plat {

bool IsTerminal(int fd);
bool IsTerminal(std::FILE* f);

// Reads one key from standard input without echo.  When standard input is a
// terminal: flushes standard output, switches off canonical mode and echo
// (signals stay on), reads one byte and restores the terminal, also when
// SIGINT or SIGTERM arrive meanwhile.  Returns the byte (0-255), or -1 at end
// of input.  When standard input is not a terminal it returns -1 at once and
// reads nothing, so piped text is never eaten and batch runs never wait.
int ReadKey();

}  // namespace plat

#endif  // CONCEPT_PLATFORM_CONSOLE_H_
