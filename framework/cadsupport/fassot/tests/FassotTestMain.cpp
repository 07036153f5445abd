// The Fassot tests run inside the real application object (the settings folder lies under a
// fresh HOME), made once for the whole program.
#include "framework/gui/shell/iApplication.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("LANG", "it");
    iPluginInfoData info{"Vesk", "1.0.4", "Modellazione e calcolo paratie", "Tovask", "https://vesk.example"};
    iApplication application(argc, argv, &info);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
