// What the address sanitizer starts with in the sanitized programs, under whatever ASAN_OPTIONS
// the environment adds. Its watch on __tls_get_addr takes a thread-local block that happens to
// start a header's width into a page for an old C library's header, reads a bogus range from
// before it, and the leak check then faults while it walks the threads at exit, reporting no
// leak at all; whether a block lands there is the allocator's chance, so the fault comes and goes
// with unrelated changes. The program's own thread-locals are in its static block, which the
// check still scans; only the blocks of libraries opened at run time (the GL driver's) go
// unscanned.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
