// Project files: the writer's bytes, loading what it wrote, damaged and
// foreign files, the block made safe, moved projects, derived names, and
// runs of the program with a project file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/messages.h"
#include "app/project.h"
#include "engine_fixture.h"

namespace {

using testing_app::OpenedEngine;
using testing_app::TempDir;

// An engine with the default settings and its directories; nothing is
// opened, so loads touch no dictionary system.
struct ProjectDefaults {
  ProjectDefaults() : e(0, nullptr) {
    e.ClearSettings();
    e.SetDefaults();
    e.SetupPaths(nullptr);
  }
  short Option(std::string token) { return e.ParseOption(token.data()); }
  SettingsBlock& s() { return *e.GetSettings(); }
  CEngine e;
};

using testing_app::TestDicList;

// An opened engine, as the program has it when it loads a project, with
// the main dictionary list of the test.
struct Loader {
  SettingsBlock& s() { return *e->GetSettings(); }
  short Load(const std::string& name) { return e->LoadProject(name.c_str()); }
  OpenedEngine e;
  TestDicList list;  // destroyed first: the engine's own lists come back before it closes
};

// Unsets the directory variables for one test.
struct NoDirectoryVariables {
  NoDirectoryVariables() {
    for (int i = 0; i < 2; ++i) {
      if (const char* v = std::getenv(kNames[i])) saved[i] = v, had[i] = true;
      unsetenv(kNames[i]);
    }
  }
  ~NoDirectoryVariables() {
    for (int i = 0; i < 2; ++i) {
      if (had[i]) setenv(kNames[i], saved[i].c_str(), 1);
    }
  }
  static constexpr const char* kNames[2] = {"ZRBIN", "ZRLIB"};
  std::string saved[2];
  bool had[2] = {false, false};
};

// Keeps the banner title of the process across a test.
struct BannerGuard {
  BannerGuard() { std::memcpy(saved, BannerText, sizeof saved); }
  ~BannerGuard() { std::memcpy(BannerText, saved, sizeof saved); }
  char saved[kBannerTextSize];
};

unsigned U16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
long S32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return static_cast<std::int32_t>(v);
}
void PutU16(std::string& b, std::size_t at, unsigned v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutS32(std::string& b, std::size_t at, long value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The header sum made right again after a change of the header.
void Resum(std::string& b) {
  PutU16(b, kProjectSumAt, ProjectHeaderSum(reinterpret_cast<const unsigned char*>(b.data())));
}
constexpr std::size_t kBody = kProjectHeaderSize;          // body offsets start here
constexpr std::size_t kBlock = kBody + kProjectBlockAt;    // the block in the file

// A project written by the writer: settings from options, a dictionary list.
std::string WriteSample(const TempDir& dir, const std::string& name) {
  ProjectDefaults d;
  TestDicList list;
  for (const char* option : {"-R:60", "-FO:koi8", "-SE-", "-G-", "-L RU", "-#-NV", "-SL+ anim hum",
                             "-CDEEN basedeen.dic:0;user.dic:2", "-ES:4", "-$.25"}) {
    EXPECT_EQ(d.Option(option), 0) << option;
  }
  d.e.SetInputName("in.txt");
  d.e.SetProjectName(dir.File(name).c_str());
  std::strcpy(d.e.project.name, "Common");  // as start-up sets them
  std::strcpy(d.e.project.russianName, "\316\341\371\350\351");
  EXPECT_EQ(d.e.WriteProject(7, 0, dir.File(name).c_str()), 0);
  return dir.Read(name);
}

// The run statistics a saved project carries.
struct SavedStatistics {
  std::int32_t lines, writes, chars, words, sentences, notFound, outSentences;
  double workTime;
};

// A project saved after a run that counted what `stats` holds, its clock
// read long ago; input in.txt.
void WriteStatisticsProject(const TempDir& dir, const std::string& name, const SavedStatistics& stats) {
  ProjectDefaults d;
  TestDicList list;  // no dictionaries
  for (const char* option : {"-R:60", "-I:in.txt"}) EXPECT_EQ(d.Option(option), 0) << option;
  SettingsBlock& s = d.s();
  s.statLines = stats.lines;
  s.statWrites = stats.writes;
  s.statChars = stats.chars;
  s.statWords = stats.words;
  s.statSentences = stats.sentences;
  s.statNotFound = stats.notFound;
  s.statOutSentences = stats.outSentences;
  s.startTime = s.lastTime = 1000;
  s.workTime = s.runTime = stats.workTime;
  d.e.SetProjectName(dir.File(name).c_str());
  ASSERT_EQ(d.e.WriteProject(0, 0, dir.File(name).c_str()), 0);
}

// A project saved after a very long run: every counter at 2^31-1.
void WriteLongRunProject(const TempDir& dir, const std::string& name) {
  WriteStatisticsProject(dir, name, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 2e9});
}

TEST(ProjectFile, WriterBytes) {
  TempDir dir;
  BannerGuard banner;
  std::strcpy(BannerText, "Title of the run");
  const std::string b = WriteSample(dir, "p.pro");
  const std::string dic = "\n-CRUEN basedeen.dic:0;user.dic:2";
  const std::size_t textLength = dic.size() + 1;
  ASSERT_EQ(b.size(), kProjectHeaderSize + kProjectBodyFixedSize + textLength);

  EXPECT_EQ(b.substr(0, 20), std::string("ZR Project 2.50 \0\0\0\0", 20));
  EXPECT_EQ(std::string(b.c_str() + kProjectNameAt), "Common");
  EXPECT_EQ(std::string(b.c_str() + kProjectRussianNameAt), "\316\341\371\350\351");
  EXPECT_EQ(b[kProjectEofAt], '\x1A');
  EXPECT_EQ(b[kProjectValueAt], 7);
  EXPECT_EQ(b.substr(kProjectVersionAt, 2), "\x50\x02");
  EXPECT_EQ(S32(b, kProjectWordAt), 0);
  EXPECT_EQ(std::string(b.c_str() + kProjectTitleAt), "Title of the run");
  EXPECT_EQ(b[169], '\0');
  EXPECT_EQ(S32(b, kProjectLengthAt), static_cast<long>(b.size()));
  unsigned sum = 0;
  for (std::size_t i = 0; i < 170; ++i) sum += static_cast<unsigned char>(b[i]);
  EXPECT_EQ(U16(b, kProjectSumAt), sum & 0xFFFF);

  EXPECT_EQ(b.substr(kBody, 2), "\xCE\xCA");
  EXPECT_EQ(U16(b, kBody + kProjectTextLengthAt), textLength);
  EXPECT_EQ(S32(b, kBody + kProjectPositionAt), 0);
  SettingsBlock stored;
  std::memcpy(&stored, b.data() + kBlock, sizeof stored);
  EXPECT_EQ(+stored.outputRightMargin, 60);
  EXPECT_STREQ(stored.inputName, "in.txt");
  EXPECT_EQ(+stored.ownedBuffer1, 0u);
  EXPECT_EQ(+stored.inputNameRef, 0u);
  EXPECT_EQ(b.substr(kBody + kProjectTextAt), dic + std::string(3, '\0'));
}

TEST(ProjectFile, LoadGivesBackTheSettings) {
  TempDir dir;
  BannerGuard banner;
  std::strcpy(BannerText, "Saved title");
  WriteSample(dir, "p.pro");
  std::strcpy(BannerText, "Other title");

  Loader d;
  EXPECT_EQ(d.Load(dir.File("p.pro")), 0);
  const SettingsBlock& s = d.s();
  EXPECT_EQ(+s.outputRightMargin, 60);
  EXPECT_EQ(+s.outputCodePage, 3);
  EXPECT_EQ(+s.showBanner, 0);
  EXPECT_EQ(+s.noParse, 1);
  EXPECT_STREQ(s.direction, "RUEN");
  EXPECT_STREQ(s.wordDirection, "RUEN");
  EXPECT_EQ(+s.tagFilterOn, 0);
  EXPECT_STREQ(s.tagFilter, "NV");
  EXPECT_STREQ(s.labelList, "anim");
  EXPECT_STREQ(s.labelList + 9, "hum");
  EXPECT_EQ(+s.endSpaces, 4);
  EXPECT_STREQ(s.chargeText, ".25");
  EXPECT_STREQ(s.inputName, "in.txt");
  EXPECT_STREQ(s.projectName, dir.File("p.pro").c_str());
  EXPECT_EQ(d.list.Entries(), (std::vector<std::string>{"basedeen.dic:0", "user.dic:2"}));
  EXPECT_EQ(d.e->dicListSet, 2);  // a project's list, loaded
  // Names derived from the project's name.
  EXPECT_STREQ(s.logName1, "P.UNW");
  EXPECT_STREQ(s.logName2, "P.UNG");
  // Four characters of the file name ("p.pr") and the direction, then the
  // extension; the directory keeps its case.
  EXPECT_EQ(std::string(s.userDicName), dir.path() + "/P.DIC");
  EXPECT_STREQ(d.e->project.name, "Common");
  EXPECT_STREQ(d.e->project.direction, "RUEN");
  EXPECT_EQ(d.e->project.body, nullptr);
  EXPECT_STREQ(BannerText, "Saved title");
  EXPECT_EQ(d.e->projectError, 0);
}

TEST(ProjectFile, KeptLineAndPosition) {
  TempDir dir;
  ProjectDefaults w;
  char line[kLineBufferSize] = "Where the work stopped\n";
  w.e.lineBuffer = line;
  w.e.inputPosition = 1234;
  w.s().projectKeepsLine = 1;
  ASSERT_EQ(w.e.WriteProject(0, 0, dir.File("k.pro").c_str()), 0);
  w.e.lineBuffer = nullptr;

  Loader d;
  d.e->lineBuffer[0] = '\0';
  EXPECT_EQ(d.Load(dir.File("k.pro")), 0);
  EXPECT_STREQ(d.e->lineBuffer, "Where the work stopped\n");
  EXPECT_EQ(d.e->inputPosition, 1234);
}

// A loaded project brings the statistics it was saved with: the run goes on
// counting from them.  The clock stays the run's own, so the time between
// the saving and the load is no work time.  Counters that cannot have been
// counted are made sound.
TEST(ProjectFile, LoadTakesTheProjectStatistics) {
  struct Case {
    const char* what;
    SavedStatistics saved;
    SavedStatistics loaded;
  } cases[] = {
      {"counted", {10, 2, 300, 40, 5, 4, 3, 90}, {10, 2, 300, 40, 5, 4, 3, 90}},
      {"negative counters", {-1, -2, -3, -4, -5, -6, -7, 90}, {0, 0, 0, 0, 0, 0, 0, 90}},
      {"more unfound than words", {10, 2, 300, 40, 5, 41, 3, 90}, {10, 2, 300, 40, 5, 40, 3, 90}},
      {"times out of range", {10, 2, 300, 40, 5, 4, 3, -5}, {10, 2, 300, 40, 5, 4, 3, 0}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteStatisticsProject(dir, "s.pro", c.saved);
    Loader d;
    SettingsBlock& s = d.s();
    s.statLines = 3;
    s.statWords = 2;
    s.lastTime = s.startTime = 1700000000;
    s.workTime = 1.0;
    ASSERT_EQ(d.Load(dir.File("s.pro")), 0) << c.what;
    EXPECT_EQ(+s.outputRightMargin, 60) << c.what;  // the settings did come from the project
    const SavedStatistics& l = c.loaded;
    EXPECT_EQ(+s.statLines, l.lines) << c.what;
    EXPECT_EQ(+s.statWrites, l.writes) << c.what;
    EXPECT_EQ(+s.statChars, l.chars) << c.what;
    EXPECT_EQ(+s.statWords, l.words) << c.what;
    EXPECT_EQ(+s.statSentences, l.sentences) << c.what;
    EXPECT_EQ(+s.statNotFound, l.notFound) << c.what;
    EXPECT_EQ(+s.statOutSentences, l.outSentences) << c.what;
    EXPECT_EQ(s.workTime, l.workTime) << c.what;
    EXPECT_EQ(+s.startTime, 1700000000) << c.what;
    EXPECT_EQ(+s.lastTime, 1700000000) << c.what;
  }
}

TEST(ProjectFile, OrdinaryNamesLoadNothing) {
  TempDir dir;
  WriteSample(dir, "p.pro");
  for (const char* name : {"text.txt", "README", "x.pro.txt", "dir.pro/file"}) {
    ProjectDefaults d;
    EXPECT_EQ(d.e.LoadProject(name), 0) << name;
    EXPECT_EQ(std::string(d.s().projectName), std::string(d.s().programDir) + "common.pro") << name;
    EXPECT_EQ(+d.s().outputRightMargin, 72) << name;
  }
  EXPECT_EQ(IsProjectName("MY.pro"), 1);
  EXPECT_EQ(IsProjectName("/a.b/MY.Pro"), 1);
  EXPECT_EQ(IsProjectName("pro"), 0);
}

// A change to a written file and the code its load gives.
struct Damage {
  const char* what;
  std::function<void(std::string&)> change;
  short code;
};

TEST(ProjectFile, DamagedFilesAreRejected) {
  TempDir dir;
  const std::string good = WriteSample(dir, "good.pro");
  const std::vector<Damage> cases = {
      {"header only", [](std::string& b) { b.resize(kProjectHeaderSize); PutS32(b, kProjectLengthAt, kProjectHeaderSize); }, 202},
      {"175 bytes", [](std::string& b) { b.resize(kProjectHeaderSize - 1); }, 202},
      {"empty", [](std::string& b) { b.clear(); }, 202},
      {"signature", [](std::string& b) { b[3] = 'p'; Resum(b); }, 202},
      {"version 0x0251", [](std::string& b) { b[kProjectVersionAt] = 0x51; Resum(b); }, 205},
      {"version, sum not mended", [](std::string& b) { b[kProjectVersionAt] = 0x51; }, 205},
      {"header sum", [](std::string& b) { b[kProjectTitleAt] ^= 1; }, 202},
      {"file length", [](std::string& b) { PutS32(b, kProjectLengthAt, 0); }, 202},
      {"truncated body", [](std::string& b) { b.resize(b.size() - 1); PutS32(b, kProjectLengthAt, b.size()); }, 202},
      {"truncated, length kept", [](std::string& b) { b.resize(b.size() - 10); }, 202},
      {"text length", [](std::string& b) { PutU16(b, kBody + kProjectTextLengthAt, 0xFFFF); }, 202},
      {"text length 0", [](std::string& b) { PutU16(b, kBody + kProjectTextLengthAt, 0); }, 202},
      {"dictionary text without its end",
       [](std::string& b) {
         for (std::size_t i = kBody + kProjectTextAt; i < b.size(); ++i) b[i] = 'x';
       },
       202},
      {"kept line without its end",
       [](std::string& b) {
         PutU16(b, kBlock + offsetof(SettingsBlock, projectKeepsLine), 1);
         // A text part of 3000 bytes: the dictionary text, then a line too long.
         std::string text = std::string(b.c_str() + kBody + kProjectTextAt) + '\0' + std::string(2999, 'l');
         text.resize(3000);
         b.resize(kBody + kProjectTextAt);
         b += text + std::string(2, '\0');
         PutU16(b, kBody + kProjectTextLengthAt, 3000);
         PutS32(b, kProjectLengthAt, b.size());
       },
       202},
  };
  for (const Damage& c : cases) {
    std::string b = good;
    c.change(b);
    dir.Write("bad.pro", b);
    Loader d;
    const SettingsBlock before = d.s();
    const std::string title = BannerText;
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.Load(dir.File("bad.pro")), c.code) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nError " + std::to_string(c.code) + " loading project " + dir.File("bad.pro") + "\n")
        << c.what;
    EXPECT_EQ(d.e->projectError, c.code) << c.what;
    EXPECT_EQ(d.e->project.body, nullptr) << c.what;
    // Nothing changed but the project name.
    SettingsBlock after = d.s();
    std::memcpy(after.projectName, before.projectName, sizeof after.projectName);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << c.what;
    EXPECT_STREQ(d.e->project.name, "Common") << c.what;
    EXPECT_EQ(BannerText, title) << c.what;
    EXPECT_TRUE(d.list.Entries().empty()) << c.what;
  }
  // A missing file, and what is not a regular file (a FIFO was waited on).
  ASSERT_EQ(mkfifo(dir.File("fifo.pro").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir.File("dir.pro").c_str(), 0700), 0);
  for (const char* name : {"none.pro", "fifo.pro", "dir.pro"}) {
    Loader d;
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.Load(dir.File(name)), 195) << name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError 195 loading project " + dir.File(name) + "\n");
  }
}

