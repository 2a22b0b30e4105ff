#pragma once
// The names the game's code and data agree on: scenes, overlay lists and their files, the objects
// and archetypes the code looks for, audio buses and the menu sounds. Everything that compares
// against one of these uses the constant from here.

#include <string_view>

namespace Nimb::Names {

// Scenes loaded by name ("./Data/<name>.json").
inline constexpr const char* StartToBlack = "StartToBlack";
inline constexpr const char* VarholtLogo = "VarholtLogo";
inline constexpr const char* FmodLogo = "FmodLogo";
inline constexpr const char* NimbLogo = "NimbLogo";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Level1 = "Level_1";
inline constexpr const char* Level2 = "Level_2";
inline constexpr const char* Credits = "Credits";
inline constexpr const char* WinScene = "Win_Scene";
inline constexpr const char* LoseScene = "Lose_Scene";

// The three splash screens, in the order they are shown.
inline constexpr const char* SplashScenes[] = {VarholtLogo, FmodLogo, NimbLogo};

// Overlay lists: filled from their files at start-up and kept for the whole run.
inline constexpr const char* UiOverlay = "UI_Overlay";
inline constexpr const char* PauseMenuOverlay = "PauseMenu_Overlay";
inline constexpr const char* TransitionOverlay = "Transition_Overlay";
inline constexpr const char* QuittingOverlay = "Quitting_Overlay";
inline constexpr const char* OptionsOverlay = "Options_Overlay";
inline constexpr const char* HowToPlayOverlay = "HowToPlay_Overlay";
// The pause menu's veil over the level, kept under a page opened from the pause menu.
inline constexpr const char* PauseDim = "PauseDim";

// The Options page's labels that show the current state, and the words they show. Each pair has
// one length, so a label laid out centred stays centred when it switches.
inline constexpr const char* WindowStateLabel = "WindowToggleButtonLabel";
inline constexpr const char* ShownFullscreen = "Full Screen";
inline constexpr const char* ShownWindowed = "Window Mode";
inline constexpr const char* MuteStateLabel = "MuteToggleButtonLabel";
inline constexpr const char* ShownSoundOn = "Sound is On";
inline constexpr const char* ShownSoundOff = "Sound Muted";
// The Mute button and its pictures (idle, hover, pressed): a speaker with waves while the sound
// is on, crossed out while it is muted.
inline constexpr const char* MuteButton = "MuteToggleButton";
struct ButtonFaces {
  const char* Idle;
  const char* Hover;
  const char* Pressed;
};
inline constexpr ButtonFaces SoundOnFaces{"MuteToggleIdle", "MuteToggleHover", "MuteTogglePressed"};
inline constexpr ButtonFaces SoundOffFaces{"MuteToggleMutedIdle", "MuteToggleMutedHover",
                                           "MuteToggleMutedPressed"};
// The volume rows: a meter whose frame is the step (0 to 10) and the step as a number.
inline constexpr const char* MusicVolumeMeter = "MusicVolumeMeter";
inline constexpr const char* MusicVolumeValue = "MusicVolumeValue";
inline constexpr const char* EffectsVolumeMeter = "EffectsVolumeMeter";
inline constexpr const char* EffectsVolumeValue = "EffectsVolumeValue";

// An overlay file and the list its "SceneName" fills.
struct OverlayFile {
  const char* Path;
  const char* List;
};
// The overlay files in the order the object manager queues them.
inline constexpr OverlayFile OverlayFiles[] = {
    {"./Data/UI.json", UiOverlay},
    {"./Data/PauseMenu.json", PauseMenuOverlay},
    {"./Data/Transition.json", TransitionOverlay},
    {"./Data/Quitting.json", QuittingOverlay},
    {"./Data/Options.json", OptionsOverlay},
    {"./Data/HowToPlay.json", HowToPlayOverlay},
};

// A scene name that contains this text anywhere names an overlay list.
inline constexpr std::string_view OverlayMarker = "Overlay";
inline bool IsOverlay(std::string_view sceneName) { return sceneName.find(OverlayMarker) != sceneName.npos; }

inline bool IsSplashScene(std::string_view name) {
  for (const char* splash : SplashScenes)
    if (name == splash) return true;
  return false;
}

// Objects the code finds or treats by their name.
inline constexpr const char* Player = "Player";                           // the cat
inline constexpr const char* WinEffect = "WinEffect";                     // the win's fireworks
inline constexpr const char* CollectibleSparkle = "Collectible_Sparkle";  // a collect's sparkle
inline constexpr const char* HealthDisplay = "HealthDisplay";             // the HUD's health icons
inline constexpr const char* CollectibleTotal = "CollectibleTotal";       // the HUD's level total
inline constexpr const char* UiObject = "UI_Object";                      // an editor-made HUD object
inline constexpr const char* CollectibleObject = "Collectible";           // a level's collectible item

// What a "ToyTally" shows: the run's toys so far, one level's line, the levels' total line.
inline constexpr const char* ToyTallyBasket = "Basket";
inline constexpr const char* ToyTallyLevel = "Level";
inline constexpr const char* ToyTallyTotal = "Total";

// Archetypes the code treats by name (Data/Archetypes/<name>.json).
inline constexpr const char* PlayerArchetype = "Player";
inline constexpr const char* PlatformArchetype = "Platform";
inline constexpr const char* MovingPlatformArchetype = "MovingPlatform";
inline constexpr const char* BreakPlatformArchetype = "BreakPlatform";
inline constexpr const char* WinBlockArchetype = "WinBlock";
inline constexpr const char* LoseBlockArchetype = "LoseBlock";
inline constexpr const char* CollectibleArchetype = "Collectible";
inline constexpr const char* CollectibleSparkleArchetype = "Collectible_Sparkle";
// A button's label is the object named after the button with this ending ("ResumeButtonLabel").
inline constexpr const char* ButtonLabelSuffix = "Label";

// The archetype of a level's background layers (sky, hills), which the editor's picking passes over.
inline constexpr const char* BackgroundArchetype = "Background";
// Reserved in scene files: an entity of this archetype is read in full.
inline constexpr const char* VfxArchetype = "vfx";

// The win celebration's picture (a sprite source).
inline constexpr const char* WinEffectPicture = "WinEffect";

// Audio buses.
inline constexpr const char* MasterBus = "bus:/";
inline constexpr const char* MenuBus = "bus:/Menu";
inline constexpr const char* MusicBus = "bus:/Music";
inline constexpr const char* SfxBus = "bus:/SFX";
// The buses a minimise or restore flips, in this order.
inline constexpr const char* MinimizeBuses[] = {MasterBus, MenuBus, MusicBus, SfxBus};

// The music's event, started with the sound system: it picks each scene's theme.
inline constexpr const char* MusicControllerEvent = "event:/MusicController";
// Menu sounds.
inline constexpr const char* MenuOpenEvent = "event:/MenuOpen";
inline constexpr const char* MenuCloseEvent = "event:/MenuClose";
inline constexpr const char* ButtonHoverEvent = "event:/ButtonHover";
inline constexpr const char* ButtonPressEvent = "event:/ButtonPress";
// Level sounds the game's code plays (a break platform giving way, the win celebration).
inline constexpr const char* BreakPlatformEvent = "event:/LaserPlatform";
inline constexpr const char* FireworksEvent = "event:/Fireworks1";
// Every sound the code plays by name rather than a scene's data: the sound system keeps them
// decoded for the whole run.
inline constexpr const char* SoundsPlayedByCode[] = {MenuOpenEvent,    MenuCloseEvent,     ButtonHoverEvent,
                                                     ButtonPressEvent, BreakPlatformEvent, FireworksEvent};

}  // namespace Nimb::Names
