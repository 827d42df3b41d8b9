#include "sections.h"

namespace dumpconfig {

namespace {
std::string Meaning(int verdict) {
  switch (verdict) {
    case 0:
      return "available";
    case 1:
      return "driver older than required";
    case -1:
      return "no OpenGL library";
    default:
      return "no rendering context";
  }
}

std::string Version(int major, int minor) { return std::to_string(major) + "." + std::to_string(minor); }
}  // namespace

void AddOpenGL(QORDumpConfig& config, Report& report) {
  int requiredMajor = 0, requiredMinor = 0, foundMajor = 0, foundMinor = 0;
  int verdict = config.CheckOpenGL(requiredMajor, requiredMinor, foundMajor, foundMinor);
  report.Section("opengl", "OpenGL");
  report.Status("check", "OpenGL check", verdict, Meaning(verdict));
  // The versions are known only when a context was made.
  bool known = verdict == 0 || verdict == 1;
  report.Field("required", "Required version", known ? Json(Version(requiredMajor, requiredMinor)) : Json(),
               known ? "" : "-");
  report.Field("found", "Found version", known ? Json(Version(foundMajor, foundMinor)) : Json(),
               known ? "" : "-");
  report.Check("opengl", verdict == 0);
}

}  // namespace dumpconfig
