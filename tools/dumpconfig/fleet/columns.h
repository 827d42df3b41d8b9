// The settings every report has, whatever the machine: the facts of the sections, in the CSV's
// declared order (kCsvColumns, which only grows at its end), without the rows of tables (DLLs,
// adapters, variables, files), whose number varies from machine to machine. CSV, the fleet's
// tables and its page show these, so that rows of any machines line up under one header.
#pragma once

#include <string>
#include <vector>

#include "tools/dumpconfig/facts/model.h"

namespace dumpconfig {

struct Column {
  std::string name;  // the setting's name, "memory.physical_mib"
  const Section* section;
  const Fact* fact;
  std::size_t sectionIndex;
  std::size_t factIndex;
};

const std::vector<Column>& FixedColumns();

// The column's reading in a model (absent when the section was not reported).
const Reading& ReadingOf(const Model& model, const Column& column);
// The value as the discovery line writes it; empty when absent.
std::string CellText(const Reading& reading);

}  // namespace dumpconfig
