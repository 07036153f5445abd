// The tests of the main user interface share one application object (the real one: quitting
// writes the settings file) over a HOME of their own, in Italian.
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
