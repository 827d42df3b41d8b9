// The writers of one machine's report, as the table of forms (cli/forms.h) names them.
#include "tools/dumpconfig/cli/forms.h"

#include "tools/dumpconfig/fleet/fleet_writers.h"
#include "tools/dumpconfig/writers/writers.h"

namespace dumpconfig {

void WriteMachineText(const MachineReport& report, std::ostream& out) {
  WriteText(report.model, report.judgement, out);
}

void WriteMachineJson(const MachineReport& report, std::ostream& out) {
  WriteJson(report.model, report.judgement, out);
}

void WriteMachineFlat(const MachineReport& report, std::ostream& out) { WriteFlat(report.model, out); }

void WriteMachineCsv(const MachineReport& report, std::ostream& out) {
  if (report.header) WriteCsvHeader(report.rules, out);
  WriteCsvRow(report.model, report.judgement, out);
}

void WriteMachineXlsx(const MachineReport& report, std::ostream& out) {
  const std::vector<CsvField> row = CsvFields(report.model, report.judgement);
  WriteXlsxRows(report.rules, {&row}, out);
}

void WriteMachinePrometheus(const MachineReport& report, std::ostream& out) {
  WritePrometheus(report.model, report.judgement, out);
}

}  // namespace dumpconfig
