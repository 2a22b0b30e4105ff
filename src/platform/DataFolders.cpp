/*
 * Finds the folder that holds the game's data at start-up and then turns data names into real
 * paths. LocateForProgram builds a list of candidate folders, takes the first that holds the data
 * and stores the outcome through Use. ForReading and ForWriting consult that stored state at each
 * call, so a name resolved before Use has run comes back unchanged. When the data folder is not
 * writable, a per-user folder is laid over it: writes go there, and reads prefer it.
 */
#include "platform/DataFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Nimb {

namespace {

namespace fs = std::filesystem;

// The data names' first folders.
constexpr const char* DataTopFolders[] = {"Data", "Assets", "src"};
// A file every data root holds: the shader program read first.
constexpr const char* MarkerShader = "src/GenVertexShader.glsl";

// An empty Root means names stay relative to the working folder; an empty UserFolder means there
// is no overlay.
struct InUse {
  std::string Root;
  std::string UserFolder;
};
InUse& Current() {
  static InUse current;
  return current;
}

// The error_code overload keeps a missing or unreadable path from throwing; it just counts as no
// folder.
bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The data name of `path` without its "./", or empty when it is not one.
std::string DataName(const std::string& path) {
  std::string name = path;
  while (name.rfind("./", 0) == 0) name.erase(0, 2);
  if (name.empty() || name[0] == '/') return {};
  // The whole first component must match, so "./Data/a.txt" gives "Data/a.txt", while
  // "Database/a.txt" and a bare "Data" give an empty name.
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return {};
  const std::string top = name.substr(0, slash);
  for (const char* folder : DataTopFolders)
    if (top == folder) return name;
  return {};
}

// Gives equal folders equal text, which the duplicate check in SearchOrder compares: "/opt/game/"
// becomes "/opt/game". A lone "/" is kept.
std::string Normal(const fs::path& path) {
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::vector<DataFolders::Candidate> DataFolders::SearchOrder(const std::string& workingFolder,
                                                             const std::string& programFolder,
                                                             const std::string& installedDataFolder) {
  std::vector<Candidate> order;
  auto add = [&order](const fs::path& folder, const char* role) {
    if (folder.empty()) return;
    const std::string normal = Normal(folder);
    // A folder met twice keeps its first place and role.
    for (const Candidate& known : order)
      if (known.Folder == normal) return;
    order.push_back({normal, role});
  };
  // Must stay first: LocateForProgram compares the found root with the front of this list.
  add(workingFolder, "the working folder");
  if (!programFolder.empty()) {
    add(programFolder, "beside the program");
    // A program in "/usr/bin" leads to a folder under "/usr/share" once the ".." is folded away.
    add(fs::path(programFolder) / ".." / "share" / "tovelune", "the program's prefix");
  }
  add(installedDataFolder, "the install prefix");
  return order;
}

bool DataFolders::HoldsData(const std::string& folder) {
  const fs::path root(folder);
  return IsFolder(root / "Data") && IsFolder(root / "Assets") && IsFile(root / MarkerShader);
}

// Earlier candidates win. whyNot is written only on failure, replacing its old text.
std::string DataFolders::Find(const std::vector<Candidate>& candidates, std::string& whyNot) {
  for (const Candidate& candidate : candidates)
    if (HoldsData(candidate.Folder)) return candidate.Folder;
  whyNot = "the game's data (Data/, Assets/ and the shader programs) was not found; looked in:";
  for (const Candidate& candidate : candidates)
    whyNot += "\n  " + candidate.Folder + " (" + candidate.Role + ")";
  return {};
}

bool DataFolders::LocateForProgram(std::string& whyNot) {
  std::error_code ec;
  const fs::path working = fs::current_path(ec);
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // read_symlink resets ec when it succeeds, so this tests that call alone. An empty folder drops
  // both program-based candidates.
  const std::string programFolder = ec ? std::string() : program.parent_path().string();
  const std::vector<Candidate> order =
      SearchOrder(working.string(), programFolder, TOVELUNE_INSTALLED_DATA_DIR);
  const std::string root = Find(order, whyNot);
  if (root.empty()) return false;
  // A checkout used from its own folder reads and writes as it always did.
  const bool inWorkingFolder = root == order.front().Folder;
  // Write access to Data alone decides where names under all the top folders are written.
  const bool writable = ::access((fs::path(root) / "Data").c_str(), W_OK) == 0;
  Use(inWorkingFolder ? std::string() : root, writable ? std::string() : UserDataFolder());
  return true;
}

void DataFolders::Use(const std::string& root, const std::string& userFolder) {
  Current().Root = root;
  Current().UserFolder = userFolder;
}

std::string DataFolders::UserFolder(const char* variable, const char* belowHome) {
  const char* base = std::getenv(variable);
  // The XDG base-directory rules ignore a relative value.
  if (base && base[0] == '/') return (fs::path(base) / "tovelune").string();
  const char* home = std::getenv("HOME");
  // With HOME "/home/a" and ".local/share", the base is "/home/a/.local/share". An unset or
  // relative HOME gives an empty result.
  if (home && home[0] == '/') return (fs::path(home) / belowHome / "tovelune").string();
  return {};
}

std::string DataFolders::UserDataFolder() { return UserFolder("XDG_DATA_HOME", ".local/share"); }

std::string DataFolders::UserStateFolder() { return UserFolder("XDG_STATE_HOME", ".local/state"); }

std::string DataFolders::ForReading(const std::string& path) {
  const InUse& current = Current();
  if (current.Root.empty() && current.UserFolder.empty()) return path;
  const std::string name = DataName(path);
  if (name.empty()) return path;
  if (!current.UserFolder.empty()) {
    const fs::path mine = fs::path(current.UserFolder) / name;
    // A player's own copy hides the shipped one, file by file; anything not yet written there
    // still comes from the root.
    if (IsFile(mine)) return mine.string();
  }
  return current.Root.empty() ? path : (fs::path(current.Root) / name).string();
}

std::string DataFolders::ForWriting(const std::string& path) {
  const InUse& current = Current();
  if (current.Root.empty() && current.UserFolder.empty()) return path;
  const std::string name = DataName(path);
  if (name.empty()) return path;
  if (current.UserFolder.empty())
    return current.Root.empty() ? path : (fs::path(current.Root) / name).string();
  const fs::path mine = fs::path(current.UserFolder) / name;
  std::error_code ec;
  // The overlay starts without subfolders, and opening a file for writing would not create them.
  fs::create_directories(mine.parent_path(), ec);  // a failure shows when the save is written
  return mine.string();
}

}  // namespace Nimb