TEST(ProjectFile, BodyWithoutItsMarkIsNotApplied) {
  TempDir dir;
  std::string b = WriteSample(dir, "p.pro");
  b[kBody] = 0;
  dir.Write("m.pro", b);
  Loader d;
  EXPECT_EQ(d.Load(dir.File("m.pro")), 0);
  EXPECT_EQ(+d.s().outputRightMargin, 72);
  EXPECT_STREQ(d.s().logName1, "M.UNW");
}

TEST(ProjectFile, LoadedBlockIsMadeSafe) {
  TempDir dir;
  std::string b = WriteSample(dir, "p.pro");
  SettingsBlock s;
  std::memcpy(&s, b.data() + kBlock, sizeof s);
  std::memset(s.inputName, 'a', sizeof s.inputName);
  std::memset(s.direction, 'R', sizeof s.direction);
  std::memset(s.labelList, 'l', sizeof s.labelList);
  std::memset(s.startMarker, '<', sizeof s.startMarker);
  std::memset(s.chargeText, '9', sizeof s.chargeText);
  s.maxLines = 1000;
  s.maxLineLength = -5;
  s.outputRightMargin = 3;
  s.inputLeftMargin = 30000;
  s.outputCodePage = 99;
  s.inputCodePage = -1;
  s.endSpaces = 2;
  s.shortLineRecords = -3;
  s.ownedBuffer1 = 0xDEADBEEF;
  s.outputNameRef = 0x1234;
  s.stored204 = 7;
  s.stored274 = 7;
  s.mode = 0;
  s.workTime = std::nan("");
  s.runTime = -1e300;
  s.chargePerWord = INFINITY;
  std::memcpy(b.data() + kBlock, &s, sizeof s);
  dir.Write("p.pro", b);

  Loader d;
  const short mode = d.s().mode;
  ASSERT_EQ(d.Load(dir.File("p.pro")), 0);
  const SettingsBlock& t = d.s();
  EXPECT_EQ(std::string(t.inputName), std::string(kNameWidth - 1, 'a'));
  EXPECT_STREQ(t.direction, "RRRR");
  EXPECT_EQ(std::string(t.labelList), "llllllll");
  EXPECT_STREQ(t.startMarker, "<<");
  EXPECT_EQ(std::strlen(t.chargeText), kChargeTextWidth - 1);
  EXPECT_EQ(+t.maxLines, 25);
  EXPECT_EQ(+t.maxLineLength, 82);
  EXPECT_EQ(+t.outputRightMargin, 25);
  EXPECT_EQ(+t.inputLeftMargin, 3072);
  EXPECT_EQ(+t.outputCodePage, 0);
  EXPECT_EQ(+t.inputCodePage, 0);
  EXPECT_EQ(+t.endSpaces, 0);
  EXPECT_EQ(+t.shortLineRecords, 0);
  EXPECT_EQ(+t.ownedBuffer1, 0u);
  EXPECT_EQ(+t.outputNameRef, 0u);
  EXPECT_EQ(t.stored204, 0);
  EXPECT_EQ(t.stored274, 0);
  EXPECT_EQ(+t.mode, mode);
  EXPECT_EQ(+t.workTime, 0);
  EXPECT_EQ(+t.runTime, 0);
  EXPECT_EQ(+t.chargePerWord, 0);
}

