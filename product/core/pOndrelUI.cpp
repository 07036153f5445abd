/*
 * Opens the product's help: the tutorial and news pages go through openUrl with a fixed string and
 * a translated title, while the manual is handed to the desktop's default application.
 */
#include "product/core/pOndrelUI.h"

#include "product/core/pOndrelHelp.h"
#include "translation/Lingwe.h"

#include <QDesktopServices>

pOndrelUI::pOndrelUI() = default;

pOndrelUI::~pOndrelUI() = default;

void pOndrelUI::showTutorial() {
    openUrl(QStringLiteral("VeskTutorial"), QString::fromUtf8(iTranslate("Vesk - Tutorial")),
            brenmo::tutorialPageUrl().toString());
}

void pOndrelUI::showPdfHelp() {
    QDesktopServices::openUrl(brenmo::manualUrl());
}

void pOndrelUI::showNews() {
    openUrl(QStringLiteral("VeskNews"), QString::fromUtf8(iTranslate("Vesk - Novita'")),
            brenmo::newsPageUrl().toString());
}
