// tableimage concepts TABLE OUT.cpp
// tableimage actions SYMBOL LISTS OUT.cpp
// tableimage rules SYMBOL RULES OUT.cpp
//
// Reads a concept table (rules/tables/concepts.txt), action lists
// (rules/tables/wordlists.txt, phrasal.txt) or a table of pattern rules
// (*.rules) in their notation and writes the loaded form
// (rules/conceptimage.h, rules/actionimage.h, PatternTableImage of
// parser/pattern.h) as a C++ source that defines kConceptTableImage or
// SYMBOL: the arrays as constant data, which the program uses in place.  The output depends
// on the text alone.  Exit status 1 (with the line number) when the text
// does not load or does not print back as it was read.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "parser/pattern.h"
#include "rules/actionimage.h"
#include "rules/conceptimage.h"
#include "rules/concepts.h"
#include "rules/wordlists.h"

namespace ci = conceptimage;
namespace ai = actionimage;

namespace {

std::string U(std::uint64_t v) { return std::to_string(v); }
std::string R(TextRef r) { return "{" + U(r.off) + "," + U(r.len) + "}"; }
std::string R(ci::Range r) { return "{" + U(r.first) + "," + U(r.count) + "}"; }

std::string Row(const ci::Atom& a) {
  return "{" + U(a.kind) + "," + U(a.ne) + "," + U(a.range) + "," + U(a.paren) + "," + U(a.field) + "," +
         U(a.gw) + "," + U(a.lo) + "," + U(a.hi) + "," + U(a.value) + "," + R(a.text) + "," + R(a.stem) +
         "," + R(a.excl) + "," + R(a.alts) + "}";
}
std::string Row(const ci::Alt& a) { return "{" + U(a.paren) + "," + R(a.all) + "}"; }
std::string Row(const ci::Part& p) {
  return "{" + U(p.ing) + "," + U(p.has_list) + "," + U(p.has_except) + "," + U(p.has_when) + "," +
         R(p.list) + "," + R(p.except) + "," + R(p.when) + "}";
}
std::string Row(const ci::Mark& m) { return "{" + U(m.kind) + "," + U(m.quoted) + "," + R(m.text) + "}"; }
std::string Row(const ci::Line& l) {
  return "{" + U(l.section) + "," + U(l.guarded) + "," + U(l.has_concept) + "," + R(l.name) + "," +
         R(l.guard) + "," + R(l.concept_text) + "," + R(l.marks) + "," + R(l.parts) + "," +
         std::to_string(l.outputs) + "}";
}
std::string Row(const ci::Outputs& o) {
  return "{" + U(o.form) + "," + U(o.digmark) + "," + R(o.concept_text) + "," + R(o.meaning) + "," +
         R(o.theme) + "," + R(o.stream) + "}";
}
std::string Row(const TextRef& r) { return R(r); }
std::string Row(const SuffixNode& n) {
  return "{" + U(n.first) + "," + U(n.count) + "," + U(n.byte) + "," + std::to_string(n.id) + "}";
}
std::string Row(const ai::Lit& l) { return "{" + R(l.raw) + "," + R(l.text) + "," + R(l.fold) + "}"; }
std::string Row(const TagSet& t) {
  std::string s = "{{";
  for (std::uint64_t b : t.bits) s += std::to_string(b) + "u,";
  return s + "}}";
}
std::string Row(const ai::Cond& c) {
  return "{" + U(c.kind) + "," + U(c.ref) + "," + U(c.charpos) + "," + U(c.capital) + "," + std::to_string(c.gw) +
         "," + std::to_string(c.lo) + "," + std::to_string(c.hi) + "," + U(c.value) + "u," + R(c.raw) + "," +
         R(c.bytes) + "," + Row(c.tags) + "," + std::to_string(c.field) + "," + R(c.fv_raw) + "," +
         U(c.fv_value) + "u," + R(c.lits) + "," + R(c.kids) + "," + R(c.seps) + "}";
}
std::string Row(const ai::BitRef& b) { return "{" + std::to_string(b.gw) + "," + std::to_string(b.b) + "}"; }
std::string Row(const ai::Effect& e) {
  return "{" + U(e.kind) + "," + U(e.ref) + "," + U(e.tag) + "," + std::to_string(e.gw) + "," +
         std::to_string(e.lo) + "," + std::to_string(e.hi) + "," + U(e.value) + "u," + R(e.bits) + "," +
         R(e.raw) + "," + std::to_string(e.field) + "," + R(e.fv_raw) + "," + U(e.fv_value) + "u," + Row(e.lit) +
         "," + R(e.before) + "," + R(e.after) + "}";
}
std::string Row(const ai::Entry& e) {
  return "{" + U(e.closing) + "," + U(e.rebuild) + "," + U(e.resume) + "," + U(e.cond) + "u," + R(e.effects) + "," +
         R(e.keybits) + "}";
}
std::string Row(const ai::KeyBit& k) {
  return "{" + std::to_string(k.ref) + "," + std::to_string(k.gw) + "," + std::to_string(k.b) + "}";
}
std::string Row(const ai::Needs& n) {
  return "{" + std::to_string(n.tagRef) + "," + U(n.tag) + "," + std::to_string(n.bitRef) + "," + U(n.gw) + "," +
         U(n.bit) + "}";
}
std::string Row(const ci::Range& r) { return R(r); }
std::string Row(const ci::Section& s) {
  return "{" + U(s.line) + "," + std::to_string(s.first) + "," + std::to_string(s.last) + "}";
}
std::string Row(const ci::Rule& r) {
  return "{" + U(r.part) + "," + U(r.ing) + "," + U(r.by_stems) + "," + U(r.context) + "," +
         std::to_string(r.section) + "," + std::to_string(r.outputs) + "," + R(r.stems) + "}";
}
std::string Row(const ci::Quick& q) {
  std::string s = "{" + std::to_string(q.section) + "," + std::to_string(q.gram_count) + ",{";
  for (const ci::GramTest& g : q.gram) s += "{" + std::to_string(g.g) + "," + U(g.mask) + "u," + U(g.want) + "u},";
  return s + "}}";
}
std::string Row(const TextSlot& s) {
  char hash[32];
  std::snprintf(hash, sizeof hash, "0x%016" PRIx64 "u", s.hash);
  return "{" + std::string(hash) + "," + std::to_string(s.id) + "}";
}
std::string Row(const ci::FieldRows& f) { return "{" + std::to_string(f.field) + "," + U(f.rows) + "}"; }
std::string Row(std::uint32_t v) { return U(v) + "u"; }
std::string Row(std::int32_t v) { return std::to_string(v); }
std::string Row(std::uint64_t v) {
  char s[32];
  std::snprintf(s, sizeof s, "0x%016" PRIx64 "u", v);
  return s;
}
std::string Row(unsigned char v) { return U(v); }
std::string Row(std::uint16_t v) { return U(v); }
// A byte of a pool: char may be signed.
std::string Row(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b < 0x80 ? U(b) : "char(" + U(b) + ")";
}

class Writer {
 public:
  // Defines array `name` of n records; the expression that points at it
  // (nullptr for none: C++ has no empty arrays).
  // A type "alignas(N) T" aligns the array.
  template <class T>
  std::string Array(std::string type, const std::string& name, const T* p, std::size_t n) {
    if (n == 0) return "nullptr";
    std::string align;
    if (type.compare(0, 8, "alignas(") == 0) {
      const std::size_t close = type.find(") ");
      align = type.substr(0, close + 2);
      type.erase(0, close + 2);
    }
    out_ << align << "const " << type << " " << name << "[] = {\n";
    for (std::size_t i = 0; i < n; ++i) out_ << Row(p[i]) << (i % 16 == 15 ? ",\n" : ",");
    out_ << "};\n\n";
    return name;
  }

