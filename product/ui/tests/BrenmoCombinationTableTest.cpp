// The combination table: its pair cells, caption headers, row delegates, row layout and the
// round trip of a set through the table, as real widgets driven by QTest.

#include "product/model/tests/BrenmoTestSupport.h"

#include "framework/gui/shell/tests/WindowTest.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/ui/mSpettriSelectorWidget.h"
#include "product/ui/pCombinationSetWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

using namespace brenmo_test;

namespace {

// Tests the combination table from the inside out: pair cells and caption headers as loose
// widgets, then both delegates against a one-cell item model, then the whole table filled with
// setValue and read back with getValue. The table tests address cells by fixed row numbers, so a
// change in the row layout affects the round trip and screenshot tests as well as the layout test.
// Conditions and spectra live in layers of the document fixture, while a combination set refers to
// them, so several checks follow what happens once such an object is deleted.
Kestrum* makeSpectraView() { return new iLayerListView; }
// A namespace-scope object, so it is constructed during static initialisation, before the test
// that creates a spectrum selector runs.
const KestrumMapItem spectraViewRecord("mSpettriView", "iLayerListView", 1, &makeSpectraView, {}, {});

// Access to the protected readers.
struct Table : pCombinationSetWidget {
    using pCombinationSetWidget::getDoubleFromItem;
    using pCombinationSetWidget::getFacTerrenoPairItem;
    using pCombinationSetWidget::getPartialFactorsFromItem;
};

// Gives one entry per row, so a list index equals the row number and mid(36) starts at row 36. A
// row without a header item gives a null QString, which compares equal to the "" used in the
// expected lists.
QStringList verticalLabels(const QTableWidget& t) {
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r)
        out << (t.verticalHeaderItem(r) ? t.verticalHeaderItem(r)->text() : QString());
    return out;
}

} // namespace

// The last two constructor arguments are the row and column the cell selects when one of its
// fields gets the focus.
TEST(CombinationCells, PairWidgetsHoldTheirChildrenInOrderAndFocusSelectsTheirCell) {
    // Declared before the cells so that it is destroyed after them: setCellWidget makes the table
    // the owner of its cell widget, and a table destroyed first would delete an object that lives
    // on the stack.
    QTableWidget table(30, 5);
    pCoeffParzialiAzioniWidget checked(true, &table, 20, 3);
    pFacTerrenoPairWidget soil(&table, 7, 1);
    pCoeffParzialiAzioniWidget plain(false, nullptr, 2, 2);

    // Looks at direct children only, so widgets that a field creates inside itself do not disturb
    // the count or the order.
    QList<QWidget*> children = checked.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0], checked.checkBox());
    EXPECT_EQ(children[1], checked.firstField());
    EXPECT_EQ(children[2], checked.secondField());
    // The cast gives both list elements one pointer type. It also shows that the soil pair derives
    // from the action pair and differs in having no check box.
    for (pCoeffParzialiAzioniWidget* w : {static_cast<pCoeffParzialiAzioniWidget*>(&soil), &plain}) {
        EXPECT_EQ(w->checkBox(), nullptr);
        EXPECT_EQ(w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
        EXPECT_TRUE(w->firstField()->alignment() & Qt::AlignRight);
        EXPECT_TRUE(w->secondField()->alignment() & Qt::AlignRight);
    }

    table.setCellWidget(20, 3, &checked);
    // Starts far from the cell, so that reaching row 20 and column 3 can only come from the focus
    // change.
    table.setCurrentCell(0, 0);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // Focus is delivered only in an active window, and activation may arrive late, hence the wait
    // of up to 10 seconds below.
    table.activateWindow();
    checked.secondField()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.currentRow() == 20; }, 10000));
    EXPECT_EQ(table.currentColumn(), 3);
}

