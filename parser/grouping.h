// Phrase grouping and ungrouping.
//
// Grouping (CChunkParser::GroupWords1 and GroupWords3, parser/parser.h)
// rewrites the sentence queue so that it holds one head record per phrase,
// the phrase's other words in the head's `members` queue; the head keeps its
// own tag in `savedtag`, its phrase kind in `segtag` and the word that stands
// for the phrase in `mainword`.  Ungrouping splices the members back after
// their heads, which restores the sentence order.
#ifndef CONCEPT_PARSER_GROUPING_H_
#define CONCEPT_PARSER_GROUPING_H_

#include "foundation/queue.h"

// Splices every head's members back into the chain of q and clears the
// heads' segment fields; a head that had members gets its own tag back.
void UngroupWords(QueHead* q);

#endif  // CONCEPT_PARSER_GROUPING_H_