  std::string Index(const std::string& name, const TextIndexView& v) {
    const std::string slots = Array("TextSlot", name + "Slots", v.slots, v.nslots);
    const std::string filter = Array("std::uint64_t", name + "Filter", v.filter, v.nslots * 4 / 64);
    const std::string texts = Array("TextRef", name + "Texts", v.texts, v.ntexts);
    std::size_t pool_size = 0;
    for (std::size_t i = 0; i < v.ntexts; ++i)
      pool_size = std::max<std::size_t>(pool_size, v.texts[i].off + v.texts[i].len);
    const std::string pool = Array("char", name + "Pool", v.pool, pool_size);
    return "{" + slots + "," + U(v.nslots) + "," + filter + "," + texts + "," + U(v.ntexts) + "," + pool + "}";
  }

  std::string Suffixes(const std::string& name, const SuffixIndexView& v) {
    const std::string nodes = Array("SuffixNode", name + "Nodes", v.nodes, v.nnodes);
    return "{" + nodes + "," + U(v.nnodes) + "," + U(v.nendings) + "}";
  }

  std::ostringstream& out() { return out_; }

 private:
  std::ostringstream out_;
};

// The whole text of a file; false when it cannot be read.
bool ReadFile(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const char* path, const std::string& source) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << source;
  return static_cast<bool>(out.flush());
}

