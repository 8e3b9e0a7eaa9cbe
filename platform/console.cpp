#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace plat {

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }
bool IsTerminal(std::FILE* f) { return f && IsTerminal(::fileno(f)); }

namespace {

struct termios g_saved;
volatile std::sig_atomic_t g_raw = 0;
struct sigaction g_old_int, g_old_term;

void RestoreTerminal() {
  if (g_raw) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    g_raw = 0;
  }
}

// Restores the terminal, then lets the signal take its usual course.
void OnSignal(int sig) {
  RestoreTerminal();
  ::sigaction(SIGINT, &g_old_int, nullptr);
  ::sigaction(SIGTERM, &g_old_term, nullptr);
  ::raise(sig);
}

}  // namespace

int ReadKey() {
  // Standard input is tested once: it does not become a terminal, or stop
  // being one, during a run.
  static const bool terminal = IsTerminal(STDIN_FILENO);
  if (!terminal) return -1;
  std::fflush(stdout);
  if (::tcgetattr(STDIN_FILENO, &g_saved) != 0) return -1;
  struct termios raw = g_saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, &g_old_int);
  ::sigaction(SIGTERM, &sa, &g_old_term);

  g_raw = 1;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char c = 0;
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, &c, 1);
  } while (n < 0 && errno == EINTR);
  RestoreTerminal();
  ::sigaction(SIGINT, &g_old_int, nullptr);
  ::sigaction(SIGTERM, &g_old_term, nullptr);
  return n == 1 ? c : -1;
}

}  // namespace plat
