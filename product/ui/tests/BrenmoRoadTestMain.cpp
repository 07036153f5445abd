// The road from the start-up objects to an edited, saved project builds the application object
// itself, in the launcher's order; here only the environment is set: a HOME and a temporary
// folder of their own, in Italian.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QTemporaryDir home;
    QTemporaryDir temp;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("TEMP", QFile::encodeName(temp.path()));
    qputenv("LANG", "it");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
