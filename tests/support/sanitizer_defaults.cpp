// The options of the run-time checkers that a test program is built with (CORVANE_SANITIZE): the
// checkers ask for them at start, before the environment's *SAN_OPTIONS, which still override.
extern "C" {

// Full stacks at every allocation, so that a leak inside a system library is known as such even
// when that library keeps no frame pointers.
const char* __asan_default_options() {
  return "detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:"
         "fast_unwind_on_malloc=0";
}

const char* __lsan_default_options() {
  return "suppressions=" CORVANE_SUPPRESSIONS_DIR "lsan-suppressions.txt";
}

const char* __ubsan_default_options() {
  return "print_stacktrace=1";
}

const char* __tsan_default_options() {
  return "halt_on_error=1:second_deadlock_stack=1:suppressions=" CORVANE_SUPPRESSIONS_DIR
         "tsan-suppressions.txt";
}
}
