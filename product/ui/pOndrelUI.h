#pragma once
// The product's main UI mode: the family main UI with the product's help pages.
//   "Novita'"   the window "VeskNews", titled "Vesk - Novita'", on
//               <application folder>/help/<language>/dhelp/Novitadelleversioni.html;
//   "Tutorial"  the window "VeskTutorial", titled "Vesk - Tutorial", on .../dhelp/tutorial.html;
//   "Manuale"   <application folder>/help/<language>/veskman.pdf in the desktop's PDF viewer;
//               a warning box says so when the file is missing or nothing can open it.
// "Novita'" and "Tutorial" do the same when their page is not installed: a warning box in the
// user's words (TutorialMissingText, NewsMissingText), no window, no path of the program.
//
// Registered as "pOndrelUI" (parent "mKarvoMainUI", version 1, no fields of its own).

#include "brenmoui_export.h"

#include "family/ui/mKarvoMainUI.h"

class BRENMOUI_EXPORT pOndrelUI : public mKarvoMainUI {
    Q_OBJECT
    KESTRUM_DECLARE(pOndrelUI, mKarvoMainUI, 1)

public:
    pOndrelUI();
    ~pOndrelUI() override;

    // The warnings of "Manuale" (untranslated).
    static const char* const ManualMissingText;
    static const char* const NoManualViewerText;
    // The warnings of "Tutorial" and "Novita'" without their page (untranslated).
    static const char* const TutorialMissingText;
    static const char* const NewsMissingText;

public Q_SLOTS:
    void showTutorial() override;
    void showPdfHelp() override;
    void showNews() override;
};
