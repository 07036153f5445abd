// The numbers the numeric-values window shows for a cantilever of Ø600 piles retaining 4 m of
// dry sand, computed through the real engine, against Rankine's thrust (offscreen).

#include "plugins/tests/integration/pilewall/TolvarRunDocument.h"
#include "plugins/Virrel/pDiagrammiIA.h"
#include "plugins/Virrel/pDiagrammiIACBItem.h"

#include "framework/gui/shell/iTextEditor.h"
#include "framework/gui/widgets/iObjectSelectorWidgets.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
#include <memory>

namespace virrel_numeric_tables_engine_test {

namespace {

using tolvar_test::gammaSoil;
using tolvar_test::H;
using tolvar_test::spacing;

// The run document of the pile-wall plug-in with the diagrams tool and its panel.
class CantileverDocument : public tolvar_test::RunDocument {
protected:
    ~CantileverDocument() override {
        panel.reset();
        interactors.cancelCurrentInteractor();
        interactors.loop();
    }

    iInteractorManager interactors;
    std::unique_ptr<pDiagrammiIACBItem> panel;
};

void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    if (combo->currentIndex() < 0)
        QTest::keyClick(combo, Qt::Key_Home);
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}

QString cellText(QTextTable* table, int row, int column) {
    QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

} // namespace

TEST_F(CantileverDocument, TheMomentTableAtTheExcavationIsTheMomentOfRankinesThrust) {
    for (const iExceptionItem& item : run())
        ADD_FAILURE() << item.getId() << " " << item.getDescription();
    ASSERT_TRUE(calculation->get_isValid());

    auto* tool = new pDiagrammiIA;
    ASSERT_TRUE(interactors.pushInteractor(tool));
    panel = std::make_unique<pDiagrammiIACBItem>();
    panel->show();
    choose(panel->combinationSelector(), "A");
    choose(panel->kindSelector(), "Sollecitazioni");
    choose(panel->componentSelector(), "Momento");
    QTest::mouseClick(panel->numericValuesButton(), Qt::LeftButton);
    ASSERT_TRUE(tool->numericValuesWindow->isVisible());

    QTextDocument* document = tool->numericValuesWindow->getTextEdit()->document();
    QTextTable* table = nullptr;
    for (QTextFrame* frame : document->rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame)))
            break;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(cellText(table, 0, 1), "y [m]");
    EXPECT_EQ(cellText(table, 0, 2), "M [Kg*m]");

    // Every data cell with exactly three decimals.
    for (int r = 1; r < table->rows(); ++r)
        for (int c = 1; c < table->columns(); ++c) {
            const QString text = cellText(table, r, c);
            const int point = text.indexOf('.');
            EXPECT_TRUE(point > 0 && text.size() - point - 1 == 3) << text.toStdString();
        }

    // Rankine: Ka = tan²(45° − φ/2) = 1/3 for φ = 30°; γ = 1800 kg/m³ = 1.8e-8 N/mm³ in the engine's
    // convention (1 kgf = 10 N); on one spacing the thrust above the excavation is
    // Pa = Ka·γ·H²·s/2 = 1/3 · 1.8e-8 · 4000² · 800 / 2 = 38400 N at H/3 above it, so the moment at
    // the excavation is Ka·γ·H³·s/6 = 38400 · 4000/3 = 5.12e7 N·mm, shown × 0.0001: 5120.000 Kg*m,
    // within the run tests' tolerance 1e-4·Pa·H = 15360 N·mm = 1.536 shown.
    const double ka = std::pow(std::tan((45.0 - 30.0 / 2) * M_PI / 180.0), 2);
    const double expected = ka * gammaSoil * 1e-8 * std::pow(H * 1000, 3) * spacing * 1000 / 6 * 0.0001;
    ASSERT_NEAR(expected, 5120.0, 1e-6);
    const double tolerance = 1e-4 * 38400.0 * 4000.0 * 0.0001;
    int found = 0;
    for (int r = 1; r < table->rows(); ++r)
        if (cellText(table, r, 1) == QString::fromLatin1("-4.000")) {
            ++found;
            EXPECT_NEAR(std::fabs(cellText(table, r, 2).toDouble()), expected, tolerance);
        }
    EXPECT_GE(found, 1);
}

} // namespace virrel_numeric_tables_engine_test
