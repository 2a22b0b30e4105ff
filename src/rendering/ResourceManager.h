#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Fnv1aHash.h"
#include "engine/ISystem.h"

namespace Nimb {

class GameObjectFactory;
class GameObjectManager;
class SpriteSource;

// The cache of sprite sources by name. A name is looked up in the shared-resources file the
// first time somebody asks for it; a name that yields nothing stays cached as an empty handle.
//
// The cache follows the scenes (FollowSceneSwap): a source that no loaded scene or overlay names
// is released at a scene change's swap, and the next scene's are decoded behind the fade. A
// released source is read again, as on the first request, when it is asked for.
class ResourceManager : public ISystem {
 public:
  static constexpr SystemType Type = ResourceManagerType;

  static constexpr const char* SharedResourcesPath = "./Data/Resources/SharedResources.json";

  ResourceManager();
  ~ResourceManager() override;

  // Finds the object manager.
  void Init() override;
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
  // texture made, before the cache is used again (any call here, or the next update step). A
  // preloaded source stays for the whole run.
  void PreloadSpriteSource(const std::string& name);
  // Caches the source under its SourceName; a name that already has a source keeps it and the
  // new source is dropped (false). A name the file was asked for and does not list takes the new
  // source. Null is ignored (false). An added source stays for the whole run.
  bool AddSpriteSource(std::shared_ptr<SpriteSource> source);
  // Adds the source to the shared-resources file ("SourceName", "Cols", "Rows", "Texture" under
  // its name in the file's table) and caches it, so that it is there at the next start. The file
  // is replaced in one piece (a missing one is made) and keeps every other member as it was. False,
  // with the file and the cache unchanged and the reason in `whyNot`, when the name has a source
  // already ("a sprite source named 'Cat' exists already"), the file cannot be read or is not a
  // table of sprite sources, or it cannot be written.
  bool SaveSpriteSource(std::shared_ptr<SpriteSource> source, std::string& whyNot);

  // For the game flow, right after the swap of a scene change (the old scene unloaded, the next
  // one queued): releases every source with a picture that no loaded scene or overlay and not the
  // next scene's file names (see ReleaseUnused), then starts decoding the pictures the next
  // scene's file names that are not cached, while the loading picture covers the screen; they are
  // finished before the cache is used again, and the heap freed meanwhile goes back to the system.
  void FollowSceneSwap(const std::string& nextScene);
  // Releases every cached source that nobody else holds and that is not in `keep`, not preloaded
  // and not added by hand; names that yielded nothing stay cached. Returns how many went.
  std::size_t ReleaseUnused(const std::unordered_set<std::string>& keep);
  // The sprite-source names the loaded scenes and overlays use: their objects' sprites'.
  std::unordered_set<std::string> NamesInUse() const;
  // The sprite-source names the scene file at `path` gives its objects, directly or through their
  // archetypes; empty when it cannot be read.
  std::unordered_set<std::string> NamesInSceneFile(const std::string& path) const;
  // Whether a source of that name is cached with a picture.
  bool HasPicture(const std::string& name) const;
  // Sources cached with a picture, and the bytes their pictures take (4 a pixel).
  std::size_t PicturesHeld() const;
  std::size_t PictureBytesHeld() const;

  // How often the shared-resources file has been read (each cache miss reads it once).
  std::int32_t FileReads = 0;

 private:
  // Reads the entry `name` into a new source and caches it; null when nothing was made. With
  // notePicture the picture is left to the source's DecodeNotedPicture.
  std::shared_ptr<SpriteSource> ReadEntry(const std::string& name, bool notePicture);
  // Reads the entry and queues its picture for decoding on a worker of its own.
  void StartPreload(const std::string& name);
  // Starts workers for queued pictures while fewer than MaxDecodesAtOnce run.
  void StartDecodes();
  void FinishPreload();

  // Pictures decoded at once: each holds up to twice its decoded size while it decodes, and keeps
  // it until its texture is made. A texture is made as soon as its picture is decoded.
  static constexpr std::size_t MaxDecodesAtOnce = 3;

  struct Preload {
    std::shared_ptr<SpriteSource> Source;
    std::thread Worker;  // decoding its picture, once started
  };
  std::deque<Preload> preloads;   // under way or queued, in the order asked for
  bool trimAfterPreload = false;  // a scene change's pictures are being loaded
  std::unordered_map<std::string, std::shared_ptr<SpriteSource>, Fnv1aHash> sources;
  std::unordered_set<std::string> pinned;    // preloaded or added by hand: never released
  std::shared_ptr<SpriteSource> lastLoaded;  // the source the last LoadSpriteSource made, if any
  GameObjectManager* objects = nullptr;      // not owned; looked up in Init
  GameObjectFactory* factory = nullptr;      // not owned; looked up in Init
};

}  // namespace Nimb
