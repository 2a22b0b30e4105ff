/*
 * Keeps the input of a run as recording text in one fixed buffer and turns it into report files.
 * EndStep samples the input after an update step, appends a line when something changed and a
 * checkpoint when due, then publishes the new end as one atomic word. Text and WriteFromSignal
 * load that word once and read only the bytes below it, so a half-added step stays out of a
 * report. WriteReport is the ordinary path and may allocate; the crash path works from stack
 * buffers and text already built. Checkpoints need AttachTo to have run first.
 */
#include "replay/BlackBox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "editor/LevelEditor.h"
#include "engine/DataReport.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "flow/GameFlow.h"
#include "platform/DataFolders.h"
#include "platform/ProcessSignals.h"
#include "platform/RegularFile.h"
#include "replay/InputRecorder.h"
#include "replay/PadLine.h"
#include "scenes/GameObjectManager.h"
#include "scenes/HudState.h"

namespace Nimb {

namespace {

constexpr int PublishedBytesBits = 32;
// The constructor clamps the capacity to this mask, so a byte count cannot spill into the step
// half of the word.
constexpr std::uint64_t PublishedBytesMask = (std::uint64_t{1} << PublishedBytesBits) - 1;
constexpr double NoticeSeconds = 5.0;  // how long F12's notice stays on screen
constexpr const char* NamePrefix = "tovelune-";
constexpr const char* NameExtension = ".rec";
constexpr const char* PartSuffix = ".part";
constexpr mode_t FolderMode = 0755;
constexpr mode_t ReportMode = 0644;

BlackBox* crashBox = nullptr;  // the box the crash handler writes

// Text put together without allocating, for the crash handler.
class FixedText {
 public:
  FixedText(char* buffer, std::size_t size) : start(buffer), at(buffer), end(buffer + size - 1) {
    *at = '\0';
  }
  FixedText& Add(const char* text) {
    while (*text && at < end) *at++ = *text++;
    *at = '\0';
    return *this;
  }
  FixedText& Add(std::uint64_t value) {
    char digits[24];
    int count = 0;
    // Digits come out lowest first and are copied backwards: 305 is stored as 5, 0, 3. The do loop
    // makes 0 give one digit.
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0 && at < end) *at++ = digits[--count];
    *at = '\0';
    return *this;
  }
  const char* Text() const { return start; }
  std::size_t Size() const { return static_cast<std::size_t>(at - start); }
  // Text that exactly fills the buffer counts as overflowed too, since it cannot be told from text
  // cut short.
  bool Overflowed() const { return at == end; }

 private:
  char* start;
  char* at;
  char* end;
};

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// mkdir of every folder along `path` (async-signal-safe; an existing folder is fine).
void MakeFolders(const char* path) {
  char partial[PATH_MAX];
  std::size_t length = 0;
  for (const char* at = path; *at && length + 1 < sizeof(partial); ++at) {
    // The length test skips a leading slash: "/a/b" makes "/a" here and "/a/b" after the loop.
    if (*at == '/' && length > 0) {
      partial[length] = '\0';
      mkdir(partial, FolderMode);
    }
    partial[length++] = *at;
  }
  partial[length] = '\0';
  mkdir(partial, FolderMode);
}

}  // namespace

// Both clamps are spelled out because the initialisers see the parameter capacity, not the member.
BlackBox::BlackBox(InputSource& live, std::size_t capacity)
    : ForwardingInputSource(live),
      text(new char[std::min<std::size_t>(capacity, PublishedBytesMask)]),
      capacity(std::min<std::size_t>(capacity, PublishedBytesMask)),
      header(RecordingHeaderText(DesignWidth, DesignHeight)),
      padHeader(RecordingHeaderText(DesignWidth, DesignHeight, true)),
      lineWidth(DesignWidth),
      lineHeight(DesignHeight) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  startStamp = stamp;
}

BlackBox::~BlackBox() {
  if (crashBox == this) {
    // The handler goes first, so it cannot run with the pointer already cleared.
    SetCrashWriter(nullptr);
    crashBox = nullptr;
  }
}

bool BlackBox::PassEvent(InputEvent event) {
  if (pending.size() >= InputRecording::MaxEventsPerLine) return false;
  pending.push_back(event);
  return true;
}

