// Sentences analysed side by side in helper processes; see parallel.h.
#include "app/parallel.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/engine.h"
#include "app/facade.h"
#include "lexicon/labels.h"
#include "lexicon/settings.h"
#include "lexicon/word.h"
#include "parser/featrules.h"
#include "parser/segrules.h"
#include "parser/tagrules.h"
#include "platform/fileio.h"
#include "rules/concepts.h"
#include "rules/phrasal.h"
#include "rules/restructure.h"
#include "rules/ruletables.h"
#include "rules/themes.h"
#include "rules/wordlists.h"

namespace {

constexpr int kMaxWorkers = 8;

// The engine's state that one sentence's tokenizing hands to the next.
struct CarriedState {
  short spanOpen = 0;
  short bulletSpanOpen = 0;
  short blockOpen = 0;
  short blockTransliterate = 0;
  short spanTransliterate = 0;
  char carriedBefore[4] = {};

  bool operator==(const CarriedState& o) const {
    return spanOpen == o.spanOpen && bulletSpanOpen == o.bulletSpanOpen && blockOpen == o.blockOpen &&
           blockTransliterate == o.blockTransliterate && spanTransliterate == o.spanTransliterate &&
           std::memcmp(carriedBefore, o.carriedBefore, sizeof carriedBefore) == 0;
  }
};

// Copies the carried state between an engine and a CarriedState (their
// members bear the same names).
template <class To, class From>
void CopyState(To& to, const From& from) {
  to.spanOpen = from.spanOpen;
  to.bulletSpanOpen = from.bulletSpanOpen;
  to.blockOpen = from.blockOpen;
  to.blockTransliterate = from.blockTransliterate;
  to.spanTransliterate = from.spanTransliterate;
  std::memcpy(to.carriedBefore, from.carriedBefore, sizeof from.carriedBefore);
}

CarriedState StateOf(const CEngine& e) {
  CarriedState s;
  CopyState(s, e);
  return s;
}

void SetState(CEngine& e, const CarriedState& s) { CopyState(e, s); }

// The counters of the settings block a sentence's analysis adds to.
std::int32_t SettingsBlock::* const kCounters[] = {
    &SettingsBlock::statLines,     &SettingsBlock::statWrites,    &SettingsBlock::statChars,
    &SettingsBlock::statWords,     &SettingsBlock::statSentences, &SettingsBlock::statNotFound,
    &SettingsBlock::statOutSentences,
};
constexpr int kCounterCount = sizeof kCounters / sizeof kCounters[0];

// Where a counter stands in the settings block.
std::size_t CounterOffset(const CEngine& e, int i) {
  return static_cast<std::size_t>(reinterpret_cast<const char*>(&(e.block.*kCounters[i])) -
                                  reinterpret_cast<const char*>(&e.block));
}

// A span of bytes of the settings block.
struct Span {
  std::size_t at, n;
};

// Where the counters stand in the settings block.
const std::vector<Span>& CounterSpans(const CEngine& e) {
  static std::vector<Span> spans;
  if (spans.empty()) {
    for (int i = 0; i < kCounterCount; ++i) spans.push_back(Span{CounterOffset(e, i), sizeof(std::int32_t)});
  }
  return spans;
}

// Whether the settings block holds the bytes of copy but in the spans
// given.  The copy takes the block's bytes in those spans, so that one
// comparison covers the rest.
bool SameBut(const CEngine& e, std::string& copy, const std::vector<Span>& spans) {
  const char* const block = reinterpret_cast<const char*>(&e.block);
  for (const Span& sp : spans) std::memcpy(copy.data() + sp.at, block + sp.at, sp.n);
  return std::memcmp(block, copy.data(), sizeof e.block) == 0;
}

// A digest of the settings other than the counters and the clock: what the
// reader reads from the text (options in the text, for one) changes it.
// The settings seldom change between sentences: the digest is hashed again
// only when the bytes it covers differ from those it was hashed from last.
std::uint64_t SettingsDigest(const CEngine& e) {
  static std::vector<Span> skipped;  // the counters and the clock
  static std::string last;           // the bytes hashed last
  static std::uint64_t digest = 0;
  const char* const block = reinterpret_cast<const char*>(&e.block);
  if (skipped.empty()) {
    skipped = CounterSpans(e);
    auto skip = [&](const void* field, std::size_t n) {
      skipped.push_back(Span{static_cast<std::size_t>(static_cast<const char*>(field) - block), n});
    };
    skip(&e.block.startTime, sizeof e.block.startTime);
    skip(&e.block.lastTime, sizeof e.block.lastTime);
    skip(&e.block.workTime, sizeof e.block.workTime);
    skip(&e.block.runTime, sizeof e.block.runTime);
  }
  if (!last.empty() && SameBut(e, last, skipped)) return digest;
  last.assign(block, sizeof e.block);
  std::string hashed = last;  // the bytes skipped hashed as zero
  for (const Span& sp : skipped) std::memset(hashed.data() + sp.at, 0, sp.n);
  std::uint64_t h = 0x9e3779b97f4a7c15u;
  std::size_t i = 0;
  for (; i + 8 <= hashed.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, hashed.data() + i, 8);
    h = (h ^ w) * 0x100000001b3u;
    h ^= h >> 29;
  }
  for (; i < hashed.size(); ++i) h = (h ^ static_cast<unsigned char>(hashed[i])) * 0x100000001b3u;
  digest = h;
  return h;
}

