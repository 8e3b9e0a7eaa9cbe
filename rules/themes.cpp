// Themes and topics of a sentence, and the result-file stream.
#include "rules/themes.h"

#include <signal.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "foundation/util.h"
#include "lexicon/word.h"
#include "rules/editkit.h"
#include "platform/fileio.h"
#include "platform/strings.h"

namespace {

// The result-file stream; null whenever it is closed, so that nothing is
// ever written through a closed handle.
std::FILE* result_file = nullptr;
std::string result_name;  // the name it was opened with

// Result files reported in this run.
std::set<std::string>& ReportedResultFiles() {
  static std::set<std::string> reported;
  return reported;
}

// A word of the match, or a blank record where the sentence has no word
// (the conditions then read an empty text, tag 0 and clear bits).
const in_word& Read(const in_word* w) {
  static const in_word blank{};
  return w != nullptr ? *w : blank;
}

// Bit b of word n of the grammar block.
bool G(const in_word* w, int n, int b) { return GramBit(Read(w).egram, n, b); }
// The two-bit field of bits lo and lo + 1 of word n.
unsigned G2(const in_word* w, int n, int lo) { return GramField(Read(w).egram, n, lo, lo + 1); }

// The text equals t, ignoring the case of A-Z.
bool Is(const in_word* w, const char* t) {
  const in_word& r = Read(w);
  char text[kWordTextSize];
  std::memcpy(text, r.text, kWordTextSize);
  text[kWordTextSize - 1] = '\0';
  return plat::StrICmp(text, t) == 0;
}

bool IsOneOf(const in_word* w, std::initializer_list<const char*> texts) {
  for (const char* t : texts)
    if (Is(w, t)) return true;
  return false;
}

// The ending test at the word's stored length.
bool Ends(const in_word* w, const char* ending) {
  const in_word& r = Read(w);
  if (r.len <= 0 || static_cast<std::size_t>(r.len) >= kWordTextSize) return false;
  return isflex(r.text, r.len, ending) != 0;
}

in_word* Next(const in_word* w) { return w != nullptr ? NextWord(w) : nullptr; }

int TextLength(const in_word* w) { return static_cast<int>(strnlen(Read(w).text, kWordTextSize)); }

// The console line of a theme; with first, the text of A and a blank go
// before it.
void Theme(const in_word* A, const char* theme, bool first = false) {
  const int n = TextLength(A);
  if (first) std::printf("%.*s ", n, Read(A).text);
  std::printf("\n %.*s => theme: %s", n, Read(A).text, theme);
}

// A theme with its keyword line.
void Theme(const in_word* A, const char* theme, const char* keyword, bool first = false) {
  Theme(A, theme, first);
  WriteResultLine(keyword);
}

void RunTheme(int action, in_word* A, in_word* B) {
  in_word* A1 = Next(A);   // A+
  in_word* A2 = Next(A1);  // A++
  in_word* B1 = Next(B);   // B+
  switch (action) {
    case 195:
      if (G(A, 1, 10) && (Is(B, "job") || Is(B, "work")))
        Theme(A, "unemployment", "unemployment");
      if (G(B, 4, 30) && Ends(B, "arents")) Theme(A, "orphanage", "orphanage");
      break;
    case 196:
      if (G(A, 1, 10) && G(A1, 2, 31) && G(B, 4, 0)) Theme(A, "money deal", "money");
      if (G(A, 1, 10) && G(A1, 1, 11) && G(B, 1, 10) && !G(B, 2, 6))
        Theme(A, "conversation", "conversation");
      if (G(A, 1, 10) && G(A1, 2, 7) && (G(B, 1, 10) || G(B, 5, 10)))
        Theme(A, "gathering of people", "gathering of people", true);
      if (G(A, 1, 10) && G(A1, 2, 7) && (G(B, 4, 1) || G2(B, 1, 4) == 1))
        Theme(A, "harvest", "harvest", true);
      if (G(A, 1, 10) && G(A1, 2, 7) && (G(B, 5, 4) || G(B, 5, 13)))
        Theme(A, "collection of precious items", "collection of precious items", true);
      if (G(A, 1, 10) && G(B, 1, 10) && G(B, 4, 30) && G(A1, 2, 19) && G(A1, 3, 4))
        Theme(A, "visit relative", "visit relative");
      if (G(A, 1, 10) && G(B, 1, 10) && G(B, 2, 11) && G(A1, 2, 19) && G(A1, 3, 4))
        Theme(A, "visit a doctor", "visit a doctor");
      if (G(A, 1, 10) && G(B, 1, 10) && G(B, 1, 23) && G(A1, 2, 19) && G(A1, 3, 4))
        Theme(A, "visit acquaintance", "visit acquaintance");
      if (Is(A, "mum") && (G(A1, 3, 0) || G2(A1, 1, 4) != 0) && G(A1, 2, 11) &&
          G2(B1, 1, 4) != 0) {
        if (A != nullptr) {
          GramClear(A->egram, 1, 10);
          GramClear(A->egram, 4, 30);
          GramSetField(A->egram, 1, 4, 5, 1);
        }
        Theme(A, "growing flowers");
      }
      break;
    case 197: {
      const bool building = G(A, 5, 31) || G(A, 4, 11) || G(A, 3, 18) || G(A, 3, 31);
      if (G(A, 1, 10) && G(B, 1, 10) && G(B, 4, 15)) Theme(A, "religious belief", "belief");
      if (building && (IsOneOf(B, {"closed", "locked", "shut", "blocked"}) ||
                       (G(B, 2, 5) && G(B, 2, 28))))
        Theme(A, "closure of building or entrance", "closure of building or entrance");
      if (building && IsOneOf(B, {"opened", "open", "wide open", "left open", "left adjar"}))
        Theme(A, "opening of building or entrance", "opening of building or entrance");
      if (Is(B, "dirty")) Theme(A, "cleaning", "cleaning");
      if (G(A, 5, 30) && (Is(B, "crumpled") || Is(B, "creased"))) Theme(A, "ironing", "ironing");
      if (!G(A, 1, 10) && !G(A, 3, 5) && !G(A, 5, 7) && G2(A, 1, 2) != 1 && G(B, 2, 8) &&
          (G(A, 5, 5) || G(A, 5, 30)))
        Theme(A, "repair of cloth or clothes", "repair of cloth or clothes");
      if (G(A, 1, 10) && IsOneOf(B, {"bony", "slim", "lean", "skinny"})) Theme(A, "diet", "diet");
      if (G(A, 1, 10) && G(B, 5, 0)) Theme(A, "human poverty", "human poverty");
      break;
    }
    case 198:
      if (G(A2, 1, 10) && G(A, 3, 8) && G(B, 2, 8)) Theme(A, "bodily injury", "bodily injury");
      break;
    case 199:
      if (G(A, 1, 10) && G(B, 1, 10) && G(A1, 3, 12)) Theme(A, "murder", "murder");
      if ((G(B, 5, 7) || G(B, 3, 5)) && G(B, 2, 11) && G(A1, 3, 12) && G(A, 1, 10))
        Theme(A, "animal slaughter", "animal slaughter");
      if ((G(B, 5, 7) || G(B, 3, 5)) && G(A1, 3, 12) && G(A, 1, 10))
        Theme(A, "hunting", "hunting");
      if (G(A, 1, 10) && G(A1, 3, 12)) Theme(A, "killing", "killing");
      if (A1 != nullptr && Is(A1, "can")) {
        editkit::Retag(A1, 'V');
        GramSet(A1->egram, 3, 31);
      }
      break;
    case 200:
      if (G(A, 1, 10) && G(B, 5, 14) && G(B, 2, 14) && G(A1, 5, 14))
        Theme(A, "drinking alcohol", "drinking alcohol");
      if (G(B, 5, 14) && !G(B, 2, 14) && G(A1, 5, 14) && (G(A, 1, 10) || G(A, 3, 5)))
        Theme(A, "thirsty", "thirsty");
      break;
    case 201: {
      const bool married = Is(A1, "married") || Is(A1, "marries");
      const bool people = G(A, 1, 10) && G(B, 1, 10) && married;
      if (people && G(A, 1, 0) && G(B, 1, 1)) Theme(A, "marriage", "marriage");
      if (people && G(A, 1, 0) && G(B, 1, 0)) Theme(A, "homosexuality", "homosexuality");
      if (people && G(A, 1, 1) && G(B, 1, 1)) Theme(A, "homosexuality", "homosexuality");
      break;
    }
    case 202:
      if (G(A, 1, 10) && G(A1, 1, 23) && (G(B, 4, 25) || G(B, 5, 29)))
        Theme(A, "human residence", "human residence");
      if ((G(A, 3, 5) || G(A, 5, 7) || G(A, 3, 15)) && G(A1, 1, 23) &&
          (G(B, 3, 19) || G(B, 3, 9) || G2(B, 1, 4) == 1 || G(B, 4, 8)))
        Theme(A, "animal habitat", "animal habitat");
      break;
    case 203:
      if (G(A, 2, 6) && (Is(B, "pass") || Ends(B, "assport") || Ends(B, "dentity") ||
                         Ends(B, "itizenship")))
        Theme(A, "citizenship", "citizenship");
      if (A != nullptr && Is(A, "firm") && A->type == 'A' && Ends(B, "aughter")) {
        GramClear(A->egram, 4, 30);
        GramClear(A->egram, 2, 20);
      }
      break;
    case 204:
      if (G(A, 1, 10) && G(B, 3, 5)) Theme(A, "animal breeding", "animal breeding");
      if (G(A, 1, 10) && G(B, 4, 11)) Theme(A, "property ownership", "property ownership");
      break;
    case 205:
      if (G(A, 1, 10) && G(B, 2, 29)) Theme(A, "people study", "people study");
      break;
  }
}

// The topics that actions 123 and 124 share.
bool CookingFood(const in_word* A, const in_word* B) {
  return (G(A, 2, 17) || G2(A, 1, 2) == 1) && (G2(B, 1, 2) == 1 || G2(B, 1, 4) == 1);
}
bool MountainClimbing(const in_word* A, const in_word* B) {
  return (G(A, 5, 6) || G(A, 4, 12)) && G(B, 4, 6);
}
bool SportActivity(const in_word* A, const in_word* B) { return G(A, 5, 6) && G(B, 4, 12); }
bool EducationOfPeople(const in_word* A, const in_word* B) {
  return (G(A, 2, 29) || G(A, 5, 11)) && (G(B, 1, 10) || G(B, 2, 29) || G(B, 3, 30));
}
bool EatingOut(const in_word* A, const in_word* B) {
  return G(A, 5, 17) && G(B, 4, 11) && G2(B, 1, 2) == 1;
}

void Topic(bool holds, const char* keyword) {
  if (holds) WriteResultLine(keyword);
}

void RunTopic(int action, in_word* A, in_word* B) {
  const in_word* A1 = Next(A);   // A+
  const in_word* A2 = Next(A1);  // A++
  switch (action) {
    case 123:
      Topic(CookingFood(A, B), "cooking food");
      Topic(MountainClimbing(A, B), "mountain climbing");
      Topic(G(A, 3, 5) && !G(A, 5, 10) && G(A, 2, 11), "dog ownership");
      Topic(G(A, 3, 0) && (G(A, 2, 27) || G(A, 2, 11)) && G(B, 3, 5), "animal breeding");
      Topic(SportActivity(A, B), "sport activity");
      Topic(EducationOfPeople(A, B), "education of people");
      Topic(EatingOut(A, B), "eating out in a restaurant");
      break;
    case 124:
      Topic(CookingFood(A, B), "cooking food");
      Topic(MountainClimbing(A, B), "mountain climbing");
      Topic((Is(A, "breed") || Is(A, "breeds")) && G(B, 3, 5), "animal breeding");
      Topic(SportActivity(A, B), "sport activity");
      Topic(EducationOfPeople(A, B), "education of people");
      Topic(EatingOut(A, B), "eating out in a restaurant");
      break;
    case 125:
      Topic(!G(A, 5, 10) && (Is(A, "dog") || Is(A, "dogs") || (G(A, 3, 5) && G(A, 2, 11))),
            "dog ownership");
      break;
    case 126:
      Topic((G(A2, 6, 2) || G(A2, 3, 7)) &&
                (Is(B, "mine") || Is(B, "mined") || Read(B).digmark == 1),
            "ore mining");
      break;
    case 127:
      Topic((G(A, 6, 2) || G(A, 3, 7)) && G(B, 5, 25), "use of metal in vehicles");
      break;
    case 128:
      Topic(G(A1, 5, 17) && G(B, 3, 7), "metal consumption by the industry");
      break;
    case 129:
      // "and" binds closer than "or": the first two tests stand alone.
      Topic(G(A1, 3, 20) || G(A2, 3, 20) ||
                (((G(A1, 1, 11) && G(A1, 2, 11)) || (G(A2, 1, 11) && G(A2, 2, 11))) &&
                 (G(B, 3, 7) || G(B, 6, 2))),
            "industrial demand for metals");
      break;
    case 130:
      Topic((G(A, 3, 7) || G(A, 6, 2)) &&
                (IsOneOf(B, {"recycle", "recycled", "reuse", "reused", "process", "processed"}) ||
                 Ends(B, "processed")),
            "recycling of metals");
      break;
  }
}

// OpenResultFile of a file the program names itself, through a handle that
// gives the file again at once while it is held (the themes and topics run
// many times a sentence).
void OpenOwnResultFile(HeldFileHandle& handle, const char* name) {
  CloseResultFile();
  result_file = handle.Open();
  if (result_file != nullptr && result_name != name) result_name = name;
}

}  // namespace

