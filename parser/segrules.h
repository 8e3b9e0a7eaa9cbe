// Segment rules (CEnglishParser::RunSegmentRules) and the list-marker test
// (CParser::ParseBullets).
//
// The segment rules run after the generator has chosen the translations:
// over the phrase heads of the third grouping variant they blank, exchange
// or move the translations of whole phrases.  The list-marker test decides,
// for the tokens of one input line, whether the line begins with a list
// marker (a bullet, a dash, a number or letter with a bracket or a dot, a
// Roman numeral) and where the text after the marker begins.  Both are
// tables of SegmentRule records, kept as data files
// (parser/tables/segment.rules, bullets.rules) in the text form of
// parser/pattern.h, one row "| no. | pattern | kind |" a line.
#ifndef CONCEPT_PARSER_SEGRULES_H_
#define CONCEPT_PARSER_SEGRULES_H_

#include <cstddef>
#include <vector>

#include "parser/parser.h"
#include "parser/pattern.h"

// One rule: a pattern and what a match of it means.  A table ends with a
// record whose pattern is null.
struct SegmentRule {
  const char* pattern;
  short kind;
  const PatternProgram* program = nullptr;  // the compiled pattern; null for a rule built by hand
};

// A table of segment rules loaded from its text form: rows of three cells,
// the rule number (1, 2, ... in order), the pattern (a text) and the kind
// (0 to 32767).  The table owns its texts, so it is neither copied nor moved.
class SegmentTable {
 public:
  SegmentTable() { rules_.push_back(SegmentRule{nullptr, 0}); }
  SegmentTable(const SegmentTable&) = delete;
  SegmentTable& operator=(const SegmentTable&) = delete;

  // Replaces the table by the rules of the text.  Returns 0, or the 1-based
  // line number of the first bad row; on failure the table is left empty.
  int Load(const char* data, std::size_t size);

  // The rules, ended by a record with a null pattern.
  const SegmentRule* Rules() const { return rules_.data(); }
  std::size_t Count() const { return rules_.size() - 1; }
  // The rows as read.
  const std::vector<TableRow>& Rows() const { return rows_; }

 private:
  std::vector<TableRow> rows_;
  std::vector<SegmentRule> rules_;
  std::vector<PatternProgramPtr> programs_;
};

// The loaded segment rules and list-marker rules.
const SegmentTable& SegmentRuleTable();
const SegmentTable& BulletRuleTable();
// The records of a line that the list-marker check reads at most: the words
// the longest list-marker rule takes, the record after its match (where
// the text begins) and at least the three a line needs; 0 when a rule has
// a gap and may read any record of the line.
int ListMarkerReach();
// 0 when both tables loaded, 1 when the segment table did not, 2 when the
// list-marker table did not (that table is then empty).
int SegmentRuleStatus();

// The body of CEnglishParser::RunSegmentRules over the given table: groups
// the sentence (third variant) into the segment array, carries out the kind
// of every match, and ungroups.  A sentence of fewer than three heads is only
// grouped and ungrouped.
void RunSegmentPass(CParser* parser, const SegmentRule* table);

#endif  // CONCEPT_PARSER_SEGRULES_H_
