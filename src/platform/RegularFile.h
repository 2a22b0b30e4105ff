#pragma once
// Reading the files the game is given (data, pictures, sounds, banks, shader programs), and
// writing the files it saves. Only regular files are read: a FIFO, a device or a folder under a
// data file's name is refused at once instead of blocking the game or failing half-way. No
// exception leaves these functions. Data names ("Data/...", "Assets/...", "src/...") are found
// through DataFolders: in the user's data folder first, then in the data root.

#include <cstdio>
#include <string>

namespace Nimb {

// Opens `path` for reading in binary mode. Null when it cannot be opened, with the reason in
// `whyNot`: "cannot be opened" (missing),
// "cannot be opened (Permission denied)", "not a regular file" (FIFO, device, folder)
std::FILE* OpenRegularFile(const std::string& path, std::string& whyNot);

// The largest file ReadRegularFile reads whole, bytes: far above any data file, picture or sound
// of the game, so that a huge (or sparse) file under a data file's name is refused at once.
inline constexpr long long MaxReadFileBytes = 256LL << 20;

// Reads the whole file into `bytes`. False with the reason in `whyNot` as for OpenRegularFile,
// "larger than 256 MiB; not read", or "cannot be read (...)" when reading fails part-way.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& whyNot);

// Writes `bytes` to a new file beside `path`, flushes it to disk and renames it over `path`, so
// a failed or interrupted save leaves the old file whole and no temporary file behind. The new
// file keeps the old one's mode (a first save gets what the umask allows). On failure standard
// error says "Could not save '<path>': <step> (<reason>); the old file is unchanged", and so
// does `failureReason` when given (cleared on success).
bool WriteFileReplacing(const std::string& path, const std::string& bytes,
                        std::string* failureReason = nullptr);

}  // namespace Nimb
