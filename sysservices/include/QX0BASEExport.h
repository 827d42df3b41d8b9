// Export and import of the QX0BASE library's symbols.
#pragma once

#if defined(_WIN32)
#if defined(QX0BASE_BUILD)
#define QX0BASE_API __declspec(dllexport)
#else
#define QX0BASE_API __declspec(dllimport)
#endif
#else
#define QX0BASE_API __attribute__((visibility("default")))
#endif