// A direction that is not two language codes (empty, short, or beginning
// with a digit, which the dictionary text would read as an entry number)
// keeps the current one, so that the project writes back the dictionary
// list it was loaded with.
TEST(ProjectFile, DirectionThatIsNoDirectionIsNotTaken) {
  for (const char* direction : {"", "DE", "1XYZ"}) {
    TempDir dir;
    std::string b = WriteSample(dir, "p.pro");
    SettingsBlock s;
    std::memcpy(&s, b.data() + kBlock, sizeof s);
    std::memset(s.direction, 0, sizeof s.direction);
    std::memcpy(s.direction, direction, std::strlen(direction));
    std::memcpy(b.data() + kBlock, &s, sizeof s);
    dir.Write("p.pro", b);

    Loader d;
    ASSERT_EQ(d.Load(dir.File("p.pro")), 0) << direction;
    EXPECT_STREQ(d.s().direction, "DEEN") << direction;
    const std::vector<std::string> entries{"basedeen.dic:0", "user.dic:2"};
    EXPECT_EQ(d.list.Entries(), entries) << direction;
    ASSERT_EQ(d.e->WriteProject(0, 0, dir.File("q.pro").c_str()), 0);
    ASSERT_EQ(d.Load(dir.File("q.pro")), 0);
    EXPECT_EQ(d.list.Entries(), entries) << direction;
  }
}

