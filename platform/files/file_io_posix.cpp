// Whole-file reads and atomic replacing writes on POSIX.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/files/text_file.h"

namespace files {

namespace {

std::string reason(int error) { return std::string(std::strerror(error)) + " (errno " + std::to_string(error) + ")"; }

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw FileError(path, what + " \"" + path + "\": " + reason(error));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The folder part of a path, used for the temporary file and the final directory sync: "a.csv"
// gives ".", "/a.csv" gives "/", and "/srv/out/a.csv" gives "/srv/out".
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string readFileBytes(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) fail("Cannot open", path, errno);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) fail("Cannot read", path, errno);
  // Opening a directory read-only succeeds on POSIX, so a folder is refused here with EISDIR.
  if (S_ISDIR(info.st_mode)) fail("Cannot read", path, EISDIR);
  std::string bytes;
  // The size only reserves memory; the loop reads until read returns 0, so it does not depend on
  // that size.
  if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail("Cannot read", path, errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

void writeTextFile(const std::string& path, std::span<const std::string_view> pieces) {
  static std::atomic<unsigned> counter{0};
  std::string folder = folderOf(path);
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);

  struct stat existing;
  bool hadTarget = ::stat(path.c_str(), &existing) == 0;
  if (hadTarget && S_ISDIR(existing.st_mode)) fail("Cannot write", path, EISDIR);

  std::string temp;
  int fdValue = -1;
  for (int attempt = 0; attempt < 100 && fdValue < 0; ++attempt) {
    // The temporary file sits in the target's own folder so the final rename stays on one file
    // system; the process id and the shared atomic counter keep names distinct, and O_EXCL moves
    // on to the next name when one is taken, up to 100 times.
    temp = folder + "/." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fdValue = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fdValue < 0 && errno != EEXIST) fail("Cannot write", path, errno);
  }
  if (fdValue < 0) fail("Cannot write", path, EEXIST);
  Fd fd(fdValue);

  auto abandon = [&](int error) {
    ::unlink(temp.c_str());
    fail("Cannot write", path, error);
  };
  // A new file gets 0666 less the umask, so the replaced target's permission bits, setuid and
  // sticky included, are copied onto it.
  if (hadTarget && ::fchmod(fd.get(), existing.st_mode & 07777) != 0) abandon(errno);
  for (std::string_view text : pieces) {
    size_t done = 0;
    while (done < text.size()) {
      ssize_t put = ::write(fd.get(), text.data() + done, text.size() - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        abandon(errno);
      }
      done += static_cast<size_t>(put);
    }
  }
  // The data is synced before the rename, so the target name is not switched to content that is
  // still unwritten.
  if (::fsync(fd.get()) != 0) abandon(errno);
  // release() empties the guard, so the descriptor is not closed a second time during unwinding if
  // close fails.
  if (::close(fd.release()) != 0) abandon(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) abandon(errno);

  // Make the rename itself durable; a failure here no longer affects the
  // file's content, which is complete either way.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace files
