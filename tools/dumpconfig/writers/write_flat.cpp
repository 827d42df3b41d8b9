#include <nlohmann/json.hpp>

#include "tools/dumpconfig/writers/writers.h"

namespace dumpconfig {

namespace {
struct Flat {
  nlohmann::ordered_json operator()(const Absent&) const { return nullptr; }
  nlohmann::ordered_json operator()(bool value) const { return value; }
  nlohmann::ordered_json operator()(std::int64_t value) const { return value; }
  nlohmann::ordered_json operator()(double value) const { return value; }
  nlohmann::ordered_json operator()(const std::string& value) const { return value; }
  nlohmann::ordered_json operator()(DateTime value) const { return IsoText(value); }
  nlohmann::ordered_json operator()(const Version& value) const { return value.text; }
};
}  // namespace

nlohmann::ordered_json FlatValue(const Value& value) { return std::visit(Flat{}, value); }

// A setting the machine cannot report is left out, as the fleet manager expects.
void WriteFlat(const Model& model, std::ostream& out) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  for (const Setting& setting : Settings(model))
    if (!IsAbsent(setting.reading->value)) line[setting.name] = FlatValue(setting.reading->value);
  out << line.dump() << "\n";
}

}  // namespace dumpconfig
