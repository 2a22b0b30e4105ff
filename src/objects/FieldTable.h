#pragma once
// A component states its fields once, in a field table: the JSON key of each field and the order
// in which the keys are read and written, whether Clone copies it, and how the editor panel shows
// it (label, step buttons, text lines). Read, Write, Clone and the editor's panel walk the same
// table; a component's special cases are small hooks on its rows (SavedAs, OnStep, ...) or a few
// lines of its own around the walk. The table holds no editor code: src/editor draws from it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/Math.h"

namespace Nimb {

class IComponent;
class JsonWriter;

// What a field holds; it decides the JSON form, the writer call and the editor widget.
enum class FieldKind : std::uint8_t {
  Float,       // float: a JSON number; WriteFloat; float input "%.3f"
  Int,         // std::int32_t: a JSON integer; WriteInt; integer input (step 1, fast step 100)
  Index,       // std::uint32_t: as Int, but a negative value, read or typed, is ignored
  Bool,        // bool: true exactly for JSON true (any other value reads as false, reported); checkbox
  String,      // std::string: a JSON string; WriteString; text input
  Vec2,        // Vec2: [x, y]; WriteVec2; two-float input "%.3f"
  StringList,  // std::vector<std::string>: a string or an array of strings, appended when read;
               // written as an array of strings; no generic widget
  Vec2List,    // std::vector<Vec2>: an array of [x, y], replacing the list when read; written as an
               // array of two-number arrays; panel: a text line, one two-float input " " per
               // point, and the ListButtons
};

// The editor's fixed-step buttons of a Float or Vec2 field.
struct FieldSteps {
  // Float: plus, minus. Vec2: +x, -x, +y, -y. No buttons while the first is null.
  const char* Labels[4] = {nullptr, nullptr, nullptr, nullptr};
  float Step = 0.0f;       // added by a plus button, subtracted by a minus button
  bool InColumns = false;  // a two-column row (plus | minus, or the x pair | the y pair), else stacked
  // Replaces the plain add when set; axis 0 is x (or the Float), 1 is y; sign is +1 or -1.
  std::function<void(IComponent&, int axis, float sign)> Press;
};

// One row of a field table.
struct Field {
  std::string Name;  // the key it is written under; for a field outside files, its member's name
  FieldKind Kind = FieldKind::Float;
  std::function<void*(IComponent&)> Access;  // the member, in a component of the table's class
  std::string ReadKey;                       // read under this key; empty: not read
  bool Written = true;
  bool Cloned = true;
  // Optional saving rules: whether to write the key at all, and the value to write instead of the
  // member's (stored into the temporary of the kind's type that `out` points at).
  std::function<bool(IComponent&)> WrittenIf;
  std::function<void(IComponent&, void* out)> SavedAs;
  // Editor panel.
  std::string Label;         // the widget's label; empty: not in the panel
  bool ShownAsText = false;  // a read-only text line; Label is its printf format (one %f per float)
  std::string Note;          // a text line drawn right after the widget
  FieldSteps Steps;
  // Vec2List: the buttons that append (0, 0) and remove the last point; none while null.
  const char* AddButton = nullptr;
  const char* RemoveButton = nullptr;
};

class FieldTable;

// The fields one Read found and applied (present and well-formed).
class FieldsRead {
 public:
  FieldsRead(const FieldTable& table, std::uint64_t found) : table(&table), found(found) {}
  bool Any() const { return found != 0; }
  // Whether the field named `name` (its Field::Name) was read.
  bool Has(const std::string& name) const;

 private:
  const FieldTable* table;
  std::uint64_t found;  // bit i: field i of the table
};

// The fields of one component class, in the order they are written. Build it with FieldsOf<C>.
class FieldTable {
 public:
  // The most fields a table holds (FieldsRead keeps one bit per field).
  static constexpr std::size_t MaxFields = 64;

  // `member`: the JSON member Write saves the fields under ("Transform", "Animation").
  explicit FieldTable(std::string member) : member(std::move(member)) {}