// A message between the processes: fields one after the other, a text as
// its length and its bytes, written at the end of the bytes given.
class Message {
 public:
  explicit Message(std::string* into) : bytes_(*into) {}
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  void Number(std::uint64_t v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
  void Text(std::string_view s) {
    Number(s.size());
    bytes_ += s;
  }
  void State(const CarriedState& s) { bytes_.append(reinterpret_cast<const char*>(&s), sizeof s); }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string& bytes_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  std::uint64_t Number() {
    std::uint64_t v = 0;
    Raw(&v, sizeof v);
    return v;
  }
  std::string Text() { return std::string(View()); }
  // A text where it stands in the bytes read.
  std::string_view View() {
    const std::uint64_t n = Number();
    if (!ok_ || n > static_cast<std::uint64_t>(end_ - p_)) {
      ok_ = false;
      return std::string_view();
    }
    const std::string_view s(p_, n);
    p_ += n;
    return s;
  }
  CarriedState State() {
    CarriedState s;
    Raw(&s, sizeof s);
    return s;
  }
  bool Good() const { return ok_; }
  bool Ok() const { return ok_ && p_ == end_; }  // read whole

 private:
  void Raw(void* out, std::size_t n) {
    if (!ok_ || n > static_cast<std::size_t>(end_ - p_)) {
      ok_ = false;
      return;
    }
    std::memcpy(out, p_, n);
    p_ += n;
  }
  const char* p_;
  const char* end_;
  bool ok_ = true;
};

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// A job is one message of the queue, sent and taken whole.  A sentence too
// long for one ends the reader, and the run goes on alone from it.
constexpr std::size_t kMaxJob = 1 << 16;

bool SendJob(int fd, const Message& m) {
  for (;;) {
    const ssize_t n = ::send(fd, m.Bytes().data(), m.Bytes().size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    return n == static_cast<ssize_t>(m.Bytes().size());
  }
}

// Taken whole in one call: every analyser takes from the same queue.
// Without waiting (flags MSG_DONTWAIT), *none tells whether no job was
// there yet.
bool ReceiveJob(int fd, std::string* bytes, int flags = 0, bool* none = nullptr) {
  static std::vector<char> buffer(kMaxJob);
  for (;;) {
    const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), MSG_TRUNC | flags);
    if (n < 0 && errno == EINTR) continue;
    if (none != nullptr) *none = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (n <= 0 || static_cast<std::size_t>(n) > kMaxJob) return false;
    bytes->assign(buffer.data(), static_cast<std::size_t>(n));
    return true;
  }
}

// Results go to the run in batches, each result as its length and its
// bytes: an analyser sends what it has when no sentence waits for it, or
// when the batch has grown large, so that the run reads many at a time.
constexpr std::size_t kBatch = 1 << 16;


}  // namespace

// The results read from one analyser that are not yet taken apart.
struct ParallelRun::Stream {
  int fd = -1;
  Block block;           // what was read last; its results are taken in place
  std::size_t cap = 0;   // its size
  std::size_t size = 0;  // the bytes read into it
  std::size_t used = 0;  // bytes already taken
  pid_t pid = -1;        // the analyser
  bool any = false;      // a result has been read
  std::uint64_t last = 0;  // the number of the last result read

  // An analyser sends its results in the order of their sentences: once
  // one after seq has been read, the result for seq cannot come from it.
  bool Past(std::uint64_t seq) const { return any && last > seq; }

  // Reads what the analyser has sent; false at its end or on an error.
  // The results taken from the block may still be held: once one is taken,
  // what follows is read into a new block, the part of a result already
  // read copied to its start.  Each block counts in *held while it lives.
  bool Fill(std::size_t* held) {
    const std::size_t rest = size - used;
    std::size_t want = kBatch;
    std::uint64_t n = 0;
    if (rest >= sizeof n) {
      std::memcpy(&n, block.get() + used, sizeof n);
      // A long result: room for the whole, growing at most twofold a read.
      if (n > rest - sizeof n) want = std::max(want, std::min<std::uint64_t>(n + sizeof n - rest, cap));
    }
    if (block == nullptr || used > 0 || cap - size < want) {
      const std::size_t fresh = rest + want;
      *held += fresh;
      Block b(new char[fresh], [held, fresh](char* p) {
        *held -= fresh;
        delete[] p;
      });
      if (rest > 0) std::memcpy(b.get(), block.get() + used, rest);
      block = std::move(b);
      cap = fresh;
      size = rest;
      used = 0;
    }
    for (;;) {
      const ssize_t r = ::read(fd, block.get() + size, cap - size);
      if (r < 0 && errno == EINTR) continue;
      if (r > 0) size += static_cast<std::size_t>(r);
      return r > 0;
    }
  }
  // The next whole result, if it has arrived.
  bool Take(Held* result) {
    std::uint64_t n = 0;
    if (size - used < sizeof n) return false;
    std::memcpy(&n, block.get() + used, sizeof n);
    if (n > size - used - sizeof n) return false;
    result->block = block;
    result->bytes = std::string_view(block.get() + used + sizeof n, n);
    used += sizeof n + n;
    return true;
  }
};

// A result file the run has replayed writes to, found by its name and mode
// and given by its handle: a held file is not searched for again while it
// stays held.
struct ParallelRun::ReplayFile {
  ReplayFile(std::string_view n, std::string_view m) : name(n), mode(m), handle(name.c_str(), mode.c_str()) {}
  const std::string name;
  const std::string mode;
  HeldFileHandle handle;
};