int ThemeAction(int action, in_word* A, in_word* B) {
  if (action < 195 || action > 205) return 0;
  // A file that cannot be opened loses only the keyword lines: the themes
  // are still tested, printed and applied.
  static thread_local HeldFileHandle thematic("thematic.txt", "a+");
  OpenOwnResultFile(thematic, "thematic.txt");
  RunTheme(action, A, B);
  CloseResultFile();
  return 1;
}

int TopicAction(int action, in_word* A, in_word* B) {
  if (action < 123 || action > 130) return 0;
  static thread_local HeldFileHandle annotate("annotate.txt", "a+");
  OpenOwnResultFile(annotate, "annotate.txt");
  RunTopic(action, A, B);
  CloseResultFile();
  return 1;
}

namespace {

// The files held open by the ResultFileScope objects alive, by name and mode.
struct HeldFile {
  std::string name;
  std::string mode;
  std::FILE* file;
};
int file_scopes = 0;
std::vector<HeldFile> held_files;
// Where the result files go instead, while set.
ResultFileCapture* capture = nullptr;
// Changes whenever the capture is set: a stream a capture gave is its own
// while this is the same.
unsigned long capture_set = 1;

bool IsHeld(const std::FILE* f) {
  for (const HeldFile& h : held_files) {
    if (h.file == f) return true;
  }
  return capture != nullptr && capture->Holds(f);
}

// The flushing of the outermost scope alive.
bool batched = false;
// When a batched scope's files were last written at a sentence's end.
std::chrono::steady_clock::time_point batch_written;
constexpr auto kBatchInterval = std::chrono::seconds(1);
// A held file's buffer under a batched scope: room for the lines of a
// sentence on top of the bytes written at a sentence's end.
constexpr std::size_t kBatchBuffer = 2 * ResultFileScope::kBatchBytes;

// What a batched scope's files hold at a fatal signal is written out by
// its handler: the streams in a table it may read at any moment, the
// process that holds them (a helper forked from the run holds none), and
// the signals' actions before.
constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGBUS,
                                 SIGFPE, SIGSEGV, SIGPIPE, SIGTERM, SIGXCPU, SIGXFSZ};