TEST(ProjectFile, MovedProject) {
  NoDirectoryVariables env;
  TempDir dir;
  std::system(("mkdir '" + dir.File("a") + "' '" + dir.File("b") + "'").c_str());
  {
    ProjectDefaults w;
    w.Option("-J:/elsewhere/user.dic");
    w.Option("-D:/dict");
    w.e.SetProjectName(dir.File("a/P.PRO").c_str());
    ASSERT_EQ(w.e.WriteProject(0, 0, dir.File("a/P.PRO").c_str()), 0);
  }
  std::system(("cp '" + dir.File("a/P.PRO") + "' '" + dir.File("b/P.PRO") + "'").c_str());
  std::system(("cp '" + dir.File("a/P.PRO") + "' '" + dir.File("b/Q.PRO") + "'").c_str());

  {
    Loader moved;
    moved.e->SetProgramDir("/opt/concept");
    ASSERT_EQ(moved.Load(dir.File("b/P.PRO")), 0);
    EXPECT_STREQ(moved.s().projectName, dir.File("b/P.PRO").c_str());
    EXPECT_STREQ(moved.s().userDicName, "/opt/concept/user.dic");
    EXPECT_STREQ(moved.s().programDir, "/opt/concept/");
    EXPECT_EQ(std::string(moved.s().dicDir), std::string(std::getenv("ZRLIB")) + "/");  // the set-up again
  }
  {  // one engine at a time: each lends its lists to the test
    Loader renamed;
    ASSERT_EQ(renamed.Load(dir.File("b/Q.PRO")), 0);
    EXPECT_STREQ(renamed.s().projectName, dir.File("a/P.PRO").c_str());
    EXPECT_STREQ(renamed.s().userDicName, "/elsewhere/user.dic");
    EXPECT_STREQ(renamed.s().dicDir, "/dict/");  // as saved
    EXPECT_STREQ(renamed.s().logName1, "Q.UNW");
  }
}

