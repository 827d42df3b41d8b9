#include "platform/sim/messages.h"

#include "platform/sim/win32/errors.h"

namespace sim {

// A few of the system's texts, with the line break they end in; two carry inserts.
Messages::Messages()
    : systemTexts{
          {ERROR_INVALID_FUNCTION, u"Incorrect function.\r\n"},
          {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified.\r\n"},
          {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified.\r\n"},
          {ERROR_ACCESS_DENIED, u"Access is denied.\r\n"},
          {ERROR_INVALID_HANDLE, u"The handle is invalid.\r\n"},
          {ERROR_INVALID_PARAMETER, u"The parameter is incorrect.\r\n"},
          {129, u"The %1 application cannot be run in Win32 mode.\r\n"},
          {193, u"%1 is not a valid Win32 application.\r\n"},
      } {}

}  // namespace sim