const char kHead[] = "#include <cstdint>\n\n#include \"rules/actionimage.h\"\n#include \"rules/conceptimage.h\"\n\n";

std::string ConceptSource(const ConceptTable& table) {
  const ci::Table& t = table.Image();
  Writer w;
  w.out() << "// Generated by tools/tableimage.cpp from rules/tables/concepts.txt; do not edit.\n" << kHead
          << "namespace {\n\nusing namespace conceptimage;\n\n";
  const std::string pool = w.Array("char", "kPool", t.pool, t.pool_size);
  const std::string atoms = w.Array("Atom", "kAtoms", t.atoms, t.natoms);
  const std::string alts = w.Array("Alt", "kAlts", t.alts, t.nalts);
  const std::string parts = w.Array("Part", "kParts", t.parts, t.nparts);
  const std::string marks = w.Array("Mark", "kMarks", t.marks, t.nmarks);
  const std::string lines = w.Array("Line", "kLines", t.lines, t.nlines);
  const std::string outputs = w.Array("Outputs", "kOutputs", t.outputs, t.noutputs);
  const std::string streams = w.Array("TextRef", "kStreams", t.streams, t.nstreams);
  const std::string sections = w.Array("Section", "kSections", t.sections, t.nsections);
  const std::string rules = w.Array("Rule", "kRules", t.rules, t.nrules);
  const std::string quick = w.Array("Quick", "kQuick", t.quick, t.nrules);
  const std::string refs = w.Array("std::uint32_t", "kRefs", t.refs, t.nrefs);
  const std::string ints = w.Array("std::int32_t", "kInts", t.ints, t.nints);
  const std::string words = w.Index("kWords", t.words);
  const std::string word_rules = w.Array("Range", "kWordRules", t.word_rules, t.words.ntexts);
  const std::string endings = w.Suffixes("kEndings", t.endings);
  const std::string ending_rules = w.Array("Range", "kEndingRules", t.ending_rules, t.endings.nendings);
  const std::string stems = w.Index("kStems", t.stems);
  const std::string stem_rules = w.Array("Range", "kStemRules", t.stem_rules, t.stems.ntexts);
  const std::string stem_sizes = w.Array("std::uint32_t", "kStemSizes", t.stem_sizes, t.nstem_sizes);
  const std::string bits = w.Array("Range", "kBits", t.bits, t.nbits);
  const std::string fields = w.Array("FieldRows", "kFields", t.fields, t.nfields);
  const std::string field_rows = w.Array("Range", "kFieldRows", t.field_rows, t.nfield_rows);
  const std::string field_read = w.Array("unsigned char", "kFieldRead", t.field_read, t.nfield_read);
  const std::string gram_read = w.Array("std::uint32_t", "kGramRead", t.gram_read, t.ngram_read);
  w.out() << "}  // namespace\n\n"
          << "extern const conceptimage::Table kConceptTableImage;\n"
          << "const conceptimage::Table kConceptTableImage = {\n"
          << "    " << pool << ", " << t.pool_size << ",\n"
          << "    " << atoms << ", " << t.natoms << ",\n"
          << "    " << alts << ", " << t.nalts << ",\n"
          << "    " << parts << ", " << t.nparts << ",\n"
          << "    " << marks << ", " << t.nmarks << ",\n"
          << "    " << lines << ", " << t.nlines << ",\n"
          << "    " << outputs << ", " << t.noutputs << ",\n"
          << "    " << streams << ", " << t.nstreams << ",\n"
          << "    " << sections << ", " << t.nsections << ",\n"
          << "    " << rules << ", " << t.nrules << ",\n"
          << "    " << quick << ",\n"
          << "    " << refs << ", " << t.nrefs << ",\n"
          << "    " << ints << ", " << t.nints << ",\n"
          << "    " << words << ",\n"
          << "    " << word_rules << ",\n"
          << "    " << endings << ",\n"
          << "    " << ending_rules << ",\n"
          << "    " << stems << ",\n"
          << "    " << stem_rules << ",\n"
          << "    " << stem_sizes << ", " << t.nstem_sizes << ",\n"
          << "    " << bits << ", " << t.nbits << ",\n"
          << "    " << fields << ", " << t.nfields << ",\n"
          << "    " << field_rows << ", " << t.nfield_rows << ",\n"
          << "    " << Row(t.always) << ",\n"
          << "    " << field_read << ", " << t.nfield_read << ",\n"
          << "    " << gram_read << ", " << t.ngram_read << ",\n"
          << "    " << (t.memo_usable ? "true" : "false") << "};\n";
  return w.out().str();
}

