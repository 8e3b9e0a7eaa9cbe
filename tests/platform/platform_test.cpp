#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/fileio.h"
#include "platform/strings.h"

namespace {

TEST(Console, ReadKeyReturnsAtOnceWhenStdinIsNotATerminal) {
  // Put a pipe with pending data on standard input: the key read must not
  // consume it.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  int saved = dup(STDIN_FILENO);
  dup2(fds[0], STDIN_FILENO);
  EXPECT_EQ(plat::ReadKey(), -1);
  char c = 0;
  EXPECT_EQ(read(STDIN_FILENO, &c, 1), 1);
  EXPECT_EQ(c, 'x');
  dup2(saved, STDIN_FILENO);
  close(saved);
  close(fds[0]);
  close(fds[1]);
}

TEST(FileIo, BackslashesBecomeSlashesAtTheSystemCall) {
  EXPECT_EQ(plat::NativePath("a\\b/c\\d.txt"), "a/b/c/d.txt");
  char dir[] = "/tmp/concept_platXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string winname = std::string(dir) + "\\f.bin";
  int fd = plat::Create(winname.c_str());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(plat::Write(fd, "hello", 5), 5);
  EXPECT_EQ(plat::Seek(fd, 0, SEEK_CUR), 5);
  plat::Close(fd);
  plat::FileStatus st;
  ASSERT_EQ(plat::Stat((std::string(dir) + "/f.bin").c_str(), &st), 0);
  EXPECT_EQ(st.size, 5);
  EXPECT_FALSE(st.is_dir);
  fd = plat::Open(winname.c_str(), plat::kRead);
  char buf[8] = {};
  EXPECT_EQ(plat::Read(fd, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "hello");
  plat::Close(fd);
  EXPECT_EQ(plat::Unlink(winname.c_str()), 0);
  EXPECT_EQ(plat::Stat(winname.c_str(), &st), -1);
  EXPECT_FALSE(st.exists);
  rmdir(dir);
}

// A program path that is a symbolic link counts as the file it leads to
// (through relative links and chains of links); any other path, and a link
// that leads nowhere, stays as it is.
TEST(FileIo, LinkTargetFollowsLinksToTheRealFile) {
  char tmpl[] = "/tmp/concept_platXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  ASSERT_EQ(mkdir((dir + "/real").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0700), 0);
  std::fclose(std::fopen((dir + "/real/prog").c_str(), "w"));
  ASSERT_EQ(symlink("../real/prog", (dir + "/bin/prog").c_str()), 0);
  ASSERT_EQ(symlink((dir + "/bin/prog").c_str(), (dir + "/chain").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (dir + "/dangling").c_str()), 0);
  char real[PATH_MAX];
  ASSERT_NE(realpath((dir + "/real/prog").c_str(), real), nullptr);
  const struct {
    std::string path, expected;
  } cases[] = {
      {dir + "/bin/prog", real},
      {dir + "/chain", real},
      {dir + "/real/prog", dir + "/real/prog"},
      {dir + "/dangling", dir + "/dangling"},
      {dir + "/missing", dir + "/missing"},
      {"prog", "prog"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::LinkTarget(c.path.c_str()), c.expected) << c.path;
  EXPECT_EQ(plat::LinkTarget(nullptr), "");
  std::system(("rm -rf '" + dir + "'").c_str());
}

// Files read whole open only when they are regular files; a FIFO without
// a writer is refused at once instead of waiting.
TEST(FileIo, RegularFilesOnlyWhenAsked) {
  char dir[] = "/tmp/concept_platXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/f.txt";
  const std::string fifo = std::string(dir) + "/p.fifo";
  int fd = plat::Create(file.c_str());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(plat::Write(fd, "text", 4), 4);
  plat::Close(fd);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  const struct {
    std::string name;
    int error;  // 0: opens
  } cases[] = {{file, 0}, {dir, EISDIR}, {fifo, EINVAL}, {"/dev/zero", EINVAL}, {file + ".none", ENOENT}};
  for (const auto& c : cases) {
    errno = 0;
    fd = plat::Open(c.name.c_str(), plat::kRead | plat::kRegular);
    EXPECT_EQ(fd >= 0, c.error == 0) << c.name;
    if (fd >= 0) {
      char buf[8] = {};
      EXPECT_EQ(plat::Read(fd, buf, sizeof buf), 4) << c.name;
      plat::Close(fd);
    } else {
      EXPECT_EQ(errno, c.error) << c.name;
    }
    std::FILE* f = plat::FOpenRegular(c.name.c_str(), "rb");
    EXPECT_EQ(f != nullptr, c.error == 0) << c.name;
    if (f != nullptr) {
      EXPECT_EQ(std::fgetc(f), 't');
      std::fclose(f);
    } else {
      EXPECT_EQ(errno, c.error) << c.name;
    }
  }
  EXPECT_EQ(plat::FOpenRegular(file.c_str(), "w"), nullptr);  // for reading only
  unlink(fifo.c_str());
  unlink(file.c_str());
  rmdir(dir);
}

// Appending never waits for a FIFO's reader: without one the open fails at
// once; with one, the lines reach it.  A regular file is created or
// appended to.
TEST(FileIo, AppendDoesNotWaitForAReader) {
  char dir[] = "/tmp/concept_platXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/f.txt";
  const std::string fifo = std::string(dir) + "/p.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  errno = 0;
  EXPECT_EQ(plat::FOpenAppend(fifo.c_str()), nullptr);
  EXPECT_EQ(errno, ENXIO);

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::FILE* f = plat::FOpenAppend(fifo.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(::fcntl(::fileno(f), F_GETFL) & O_NONBLOCK, 0);  // writes wait as usual
  std::fputs("line\n", f);
  std::fclose(f);
  char buf[8] = {};
  EXPECT_EQ(::read(reader, buf, sizeof buf), 5);
  ::close(reader);

  for (const char* text : {"one\n", "two\n"}) {
    f = plat::FOpenAppend(file.c_str());
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  }
  f = std::fopen(file.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char got[16] = {};
  EXPECT_EQ(std::fread(got, 1, sizeof got, f), 8u);
  std::fclose(f);
  EXPECT_STREQ(got, "one\ntwo\n");
  unlink(fifo.c_str());
  unlink(file.c_str());
  rmdir(dir);
}

// Prefaulting a range changes no byte: neither in the range nor in the
// pages it shares at its ends with other data; a range of fresh pages
// then reads zeros, and a read fills it as ever.
TEST(FileIo, PrefaultKeepsEveryByte) {
  const std::size_t size = 300 * 1024;
  char* buf = static_cast<char*>(std::malloc(size));
  ASSERT_NE(buf, nullptr);
  for (std::size_t i = 0; i < 5000; ++i) buf[i] = static_cast<char>('a' + i % 26);
  plat::Prefault(buf + 100, 4000);  // inside written pages, not page-aligned
  plat::Prefault(buf + 5000, 0);
  for (std::size_t i = 0; i < 5000; ++i) ASSERT_EQ(buf[i], static_cast<char>('a' + i % 26)) << i;
  char* fresh = static_cast<char*>(std::calloc(size, 1));
  ASSERT_NE(fresh, nullptr);
  plat::Prefault(fresh + 3, size - 7);
  for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(fresh[i], 0) << i;
  char dir[] = "/tmp/concept_platXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/f.bin";
  const int fd = plat::Create(file.c_str());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(plat::Write(fd, buf, 5000), 5000);
  EXPECT_EQ(plat::ReadAt(fd, fresh + 3, 5000, 0), 5000);
  EXPECT_EQ(std::memcmp(fresh + 3, buf, 5000), 0);
  plat::Close(fd);
  unlink(file.c_str());
  rmdir(dir);
  std::free(fresh);
  std::free(buf);
}

TEST(Strings, CaseInsensitiveCompareFoldsAsciiOnly) {
  EXPECT_EQ(plat::StrICmp("DeEn", "deen"), 0);
  EXPECT_LT(plat::StrICmp("abc", "abd"), 0);
  EXPECT_EQ(plat::StrNICmp("ABCx", "abcy", 3), 0);
  EXPECT_NE(plat::StrICmp("\x84", "\x8e"), 0);  // code-page letters are not folded here
  EXPECT_EQ(plat::StrICmp(nullptr, ""), 0);
  // The difference of the folded bytes where they first differ.
  EXPECT_EQ(plat::StrICmp("Z", "a"), 'z' - 'a');
  EXPECT_EQ(plat::StrICmp("abC", "AB"), 'c');
  EXPECT_EQ(plat::StrICmp("[", "a"), '[' - 'a');  // '[' is not a letter
  EXPECT_EQ(plat::StrNICmp("ab", "ABC", 5), -'c');
  EXPECT_EQ(plat::StrNICmp("x", "y", 0), 0);
}

TEST(Strings, LinearSearchInsertsOnlyWhenRoomRemains) {
  int arr[3] = {5, 7, 0};
  std::size_t n = 2;
  auto cmp = [](const void* a, const void* b) {
    return *static_cast<const int*>(a) - *static_cast<const int*>(b);
  };
  int k = 7;
  EXPECT_EQ(plat::LFind(&k, arr, &n, sizeof(int), cmp), &arr[1]);
  k = 9;
  EXPECT_EQ(plat::LFind(&k, arr, &n, sizeof(int), cmp), nullptr);
  EXPECT_EQ(plat::LSearch(&k, arr, &n, 3, sizeof(int), cmp), &arr[2]);
  EXPECT_EQ(n, 3u);
  k = 11;
  EXPECT_EQ(plat::LSearch(&k, arr, &n, 3, sizeof(int), cmp), nullptr);
  EXPECT_EQ(n, 3u);
}

}  // namespace
