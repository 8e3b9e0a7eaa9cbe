// The word record and its edits.
//
// Every token of a sentence (word, number, special token, punctuation mark,
// and the two '*' frame records that open and close the sentence) lives in
// one `in_word` record.  A sentence is a queue of them (QueHead).  Records
// are malloc'd blocks, made zero-filled and released by the record functions
// here (which keep released blocks for the next records); one made with
// calloc or released with free() elsewhere is as good.  The lemma and the
// variant texts are made by NewWordText and released by ReleaseWordText (a
// malloc'd text is as good there); every other text a record owns
// (`alttext`, `graminfo`, ...) is malloc'd.  The word array of a sentence is a null-ended array
// of at most 512 record pointers (room for 513), the tag string holds the
// `type` of each record at the same index and is NUL-ended (room for 513
// bytes), so its length is the number of words.  Index 0 is the opening
// frame record.
#ifndef CONCEPT_LEXICON_WORD_H_
#define CONCEPT_LEXICON_WORD_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/queue.h"

class CEngineCore;

// Most entries a word array holds (the array and the tag string need one
// more slot for the null entry and the NUL).
constexpr int kMaxSentenceWords = 512;

// Sizes of the fixed fields of a word record.
constexpr std::size_t kWordTextSize = 80;      // `text`: 79 characters and a NUL
constexpr std::size_t kWordTranSize = 182;     // `tranbuf`
constexpr std::size_t kWordCarriedSize = 73;   // `carried`
constexpr std::size_t kWordPrefixSize = 40;    // `prefix`
constexpr std::size_t kWordPretextSize = 60;   // `pretext`
constexpr std::size_t kWordKeptSize = 40;       // `keptwords`
constexpr std::size_t kWordKeptAfterSize = 20;  // `keptafter`
constexpr std::size_t kWordPunctSize = 4;      // `punctbefore`, `punctafter`
constexpr std::size_t kWordSyncodeSize = 8;    // `syncode`
constexpr int kMaxModels = 30;                 // `models` entries a word keeps
constexpr int kMaxVariants = 10;               // `variants` entries used
constexpr int kVariantSlots = 11;              // `variants` entries allocated
constexpr std::size_t kVariantTextRoom = 128;  // bytes for texts after a NewVariants array

// Grammar block: eleven 32-bit words.  Bit b of word w is written w.b; its
// meaning depends on the grammar-code group of the type letter (gramcode.h).
struct GramBlock {
  std::uint32_t w[11];
};

// w.b set?
inline bool GramBit(const GramBlock& g, int w, int b) { return (g.w[w] >> b) & 1u; }
inline void GramSet(GramBlock& g, int w, int b) { g.w[w] |= (1u << b); }
inline void GramClear(GramBlock& g, int w, int b) { g.w[w] &= ~(1u << b); }
// The field w.lo-hi (bits lo to hi inclusive), shifted down.
inline std::uint32_t GramField(const GramBlock& g, int w, int lo, int hi) {
  const int width = hi - lo + 1;
  const std::uint32_t m = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
  return (g.w[w] >> lo) & m;
}
// Stores v into the field w.lo-hi.
inline void GramSetField(GramBlock& g, int w, int lo, int hi, std::uint32_t v) {
  const int width = hi - lo + 1;
  const std::uint32_t m = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
  g.w[w] = (g.w[w] & ~(m << lo)) | ((v & m) << lo);
}

// One translation variant of a word (an element of `in_word::variants`).
// The pointer first and the bytes after the mask: no padding (16 bytes an
// entry on 64-bit systems).
struct VariantEntry {
  char* text;             // the variant's text (owned unless inRoom)
  std::uint32_t labmask;  // masks of the variant's label markers
  unsigned char used;     // 1 when a text is held
  unsigned char code;     // the variant's code letter
  unsigned char inRoom;   // 1 when `text` lies in the room after the array (not owned)
  unsigned char kind;     // 2 for a word-by-word variant
};
static_assert(sizeof(VariantEntry) == sizeof(char*) + 8, "a variant entry has no padding");

// A "$" word-combination entry kept on the word where it begins; run as a
// lexical rule by the parser.
struct ModelEntry {
  char pattern[80];  // key words from the first one not yet compared
  char result[255];  // the entry's information after the '$'
};
static_assert(sizeof(ModelEntry) == 335, "ModelEntry is 335 bytes");

