#include "rendering/ResourceManager.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <filesystem>
#include <thread>

#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/JsonRead.h"
#include "platform/JsonFile.h"
#include "platform/RegularFile.h"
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

bool ResourceManager::AddSpriteSource(std::shared_ptr<SpriteSource> source) {
  FinishPreload();
  if (!source) return false;
  std::shared_ptr<SpriteSource>& entry = sources[source->SourceName];
  if (entry) return false;
  entry = std::move(source);
  return true;
}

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
  } else if (std::error_code error; !std::filesystem::exists(SharedResourcesPath, error) && !error) {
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
  if (table.HasMember(rapidjson::StringRef(name.data(), name.size()))) {
    whyNot = exists;
    return false;
  }
  auto& allocator = document.GetAllocator();
  rapidjson::Value entry(rapidjson::kObjectType);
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