namespace {

// What the run holds at most of blocks read with results not yet taken.  Past it
// the run reads only from analysers that may still send the result it
// waits for; the others stop when their pipes are full.
constexpr std::size_t kHoldMost = std::size_t{8} << 20;

// How long the run waits for a result with nothing arriving before it
// looks whether a helper is stopped (by a signal or a debugger).
constexpr int kStallMillis = 1000;

// Whether process pid is stopped: its state in /proc is 'T' (by a
// signal) or 't' (by a debugger).
bool IsStopped(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[512];
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return false;
  buf[n] = '\0';
  const char* paren = std::strrchr(buf, ')');  // the name may hold anything
  return paren != nullptr && paren[1] == ' ' && (paren[2] == 'T' || paren[2] == 't');
}

// Below this size an input is analysed alone unless the number of
// analysers is asked for: starting the helpers would take longer than
// they save.
constexpr off_t kSmallInput = 64 * 1024;

// What the run analyses itself at most before it forks the helpers: the
// part of the input over which the tables and memories of searches warm
// the most, for every helper at once.
constexpr std::size_t kWarmMost = 32 * 1024;

// Makes the input stream read on, from position at, through a description
// of the file of its own (opened again by its name): the one the stream
// had is shared with the run, whose position must not move.  What the
// stream's buffer holds was read up to that position.
bool ReadOnOwnDescription(std::FILE* input, const char* name, off_t at) {
  const int fd = plat::Open(name, plat::kRead);
  if (fd < 0) return false;
  const bool ok = plat::Seek(fd, at, SEEK_SET) == at && ::dup2(fd, ::fileno(input)) >= 0;
  plat::Close(fd);
  return ok;
}

// The number of analysers for a run over an input of the size given: 0
// when it goes alone.
int WorkerCount(off_t size) {
  const char* v = std::getenv("CONCEPT_WORKERS");
  if (v != nullptr && v[0] != '\0') {  // an empty value counts as unset
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (end != v && *end == '\0' && n >= 0) return n > kMaxWorkers ? kMaxWorkers : static_cast<int>(n);
    // A value mistyped: the user is told once, and the default holds.
    static bool told = false;
    if (!told) {
      told = true;
      std::fprintf(stderr, "CONCEPT_WORKERS=%s is not a number of helpers; the default is used\n", v);
    }
  }
  if (size < kSmallInput) return 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  if (cpus < 2) return 0;
  return cpus - 1 > kMaxWorkers ? kMaxWorkers : cpus - 1;
}

// A helper process writes nowhere but its pipes: what it would write
// through the standard streams and the run's output and log files goes to
// the null device.  The run's stream objects (and whatever their buffers
// held at the fork) are left alone, and no descriptor is changed: any of
// them, even 0 to 2, may be a file the analysis reads.  It ends with the
// run.  Returns the null device's stream.
std::FILE* BecomeHelper(CEngine& e, pid_t run) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != run) ::_exit(0);  // the run ended before the line above
  std::FILE* quiet = std::fopen("/dev/null", "w");
  if (quiet == nullptr) ::_exit(1);
  for (std::FILE** f : {&e.outputFile, &e.logFile1, &e.logFile2}) {
    if (*f != nullptr) *f = quiet;
  }
  stdout = quiet;
  stderr = quiet;
  return quiet;
}

// The status of a helper whose work failed (memory ran out).
constexpr int kHelperFailed = 1;

// Runs a helper's work and ends the helper: always by _exit, never through
// the run's own exit path (which would write out the buffers of the run's
// streams it inherited at the fork, a second time), and with a failure
// status when the work threw (no memory), so that the run sees it and goes
// on alone.  Nothing is written on the way: the helper's streams may be
// the records of objects that the unwinding has destroyed.
template <class Work>
[[noreturn]] void EndHelperAfter(Work work) {
  try {
    work();
  } catch (...) {
    ::_exit(kHelperFailed);
  }
  ::_exit(0);
}

// What an analysis writes, in the order it writes it: standard output,
// standard error and the result files (each open, each write and each end
// of use), so that the run can do the same in the same order.  The
// streams are unbuffered: every write reaches the record at once.
class Recorder : public ResultFileCapture {
 public:
  enum Kind : char { kOut = 'O', kErr = 'E', kOpen = 'o', kWrite = 'w', kEnd = 'e' };