// A block of the word-combination entries that begin with the word but did
// not match, kept for the second lookup pass: the entries (key words, '*'
// and information) lie one after the other in the first `used` bytes of
// `entry`, each as its size (a std::uint16_t: the bytes of its text with the
// NUL; the next entry follows them) and its NUL-ended text, so that the
// second pass steps over an entry without reading it; a word's blocks are chained on its `modelque` in
// the order the entries were kept.  Made by NewModelNode (or zero-filled
// with sizeof(ModelNode) plus the room: no entries); released by
// ReleaseModelNode, which the release of the word calls.
struct ModelNode : QUE {
  std::uint32_t used;  // bytes of `entry` filled
  std::uint32_t room;  // bytes of `entry`
  unsigned char kept;  // 1: made by NewModelNode with room kept for reuse
  char entry[];
};
// The bytes of the size before each entry of a model node.
inline constexpr std::size_t kModelEntryHead = sizeof(std::uint16_t);
// Entries kept elsewhere in the form of a model node's (each after its
// size), that stay while the word's sentence is looked up: the finder's
// kept combination lines.  A word's models refer to such a run instead of
// holding a copy: an entry of size 0 (a kept entry has at least its NUL)
// followed by this record.  `firsts` holds the first byte of each of its
// entries once (nfirsts of them; kAnyFirst: not told), so that the second
// pass passes over the whole run when none of them fits the next word.
struct SharedModels {
  const char* entries;
  std::uint32_t bytes;
  std::uint32_t nfirsts;
  const char* firsts;
};
inline constexpr std::uint32_t kAnyFirst = UINT32_MAX;
inline constexpr std::size_t kSharedModelsRef = kModelEntryHead + sizeof(SharedModels);
// The room of a model node NewModelNode keeps for reuse: it makes one asked
// for more bytes with their room, and frees it when the word is released.
inline constexpr std::size_t kKeptNodeEntry = 256;

// The word record.  The queue header comes first (`next` links the
// sentence).  The fields are ordered by use, for the cache: what the
// passes read of every word lies in the first 256 bytes (the tags, the
// main word and the lemma in the first 64; the members, the text, the
// E-side grammar and the marks of the rules in the next 192), the pointers
// the release reads lie together after them, and the long texts come
// last.  No code depends on the order (no copy or clearing of a range of
// fields, no file holds it).
struct in_word : QUE {
  // Bytes 0-63: the tags, the kind and the pointers every pass follows.
  unsigned char status;    // 0 not analysed .. 3 translated; 255 allocation failed
  unsigned char type;      // tag letter; ' ' drops the record at the next rebuild
  unsigned char dlm;       // delimiter spacing; '*' in the frame records
  unsigned char savedtag;  // tag kept by grouping and rule results
  unsigned char segtag;    // segment tag of a group head
  unsigned char kind;      // 'W' word record, 'D' delimiter record
  unsigned char mark;      // combination and copy mark
  unsigned char prevtag;   // code letter of the entry, later the previous tag
  short pos;               // offset of the token in the sentence text
  short len;               // length of the text
  short code_no;           // -1 in a new word record
  // The counted word of the sentence (from 1) that the record is or is a
  // part of, as the tokenizer counted it; 0 for a record that was not
  // counted (punctuation, numbers, special tokens, words added later).
  // "Not found" counts each counted word once.
  std::uint16_t wordno;
  in_word* mainword;       // main word of the segment
  char* lemma;             // lower-cased key or source form (owned)
  char* tran;              // the information or translation in use
  // Bytes 64-255: the members of a group head, the text, the E-side
  // grammar, the semantic mask and the small fields the rules read.
  QueHead members;         // records grouped under a segment head (owned)
  char text[kWordTextSize];
  GramBlock egram;         // E-side grammar block
  std::uint32_t sem;       // semantic mask
  unsigned char etype;     // type letter of the E-side grammar
  unsigned char rtype;     // type letter of the R-side grammar
  unsigned char number;    // grammatical number 0, 1, 2
  unsigned char tense;     // tense, degree or participle code
  unsigned char person;    // 1, 2, 3
  unsigned char sense;     // sense letter
  unsigned char alttag;    // alternative tag of the rule passes
  unsigned char varflags;  // flags of the chosen translation variant
  char selector[2];        // sense selector: letter and digit
  // Case of the first letter of `text` as the source wrote it, kept by
  // SetTextFirstCase when the analysis changes it: 'U' a capital, 'l' a
  // small letter; 0 while `text` begins as the source wrote it.
  unsigned char srccase;
  unsigned char feat_tf;   // 0, 1 or 2, read by the inflection
  unsigned char feat_r;
  unsigned char feat_c;    // case code
  unsigned char feat_g;
  unsigned char feat_m;    // 2 accent matters, 4 verb of ending type 12, 8 after infix "zu"
  unsigned char feat_c2;   // copy of the case code, set while zero
  unsigned char feat_v;
  unsigned char feat_h;
  // Marks of the sentence rules.
  unsigned char handsmark;
  unsigned char dispatchmark;
  unsigned char gainmark;
  unsigned char joinedmark;  // the word's text is written in a later word's pretext: 1 the record
                             // leaves the sentence, 2 it stays to be counted and writes nothing
  // Further marks of the rule passes.
  unsigned char ruleform;
  unsigned char ingmark;
  unsigned char rulemark;
  unsigned char sensemark;
  unsigned char placemark;
  unsigned char kindmark;
  unsigned char walkmark;
  unsigned char tastemark;
  unsigned char digmark;
  // 1: a verb after a modal or an auxiliary "do" ("could he answer",
  // "did not stipulate"), or after "let"/"make"/"help" and its object:
  // the generator writes it in its base form.
  unsigned char basemark;
  // A combination reached through an inflected form of its first word
  // that has a reading writing it as it stands ("relied on", "going on"):
  // the code letter of that reading (F for a past or participle), else 0.
  // The generator writes the source's words where the tag has no reading
  // of its own, as it writes the form alone, and a past for a past.
  unsigned char writtenmark;
  unsigned char variant;   // index of the chosen variant
  unsigned char hasalts;   // the chosen translation holds further alternatives
  std::uint32_t genflags;  // generator flags; bit 1: a sense selector is pending
  char punctbefore[kWordPunctSize];
  char punctafter[kWordPunctSize];
  // What the record owns besides its lemma and members.
  VariantEntry* variants;  // array of kVariantSlots (owned)
  in_word* alts;           // chain of alternative copies through their `alts` (owned)
  QueHead modelque;        // ModelNode records (owned)
  ModelEntry* models;      // array of kMaxModels (owned)
  char* alttext;           // owned alternative text
  char* graminfo;          // owned copy of an entry's grammar text
  std::uint32_t labmask;   // label masks of the chosen variant
  unsigned char nmodels;   // filled entries of `models`
  unsigned char altcount;  // alternative copies added
  // The synonym code, the R-side grammar and the long texts.
  char syncode[kWordSyncodeSize];  // type letter, then the extended synonym code
  // Source words that rules deleted from the analysis just before this
  // word (keptwords) or, at the sentence's end, after it (keptafter): the
  // generated text still writes them (see DeletedWords).
  char keptwords[kWordKeptSize];
  char keptafter[kWordKeptAfterSize];
  char pretext[kWordPretextSize];
  char prefix[kWordPrefixSize];
  GramBlock rgram;         // R-side grammar block
  char tranbuf[kWordTranSize];
  char carried[kWordCarriedSize];
};

