#include "graphics/opengl_library.h"

#include "platform/entry_point.h"

namespace qor {

namespace {
template <typename Entry>
bool Take(HMODULE library, const char* name, Entry* entry) {
  *entry = EntryPoint<Entry>(library, name);
  return *entry != nullptr;
}
}  // namespace

OpenGLLibrary::OpenGLLibrary() : _Library(LoadLibraryW(QOR_W("opengl32"))) {
  HMODULE library = _Library.Get();
  _Usable = library != nullptr && Take(library, "wglCreateContext", &_CreateContext) &&
            Take(library, "wglMakeCurrent", &_MakeCurrent) &&
            Take(library, "wglDeleteContext", &_DeleteContext) && Take(library, "glGetString", &_GetString) &&
            Take(library, "glViewport", &_Viewport);
}

}  // namespace qor
