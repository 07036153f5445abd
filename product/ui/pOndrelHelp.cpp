/*
 * Builds the local-file URLs of the three help documents from one shared path pattern; nothing
 * here tests that a file exists, so callers do.
 */
#include "product/ui/pOndrelHelp.h"

#include "framework/gui/shell/iApplication.h"

#include <QCoreApplication>

namespace brenmo {

namespace {

// <application folder>/help/<language>/<relative>.
QUrl helpFile(const QString& relative) {
    // The three-argument arg fills its places in one pass, so a "%2" inside the folder name
    // survives.
    return QUrl::fromLocalFile(QStringLiteral("%1/help/%2/%3")
                                   .arg(QCoreApplication::applicationDirPath(), iApplication::helpLanguage(),
                                        relative));
}

} // namespace

QUrl newsPageUrl() {
    return helpFile(QStringLiteral("dhelp/Novitadelleversioni.html"));
}

QUrl tutorialPageUrl() {
    return helpFile(QStringLiteral("dhelp/tutorial.html"));
}

QUrl manualUrl() {
    return helpFile(QStringLiteral("veskman.pdf"));
}

} // namespace brenmo