constexpr int kFatalCount = static_cast<int>(sizeof kFatalSignals / sizeof kFatalSignals[0]);
constexpr int kSignalFiles = 8;
std::FILE* volatile signal_files[kSignalFiles];
volatile std::sig_atomic_t signal_file_count = 0;
pid_t signal_owner = 0;
struct sigaction signal_before[kFatalCount];
bool signal_taken[kFatalCount];

// Writes the bytes waiting in the batched files' buffers with write(2),
// the one thing a signal handler may do with them: glibc keeps them from
// _IO_write_base to _IO_write_ptr.  The action was reset to the default
// as the handler was entered, so the signal raised again ends the process
// as it would have.
extern "C" void WriteOutBatchedFiles(int signal) {
  if (::getpid() == signal_owner) {
    for (int i = 0; i < signal_file_count; ++i) {
      std::FILE* f = signal_files[i];
      const char* p = f->_IO_write_base;
      while (p != nullptr && p < f->_IO_write_ptr) {
        const ssize_t n = ::write(f->_fileno, p, static_cast<std::size_t>(f->_IO_write_ptr - p));
        if (n <= 0) break;
        p += n;
      }
    }
  }
  std::raise(signal);
}

// Takes the fatal signals whose action is the default, for the files of a
// batched scope.
void TakeFatalSignals() {
  signal_owner = ::getpid();
  signal_file_count = 0;
  struct sigaction take = {};
  take.sa_handler = WriteOutBatchedFiles;
  take.sa_flags = SA_RESETHAND;
  sigemptyset(&take.sa_mask);
  for (int i = 0; i < kFatalCount; ++i) {
    signal_taken[i] = ::sigaction(kFatalSignals[i], nullptr, &signal_before[i]) == 0 &&
                      signal_before[i].sa_handler == SIG_DFL &&
                      ::sigaction(kFatalSignals[i], &take, nullptr) == 0;
  }
}

