// The word finder: turns the words of a tokenized sentence into dictionary
// knowledge.
//
// For every word record of the sentence queue that still needs analysis the
// finder looks the word up in the kind-'C' dictionaries of the dictionary
// system, follows '=' redirects and ':' continuation entries, tries the word
// combinations that begin with the word, reduces an inflected form to its
// entry by endings, strips a known prefix, splits a word at '-' or '/', and
// marks what stays unknown.  The result lands in the word record: tag,
// grammar, translation text, lemma and status.
//
// CFinder is a chain of small virtual hooks with default bodies; CDeFinder
// (definder.h) overrides the ones the German/English lookup needs, so that
// the engine facade can derive from it together with the parser and the
// generator.  The combination operations are described with the entry
// format in combine.h.
//
// An entry line as the finder reads it: the key, '*', the information.  The
// information begins with '=' and a text (a redirect: the word is looked up
// again as that text), or with the code letter (the tag), optionally ':' (a
// continuation: look on in the next dictionary); "|^" separates the plain
// spelling's information from the accented spelling's; a source form stands
// between two backslashes; the rest (grammar codes in brackets, '=' for a
// transliteration, the translation) goes to GetGram.
//
// Every copy the finder makes is bounded by its field or buffer: entry lines
// longer than an entry buffer are cut (combination entries whose key and
// code do not fit are refused), keys are cut at their buffer, and a chain of
// redirects is followed for at most kMaxRedirects steps.
#ifndef CONCEPT_LEXICON_FINDER_H_
#define CONCEPT_LEXICON_FINDER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/language.h"
#include "foundation/queue.h"
#include "foundation/strlex.h"
#include "lexicon/word.h"

class CEngineCore;
struct SettingsBlock;
struct DictionarySystem;
struct DicHandler;

// Buffer sizes of the finder, NUL included.
constexpr std::size_t kFinderEntrySize = 336;  // `work` entry buffers: lines of 335 characters
constexpr std::size_t kFinderKeySize = 591;    // `key`, `combkey`, `stemkey`
constexpr std::size_t kFinderSpareSize = 3100; // `spare`
constexpr std::size_t kFinderLangSize = 5;
constexpr std::size_t kFinderEndingSize = 31;
// Redirects one word follows before the lookup gives up on the chain.
constexpr int kMaxRedirects = 8;
// Longest word a sentence record may have to be looked up.
constexpr short kMaxLookupLength = 39;

// The dictionary lines of the word combinations that begin with a key, as
// the walk over the dictionaries reads them (CFinder::FindWordComb): a run
// of lines for each dictionary walked that gave lines, with the dictionary
// system's hit pair while it is walked, and the pair the walk leaves.
struct CombinationLines {
  struct Run {
    DicHandler* hit[2];
    std::size_t first, end;  // lines [first, end)
  };
  std::vector<Run> runs;
  // The lines one after the other, each with its NUL (Shape::lineAt).
  std::string text;
  // Of each line: where it begins in `text` and its length; the place of its
  // first '*' (where its key ends) and of its last, kNone for none; and,
  // read after the key's first readLen bytes: the first letter of its first
  // key word (0 when there is none to compare by itself: a gap, no key
  // word, or a '$' entry), and the part of the line kept on the word as a
  // model when that letter does not match (from modelAt, modelBytes with
  // its NUL; 0 bytes: nothing is kept).
  // (Places in a dictionary line, which is far shorter than 4 GB.)
  static constexpr std::uint32_t kNone = UINT32_MAX;
  // Lines side by side in a run whose first letters are one and the same
  // are passed over together when the next word begins with another letter:
  // groupEnd is the line after the stretch (the next line when the line
  // stands alone), and for a stretch of more lines, models[groupAt, groupAt
  // + groupBytes) holds the models of the line and those after it in the
  // stretch, one after the other.
  struct Shape {
    std::uint32_t lineAt, lineSize;
    std::uint32_t keyEnd, lastStar;
    std::uint32_t modelAt, modelBytes;
    char first;
    // The length of the first key word (from `first` to a blank, a '*' or
    // the end), 0 when there is no `first` or the word is longer than a
    // word's text holds: a next word of another length does not equal it.
    std::uint8_t firstLength = 0;
    // The first bytes of the entries of the line's part of its stretch's
    // models (each once; 0xFF: more than two).
    std::uint8_t groupFirsts = 0;
    char groupFirst[2] = {0, 0};
    std::uint32_t groupEnd = 0;
    std::uint32_t groupAt = 0, groupBytes = 0;
  };
  std::vector<Shape> shapes;
  // The models of the lines the walk counts (one after the other, each
  // after its size, as a word's models hold them: word.h).  The walk whose
  // next word begins with none of `letters` (each first letter once)
  // matches no line, when every line has its first letter (byLetters): it
  // leaves them all.
  std::string models;
  bool byLetters = true;
  std::string letters;
  DicHandler* after[2] = {nullptr, nullptr};
  short readLen = 0;     // the length of the key's part the lines begin with
  bool complete = true;  // false: a read failed, the lines are not kept
  // Kept by the finder until the next sentence's lookup at least: a word's
  // models refer to `models` and its stretches instead of copying them.
  // The first bytes of the entries of `models` are `letters` (modelsFirsts
  // of them), or not told (kAnyFirst).
  bool kept = false;
  std::uint32_t modelsFirsts = kAnyFirst;

