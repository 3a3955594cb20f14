// Linked into the test programs that draw with OpenGL or open windows.
// Mesa's software renderer, the LLVM it compiles shaders with, and the font
// and window libraries are not built with the sanitizers: their own threads
// and caches are not ours to check.
extern "C" const char* __tsan_default_suppressions()
{
  return "race:swrast_dri.so\n"
         "race:libLLVM\n"
         "deadlock:libLLVM\n"
         "deadlock:libgcc_s.so\n"
         "race:libSDL2\n"
         "race:libX11.so\n";
}

extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\n"
         "leak:libX11.so\n"
         "leak:libSDL2\n"
         "leak:libdbus-1.so\n"
         "leak:swrast_dri.so\n";
}
