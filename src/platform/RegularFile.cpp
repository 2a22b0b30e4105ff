#include "platform/RegularFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/DataFolders.h"

namespace Nimb {

namespace {
std::string WithErrno(const char* what, int error) {
  return std::string(what) + " (" + std::strerror(error) + ")";
}
}  // namespace

std::FILE* OpenRegularFile(const std::string& name, std::string& whyNot) {
  const std::string path = DataFolders::ForReading(name);
  // Non-blocking, so that opening a FIFO returns at once; the type is checked on the open file
  // itself, so the name cannot be swapped between the check and the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A missing file is the common case and needs no further words.
    whyNot = errno == EISDIR   ? "not a regular file"
             : errno == ENOENT ? MissingFileReason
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
  char piece[64 * 1024];
  std::size_t got = 0;
  if (::fstat(::fileno(file), &status) != 0) {
    whyNot = WithErrno("cannot be read", errno);
    std::fclose(file);
    return false;
  }
  if (status.st_size > MaxReadFileBytes) {
    std::fclose(file);
    whyNot = "larger than " + std::to_string(MaxReadFileBytes >> 20) + " MiB; not read";
    return false;
  }
  // The size at open is what is read: a file that grows meanwhile (being written, or a huge one
  // put in its place through the open file) is refused, so the limit holds for the whole read.
  const auto sizeAtOpen = static_cast<std::size_t>(status.st_size);
  bool grew = false;
  try {
    bytes.reserve(sizeAtOpen);
    while (!grew && (got = std::fread(piece, 1, sizeof piece, file)) > 0) {
      grew = got > sizeAtOpen - bytes.size();
      if (!grew) bytes.append(piece, got);
    }
  } catch (const std::exception&) {  // bad_alloc: not enough memory for it
    std::fclose(file);
    bytes = std::string();
    whyNot = "too large to read into memory";
    return false;
  }
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (grew) {
    bytes = std::string();
    whyNot = "grew while being read; not read";
    return false;
  }
  if (failed) {
    whyNot = WithErrno("cannot be read", readErrno);
    bytes.clear();
    return false;
  }
  return true;
}

std::string SaveTarget(const std::string& path) {
  std::string target = path;
  for (int hop = 0; hop < MaxLinkHops; ++hop) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0) + 256, '\0');
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0) return target;
    link.resize(static_cast<std::size_t>(length));
    // A relative link is read from the folder the link lies in.
    const std::size_t slash = target.rfind('/');
    target = (!link.empty() && link.front() == '/') || slash == std::string::npos
                 ? link
                 : target.substr(0, slash + 1) + link;
  }
  return target;
}

namespace {
// Removes the temporary files an earlier save of `target` left behind when it was killed between
// making its file and the rename: the names mkstemp makes beside it, regular files only.
void RemoveLeftoverTemporaries(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string prefix =
      (slash == std::string::npos ? target : target.substr(slash + 1)) + TemporarySuffix;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + TemporaryRandomChars || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const std::string leftover = (slash == std::string::npos ? std::string() : folder) + name;
    struct stat status {};
    if (::lstat(leftover.c_str(), &status) == 0 && S_ISREG(status.st_mode)) std::remove(leftover.c_str());
  }
  ::closedir(listing);
}
}  // namespace

bool WriteFileReplacing(const std::string& name, const std::string& bytes, std::string* failureReason) {
  if (failureReason) failureReason->clear();
  const std::string path = DataFolders::ForWriting(name);
  auto report = [&](const std::string& reason) {
    const std::string message = "Could not save '" + path + "': " + reason + "; the old file is unchanged";
    std::fprintf(stderr, "%s\n", message.c_str());
    if (failureReason) *failureReason = message;
  };
  // A link is written through: its target is replaced and the link stays a link.
  const std::string target = SaveTarget(path);
  // The mode decides, not the access the process has: root may write anything, but a file the
  // user made read-only stays as it is.
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    const std::string message = path + " is read-only";
    std::fprintf(stderr, "Not saved: %s\n", message.c_str());
    if (failureReason) *failureReason = message;
    return false;
  }
  RemoveLeftoverTemporaries(target);
  std::string temporary = target + TemporarySuffix + std::string(TemporaryRandomChars, 'X');
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    report(std::string("cannot create a file beside it (") + std::strerror(errno) + ")");
    return false;
  }
  // The saved file keeps the mode of the one it replaces; a new one gets what the umask allows,
  // as any other file the user makes (mkstemp's own mode is private).
  mode_t mode = 0;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const char* failed = nullptr;  // the step that failed, with errno saved in `error`
  int error = 0;
  auto fail = [&](const char* step) {
    if (!failed) {
      failed = step;
      error = errno;
    }
  };
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("writing failed");
      break;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (!failed && ::fsync(fd) != 0) fail("flushing to disk failed");
  if (!failed && ::fchmod(fd, mode) != 0) fail("setting its mode failed");
  if (::close(fd) != 0) fail("closing failed");
  if (!failed && std::rename(temporary.c_str(), target.c_str()) != 0) fail("replacing the old file failed");
  if (failed) {
    std::remove(temporary.c_str());
    report(std::string(failed) + " (" + std::strerror(error) + ")");
    return false;
  }
  return true;
}

}  // namespace Nimb
