/*
 * Wraps the POSIX file calls behind the portable interface of fileio.h, passing every name through
 * NativePath before the system call. Open turns the portable flags into open flags. With kRegular
 * it opens without blocking, checks the file's kind with fstat on the opened descriptor, then
 * clears O_NONBLOCK. FOpenRegular and FOpenAppend wrap such descriptors in streams; when a step
 * fails they close the descriptor but keep the errno of that step. Stat and FStat share Fill,
 * which copies a struct stat into a FileStatus.
 */
#include "platform/fileio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace plat {

std::string NativePath(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

int Open(const char* name, int flags) {
  if (!name) {
    errno = EINVAL;
    return -1;
  }
  int f = 0;
  // The low two bits choose the access mode, and the value 3 falls to read-only; for example
  // kReadWrite | kCreate = 0x102 gives 0x102 & 3 = 2, so O_RDWR | O_CREAT.
  switch (flags & 3) {
    case kWrite: f = O_WRONLY; break;
    case kReadWrite: f = O_RDWR; break;
    default: f = O_RDONLY; break;
  }
  if (flags & kCreate) f |= O_CREAT;
  if (flags & kTrunc) f |= O_TRUNC;
  if (flags & kAppend) f |= O_APPEND;
  // The mode 0666, reduced by the umask, matters only when O_CREAT actually creates the file.
  if (!(flags & kRegular)) return ::open(NativePath(name).c_str(), f | O_CLOEXEC, 0666);

  // Without waiting: a FIFO would otherwise block the open until a writer
  // comes.  The kind is taken from the open file itself.
  const int fd = ::open(NativePath(name).c_str(), f | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  struct stat s;
  int error = 0;
  if (::fstat(fd, &s) != 0) {
    error = errno;
  } else if (!S_ISREG(s.st_mode)) {
    // A FIFO, device or socket gets EINVAL, so its open fails without ever blocking.
    error = S_ISDIR(s.st_mode) ? EISDIR : EINVAL;
  } else {
    const int fl = ::fcntl(fd, F_GETFL);
    // Later reads on the descriptor block as usual once O_NONBLOCK is cleared.
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) error = errno;
  }
  // close can change errno, so the error is saved in `error` first and restored after the close.
  if (error != 0) {
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int Create(const char* name) { return Open(name, kReadWrite | kCreate | kTrunc); }

long Read(int fd, void* buf, unsigned long n) {
  for (;;) {
    ssize_t r = ::read(fd, buf, n);
    // A call interrupted by a signal is retried; otherwise r is returned as it is: 0 at end of
    // file, -1 with errno set.
    if (r < 0 && errno == EINTR) continue;
    return static_cast<long>(r);
  }
}

long ReadAt(int fd, void* buf, unsigned long n, long offset) {
  for (;;) {
    ssize_t r = ::pread(fd, buf, n, static_cast<off_t>(offset));
    if (r < 0 && errno == EINTR) continue;
    return static_cast<long>(r);
  }
}

void Prefault(void* buf, unsigned long n) {
#ifdef MADV_POPULATE_WRITE
  // The pages wholly or partly inside the range (older kernels refuse the
  // advice, and the pages are then faulted as they are written).
  const unsigned long page = static_cast<unsigned long>(::sysconf(_SC_PAGESIZE));
  // Rounds down to the page start, which needs a power-of-two page size: with 4096-byte pages, buf
  // 0x1010 and n 0x2000 give from 0x1000 and to 0x3010, and madvise rounds the length up to whole
  // pages.
  const auto from = reinterpret_cast<std::uintptr_t>(buf) & ~(page - 1);
  const auto to = reinterpret_cast<std::uintptr_t>(buf) + n;
  if (n != 0) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)buf;
  (void)n;
#endif
}

long Write(int fd, const void* buf, unsigned long n) {
  const char* p = static_cast<const char*>(buf);
  unsigned long done = 0;
  // Short writes go on from `done`; a real error returns -1 even when part of the data was already
  // written.
  while (done < n) {
    ssize_t w = ::write(fd, p + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<unsigned long>(w);
  }
  return static_cast<long>(done);
}

int Close(int fd) { return ::close(fd); }
long Seek(int fd, long offset, int whence) { return static_cast<long>(::lseek(fd, offset, whence)); }
int Dup(int fd) { return ::dup(fd); }
int Sync(int fd) { return ::fsync(fd); }

std::FILE* FOpen(const char* name, const char* mode) {
  if (!name || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  return std::fopen(NativePath(name).c_str(), mode);
}

std::FILE* FOpenRegular(const char* name, const char* mode) {
  // Only read modes are accepted, because the descriptor is opened read-only.
  if (!mode || (std::string(mode) != "r" && std::string(mode) != "rb")) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = Open(name, kRead | kRegular);
  if (fd < 0) return nullptr;
  // When fdopen succeeds, the stream owns fd and fclose closes it.
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return f;
}

std::FILE* FOpenAppend(const char* name) {
  if (!name) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = ::open(NativePath(name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  // Once open, writes wait as they would without the flag.
  const int flags = ::fcntl(fd, F_GETFL);
  // The stream mode "a" matches the descriptor's O_WRONLY | O_APPEND.
  std::FILE* f = flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1 ? ::fdopen(fd, "a") : nullptr;
  if (!f) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return f;
}

int Unlink(const char* name) { return name ? ::unlink(NativePath(name).c_str()) : -1; }

int Rename(const char* from, const char* to) {
  if (!from || !to) return -1;
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str());
}

static void Fill(const struct stat& s, FileStatus* st) {
  st->exists = true;
  st->is_dir = S_ISDIR(s.st_mode);
  st->is_regular = S_ISREG(s.st_mode);
  st->size = s.st_size;
  st->mtime = s.st_mtime;
  st->device = s.st_dev;
  st->inode = s.st_ino;
}

int Stat(const char* name, FileStatus* st) {
  *st = FileStatus{};
  struct stat s;
  if (!name || ::stat(NativePath(name).c_str(), &s) != 0) return -1;
  Fill(s, st);
  return 0;
}

int FStat(int fd, FileStatus* st) {
  *st = FileStatus{};
  struct stat s;
  if (::fstat(fd, &s) != 0) return -1;
  Fill(s, st);
  return 0;
}

std::string GetCwd() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return std::string();
  return buf;
}

int ChDir(const char* dir) { return dir ? ::chdir(NativePath(dir).c_str()) : -1; }

std::string ExecutableDir() {
  char buf[PATH_MAX];
  // readlink does not add a terminator; its length n builds the string.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string s(buf, static_cast<size_t>(n));
  auto slash = s.rfind('/');
  // Keeps the trailing '/' by cutting after the last slash.
  return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

std::string LinkTarget(const char* path) {
  if (path == nullptr) return std::string();
  struct stat s;
  // Here the path goes to lstat as given, without NativePath; lstat tests the link itself, and a
  // path that is not a link comes back unchanged.
  if (::lstat(path, &s) != 0 || !S_ISLNK(s.st_mode)) return path;
  char buf[PATH_MAX];
  if (::realpath(path, buf) == nullptr) return path;
  return buf;
}

}  // namespace plat
