#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Nimb {

namespace {
std::string WithErrno(const char* what, int error) {
  return std::string(what) + " (" + std::strerror(error) + ")";
}
}  // namespace

std::FILE* OpenRegularFile(const std::string& path, std::string& whyNot) {
  // Non-blocking, so that opening a FIFO returns at once; the type is checked on the open file
  // itself, so the name cannot be swapped between the check and the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A missing file is the common case and needs no further words.
    whyNot = errno == EISDIR   ? "not a regular file"
             : errno == ENOENT ? "cannot be opened"
                               : WithErrno("cannot be opened", errno);
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    whyNot = "not a regular file";
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    whyNot = WithErrno("cannot be opened", errno);
    ::close(fd);
  }
  return file;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& whyNot) {
  std::FILE* file = OpenRegularFile(path, whyNot);
  if (!file) return false;
  bytes.clear();
  struct stat status {};
  if (::fstat(::fileno(file), &status) == 0 && status.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(status.st_size));
  char piece[64 * 1024];
  std::size_t got = 0;
  while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) bytes.append(piece, got);
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    whyNot = WithErrno("cannot be read", readErrno);
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace Nimb
