// The sound that begins a written word, for the choice of "a" or "an".
#include "parser/articles.h"

#include <cstring>

#include "foundation/codepage.h"
#include "parser/pattern.h"

extern const unsigned char parser_tables_articles_txt[];
extern const std::size_t parser_tables_articles_txt_size;

namespace {

// Each row has three cells: the text, "word" or "start", and "vowel" or "consonant".
constexpr std::size_t kColumns = 3;

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

bool IsLetterOrDigit(char c) { return (c >= '0' && c <= '9') || isoemalpha(U(c)) != 0; }

// Lowers each byte through the code page, so that table texts and looked-up words compare in the
// same case.
std::string Lower(const char* s) {
  std::string out;
  for (; *s != '\0'; ++s) out.push_back(static_cast<char>(tooemlower(U(*s))));
  return out;
}

// Fails unless the first cell is non-empty text and the other two cells hold one of their two
// allowed words.
bool ParseRow(const TableRow& row, ArticleSound* a) {
  if (row[0].kind != kCellText || row[0].text.empty()) return false;
  if (row[1].kind != kCellWord || (row[1].text != "word" && row[1].text != "start")) return false;
  if (row[2].kind != kCellWord || (row[2].text != "vowel" && row[2].text != "consonant")) return false;
  a->text = Lower(row[0].text.c_str());
  a->whole = row[1].text == "word";
  a->vowel = row[2].text == "vowel";
  return true;
}

// Built once, on the first call, from the embedded bytes; ArticleSounds and
// ArticleSoundTableStatus share it.
const EmbeddedTableOne<ArticleSoundTable>& Loaded() {
  static const EmbeddedTableOne<ArticleSoundTable> loaded(
      {parser_tables_articles_txt, parser_tables_articles_txt_size});
  return loaded;
}

}  // namespace

int ArticleSoundTable::Load(const char* data, std::size_t size) {
  rows_.clear();
  std::vector<std::string> header;
  std::vector<TableRow> rows;
  int bad = ReadHeadedTableRows(data, size, kColumns, &header, &rows);
  std::vector<ArticleSound> out;
  for (std::size_t k = 0; bad == 0 && k < rows.size(); ++k) {
    ArticleSound a;
    if (!ParseRow(rows[k], &a)) bad = static_cast<int>(k + 3);
    out.push_back(std::move(a));
  }
  if (bad != 0) return bad;
  rows_ = std::move(out);
  return 0;
}

bool ArticleSoundTable::TakesAn(const char* word) const {
  if (word == nullptr || word[0] == '\0') return false;
  const std::string w = Lower(word);
  std::size_t letters = 0;
  while (letters < w.size() && IsLetterOrDigit(w[letters])) ++letters;
  const ArticleSound* best = nullptr;
  for (const ArticleSound& a : rows_) {
    const bool match = a.whole ? letters == a.text.size() && w.compare(0, letters, a.text) == 0
                               : w.compare(0, a.text.size(), a.text) == 0;
    // Only a strictly longer match replaces the current one, so the first of equal-length matches
    // wins.
    if (match && (best == nullptr || a.text.size() > best->text.size())) best = &a;
  }
  if (best != nullptr) return best->vowel;
  // With no matching row, the decision falls to the first letter.
  return std::strchr("aeiou", w[0]) != nullptr;
}

const ArticleSoundTable& ArticleSounds() { return Loaded().table; }

int ArticleSoundTableStatus() { return Loaded().status; }
