#pragma once
// Reading the files the game is given (data, pictures, sounds, banks, shader programs), and
// writing the files it saves. Only regular files are read: a FIFO, a device or a folder under a
// data file's name is refused at once instead of blocking the game or failing half-way. No
// exception leaves these functions. Data names ("Data/...", "Assets/...", "src/...") are found
// through DataFolders: in the user's data folder first, then in the data root.

#include <cstddef>
#include <cstdio>
#include <string>

namespace Nimb {

// What OpenRegularFile and ReadRegularFile give as the reason for a file that is not there.
inline constexpr const char* MissingFileReason = "cannot be opened";

// Opens `path` for reading in binary mode. Null when it cannot be opened, with the reason in
// `whyNot`: "cannot be opened" (missing),
// "cannot be opened (Permission denied)", "not a regular file" (FIFO, device, folder)
std::FILE* OpenRegularFile(const std::string& path, std::string& whyNot);

// The largest file ReadRegularFile reads whole, bytes: far above any data file, picture or sound
// of the game, so that a huge (or sparse) file under a data file's name is refused at once.
inline constexpr long long MaxReadFileBytes = 256LL << 20;

// Reads the whole file into `bytes`. False with the reason in `whyNot` as for OpenRegularFile,
// "larger than 256 MiB; not read", "grew while being read; not read" (it held more than its
// size when opened), or "cannot be read (...)" when reading fails part-way.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& whyNot);

// The temporary file of a save is the target's name, this suffix and six random characters.
inline constexpr const char* TemporarySuffix = ".saving-";
inline constexpr std::size_t TemporaryRandomChars = 6;  // what mkstemp fills in
// The most symbolic links followed from a saved path to the file written.
inline constexpr int MaxLinkHops = 40;

// The file a save of `path` replaces: `path` itself, or, when it is a symbolic link, the file
// its chain of links ends at (whether or not that exists yet).
std::string SaveTarget(const std::string& path);

// Writes `bytes` to a new file beside `path`, flushes it to disk and renames it over `path`, so
// a failed or interrupted save leaves the old file whole and no temporary file behind. A
// symbolic link is written through (its target is replaced, SaveTarget). The new file keeps the
// old one's mode (a first save gets what the umask allows). A file whose mode has no write bit
// is not replaced, whoever runs the game: standard error and `failureReason` say
// "<path> is read-only" (standard error after "Not saved: "). Temporary files a killed save of
// the same file left beside it are removed first. On other failures standard error says
// "Could not save '<path>': <step> (<reason>); the old file is unchanged", and so does
// `failureReason` when given (cleared on success).
bool WriteFileReplacing(const std::string& path, const std::string& bytes,
                        std::string* failureReason = nullptr);

}  // namespace Nimb