TEST(CombinationCells, NullTableDoesNothingAndHeaderCentresItsCaptions) {
    pCoeffParzialiAzioniWidget plain(false, nullptr, 2, 2);
    plain.focusEvent(plain.firstField()); // must not crash
    pDoubleColumnHeader header;
    header.first->setText("Azione");
    header.second->setText("Resistenza");
    EXPECT_TRUE(header.first->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(header.second->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(header.first->text(), "Azione");
}

// The model holds only the numeric key under UserRole and no display text, so the painted name has
// to be looked up in the type map. The delegate runs without a view, and the test does the view's
// share of the work.
TEST(CombinationDelegates, TypeCellPaintsTheEngineNameAndItsEditorCommitsAtOnce) {
    pComboDelegate delegate;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), 1, Qt::UserRole);
    const QString name = QString::fromStdString(xGetCombTypeMap()->at(COMB_SEISMIC));

    for (bool selected : {false, true}) {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 24);
        option.font = QFont();
        if (selected)
            option.state |= QStyle::State_Selected;
        QImage painted(200, 24, QImage::Format_ARGB32), expected(200, 24, QImage::Format_ARGB32);
        // A new QImage has undefined pixels; without the fill the comparison would depend on
        // leftover memory.
        painted.fill(Qt::white);
        expected.fill(Qt::white);
        {
            // The inner block ends the painter before its image is compared.
            QPainter p(&painted);
            delegate.paint(&p, option, model.index(0, 0));
        }
        {
            QPainter p(&expected);
            // The reference for a selected cell: highlight colour behind, highlighted text colour
            // as pen. An unselected cell keeps the white background and the default pen.
            if (selected) {
                p.fillRect(option.rect, option.palette.highlight());
                p.setPen(option.palette.highlightedText().color());
            }
            p.setFont(option.font);
            p.drawText(option.rect, Qt::AlignRight | Qt::AlignVCenter, name);
        }
        EXPECT_EQ(painted, expected) << "selected " << selected;
    }

    QWidget parent;
    QStyleOptionViewItem option;
    auto* combo = qobject_cast<QComboBox*>(delegate.createEditor(&parent, option, model.index(0, 0)));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 6);
    int i = 0;
    // Entries follow the map's iteration order, with the name as text and the key as item data;
    // the key, not the index, is what goes into the model.
    for (const auto& [key, text] : *xGetCombTypeMap()) {
        EXPECT_EQ(combo->itemText(i), QString::fromStdString(text));
        EXPECT_EQ(combo->itemData(i++).toInt(), int(key));
    }
    delegate.setEditorData(combo, model.index(0, 0));
    EXPECT_EQ(combo->currentData().toInt(), 1);

    int commits = 0, closes = 0;
    // Does what an item view does on commitData. The delegate only signals, so without this
    // handler the model would keep key 1. It is connected after setEditorData, so loading the
    // editor is not counted.
    QObject::connect(&delegate, &QAbstractItemDelegate::commitData, [&](QWidget* w) {
        ++commits;
        delegate.setModelData(w, &model, model.index(0, 0));
    });
    QObject::connect(&delegate, &QAbstractItemDelegate::closeEditor, [&] { ++closes; });
    // One index change must give one commit and one close, without the user leaving the cell:
    // choosing "Rara" stores key 2.
    combo->setCurrentIndex(combo->findText("Rara"));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::UserRole).toInt(), 2);

    model.setData(model.index(0, 0), 99, Qt::UserRole); // not a key: no entry
    // The editor still shows "Rara" from the step before, so index -1 proves that an unknown key
    // clears the old choice.
    delegate.setEditorData(combo, model.index(0, 0));
    EXPECT_EQ(combo->currentIndex(), -1);
}

using CombinationTable = Document;

// The cell keeps the spectrum's unique id under UserRole, with -1 for none, and its name under
// DisplayRole. An id is looked up again each time the editor is loaded, so a deleted spectrum
// turns into no choice.
TEST_F(CombinationTable, SpectrumCellChoosesStoresAndForgetsDeletedSpectra) {
    mSpettroBaseGroup* first = add<mSpettroBaseGroup>(spectra, "S1");
    mSpettroBaseGroup* second = add<mSpettroBaseGroup>(spectra, "S2");
    pSpectrumSelectorDlg delegate;
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    model.setData(cell, -1, Qt::UserRole);
    QWidget parent;
    auto* selector = qobject_cast<mSpettriSelectorWidget*>(delegate.createEditor(&parent, {}, cell));
    ASSERT_NE(selector, nullptr);
    delegate.setEditorData(selector, cell);
    EXPECT_EQ(selector->getValue(), nullptr);

    int closes = 0;
    // Stands in for the view again, writing the editor's value into the model when the delegate
    // asks for it.
    QObject::connect(&delegate, &QAbstractItemDelegate::commitData,
                     [&](QWidget* w) { delegate.setModelData(w, &model, cell); });
    QObject::connect(&delegate, &QAbstractItemDelegate::closeEditor, [&] { ++closes; });
    selector->setValue(second);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(model.data(cell, Qt::UserRole).toInt(), second->getUniqueId());
    EXPECT_EQ(model.data(cell, Qt::DisplayRole).toString(), "S2");

    // Only the id changes here; the selector still holds the second spectrum and the display text
    // is still "S2". Both leftovers must go once the first spectrum is deleted.
    model.setData(cell, first->getUniqueId(), Qt::UserRole);
    spectra->removeObject(first, true);
    delegate.setEditorData(selector, cell);
    EXPECT_EQ(selector->getValue(), nullptr);
    // Writing the empty choice back replaces the dead id with -1 and the old name with an empty
    // text.
    delegate.setModelData(selector, &model, cell);
    EXPECT_EQ(model.data(cell, Qt::UserRole).toInt(), -1);
    EXPECT_EQ(model.data(cell, Qt::DisplayRole).toString(), "");
}

