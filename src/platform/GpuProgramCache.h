#pragma once
// Linked shader programs kept between runs, as the driver hands them out (program binaries):
// a program read back from here needs neither compiling nor linking. One file a vertex/pixel
// pair, named after the pair's program files, in the user's cache folder. An entry holds the
// driver's identity (vendor, renderer and version strings) and a hash of the two programs' text
// it was made from, and is used only for the same driver and the same text; one that is damaged
// (cut short, its bytes not what its sum says) or stale is passed over with a message on
// standard error, and the program is compiled and stored afresh. Entries are written whole or
// not at all (a temporary file renamed over the old one).
//
// Only files are handled here; the device (Gpu.cpp) asks the driver for the binaries.

#include <cstdint>
#include <string>
#include <vector>

namespace Nimb {

class GpuProgramCache {
 public:
  // A program as the driver hands it out: the driver's format number and its bytes.
  struct Binary {
    std::uint32_t Format = 0;
    std::vector<std::uint8_t> Bytes;
  };

  // Entries go to `folder` (made when the first is stored). `driver` is the identity the entries
  // are checked against.
  GpuProgramCache(std::string folder, std::string driver);

  // The user's cache folder for the game: $XDG_CACHE_HOME/tovelune, else $HOME/.cache/tovelune;
  // empty when neither variable is set (or $XDG_CACHE_HOME is not an absolute path and there is
  // no $HOME).
  static std::string DefaultFolder();

  // The file of the pair of program files.
  std::string EntryPath(const std::string& vertexPath, const std::string& pixelPath) const;

  // The stored program of the pair, when its entry was made by this driver from these texts.
  // False when there is none; a damaged or stale entry is reported on standard error.
  bool Load(const std::string& vertexPath, const std::string& pixelPath, const std::string& vertexText,
            const std::string& pixelText, Binary& binary) const;
  // Stores the program of the pair made from these texts. False (reported on standard error)
  // when it cannot be written.
  bool Store(const std::string& vertexPath, const std::string& pixelPath, const std::string& vertexText,
             const std::string& pixelText, const Binary& binary) const;
  // Reports on standard error that the driver refused the stored program of the pair.
  void ReportRefused(const std::string& vertexPath, const std::string& pixelPath) const;

  const std::string& Folder() const { return folder; }

 private:
  std::string folder;
  std::string driver;
};

}  // namespace Nimb