void BlackBox::AttachTo(Engine& engine) {
  objects = engine.Get<GameObjectManager>();
  flow = engine.Get<GameFlow>();
  hud = engine.Get<HudState>();
  if (LevelEditor* editor = engine.Get<LevelEditor>())
    showNotice = [editor](const std::string& notice) { editor->ShowNotice(notice, NoticeSeconds); };
}

void BlackBox::SetReportsFolder(const std::string& path) { folder = path; }

void BlackBox::WriteOnCrash() {
  // Set before the handler is installed; OnCrash writes nothing while the pointer is null.
  crashBox = this;
  SetCrashWriter(&BlackBox::OnCrash);
}

std::string BlackBox::DefaultReportsFolder() {
  const std::string state = DataFolders::UserStateFolder();
  return state.empty() ? state : state + "/reports";
}

std::int64_t BlackBox::StepsNoted() const {
  return static_cast<std::int64_t>(published.load(std::memory_order_acquire) >> PublishedBytesBits);
}

bool BlackBox::Append(const std::string& line) {
  if (line.size() > capacity - used) return false;
  std::memcpy(text.get() + used, line.data(), line.size());
  used += line.size();
  return true;
}

// Step 3 with 200 bytes is stored as 3 * 2^32 + 200. The release order makes the bytes below the
// mark visible to a reader that loads it with acquire.
void BlackBox::Publish(std::int64_t steps) {
  published.store((static_cast<std::uint64_t>(steps) << PublishedBytesBits) | used,
                  std::memory_order_release);
}

void BlackBox::AddCheckpoint(std::int64_t step) {
  if (!objects || !flow) return;
  Checkpoint checkpoint;
  checkpoint.Step = step;
  checkpoint.Hash = GameStateHash(*objects, *flow, hud);
  // A checkpoint that does not fit is dropped and lastCheckpoint stays, while the step is still
  // published.
  if (Append(checkpoint.Text())) lastCheckpoint = step;
}

void BlackBox::EndStep() {
  const std::int64_t step = StepsNoted() + 1;
  if (full || step > InputRecording::MaxSteps) {
    pending.clear();
    if (!full)
      std::fprintf(stderr, "Tovelune: the black box holds no more steps; its reports end at step %lld\n",
                   static_cast<long long>(step - 1));
    full = true;
    return;
  }
  RecordedStep sample = SampleInput(*this, step, pending);
  const bool f12 = std::find(sample.Keys.begin(), sample.Keys.end(), Keys::F12) != sample.Keys.end();
  // A step whose input equals the last line's adds no text. Events force a line because they
  // belong to one step and do not carry over.
  if (!anyLine || !sample.Events.empty() || !sample.SameInputAs(last)) {
    // Kept for the rollback: the step line may fit and move the window size on before the pad line
    // fails.
    const std::size_t before = used;
    const int width = lineWidth, height = lineHeight;
    const bool stepLine = !anyLine || !sample.Events.empty() || !sample.SameLineInputAs(last);
    const bool padLine = !(sample.Pad == last.Pad);
    if ((stepLine && !Append(StepLineText(sample, lineWidth, lineHeight))) ||
        (padLine && !Append(PadLine::Text(step, sample.Pad)))) {
      // Undoes both lines at once, so the text still ends at the last whole line of an earlier
      // step.
      used = before;
      lineWidth = width;
      lineHeight = height;
      full = true;
      std::fprintf(stderr, "Tovelune: the black box is full (%zu bytes); its reports end at step %lld\n",
                   capacity, static_cast<long long>(step - 1));
      return;
    }
    // Before the line is published: a report that holds it needs the gamepad's format version.
    if (padLine) padNoted.store(true, std::memory_order_relaxed);
    last = std::move(sample);
    anyLine = true;
  }
  // Comes before Publish, so the step and its checkpoint become visible together.
  if (step % InputRecording::CheckpointSteps == 0) AddCheckpoint(step);
  Publish(step);
  // Reports only when the key goes down: held for ten steps, it gives one report. Publish has run,
  // so the report includes this step.
  if (f12 && !f12Held) WriteReport("f12");
  f12Held = f12;
}

std::string BlackBox::AtCleanQuit() { return DataErrorCount() > 0 ? WriteReport("error") : std::string(); }

std::string BlackBox::Text() const {
  const std::uint64_t mark = published.load(std::memory_order_acquire);
  return Header() + std::string(text.get(), mark & PublishedBytesMask) +
         EndLineText(static_cast<std::int64_t>(mark >> PublishedBytesBits));
}

