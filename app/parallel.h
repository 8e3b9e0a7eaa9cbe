// A run over an input file with its sentences analysed side by side.
//
// The run analyses the first part of its input itself; then, in the middle
// of its reading, helper processes are forked from it, so that they begin
// with every table and memory of searches that part warmed, instead of each
// warming its own: a reader, which goes on reading the input from where the
// run stands, exactly as the run does, and hands each sentence the run will
// send, with the tokenizer's state at its start, to a queue; and the
// analysers, each of which takes the next sentence when it is free,
// analyses it exactly as the run would and hands back what that left: the
// generated text, the counts, and everything it wrote (standard output,
// standard error, the result files' opens, writes and flushes) in the order
// it wrote it (but the opens and ends of a file once the run has opened it
// for the analyser: the run holds it open, and they change nothing there).
// The run itself
// reads and lays out its input as always and, for each sentence it sends,
// takes the analyser's result instead of analysing it, after checking that
// the result is for the same sentence, begun from the same state and
// settings, and that the analysis changed nothing else the run keeps; it
// then repeats the writes in their order.  When anything does not agree,
// the run ends the helpers and analyses the rest itself, so the bytes
// written are those of a run alone in every case.
//
// The analysis of a sentence depends on the sentence, the settings and the
// loaded data, and on nothing an earlier sentence left but the tokenizer's
// state (which the reader hands over) and memories of searches that give
// back what the search would find.
#ifndef CONCEPT_APP_PARALLEL_H_
#define CONCEPT_APP_PARALLEL_H_

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CEngine;
struct QueHead;

class ParallelRun {
 public:
  // The run's side of the helpers for the run of e over inputName, which e
  // has opened as its input file; null when the run goes alone: the input
  // is not a regular file, standard input is a terminal (the key read after
  // each sentence waits there), a hook watches the sentences, or fewer than
  // two processors are there.  The environment variable CONCEPT_WORKERS
  // sets the number of analysers (0: none); by default one fewer than the
  // processors, at most 8, for an input of at least 64 KiB (a smaller one
  // goes alone).  The helpers are forked once the run has analysed the
  // first eighth of the input, at most 32 KiB (an input no longer than
  // that goes alone); only the run returns from the fork, and the reader,
  // which goes on with the run's reading: the analysers end in it.
  static std::unique_ptr<ParallelRun> Start(CEngine& e, const char* inputName);

  // Called where the input is read to its end: the reader hands on the last
  // sentence, as the end of the run sends it, and ends.  Nothing in the run.
  void InputEnded(CEngine& e);

  // Ends the helpers: once the run has taken every result, they end by
  // themselves (one that is stopped is ended); otherwise they are killed.
  // In the reader, which leaves the run's reading only by an exception (it
  // ends where the input ends), ends the reader, writing nothing.
  ~ParallelRun();
  ParallelRun(const ParallelRun&) = delete;
  ParallelRun& operator=(const ParallelRun&) = delete;

  // Called by CEngine::ProcessSentence for each sentence sent.  True when
  // the sentence was handled here (in the run: its analysis applied to e,
  // its writes repeated and the result files flushed, as after an analysis;
  // in the reader: handed on); false when e analyses it itself.
  bool Process(CEngine& e, char* text, QueHead* queue, short endch);

  // Called where the line driver has read options from the text: their
  // effects reach beyond the settings the helpers can compare, so the run
  // gives the helpers up and goes on alone.
  void OptionsRead();

  // True while the run takes, or is to take, the helpers' results; false
  // once it has given them up.
  bool Active() const { return active_; }

  // Called in the run just after the helpers are forked, with their ids
  // (the analysers first, the reader last); tests kill or stop one there.
  std::function<void(const std::vector<pid_t>&)> forked;

 private:
  ParallelRun() = default;
  // Forks the helpers at the sentence the run is about to send; returns in
  // the run and in the reader (false where they could not all be had).
  bool Fork(CEngine& e);
  void Stop();  // ends the helpers; the run goes on alone
  bool Take(CEngine& e, char* text, short endch);
  // A block of bytes read from an analyser, and a result held in one: the
  // results are taken where they were read, and a block lives while one
  // of its results is held.
  using Block = std::shared_ptr<char[]>;
  struct Held {
    Block block;
    std::string_view bytes;
    std::size_t from = 0;  // the analyser that sent it
  };
  bool Next(std::uint64_t seq, Held* result);
  bool EndedWell(pid_t pid);  // waits for an analyser whose stream ended
  bool HandOn(CEngine& e, char* text, QueHead* queue, short endch);
  struct ReplayFile;
  ReplayFile& FileFor(std::size_t from, std::uint32_t index, std::string_view name, std::string_view mode);
  // The file an analyser opened in an earlier record by its number; null
  // when there is none.
  ReplayFile* Kept(std::size_t from, std::uint32_t index) const;

  int workers_ = 0;                  // the analysers to fork
  std::string inputName_;            // the input, which the reader opens again
  std::size_t warmLeft_ = 0;         // what the run analyses itself before the fork
  bool forked_ = false;              // the helpers have been forked (or tried)
  std::size_t held_ = 0;             // the bytes of the blocks read that live
  bool reader_ = false;              // this is the reader's side
  bool active_ = false;              // results are still taken
  std::uint64_t next_ = 0;           // the number of the next sentence
  struct Stream;
  int queue_ = -1;                   // where the sentences go (reader)
  std::vector<Stream> streams_;      // the results of each analyser (run)
  std::map<std::uint64_t, Held> waiting_;  // results read before their turn
  std::vector<pid_t> children_;      // the helpers (run only)
  Held result_;                      // the result being taken (run)
  std::vector<std::unique_ptr<ReplayFile>> files_;  // the result files replayed to (run)
  std::vector<std::vector<ReplayFile*>> byIndex_;  // by analyser: the file found for its number
};

#endif  // CONCEPT_APP_PARALLEL_H_
