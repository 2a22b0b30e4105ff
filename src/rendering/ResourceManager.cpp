/*
 * Caches sprite sources by name, reading their entries from one JSON file on demand, or ahead of
 * time for the next scene. Queued pictures are decoded on worker threads, and the thread that
 * drains the queue finishes their loading. FinishPreload is that drain; the public calls that
 * fetch a source or change the cache run it first, so they work on no half-loaded source. At a
 * scene change FollowSceneSwap gathers the names to keep, releases the rest and queues what is
 * missing. An empty handle in the cache records a name that yielded nothing.
 */
#include "rendering/ResourceManager.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <malloc.h>

#include <thread>

#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "objects/GameObject.h"
#include "platform/JsonFile.h"
#include "platform/RegularFile.h"
#include "rendering/Graphics.h"
#include "rendering/Sprite.h"
#include "rendering/SpriteSource.h"
#include "scenes/GameObjectFactory.h"
#include "scenes/GameObjectManager.h"

namespace Nimb {

ResourceManager::ResourceManager() { sources.max_load_factor(1.0f); }

ResourceManager::~ResourceManager() {
  // Destroying a std::thread that is still joinable ends the process through std::terminate, so
  // the workers are joined before the queue goes.
  for (Preload& preload : preloads)
    if (preload.Worker.joinable()) preload.Worker.join();
  // Pictures go with the process when it ends without a shutdown.
  if (Engine::ProcessExiting()) GpuAbandonObjects();
}

void ResourceManager::Init() {
  objects = Engine::Instance().Get<GameObjectManager>();
  factory = Engine::Instance().Get<GameObjectFactory>();
}

void ResourceManager::Update(float) { FinishPreload(); }

void ResourceManager::FollowSceneSwap(const std::string& nextScene) {
  std::unordered_set<std::string> keep = NamesInUse();
  const std::unordered_set<std::string> next = NamesInSceneFile("./Data/" + nextScene + ".json");
  keep.insert(next.begin(), next.end());
  ReleaseUnused(keep);
  // Set after ReleaseUnused, because the FinishPreload in there would use the flag up before the
  // new pictures are even queued.
  trimAfterPreload = true;
  // Headless runs make no pictures: their entries are read when first asked for.
  if (!GetGraphicsDevice()) return;
  // StartPreload does not drain the queue, so the pictures queued by this loop can decode side by
  // side.
  for (const std::string& name : next)
    if (!name.empty() && !sources.count(name)) StartPreload(name);
}

std::unordered_set<std::string> ResourceManager::NamesInUse() const {
  std::unordered_set<std::string> names;
  if (!objects) return names;
  for (const auto& [sceneName, list] : objects->Scenes)
    for (GameObject* object : list)
      if (const auto* sprite = object->GetComponentAs<Sprite>()) names.insert(sprite->SpriteSource);
  return names;
}

std::unordered_set<std::string> ResourceManager::NamesInSceneFile(const std::string& path) const {
  std::unordered_set<std::string> names;
  rapidjson::Document document;
  std::string whyNot;
  // The scene reader says what is wrong with the file when it reads it.
  if (!LoadJsonFile(path, document, whyNot)) return names;
  // Walks the whole document at any depth. A generic lambda cannot name itself, so it is handed
  // itself as the first argument to recurse.
  auto visit = [&](const auto& self, const rapidjson::Value& value) -> void {
    if (value.IsArray()) {
      for (const rapidjson::Value& item : value.GetArray()) self(self, item);
      return;
    }
    if (!value.IsObject()) return;
    const auto sprite = value.FindMember("Sprite");
    const rapidjson::Value* own = nullptr;
    if (sprite != value.MemberEnd() && sprite->value.IsObject()) {
      const auto source = sprite->value.FindMember("SpriteSource");
      if (source != sprite->value.MemberEnd() && source->value.IsString()) own = &source->value;
    }
    // An object's own source name wins over its archetype's: with "SpriteSource" set to "Cat" and
    // an archetype drawn as "Dog", only "Cat" is added for that object.
    if (own) {
      names.insert(own->GetString());
    } else if (const auto archetype = value.FindMember("Archetype");
               factory && archetype != value.MemberEnd() && archetype->value.IsString()) {
      if (GameObject* prototype = factory->LoadedArchetype(archetype->value.GetString()))
        if (const auto* prototypeSprite = prototype->GetComponentAs<Sprite>())
          names.insert(prototypeSprite->SpriteSource);
    }
    // Descends even into objects that gave a name, since further objects may be nested in their
    // members.
    for (const auto& member : value.GetObject()) self(self, member.value);
  };
  visit(visit, document);
  return names;
}

std::size_t ResourceManager::ReleaseUnused(const std::unordered_set<std::string>& keep) {
  // A queued preload holds a second reference to its source, which would make the use count below
  // 2 and keep the source from being released.
  FinishPreload();
  std::size_t released = 0;
  for (auto it = sources.begin(); it != sources.end();) {
    const std::shared_ptr<SpriteSource>& source = it->second;
    // Entries without a picture hold next to nothing, and reading them again would repeat their
    // messages; a source somebody still holds would be loaded twice.
    const bool release = source && source->HasTexture() && source.use_count() == 1 &&
                         !keep.count(it->first) && !pinned.count(it->first);
    if (!release) {
      ++it;
      continue;
    }
    it = sources.erase(it);
    ++released;
  }
  return released;
}

bool ResourceManager::HasPicture(const std::string& name) const {
  const auto found = sources.find(name);
  return found != sources.end() && found->second && found->second->HasTexture();
}

std::size_t ResourceManager::PicturesHeld() const {
  std::size_t count = 0;
  for (const auto& [name, source] : sources) count += source && source->HasTexture() ? 1 : 0;
  return count;
}

std::size_t ResourceManager::PictureBytesHeld() const {
  std::size_t bytes = 0;
  // The cast comes first so that the product is computed in size_t; a 64 by 32 picture counts 64 *
  // 32 * 4 = 8192 bytes.
  for (const auto& [name, source] : sources)
    if (source && source->HasTexture())
      bytes += static_cast<std::size_t>(source->TextureDesc.Width) * source->TextureDesc.Height * 4;
  return bytes;
}

std::shared_ptr<SpriteSource> ResourceManager::GetSpriteSource(const std::string& name) {
  FinishPreload();
  auto found = sources.find(name);
  if (found != sources.end()) return found->second;

  // The worker reads the file and decodes the picture; the GPU device belongs to this thread, so
  // the texture is made here once the worker is done.
  lastLoaded.reset();
  // The queue was drained above, so the FinishPreload inside LoadSpriteSource finds nothing to do
  // and makes no texture on the worker. Capturing the name by reference works because the join
  // comes before this call returns.
  std::thread worker([this, &name] { LoadSpriteSource(name); });
  worker.join();
  if (lastLoaded) lastLoaded->FinishLoading();
  // A reference left here would keep the use count above 1 and stop ReleaseUnused from dropping
  // the source.
  lastLoaded.reset();
  // Inserts an empty handle when nothing was cached under this name, so the next request is a hit.
  // If entry "Cat" has the "SourceName" "Dog", the source sits under "Dog" and "Cat" gets the
  // empty handle.
  return sources[name];
}

void ResourceManager::LoadSpriteSource(const std::string& name) {
  FinishPreload();
  lastLoaded = ReadEntry(name, false);
}

void ResourceManager::PreloadSpriteSource(const std::string& name) {
  FinishPreload();
  // Pinned before the cache check, so that a source cached earlier is kept for the whole run as
  // well.
  pinned.insert(name);
  if (sources.count(name)) return;
  StartPreload(name);
}

void ResourceManager::StartPreload(const std::string& name) {
  std::shared_ptr<SpriteSource> source = ReadEntry(name, true);
  if (!source) return;
  Preload preload;
  preload.Source = source;
  preloads.push_back(std::move(preload));
  StartDecodes();
}

// Counts from the front of the queue and starts workers until three entries have one. With five
// queued, the first three start, and the fourth follows once the front entry is taken off. A
// worker that is done but not yet joined still counts, as its picture is still in memory.
void ResourceManager::StartDecodes() {
  std::size_t running = 0;
  for (Preload& preload : preloads) {
    if (running == MaxDecodesAtOnce) return;
    if (!preload.Worker.joinable()) {
      // The worker gets its own reference to the source rather than to the queue entry, which is
      // moved out while the queue is drained.
      const std::shared_ptr<SpriteSource> source = preload.Source;
      preload.Worker = std::thread([source] { source->DecodeNotedPicture(); });
    }
    ++running;
  }
}

void ResourceManager::FinishPreload() {
  // Oldest first: the workers start in order, so the first one has run longest.
  while (!preloads.empty()) {
    Preload preload = std::move(preloads.front());
    preloads.pop_front();
    if (preload.Worker.joinable())
      preload.Worker.join();
    else
      preload.Source->DecodeNotedPicture();
    // The join has freed a place, so the next decode starts before this thread turns to finishing
    // the current source.
    StartDecodes();
    // The messages of the load, as LoadSpriteSource would give them.
    DataContext fileScope(std::string("shared resources ") + SharedResourcesPath);
    DataContext entryScope("sprite source '" + preload.Source->SourceName + "'");
    preload.Source->FinishLoading();
  }
  if (trimAfterPreload) {
    // The old scene's pictures and the decoders' buffers are free now; the heap keeps freed
    // memory for reuse unless told otherwise (the game raises glibc's trim threshold).
    trimAfterPreload = false;
    malloc_trim(0);
  }
}

std::shared_ptr<SpriteSource> ResourceManager::ReadEntry(const std::string& name, bool notePicture) {
  ++FileReads;
  DataContext fileScope(std::string("shared resources ") + SharedResourcesPath);
  rapidjson::Document document;
  std::string whyNot;
  if (!LoadJsonFile(SharedResourcesPath, document, whyNot)) {
    DataError(whyNot + ", so sprite source '" + name + "' is not loaded");
    return nullptr;
  }
  if (!document.IsObject() || document.MemberCount() == 0 || !document.MemberBegin()->value.IsObject()) {
    DataError("the root's first member is not an object of sprite sources");
    return nullptr;
  }
  const rapidjson::Value& table = document.MemberBegin()->value;
  // StringRef wraps the name's bytes without copying them; the explicit length spares rapidjson a
  // search for the terminator.
  const auto entry = table.FindMember(rapidjson::StringRef(name.data(), name.size()));
  if (entry == table.MemberEnd()) {
    // Objects made in the editor start with no source name; that is not a data fault.
    if (!name.empty()) DataError("lists no sprite source '" + name + "'");
    return nullptr;
  }
  DataContext entryScope("sprite source '" + name + "'");
  auto source = std::make_shared<SpriteSource>();
  if (notePicture)
    source->ReadNotingPicture(entry->value);
  else
    source->Read(entry->value);
  if (source->SourceName != name)
    DataError("is cached under its \"SourceName\" '" + source->SourceName + "', so '" + name +
              "' finds nothing");
  // emplace leaves an entry that is already there untouched, even an empty handle; the new source
  // is returned in either case.
  sources.emplace(source->SourceName, source);
  return source;
}

bool ResourceManager::AddSpriteSource(std::shared_ptr<SpriteSource> source) {
  FinishPreload();
  if (!source) return false;
  // Creates an empty handle for an unknown name or finds the existing one; in both cases an empty
  // handle is free to be filled.
  std::shared_ptr<SpriteSource>& entry = sources[source->SourceName];
  if (entry) return false;
  // The name must be read before the move below, which leaves the parameter null.
  pinned.insert(source->SourceName);
  entry = std::move(source);
  return true;
}

// Checks the cache, then the file, adds the entry to the parsed document and writes the whole text
// back. The cache is touched last, so a failure on the way leaves it as it was.
bool ResourceManager::SaveSpriteSource(std::shared_ptr<SpriteSource> source, std::string& whyNot) {
  FinishPreload();
  if (!source) return false;
  const std::string& name = source->SourceName;
  const std::string exists = "a sprite source named '" + name + "' exists already";
  if (const auto found = sources.find(name); found != sources.end() && found->second) {
    whyNot = exists;
    return false;
  }
  rapidjson::Document document;
  std::string text;
  if (ReadRegularFile(SharedResourcesPath, text, whyNot)) {
    if (!ParseJsonText(text, document, whyNot)) {
      whyNot = std::string(SharedResourcesPath) + " " + whyNot + "; it was not changed";
      return false;
    }
  } else if (whyNot == MissingFileReason) {
    document.SetObject();  // the first source of a new game
    document.AddMember("SharedResources", rapidjson::Value(rapidjson::kObjectType), document.GetAllocator());
  } else {
    whyNot = std::string(SharedResourcesPath) + " " + whyNot + "; it was not changed";
    return false;
  }
  // The table is the root's first member, whatever its name, as reading takes it.
  if (!document.IsObject() || document.MemberCount() == 0 || !document.MemberBegin()->value.IsObject()) {
    whyNot = std::string(SharedResourcesPath) + " holds no table of sprite sources; it was not changed";
    return false;
  }
  rapidjson::Value& table = document.MemberBegin()->value;
  // The cache knows only names that were asked for or added, so a name listed in the file may have
  // passed the first check.
  if (table.HasMember(rapidjson::StringRef(name.data(), name.size()))) {
    whyNot = exists;
    return false;
  }
  auto& allocator = document.GetAllocator();
  rapidjson::Value entry(rapidjson::kObjectType);
  // The strings are copied into the document's allocator, so the tree owns its text. AddMember
  // moves its value, which leaves the entry null once it is in the table.
  entry.AddMember("SourceName", rapidjson::Value(name.c_str(), allocator), allocator);
  entry.AddMember("Cols", source->Cols, allocator);
  entry.AddMember("Rows", source->Rows, allocator);
  entry.AddMember("Texture", rapidjson::Value(source->Texture.c_str(), allocator), allocator);
  table.AddMember(rapidjson::Value(name.c_str(), allocator), entry, allocator);
  rapidjson::StringBuffer written;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(written);
  writer.SetIndent('\t', 1);
  document.Accept(writer);
  if (!WriteFileReplacing(SharedResourcesPath, std::string(written.GetString()) + "\n", &whyNot))
    return false;
  AddSpriteSource(std::move(source));
  return true;
}

}  // namespace Nimb
