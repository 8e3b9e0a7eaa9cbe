// Themes and topics of a sentence, and the result-file stream they share
// with the concept rules.
//
// The theme actions (pass 1, actions 195 to 205) test their themes on the
// words of a match, print a console line for each theme found
// ("\n <text of A> => theme: <theme>", no line feed at its end) and append
// a keyword line for most of them to "thematic.txt".  The topic actions
// (pass 2, actions 123 to 130) print nothing and append one keyword line per
// topic found to "annotate.txt".  Every theme or topic is tested on its own,
// in a fixed order.  A, B: the first and last word of the match; A+ the word
// after A in the sentence queue, A++ the one after A+, B+ the one after B.
//
// The result-file stream is one process-wide text file handle.  An action
// opens its file (working directory, mode "a+"), writes its keyword lines
// and closes the stream again before it ends; so the stream is open only
// while one of these actions runs.  Keyword lines written while it is
// closed go nowhere.
#ifndef CONCEPT_RULES_THEMES_H_
#define CONCEPT_RULES_THEMES_H_

#include <cstddef>
#include <cstdio>
#include <string_view>

struct in_word;

// Theme action 195 to 205 of pass 1 on the match from A to B.  Returns 1,
// or 0 (doing nothing) for any other action value.  The rule loop then goes
// on with i := r.  Some themes change words: 196 the grammar bits of A, 199
// the tag and a grammar bit of A+ (the tag string follows at the next
// rebuild), 203 grammar bits of A.
int ThemeAction(int action, in_word* A, in_word* B);

// Topic action 123 to 130 of pass 2 on the match from A to B.  Returns 1, or
// 0 (doing nothing) for any other action value.  The rule loop then rebuilds
// the word array (CParser::RebuildTags) and goes on with i := r.
int TopicAction(int action, in_word* A, in_word* B);

// Opens name in mode "a+" as the result-file stream (a file still open is
// closed first).  Returns 1, or 0 when the file cannot be opened; the stream
// is then closed.
int OpenResultFile(const char* name);
// Closes the stream; nothing happens when it is closed already.
void CloseResultFile();
// 1 while the stream is open.
int ResultFileIsOpen();
// Writes keyword and "\n" to the stream; nothing when it is closed.
void WriteResultLine(const char* keyword);

// Result files (the stream above, and the concept rules' "meaning.txt" and
// "theme.txt") that cannot be opened or written do not stop the run; each
// is reported once a run on standard error ("Error N opening file NAME" or
// "Error N writing file NAME"), and the run then ends with a failure status.
void ReportResultFileError(const char* name, int error, bool opening);
// Closes a result file (f may be null) and reports it when what was written
// did not reach it.
void CloseResultStream(std::FILE* f, const char* name);
// 1 when a result file has failed since the last call, which forgets the
// failures and the files reported.
int TakeResultFileFailures();

// The result files, appended to in the working directory.
inline constexpr const char* kResultFileNames[] = {"meaning.txt", "theme.txt", "thematic.txt", "annotate.txt"};

// While one lives (they nest), the result files ("meaning.txt", "theme.txt",
// "thematic.txt", "annotate.txt") stay open between words and actions
// instead of being opened and closed every time.  A file is still created
// by its first open.  What a reader finds in them while they are held is
// what the outermost scope was made for:
// - each sentence (kEachSentence, the default; a run over standard input,
//   whose user reads a sentence's results as soon as it is analysed): what
//   was written is flushed at every sentence's end (EndSentenceOfHeldFiles,
//   which the run calls after each sentence): between sentences every file
//   holds what an open and a close at each use would leave in it, while
//   during a sentence a reader may find its last lines missing;
// - batched (kBatched, a run over a file): the lines wait in a larger
//   buffer and are written at a sentence's end once kBatchBytes of a file
//   wait or a second has passed since they were last written, so a reader
//   during the run finds the lines of whole sentences, those of the last
//   second or so missing.
// In both, every line reaches its file when the last scope closes the
// files (the run's end, also when it fails), when the process exits, and
// when it is ended by a signal whose default action ends it (the lines of
// a sentence under way may be cut off there).  The program's run holds
// one, and the sentence rule passes hold one while they run.
class ResultFileScope {
 public:
  enum Flushing { kEachSentence, kBatched };
  // The flushing of the outermost scope holds; a scope within another
  // keeps it.
  explicit ResultFileScope(Flushing flushing = kEachSentence);
  ~ResultFileScope();
  ResultFileScope(const ResultFileScope&) = delete;
  ResultFileScope& operator=(const ResultFileScope&) = delete;