  const std::vector<Field>& Entries() const { return fields; }
  // The field named `name`, or null.
  const Field* Find(const std::string& name) const;
  std::size_t IndexOf(const std::string& name) const;  // Entries().size() when absent
  // The fields with a read key in reading order, and the fields with a label in panel order.
  std::vector<const Field*> InReadOrder() const { return Ordered(readOrder, true); }
  std::vector<const Field*> InPanelOrder() const { return Ordered(panelOrder, false); }

  // Applies each read key present in `value` through the checked reads of JsonRead: a malformed
  // value is reported and leaves the field as it was. A `value` that is not an object reads nothing.
  FieldsRead Read(IComponent& component, const rapidjson::Value& value) const;
  // WriteKey(member), StartObject(), one writer call per written field in table order,
  // EndObject(); nothing for a table that is not saved.
  void Write(IComponent& component, JsonWriter& writer) const;
  // Copies every cloned field of `from` into `to`, a component of the same class.
  void Copy(IComponent& from, IComponent& to) const;
  // The hook that runs after the editor has drawn the panel (nothing when none is set).
  void FinishPanel(IComponent& component) const {
    if (afterPanel) afterPanel(component);
  }

 protected:
  Field& Last();
  std::vector<std::size_t> Indices(std::initializer_list<const char*> names) const;
  // Stops the program when a SavedAs hook returns another type than its field holds.
  void CheckKind(const Field& field, FieldKind kind) const;

  std::string member;
  bool saved = true;
  std::vector<Field> fields;
  std::vector<std::size_t> readOrder;   // empty: table order
  std::vector<std::size_t> panelOrder;  // empty: table order
  std::function<void(IComponent&)> afterPanel;

 private:
  std::vector<const Field*> Ordered(const std::vector<std::size_t>& order, bool reading) const;
};

namespace FieldKinds {
template <class V>
constexpr FieldKind Of() {
  if constexpr (std::is_same_v<V, float>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<V, std::int32_t>)
    return FieldKind::Int;
  else if constexpr (std::is_same_v<V, std::uint32_t>)
    return FieldKind::Index;
  else if constexpr (std::is_same_v<V, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_same_v<V, std::string>)
    return FieldKind::String;
  else if constexpr (std::is_same_v<V, Vec2>)
    return FieldKind::Vec2;
  else if constexpr (std::is_same_v<V, std::vector<std::string>>)
    return FieldKind::StringList;
  else if constexpr (std::is_same_v<V, std::vector<Vec2>>)
    return FieldKind::Vec2List;
  else
    static_assert(sizeof(V) == 0, "a field table holds float, int32, uint32, bool, string, Vec2 or lists");
}
}  // namespace FieldKinds

// Builds the field table of component class C, one row per Add; the calls after an Add shape that
// row. Hooks take the component as a C.
//
//   static const FieldTable table = FieldsOf<Timer>("Timer")
//       .Add("duration", &Timer::Duration)
//       .Add("IsFinished", &Timer::IsFinished).NotInFiles().Panel("Is Finished");
template <class C>
class FieldsOf : public FieldTable {
 public:
  explicit FieldsOf(std::string member) : FieldTable(std::move(member)) {}

  // A field read and written under `key`. The member may belong to a base class of C.
  template <class B, class V>
  FieldsOf& Add(std::string key, V B::*memberPointer) {
    static_assert(std::is_base_of_v<B, C>, "the member must belong to the table's class");
    Field field;
    field.Name = key;
    field.ReadKey = std::move(key);
    field.Kind = FieldKinds::Of<V>();
    field.Access = [memberPointer](IComponent& component) -> void* {
      return &(static_cast<B&>(static_cast<C&>(component)).*memberPointer);
    };
    fields.push_back(std::move(field));
    return *this;
  }

