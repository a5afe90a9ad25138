/*
 * Turns debug values into text, collects the fields and functions a behaviour marks, and keeps one
 * process-wide registry of named getters. Registry access goes through a single mutex, but getters
 * run only after it is released, on a copy of the list.
 */
#include "devtools/debug_members.h"

#include <map>
#include <mutex>
#include <sstream>

namespace Velmo {

// Picks the overload for the alternative the variant holds, so a new DebugValue type needs its own
// here. Floats go through a stream because std::to_string would print 0.5 as 0.500000.
std::string ToText(const DebugValue& v) {
  struct Visitor {
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      std::ostringstream out;
      out << f;
      return out.str();
    }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(const platform::Vector3& p) const {
      std::ostringstream out;
      out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
      return out.str();
    }
    std::string operator()(const platform::Vector2& p) const {
      std::ostringstream out;
      out << "(" << p.x << ", " << p.y << ")";
      return out.str();
    }
  };
  return std::visit(Visitor{}, v);
}

void DebugMembers::DebugField(std::string name, std::function<DebugValue()> get) {
  // The empty setter is what marks the field as watched only.
  fields_.push_back({std::move(name), Mark::DebugField, std::move(get), {}});
}

void DebugMembers::ConsoleField(std::string name, std::function<DebugValue()> get,
                                std::function<void(const DebugValue&)> set) {
  fields_.push_back({std::move(name), Mark::ConsoleField, std::move(get), std::move(set)});
}

void DebugMembers::ConsoleFunction(std::string name, std::function<void()> call) {
  functions_.push_back({std::move(name), std::move(call)});
}

namespace {
// The transparent std::less<> lets find take a string_view without building a string. Values sit
// in a vector, not a map, to keep their order.
struct Registry {
  std::mutex mutex;
  // Type name → values in registration order.
  std::map<std::string, std::vector<std::pair<std::string, GlobalValues::Getter>>, std::less<>> types;
};
Registry& TheRegistry() {
  // Created on first use, so registering works even during static initialisation.
  static Registry registry;
  return registry;
}
}  // namespace

// Copies both names, so the caller's strings need not outlive the call. A replaced getter keeps
// its place in the list.
void GlobalValues::Register(std::string_view typeName, std::string_view valueName, Getter get) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto& values = r.types[std::string(typeName)];
  for (auto& [name, getter] : values)
    if (name == valueName) {
      getter = std::move(get);  // registering again replaces
      return;
    }
  values.emplace_back(std::string(valueName), std::move(get));
}

std::vector<std::pair<std::string, std::string>> GlobalValues::Read(std::string_view typeName) {
  std::vector<std::pair<std::string, Getter>> values;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.types.find(typeName);
    if (it == r.types.end()) return {};
    values = it->second;
  }
  // Read outside the lock: a getter may log (and a log listener may read the registry).
  std::vector<std::pair<std::string, std::string>> out;
  // An empty getter yields empty text, since calling an empty std::function would throw.
  for (const auto& [name, get] : values) out.emplace_back(name, get ? get() : std::string());
  return out;
}

// Read returns an empty list for an unknown type; this tells whether the name is registered
// without running a getter.
bool GlobalValues::HasType(std::string_view typeName) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.types.find(typeName) != r.types.end();
}

void GlobalValues::Clear() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.types.clear();
}

}  // namespace Velmo
