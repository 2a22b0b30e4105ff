#pragma once
// Messages about bad data files. Loaders name what they are reading with a DataContext; a
// component that meets a bad key calls DataError, and standard error gets one line such as
//   scene ./Data/Level_1.json: entity 12 'Player': "Scale" is not an array of two numbers

#include <string>
#include <string_view>

namespace Nimb {

// While alive, adds one level ("scene ./Data/Level_1.json", "entity 12 'Player'") to the
// prefix of every DataError. Scopes nest; they must be destroyed in reverse order.
class DataContext {
 public:
  explicit DataContext(std::string description);
  ~DataContext();
  DataContext(const DataContext&) = delete;
  DataContext& operator=(const DataContext&) = delete;
};

// Writes "<context>: <message>" to standard error.
void DataError(std::string_view message);
// How many DataError messages the process has written (a process reset starts again at 0).
int DataErrorCount();

// The current context prefix ("" when none), for tests and messages of other shapes.
std::string DataContextText();

}  // namespace Nimb