TEST_F(CombinationTable, RowLayoutSectionsAndSelectedConditions) {
    Table table;
    pCombinationSet set;
    set.appendNewCombination();
    set.appendNewCombination();
    table.setValue(set);
    // Without conditions: 4 general rows (0 to 3), a title and 10 checks (4 to 14), a title, a
    // caption row and 5 soil rows (15 to 21), a title and 8 resistance factors (22 to 30), a
    // title, a caption row and 3 predefined conditions (31 to 35).
    EXPECT_EQ(table.rowCount(), 36);
    ASSERT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "C1");
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "C2");
    EXPECT_TRUE(table.getMenu()->actions().isEmpty());

    // Maps each section number to its title row.
    const std::map<int, int> titles{{0, 4}, {1, 15}, {2, 22}, {3, 31}};
    EXPECT_EQ(table.getSectionRows(), titles);
    const char* texts[] = {"Verifiche", "(M) Coefficienti parziali per i parametri geotecnici del terreno",
                           "(R) Coefficienti parziali per le verifiche SLU",
                           "(A) Coefficienti parziali per le azioni e coefficienti di combinazione "};
    for (const auto& [section, row] : titles) {
        ASSERT_NE(table.item(row, 0), nullptr);
        EXPECT_EQ(table.item(row, 0)->text(), texts[section]);
        // Without flags a title can be neither selected nor edited.
        EXPECT_EQ(table.item(row, 0)->flags(), Qt::NoItemFlags);
        EXPECT_EQ(table.columnSpan(row, 0), 2);
    }
    // Rows 16 and 32 repeat their two captions in each column, above the two fields of the pair
    // cells that follow.
    for (auto [row, a, b] : {std::tuple{16, "Azione", "Resistenza"}, std::tuple{32, "Favorevoli", "Sfavorevoli"}})
        for (int c = 0; c < 2; ++c) {
            auto* h = dynamic_cast<pDoubleColumnHeader*>(table.cellWidget(row, c));
            ASSERT_NE(h, nullptr) << row;
            EXPECT_EQ(h->first->text(), a);
            EXPECT_EQ(h->second->text(), b);
        }

    // The empty strings stand for the title and caption rows, which have no label of their own.
    QStringList expected{"Descrizione", "Tipo", "Spettro", "Fattore sisma", ""};
    for (const auto& [k, name] : *xGetChecksTypeMap())
        expected << QString::fromStdString(name);
    expected << "" << ""
             << "Tangente angolo resistenza taglio"
             << "Coesione efficace"
             << "Resistenza non drenata"
             << "Peso unita' di volume"
             << "Coefficiente permeabilita'"
             << "";
    for (const auto& [k, name] : *xcheckUlsFactorsMap())
        expected << QString::fromStdString(name);
    expected << "" << "";
    for (int i = 0; i < 3; ++i)
        expected << QString::fromStdString(getPredefined_CondName(i));
    EXPECT_EQ(verticalLabels(table), expected);
    EXPECT_NE(dynamic_cast<pFacTerrenoPairWidget*>(table.cellWidget(17, 0)), nullptr);
    EXPECT_NE(dynamic_cast<pCoeffParzialiAzioniWidget*>(table.cellWidget(33, 1))->checkBox(), nullptr);

    // Three conditions, one deleted: two condition rows after the predefined ones.
    mLoadConditionGroup* a = add<mLoadConditionGroup>(conditions, "Neve");
    // This condition is in no layer; the pointer here is what keeps it alive, so clearing it below
    // deletes the object while the set still lists it. The table must then give 36 + 2 = 38 rows,
    // not 39.
    osg::ref_ptr<mLoadConditionGroup> gone = new mLoadConditionGroup;
    mLoadConditionGroup* b = add<mLoadConditionGroup>(conditions, "Vento");
    set.addCondition(a);
    set.addCondition(gone.get());
    set.addCondition(b);
    gone = nullptr;
    table.setValue(set);
    ASSERT_EQ(table.rowCount(), 38);
    EXPECT_EQ(verticalLabels(table).mid(36), (QStringList{"Neve", "Vento"}));
    // Covers two predefined rows (34 and 35) and both condition rows (36 and 37); only the latter
    // stand for objects and come back.
    table.setRangeSelected(QTableWidgetSelectionRange(34, 0, 37, 0), true);
    const auto chosen = table.getSelectedConditions();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].get(), a);
    EXPECT_EQ(chosen[1].get(), b);
    // setRangeSelected adds to the selection, so the earlier rows have to be cleared first.
    table.clearSelection();
    table.setRangeSelected(QTableWidgetSelectionRange(33, 0, 35, 0), true);
    EXPECT_TRUE(table.getSelectedConditions().empty());
}