// Gives the signals back before the files are closed.
void GiveBackFatalSignals() {
  signal_file_count = 0;
  for (int i = 0; i < kFatalCount; ++i) {
    if (signal_taken[i]) ::sigaction(kFatalSignals[i], &signal_before[i], nullptr);
    signal_taken[i] = false;
  }
}

// A file held under a batched scope: a larger buffer (the C library takes
// the size only with the buffer), and the handler of the fatal signals
// writes it out.  The buffers are the program's own, one a slot, touched
// only when used; a file past the slots is written unbuffered, so that it
// never holds lines back.
alignas(64) char batch_buffers[kSignalFiles][kBatchBuffer];
void Batch(std::FILE* f) {
  const int slot = signal_file_count;
  if (slot >= kSignalFiles) {
    std::setvbuf(f, nullptr, _IONBF, 0);
    return;
  }
  std::setvbuf(f, batch_buffers[slot], _IOFBF, kBatchBuffer);
  signal_files[slot] = f;
  signal_file_count = slot + 1;
}

}  // namespace

ResultFileScope::ResultFileScope(Flushing flushing) {
  if (file_scopes++ > 0) return;
  batched = flushing == kBatched;
  if (!batched) return;
  batch_written = std::chrono::steady_clock::now();
  TakeFatalSignals();
}

