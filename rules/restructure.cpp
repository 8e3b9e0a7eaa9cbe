// Restructuring actions: splits, swaps and prefixed words.
//
// Only action 114 puts new words into the sentence.  Where other actions
// would make a word ("on", a comma, ", that", a hyphen) without ever linking
// it in, nothing is made: the sentence is the same either way.
#include "rules/restructure.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstring>
#include <utility>

#include "foundation/codepage.h"
#include "lexicon/tranparts.h"
#include "parser/pattern.h"
#include "platform/strings.h"
#include "rules/editkit.h"

extern const unsigned char rules_tables_contractions_txt[];
extern const std::size_t rules_tables_contractions_txt_size;

using namespace editkit;

namespace {

// "—" (UTF-8): the dictionary text stays as cut.
const char kNoChange[] = "\xE2\x80\x94";
const char kSeparator[] = "---";
constexpr std::size_t kColumns = 5;
constexpr int kMaxCut = 255;

// A byte with A-Z folded to a-z, as the contractions are compared.
unsigned char FoldAscii(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return static_cast<unsigned>(b - 'A') < 26u ? static_cast<unsigned char>(b + 32) : b;
}

bool ParseCut(const TableCell& cell, int* cut) {
  if (cell.kind != kCellWord || cell.text.empty() || cell.text.size() > 3) return false;
  int v = 0;
  for (char c : cell.text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > kMaxCut) return false;
  *cut = v;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// `T` or `\xNN`.
bool ParseTag(const TableCell& cell, unsigned char* tag) {
  const std::string& t = cell.text;
  if (cell.kind != kCellWord || t.size() < 3 || t.front() != '`' || t.back() != '`') return false;
  const std::string inner = t.substr(1, t.size() - 2);
  int v = -1;
  if (inner.size() == 1 && inner[0] != '`' && inner[0] != '\\') {
    v = static_cast<unsigned char>(inner[0]);
  } else if (inner.size() == 4 && inner[0] == '\\' && inner[1] == 'x' && HexDigit(inner[2]) >= 0 &&
             HexDigit(inner[3]) >= 0) {
    v = HexDigit(inner[2]) * 16 + HexDigit(inner[3]);
  }
  if (v <= 0) return false;
  *tag = static_cast<unsigned char>(v);
  return true;
}

std::string TagText(unsigned char tag) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "`";
  if (tag >= 0x80 || tag == '|' || tag == '\\' || tag == '`' || tag == '"') {
    out += "\\x";
    out.push_back(kHex[tag >> 4]);
    out.push_back(kHex[tag & 15]);
  } else {
    out.push_back(static_cast<char>(tag));
  }
  out.push_back('`');
  return out;
}

bool ParseEntry(const TableRow& row, Contraction* c) {
  if (row[0].kind != kCellText || row[0].text.empty()) return false;
  if (!ParseCut(row[1], &c->cut)) return false;
  if (row[2].kind == kCellWord && row[2].text == kNoChange) {
    c->replace = false;
  } else if (row[2].kind == kCellText) {
    c->replace = true;
    c->replacement = row[2].text;
  } else {
    return false;
  }
  if (row[3].kind != kCellText || row[3].text.empty()) return false;
  if (!ParseTag(row[4], &c->tag)) return false;
  c->text = row[0].text;
  c->inserted = row[3].text;
  return true;
}

const EmbeddedTableOne<ContractionTable>& Loaded() {
  static const EmbeddedTableOne<ContractionTable> loaded(
      {rules_tables_contractions_txt, rules_tables_contractions_txt_size});
  return loaded;
}

}  // namespace

