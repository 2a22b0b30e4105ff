#pragma once
// Shared pieces of the fuzz targets: a private working folder, files written from fuzz input, a
// headless engine, and the save round-trip check of scenes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Nimb {
class Engine;
}

namespace Nimb::Fuzzing {

// Enters a new folder under /tmp, removed when the process exits. Assets/ and src/ link to the
// repository's; with copyData, Data/ is a copy of the shipped one, otherwise an empty folder.
void EnterWorkDir(bool copyData);
// Writes the bytes as the whole file (creating its folder); aborts when that fails, since the
// target could not test anything then.
void WriteInputFile(const std::string& path, const std::uint8_t* data, std::size_t size);
// Puts the working folder's file back as the repository has it, or removes it when the
// repository has none (after an input was written over a shipped file).
void RestoreShippedFile(const std::string& path);
// A headless engine (no window, GPU or editor host) with scripted input, initialised and stepped
// once, so the overlays and the start scene are read. Made on the first call.
Engine& HeadlessEngine();
// The number of prototypes the engine held after its first step.
std::size_t StartPrototypeCount();
// Deletes the prototypes made since the first step and forgets which archetypes failed, so that
// every input loads its archetypes afresh and the process does not grow.
void ForgetNewPrototypes();
// Saves the scene, reads the saved file back in place of it, and saves again. Aborts (a finding)
// when the objects read back differ from the saved ones in count, order, names, archetype,
// weights or component kinds, or when the two saved texts differ. The scene is gone afterwards.
void CheckSaveRoundTrip(const std::string& sceneName);
// The text of a file, or "" when it cannot be read.
std::string ReadText(const std::string& path);

}  // namespace Nimb::Fuzzing
