#include "rendering/ResourceManager.h"

#include <rapidjson/document.h>

#include <thread>

#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "rendering/Graphics.h"
#include "rendering/SpriteSource.h"

namespace Nimb {

ResourceManager::ResourceManager() { sources.max_load_factor(1.0f); }

ResourceManager::~ResourceManager() {
  if (preloadWorker.joinable()) preloadWorker.join();
  // Pictures go with the process when it ends without a shutdown.
  if (Engine::ProcessExiting()) GpuAbandonObjects();
}

void ResourceManager::Update(float) { FinishPreload(); }

std::shared_ptr<SpriteSource> ResourceManager::GetSpriteSource(const std::string& name) {
  FinishPreload();
  auto found = sources.find(name);
  if (found != sources.end()) return found->second;

  // The worker reads the file and decodes the picture; the GPU device belongs to this thread, so
  // the texture is made here once the worker is done.
  lastLoaded.reset();
  std::thread worker([this, &name] { LoadSpriteSource(name); });
  worker.join();
  if (lastLoaded) lastLoaded->FinishLoading();
  lastLoaded.reset();
  return sources[name];
}

void ResourceManager::LoadSpriteSource(const std::string& name) {
  FinishPreload();
  lastLoaded = ReadEntry(name, false);
}

void ResourceManager::PreloadSpriteSource(const std::string& name) {
  FinishPreload();
  if (sources.count(name)) return;
  std::shared_ptr<SpriteSource> source = ReadEntry(name, true);
  if (!source) return;
  preloading = source;
  preloadWorker = std::thread([source] { source->DecodeNotedPicture(); });
}

void ResourceManager::FinishPreload() {
  if (!preloading) return;
  preloadWorker.join();
  // The messages of the load, as LoadSpriteSource would give them.
  DataContext fileScope(std::string("shared resources ") + SharedResourcesPath);
  DataContext entryScope("sprite source '" + preloading->SourceName + "'");
  preloading->FinishLoading();
  preloading.reset();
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
  sources.emplace(source->SourceName, source);
  return source;
}

void ResourceManager::AddSpriteSource(std::shared_ptr<SpriteSource> source) {
  FinishPreload();
  if (!source) return;
  const std::string key = source->SourceName;
  sources.emplace(key, std::move(source));
}

}  // namespace Nimb
