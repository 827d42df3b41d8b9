#include "tools/dumpconfig/cli/forms.h"

#include "tools/dumpconfig/text/text.h"

namespace dumpconfig {

const std::vector<ReportForm> kForms = {
    {"text", "text", LineEnds::System, WriteMachineText, WriteFleetText},
    {"json", "json", LineEnds::System, WriteMachineJson, WriteFleetJson},
    {"flat", "flat (one line of JSON)", LineEnds::System, WriteMachineFlat, nullptr},
    {"csv", "csv (a header line and a row)", LineEnds::Kept, WriteMachineCsv, WriteFleetCsv},
    {"prometheus", "prometheus (the text exposition format)", LineEnds::Kept, WriteMachinePrometheus,
     nullptr},
    {"xlsx", "xlsx (the CSV's columns as a workbook of typed cells)", LineEnds::Kept, WriteMachineXlsx,
     WriteFleetXlsx},
};

const ReportForm* FindForm(std::string_view name) {
  for (const ReportForm& form : kForms)
    if (SameIgnoringCase(name, form.name)) return &form;
  return nullptr;
}

}  // namespace dumpconfig