  std::size_t size() const { return shapes.size(); }
  const char* Line(std::size_t i) const { return text.data() + shapes[i].lineAt; }
};

// What the finder keeps of a walk over the combination lines: the hit pair
// it leaves, and the lines it read (null for none, as most walks read: the
// walk then only leaves the pair).
struct KeptCombinations {
  DicHandler* after[2] = {nullptr, nullptr};
  std::unique_ptr<CombinationLines> lines;
};

class CFinder {
 public:
  // lang: the language code ("DE" for the German/English finder), or null.
  explicit CFinder(const char* lang = nullptr);
  virtual ~CFinder();
  CFinder(const CFinder&) = delete;
  CFinder& operator=(const CFinder&) = delete;

  // Opens the finder on the application object: stores the engine, its
  // settings, dictionary system and sentence queue, allocates the work
  // buffers.  1 when open; 0 for a null engine or when memory runs out (the
  // finder is closed then).  An open finder is closed first.
  virtual short OpenFinder(CEngineCore* engine);
  // Releases the buffers; `opened` := 0.
  virtual void CloseFinder();
  // 1 when the first character is a DOS Latin letter or a digit.
  virtual short IsValidWordBegin(const char* text);
  // Case-insensitive comparison in the internal code page; 0 when equal.
  virtual short stricmp(const char* a, const char* b);
  // Marks a word that no dictionary holds.
  virtual void DefUnknownWord(in_word* word);
  // Search mode of the stem lookup: 1 prefix, 0 exact.
  virtual short SetDicMode();
  // 0 when the morphology finished the word (the stem lookup is skipped).
  virtual short ContinueSearchAfterMorphAnalys(in_word* word);
  // Whether combinations are still tried from a stem; 1 in the base.
  virtual short DefineFindWc(const char* key, int code, short flex);
  // dicque := the dictionary system's queue of kind-'C' dictionaries.
  virtual void SetDicQue();
  // Lower-cases in place (internal code page); returns text.
  virtual char* StrLwr(char* text);
  // The source form between backslashes in the information (see finder.cpp);
  // *source is moved to the text the lemma is taken from.
  virtual char* GetSource(char* info, char** source, short keep);
  virtual void SetAccent(short value);
  virtual short GetAccent();
  // Copies source into destination (one byte for one byte; they may be the
  // same buffer), folding accented letters; returns the count folded.  The
  // base folds nothing.
  virtual short ConvertAccent(const char* source, char* destination);
  // Contraction analysis; null in the base.
  virtual char* ContrAnalys(char* key, short length, in_word* word);
  // Reduces the key (changed in place) by an ending; returns the stem or
  // null.  Null in the base.
  virtual char* MorphAnalys(char* key, short length, in_word* word, char* text);
  virtual void MorphMerge(int code, in_word* a, in_word* b);
  // Corrects the word for the matched ending; returns its type afterwards.
  virtual unsigned char MorphCorr(int code, int cls, in_word* word, const char* key);
  virtual void MorphCorr1(int code, short accents, in_word* word);
  // The type of a word handled by a word-by-word combination part.
  virtual unsigned char WcMorphCorr(int code, in_word* word, int oldType, int oldNumber,
                                    int selNumber, int selTense);
  // 1 when an entry code fits the ending class.
  virtual short IsSynMorphOk(int code, int cls);
  // -1 no match; 0 or 2 the key is the stem itself; 3 the stem plus a flexion.
  virtual short WordMorphFlexFound(int cls, const char* info, const char* rest, const char* stem);
  virtual void PrefAnalysCorr(const char* prefix, in_word* word);
  // Strips a prefix of the engine's prefix list off the word; returns the
  // prefix word or null.
  virtual char* PrefAnalys(char* key, in_word* word);
  // For information beginning with '=': the translation into destination
  // (capacity cap bytes with the NUL).
  virtual void XLiterate(const char* info, char* destination, std::size_t cap, const char* text);
  // Reads the information (after the code letter) into the word; returns
  // the information moved past what was read.
  virtual char* GetGram(char* info, in_word* word, int code, short mode);