  // Bytes of a file that a batched scope writes at a sentence's end.
  static constexpr std::size_t kBatchBytes = 32 * 1024;
};

// Where the result files go while a process analyses sentences for
// another: OpenHeldFile gives the capture's stream for the name and mode
// instead of the file, EndFileUse hands such a stream to the capture, and
// no file is touched.  Null (the default) puts the files back.
class ResultFileCapture {
 public:
  virtual ~ResultFileCapture() = default;
  // The stream standing in for file name in mode; null when none can be had.
  virtual std::FILE* Open(const char* name, const char* mode) = 0;
  // Whether f is one of its streams.
  virtual bool Holds(const std::FILE* f) const = 0;
  // Where the use of its stream f ends.
  virtual void End(std::FILE* f) = 0;
  // Its stream f, given by Open before, standing in for the same file
  // again: as Open of that name and mode, without the search by name.
  // *kept tells whether the capture keeps f open from now on: its later
  // uses then need neither this call nor End.
  virtual std::FILE* Reopen(std::FILE* f, bool* kept) = 0;
  // Takes bytes written to f, as an unbuffered stream of its own would
  // hand them on from one fwrite; false (taking nothing) when f is none of
  // its streams, and by default.
  virtual bool Put(std::FILE* f, std::string_view bytes);
};
void SetResultFileCapture(ResultFileCapture* capture);

// Writes bytes to f as one std::fwrite would; a stream of the capture that
// takes them directly (ResultFileCapture::Put) is passed over.
void PutBytes(std::FILE* f, std::string_view bytes);

// Opens file name (working directory) in mode, or, while a ResultFileScope
// lives, gives the handle held open for it (opening and holding it the first
// time).  Null when it cannot be opened; the next call tries again.
std::FILE* OpenHeldFile(const char* name, const char* mode);
// As OpenHeldFile without a capture, but a file that cannot be opened is not
// reported.
std::FILE* TryHeldFile(const char* name, const char* mode);
// Where the file's use ends: closes a file that is not held (a held one is
// flushed by FlushHeldFiles); a file that what was written did not reach is
// reported as above.
void EndFileUse(std::FILE* f, const char* name);
// Flushes the held result files now, reporting as EndFileUse does.
void FlushHeldFiles();
// The end of a sentence for the held files: flushes them as the outermost
// scope's flushing asks (see ResultFileScope), and reports a file that
// what was written did not reach as EndFileUse does.
void EndSentenceOfHeldFiles();

// OpenHeldFile and EndFileUse for one name and mode, for a caller that uses
// the file again and again (a word at a time): once the file is held, and
// as long as no capture is set and the held files are the same, the handle
// it gave is given again without searching for it, and its use ends with
// nothing to do.  Under a capture, the capture's stream it gave is opened
// again through the capture's Reopen and its use ended at the capture
// directly, as long as the capture is the same; once the capture keeps it
// open, it is given again at once and its use ends with nothing to do.
// Otherwise each call is
// the plain OpenHeldFile or EndFileUse, so every open, error and capture
// event stays as it was.
class HeldFileHandle {
 public:
  HeldFileHandle(const char* name, const char* mode) : name_(name), mode_(mode) {}
  // The held handle is given again, and its use ended, here: most calls.
  std::FILE* Open() { return Current(file_) ? file_ : OpenAgain(); }
  void End(std::FILE* f) {
    if (!Current(f)) EndAgain(f);  // a held file is flushed by FlushHeldFiles
  }
  // Whether the handle it gave last is held still (Open gives it again).
  bool Held() const { return Current(file_); }
  // The held files or the capture have changed: no handle given before is
  // given again without looking.
  static void Renew() { ++generation_now_; }

 private:
  bool Current(const std::FILE* f) const { return f != nullptr && f == file_ && generation_ == generation_now_; }
  std::FILE* OpenAgain();
  void EndAgain(std::FILE* f);

  inline static unsigned long generation_now_ = 1;
  const char* name_;
  const char* mode_;
  std::FILE* file_ = nullptr;  // held when given, while generation_ is current
  unsigned long generation_ = 0;
  std::FILE* captured_ = nullptr;  // the capture's stream, while captureSet_ is current
  unsigned long captureSet_ = 0;
  bool kept_ = false;  // the capture keeps captured_ open
};

#endif  // CONCEPT_RULES_THEMES_H_