ResultFileScope::~ResultFileScope() {
  if (--file_scopes > 0) return;
  if (batched) GiveBackFatalSignals();
  batched = false;
  for (const HeldFile& h : held_files) CloseResultStream(h.file, h.name.c_str());
  held_files.clear();
  HeldFileHandle::Renew();
}

void SetResultFileCapture(ResultFileCapture* c) {
  capture = c;
  ++capture_set;
  // A held handle is given again only while no capture is set.
  HeldFileHandle::Renew();
}

bool ResultFileCapture::Put(std::FILE*, std::string_view) { return false; }

void PutBytes(std::FILE* f, std::string_view bytes) {
  if (capture != nullptr && capture->Put(f, bytes)) return;
  // The program runs one thread a process (its helpers are processes):
  // the stream's lock is left out.
  fwrite_unlocked(bytes.data(), 1, bytes.size(), f);
}

namespace {

// The held handle of name in mode, opened and held the first time; null
// when it cannot be opened (reported when `report`).
std::FILE* HeldFileOf(const char* name, const char* mode, bool report) {
  for (const HeldFile& h : held_files) {
    if (h.name == name && h.mode == mode) return h.file;
  }
  // The result files are only appended to ("a" and "a+" alike), and a FIFO
  // without a reader must not hold the run up: it fails to open instead.
  std::FILE* f = mode[0] == 'a' ? plat::FOpenAppend(name) : plat::FOpen(name, mode);
  if (f == nullptr) {
    if (report) ReportResultFileError(name, errno, true);
    return nullptr;
  }
  if (file_scopes > 0) {
    if (batched) Batch(f);
    held_files.push_back(HeldFile{name, mode, f});
    HeldFileHandle::Renew();
  }
  return f;
}

}  // namespace

