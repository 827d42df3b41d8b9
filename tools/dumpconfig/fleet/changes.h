// What changed between two reports of a machine: each setting added, removed or changed, and each
// rule whose verdict changed. Both reports are models of the facts (a stored report read back),
// compared value by value in their types, never as the text a writer made of them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/dumpconfig/cli/tolerance.h"
#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/rules/rules.h"

namespace dumpconfig {

enum class ChangeKind { Added, Removed, Changed, Verdict };
const char* ChangeKindName(ChangeKind kind);  // "added", "removed", "changed", "verdict"

struct Change {
  ChangeKind kind;
  std::string setting;  // a verdict's: the rule's label, "processor.count GreaterEquals 8"
  const Fact* fact;     // null for a verdict
  // A side the setting is not on is absent. A verdict's values are its outcomes, as texts.
  Value before, after;
};

// The settings of `after` that are not in `before`, those of `before` not in `after` (each with a
// value on its side), and those of both whose values differ (SameValue), in the order of the
// report.
std::vector<Change> CompareModels(const Model& before, const Model& after,
                                  const std::vector<Tolerance>& tolerances);

// The rules whose outcome differs between the two judgements of one rules file.
std::vector<Change> CompareVerdicts(const Judgement& before, const Judgement& after);

// A side of a change as a person reads it ("8192.000 MiB", "10.0.19045", "none" where the setting
// is not on that side), and as the discovery line writes it (empty where it is not).
std::string ShownSide(const Change& change, const Value& side);
std::string PlainSide(const Value& side);

// {"setting", "change", "before", "after"}, the values as the discovery line writes them, null on
// the side the setting is not on.
nlohmann::ordered_json ChangeJson(const Change& change);

}  // namespace dumpconfig