  Recorder() {
    out_ = Stream(kOut, 0, &outSink_);
    err_ = Stream(kErr, 0, &errSink_);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::FILE* Out() const { return out_; }
  std::FILE* Err() const { return err_; }
  // The record of the sentence, and whether it is whole: every stream could
  // be had and every file written was opened in the sentence or kept.
  bool Take(std::string* events) {
    for (std::size_t k = 0; k < files_.size(); ++k) RecordOpen(k);
    const bool whole = whole_ && out_ != nullptr && err_ != nullptr;
    events->swap(events_);
    events_.clear();
    lastWrite_ = std::string::npos;
    whole_ = true;
    for (File& f : files_) {
      // A file opened in a whole record has been opened by the run (or the
      // run has gone on alone): the run holds it open from then on.
      if (whole && f.opened) f.kept = true;
      f.opened = false;
    }
    return whole;
  }

  std::FILE* Open(const char* name, const char* mode) override {
    // Mostly the caller names a file by the same text as the last time:
    // that file is looked at first.
    std::size_t k = 0;
    while (k < files_.size() && files_[k].lastName != name) ++k;
    if (k == files_.size() || std::strcmp(files_[k].name.c_str(), name) != 0 ||
        std::strcmp(files_[k].mode.c_str(), mode) != 0) {
      k = 0;
      while (k < files_.size() && !(files_[k].name == name && files_[k].mode == mode)) ++k;
    }
    if (k == files_.size()) {
      Sink* sink = nullptr;
      std::FILE* f = Stream(kWrite, static_cast<std::uint32_t>(k), &sink);
      if (f == nullptr) {
        whole_ = false;
        return nullptr;
      }
      files_.push_back(File{name, mode, f, sink, false, nullptr});
    }
    files_[k].lastName = name;
    return Opened(k);
  }
  std::FILE* Reopen(std::FILE* f, bool* kept) override {
    for (File& file : files_) {
      if (file.file != f) continue;
      *kept = file.kept;
      return Opened(static_cast<std::size_t>(&file - files_.data()));
    }
    return nullptr;
  }
  bool Put(std::FILE* f, std::string_view bytes) override {
    Sink* sink = nullptr;
    if (f == nullptr) return false;
    if (f == out_) {
      sink = outSink_;
    } else if (f == err_) {
      sink = errSink_;
    } else {
      for (File& file : files_) {
        if (file.file == f) sink = file.sink;
      }
    }
    if (sink == nullptr) return false;
    if (!bytes.empty()) Record(*sink, bytes.data(), bytes.size());
    return true;
  }
  bool Holds(const std::FILE* f) const override {
    for (const File& file : files_) {
      if (file.file == f) return true;
    }
    return false;
  }
  void End(std::FILE* f) override {
    for (File& file : files_) {
      if (file.file != f) continue;  // each file has a stream of its own
      if (file.kept) return;
      const std::size_t k = static_cast<std::size_t>(&file - files_.data());
      RecordOpen(k);
      Add(kEnd, static_cast<std::uint32_t>(k), "", 0);
      return;
    }
  }

 private:
  struct Sink {
    Recorder* recorder;
    Kind kind;
    std::uint32_t index;
  };
  struct File {
    std::string name;
    std::string mode;
    std::FILE* file;
    Sink* sink;
    bool opened;  // in the sentence being recorded
    const char* lastName;  // the text it was named by last
    // Opened in a record handed on before: the run holds the file open
    // for good (a held file is opened and ended in place), so its opens
    // and ends change nothing there and are not recorded, and its writes
    // need no open in their record.
    bool kept = false;
    bool waiting = false;  // its last open is not yet recorded
  };

  // Opens file k: the open is recorded with the file's next event.
  std::FILE* Opened(std::size_t k) {
    File& f = files_[k];
    if (f.kept) return f.file;
    if (f.waiting) RecordOpen(k);
    f.waiting = true;
    f.opened = true;
    return f.file;
  }

  // Records the open of file k that waits, if any: its name and mode, each
  // with its NUL.  The run repeats the writes to a file after its open; an
  // open recorded after another file's events changes nothing there.
  void RecordOpen(std::size_t k) {
    File& f = files_[k];
    if (!f.waiting) return;
    f.waiting = false;
    Add(kOpen, static_cast<std::uint32_t>(k), f.name.c_str(), f.name.size() + 1, f.mode.c_str(), f.mode.size() + 1);
  }

  // An event: its kind, the file's number, the length and the bytes (for
  // an open: the name, NUL, the mode, NUL).  Bytes written to the stream
  // the last event wrote to join that event: the run writes them at once.
  void Add(Kind kind, std::uint32_t index, const char* bytes, std::size_t n, const char* more = nullptr,
           std::size_t moreBytes = 0) {
    const bool write = kind == kOut || kind == kErr || kind == kWrite;
    constexpr std::size_t kLengthAt = 1 + sizeof index;
    if (write && lastWrite_ != std::string::npos && events_[lastWrite_] == static_cast<char>(kind) &&
        std::memcmp(events_.data() + lastWrite_ + 1, &index, sizeof index) == 0) {
      std::uint64_t length;
      std::memcpy(&length, events_.data() + lastWrite_ + kLengthAt, sizeof length);
      length += n;
      std::memcpy(events_.data() + lastWrite_ + kLengthAt, &length, sizeof length);
      events_.append(bytes, n);
      return;
    }
    lastWrite_ = write ? events_.size() : std::string::npos;
    const std::uint64_t length = n + moreBytes;
    char head[kLengthAt + sizeof length];
    head[0] = static_cast<char>(kind);
    std::memcpy(head + 1, &index, sizeof index);
    std::memcpy(head + kLengthAt, &length, sizeof length);
    events_.append(head, sizeof head);
    events_.append(bytes, n);
    if (moreBytes > 0) events_.append(more, moreBytes);
  }

  // Records n bytes written through a sink; false when no memory is
  // left, and the record is then not whole.  Nothing may be thrown: it is
  // called from inside the C library.
  bool Record(const Sink& sink, const char* bytes, std::size_t n) {
    const bool open = sink.kind == kWrite && !files_[sink.index].kept;
    if (open && !files_[sink.index].opened) whole_ = false;
    try {
      if (open) RecordOpen(sink.index);
      Add(sink.kind, sink.index, bytes, n);
    } catch (...) {
      whole_ = false;
      return false;
    }
    return true;
  }
  static ssize_t Write(void* cookie, const char* bytes, std::size_t n) {
    const Sink* sink = static_cast<const Sink*>(cookie);
    return sink->recorder->Record(*sink, bytes, n) ? static_cast<ssize_t>(n) : -1;
  }
  // An unbuffered stream whose writes go to the record through a sink of
  // the kind and file number given, kept in *sink.
  std::FILE* Stream(Kind kind, std::uint32_t index, Sink** sink) {
    sinks_.push_back(std::make_unique<Sink>(Sink{this, kind, index}));
    *sink = sinks_.back().get();
    cookie_io_functions_t io{};
    io.write = &Recorder::Write;
    std::FILE* f = fopencookie(*sink, "w", io);
    if (f != nullptr) std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
  }

  std::vector<std::unique_ptr<Sink>> sinks_;
  std::vector<File> files_;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
  Sink* outSink_ = nullptr;
  Sink* errSink_ = nullptr;
  std::string events_;
  std::size_t lastWrite_ = std::string::npos;  // where the last event begins when it is a write
  bool whole_ = true;
};

// An analyser: takes sentences from in, analyses each as the run would and
// sends what it left to out, until the sentences end.  Between sentences
// its standard streams are quiet.
[[noreturn]] void Analyse(CEngine& e, int in, int out, std::FILE* quiet) {
  Recorder recorder;
  SetResultFileCapture(&recorder);
  std::string job;
  std::string batch;
  std::string events;  // the record of a sentence; its room goes back and forth with the recorder's
  // The settings block byte for byte (padding included) and its digest.
  // An analysis that changed nothing in the block but its counters (any
  // other change refuses the result) leaves them standing for the next
  // sentence, as nothing else changes the block here: the comparison after
  // the analysis takes the counters it begins with.
  std::string settings;
  std::uint64_t settingsDigest = 0;
  bool settingsKept = false;
  // The run's label table and word lists, which an analysis must leave as
  // they are (one that changes them is refused, and the run goes on alone):
  // as the analyser began with them.
  const int runLabels = e.labCount[0];
  const LabelEntry* const runLabelTable = e.labTab[0];
  std::string runLabelBytes;
  if (runLabelTable != nullptr) {
    runLabelBytes.assign(reinterpret_cast<const char*>(runLabelTable), kLabelSlots * sizeof(LabelEntry));
  }
  int wordLists[5];
  std::memcpy(wordLists, e.wordListCount, sizeof wordLists);
  auto sendBatch = [&] {
    const bool ok = batch.empty() || WriteAll(out, batch.data(), batch.size());
    batch.clear();
    return ok;
  };
  for (;;) {
    bool none = false;
    if (!ReceiveJob(in, &job, MSG_DONTWAIT, &none)) {
      if (!none || !sendBatch() || !ReceiveJob(in, &job)) break;
    }
    Reader r(job);
    const std::uint64_t seq = r.Number();
    const short endch = static_cast<short>(r.Number());
    const CarriedState before = r.State();
    const std::uint64_t digest = r.Number();
    std::string text = r.Text();
    if (!r.Ok()) break;

    SetState(e, before);
    if (!settingsKept) {
      settings.assign(reinterpret_cast<const char*>(&e.block), sizeof e.block);
      settingsDigest = SettingsDigest(e);
    }
    // The reader's settings must be those this analyser has: the text may
    // have changed them.
    const bool sameSettings = settingsDigest == digest;

    // What the analysis writes goes to the record, to be written by the run.
    std::string analysed = text;
    bool safe = sameSettings && recorder.Out() != nullptr && recorder.Err() != nullptr;
    if (safe) {
      stdout = recorder.Out();
      stderr = recorder.Err();
      e.ProcessSentence(analysed.data(), &e.queues[0], endch);
      stdout = quiet;
      stderr = quiet;
    }
    safe = recorder.Take(&events) && safe;

    // Only the counters may have changed in the settings, by less than
    // their limit; the run's labels and word lists not at all.
    std::int64_t added[kCounterCount];
    for (int i = 0; i < kCounterCount; ++i) {
      const std::size_t at = CounterOffset(e, i);
      std::int32_t was;
      std::memcpy(&was, settings.data() + at, sizeof was);
      added[i] = static_cast<std::int64_t>(e.block.*kCounters[i]) - was;
      if (e.block.*kCounters[i] == INT32_MAX || added[i] < 0) safe = false;
    }
    settingsKept = SameBut(e, settings, CounterSpans(e));
    if (!settingsKept) safe = false;
    if (e.labCount[0] != runLabels || e.labTab[0] != runLabelTable ||
        (runLabelTable != nullptr && std::memcmp(runLabelTable, runLabelBytes.data(), runLabelBytes.size()) != 0))
      safe = false;
    if (std::memcmp(wordLists, e.wordListCount, sizeof wordLists) != 0) safe = false;

    // The result goes straight into the batch, after its length.
    const std::size_t start = batch.size();
    batch.append(sizeof(std::uint64_t), '\0');
    Message m(&batch);
    m.Number(seq);
    m.Number(static_cast<std::uint64_t>(static_cast<std::uint16_t>(endch)));
    m.State(before);
    m.Text(text);
    m.Number(safe ? 1 : 0);
    m.State(StateOf(e));
    for (std::int64_t a : added) m.Number(static_cast<std::uint64_t>(a));
    m.Number(static_cast<std::uint64_t>(static_cast<std::uint16_t>(e.sentenceHasOutput)));
    m.Text(e.output != nullptr ? e.output : "");
    m.Text(analysed);
    m.Text(events);
    const std::uint64_t length = batch.size() - start - sizeof length;
    std::memcpy(batch.data() + start, &length, sizeof length);
    if (batch.size() >= kBatch && !sendBatch()) break;
  }
  sendBatch();
  ::_exit(0);
}

// One event of a record, read back.
// Its texts stand in the record read, an open's name and mode each ended
// by a NUL there.
struct Event {
  Recorder::Kind kind;
  std::uint32_t index;
  std::string_view bytes;  // written bytes
  std::string_view name;   // an open's file name and mode
  std::string_view mode;
};

// The events of a record; false when it is not well formed.
bool ReadEvents(std::string_view bytes, std::vector<Event>* events) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    Event ev;
    std::uint64_t length = 0;
    if (bytes.size() - at < 1 + sizeof ev.index + sizeof length) return false;
    ev.kind = static_cast<Recorder::Kind>(bytes[at]);
    std::memcpy(&ev.index, bytes.data() + at + 1, sizeof ev.index);
    std::memcpy(&length, bytes.data() + at + 1 + sizeof ev.index, sizeof length);
    at += 1 + sizeof ev.index + sizeof length;
    if (length > bytes.size() - at) return false;
    ev.bytes = bytes.substr(at, length);
    at += length;
    switch (ev.kind) {
      case Recorder::kOut:
      case Recorder::kErr:
        break;
      case Recorder::kOpen: {
        const std::size_t nul = ev.bytes.find('\0');
        if (nul == std::string_view::npos || ev.bytes.back() != '\0') return false;
        ev.name = ev.bytes.substr(0, nul);
        ev.mode = ev.bytes.substr(nul + 1, ev.bytes.size() - nul - 2);
        break;
      }
      case Recorder::kWrite:
      case Recorder::kEnd:
        break;
      default:
        return false;
    }
    events->push_back(ev);
  }
  return true;
}

}  // namespace