std::string ActionSource(const ActionLists& lists, const std::string& symbol, const std::string& from) {
  const ai::Table& t = lists.Image();
  Writer w;
  w.out() << "// Generated by tools/tableimage.cpp from " << from << "; do not edit.\n" << kHead
          << "namespace {\n\nusing namespace actionimage;\n\n";
  const std::string pool = w.Array("char", "kPool", t.pool, t.pool_size);
  const std::string conds = w.Array("Cond", "kConds", t.conds, t.nconds);
  const std::string lits = w.Array("Lit", "kLits", t.lits, t.nlits);
  const std::string texts = w.Array("TextRef", "kTexts", t.texts, t.ntexts);
  const std::string bitrefs = w.Array("BitRef", "kBitRefs", t.bitrefs, t.nbitrefs);
  const std::string effects = w.Array("Effect", "kEffects", t.effects, t.neffects);
  const std::string entries = w.Array("Entry", "kEntries", t.entries, t.nentries);
  const std::string keybits = w.Array("KeyBit", "kKeyBits", t.keybits, t.nkeybits);
  const std::string lists_ = w.Array("Range", "kLists", t.lists, t.nlists);
  const std::string ints = w.Array("std::int32_t", "kInts", t.ints, t.nints);
  const std::string needs = w.Array("Needs", "kNeeds", t.needs, t.nneeds);
  const std::string literals = w.Index("kLiterals", t.literals);
  const std::string literal_ids = w.Array("std::int32_t", "kLiteralIds", t.literal_ids, t.nliteral_ids);
  const std::string literal_sets = w.Array("Range", "kLiteralSets", t.literal_sets, t.nconds);
  std::string actions = "{\n";
  for (std::size_t k = 0; k < t.nactions; ++k) {
    const ai::Action& a = t.actions[k];
    std::string keys = "{", keyed = "{", ends = "{", ended = "{";
    for (int r = 0; r < ai::kRefCount; ++r) {
      keys += w.Index("kKeys" + std::to_string(k) + "_" + std::to_string(r), a.keys[r]) + ",";
      keyed += R(a.keyed[r]) + ",";
      ends += w.Suffixes("kEnds" + std::to_string(k) + "_" + std::to_string(r), a.ends[r]) + ",";
      ended += R(a.ended[r]) + ",";
    }
    actions += "{" + std::to_string(a.number) + "," + std::to_string(a.rule) + "," + R(a.pattern) + "," +
               R(a.entries) + "," + U(a.resume) + "," + keys + "}," + keyed + "}," + ends + "}," + ended + "}," +
               R(a.unkeyed) + "," +
               R(a.needs) + "},\n";
  }
  actions += "}";
  if (t.nactions > 0) w.out() << "const Action kActions[] = " << actions << ";\n\n";
  w.out() << "}  // namespace\n\n"
          << "extern const actionimage::Table " << symbol << ";\n"
          << "const actionimage::Table " << symbol << " = {\n"
          << "    " << pool << ", " << t.pool_size << ",\n"
          << "    " << conds << ", " << t.nconds << ",\n"
          << "    " << lits << ", " << t.nlits << ",\n"
          << "    " << texts << ", " << t.ntexts << ",\n"
          << "    " << bitrefs << ", " << t.nbitrefs << ",\n"
          << "    " << effects << ", " << t.neffects << ",\n"
          << "    " << entries << ", " << t.nentries << ",\n"
          << "    " << keybits << ", " << t.nkeybits << ",\n"
          << "    " << lists_ << ", " << t.nlists << ",\n"
          << "    " << ints << ", " << t.nints << ",\n"
          << "    " << needs << ", " << t.nneeds << ",\n"
          << "    " << (t.nactions > 0 ? "kActions" : "nullptr") << ", " << t.nactions << ",\n"
          << "    " << literals << ",\n"
          << "    " << literal_ids << ", " << t.nliteral_ids << ",\n"
          << "    " << literal_sets << "};\n";
  return w.out().str();
}

