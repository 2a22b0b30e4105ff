// Tovelune: starts the engine, runs the main loop and ends with status 0. The black box keeps the
// run's input all along (replay/BlackBox.h).
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "editor/LevelEditor.h"
#include "editor/RecoveryCopies.h"
#include "engine/MainLoop.h"
#include "platform/AudioStudio.h"
#include "platform/DataFolders.h"
#include "platform/GlfwInputSource.h"
#include "platform/GpuProgramCache.h"
#include "platform/PlatformSettings.h"
#include "platform/PlayerSettings.h"
#include "platform/ProcessSignals.h"
#include "rendering/FrameWatch.h"
#include "replay/BlackBox.h"

int main() {
  // Probing the sound back-ends takes tens of milliseconds: it runs beside everything up to the
  // sound system's start, the window's and the renderer's set-up among it.
  Nimb::Studio::StartOpeningDevice();
  // Each status line reaches its reader when printed, also when standard output is a pipe or a
  // file and the program is later stopped.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Nimb::InstallProcessSignalHandlers();
  std::string whyNot;
  if (!Nimb::DataFolders::LocateForProgram(whyNot)) {
    std::fprintf(stderr, "Tovelune: %s\n", whyNot.c_str());
    return 1;
  }
  Nimb::LoadPlayerSettings(Nimb::SettingsFile::DefaultPath());
  Nimb::GetPlatformSettings().FrameLimit = Nimb::FrameLimitFromEnvironment();
  Nimb::GetPlatformSettings().ProgramCacheFolder = Nimb::GpuProgramCache::DefaultFolder();
  Nimb::GetPlatformSettings().RecoveryFolder = Nimb::RecoveryCopies::DefaultFolder();
  // The sound system starts beside the window and the renderer: the first picture needs no sound.
  Nimb::GetPlatformSettings().SoundStartsInBackground = true;
  // Keep glibc from trimming the heap: Mesa's software rasteriser re-faults its state otherwise.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  static Nimb::BlackBox blackBox(Nimb::GetGlfwInputSource());
  blackBox.SetReportsFolder(Nimb::BlackBox::DefaultReportsFolder());
  blackBox.WriteOnCrash();
  Nimb::SetInputSource(&blackBox);
  Nimb::Engine& engine = Nimb::Engine::Instance();
  engine.Init();
  blackBox.AttachTo(engine);
  Nimb::MainLoop loop(
      [&engine] {
        engine.Update();
        blackBox.EndStep();
      },
      [&engine] { engine.Draw(); });
  // A still screen is drawn once, then again only when it changes.
  Nimb::FrameWatch watch(engine);
  if (Nimb::LevelEditor* editor = engine.Get<Nimb::LevelEditor>())
    watch.OverlayShown = [editor] { return editor->Visible || editor->NoticeShown(); };
  loop.DrawOnlyChanges([&watch] { return watch.NextFrameDiffers(); });
  loop.Run();
  blackBox.AtCleanQuit();
  engine.Shutdown();
  Nimb::SetInputSource(nullptr);
  std::exit(0);
}
