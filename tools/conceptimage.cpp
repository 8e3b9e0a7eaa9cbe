// conceptimage TABLE OUT.cpp
//
// Reads a concept table in its notation (rules/tables/concepts.txt) and
// writes its loaded form (rules/conceptimage.h) as a C++ source that
// defines kConceptTableImage: the arrays as constant data, which the
// program searches in place.  The output depends on the table alone.
// Exit status 1 (with the line number) when the table does not load.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "rules/conceptimage.h"
#include "rules/concepts.h"

namespace ci = conceptimage;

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
// A byte of a pool: char may be signed.
std::string Row(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b < 0x80 ? U(b) : "char(" + U(b) + ")";
}

class Writer {
 public:
  // Defines array `name` of n records; the expression that points at it
  // (nullptr for none: C++ has no empty arrays).
  template <class T>
  std::string Array(const char* type, const std::string& name, const T* p, std::size_t n) {
    if (n == 0) return "nullptr";
    out_ << "const " << type << " " << name << "[] = {\n";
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

  std::ostringstream& out() { return out_; }

 private:
  std::ostringstream out_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: conceptimage TABLE OUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "conceptimage: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ConceptTable table;
  if (const int bad = table.Load(text.data(), text.size()); bad != 0) {
    std::fprintf(stderr, "%s:%d: not a well-formed line of the concept table\n", argv[1], bad);
    return 1;
  }
  if (table.Print() != text) {
    std::fprintf(stderr, "conceptimage: %s does not print back as it was read\n", argv[1]);
    return 1;
  }
  const ci::Table& t = table.Image();
  Writer w;
  w.out() << "// Generated by tools/conceptimage.cpp from rules/tables/concepts.txt; do not edit.\n"
          << "#include <cstdint>\n\n#include \"rules/conceptimage.h\"\n\n"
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
  const std::string endings = w.Index("kEndings", t.endings);
  const std::string ending_rules = w.Array("Range", "kEndingRules", t.ending_rules, t.endings.ntexts);
  const std::string ending_sizes = w.Array("std::uint32_t", "kEndingSizes", t.ending_sizes, t.nending_sizes);
  const std::string stems = w.Array("Range", "kStems", t.stems, 256);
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
          << "    " << ending_sizes << ", " << t.nending_sizes << ",\n"
          << "    " << stems << ",\n"
          << "    " << bits << ", " << t.nbits << ",\n"
          << "    " << fields << ", " << t.nfields << ",\n"
          << "    " << field_rows << ", " << t.nfield_rows << ",\n"
          << "    " << Row(t.always) << ",\n"
          << "    " << field_read << ", " << t.nfield_read << ",\n"
          << "    " << gram_read << ", " << t.ngram_read << ",\n"
          << "    " << (t.memo_usable ? "true" : "false") << "};\n";
  const std::string source = w.out().str();
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << source;
  if (!out.flush()) {
    std::fprintf(stderr, "conceptimage: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
