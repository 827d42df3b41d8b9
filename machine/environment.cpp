// The environment listing of the process, as one string.
#include <utility>

#include "QORDumpConfig.h"
#include "QORSysEnv.h"

// The manager goes before the working string, and the list always holds exactly one string.
QORListValQORUnicodeString QORDumpConfig::GetRegistryVariables() {
  QORListValQORUnicodeString variables;
  QORUnicodeString listing;
  QORSysEnvManager manager;
  if (QORSysEnv* environment = manager.GetMainEnv()) environment->List(listing, QORSysEnv::NameValuePairs);
  variables.Append(std::move(listing));
  return variables;
}
