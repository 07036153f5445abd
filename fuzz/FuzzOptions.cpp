// Sanitizer defaults of the fuzz build: a report of UndefinedBehaviorSanitizer ends the run as
// one of AddressSanitizer does, so that libFuzzer keeps the input and a replay fails. (Its
// checks are recoverable by default: they would only print and go on.)

extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
