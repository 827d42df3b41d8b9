// QORSysEnvManager and QORSysEnv: the process environment.
#pragma once

#include <memory>

#include "QORUnicodeString.h"
#include "QX0BASEExport.h"

class QX0BASE_API QORSysEnv {
 public:
  enum Value {
    Names = 0,           // one NAME per line
    Values = 1,          // one value per line
    NameValuePairs = 2,  // one NAME=value per line
  };

  // Writes the listing of the process environment, each line ending in "\n", into `listing`
  // (replacing its content). Entries whose name starts with '=' (per-drive directories) are
  // not variables and are left out; an environment that cannot be read lists as empty.
  void List(QORUnicodeString& listing, Value kind);
};

class QX0BASE_API QORSysEnvManager {
 public:
  QORSysEnvManager();
  ~QORSysEnvManager();
  QORSysEnvManager(const QORSysEnvManager&) = delete;
  QORSysEnvManager& operator=(const QORSysEnvManager&) = delete;

  // The environment of this process, owned by the manager; never null.
  QORSysEnv* GetMainEnv();

 private:
  std::unique_ptr<QORSysEnv> _Main;
};