TEST(ProjectFile, DerivedNames) {
  ProjectDefaults d;
  d.e.BindFileNames();
  d.e.DeriveProjectNames("C:\\WORK\\REPORT.PRO");
  EXPECT_STREQ(d.s().logName1, "REPORT.UNW");
  EXPECT_STREQ(d.s().logName2, "REPORT.UNG");
  EXPECT_STREQ(d.s().userDicName, "C:\\WORK\\REPODEEN.DIC");
  d.e.DeriveProjectNames("other.pro");  // a user dictionary already named stays
  EXPECT_STREQ(d.s().userDicName, "C:\\WORK\\REPODEEN.DIC");
  EXPECT_STREQ(d.s().logName1, "OTHER.UNW");
}

TEST(ProjectFile, SavingAndOutputNames) {
  TempDir dir;
  ProjectDefaults d;
  char name[kNameWidth];
  EXPECT_STREQ(d.e.MakeOutputName(name, sizeof name, "out.txt"), "OUT.PRO");
  EXPECT_STREQ(d.e.MakeOutputName(name, sizeof name, "*.*"), "UNTITLED.PRO");
  EXPECT_STREQ(d.e.MakeOutputName(name, sizeof name, "report"), "REPORT.PRO");

  // switchO 0 saves nothing; 1 saves a name without PRO under the output's name.
  const std::string out = dir.File("run.txt");
  d.s().switchO = 0;
  EXPECT_EQ(d.e.SaveProjectAs(0, dir.File("x.dat").c_str(), out.c_str()), 0);
  d.s().switchO = 1;
  EXPECT_EQ(d.e.SaveProjectAs(0, dir.File("x.dat").c_str(), out.c_str()), 0);
  d.s().switchO = 2;
  EXPECT_EQ(d.e.SaveProjectAs(0, dir.File("y.dat").c_str(), out.c_str()), 0);
  EXPECT_EQ(d.e.SaveProjectAs(0, dir.File("z.pro").c_str(), out.c_str()), 0);
  // Only the file-name part is upper-cased: on Linux the directory must
  // keep its case.
  std::string listing;
  for (const char* f : {"x.dat", "y.dat", "z.pro", "RUN.PRO"}) listing += dir.Read(f).empty() ? "-" : "+";
  EXPECT_EQ(listing, "--++");

  // SaveProject writes the current project.
  d.s().outputRightMargin = 50;
  d.e.SetProjectName(dir.File("cur.pro").c_str());
  EXPECT_EQ(d.e.SaveProject(0), 0);
  Loader back;
  EXPECT_EQ(back.Load(dir.File("cur.pro")), 0);
  EXPECT_EQ(+back.s().outputRightMargin, 50);
  EXPECT_EQ(d.e.WriteProject(0, 0, dir.File("no/such/dir.pro").c_str()), 195);
}

