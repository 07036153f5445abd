/*
 * Shows the product's help documents, or a warning when one is not installed. Each slot takes its
 * URL from the brenmo functions and tests the file first; the two HTML pages then go to the
 * inherited openUrl with a window name and title, the PDF to the desktop.
 */
#include "product/ui/pOndrelUI.h"

#include "product/ui/pOndrelHelp.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QDesktopServices>
#include <QFileInfo>

// These stay plain literals and go through tr8 only when a warning is shown.
const char* const pOndrelUI::ManualMissingText = "Il manuale non è installato.";
const char* const pOndrelUI::NoManualViewerText = "Nessun programma disponibile per aprire il manuale (PDF).";
const char* const pOndrelUI::TutorialMissingText = "Il tutorial non è installato.";
const char* const pOndrelUI::NewsMissingText = "Le novità della versione non sono installate.";

pOndrelUI::pOndrelUI() = default;

pOndrelUI::~pOndrelUI() = default;

void pOndrelUI::showTutorial() {
    // QFileInfo needs a plain path, hence toLocalFile; openUrl gets the full URL text with its
    // scheme.
    if (!QFileInfo::exists(brenmo::tutorialPageUrl().toLocalFile())) {
        warn(lingwe::tr8(TutorialMissingText));
        return;
    }
    openUrl(QStringLiteral("VeskTutorial"), lingwe::tr8("Vesk - Tutorial"),
            brenmo::tutorialPageUrl().toString());
}

void pOndrelUI::showPdfHelp() {
    // Without the file, or without a program for it, the desktop would do nothing visible.
    const QUrl manual = brenmo::manualUrl();
    if (!QFileInfo::exists(manual.toLocalFile()))
        warn(lingwe::tr8(ManualMissingText));
    else if (!QDesktopServices::openUrl(manual))
        warn(lingwe::tr8(NoManualViewerText));
}

void pOndrelUI::showNews() {
    if (!QFileInfo::exists(brenmo::newsPageUrl().toLocalFile())) {
        warn(lingwe::tr8(NewsMissingText));
        return;
    }
    openUrl(QStringLiteral("VeskNews"), lingwe::tr8("Vesk - Novita'"),
            brenmo::newsPageUrl().toString());
}
