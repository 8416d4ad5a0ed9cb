// Built into every program of the sanitizer build. The address sanitizer's tracking of thread
// storage that glibc allocates for dynamically loaded libraries (through __tls_get_addr) misreads
// this glibc's records for the GL driver's libraries, and the leak checker then crashes at exit
// reading a range that is not there, depending on where the libraries happen to lie. Without the
// tracking the leak checker scans the threads' static storage as before; what only a loaded
// library's thread storage holds could at worst be reported, never hidden.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