// ---- Runs of the program with a project file --------------------------------

using testing_app::RunConcept;
using testing_app::RunResult;

// A project that reads in.txt without banner and writes KOI8-R.
void WriteRunProject(const TempDir& dir) {
  ProjectDefaults d;
  TestDicList list;  // no dictionaries
  for (const char* option : {"-SE-", "-FO:koi8", "-I:in.txt"}) EXPECT_EQ(d.Option(option), 0) << option;
  d.e.SetProjectName(dir.File("p.pro").c_str());
  ASSERT_EQ(d.e.WriteProject(0, 0, dir.File("p.pro").c_str()), 0);
  dir.Write("in.txt", "{~\n\xAC\xA8\xE0\n~}\n12 34\n");
}

TEST(ProjectRun, ProjectNamedOnTheCommandLine) {
  TempDir dir;
  WriteRunProject(dir);
  for (const char* args : {"p.pro", "-I:p.pro", "P.PRO"}) {
    if (std::string(args) == "P.PRO") std::rename(dir.File("p.pro").c_str(), dir.File("P.PRO").c_str());
    const RunResult r = RunConcept(dir, args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.err, "") << args;
    EXPECT_EQ(r.out, "\xCD\xC9\xD2\n12 34\n") << args;
  }
}

TEST(ProjectRun, ProjectNamedInsideTheText) {
  TempDir dir;
  WriteRunProject(dir);
  dir.Write("text.txt", "{~\n\xAC\xA8\xE0\n~}\n{~-I:p.pro\n{~\n\xAC\xA8\xE0\n~}\n");
  const RunResult r = RunConcept(dir, "text.txt -SE-");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "\xAC\xA8\xE0\n\xCD\xC9\xD2\n");  // code page 866, then KOI8-R
}