std::FILE* TryHeldFile(const char* name, const char* mode) { return HeldFileOf(name, mode, false); }

std::FILE* OpenHeldFile(const char* name, const char* mode) {
  if (capture != nullptr) return capture->Open(name, mode);
  return HeldFileOf(name, mode, true);
}

void EndFileUse(std::FILE* f, const char* name) {
  if (f == nullptr) return;
  if (capture != nullptr && capture->Holds(f)) {
    capture->End(f);
    return;
  }
  if (!IsHeld(f)) CloseResultStream(f, name);
}

namespace {

// Flushes the held files that hold at least `least` bytes waiting, and
// reports those that what was written did not reach.
void FlushHeldFilesOf(std::size_t least) {
  for (const HeldFile& h : held_files) {
    // A stream with no bytes waiting in its buffer has nothing to flush
    // (the result files are only written).
    const std::size_t waiting = __fpending(h.file);
    if ((waiting > 0 && waiting >= least && std::fflush(h.file) != 0) || std::ferror(h.file) != 0) {
      ReportResultFileError(h.name.c_str(), errno != 0 ? errno : EIO, false);
      std::clearerr(h.file);  // reported now: the close at the end has nothing new to say
    }
  }
}

}  // namespace

void FlushHeldFiles() { FlushHeldFilesOf(0); }

void EndSentenceOfHeldFiles() {
  if (!batched) {
    FlushHeldFilesOf(0);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  const bool due = now - batch_written >= kBatchInterval;
  if (due) batch_written = now;
  FlushHeldFilesOf(due ? 0 : ResultFileScope::kBatchBytes);
}

std::FILE* HeldFileHandle::OpenAgain() {
  if (capture != nullptr) {
    file_ = nullptr;
    if (captured_ != nullptr && captureSet_ == capture_set) {
      return kept_ ? captured_ : capture->Reopen(captured_, &kept_);
    }
    captured_ = capture->Open(name_, mode_);
    captureSet_ = capture_set;
    kept_ = false;
    return captured_;
  }
  std::FILE* f = OpenHeldFile(name_, mode_);
  // Without a capture, a handle given while a scope lives is held: found
  // among the held files or held just now.
  const bool held = f != nullptr && capture == nullptr && file_scopes > 0;
  file_ = held ? f : nullptr;
  generation_ = generation_now_;
  return f;
}

void HeldFileHandle::EndAgain(std::FILE* f) {
  if (f != nullptr && f == captured_ && capture != nullptr && captureSet_ == capture_set) {
    if (!kept_) capture->End(f);
    return;
  }
  EndFileUse(f, name_);
}

int OpenResultFile(const char* name) {
  CloseResultFile();
  result_file = OpenHeldFile(name, "a+");
  if (result_file == nullptr) return 0;
  result_name = name;
  return 1;
}

void CloseResultFile() {
  if (result_file == nullptr) return;
  EndFileUse(result_file, result_name.c_str());
  result_file = nullptr;
}

int ResultFileIsOpen() { return result_file != nullptr ? 1 : 0; }

void WriteResultLine(const char* keyword) {
  if (result_file == nullptr || keyword == nullptr) return;
  std::fprintf(result_file, "%s\n", keyword);
}

void ReportResultFileError(const char* name, int error, bool opening) {
  const std::string file = name != nullptr ? name : "";
  if (!ReportedResultFiles().insert(file).second) return;  // once a run
  std::fprintf(stderr, opening ? "\nError %d opening file %s\n" : "\nError %d writing file %s\n", error,
               file.c_str());
}

void CloseResultStream(std::FILE* f, const char* name) {
  if (f == nullptr) return;
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  if (std::fclose(f) != 0) {
    ReportResultFileError(name, errno, false);
  } else if (failed) {
    ReportResultFileError(name, error != 0 ? error : EIO, false);
  }
}

int TakeResultFileFailures() {
  const bool failed = !ReportedResultFiles().empty();
  ReportedResultFiles().clear();
  return failed ? 1 : 0;
}
