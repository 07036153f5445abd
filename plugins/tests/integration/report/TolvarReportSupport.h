#pragma once
// What the report tests share: a report context over a headless RTF document, with the shipped
// templates (bin/docs/it/ of the build) or the tests' own fixtures (fixtures/ beside them), and
// the text of the saved document as unrtf reads it.

#include "plugins/Tolvar/report/pReportContext.h"
#include "plugins/tests/integration/report/TolvarReportDocument.h"

#include "framework/reports/ter/TerDocument.h"
#include "framework/reports/ter/tests/RtfTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace tolvar_test {

// The folder the build copies the templates into, ending in "/".
inline std::string shippedDocs() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")).toStdString() + "/bin/docs/it/";
}

// The templates folder beside the test executable, ending in "/": where the report builder
// looks for its docs, as it does beside the program.
inline QString applicationDocs() {
    return QCoreApplication::applicationDirPath() + "/docs/";
}

// The shipped templates copied to <application folder>/docs/it/, once per process: every test
// that builds a report through the builder's own choice of folder makes its copy, so that none
// depends on another test having run before it.
inline void copyShippedTemplates() {
    static bool done = false;
    if (done)
        return;
    const QString shipped = QString::fromStdString(shippedDocs());
    const QString target = applicationDocs() + "it/";
    QDir(applicationDocs()).removeRecursively();
    QDir().mkpath(target);
    for (const QString& name : QDir(shipped).entryList({"*.rtf"}, QDir::Files))
        QFile::copy(shipped + name, target + name);
    done = true;
}

// The report tests' own fixture files, ending in "/".
inline std::string reportFixtures() {
    return QString::fromLocal8Bit(qgetenv("VESK_SOURCE_DIR")).toStdString() +
           "/plugins/tests/integration/report/fixtures/";
}

// The report document with a context whose manager edits `doc`.
class ReportTest : public ReportDocument {
protected:
    ReportTest() {
        context.manager->setControlHandle(&doc);
        context.docsFolder = shippedDocs();
    }

    // Loads a file as the master (a shipped template when the name has no folder).
    void load(const std::string& name) {
        const std::string path = name.find('/') == std::string::npos ? shippedDocs() + name : name;
        ASSERT_TRUE(context.manager->loadMasterTemplate(path)) << path << ": " << doc.lastError();
    }

    // Saves the document and returns the text unrtf reads from it (white space made single
    // blanks).
    QString text() {
        const QString path = dir.filePath("report.rtf");
        EXPECT_TRUE(context.manager->saveTo(path.toLocal8Bit().constData()));
        return rtftools::unrtfText(path);
    }

    ter::TerDocument doc;
    pReportContext context;
    QTemporaryDir dir;
};

// True when `word` occurs in `text` with no letter, digit or '_' on either side.
inline bool hasWholeWord(const QString& text, const QString& word) {
    for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        auto part = [](QChar c) { return c.isLetterOrNumber() || c == '_'; };
        const bool before = at > 0 && part(text[at - 1]);
        const int end = at + word.size();
        const bool after = end < text.size() && part(text[end]);
        if (!before && !after)
            return true;
    }
    return false;
}

// The texts appear in `text` in this order.
inline ::testing::AssertionResult inOrder(const QString& text, const QStringList& parts) {
    int from = 0;
    for (const QString& p : parts) {
        const int at = text.indexOf(p, from);
        if (at < 0)
            return ::testing::AssertionFailure() << "\"" << p.toStdString() << "\" not found after position "
                                                 << from << " in: " << text.toStdString();
        from = at + p.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace tolvar_test