// The report of a run with a project counts on from the project's
// statistics; the work time goes on from the project's, without the time
// since it was saved.
TEST(ProjectRun, StatisticsGoOnFromTheProject) {
  TempDir dir;
  WriteStatisticsProject(dir, "p.pro", {10, 2, 300, 40, 5, 4, 3, 90});
  dir.Write("in.txt", "The house is big\n");
  const RunResult r = RunConcept(dir, "p.pro -G-");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\n\nLines: 11 Chars: 317 Words: 44 Found: 37 (84 %) Time 0:01:3"), std::string::npos)
      << r.out;
}

// A project saved after a very long run: its counters stay at their largest
// value instead of overflowing (they used to turn to "Lines: -2147483648").
TEST(ProjectRun, CountersOfTheProjectStayAtTheirLargestValue) {
  TempDir dir;
  WriteLongRunProject(dir, "p.pro");
  dir.Write("in.txt", "The house is big\n");
  const RunResult r = RunConcept(dir, "p.pro -G-");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\n\nLines: 2147483647 Chars: 2147483647 Words: 2147483647 Found: 0 (0  %) Time 555555:33:2"),
            std::string::npos)
      << r.out;
}

// A project whose dictionaries are missing: each is named once, as the
// project is read (the start-up that loads the project's list again does
// not name them a second time).
TEST(ProjectRun, MissingDictionaryOfAProjectIsNamedOnce) {
  TempDir dir;
  {
    ProjectDefaults d;
    TestDicList list;
    for (const char* option : {"-SE-", "-G-", "-I:in.txt", "-CDEEN gone.dic:0;lost.dic:0"})
      EXPECT_EQ(d.Option(option), 0) << option;
    d.e.SetProjectName(dir.File("p.pro").c_str());
    ASSERT_EQ(d.e.WriteProject(0, 0, dir.File("p.pro").c_str()), 0);
  }
  dir.Write("in.txt", "The house is big\n");
  const RunResult r = RunConcept(dir, "p.pro");
  EXPECT_EQ(r.status, 0);
  for (const char* name : {"gone.dic", "lost.dic"}) {
    const std::string named = std::string(name) + " Not Loaded";
    const std::size_t at = r.err.find(named);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(named, at + 1), std::string::npos) << r.err;
  }
}

