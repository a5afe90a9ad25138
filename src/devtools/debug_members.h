#pragma once
// The marks by which a behaviour shows members to the developer panel, and the registry of named
// global values that the console's "ggv" command reads.
//
// A behaviour (a CachedReferences) overrides DescribeDebugMembers and marks what it wants live:
//   DebugField      watched: the panel's variables list shows the value and follows it;
//   ConsoleField    editable: the actions window shows an editor that writes the value back;
//   ConsoleFunction callable: the actions window shows a button that calls it.
// The panel asks every live behaviour of the loaded scenes when it builds its lists, so members
// are found in the live scene without any registration. A field is a getter and a setter of one
// value kind (int, float, text, bool, 2- or 3-component vector); the kind is fixed by the value it
// first reads. Marking a plain member by address is the short form.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace Velmo {

using DebugValue = std::variant<int, float, std::string, bool, platform::Vector3, platform::Vector2>;

// The kind of a value: 0 int, 1 float, 2 text, 3 bool, 4 three-component vector, 5 two-component
// vector (the panel's row types).
inline int KindOf(const DebugValue& v) { return static_cast<int>(v.index()); }
std::string ToText(const DebugValue& v);

class DebugMembers {
 public:
  enum class Mark { DebugField, ConsoleField, ConsoleFunction };

  struct Field {
    std::string name;
    Mark mark = Mark::DebugField;
    std::function<DebugValue()> get;
    std::function<void(const DebugValue&)> set;  // empty for a watched-only field
    int Kind() const { return get ? KindOf(get()) : -1; }
  };
  struct Function {
    std::string name;
    std::function<void()> call;
  };

  // Marks a member by address (the behaviour outlives the panel's rows: rows are rebuilt with
  // the scene). `onEdited` runs after the panel writes a new value.
  template <class T>
  void DebugField(std::string name, T* member) {
    fields_.push_back({std::move(name), Mark::DebugField, [member] { return DebugValue(*member); }, {}});
  }
  template <class T>
  void ConsoleField(std::string name, T* member, std::function<void()> onEdited = {}) {
    fields_.push_back({std::move(name), Mark::ConsoleField, [member] { return DebugValue(*member); },
                       [member, onEdited](const DebugValue& v) {
                         if (const T* value = std::get_if<T>(&v)) {
                           *member = *value;
                           if (onEdited) onEdited();
                         }
                       }});
  }
  // The general forms: a value reached through a getter (and, to edit it, a setter).
  void DebugField(std::string name, std::function<DebugValue()> get);
  void ConsoleField(std::string name, std::function<DebugValue()> get, std::function<void(const DebugValue&)> set);
  void ConsoleFunction(std::string name, std::function<void()> call);

  const std::vector<Field>& fields() const { return fields_; }
  const std::vector<Function>& functions() const { return functions_; }

 private:
  std::vector<Field> fields_;
  std::vector<Function> functions_;
};

// Named global values for "ggv <type>": each type name lists its values by name. Register once
// (at start); the values are read when the command runs.
class GlobalValues {
 public:
  using Getter = std::function<std::string()>;
  static void Register(std::string_view typeName, std::string_view valueName, Getter get);
  // The values of a type in registration order as (name, value); empty for an unknown type.
  static std::vector<std::pair<std::string, std::string>> Read(std::string_view typeName);
  static bool HasType(std::string_view typeName);
  static void Clear();  // tests
};

}  // namespace Velmo
