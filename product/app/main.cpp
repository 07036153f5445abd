// The executable Vesk. On Linux the command line is already UTF-8: it goes to the start-up
// routine as it is.
#include "product/app/veskMain.h"

int main(int argc, char** argv) {
    return veskMain(argc, argv);
}
