#include <string>

#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

namespace {
// A driver may answer any numbers; a negative one makes no version.
Reading VersionReading(int major, int minor) {
  const std::string text = std::to_string(major) + "." + std::to_string(minor);
  if (std::optional<Version> version = ParseVersion(text)) return Reading{*version, ""};
  return Reading{Absent{}, "unknown (not a version: " + text + ")"};
}
}  // namespace

void GatherOpenGL(GatherContext& context, SectionValues& opengl) {
  QORDumpConfig& config = context.Module();
  int requiredMajor = QOROpenGLCheck::RequiredMajor, requiredMinor = QOROpenGLCheck::RequiredMinor;
  int foundMajor = 0, foundMinor = 0;
  const int verdict = config.CheckOpenGL(requiredMajor, requiredMinor, foundMajor, foundMinor);
  opengl.Fact("check") = StatusReading(QOROpenGLCheck::Statuses, verdict);
  // The check writes the versions only when it made a context; the requirement holds anyway.
  opengl.Fact("required") = VersionReading(requiredMajor, requiredMinor);
  const bool read = verdict == QOROpenGLCheck::Available || verdict == QOROpenGLCheck::Older;
  opengl.Fact("found") = read ? VersionReading(foundMajor, foundMinor)
                              : Reading{Absent{}, "none (" + opengl.Fact("check").remark + ")"};
}

}  // namespace dumpconfig
