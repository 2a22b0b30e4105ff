/*
 * Each linked program lives in one file: four text lines (magic, driver, source hash, then format,
 * size and sum) followed by the raw bytes. Store builds that layout and Load takes it apart, so
 * the two must change together. The path depends on the pair's file names alone, so a new text or
 * driver lands on the same file and the next Store replaces the stale entry. The object holds just
 * the folder and the driver string, and an empty folder turns Load and Store off without a
 * message.
 */
#include "platform/GpuProgramCache.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/DataFolders.h"
#include "platform/RegularFile.h"

namespace Nimb {

namespace {

// Compared whole with an entry's first line, so changing it makes entries already stored count as
// damaged.
constexpr const char* Magic = "Tovelune program 1";

// FNV-1a, 64 bits, continued from `hash`.
std::uint64_t Hash(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// Zero-padded to 16 digits: 255 gives 00000000000000ff. Load compares these texts as they are, so
// the width must stay fixed.
std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Both texts, each with its length, so that no split of one text into two gives the same hash.
std::string SourceHash(const std::string& vertexText, const std::string& pixelText) {
  // With no bytes to read the loop never runs, and this gives the starting value.
  std::uint64_t hash = Hash(nullptr, 0);
  for (const std::string* text : {&vertexText, &pixelText}) {
    // "ab" and "c" are hashed as 2, ab, 1, c, but "a" and "bc" as 1, a, 2, bc.
    const std::uint64_t length = text->size();
    hash = Hash(&length, sizeof length, hash);
    hash = Hash(text->data(), text->size(), hash);
  }
  return Hex(hash);
}

void Say(const std::string& path, const std::string& what) {
  std::fprintf(stderr, "Tovelune: shader program cache %s: %s; the program is compiled afresh\n",
               path.c_str(), what.c_str());
}

}  // namespace

// The flattened string is both what Store writes and what Load compares, so the two agree. Inside
// the body the bare name `driver` is the parameter, already moved from, hence `this->`.
GpuProgramCache::GpuProgramCache(std::string folder, std::string driver)
    : folder(std::move(folder)), driver(std::move(driver)) {
  // One line of the header: no line break may end it early.
  for (char& c : this->driver)
    if (c == '\n' || c == '\r') c = ' ';
}

std::string GpuProgramCache::DefaultFolder() { return DataFolders::UserFolder("XDG_CACHE_HOME", ".cache"); }

std::string GpuProgramCache::EntryPath(const std::string& vertexPath, const std::string& pixelPath) const {
  // The line break keeps the pairs "a", "bc" and "ab", "c" from sharing a file.
  const std::string pair = vertexPath + '\n' + pixelPath;
  return folder + "/program-" + Hex(Hash(pair.data(), pair.size())) + ".bin";
}

bool GpuProgramCache::Load(const std::string& vertexPath, const std::string& pixelPath,
                           const std::string& vertexText, const std::string& pixelText,
                           Binary& binary) const {
  if (folder.empty()) return false;
  const std::string path = EntryPath(vertexPath, pixelPath);
  std::error_code error;
  // A missing entry is the normal case on a first run, so it gets no message. With `error` passed,
  // a failed lookup also counts as missing instead of throwing.
  if (!std::filesystem::exists(path, error)) return false;
  std::string bytes, whyNot;
  if (!ReadRegularFile(path, bytes, whyNot)) {
    Say(path, "cannot be read (" + whyNot + ")");
    return false;
  }
  // Four header lines, then the program's bytes.
  std::size_t at = 0;
  std::string lines[4];
  for (std::string& line : lines) {
    // `at` is the start of the line being read; after the fourth it is the first program byte.
    // Later line breaks belong to the program and are not searched for.
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) {
      Say(path, "damaged (its header is cut short)");
      return false;
    }
    line = bytes.substr(at, end - at);
    at = end + 1;
  }
  unsigned long long format = 0, size = 0;
  char sum[17] = {};
  // rfind from position 0 can match only at the start, so it tests the prefix. Both prefixes are
  // seven characters long, which the substr(7) calls below rely on.
  if (lines[0] != Magic || lines[1].rfind("driver ", 0) != 0 || lines[2].rfind("source ", 0) != 0 ||
      std::sscanf(lines[3].c_str(), "format %llu bytes %llu sum %16s", &format, &size, sum) != 3) {
    Say(path, "damaged (its header is not one this game writes)");
    return false;
  }
  // `at` is never past the end, so the subtraction cannot wrap. The size is compared first: Hash
  // would otherwise read `size` bytes beyond what the file holds.
  if (bytes.size() - at != size || Hex(Hash(bytes.data() + at, size)) != sum) {
    Say(path, "damaged (the program's bytes are not the ones stored)");
    return false;
  }
  if (lines[1].substr(7) != driver) {
    Say(path, "made by another driver (" + lines[1].substr(7) + ")");
    return false;
  }
  if (lines[2].substr(7) != SourceHash(vertexText, pixelText)) {
    Say(path, "made from another text of the programs");
    return false;
  }
  // `binary` is written only once all checks have passed, so a false return leaves the caller's
  // copy as it was.
  binary.Format = static_cast<std::uint32_t>(format);
  binary.Bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  return true;
}

bool GpuProgramCache::Store(const std::string& vertexPath, const std::string& pixelPath,
                            const std::string& vertexText, const std::string& pixelText,
                            const Binary& binary) const {
  if (folder.empty()) return false;
  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "Tovelune: shader program cache %s: cannot be made (%s)\n", folder.c_str(),
                 error.message().c_str());
    return false;
  }
  std::ostringstream header;
  header << Magic << "\ndriver " << driver << "\nsource " << SourceHash(vertexText, pixelText) << "\nformat "
         << binary.Format << " bytes " << binary.Bytes.size() << " sum "
         << Hex(Hash(binary.Bytes.data(), binary.Bytes.size())) << '\n';
  std::string bytes = header.str();
  bytes.append(binary.Bytes.begin(), binary.Bytes.end());
  return WriteFileReplacing(EntryPath(vertexPath, pixelPath), bytes);
}

// Only prints: the refused entry stays on disk until a Store for the same pair replaces it.
void GpuProgramCache::ReportRefused(const std::string& vertexPath, const std::string& pixelPath) const {
  Say(EntryPath(vertexPath, pixelPath), "refused by the driver");
}

}  // namespace Nimb
