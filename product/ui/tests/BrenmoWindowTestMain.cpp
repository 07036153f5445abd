// The product window's tests share one application object over a HOME of their own, in Italian,
// with the facade's name, version and project extension set before any window is built, as the
// launcher does.
#include "framework/gui/shell/iApplication.h"
#include "framework/mainui/Sarnet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("LANG", "it");
    iPluginInfoData info{"Vesk", "1.0.4", "Modellazione e calcolo paratie", "Tovask", "https://vesk.example"};
    iApplication application(argc, argv, &info);
    Sarnet::setAppName("Vesk");
    Sarnet::setAppVersion("1.0.4");
    Sarnet::setHandledFileExtension("vsk");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
