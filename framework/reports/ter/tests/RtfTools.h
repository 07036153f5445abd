#pragma once
// Outside RTF readers for the tests: unrtf and LibreOffice, found on PATH or failing loudly.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace rtftools {

inline QByteArray run(const QString& program, const QStringList& args, int timeoutMs = 120000) {
    const QString found = QStandardPaths::findExecutable(program);
    EXPECT_FALSE(found.isEmpty()) << program.toStdString() << " is not installed (scripts/install-deps.sh)";
    if (found.isEmpty()) return {};
    QProcess p;
    p.start(found, args);
    EXPECT_TRUE(p.waitForFinished(timeoutMs)) << program.toStdString() << " did not finish";
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The text unrtf reads from an RTF file, without its "###" comment lines and rule, with every
// run of white space made one blank (unrtf lays tables and tabs out as white space).
inline QString unrtfText(const QString& path) {
    const QString all = QString::fromLatin1(run("unrtf", {"--text", path}));
    QStringList kept;
    for (const QString& line : all.split('\n')) {
        if (line.startsWith("###") || line == "-----------------") continue;
        kept << line;
    }
    return kept.join('\n').simplified();
}

// Converts the files with LibreOffice into outdir and returns the paths of the results.
inline QStringList convert(const QStringList& paths, const QString& format, const QString& outdir) {
    QTemporaryDir profile;
    QStringList args{"-env:UserInstallation=file://" + profile.path(), "--headless", "--convert-to", format,
                     "--outdir", outdir};
    args << paths;
    run("soffice", args, 240000);
    QStringList out;
    const QString extension = format.section(':', 0, 0);
    for (const QString& p : paths) out << QDir(outdir).filePath(QFileInfo(p).completeBaseName() + "." + extension);
    return out;
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline QString fixture(const char* folder, const char* name) {
    return QString::fromLocal8Bit(qgetenv("VESK_SOURCE_DIR")) + "/" + folder + "/" + name;
}

}  // namespace rtftools