int ContractionTable::Load(const char* data, std::size_t size) {
  header_.clear();
  entries_.clear();
  lengths_.clear();
  every_ = 0;
  for (std::vector<std::uint32_t>& b : byLast_) b.clear();
  std::vector<std::string> header;
  std::vector<TableRow> rows;
  int bad = ReadHeadedTableRows(data, size, kColumns, &header, &rows);
  std::vector<Contraction> entries;
  for (std::size_t k = 0; bad == 0 && k < rows.size(); ++k) {
    Contraction c;
    if (!ParseEntry(rows[k], &c)) bad = static_cast<int>(k + 3);
    entries.push_back(std::move(c));
  }
  if (bad != 0) return bad;
  header_ = std::move(header);
  entries_ = std::move(entries);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::size_t n = std::strlen(entries_[i].text.c_str());
    lengths_.push_back(n);
    // An empty text equals only an empty word, which has no last byte.
    if (n > 0) byLast_[FoldAscii(entries_[i].text[n - 1])].push_back(static_cast<std::uint32_t>(i));
  }
  // The bytes every text holds, letters aside (they are compared ignoring
  // case): one pass over each text.
  std::bitset<256> every;
  every.set();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::bitset<256> has;
    for (std::size_t k = 0; k < lengths_[i]; ++k) has.set(static_cast<unsigned char>(entries_[i].text[k]));
    every &= has;
  }
  for (int c = 1; c < 256 && !entries_.empty(); ++c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || !every.test(static_cast<std::size_t>(c))) continue;
    every_ = static_cast<char>(c);
    break;
  }
  return 0;
}

std::string ContractionTable::Print() const {
  if (header_.empty()) return std::string();
  TableRow head;
  for (const std::string& h : header_) head.push_back(TableCell{kCellWord, h});
  std::string out = WriteTableRow(head) + "\n|";
  for (std::size_t k = 0; k < header_.size(); ++k) out += std::string(kSeparator) + "|";
  out += "\n";
  for (const Contraction& c : entries_) {
    TableRow row;
    row.push_back(TableCell{kCellText, c.text});
    row.push_back(TableCell{kCellWord, std::to_string(c.cut)});
    row.push_back(c.replace ? TableCell{kCellText, c.replacement} : TableCell{kCellWord, kNoChange});
    row.push_back(TableCell{kCellText, c.inserted});
    row.push_back(TableCell{kCellWord, TagText(c.tag)});
    out += WriteTableRow(row) + "\n";
  }
  return out;
}

const Contraction* ContractionTable::Find(const char* text) const {
  if (text == nullptr) return nullptr;
  // Most words hold no apostrophe: one scan tells, before the length.
  if (every_ != 0 && text[0] != '\0' && std::strchr(text, every_) == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  if (n == 0) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (lengths_[i] == 0) return &entries_[i];
    return nullptr;
  }
  for (const std::uint32_t i : byLast_[FoldAscii(text[n - 1])])
    if (lengths_[i] == n && plat::StrICmp(entries_[i].text.c_str(), text) == 0) return &entries_[i];
  return nullptr;
}

const ContractionTable& Contractions() { return Loaded().table; }
int ContractionTableStatus() { return Loaded().status; }