  // Files: read under another key than the one written.
  FieldsOf& ReadAs(std::string key) {
    return Set([&](Field& f) { f.ReadKey = std::move(key); });
  }
  FieldsOf& NotRead() {
    return Set([](Field& f) { f.ReadKey.clear(); });
  }
  FieldsOf& NotWritten() {
    return Set([](Field& f) { f.Written = false; });
  }
  // Neither read nor written (kept for Clone or the panel only).
  FieldsOf& NotInFiles() { return NotRead().NotWritten(); }
  // Written only when `keep` says so.
  FieldsOf& WrittenIf(std::function<bool(const C&)> keep) {
    return Set([&](Field& f) {
      f.WrittenIf = [keep](IComponent& component) { return keep(static_cast<const C&>(component)); };
    });
  }
  // Written as `saved(component)` instead of the member's value; it returns the field's type.
  template <class F>
  FieldsOf& SavedAs(F saved) {
    using V = std::invoke_result_t<F, const C&>;
    static_assert(!std::is_reference_v<V>, "SavedAs returns a value");
    return Set([&](Field& f) {
      f.SavedAs = [saved](IComponent& component, void* out) {
        *static_cast<V*>(out) = saved(static_cast<const C&>(component));
      };
      CheckKind(f, FieldKinds::Of<V>());
    });
  }
  // Clone leaves it at the new component's default.
  FieldsOf& NotCloned() {
    return Set([](Field& f) { f.Cloned = false; });
  }

  // Editor panel: a widget of the field's kind with this label.
  FieldsOf& Panel(std::string label) {
    return Set([&](Field& f) { f.Label = std::move(label); });
  }
  // Editor panel: a read-only text line; `format` takes the value (one %f per float).
  FieldsOf& Text(std::string format) {
    return Set([&](Field& f) {
      f.Label = std::move(format);
      f.ShownAsText = true;
    });
  }
  // Editor panel: a text line after the widget.
  FieldsOf& Note(std::string text) {
    return Set([&](Field& f) { f.Note = std::move(text); });
  }
  // Editor panel: a plus and a minus button one under the other, or (StepRow) in two columns.
  FieldsOf& Steps(float step, const char* plus, const char* minus) {
    return SetSteps(step, {plus, minus, nullptr, nullptr}, false);
  }
  FieldsOf& StepRow(float step, const char* plus, const char* minus) {
    return SetSteps(step, {plus, minus, nullptr, nullptr}, true);
  }
  // Editor panel, Vec2: "+X" and "-X" in the first column, "+Y" and "-Y" in the second.
  FieldsOf& StepRow(float step, const char* plusX, const char* minusX, const char* plusY,
                    const char* minusY) {
    return SetSteps(step, {plusX, minusX, plusY, minusY}, true);
  }
  // Editor panel, Vec2List: the buttons under the points that append (0, 0) and drop the last.
  FieldsOf& ListButtons(const char* add, const char* remove) {
    return Set([&](Field& f) {
      f.AddButton = add;
      f.RemoveButton = remove;
    });
  }
  // Editor panel: what a step button does instead of adding the step.
  FieldsOf& OnStep(std::function<void(C&, int axis, float sign)> press) {
    return Set([&](Field& f) {
      f.Steps.Press = [press](IComponent& component, int axis, float sign) {
        press(static_cast<C&>(component), axis, sign);
      };
    });
  }

  // The whole table: the order Read visits the keys in, when it differs from the written order
  // (names as in Field::Name; fields left out are not read).
  FieldsOf& ReadOrder(std::initializer_list<const char*> names) {
    readOrder = Indices(names);
    return *this;
  }
  // The order of the panel's widgets, when it differs from the table's (fields left out are not shown).
  FieldsOf& PanelOrder(std::initializer_list<const char*> names) {
    panelOrder = Indices(names);
    return *this;
  }
  // Write writes nothing at all for this component, not even its member.
  FieldsOf& NotSaved() {
    saved = false;
    return *this;
  }
  // Runs after the editor has drawn the panel.
  FieldsOf& AfterPanel(std::function<void(C&)> after) {
    afterPanel = [after](IComponent& component) { after(static_cast<C&>(component)); };
    return *this;
  }

 private:
  template <class F>
  FieldsOf& Set(F&& change) {
    change(Last());
    return *this;
  }
  FieldsOf& SetSteps(float step, std::initializer_list<const char*> labels, bool inColumns) {
    return Set([&](Field& f) {
      std::size_t i = 0;
      for (const char* label : labels) f.Steps.Labels[i++] = label;
      f.Steps.Step = step;
      f.Steps.InColumns = inColumns;
    });
  }
};

}  // namespace Nimb
