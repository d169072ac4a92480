// Options of the thread sanitizer for the test binary, read by its runtime
// at start: the tests of an impossible allocation (more memory than the
// machine can address) need the allocator to return null as malloc does,
// not end the program.

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "allocator_may_return_null=1"; }
#endif