TEST_F(CombinationTable, RoundTripRoundsToSixDigitsAndKeepsFactorsTypedAsNoNumber) {
    mLoadConditionGroup* snow = add<mLoadConditionGroup>(conditions, "Neve");
    mSpettroBaseGroup* spectrum = add<mSpettroBaseGroup>(spectra, "SLV");
    pCombinationSet set;
    set.appendNewCombination();
    set.appendNewCombination();
    set.addCondition(snow);
    // A1+M1+R3 and A2+M2+R3.
    pCombination& a1 = *set.getCombination(0);
    a1.name = "STR A1+M1+R3";
    a1.predefinedFactors[0] = {true, 1.0, 1.3};
    a1.setConditionPartialFactors(snow->getUniqueId(), {true, 0.0, 1.5});
    // Seven significant digits, one more than the cell text keeps, so it reads back as 1.23457.
    a1.ulsFactors[ULS_PIPING] = 1.234567;
    a1.setCheckOn(CHECK_PIPING, true);
    pCombination& a2 = *set.getCombination(1);
    a2.name = "GEO A2+M2+R1";
    a2.type = COMB_SEISMIC;
    a2.spectrum = spectrum;
    a2.seismicFactor = -0.5;
    a2.soilFactors[0] = {1.25, 1.25};
    a2.soilFactors[1] = {1.25, 1.25};
    a2.soilFactors[2] = {1.4, 1.4};
    a2.setConditionPartialFactors(snow->getUniqueId(), {false, 0.0, 1.3});

    Table table;
    table.setValue(set);
    pCombinationSet expected = set;
    // Not a no-op: it stores an explicit entry for checks that were never set. getValue returns an
    // entry for all ten checks, and the sets would otherwise differ although every check has the
    // same state.
    for (pCombination& k : expected.combinations)
        for (const auto& [check, name] : *xGetChecksTypeMap())
            k.setCheckOn(check, k.isCheckOn(check));
    expected.combinations[0].ulsFactors[ULS_PIPING] = 1.23457;
    const pCombinationSet read = table.getValue();
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.combinations[0].checks.size(), 10u);

    // Text that is no number leaves the value it had; numbers are taken as typed.
    auto* snowCell = dynamic_cast<pCoeffParzialiAzioniWidget*>(table.cellWidget(36, 0));
    ASSERT_NE(snowCell, nullptr);
    // A decimal comma does not parse, so this field keeps 1.5, while -2 and the cleared check box
    // are taken: the cell reads (false, -2, 1.5).
    snowCell->secondField()->setText("1,3");
    snowCell->firstField()->setText("-2");
    snowCell->checkBox()->setChecked(false);
    table.item(3, 1)->setText("abc");
    auto* soil = dynamic_cast<pFacTerrenoPairWidget*>(table.cellWidget(17, 1));
    // An empty field counts as no number too, so the soil factor stays 1.25.
    soil->firstField()->setText("");
    table.item(23, 0)->setText("1.1.1");
    const pCombinationSet edited = table.getValue();
    EXPECT_EQ(edited.combinations[0].getConditionPartialFactors(snow->getUniqueId()),
              pCheckablePartialFacPair(false, -2.0, 1.5));
    EXPECT_EQ(edited.combinations[1].seismicFactor, -0.5);
    EXPECT_EQ(edited.combinations[1].soilFactors[0], pFacTerrenoPair(1.25, 1.25));
    // Compared with the first reading and not with the original set, whose piping factor still has
    // its seventh digit.
    EXPECT_EQ(edited.combinations[0].ulsFactors, read.combinations[0].ulsFactors);
    EXPECT_EQ(edited.combinations[1].getConditionPartialFactors(snow->getUniqueId()),
              read.combinations[1].getConditionPartialFactors(snow->getUniqueId()));

    // Cells without their widget or item.
    EXPECT_EQ(table.getDoubleFromItem(4, 1), -1.0);
    // This cell does hold a widget, but an action pair is not a soil pair, so the fallback
    // applies. The reverse works, as the check on row 17 shows, because the soil pair is the
    // derived type.
    EXPECT_EQ(table.getFacTerrenoPairItem(33, 0), pFacTerrenoPair(-1.0, -1.0));
    EXPECT_EQ(table.getPartialFactorsFromItem(5, 0), pCheckablePartialFacPair(false, -1.0, -1.0));
    EXPECT_EQ(table.getPartialFactorsFromItem(17, 0).active, true); // a soil pair counts, no check box

    // An empty set keeps the row layout, has no columns and gives the conditions back.
    pCombinationSet none;
    none.addCondition(snow);
    none.combinations.clear();
    table.setValue(none);
    // 36 fixed rows plus one condition.
    EXPECT_EQ(table.rowCount(), 37);
    EXPECT_EQ(table.columnCount(), 0);
    // With no columns there is no cell to read, yet the conditions must survive, or emptying the
    // table would lose them.
    const pCombinationSet back = table.getValue();
    EXPECT_TRUE(back.combinations.empty());
    ASSERT_EQ(back.conditions.size(), 1u);
    EXPECT_EQ(back.conditions[0].get(), snow);
}

