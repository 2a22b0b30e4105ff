#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/Fnv1aHash.h"
#include "engine/ISystem.h"

namespace Nimb {

class SpriteSource;

// The cache of sprite sources by name. A name is looked up in the shared-resources file the
// first time somebody asks for it; the result (possibly an empty handle) stays for the whole run.
class ResourceManager : public ISystem {
 public:
  static constexpr SystemType Type = ResourceManagerType;

  static constexpr const char* SharedResourcesPath = "./Data/Resources/SharedResources.json";

  ResourceManager();
  ~ResourceManager() override;

  void Init() override {}
  // Finishes a preload still under way.
  void Update(float) override;
  void Draw() override {}
  std::int32_t GetType() override { return Type; }

  // The source cached under `name`. On the first request it is read from the shared-resources
  // file on a worker thread that is joined at once; a name that yields nothing is cached as an
  // empty handle and never looked up again.
  std::shared_ptr<SpriteSource> GetSpriteSource(const std::string& name);
  // Reads the source `name` from the shared-resources file into the cache (under its own
  // "SourceName"). A missing or broken file, or a name the file does not list, loads nothing and
  // says so on standard error.
  void LoadSpriteSource(const std::string& name);
  // LoadSpriteSource in the background, for start-up: the entry is read now and the source cached,
  // its picture is decoded on a worker while the caller goes on. The worker is joined, and the
  // texture made, before the cache is used again (any call here, or the next update step).
  void PreloadSpriteSource(const std::string& name);
  // Caches the source under its SourceName; a name that already has a source keeps it and the
  // new source is dropped (false). A name the file was asked for and does not list takes the new
  // source. Null is ignored (false).
  bool AddSpriteSource(std::shared_ptr<SpriteSource> source);
  // Adds the source to the shared-resources file ("SourceName", "Cols", "Rows", "Texture" under
  // its name in the file's table) and caches it, so that it is there at the next start. The file
  // is replaced in one piece (a missing one is made) and keeps every other member as it was. False,
  // with the file and the cache unchanged and the reason in `whyNot`, when the name has a source
  // already ("a sprite source named 'Cat' exists already"), the file cannot be read or is not a
  // table of sprite sources, or it cannot be written.
  bool SaveSpriteSource(std::shared_ptr<SpriteSource> source, std::string& whyNot);

  // How often the shared-resources file has been read (each cache miss reads it once).
  std::int32_t FileReads = 0;

 private:
  // Reads the entry `name` into a new source and caches it; null when nothing was made. With
  // notePicture the picture is left to the source's DecodeNotedPicture.
  std::shared_ptr<SpriteSource> ReadEntry(const std::string& name, bool notePicture);
  void FinishPreload();

  std::thread preloadWorker;                 // decoding the picture of `preloading`
  std::shared_ptr<SpriteSource> preloading;  // the source being preloaded, if any
  std::unordered_map<std::string, std::shared_ptr<SpriteSource>, Fnv1aHash> sources;
  std::shared_ptr<SpriteSource> lastLoaded;  // the source the last LoadSpriteSource made, if any
};

}  // namespace Nimb