// The next record of a chain (null at its end).
inline in_word* NextWord(const in_word* w) { return static_cast<in_word*>(w->next); }

// Bounded copy into a fixed field of a record: at most size-1 bytes and a
// NUL; returns the number of bytes copied.
std::size_t WordFieldCopy(char* field, std::size_t size, const char* src);
template <std::size_t N>
inline std::size_t WordFieldCopy(char (&field)[N], const char* src) {
  static_assert(N > 0);
  const std::size_t n = src != nullptr ? strnlen(src, N - 1) : 0;
  if (n > 0 && field != src) std::memmove(field, src, n);
  field[n] = '\0';
  return n;
}

// A record's lemma or variant text: a copy of the n bytes at text and a
// NUL, null when memory runs out.  Short texts are taken from slots kept
// for them, so ReleaseWordText (which takes a malloc'd text too) is the
// only release for it.
char* NewWordText(const char* text, std::size_t n);
void ReleaseWordText(char* text);

// Creation.  Each returns the new record or null when memory runs out.
// enque_word: a word record of the type letter; with a null text it is not
// enqueued.  For the types '#', '?' and 'H' the text goes to `text` (79 or
// more characters make it a '#' token of 79); for any other type the text
// goes to `tranbuf` and `text` stays empty.
in_word* enque_word(QueHead* queue, int type, const char* text);
// The same for the n bytes at text (no NUL among them), read without a scan.
in_word* enque_word(QueHead* queue, int type, const char* text, std::size_t n);
in_word* enque_dlm(QueHead* queue, int dlm, int spacing);
// Alternative copies of a record carrying the translation text (labels read
// as Cyrillic by enque_word2, as Latin by enque_word2r); not enqueued.  A
// copy owns only its `alttext`; free_mm releases it.
in_word* enque_word2(CEngineCore* engine, in_word* word, const char* text, int variant);
in_word* enque_word2r(CEngineCore* engine, in_word* word, const char* text, int variant);