TEST_F(CombinationTable, ScreenshotOfThreeCombinationsAndTwoConditionsAndRebuildTime) {
    mLoadConditionGroup* snow = add<mLoadConditionGroup>(conditions, "Neve");
    mLoadConditionGroup* wind = add<mLoadConditionGroup>(conditions, "Vento");
    add<mSpettroBaseGroup>(spectra, "SLV");
    pCombinationSet set;
    for (int i = 0; i < 3; ++i)
        set.appendNewCombination();
    set.addCondition(snow);
    set.addCondition(wind);
    set.getCombination(1)->type = COMB_SEISMIC;
    set.getCombination(2)->type = COMB_RARE;
    set.getCombination(0)->setCheckOn(CHECK_PIPING, true);
    Table table;
    table.setValue(set);
    table.resize(1100, 1100);
    table.show();
    // Shown before measuring, so that the column widths and the span are laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // The title rows span the three columns: their cell is as wide as the three columns.
    const int width = table.columnWidth(0) + table.columnWidth(1) + table.columnWidth(2);
    EXPECT_NEAR(table.visualItemRect(table.item(4, 0)).width(), width, 2); // grid lines
    saveScreenshot(table, "combination-table");

    // A full rebuild of 10 combinations over 20 conditions, for the record.
    pCombinationSet large;
    for (int i = 0; i < 10; ++i)
        large.appendNewCombination();
    for (int i = 0; i < 20; ++i)
        large.addCondition(add<mLoadConditionGroup>(conditions, "C" + std::to_string(i)));
    QElapsedTimer clock;
    clock.start();
    table.setValue(large);
    // The time is printed and not checked, so a slow machine cannot fail the test.
    std::cout << "rebuild of 10 combinations x 20 conditions: " << clock.elapsed() << " ms\n";
    // The layer now holds 22 conditions, but rows come from the set, which lists 20; the two rows
    // of the earlier set are gone.
    EXPECT_EQ(table.rowCount(), 36 + 20);
}