std::unique_ptr<ParallelRun> ParallelRun::Start(CEngine& e, const char* inputName) {
  if (inputName == nullptr || e.inputFile == nullptr || e.sentenceHook) return nullptr;
  if (CurrentEngine == nullptr || CurrentEngine->translateHook) return nullptr;
  if (::isatty(STDIN_FILENO) != 0) return nullptr;
  struct stat st;
  if (::fstat(::fileno(e.inputFile), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const int workers = WorkerCount(st.st_size);
  if (workers < 1) return nullptr;
  std::unique_ptr<ParallelRun> run(new ParallelRun);
  run->workers_ = workers;
  run->inputName_ = inputName;
  run->warmLeft_ = std::min(static_cast<std::size_t>(st.st_size) / 8, kWarmMost);
  run->active_ = true;
  return run;
}

bool ParallelRun::Fork(CEngine& e) {
  forked_ = true;
  active_ = false;
  // Where the run stands in the input file: the reader goes on from there.
  const off_t at = ::lseek(::fileno(e.inputFile), 0, SEEK_CUR);
  if (at < 0) return false;
  // The sentences go from the reader into one queue (a socket that keeps
  // each message whole) that every analyser takes from as soon as it is
  // free; each analyser sends its results to the run through a pipe.
  int jobs[2] = {-1, -1};
  std::vector<int> results(2 * workers_, -1);
  auto closeAll = [](std::vector<int>& fds, int keep) {
    for (int& fd : fds) {
      if (fd >= 0 && fd != keep) ::close(fd);
      fd = -1;
    }
  };
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, jobs) != 0) return false;
  for (int w = 0; w < workers_; ++w) {
    if (::pipe(&results[2 * w]) != 0) {
      ::close(jobs[0]);
      ::close(jobs[1]);
      closeAll(results, -1);
      return false;
    }
    ::fcntl(results[2 * w], F_SETPIPE_SZ, 1 << 20);
  }
  // The contraction table is parsed from its text and the pattern-rule
  // tables are built from their images when first used: built here, before
  // the fork, if the first part of the input has not, they are there for
  // every helper instead of built by each.  (The concept table and the
  // word lists are searched in their images.)
  ContractionTableStatus();
  SentenceRuleStatus();
  FeatureRuleStatus();
  SegmentRuleStatus();
  TagRuleStatus();

  // What the result files' buffers hold is written before the fork: no
  // helper is to hold it too.
  FlushHeldFiles();
  const pid_t runPid = ::getpid();
  for (int w = 0; w < workers_; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      EndHelperAfter([&] {
        std::FILE* quiet = BecomeHelper(e, runPid);
        e.parallel = nullptr;  // an analyser analyses what it takes
        const int out = results[2 * w + 1];
        ::close(jobs[0]);
        closeAll(results, out);
        Analyse(e, jobs[1], out, quiet);
      });
    }
    if (pid > 0) children_.push_back(pid);
  }
  const pid_t reader = ::fork();
  if (reader == 0) {
    // The reader goes on with the run's reading, and ends where the input
    // ends (InputEnded) or, by an exception, as this object is destroyed.
    BecomeHelper(e, runPid);
    closeAll(results, -1);
    ::close(jobs[1]);
    if (!ReadOnOwnDescription(e.inputFile, inputName_.c_str(), at)) ::_exit(kHelperFailed);
    children_.clear();
    reader_ = true;
    queue_ = jobs[0];
    return true;
  }
  if (reader > 0) children_.push_back(reader);
  ::close(jobs[0]);
  ::close(jobs[1]);
  for (int w = 0; w < workers_; ++w) {
    ::close(results[2 * w + 1]);
    streams_.emplace_back();
    streams_.back().fd = results[2 * w];
  }
  if (reader <= 0 || static_cast<int>(children_.size()) != workers_ + 1) {
    Stop();
    return false;
  }
  active_ = true;
  for (int w = 0; w < workers_; ++w) streams_[w].pid = children_[w];
  if (forked) forked(children_);
  return true;
}

