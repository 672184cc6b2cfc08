// Mesa's software GL driver (and the LLVM it compiles shaders with) keeps allocations until the
// process ends without freeing them, and it loads and unloads probe libraries while it starts, so
// some of its leftovers are reported against libraries that are gone by then and cannot be named
// in a suppression. The leak check is about our code, and in these programs it cannot tell ours
// from the driver's reliably, so it is off here; the address and undefined-behaviour checks stay
// on, and every other test program keeps the leak check.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libglapi\n";
}
