// File access by descriptor and by stream, file status, the working
// directory.  Names may use '\\' or '/' as separator; '\\' becomes '/' only
// here, at the system call.
#ifndef CONCEPT_PLATFORM_FILEIO_H_
#define CONCEPT_PLATFORM_FILEIO_H_

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace plat {

// The name as the system wants it: every '\\' turned into '/'.
std::string NativePath(const char* name);

// Open flags understood by Open (combine with |).
enum : int {
  kRead = 0,        // read-only
  kWrite = 1,       // write-only
  kReadWrite = 2,   // read and write
  kCreate = 0x100,  // create when missing
  kTrunc = 0x200,   // truncate to 0
  kAppend = 0x400,  // every write at the end
  // Only a regular file opens: a directory fails with EISDIR, any other
  // kind of file (FIFO, device, socket) with EINVAL, and opening never
  // waits for the writer of a FIFO.  For files that are read whole.
  kRegular = 0x800,
};

int Open(const char* name, int flags);         // descriptor or -1 (errno set)
int Create(const char* name);                  // create/truncate, read+write, rw permission
long Read(int fd, void* buf, unsigned long n);
// Reads at file offset `offset` without moving the descriptor's position
// (shared with any process forked since the open).
long ReadAt(int fd, void* buf, unsigned long n, long offset);
long Write(int fd, const void* buf, unsigned long n);
// Has the memory pages of [buf, buf + n) that were never touched made
// present and writable in one call, their contents unchanged, instead of a
// page fault for each as a read fills them; does nothing where the system
// cannot.
void Prefault(void* buf, unsigned long n);
int Close(int fd);
long Seek(int fd, long offset, int whence);    // SEEK_SET/CUR/END; new position or -1
int Dup(int fd);
int Sync(int fd);

std::FILE* FOpen(const char* name, const char* mode);
// Opens a regular file for reading ("r" or "rb") as Open with kRegular
// does; null (errno set) for anything else.
std::FILE* FOpenRegular(const char* name, const char* mode);
// Opens name for appending, write only, creating it when missing, as
// fopen "a" does, but a FIFO without a reader is not waited for: the open
// fails at once (ENXIO).
std::FILE* FOpenAppend(const char* name);
int Unlink(const char* name);
int Rename(const char* from, const char* to);

struct FileStatus {
  bool exists = false;
  bool is_dir = false;
  bool is_regular = false;
  std::int64_t size = 0;
  std::time_t mtime = 0;
  std::uint64_t device = 0;  // device and inode: the file's identity
  std::uint64_t inode = 0;
};
// 0 and the status, or -1 (errno set) when the name cannot be examined.
int Stat(const char* name, FileStatus* st);
int FStat(int fd, FileStatus* st);

std::string GetCwd();
int ChDir(const char* dir);

// Directory of the running executable, with a trailing '/', or "" when unknown.
std::string ExecutableDir();

// The program file that a path names: when the path is a symbolic link,
// the file it finally leads to (an absolute path), so that the program's
// data is found beside the real file and not beside a link to it;
// otherwise, or when the link cannot be followed, the path unchanged.
std::string LinkTarget(const char* path);

}  // namespace plat

#endif  // CONCEPT_PLATFORM_FILEIO_H_
