#pragma once
// Reads and writes a component's private fields by name. C++ has no run-time reflection, so a
// type lists the fields it opens this way (FieldTable); public fields are not listed, as they
// need no such access. A name the target does not list is a programming error and throws.

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace BW::Utilities {

// What a type opens to ReflectionUtility: its private fields by name, through type-erased access.
class IReflectable {
 public:
  virtual ~IReflectable() = default;
  using Getter = std::function<std::any()>;
  using Setter = std::function<void(const std::any&)>;
  struct Field {
    Getter get;
    Setter set;
  };
  // The fields of the object's own run-time type.
  virtual std::unordered_map<std::string, Field> ReflectedFields() = 0;

 protected:
  template <class V>
  static Field FieldOf(V& member) {
    return {[&member] { return std::any(member); }, [&member](const std::any& v) { member = std::any_cast<V>(v); }};
  }
};

class ReflectionUtility {
 public:
  template <class T>
  static T GetFieldValue(const std::string& fieldName, IReflectable& target) {
    return std::any_cast<T>(Find(fieldName, target).get());
  }
  template <class V>
  static void SetFieldValue(const std::string& fieldName, IReflectable& target, V value) {
    Find(fieldName, target).set(std::any(std::move(value)));
  }

 private:
  static IReflectable::Field Find(const std::string& fieldName, IReflectable& target) {
    auto fields = target.ReflectedFields();
    auto it = fields.find(fieldName);
    if (it == fields.end()) throw std::invalid_argument("no private field named \"" + fieldName + "\"");
    return it->second;
  }
};

}  // namespace BW::Utilities
