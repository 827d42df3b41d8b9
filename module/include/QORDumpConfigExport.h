// Export and import of the QORDumpConfig module's symbols.
#pragma once

#if defined(_WIN32)
#if defined(QORDUMPCONFIG_BUILD)
#define QORDUMPCONFIG_API __declspec(dllexport)
#else
#define QORDUMPCONFIG_API __declspec(dllimport)
#endif
#else
#define QORDUMPCONFIG_API __attribute__((visibility("default")))
#endif