namespace {

// Length of the dictionary text, bounded by the record's buffer when it
// points there.
std::size_t InfoLength(const in_word* w) {
  if (w->tran == nullptr) return 0;
  const std::size_t room = TranRoom(w);
  return room != 0 ? strnlen(w->tran, room) : std::strlen(w->tran);
}

// Cuts the dictionary text after n characters.  Blanks left at the end of
// the cut text go too ("was not" cut after 4): the generated text puts one
// blank between the word and the word inserted after it.
void CutInfo(in_word* w, std::size_t n) {
  if (InfoLength(w) <= n) return;
  while (n > 0 && w->tran[n - 1] == ' ') --n;
  w->tran[n] = '\0';
}

// A record linked in before position i + 1 (after A) will be accepted: the
// position lies inside the sentence and the array still follows the chain
// there.
bool CanInsertAfterA(const SentenceMatch& m) {
  const CEnglishParser* p = m.parser;
  if (p->tags == nullptr) return false;
  const int at = m.i + 1;
  const int n = static_cast<int>(strnlen(p->tags, kMaxSentenceWords));
  return at > 1 && at < n && at < p->nwords && p->words[m.i] == m.A && m.A->next == p->words[at];
}

// One split of A: a new word with the tag and text is made first, so that
// nothing is cut when no record can be had; then A's dictionary text is cut
// after `cut` characters (and replaced when replacement is given), and the
// new word, with the status 3, goes in after A.  The word count follows.
// Returns the new word, or null when the entry was skipped.
in_word* SplitA(SentenceMatch& m, std::size_t cut, const char* replacement, unsigned char tag,
                const char* text) {
  if (!CanInsertAfterA(m)) return nullptr;
  in_word* w = enque_word(nullptr, tag, text);
  if (w == nullptr) return nullptr;
  CutInfo(m.A, cut);
  if (replacement != nullptr) SetTran(m.A, replacement);
  w->status = 3;
  m.parser->nwords = m.parser->InsertWord(w, static_cast<short>(m.i + 1));
  // A record the sentence did not take has been released by the insertion.
  if (m.A->next != w) return nullptr;
  w->type = tag;
  return w;
}

// The text ends with a digit or with 'K' (exact, at the stored length).
bool EndsLikeNumber(const in_word* w) {
  static const char kEnds[] = "0123456789K";
  for (const char* c = kEnds; *c != '\0'; ++c) {
    const char ending[2] = {*c, '\0'};
    if (Ends(w, ending)) return true;
  }
  return false;
}

// Moves a word's translation in front of another word's pretext, after a
// blank.  The translation is the text of the word's variant coded 'D' when
// its dictionary text has one, else of its first variant: from after the
// code letter to the end of the variant (VariantTextEnd), or to the first
// ';' or '/' before it (the first alternative), without the blanks around
// it.  The word's own dictionary text is cut where the moved text begins,
// so the translation moves rather than being copied: the generated text
// writes it once, before the other word.  A 'D' variant after another
// ("PdownDdown") leaves that one to be written in the word's place ("I am
// DOWN DOWN AND OUT"): the text is then cut before it, after a 'D' moved to
// its front.
void MoveFirstTranslation(in_word* from, in_word* to) {
  if (from == nullptr || from->tran == nullptr) return;
  char* info = from->tran;
  char* cut = std::strchr(info, 'D');
  if (cut != nullptr) {
    ++cut;
  } else {
    cut = info;
    if ((*cut >= 'A' && *cut <= 'Z') || *cut == '#') ++cut;
  }
  const char* start = cut;
  while (*start == ' ') ++start;
  const char* end = VariantTextEnd(cut);
  if (const char* alt = std::strpbrk(start, ";/"); alt != nullptr && alt < end) end = alt;
  while (end > start && end[-1] == ' ') --end;
  std::string word(start, static_cast<std::size_t>(std::max(end - start, std::ptrdiff_t{0})));
  if (cut > info + 1 && cut[-1] == 'D') {
    info[0] = 'D';
    cut = info + 1;
  }
  *cut = '\0';
  if (word.empty()) return;
  // The moved word keeps the case the source gave it ("So", "VERY").
  char src[kWordTextSize];
  SourceText(from, src);
  CaseLikeSource(word.data(), src);
  PutPretext(to, " ");
  PutPretext(to, word.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------
// Pass 1

SentenceActionEnd Pass1Restructure17(SentenceMatch& m) {
  if (Sem(m.B, 20) && Sem(m.B, 19) && Bit(m.B, 8, 10)) Retag(m.B, 'D');
  return AfterMatch(m);
}

SentenceActionEnd Pass1Restructure18(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  if (Sem(A, 20) && Sem(A, 31)) {
    Retag(B, 'N');
    B->sense = '1';
    A->sense = '1';
    m.parser->ChangeWords(static_cast<short>(m.i), m.r, 1);
    if (Bit(A, 8, 10)) Retag(A, 'D');
  }
  return AfterMatch(m);
}

// "gentleman-like", "half an hour" and "error-free": the words stay where
// the source has them and are written there.  Putting "like ", "half" or
// "free" in front of the other word as well wrote it twice ("a like
// gentleman-like", "half a halfhour", "a freeerror-free"), so only the
// marks are set.
SentenceActionEnd Pass1Restructure22(SentenceMatch& m) {
  m.A->mark = 'f';
  m.A->feat_c = 2;
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Restructure23(SentenceMatch& m) {
  m.B->feat_h = 1;
  m.B->feat_c = 2;
  if (Is(m.P, 'T')) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass1Restructure24(SentenceMatch& m) {
  Retag(m.B, 'A');
  m.A->feat_tf = 1;
  m.A->mark = 'f';
  m.A->feat_c = 2;
  return AfterMatch(m);
}

SentenceActionEnd Pass1Restructure33(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'N'));
  if (Bit(w, 5, 12) && Bit(m.B, 5, 12)) {
    Retag(w, 'a');
    PutPretext(m.B, "-");
    m.B->sense = '1';
    Rebuild(m);
  }
  return SkipOne(m);
}

SentenceActionEnd Pass1Restructure42(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  if (Is(A, 'Z')) Retag(A, 'N');
  const char* p = Bit(B, 8, 23) && B->tran != nullptr ? std::strchr(B->tran, 'p') : nullptr;
  if (p != nullptr) {
    const std::string rest(p + 1);
    PutPretext(A, " ");
    PutPretext(A, rest.c_str());
    A->mark = 'f';
    A->feat_c = 2;
  }
  return RebuildAfter(m);
}

namespace {

// The word before a dash and the dash become the front of the word after it
// ("well-bred", "3-fold"): their text is written there once.  The two
// records stay for the rules after this one and leave the sentence when
// the forms are generated.  With a word the dictionaries lack they stay,
// to be counted as not found as the output counts it, but write nothing
// ("intra-college", not "intra-intra-college").
void JoinBeforeDash(SentenceMatch& m) {
  PutPretext(m.B, m.P->text);
  PutPretext(m.B, m.A->text);
  const unsigned char mark = m.A->status < 2 && !IsIn(m.A, "H#") ? 2 : 1;
  m.P->joinedmark = mark;
  m.A->joinedmark = mark;
}

}  // namespace

SentenceActionEnd Pass1Restructure45(SentenceMatch& m) {
  if (IsNot(m.B, 'A')) Retag(m.B, 'A');
  JoinBeforeDash(m);
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Restructure46(SentenceMatch& m) {
  Retag(m.B, Has(m.B, 'A') && IsIn(At(m, m.r + 1), "NZ") ? 'A' : 'N');
  JoinBeforeDash(m);
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Restructure54(SentenceMatch& m) {
  m.retagsOnly = true;
  if (m.A->mark == 'w') return AtNext(m);
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'R'));
  if (Person(w) == 1) {
    Retag(w, '#');
    w->status = 0;
  } else if (Bit(w, 8, 13)) {
    Retag(w, 'M');
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Restructure110(SentenceMatch& m) {
  Retag(m.B, 'D');
  m.parser->ChangeWords(static_cast<short>(m.i), m.r, 1);
  return RebuildAfter(m);
}

namespace {

// The first word after A, past adverbs and "not", is the base form of a
// verb: tagged a verb or a noun-or-verb, or one of the words that take
// "would" ("like", "rather", "sooner", "have", "be"); "better" takes "had".
bool BaseVerbFollows(const SentenceMatch& m) {
  const CEnglishParser* p = m.parser;
  for (int k = m.i + 1; k < p->nwords && p->words[k] != nullptr; ++k) {
    const in_word* w = p->words[k];
    if (w->kind != 'W' || EqAny(w, {"better", "best"})) return false;
    if (IsIn(w, "DdK")) continue;
    return EqAny(w, {"like", "rather", "sooner", "have", "be"}) || IsIn(w, "VZ");
  }
  return false;
}

}  // namespace

SentenceActionEnd Pass1Restructure114(SentenceMatch& m) {
  in_word* A = m.A;
  bool touched = false;  // a split was tried
  // A number: the rest of its dictionary text becomes a word of its own.
  if (IsIn(A, "I$#") && EndsLikeNumber(A)) {
    touched = true;
    const std::size_t n = InfoLength(A);
    const std::string rest = n > 1 ? std::string(A->tran + 1, n - 1) : std::string();
    if (in_word* w = SplitA(m, 1, nullptr, 'H', rest.c_str())) {
      Retag(A, 'I');
      SetBit(A, 4, 0);
      SetBit(w, 4, 0);
    }
  }
  // A possessive, unless its sense is settled: "'s" becomes a word of its
  // own, written right after the noun.  The noun keeps its dictionary text
  // (its variant is the noun without "'s"): a cut after the first
  // character would leave it only its code letter.  The new word reads as
  // a form of be that the generator never inflects, whatever its tag
  // becomes.
  if (Is(A, 'N') && A->sensemark == 0 && Ends(A, "'s")) {
    touched = true;
    if (in_word* w = SplitA(m, InfoLength(A), nullptr, 'X', "'s")) {
      Retag(A, 'N');
      // A word the dictionary lacks, and a name, which the rules may still
      // take for a word the dictionary lacks, are written as their own
      // text: the "'s" leaves that text.
      if ((InfoLength(A) == 0 || isoemupper(static_cast<unsigned char>(A->text[0])) != 0) && A->len >= 2) {
        A->len = static_cast<short>(A->len - 2);
        A->text[A->len] = '\0';
      }
      w->prevtag = 'X';
      w->dlm = ' ';  // no blank before it
      // A part of the counted word A, as the word a contraction inserts: a
      // rule that deletes it ("is Charles's.") leaves it in the text.
      w->wordno = A->wordno;
    }
  }
  if (const Contraction* c = Contractions().Find(A->text)) {
    touched = true;
    // "'d" is "had" before a participle ("I'd seen") and "would" before
    // the base form of a verb ("I'd go", "I'd like", "I'd rather").
    const bool would = c->inserted == "had" && BaseVerbFollows(m);
    // The inserted word is a part of the counted word A: a rule that
    // deletes it leaves it in the generated text, as it does A.
    if (in_word* w = SplitA(m, static_cast<std::size_t>(c->cut), c->replace ? c->replacement.c_str() : nullptr,
                            would ? 'U' : c->tag, would ? "would" : c->inserted.c_str()))
      w->wordno = A->wordno;
  }
  return touched ? RebuildAfter(m) : RebuildAfterUnchanged(m);
}

// ---------------------------------------------------------------------------
// Pass 2

SentenceActionEnd Pass2Restructure42(SentenceMatch& m) {
  in_word* w1 = At(m, m.i + 1);
  Retag(w1, 'S');
  if (w1 != nullptr) w1->sense = 0xA8;
  return AfterMatch(m);
}

SentenceActionEnd Pass2Restructure58(SentenceMatch& m) {
  Retag(m.B, 'j');
  return AfterMatch(m);
}

SentenceActionEnd Pass2Restructure62(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* P = m.P;
  if (P->prevtag != 'A' && !Bit(P, 8, 8) && P->sense == 0) {
    MoveFirstTranslation(P, m.B);
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Restructure63(SentenceMatch& m) {
  if (m.A->prevtag != 'B') {
    MoveFirstTranslation(m.P, m.B);
    MoveFirstTranslation(m.A, m.B);
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass2Restructure69(SentenceMatch& m) {
  Retag(m.B, 'A');
  if (Is(m.A, 'Z')) Retag(m.A, 'N');
  m.parser->ChangeWords(static_cast<short>(m.i), m.r, 1);
  return RebuildAfter(m);
}

SentenceActionEnd Pass2Restructure94(SentenceMatch& m) {
  m.parser->ChangeWords(static_cast<short>(m.i + 1), static_cast<short>(m.r - 1), 1);
  return RebuildAfter(m);
}

// ---------------------------------------------------------------------------
// Pass 3

SentenceActionEnd Pass3Restructure1(SentenceMatch& m) { return AfterMatch(m); }
SentenceActionEnd Pass3Restructure2(SentenceMatch& m) { return AfterMatch(m); }
SentenceActionEnd Pass3Restructure3(SentenceMatch& m) { return AfterMatch(m); }
SentenceActionEnd Pass3Restructure48(SentenceMatch& m) { return AfterMatch(m); }

SentenceActionEnd Pass3Restructure33(SentenceMatch& m) {
  in_word* A = m.A;
  if ((Bit(A, 8, 18) || Bit(A, 8, 19)) && Bit(A, 8, 5)) {
    if (IsNot(A, 'V')) Retag(A, 'V');
    if (Is(m.B, 'Z')) Retag(m.B, 'V');
    if (Is(m.P, 'M')) Retag(m.P, 'R');
    if (Is(At(m, m.i + 1), 's')) Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass3Restructure74(SentenceMatch& m) {
  in_word* w = At(m, FirstTagged(m, 1, m.r, 'Z'));
  if (Number(w) != 0) {
    Retag(w, 'V');
    w->person = 0;
    Retag(Next(m.A), 'b');
  }
  return AfterMatch(m);
}
