// A stored report of any bytes, read as dumpconfig merge reads one, and when it reads, written
// again by every writer of one machine.
#include "tools/dumpconfig/fleet/stored_report.h"

#include <sstream>

#include "tools/dumpconfig/fleet/fleet_writers.h"
#include "tools/dumpconfig/fleet/report_files.h"
#include "tools/dumpconfig/writers/writers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  dumpconfig::JsonTree document;
  dumpconfig::Model model;
  if (dumpconfig::ParseReport(bytes, "fuzz.json", dumpconfig::kSchema, document, model.header)) return 0;
  if (!dumpconfig::ReadStoredReport(document, model).empty()) return 0;
  std::ostringstream out;
  dumpconfig::WriteText(model, nullptr, out);
  dumpconfig::WriteJson(model, nullptr, out);
  dumpconfig::WriteFlat(model, out);
  dumpconfig::WriteCsvRow(model, nullptr, out);
  dumpconfig::WritePrometheus(model, nullptr, out);
  return 0;
}