  // Word combinations (combine.cpp).
  // Applies a matched combination entry (text from anywhere before its
  // '*').  Returns the record with which the walk continues; the base does
  // nothing and returns null.
  virtual in_word* HandleWc(char* entry, in_word* word, in_word** prev, in_word* last,
                            in_word* gap, short mode);
  // Walks the candidate entries that begin with key (changed: it grows with
  // every match; a buffer of kFinderKeySize bytes) and applies the longest
  // one that the sentence matches; the entry is copied into buffer (of
  // kFinderEntrySize bytes).  The result of HandleWc, or null.
  virtual in_word* FindWordComb(char* entry, char* key, short keylen, char* buffer,
                                in_word* word, in_word** prev, const char* mark, short mode);
  // Keeps a combination entry that did not match on the word.  1 kept or
  // skipped; 0 not a word record, empty text, or no memory.
  virtual short GetModel(in_word* word, const char* text);
  // Matches the key words of text against the words after word; the last
  // matched word or null, *gap the gap word taken out of the sentence.
  virtual in_word* FindWc(in_word* word, const char* text, in_word** gap);
  virtual in_word* FindWcw(in_word* word, const char* text, in_word** gap);

  // Analyses one word; returns the record with which the walk continues and
  // stores its predecessor in *prev.
  virtual in_word* FindWord(short pass, in_word* word, in_word** prev);
  // First lookup pass over a sentence (queue null: the engine's); 1.
  virtual short FindWords(short pass, QueHead* queue);
  // Second pass over the kept combination entries (combine.cpp).
  virtual in_word* FindWordw(short pass, in_word* word, in_word** prev);
  virtual short FindWordsw(short pass, QueHead* queue);
  // The rest of form after the beginning it shares with word, '*', and the
  // rest of word, into buffer (capacity cap); returns buffer.
  virtual char* strflx(const char* word, const char* form, char* buffer, std::size_t cap);
  // 1 when text matches the whole pattern ('?' any character, '&' a vowel
  // of the set; with a set, vowels of the same base letter are equal).
  virtual short lexcmp(const char* text, const char* pattern, const char* vowels);

  DicHandler* GetCurrentDicHandler() { return curdic; }
  void SetCurrentDicHandler(DicHandler* dic) { curdic = dic; }

  CEngineCore* engine = nullptr;
  SettingsBlock* settings = nullptr;
  DictionarySystem* dicsys = nullptr;
  short opened = 0;
  QueHead* que = nullptr;         // the sentence queue
  char lang[kFinderLangSize] = {};
  LanguageFolds folds = FoldsFor(nullptr);  // of lang, chosen when the finder is made
  // Whether the first letters of a sentence word and of a key word compare
  // equal, strictly (stricmp) or loosely (stroemaicmp with `folds`): worked
  // out once for each pair of bytes and kept, [loose][word][key], 0 not yet,
  // 1 equal, 2 not.  A row of [loose][word] is made at its first comparison
  // (a run meets few first letters of sentence words).
  std::unique_ptr<std::uint8_t[]> letterPairs[2 * 256];
  DicHandler* curdic = nullptr;   // dictionary of the last entry found
  char* work[3] = {nullptr, nullptr, nullptr};
  char* key = nullptr;
  char* combkey = nullptr;
  char* stemkey = nullptr;
  char* spare = nullptr;
  QueHead* dicque = nullptr;      // the dictionary queue searched
  short pass = 0;
  short accents = 0;
  short dicmode = 0;
  short endtype = 0;
  const char* endclass = nullptr;
  const char* endextra = nullptr;
  const char* endflex = nullptr;
  char ending[kFinderEndingSize] = {};
  short endlen = 0;

