// The German/English finder: endings and flexions, entry codes that fit an
// ending, the "zu" infinitive, accents, unknown words, transliteration and
// the reading of an entry's information.
#include "lexicon/definder.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/codepage.h"
#include "foundation/translit.h"
#include "foundation/util.h"
#include "lexicon/engine_core.h"
#include "lexicon/gramcode.h"
#include "lexicon/settings.h"
#include "lexicon/tranparts.h"

namespace {

// Converts to unsigned char so that bytes above 0x7F, such as 0x82, compare as positive values and
// reach the character-class functions without sign extension.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// 1 when c is one of the bytes of set (never for NUL).
bool In(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// One row of the ending table: the endings (blank-separated), the class
// letter, the feature digits, an extra text and the type number.
struct EndingRow {
  const char* endings;
  char cls;
  const char* digits;
  const char* extra;
  short type;
};

// The endings text of a row may hold several blank-separated endings; MorphAnalys tries each of
// them in turn before it goes on to the next row.
constexpr EndingRow kEndings[] = {
    {"est", 'd', "2", "", 3},  {"al", 'd', "2", "", 2}, {"ally", 'd', "2", "", 4},
    {"'s", 'a', "2", "", 2},   {"et", 'a', "2", "", 2}, {"t", 'a', "2", "", 2},
    {"ly", 'D', "", "", 2},    {"d", 'E', "", "", 1},   {"ed", 'E', "", "", 2},
    {"ing", 'g', "", "", 3},   {"ing", 'g', "", "", 4}, {"s", 'z', "", "", 1},
    {"es", 'z', "", "", 2},    {"er", 'a', "1", "", 2}, {"sses", 'n', "002", "", 3},
};

// The flexions a key may carry beyond the stem, by class and type.
constexpr const char* kFlexD[] = {"", "et", "st", "est", "t", "en", "ned", "n", "er", nullptr};
// Each list ends with a null pointer; the empty string stands for the bare stem, so a key with
// nothing after the stem matches it.
constexpr const char* kFlexA[] = {"", "e", "en", nullptr};
constexpr const char* kFlexG[] = {"", "ing", "e", "d", nullptr};
constexpr const char* kFlexZ[] = {"", "en", "n", nullptr};

// A null result means the class and type allow no flexion beyond the stem: 'a' has a list only for
// type 2, 'z' only for type 1, and 'D', 'E' and 'n' have none.
const char* const* FlexList(int cls, short type) {
  switch (cls) {
    case 'd': return kFlexD;
    case 'a': return type == 2 ? kFlexA : nullptr;
    case 'g': return kFlexG;
    case 'z': return type == 1 ? kFlexZ : nullptr;
    default: return nullptr;
  }
}

// Removes the two characters at position p of a NUL-terminated text.
void RemoveTwo(char* text, std::size_t p) {
  const std::size_t n = std::strlen(text);
  // With fewer than two characters after p the text is left unchanged.
  if (p + 2 > n) return;
  // Moves the n - p - 1 bytes from p + 2 through the terminating NUL; for "anzufangen" with p = 2
  // (n = 10) the seven bytes "fangen" and the NUL move to position 2, giving "anfangen".
  std::memmove(text + p, text + p + 2, n - p - 1);
}

}  // namespace

CDeFinder::CDeFinder() : CFinder("DE"), prefixes(0) {}

CDeFinder::~CDeFinder() = default;

short CDeFinder::OpenFinder(CEngineCore* e) {
  // When the base finder does not open, the prefix list is not loaded at all.
  if (!CFinder::OpenFinder(e)) return 0;
  std::string dir;
  // Without a dictionary directory in the settings, dir stays empty and the list is loaded by its
  // bare name with a null directory.
  if (settings != nullptr && settings->dicDir[0] != '\0') {
    char d[kNameWidth + 1];
    WordFieldCopy(d, sizeof d - 1, settings->dicDir);
    set_pathsep(d, sizeof d);
    dir = d;
  }
  prefixError = prefixes.Load(kDeFinderPrefixList, dir.empty() ? nullptr : dir.c_str());
  // prefixPath is set on success as well, not only after a failed load.
  prefixPath = dir + kDeFinderPrefixList;
  if (prefixError != 0) {
    // Closes what the base finder opened, so a failed list does not leave the finder half open.
    CloseFinder();
    return 0;
  }
  return 1;
}

void CDeFinder::DefUnknownWord(in_word* w) {
  if (w == nullptr) return;
  // Words of two to four characters whose first two bytes are equal, such as "aaa", get '#'; a
  // capital followed by a lower-case letter gives 'N'.
  if (w->len > 1 && w->len < 5 && w->text[0] == w->text[1]) w->type = '#';
  if (isoemupper(U(w->text[0])) && isoemlower(U(w->text[1]))) w->type = 'N';
  // Whatever type results is copied to prevtag and etype, and person and feat_g are set for every
  // unknown word.
  w->prevtag = w->etype = w->type;
  w->person = 3;
  w->feat_g = 1;
}

// Returns 0 only when dicmode is 'E'; MorphAnalys sets dicmode to 0 before each ending search.
short CDeFinder::SetDicMode() { return dicmode == 'E' ? 0 : 1; }

// A word of type 'b', such as the "zu" MorphAnalys splits off, ends the search after analysis;
// every other word, and a null word, continues.
short CDeFinder::ContinueSearchAfterMorphAnalys(in_word* w) { return w != nullptr && w->type == 'b' ? 0 : 1; }

// Copies byte for byte, so destination needs room for the length of source plus its NUL; returns
// the number of bytes folded, e.g. 1 for a word ending in 0x82, and 0 with an empty destination
// for a null source.
short CDeFinder::ConvertAccent(const char* source, char* destination) {
  if (destination == nullptr) return 0;
  if (source == nullptr) {
    destination[0] = '\0';
    return 0;
  }
  short folded = 0;
  std::size_t i = 0;
  for (; source[i] != '\0'; ++i) {
    if (U(source[i]) == 0x82) {
      destination[i] = 'e';
      ++folded;
    } else {
      destination[i] = source[i];
    }
  }
  destination[i] = '\0';
  return folded;
}

char* CDeFinder::MorphAnalys(char* k, short n, in_word* w, char*) {
  // Cleared before the null check, so a refused call leaves no flexion or ending of the previous
  // word behind.
  endflex = nullptr;
  ending[0] = '\0';
  if (k == nullptr || w == nullptr) return nullptr;

  // An infinitive with an infix "zu" after a prefix: anzufangen is split
  // into the word "zu" and anfangen.
  if (w->status == 0) {
    // Only a word still at status 0 is split, and a prefix must begin the key; prefixlen and
    // prefixitem keep the found prefix even when no split follows.
    prefixitem = prefixes.Find(k, 0);
    if (prefixitem != nullptr) {
      const short p = prefixitem->len;
      prefixlen = p;
      const std::size_t klen = std::strlen(k);
      // The key must hold "zu" right after the prefix, and p + 4 < len leaves at least three
      // characters after "zu": for "anzufangen", p = 2 gives 6 < 10 and k[2..3] is "zu".
      if (p + 4 < w->len && static_cast<std::size_t>(p) + 2 <= klen && k[p] == 'z' && k[p + 1] == 'u') {
        char rest[kWordTextSize];
        // The new word is built from the word's text, not from the key, and gets that text with
        // "zu" taken out.
        WordFieldCopy(rest, w->text);
        RemoveTwo(rest, static_cast<std::size_t>(p));
        in_word* nw = enque_word(nullptr, '?', rest);
        if (nw == nullptr) {
          // Status 255 marks the word when no new word can be queued.
          w->status = 255;
          return nullptr;
        }
        // The caller's key loses the "zu" as well.
        RemoveTwo(k, static_cast<std::size_t>(p));
        nw->status = 1;
        nw->feat_m |= 8;
        nw->pos = w->pos;
        nw->wordno = w->wordno;  // a part of the same counted word
        FinderLinkAfter(w, nw);
        // The original record becomes the separate word "zu" of type 'b' placed before the
        // remainder; returning null gives no key to look up for it.
        w->status = 1;
        w->type = 'b';
        WordFieldCopy(w->text, "zu");
        w->len = 2;
        return nullptr;
      }
    }
  }

  // Endings, in table order; the first that ends the word is the only one.
  endlen = 0;
  // Reset so that the hooks called after a failed search see no ending, class or type of an
  // earlier word.
  endextra = nullptr;
  endclass = nullptr;
  dicmode = 0;
  endtype = 0;
  bool matched = false;
  for (const EndingRow& row : kEndings) {
    const char* p = row.endings;
    while (*p != '\0' && !matched) {
      while (*p == ' ') ++p;
      const char* q = p;
      while (*q != '\0' && *q != ' ') ++q;
      // Only blanks were left in the row.
      if (q == p) break;
      std::string one(p, static_cast<std::size_t>(q - p));
      p = q;
      // ending holds the candidate being tried, so after a failed search it holds the last ending
      // of the table.
      WordFieldCopy(ending, one.c_str());
      // isflex gives the length of the ending to remove, zero or less when the ending does not
      // fit.
      const short el = isflex(k, n, one.c_str());
      if (el <= 0) continue;
      matched = true;
      endlen = el;
      endclass = row.digits;
      endextra = row.extra;
      w->type = static_cast<unsigned char>(row.cls);
      // The ending is cut off the key in place: with n = 7 and an accepted "est" of length 3, n
      // becomes 4 and k[4] gets the NUL, leaving a four-letter stem.
      n = static_cast<short>(n - el);
      k[n] = '\0';
      endtype = row.type;
      // (The participle branch of the types 20, 21 and 24 is not needed by
      // this table.)
      if (n <= 1) return nullptr;  // the stem would be shorter than two letters
    }
    // Leaves the outer loop too, so no later row is tried once one matched.
    if (matched) break;
  }
  // A match marks the word analysed; without one the type becomes '?' and the unchanged key is
  // returned.
  if (matched)
    w->status = 1;
  else
    w->type = '?';
  return k;
}

// Tells whether an entry code c fits the class letter of the matched ending; the 'N'/'Z' case and
// class 'z' also depend on endtype from MorphAnalys, and classes 'D' and 'n' accept no code.
short CDeFinder::IsSynMorphOk(int c, int cls) {
  // Masks the code to one byte so a sign-extended char compares like its byte value.
  c &= 0xFF;
  switch (cls) {
    case 'd':
    case 'a': return (In(c, "AdIEeG") || ((c == 'N' || c == 'Z') && endtype == 2)) ? 1 : 0;
    case 'g': return In(c, "VzZe") ? 1 : 0;
    case 'z': return endtype == 1 && In(c, "AdGNEeIhVZ") ? 1 : 0;
    case 'E': return In(c, "VZeh") ? 1 : 0;
    default: return 0;
  }
}

// Checks the key text beyond the stem against the flexions allowed for the class and endtype: -1
// refuses, 0 accepts an empty rest when no list exists, 2 the bare stem and 3 a real flexion, kept
// in endflex; class 'a', endtype 2 and rest "en" match kFlexA's "en" and give 3.
short CDeFinder::WordMorphFlexFound(int cls, const char* info, const char* rest, const char*) {
  // Information beginning with '$' is refused for every class.
  if (info != nullptr && info[0] == '$') return -1;
  if (rest == nullptr) rest = "";
  const char* const* list = FlexList(cls, endtype);
  if (list == nullptr) return rest[0] == '\0' ? 0 : -1;
  const std::size_t rlen = std::strlen(rest);
  for (; *list != nullptr; ++list) {
    // A lexcmp match under GetDeVowel and equal length are both needed, so a rest is never taken
    // by a list entry of another length.
    if (lexcmp(rest, *list, GetDeVowel()) && rlen == std::strlen(*list)) {
      endflex = *list;
      return (*list)[0] != '\0' ? 3 : 2;
    }
  }
  return -1;
}

// Corrects the tag and features of a word found through an ending from the entry code c and the
// ending's class; the result is the word's type afterwards.
unsigned char CDeFinder::MorphCorr(int c, int cls, in_word* w, const char*) {
  if (w == nullptr) return 0;
  c &= 0xFF;
  switch (cls) {
    case 'd':
    case 'a': {
      // The row's feature digits go to tense, number and feat_c in that order, stopping at the
      // first NUL and skipping non-digits; the "est" row gives tense 2, the "er" row tense 1.
      const char* dg = endclass != nullptr ? endclass : "";
      auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
      if (dg[0] != '\0') {
        if (digit(dg[0])) w->tense = static_cast<unsigned char>(dg[0] - '0');
        if (dg[1] != '\0') {
          if (digit(dg[1])) w->number = static_cast<unsigned char>(dg[1] - '0');
          if (dg[2] != '\0' && digit(dg[2])) w->feat_c = static_cast<unsigned char>(dg[2] - '0');
        }
      }
      // Runs after the digits, so a noun reading sets number to 1 over any digit.
      if (endtype == 2 && (c == 'N' || c == 'Z')) {
        w->type = 'N';
        w->number = 1;
      } else if (In(c, "AdEeG")) {
        w->type = 'A';
        // The mark is set only for codes other than 'd' and only when a digit gave a tense.
        if (c != 'd' && w->tense != 0) w->mark = 'a';
      }
      break;
    }
    case 'E':
      if (In(c, "VZeh")) {
        w->type = 'V';
        if (c == 'h') {
          w->tense = 1;
          w->person = 2;
          w->number = 1;
        } else {
          w->person = 3;
        }
      }
      break;
    case 'g':
      // V, Z and e keep the type given by the ending row; any other code becomes the type.
      if (!In(c, "VZe")) w->type = static_cast<unsigned char>(c);
      break;
    case 'z':
      // Only type 1 (the "s" row) is corrected; the "es" row of type 2 changes nothing here.
      if (endtype != 1) break;
      if (In(c, "AdGEeI")) {
        w->type = 'A';
      } else if (c == 'h') {
        w->type = 'V';
        if (accents != 0) w->feat_m |= 2;
        w->person = 3;
        w->tense = 1;
      } else if (c == 'N' || (c == 'Z' && endflex != nullptr && endflex[0] == '\0')) {
        w->type = 'N';
      } else if (c == 'V' || c == 'Z') {
        w->type = 'V';
      }
      break;
    default:  // 'D' and the rest: nothing changes
      break;
  }
  return w->type;
}

void CDeFinder::MorphCorr1(int code, short acc, in_word* w) {
  // Nothing changes without accents.
  if (w == nullptr || acc == 0) return;
  code &= 0xFF;
  if (code == 'N' || code == 'Z')
    w->type = 'N';
  else if (In(code, "UVXYhv"))
    w->feat_m |= 2;
}

// Maps a combination code to a tag: 'n' gives 'N' with number 1, and 'V' keeps the old type unless
// that was 'V', 'X' or 'z', so an old 'N' stays 'N'; other codes pass through.
unsigned char CDeFinder::WcMorphCorr(int code, in_word* w, int oldType, int, int, int) {
  code &= 0xFF;
  if (code == 'n') {
    if (w != nullptr) w->number = 1;
    return 'N';
  }
  if (code == 'V') {
    oldType &= 0xFF;
    return (oldType != 'V' && oldType != 'X' && oldType != 'z') ? static_cast<unsigned char>(oldType) : 'V';
  }
  return static_cast<unsigned char>(code);
}

void CDeFinder::XLiterate(const char* info, char* destination, std::size_t cap, const char* text) {
  // Only information that begins with '=' is handled, and a zero capacity leaves the destination
  // untouched.
  if (info == nullptr || info[0] != '=' || destination == nullptr || cap == 0) return;
  // The text after '=' is copied as it stands when transliteration is off or the character after
  // '=' is alphanumeric; only otherwise is the word itself transliterated.
  if (!FinderTransliterate() || isruoemalnum(U(info[1]))) {
    std::string rest(info + 1);  // info may lie in the destination
    WordFieldCopy(destination, cap, rest.c_str());
    return;
  }
  // The word is copied before destination is cleared, so the call still works when text and
  // destination share storage.
  std::string word(text != nullptr ? text : "");
  destination[0] = '\0';
  xliterate(destination, cap, word.c_str(), 1);
}

// Reads an entry's information into the word in numbered steps and returns what is left after the
// grammar part; mode 0 is the full reading, other modes skip the extended synonym and code
// features and set the tag only while it is '?'.
char* CDeFinder::GetGram(char* info, in_word* w, int code, short mode) {
  if (w == nullptr || info == nullptr) return info;
  code &= 0xFF;
  // 1. The extended synonym code.
  if (mode == 0) info = GetExtSyn(info, w);
  // 2. Grammar codes, else 3. the features of the code letter.
  if (info[0] == '[') {
    info = er_get_wgram(3, info, w, code);
    // A null result from er_get_wgram becomes an empty text so the later steps can index it.
    if (info == nullptr) info = const_cast<char*>("");
    // Bit 0 of the first grammar word cancels accents.
    if (accents != 0 && (w->egram.w[0] & 1u) != 0) accents = 0;
    // The rest of the information becomes the translation only when the word has none yet.
    if (w->tran == nullptr || w->tran[0] == '\0') {
      FinderEmptyTran(w);
      WordFieldCopy(w->tranbuf, info);
    }
    // A type from the grammar codes replaces the code letter for the tag in step 4.
    if (w->type != '?') code = w->type;
    if ((w->type == 'V' && w->prevtag == 'v') || (w->type == 'Z' && w->prevtag == 'z')) w->tense = 0;
  } else if (mode == 0) {
    switch (code) {
      case '#':
        if (info[0] == '#') ++info;
        w->person = 3;
        break;
      case 'E':
      case 'F':
      case 'G':
      case 'V':
      case 'Z':
      case 'h':
        w->feat_c = 8;
        // 'E', 'F' and 'h', or any of these codes after a prevtag 'E', set tense 1; 'h' and 'F'
        // are then renamed to 'V' and 'E'.
        if (code == 'E' || code == 'F' || code == 'h' || w->prevtag == 'E') w->tense = 1;
        if (code == 'h') {
          code = 'V';
          w->prevtag = w->type = 'V';
        } else if (code == 'F') {
          code = 'E';
          w->prevtag = w->type = 'E';
          w->sense = 'n';
        }
        w->etype = 'V';
        break;
      case 'O':
      case 'S':
        if (w->prevtag == 'd') GramClear(w->egram, 6, 29);
        w->person = 3;
        break;
      case 'U':
        w->feat_c = 8;
        w->person = 3;
        break;
      case 'Y': w->feat_c = 8; break;
      case 'a': w->mark = 'a'; break;
      case 'n': w->number = 1; break;
      case 'v':
        w->person = 3;
        w->feat_c = 8;
        w->etype = 'V';
        break;
      case 'y': w->feat_c = 2; break;
      case 'z':
        w->number = 1;
        w->person = 3;
        w->feat_c = 8;
        w->etype = 'V';
        break;
      // The code is compared as a byte above 0x7F, which is why it was masked to 0xFF.
      case 0xEA:
        w->feat_c = 8;
        w->tense = 1;
        break;
      default: break;
    }
  }
  // 4. The tag.
  if (mode == 0 || w->type == '?') {
    // Lower-case 'n', 'v' and 'z' become 'N', 'V' and 'Z'; code 'v' gives the tag 'V'.
    w->type = static_cast<unsigned char>(code == 'n' ? 'N' : code == 'v' ? 'V' : code == 'z' ? 'Z' : code);
    w->syncode[0] = static_cast<char>(w->type);
  }
  // 5. The translation.
  if (!FinderNoTranslate()) {
    // A translation beginning with '=' already in tranbuf is used before the information.
    if (info[0] == '=' || w->tranbuf[0] == '=') {
      const bool fromTran = w->tranbuf[0] == '=';
      // Copied, because tranbuf is also the destination of XLiterate.
      const std::string src(fromTran ? w->tranbuf : info);
      // A word marked 'w' keeps its translation unchanged.
      if (w->mark != 'w') {
        XLiterate(src.c_str(), w->tranbuf, sizeof w->tranbuf, w->text);
        w->tran = w->tranbuf;
      }
      // Status becomes 3 when transliterating and 0 when text follows '='; a bare '=' without
      // transliteration leaves the status as it was.
      if (src[1] != '\0' || FinderTransliterate()) w->status = FinderTransliterate() ? 3 : 0;
      // A mark '\'' is kept; otherwise information starting with '=' sets the mark '='.
      if (info[0] == '=' && w->mark != '\'') w->mark = '=';
    } else {
      // Words of type '#' keep their status.
      if (w->type != '#') w->status = 3;
      if (w->tranbuf[0] == '\0') {
        WordFieldCopy(w->tranbuf, info);
        w->tran = w->tranbuf;
      }
    }
  }
  // 6.
  if (mode == 0) w->syncode[0] = static_cast<char>(w->type);
  return info;
}
