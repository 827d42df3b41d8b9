#include "tools/dumpconfig/cli/forms.h"

#include "tools/dumpconfig/text/text.h"

namespace dumpconfig {

const std::vector<ReportForm> kForms = {
    {"text", "text", LineEnds::System, WriteMachineText, WriteFleetText, WriteDiffText},
    {"json", "json", LineEnds::System, WriteMachineJson, WriteFleetJson, WriteDiffJson},
    {"flat", "flat (one line of JSON)", LineEnds::System, WriteMachineFlat, nullptr, nullptr},
    {"csv", "csv (a header line and a row)", LineEnds::Kept, WriteMachineCsv, WriteFleetCsv, WriteDiffCsv},
    {"prometheus", "prometheus (the text exposition format)", LineEnds::Kept, WriteMachinePrometheus, nullptr,
     nullptr},
    {"xlsx", "xlsx (the CSV's columns as a workbook of typed cells)", LineEnds::Kept, WriteMachineXlsx,
     WriteFleetXlsx, nullptr},
};

const ReportForm* FindForm(std::string_view name) {
  for (const ReportForm& form : kForms)
    if (SameIgnoringCase(name, form.name)) return &form;
  return nullptr;
}

}  // namespace dumpconfig