 protected:
  // The remembered hit of the dictionary system for `dicque`.
  DicHandler* FinderHitDic() const;
  void FinderSetHit(DicHandler* dic);
  void FinderClearHit();
  void FinderHitPair(DicHandler* pair[2]) const;
  void FinderSetHitPair(DicHandler* const pair[2]);
  DicHandler* FinderNextDic(DicHandler* dic) const;  // successor in `dicque`
  int FinderDicCount() const;
  // Chain edits that keep the tail of `que` right.
  void FinderLinkAfter(in_word* after, in_word* word);
  void FinderUnlink(in_word* pred, in_word* word);
  // Appends the record's text to into's (merging a combination) and frees it.
  void FinderMergeInto(in_word* into, in_word* word);
  // Puts a gap word taken out of the chain back before its old successor.
  void FinderRestoreGap(in_word* first, in_word* gap);
  // Bounded text helpers of the finder modules.
  static void FinderAppend(char* dst, std::size_t cap, const char* src);
  // The word's lemma := a copy of text (the old one released, or
  // overwritten where its block holds the new one).
  static void FinderSetLemma(in_word* word, std::string_view text);
  // `tranbuf` emptied, `tran` pointing at it.
  static void FinderEmptyTran(in_word* word);
  static bool FinderIsCapital(int c);
  static bool FinderIsFrame(const in_word* word) { return word == nullptr || word->dlm == '*'; }
  bool FinderTransliterate() const;
  bool FinderNoTranslate() const;
  bool FinderLogUnknown() const;
  const char* FinderDirection() const;