// Release.  free_wrd releases everything the record owns (alternatives,
// grouped members, models, model nodes, lemma, texts, variants), not the
// record.  A code that moves a head's members back into the sentence must
// empty the head's `members` queue (initque).
// An empty model node with room for at least entryBytes bytes, null when
// memory runs out; and its release.
ModelNode* NewModelNode(std::size_t entryBytes);
void ReleaseModelNode(ModelNode* node);
// A `variants` array of kVariantSlots zero-filled entries followed by
// kVariantTextRoom bytes of room for their texts (written before they are
// read, so not zeroed), null when memory runs out.
// Every `variants` array is made here: free_wrd keeps the blocks for reuse.
VariantEntry* NewVariants();
void free_wrd(in_word* word);
// free_wrd and the release of the record, kept for the next record made.
void ReleaseRecord(in_word* word);
void clrwque(in_word* word);   // models, model nodes, lemma
void free_mm(in_word* word);   // the alts chain and the own alttext
void clrmque(QueHead* queue);  // the models array of every record
void clrque(QueHead* queue);   // frees every record, then empties the queue
void clrtrans(QueHead* queue); // the same; used at the end of every sentence

// Gives the first letter of the record's text the case the analysis wants
// (a name with a capital, a common noun with a small letter), remembering
// the case the source gave it the first time it changes.
void SetTextFirstCase(in_word* word, bool upper);
// Whether the first letter of the record's text was a capital in the source.
bool SourceFirstIsCapital(const in_word* word);
// The record's text as the source wrote it (the first letter's case
// restored), into a buffer of kWordTextSize bytes.
void SourceText(const in_word* word, char (&out)[kWordTextSize]);

// Two capitals or more and no small letter ("SENSE", not "I" or "McDonald").
bool AllCapitals(const char* text);
// Every letter of a text in upper case.
void UpperAll(char* text);

// Gives a text the case of the source word it stands for.  A text that is
// the source word itself (whatever its case) takes the source's case letter
// by letter; another text takes its pattern: all capitals ("SENSE", not
// "McDonald"), a first capital, or none.  Capitals of the text itself ("I")
// stay.  Returns whether the text was made all capitals.
bool CaseLikeSource(char* text, const char* src);

// A rule that deletes a word from the analysis folds it into another
// word's features ("be" after "will", "more" before an adjective, "did"
// before "not"); the generated text still writes it where it stood.  Take
// is called for each record about to be freed, in chain order; Place after
// a run of deleted records, with the record that follows them (null at the
// end) and the one before them: the words go before the next word, or
// after the word before them when no word follows or when the first of
// them is written without a blank before it (a split-off "'s").  Only
// words the tokenizer counted and that no other word writes are kept;
// words a rule added leave no trace.
class DeletedWords {
 public:
  void Take(const in_word* deleted);
  void Place(in_word* next, in_word* pred);
  // Take, then Place unless the next record is deleted too (tagged blank).
  void Drop(const in_word* deleted, in_word* next, in_word* pred);

 private:
  std::string pending_;
  bool clings_ = false;  // the first pending word has no blank before it
};

// A contracted negation stands for two words; the contraction rules cut
// its translation to the verb ("did" of "didn't", "will" of "won't") and
// write its "not" as a word of its own.  The verb of a record whose source
// text src is one, in the source's case; src itself for any other word.
std::string WithoutNegation(const in_word* word, const char* src);

// The deleted words kept before the record that the generated text writes:
// its `keptwords`, unless what the record writes first (its pretext, else
// text) already begins with them.  "" when none.
const char* KeptWordsToWrite(const in_word* word, const char* written);

// Changes of the entries of word arrays: every function that writes
// entries of a word array adds one when it may have changed them, so that
// a caller that notes the count knows the arrays unchanged while it stays.
inline thread_local constinit unsigned g_wordArrayEdits = 0;

// Rebuilds the word array and tag string from the chain, unlinking and
// freeing records tagged blank; returns the count (at most 512).
short copysynw(QueHead* queue, in_word** words, char* tags);

// Exchanges records a and b (with predecessors pa and pb) in a chain.
void swab1(in_word* pa, in_word* a, in_word* pb, in_word* b);

// Edits by index.  Indexes are checked against the tag string's length; a
// refused edit changes nothing.  change_wrd returns the length of the tag
// string, the others rebuild the arrays (copysynw) and return the count.
short change_wrd(in_word** words, char* tags, short i, short j);
short change_seg(QueHead* queue, in_word** words, char* tags, short i, short j, short k);
// Links the record in before word i (1 < i < count).  The record then
// belongs to the sentence; a refused record that is in no chain is released
// (free_wrd and free), so the caller never uses it after the call.
short insert_wrd(QueHead* queue, in_word** words, char* tags, in_word* word, short i);
// Moves k words from index j to just before word i (i outside j..j+k).
short move_seg(QueHead* queue, in_word** words, char* tags, short i, short j, short k);

std::uint32_t wrdsemcmp(const in_word* a, const in_word* b);
short in_wordlex();
short zr_wrds_set_max_words(short value);
short zr_wrds_get_max_words();

#endif  // CONCEPT_LEXICON_WORD_H_
