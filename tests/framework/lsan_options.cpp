// The project's leak suppressions (third-party libraries only) for these test binaries even
// when they run without the test environment's LSAN_OPTIONS; that variable still wins.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "suppressions=" SCRIV_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
