#pragma once
// The black box of `tovelune`: the input of the whole run, kept in memory as the text of a
// recording (docs/InputRecording.md) from the start of the game, with a checkpoint of the state
// hash every InputRecording::CheckpointSteps steps. On F12, when the program crashes, and at a
// clean quit after a data error it writes that text as a recording into the reports folder, which
// `tovelune-replay play` brings to the same moment; the file's path goes to standard error (F12
// also shows it on screen for a while).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ForwardingInputSource.h"
#include "replay/InputRecording.h"

namespace Nimb {

class Engine;
class GameObjectManager;
class GameFlow;
class HudState;

class BlackBox : public ForwardingInputSource {
 public:
  // The memory kept for the text, bytes: hours of ordinary play, at the least about half an hour
  // of input changing in every step. Once full, the box notes nothing more (it says so once on
  // standard error), and its reports end there.
  static constexpr std::size_t DefaultCapacity = 4u << 20;

  // `live` is not owned and must outlive the box; `capacity` bytes are taken at once.
  explicit BlackBox(InputSource& live, std::size_t capacity = DefaultCapacity);
  ~BlackBox() override;
  BlackBox(const BlackBox&) = delete;
  BlackBox& operator=(const BlackBox&) = delete;

  // Noted for the step it arrives in, as the recorder does (at most MaxEventsPerLine a step).
  bool PassEvent(InputEvent event) override;

  // The state the checkpoints hash, and the editor that shows F12's notice: looked up once here,
  // after the engine's Init.
  void AttachTo(Engine& engine);
  // Where reports go (made when the first is written).
  void SetReportsFolder(const std::string& folder);
  // Makes this box the one the crash handler writes (one per process; the destructor undoes it).
  void WriteOnCrash();

  // After each update step: notes the step's input, a checkpoint when due, and writes a report
  // when F12 went down in the step.
  void EndStep();
  // At a clean quit: a report when the run met a data error. Returns its path, or "".
  std::string AtCleanQuit();

  // Writes the run so far, with a checkpoint of the state now, as "<folder>/tovelune-<start>-
  // <pid>-step<N>-<reason>.rec" (temporary file, sync, rename) and says where on standard error.
  // Returns the path, or "" when it could not be written (standard error says why).
  std::string WriteReport(const std::string& reason);
  // The recording of the run so far, as a report holds it.
  std::string Text() const;
  std::int64_t StepsNoted() const;
  bool Full() const { return full; }

  // The reports folder of this user: $XDG_STATE_HOME/tovelune/reports, else
  // $HOME/.local/state/tovelune/reports (relative values are ignored, as the XDG rules say).
  static std::string DefaultReportsFolder();

 private:
  // Appends text the report holds: false (noting nothing) when it does not fit.
  bool Append(const std::string& text);
  // Makes `text` and the new end step visible to a report at once.
  void Publish(std::int64_t steps);
  void AddCheckpoint(std::int64_t step);
  // The crash writer's body: only async-signal-safe calls.
  void WriteFromSignal(int signal) const;
  static void OnCrash(int signal);

  std::unique_ptr<char[]> text;
  std::size_t capacity;
  std::size_t used = 0;  // bytes of `text` written, published or not
  // The published end: the bytes of text (low 32 bits) and the steps noted (high 32 bits), in one
  // word, so that a crash on any thread reads a matching pair.
  std::atomic<std::uint64_t> published{0};
  // The first lines (a first line of another window size says so), without and with pad lines.
  const std::string& Header() const;
  const std::string header;
  const std::string padHeader;
  std::atomic<bool> padNoted{false};  // a pad line is noted (set before the line is published)
  RecordedStep last;                  // the input of the last line noted
  int lineWidth;                      // the window size in force after the last line
  int lineHeight;
  bool anyLine = false;
  bool full = false;
  bool f12Held = false;
  std::int64_t lastCheckpoint = 0;
  std::vector<InputEvent> pending;             // arrived during the step under way
  const GameObjectManager* objects = nullptr;  // not owned; looked up in AttachTo
  const GameFlow* flow = nullptr;              // not owned; looked up in AttachTo
  const HudState* hud = nullptr;               // not owned; looked up in AttachTo
  std::function<void(const std::string&)> showNotice;
  std::string folder;
  std::string startStamp;  // local time at construction, "YYYYMMDD-HHMMSS"
};

}  // namespace Nimb
