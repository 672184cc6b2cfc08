// Mesa's software GL driver (and the LLVM it compiles shaders with) keeps allocations until the
// process ends without freeing them; the sanitizer build's leak check is about our code, so those
// libraries are left out of it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libglapi\n";
}
