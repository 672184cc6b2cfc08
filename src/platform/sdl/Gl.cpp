/*
 * Fills the GL function table by expanding the function list into one lookup per row, stopping at
 * the first missing name, and owns the single shared table.
 */
#include "platform/sdl/Gl.h"

bool GlApi::Load(void* (*getProc)(const char*), const char** missing) {
#define FERRO_GL_LOAD(type, name)                                  \
  name = reinterpret_cast<type>(getProc("gl" #name));             \
  if (!name) {                                                     \
    if (missing) *missing = "gl" #name;                            \
    return false;                                                  \
  }
  FERRO_GL_FUNCTIONS(FERRO_GL_LOAD)
#undef FERRO_GL_LOAD
  return true;
}

GlApi& gl() {
  static GlApi api;
  return api;
}
