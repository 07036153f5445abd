// Writes one dump of SolveDumps.h: [--nodes MM] --dump FILE | --dump-wet FILE | --dump-slopes FILE.

#include "SolveDumps.h"

#include <iostream>

int main(int argc, char** argv) {
    const int status = solve_dumps::dumpMain(argc, argv);
    if (status >= 0)
        return status;
    std::cerr
        << "usage: dastel_solve_dumps [--nodes MM] --dump FILE | --dump-wet FILE | --dump-slopes FILE\n";
    return 2;
}
