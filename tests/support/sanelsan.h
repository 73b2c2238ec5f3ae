#pragma once
// The scanner library's virtual test backend keeps a read buffer per scan
// that it never frees; the leak checker of the sanitizer build is told so.
// Include from exactly one source file of a test program.

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libsane-test\n"; }
