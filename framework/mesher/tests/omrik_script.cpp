// Tests-only program: runs one script through the interpreter, as "include" would, and prints
// what the library prints. --host-locale first sets the locale from the environment, as a host
// program may; --check-locale prints the decimal point of that locale and ends.

#include "framework/mesher/language/Interpreter.h"

#include <clocale>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--check-locale") == 0) {
        std::setlocale(LC_ALL, "");
        std::printf("%s\n", std::localeconv()->decimal_point);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--host-locale") == 0) {
        if (!std::setlocale(LC_ALL, "")) {
            std::fprintf(stderr, "omrik_script: the locale of the environment is not available\n");
            return 2;
        }
        first = 2;
    }
    if (argc != first + 1) {
        std::fprintf(stderr, "usage: omrik_script [--host-locale] <script file>\n");
        return 2;
    }
    omrik::include_handler(argv[first]);
    std::fflush(stdout);
    return 0;
}
