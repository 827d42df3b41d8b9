// A stored report, the JSON document that dumpconfig --json or --output wrote, read back into the
// model of the facts, so that a merge judges and writes it as dumpconfig would have on the machine.
#pragma once

#include <string>

#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/fleet/report_files.h"

namespace dumpconfig {

// Fills the sections of `model` from `document` (its header is the report object, read with the
// file). Returns an empty text, or what does not fit the declared table ("memory.found_bytes is
// not a whole number"); keys the table does not declare are passed over.
std::string ReadStoredReport(const JsonTree& document, Model& model);

}  // namespace dumpconfig
