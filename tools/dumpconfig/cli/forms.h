// The forms of the report, declared once: the parser, the help and the dispatches (the report of
// this machine, the merge of many, the diff of two) walk this table. A form is one row of it.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "tools/dumpconfig/facts/model.h"

namespace dumpconfig {

struct RulesFile;  // rules/rules.h
struct Judgement;
struct FleetView;  // fleet/merge.cpp: the merged machines, as the fleet's forms take them
struct DiffView;   // fleet/diff.cpp: two reports of a machine and what changed between them

// One machine's report as its form's writer takes it.
struct MachineReport {
  const Model& model;
  const RulesFile* rules;      // the rules judged, or null
  const Judgement* judgement;  // their verdicts, or null
  bool header;                 // a CSV's header line first
};

using MachineWriter = void (*)(const MachineReport& report, std::ostream& out);
using FleetWriter = void (*)(const FleetView& fleet, std::ostream& out, std::ostream& err);
using DiffWriter = void (*)(const DiffView& diff, std::ostream& out);

// How the form's lines end on stdout: as the system's text streams end them, or as the form
// writes them (CRLF in CSV, LF in the Prometheus format, on Windows too).
enum class LineEnds { System, Kept };

struct ReportForm {
  const char* name;         // as --format names it
  const char* description;  // in the words of the help: "csv (a header line and a row)"
  LineEnds lineEnds;
  MachineWriter machine;
  FleetWriter fleet;  // null: merge does not write this form
  DiffWriter diff;    // null: diff does not write this form
};

extern const std::vector<ReportForm> kForms;  // text, the default, first

// The form of a name, in any case; null for none.
const ReportForm* FindForm(std::string_view name);

// The writers the table names: of one machine (command/forms.cpp) and of the fleet (fleet/merge.cpp).
void WriteMachineText(const MachineReport& report, std::ostream& out);
void WriteMachineJson(const MachineReport& report, std::ostream& out);
void WriteMachineFlat(const MachineReport& report, std::ostream& out);
void WriteMachineCsv(const MachineReport& report, std::ostream& out);
void WriteMachinePrometheus(const MachineReport& report, std::ostream& out);
void WriteMachineXlsx(const MachineReport& report, std::ostream& out);
void WriteFleetText(const FleetView& fleet, std::ostream& out, std::ostream& err);
void WriteFleetJson(const FleetView& fleet, std::ostream& out, std::ostream& err);
void WriteFleetCsv(const FleetView& fleet, std::ostream& out, std::ostream& err);
void WriteFleetXlsx(const FleetView& fleet, std::ostream& out, std::ostream& err);
void WriteDiffText(const DiffView& diff, std::ostream& out);
void WriteDiffJson(const DiffView& diff, std::ostream& out);
void WriteDiffCsv(const DiffView& diff, std::ostream& out);

}  // namespace dumpconfig
