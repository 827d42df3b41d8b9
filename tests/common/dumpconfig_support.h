// Reading dumpconfig's documents back in tests: the value a setting has in the JSON document.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/dumpconfig/facts/facts.h"

namespace dumpconfig_test {

// The JSON value of a setting (a date by its ISO text), or null when the document has no such key.
inline const nlohmann::json* Locate(const nlohmann::json& document, const std::string& name) {
  std::optional<dumpconfig::SettingRef> ref = dumpconfig::ResolveSettingName(name);
  if (!ref || !document.contains(ref->section->key)) return nullptr;
  const nlohmann::json* object = &document[ref->section->key];
  if (ref->table != nullptr) {
    const nlohmann::json& rows = *ref->table->key != 0 ? (*object)[ref->table->key] : *object;
    object = nullptr;
    for (std::size_t at = 0; at < rows.size(); ++at) {
      const bool named = ref->table->rowKey != nullptr ? rows[at][ref->table->rowKey] == ref->row
                                                       : std::to_string(at) == ref->row;
      if (named) object = &rows[at];
    }
    if (object == nullptr) return nullptr;
  }
  const std::string key =
      std::string(ref->fact->key) + (ref->fact->type == dumpconfig::DataType::DateTime ? "_iso" : "");
  return object->contains(key) ? &(*object)[key] : nullptr;
}

}  // namespace dumpconfig_test