TEST(ProjectRun, DamagedProjectIsReported) {
  TempDir dir;
  WriteRunProject(dir);
  const std::string good = dir.Read("p.pro");
  struct {
    const char* what;
    std::string bytes;
    int code;
  } cases[] = {
      {"truncated header", good.substr(0, 100), 202},
      {"truncated body", good.substr(0, good.size() - 40), 202},
      {"corrupted header", good.substr(0, 30) + "X" + good.substr(31), 202},
      {"another version", good.substr(0, kProjectVersionAt) + "\x51" + good.substr(kProjectVersionAt + 1), 205},
  };
  for (const auto& c : cases) {
    dir.Write("p.pro", c.bytes);
    const RunResult r = RunConcept(dir, "p.pro -SE- -G-");
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.err.substr(0, 34), "\nError " + std::to_string(c.code) + " loading project p.pro\n") << c.what;
  }
}

// What is named like a project but is no regular file is refused at once
// for the whole command: the run does not read it as its input either (a
// FIFO was waited on for a writer).  An input with another name may be a
// FIFO.
TEST(ProjectRun, ProjectNameThatIsNoRegularFileIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("x.pro").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir.File("d.pro").c_str(), 0700), 0);
  for (const char* name : {"x.pro", "d.pro"}) {
    const RunResult r = RunConcept(dir, std::string(name) + " -SE- -G-");
    EXPECT_EQ(r.status, 255) << name;
    const std::string refused = std::string("\nError 195 loading project ") + name + "\n";
    EXPECT_EQ(r.err.substr(0, refused.size()), refused) << name;
    EXPECT_NE(r.err.find(std::string(" opening file ") + name), std::string::npos) << r.err;
  }
}

}  // namespace