 private:
  // What the exact lookup of a word form found, from a cleared hit: the
  // line, the hit pair it left and where the hit dictionary reads on
  // (dicwhere; {-2, -2} when it cannot).  A form met again is answered from
  // here without a search; the hit dictionary is then not moved to the line,
  // and is moved only when a walk reads on from it (CombinationFrom).
  struct FormLookup {
    std::string key;  // the form searched
    std::string line;
    bool found = false;
    DicHandler* hit[2] = {nullptr, nullptr};
    std::int64_t at[2] = {-2, -2};
    // The combination lines the walk from the form's line read (while
    // linesEpoch is combEpoch), or null.
    const KeptCombinations* lines = nullptr;
    std::uint64_t linesEpoch = 0;
  };
  // Pieces of FindWord (finder.cpp).
  in_word* LemmaAndSource(in_word* word, const char* own, char* source, char* srcptr,
                          const char* search, int style, in_word** prev, bool* returned);
  in_word* StemLookup(in_word* word, const char* stemText, char* search, in_word** prev,
                      bool* returned);
  // placed: the memo entry of the lookup that left the hit dictionary
  // (it is not moved to its line), or null.
  in_word* CombinationFrom(const char* text, in_word* word, in_word** prev, short mode, int style,
                           FormLookup* placed = nullptr);
  // Whether the walk from text's line, the lookup of placed, is known to
  // read no lines (the lines it read before are kept and there are none).
  bool BeginsNoCombination(const char* text, const FormLookup* placed) const;
  // The lines kept for the walk from text's line, the lookup of placed,
  // while they are current; else null.  KeptLines: the same for a placed
  // whose key is known to be the text.
  const KeptCombinations* KeptFrom(std::string_view text, const FormLookup* placed) const;
  const KeptCombinations* KeptLines(const FormLookup* placed) const;
  void ReadAccentVariant(char** info, in_word* word);
  void OfferUnknown(in_word* word);
  bool SplitWord(in_word* word, const char* search);
  // Matching of key words (combine.cpp): FindWc and FindWcw.
  // lastStar: the last '*' of text (null for none); end: the end of text.
  in_word* MatchKeyWords(in_word* word, const char* text, in_word** gap, bool loose, const char* lastStar,
                         const char* end);
  // The rest of MatchKeyWords, after the first letters compared equal: the
  // key words one by one.  Kept out of line, away from the quick answer.
  [[gnu::noinline]] in_word* MatchAllKeyWords(in_word* word, const char* text, in_word** gap, bool loose,
                                              const char* lastStar, const char* end);
  // Whether the first letters word and key compare equal (letterPairs).
  bool LettersEqual(bool loose, char word, char key);
  // Appends an entry of n bytes (its NUL included) to the word's models
  // (an entry longer than a model block's size can tell is not kept).  0
  // when no memory is left.
  short AppendModel(in_word* word, const char* text, std::size_t n);
  // Appends n bytes of entries as the word's models hold them (their sizes
  // and texts).  0 when no memory is left.
  short AppendModels(in_word* word, const char* entries, std::size_t n);
  // Keeps a reference to a run of entries that stays while the sentence is
  // looked up.
  short AppendShared(in_word* word, const SharedModels& run);
  // Makes the kept lines' shared runs (once the lines are in their place).
  static void ShareModels(CombinationLines* lines);
  // GetModel with the last '*' of text and its end known.
  short KeepModel(in_word* word, const char* text, const char* lastStar, const char* end);
  // The walk over the combinations (combine.cpp): the lines that begin with
  // key from entry on, in the hit dictionary and the ones after it; and the
  // matching of those lines as FindWordComb describes.
  void ReadCombinationLines(char* entry, const char* key, short keylen, CombinationLines* out);
  // The stretches of lines ReadCombinationLines leaves (CombinationLines::Shape).
  static void GroupLines(CombinationLines* out);
  in_word* WalkCombinations(const CombinationLines& lines, char* key, short keylen, char* buffer, in_word* word,
                            in_word** prev, short mode);
  // The walk over kept lines (CombinationFrom), in the entry buffer.
  in_word* WalkKept(const KeptCombinations& kept, char* key, short keylen, in_word* word, in_word** prev, short mode);
  // The exact lookup of k; from a cleared hit through the memo, *memo then
  // the entry that answered it without a search (else null).
  char* LookupForm(const char* k, FormLookup** memo);
  // The exact lookups of one queue by form: open addressing (linear
  // probing, at most half full) over a plain FNV-1a hash of the form (word
  // forms are short), so that a probe reads the slots and one key.  The
  // entries stay where they were placed until the table is cleared (memos
  // point at them).
  class FormTable {
   public:
    static std::uint64_t Hash(std::string_view form) {
      std::uint64_t h = 0xcbf29ce484222325ull;
      for (char c : form) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
      return h ^ (h >> 32);
    }
    FormLookup* Find(std::string_view form, std::uint64_t hash) const;
    FormLookup* Add(std::uint64_t hash, FormLookup entry);
    void Clear();

   private:
    struct Slot {
      std::uint64_t hash = 0;
      FormLookup* entry = nullptr;  // null: empty
    };
    std::vector<Slot> slots;
    std::deque<FormLookup> entries;
  };
  // By queue (the index of dicque in the system's queues).
  FormTable forms[6];
  std::uint32_t formsGeneration = 0;
  std::size_t formsBytes = 0;
  // The lines read for each key that a lookup walk began with
  // (CombinationFrom), while the dictionary system stays as it was read.
  std::unordered_map<std::string, KeptCombinations> combLines;
  std::uint32_t combGeneration = 0;
  std::size_t combBytes = 0;
  std::uint64_t combEpoch = 0;  // counts the times lines were forgotten
  // Lines forgotten while a sentence is looked up: its words' models may
  // still refer to them until its second pass, so they go at the next
  // sentence's lookup (FindWords).
  std::vector<std::unordered_map<std::string, KeptCombinations>> combForgotten;
  std::string combPlace;  // the key of the lines searched
  void ReleaseBuffers();
};

#endif  // CONCEPT_LEXICON_FINDER_H_