ParallelRun::~ParallelRun() {
  if (reader_) ::_exit(kHelperFailed);
  if (!active_ || !forked_) {
    Stop();
    return;
  }
  // Every result was taken: the analysers end once the reader has handed
  // on the last sentence and they have sent what they have; with the pipes
  // closed, one that still had something to send ends too.
  active_ = false;
  for (const Stream& r : streams_) {
    if (r.fd >= 0) ::close(r.fd);
  }
  streams_.clear();
  waiting_.clear();
  for (pid_t pid : children_) {
    int status = 0;
    pid_t got;
    while ((got = ::waitpid(pid, &status, WUNTRACED)) < 0 && errno == EINTR) {
    }
    if (got == pid && WIFSTOPPED(status)) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  children_.clear();
}

void ParallelRun::InputEnded(CEngine& e) {
  if (!reader_) return;
  if (e.lineCount > 0) {  // as the end of the run sends them
    e.sentenceLineCount = e.lineCount;
    e.SendSentence(e.lineCount, '\n');
  }
  ::_exit(0);
}

void ParallelRun::Stop() {
  active_ = false;
  if (queue_ >= 0) ::close(queue_);
  queue_ = -1;
  for (const Stream& r : streams_) {
    if (r.fd >= 0) ::close(r.fd);
  }
  streams_.clear();
  waiting_.clear();  // held_ falls with the blocks freed
  for (pid_t pid : children_) ::kill(pid, SIGKILL);
  for (pid_t pid : children_) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

bool ParallelRun::EndedWell(pid_t pid) {
  int status = 0;
  pid_t got;
  while ((got = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  for (std::size_t k = 0; k < children_.size(); ++k) {
    if (children_[k] == pid) children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return got == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ParallelRun::OptionsRead() {
  if (!reader_) Stop();
}

bool ParallelRun::Process(CEngine& e, char* text, QueHead* queue, short endch) {
  if (reader_) return HandOn(e, text, queue, endch);
  if (!forked_) {
    if (!active_) return false;
    if (warmLeft_ > 0) {  // the run warms its tables and memories on it
      warmLeft_ -= std::min(warmLeft_, std::strlen(text));
      return false;
    }
    if (!Fork(e)) return false;
    if (reader_) return HandOn(e, text, queue, endch);
  }
  return Take(e, text, endch);
}

// The reader: hands the sentence to the next analyser with the state it
// begins from, then tokenizes it, as the run's analysis would, for the
// state of the next (unless the tokenizing cannot change that state).
bool ParallelRun::HandOn(CEngine& e, char* text, QueHead* queue, short endch) {
  const std::uint64_t seq = next_++;
  static std::string job;  // kept from sentence to sentence for its room
  job.clear();
  Message m(&job);
  m.Number(seq);
  m.Number(static_cast<std::uint64_t>(static_cast<std::uint16_t>(endch)));
  m.State(StateOf(e));
  m.Number(SettingsDigest(e));
  m.Text(text);
  if (m.Bytes().size() > kMaxJob || !SendJob(queue_, m)) ::_exit(0);
  // The reader generates no text: its output buffer, which the plain
  // layout of its (unwritten) output would grow by each sentence's marks,
  // begins each sentence empty.
  if (e.output != nullptr && e.block.lineLayout == 0) e.output[0] = '\0';
  if (queue != nullptr && !e.TokenizeKeepsState(text)) {
    enque_dlm(queue, '*', '*');
    e.Tokenize(text, queue, endch);
    clrtrans(queue);
  }
  return true;
}

// The result for sentence seq: read from whichever analyser sends one until
// it is there, keeping the others for their turn, as far as the run may
// hold them.  False when every analyser that could send it has ended
// without it, or when a helper is stopped while the run waits for it.
bool ParallelRun::Next(std::uint64_t seq, Held* result) {
  for (;;) {
    auto it = waiting_.find(seq);
    if (it != waiting_.end()) {
      *result = std::move(it->second);
      waiting_.erase(it);
      return true;
    }
    const bool full = held_ >= kHoldMost;
    std::vector<pollfd> fds;
    for (const Stream& r : streams_) {
      if (r.fd >= 0 && !(full && r.Past(seq))) fds.push_back(pollfd{r.fd, POLLIN, 0});
    }
    if (fds.empty()) return false;
    const int ready = ::poll(fds.data(), fds.size(), kStallMillis);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (ready == 0) {
      // Nothing for a while: a stopped helper would keep the run waiting
      // for as long as it is stopped.
      for (pid_t pid : children_) {
        if (IsStopped(pid)) return false;
      }
      continue;
    }
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].revents == 0) continue;
      for (std::size_t from = 0; from < streams_.size(); ++from) {
        Stream& r = streams_[from];
        if (r.fd != fds[k].fd) continue;
        const bool more = r.Fill(&held_);
        Held message;
        while (r.Take(&message)) {
          if (message.bytes.size() < sizeof(std::uint64_t)) continue;
          std::uint64_t got;
          std::memcpy(&got, message.bytes.data(), sizeof got);
          r.any = true;
          r.last = got;
          message.from = from;
          waiting_[got] = std::move(message);
        }
        if (!more) {
          ::close(r.fd);
          r.fd = -1;
          // An analyser ends by itself only after the last sentence; one
          // that ended otherwise (killed, crashed) leaves sentences without
          // their results, and the run goes on alone at once.
          if (!EndedWell(r.pid)) return false;
        }
      }
    }
  }
}

// An analyser numbers its files in the order it first opens them, for good:
// the file found for an analyser's number is looked at first.
ParallelRun::ReplayFile& ParallelRun::FileFor(std::size_t from, std::uint32_t index, std::string_view name,
                                              std::string_view mode) {
  if (byIndex_.size() <= from) byIndex_.resize(from + 1);
  std::vector<ReplayFile*>& known = byIndex_[from];
  if (index < known.size()) {
    ReplayFile* f = known[index];
    if (f != nullptr && f->name == name && f->mode == mode) return *f;
  } else {
    known.resize(index + 1, nullptr);
  }
  ReplayFile* found = nullptr;
  for (const std::unique_ptr<ReplayFile>& f : files_) {
    if (f->name == name && f->mode == mode) found = f.get();
  }
  if (found == nullptr) {
    files_.push_back(std::make_unique<ReplayFile>(name, mode));
    found = files_.back().get();
  }
  known[index] = found;
  return *found;
}

ParallelRun::ReplayFile* ParallelRun::Kept(std::size_t from, std::uint32_t index) const {
  if (from >= byIndex_.size() || index >= byIndex_[from].size()) return nullptr;
  return byIndex_[from][index];
}

// The run: takes the next result and applies it, or ends the helpers when
// it is not the analysis of this sentence from this state.
bool ParallelRun::Take(CEngine& e, char* text, short endch) {
  if (!active_ || streams_.empty()) return false;
  const std::uint64_t seq = next_++;
  if (!Next(seq, &result_)) {
    Stop();
    return false;
  }
  Reader r(result_.bytes);
  const std::uint64_t gotSeq = r.Number();
  const std::uint64_t gotEnd = r.Number();
  const CarriedState before = r.State();
  const std::string_view source = r.View();
  const bool safe = r.Number() == 1;
  const CarriedState after = r.State();
  std::int64_t added[kCounterCount];
  for (std::int64_t& a : added) a = static_cast<std::int64_t>(r.Number());
  const short hasOutput = static_cast<short>(r.Number());
  const std::string_view output = r.View();
  const std::string_view analysed = r.View();
  const std::string_view events = r.View();
  static std::vector<Event> record;  // kept from sentence to sentence for its room
  record.clear();
  const std::size_t length = std::strlen(text);
  if (!r.Ok() || !safe || !ReadEvents(events, &record) || gotSeq != seq ||
      gotEnd != static_cast<std::uint16_t>(endch) || !(before == StateOf(e)) || source.size() != length ||
      std::memcmp(source.data(), text, length) != 0 || analysed.size() != length ||
      (e.output != nullptr && output.size() >= kOutputSize)) {
    Stop();
    return false;
  }
  // The files of the record by the analyser's numbers: each opened in it,
  // or opened in an earlier record, which the analyser keeps open since.
  // The analyser found every result file it opened: so must the run, or
  // the analysis would have gone otherwise (the run then analyses it
  // itself, and reports the file where the analysis meets it).
  static std::vector<ReplayFile*> files;
  files.clear();
  for (const Event& ev : record) {
    if (ev.kind != Recorder::kOpen && ev.kind != Recorder::kWrite && ev.kind != Recorder::kEnd) continue;
    if (files.size() <= ev.index) files.resize(ev.index + 1, nullptr);
    if (ev.kind != Recorder::kOpen && files[ev.index] != nullptr) continue;
    ReplayFile* f =
        ev.kind == Recorder::kOpen ? &FileFor(result_.from, ev.index, ev.name, ev.mode) : Kept(result_.from, ev.index);
    if (f == nullptr || (!f->handle.Held() && TryHeldFile(f->name.c_str(), f->mode.c_str()) == nullptr)) {
      Stop();
      return false;
    }
    files[ev.index] = f;
  }

  // The analysis as the run would have left it.
  SetState(e, after);
  for (int i = 0; i < kCounterCount; ++i) e.block.*kCounters[i] = AddCount(e.block.*kCounters[i], added[i]);
  e.sentenceHasOutput = hasOutput;
  if (e.output != nullptr) {
    std::memcpy(e.output, output.data(), output.size());
    e.output[output.size()] = '\0';
  }
  std::memcpy(text, analysed.data(), length);
  // What it wrote, in its order.
  static std::vector<std::FILE*> given;
  given.assign(files.size(), nullptr);
  for (const Event& ev : record) {
    switch (ev.kind) {
      case Recorder::kOut:
        std::fwrite(ev.bytes.data(), 1, ev.bytes.size(), stdout);
        break;
      case Recorder::kErr:
        std::fwrite(ev.bytes.data(), 1, ev.bytes.size(), stderr);
        break;
      case Recorder::kOpen:
        given[ev.index] = files[ev.index]->handle.Open();
        break;
      case Recorder::kWrite:
        // A kept file is held: it is given at its first write.
        if (given[ev.index] == nullptr) given[ev.index] = files[ev.index]->handle.Open();
        if (given[ev.index] != nullptr) std::fwrite(ev.bytes.data(), 1, ev.bytes.size(), given[ev.index]);
        break;
      case Recorder::kEnd:
        if (given[ev.index] != nullptr) files[ev.index]->handle.End(given[ev.index]);
        break;
    }
  }
  EndSentenceOfHeldFiles();  // the result files at a sentence's end, as the analysis would
  return true;
}
