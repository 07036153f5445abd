// One application object for the whole run, and the classes of the combination-editor tests:
// the two scenario classes and the list views that the editor and the spectrum selector make
// by class name.

#include "family/ui/tests/FerrowUiCombinationFixtures.h"

#include "framework/gui/widgets/iLayerListView.h"

#include <gtest/gtest.h>

#include <QApplication>

KORRIN_REGISTER(tCombinazioniScenarioGroup)
KORRIN_REGISTER(mScenarioECGroup)

namespace {

Kestrum* makeCombinationTestListView() {
    return new iLayerListView;
}
const KestrumMapItem conditionsViewRecord("mLoadConditionsView", "iLayerListView", 1,
                                          &makeCombinationTestListView, {}, {});
const KestrumMapItem spectraViewRecord("mSpettriView", "iLayerListView", 1, &makeCombinationTestListView, {},
                                       {});

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
