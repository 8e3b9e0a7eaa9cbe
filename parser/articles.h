// The sound that begins a written word, as the indefinite article hears it:
// "an hour", "a union", "an FBI"-like letter names ("an f-stop"), "an 8".
// It mends the article chosen by the first letter of the translation alone,
// which writes "a hour", "an union", "a 8".
// The letter decides unless the table of exceptions (tables/articles.txt)
// holds a row for the word: a row matches the beginning of the word
// ("start") or the word's letters and digits up to the first other
// character ("word"); the longest matching row decides.
#ifndef CONCEPT_PARSER_ARTICLES_H_
#define CONCEPT_PARSER_ARTICLES_H_

#include <cstddef>
#include <string>
#include <vector>

struct ArticleSound {
  std::string text;    // lower case
  bool whole = false;  // "word": the whole word, else its beginning
  bool vowel = false;  // the word begins with a vowel sound
};

class ArticleSoundTable {
 public:
  // Replaces the table by the one in text: a header row, a separator row,
  // then the rows.  Returns 0, or the 1-based number of the first line that
  // is not well-formed; the table is then empty.
  int Load(const char* data, std::size_t size);

  const std::vector<ArticleSound>& Rows() const { return rows_; }
  // True when the written word begins with a vowel sound and so takes "an".
  bool TakesAn(const char* word) const;

 private:
  std::vector<ArticleSound> rows_;
};

// The program's table, loaded from the embedded data on first use.
const ArticleSoundTable& ArticleSounds();
// 0 when the embedded table loaded, else the number of its first bad line.
int ArticleSoundTableStatus();

#endif  // CONCEPT_PARSER_ARTICLES_H_
