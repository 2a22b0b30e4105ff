#pragma once

#include <string>
#include <vector>

#include "scenes/GameObjectManager.h"

namespace Nimb {

// What the "GameObject List" shows of a scene: a name for each object that no other object of the
// scene shows ("Ground 1", "Ground 2", "Ground 3" for three objects named "Ground"; the objects'
// own names stay as they are), and the rows the filter box lets through.
class ObjectListFilter {
 public:
  // What an object without a name is shown as.
  static constexpr const char* Unnamed = "(unnamed)";

  // One name per object of the list, in its order, all different: an object whose name no other
  // object has shows it; objects sharing a name show it with their number among them (in list
  // order, from 1), skipping a number whose name an object has already.
  static std::vector<std::string> DisplayNames(const ObjectList& list);
  // Whether the shown name passes the filter: every word of it (split at spaces) is in the name,
  // ignoring case. An empty filter passes everything.
  static bool Matches(const std::string& shownName, const std::string& filter);

  // Draws the filter box (a text field with the hint "Filter") over the list; true when it changed.
  bool DrawBox();

  std::string Text;  // what the filter box holds
};

}  // namespace Nimb