std::string BlackBox::WriteReport(const std::string& reason) {
  const std::int64_t steps = StepsNoted();
  // Adds a closing checkpoint unless EndStep just made one. A full box is skipped because the game
  // has run past the last noted step, so its state now would belong to another step.
  if (steps > 0 && lastCheckpoint != steps && !full) {
    AddCheckpoint(steps);
    Publish(steps);
  }
  if (folder.empty()) {
    std::fprintf(stderr, "Tovelune: no folder for reports (neither $XDG_STATE_HOME nor $HOME is set)\n");
    return "";
  }
  std::error_code fault;
  std::filesystem::create_directories(folder, fault);
  if (fault) {
    std::fprintf(stderr, "Tovelune: the reports folder '%s' cannot be made (%s)\n", folder.c_str(),
                 fault.message().c_str());
    return "";
  }
  const std::string path = folder + "/" + NamePrefix + startStamp + "-" + std::to_string(getpid()) + "-step" +
                           std::to_string(steps) + "-" + reason + NameExtension;
  if (!WriteFileReplacing(path, Text())) return "";
  std::fprintf(stderr, "Tovelune: report written to '%s'\n", path.c_str());
  if (showNotice) showNotice("Report written to " + path);
  return path;
}

const std::string& BlackBox::Header() const {
  // Relaxed is enough: callers have already loaded published with acquire, and the flag was stored
  // before that publish.
  return padNoted.load(std::memory_order_relaxed) ? padHeader : header;
}

void BlackBox::OnCrash(int signal) {
  if (const BlackBox* box = crashBox) box->WriteFromSignal(signal);
}

void BlackBox::WriteFromSignal(int signal) const {
  const std::uint64_t mark = published.load(std::memory_order_acquire);
  const std::size_t bytes = mark & PublishedBytesMask;
  const std::uint64_t steps = mark >> PublishedBytesBits;
  // Gives "SEGV" for SIGSEGV and null for an unknown number, hence the fallbacks below.
  const char* name = sigabbrev_np(signal);
  char pathBuffer[PATH_MAX], partBuffer[PATH_MAX], endBuffer[64], messageBuffer[PATH_MAX + 128];
  FixedText path(pathBuffer, sizeof(pathBuffer));
  path.Add(folder.c_str()).Add("/").Add(NamePrefix).Add(startStamp.c_str()).Add("-");
  path.Add(static_cast<std::uint64_t>(getpid())).Add("-step").Add(steps).Add("-SIG").Add(name ? name : "");
  path.Add(NameExtension);
  FixedText part(partBuffer, sizeof(partBuffer));
  part.Add(path.Text()).Add(PartSuffix);
  FixedText end(endBuffer, sizeof(endBuffer));
  end.Add("end ").Add(steps).Add("\n");
  FixedText message(messageBuffer, sizeof(messageBuffer));
  // part is path plus a suffix in a buffer of equal size, so this one test covers both.
  if (folder.empty() || part.Overflowed()) {
    message.Add("Tovelune: crashed (SIG").Add(name ? name : "?").Add("); no folder for its report\n");
    WriteAll(STDERR_FILENO, message.Text(), message.Size());
    return;
  }
  MakeFolders(folder.c_str());
  const int fd = open(part.Text(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ReportMode);
  const std::string& first = Header();
  // Stops at the first failure. fsync comes before the rename so that the final name does not
  // point to data still unsaved.
  bool written = fd >= 0 && WriteAll(fd, first.data(), first.size()) && WriteAll(fd, text.get(), bytes) &&
                 WriteAll(fd, end.Text(), end.Size()) && fsync(fd) == 0;
  // close stands first in the test so that it runs even after a failed write.
  if (fd >= 0) written = close(fd) == 0 && written;
  written = written && rename(part.Text(), path.Text()) == 0;
  if (!written) unlink(part.Text());
  message.Add("Tovelune: crashed (SIG")
      .Add(name ? name : "?")
      .Add(written ? "); report written to '" : "); ");
  message.Add(written ? path.Text() : "its report could not be written to '").Add(written ? "'\n" : "");
  if (!written) message.Add(folder.c_str()).Add("'\n");
  WriteAll(STDERR_FILENO, message.Text(), message.Size());
}

}  // namespace Nimb
