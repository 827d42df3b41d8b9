// The code of a DLL whose only content that matters is its version resource.
extern "C" __declspec(dllexport) int QorVersionedDll() { return 1; }
