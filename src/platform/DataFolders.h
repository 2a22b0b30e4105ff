#pragma once
// Where the game's data lives. The data is three folders' worth of files named relative to a data
// root: "Data/..." (scenes, archetypes, messages), "Assets/..." (pictures, sounds, banks) and
// "src/*.glsl" (the shader programs). A development checkout is its own data root and is used
// from the working folder as it always was; an installed game keeps its data under the install
// prefix's share/tovelune and may be started from anywhere.
//
// When the data root's Data/ cannot be written (an installed game), what the editor saves goes
// to the user's data folder instead ($XDG_DATA_HOME/tovelune, else ~/.local/share/tovelune),
// under the same relative name, and a file there is read in preference to the shipped one.

#include <string>
#include <vector>

namespace Nimb {

class DataFolders {
 public:
  // A folder, and why it is in the search.
  struct Candidate {
    std::string Folder;
    std::string Role;  // "the working folder", "beside the program", ...
  };

  // The folders searched, in order: the working folder, the program's own folder, the share
  // folder of the prefix the program sits in (<program folder>/../share/tovelune, for a prefix
  // moved after installing), then the configured install prefix's share/tovelune. A folder
  // listed twice is searched once.
  static std::vector<Candidate> SearchOrder(const std::string& workingFolder,
                                            const std::string& programFolder,
                                            const std::string& installedDataFolder);
  // Whether the folder holds the game's data (Data/, Assets/ and the shader programs).
  static bool HoldsData(const std::string& folder);
  // The first candidate holding the data; empty when none does, with `whyNot` naming every folder
  // looked in.
  static std::string Find(const std::vector<Candidate>& candidates, std::string& whyNot);

  // Finds the data for this process from its working folder, /proc/self/exe and the configured
  // install prefix, and uses it (Use). False, with the message in `whyNot`, when none holds it.
  static bool LocateForProgram(std::string& whyNot);

  // Reads and writes of data names go to `root` from now on (empty: relative to the working
  // folder, as in a checkout); `userFolder` is where saves go and what is read first (empty:
  // none, saves go to the data root).
  static void Use(const std::string& root, const std::string& userFolder);
  // The user's data folder for an installed game: $XDG_DATA_HOME/tovelune, else
  // $HOME/.local/share/tovelune; empty when neither variable is set.
  static std::string UserDataFolder();
  // The user's state folder of the game (crash reports, the editor's recovery copies):
  // $XDG_STATE_HOME/tovelune, else $HOME/.local/state/tovelune; relative values are ignored, and
  // it is empty when neither variable gives one.
  static std::string UserStateFolder();
  // The game's folder under one of the user's base folders: $<variable>/tovelune, else
  // $HOME/<belowHome>/tovelune (belowHome as ".cache"); relative values are ignored, and it is
  // empty when neither variable gives one. The data, state, config and cache folders are all this.
  static std::string UserFolder(const char* variable, const char* belowHome);

  // The file to read for `path`. A relative path whose first folder is Data, Assets or src (after
  // an optional "./") is a data name: the user's copy when there is one, else the data root's.
  // Any other path is returned as given (relative to the working folder).
  static std::string ForReading(const std::string& path);
  // The file to write for `path`: a data name goes to the user folder when there is one (its
  // folders are made as needed), else to the data root; any other path as given.
  static std::string ForWriting(const std::string& path);
};

}  // namespace Nimb
