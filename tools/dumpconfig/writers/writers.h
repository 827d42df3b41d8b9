// The writers of the report, each walking the declared table over one model of the facts (and the
// requirement verdicts, when rules were judged): the text report, the JSON document and the
// one-line discovery output of --flat.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/rules/rules.h"

namespace dumpconfig {

void WriteText(const Model& model, const Judgement* judgement, std::ostream& out);
void WriteJson(const Model& model, const Judgement* judgement, std::ostream& out);
// The same document as a value, for a document that holds many reports.
nlohmann::ordered_json ReportDocument(const Model& model, const Judgement* judgement);
// Every setting the machine reports, name to value, as one line of compact JSON.
void WriteFlat(const Model& model, std::ostream& out);
// A value as that line writes it: numbers and booleans as themselves, versions and dates (ISO 8601
// UTC) as texts, null for none.
nlohmann::ordered_json FlatValue(const Value& value);

}  // namespace dumpconfig
