/*
 * Gives the objects of a list distinguishable names and tests a shown name against typed filter
 * words. DisplayNames and Matches work only on their arguments; the text that DrawBox edits
 * reaches Matches through the caller.
 */
#include "editor/ObjectListFilter.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "objects/GameObject.h"

namespace Nimb {

namespace {
std::string Lower(std::string text) {
  // std::tolower is undefined for negative values, hence the unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
}  // namespace

std::vector<std::string> ObjectListFilter::DisplayNames(const ObjectList& list) {
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const GameObject* object : list)
    names.push_back(object && !object->Name.empty() ? object->Name : std::string(Unnamed));
  std::map<std::string, int> sharing;
  for (const std::string& name : names) ++sharing[name];
  // Every object's own name is taken: a number is never given that shows a name some object has.
  const std::set<std::string> own(names.begin(), names.end());
  std::set<std::string> taken = own;
  // Numbering goes on per name and skips taken results: "Box", "Box", "Box 1" become "Box 2", "Box
  // 3", "Box 1".
  std::map<std::string, int> lastNumber;
  for (std::string& name : names) {
    if (sharing[name] == 1) continue;
    int& number = lastNumber[name];
    std::string shown;
    do shown = name + " " + std::to_string(++number);
    while (taken.count(shown));
    taken.insert(shown);
    name = std::move(shown);
  }
  return names;
}

// Every word must occur somewhere, in any order: "2 box" matches "Box 12". A filter without words
// matches everything.
bool ObjectListFilter::Matches(const std::string& shownName, const std::string& filter) {
  const std::string name = Lower(shownName);
  std::istringstream words(Lower(filter));
  std::string word;
  while (words >> word)
    if (name.find(word) == std::string::npos) return false;
  return true;
}

bool ObjectListFilter::DrawBox() {
  ImGui::SetNextItemWidth(-1.0f);
  return ImGui::InputTextWithHint("##Filter", "Filter", &Text);
}

}  // namespace Nimb