// The rows of a pattern table as PatternTableImage; false (with *why) for
// a table that does not load or a text that holds a NUL.
bool RuleSource(const std::string& text, const std::string& symbol, const std::string& from,
                std::string* source, std::string* why) {
  PatternTable table;
  if (const int bad = table.Load(text.data(), text.size()); bad != 0) {
    *why = "line " + std::to_string(bad) + " is not a well-formed rule";
    return false;
  }
  std::string pool;
  std::vector<std::uint32_t> pattern, result;
  std::vector<unsigned char> action;
  for (const TableRow& row : table.Rows()) {
    for (int c : {1, 2}) {
      if (row[c].text.find('\0') != std::string::npos) {
        *why = "rule " + row[0].text + " holds a NUL byte";
        return false;
      }
    }
    pattern.push_back(static_cast<std::uint32_t>(pool.size()));
    pool += row[1].text;
    pool += '\0';
    if (row[2].kind == kCellText) {
      result.push_back(static_cast<std::uint32_t>(pool.size()));
      pool += row[2].text;
      pool += '\0';
    } else {
      result.push_back(PatternTableImage::kNoPatternResult);
    }
  }
  // The programs' blocks one after the other (each a multiple of kProgramAlign bytes).
  std::vector<unsigned char> programs;
  std::vector<std::uint32_t> program;
  for (std::size_t k = 0; k < table.Count(); ++k) {
    const PatternRule& rule = table.Rules()[k];
    action.push_back(rule.action);
    program.push_back(static_cast<std::uint32_t>(programs.size()));
    const unsigned char* block = reinterpret_cast<const unsigned char*>(rule.program);
    programs.insert(programs.end(), block, block + rule.program->size);
  }
  Writer w;
  w.out() << "// Generated by tools/tableimage.cpp from " << from << "; do not edit.\n"
          << "#include <cstdint>\n\n#include \"parser/pattern.h\"\n\nnamespace {\n\n";
  const std::string p = w.Array("char", "kPool", pool.data(), pool.size());
  const std::string pat = w.Array("std::uint32_t", "kPattern", pattern.data(), pattern.size());
  const std::string res = w.Array("std::uint32_t", "kResult", result.data(), result.size());
  const std::string act = w.Array("unsigned char", "kAction", action.data(), action.size());
  const std::string blocks = w.Array("alignas(" + std::to_string(kProgramAlign) + ") unsigned char", "kPrograms", programs.data(), programs.size());
  const std::string at = w.Array("std::uint32_t", "kProgram", program.data(), program.size());
  const RuleStartImage& st = StartsOf(table.Rules())->Image();
  const std::string classes = w.Array("std::uint16_t", "kStartClasses", st.classes, kRuleStartClasses);
  const std::string rows = w.Array("std::uint64_t", "kStartRows", st.rows, st.RowWords());
  w.out() << "}  // namespace\n\n"
          << "extern const PatternTableImage " << symbol << ";\n"
          << "const PatternTableImage " << symbol << " = {" << p << ", " << pat << ", " << res << ", " << act
          << ", " << action.size() << ", " << blocks << ", " << at << ", {" << st.nw << ", " << st.offsets
          << ", " << st.lengths << ", " << st.tagClasses << ", " << st.textClasses << ", " << st.lemmaClasses
          << ", " << st.textOffsets << "ull, " << classes << ", " << rows << "}};\n";
  *source = w.out().str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "concepts" && argc == 4) || ((mode == "actions" || mode == "rules") && argc == 5))) {
    std::fprintf(stderr,
                 "usage: tableimage concepts TABLE OUT.cpp\n       tableimage actions SYMBOL LISTS OUT.cpp\n"
                 "       tableimage rules SYMBOL RULES OUT.cpp\n");
    return 2;
  }
  const char* in = argv[argc - 2];
  const char* out = argv[argc - 1];
  std::string text;
  if (!ReadFile(in, &text)) {
    std::fprintf(stderr, "tableimage: cannot read %s\n", in);
    return 1;
  }
  std::string from = in;
  for (const char* dir : {"rules/tables/", "parser/tables/"}) {
    const std::size_t at = from.find(dir);
    if (at != std::string::npos) from.erase(0, at);
  }
  std::string source, printed;
  if (mode == "rules") {
    std::string why;
    if (!RuleSource(text, argv[2], from, &source, &why)) {
      std::fprintf(stderr, "%s: %s\n", in, why.c_str());
      return 1;
    }
    printed = text;  // the rows' own tests print them back
  } else if (mode == "concepts") {
    ConceptTable table;
    if (const int bad = table.Load(text.data(), text.size()); bad != 0) {
      std::fprintf(stderr, "%s:%d: not a well-formed line of the concept table\n", in, bad);
      return 1;
    }
    printed = table.Print();
    source = ConceptSource(table);
  } else {
    ActionLists lists;
    if (lists.Load(text.data(), text.size()) != 0) {
      std::fprintf(stderr, "%s: %s\n", in, lists.error().c_str());
      return 1;
    }
    printed = lists.Print();
    source = ActionSource(lists, argv[2], from);
  }
  if (printed != text) {
    std::fprintf(stderr, "tableimage: %s does not print back as it was read\n", in);
    return 1;
  }
  if (!WriteFile(out, source)) {
    std::fprintf(stderr, "tableimage: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
