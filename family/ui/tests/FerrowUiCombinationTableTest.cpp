// The family's combination table and its cell editors as real widgets driven by QTest: the row
// layout, the rows of the EC scenarios, the rules of typed numbers, the round trip of a set and
// the three row editors.

#include "family/ui/tests/FerrowUiCombinationFixtures.h"

#include "family/ui/combinations/mCombinazioniCells.h"
#include "family/ui/combinations/mSetCombinazioniWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"
#include "framework/gui/widgets/iPropertyEditorLineEdit.h"
#include "framework/gui/widgets/iVecWidgets.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "family/ui/mSpettriSelectorWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

#include <iostream>

using namespace ferrow_test;

namespace {

// Drives the combination table as a live widget: a set of load combinations goes in through
// setValue, its cells are read or edited as a user would, and getValue gives back the set to
// compare. Columns are combinations and rows are their factors; rows 0 to 29 are fixed and each
// living load condition adds one row from 30 on. The fixture holds the set and the table, so a
// test can alter the set before handing it over. Tests that open cell editors show the window
// first and then wait for the editor to vanish, because it commits and closes from the event loop.
QStringList verticalLabels(const QTableWidget& table) {
    QStringList out;
    for (int r = 0; r < table.rowCount(); ++r)
        out << (table.verticalHeaderItem(r) ? table.verticalHeaderItem(r)->text() : QString());
    return out;
}

// The table with the width it asks for a column.
struct tFamilyCombinationTable : mSetCombinazioniWidget {
    using mSetCombinazioniWidget::sizeHintForColumn;
};

// Three combinations, K1 to K3, act on Neve and Folla. Vento exists in the document but is left
// out of the set, so a table that listed the document's conditions instead of the set's would show
// a row too many.
class FamilyCombinationTable : public Document {
protected:
    void SetUp() override {
        for (const char* name : {"Neve", "Vento", "Folla"})
            loads.push_back(add<mLoadConditionGroup>(conditions, name));
        first = add<mSpettroBaseGroup>(spectra, "SLV");
        second = add<mSpettroBaseGroup>(spectra, "SLD");
        for (int i = 0; i < 3; ++i) {
            set.insertCombinazione(i);
            set.getSetCombinazioni()[std::size_t(i)].description = "K" + std::to_string(i + 1);
        }
        // Entries 0 and 2 of loads become conditions 0 and 1 of the set, which the table shows in
        // rows 30 and 31.
        set.addCondizione(loads[0]);
        set.addCondizione(loads[2]);
    }

    // Gives null when the cell holds another widget or none, so a null check also tells the kind
    // of row. Rows 27 to 31 hold these widgets.
    mCoeffParzialiAzioniWidget* coeff(int row, int column) {
        return qobject_cast<mCoeffParzialiAzioniWidget*>(table.cellWidget(row, column));
    }
    // The open editor of a cell (persistent or not).
    template <class T> T* editorAt(int row, int column) {
        // The view returns null when no editor is open on the index, and the cast returns null
        // when the editor is of another class. Polling for null is how the tests learn that an
        // editor has closed.
        return qobject_cast<T*>(table.indexWidget(table.model()->index(row, column)));
    }

    std::vector<mLoadConditionGroup*> loads;
    // The set refers to a spectrum by its unique id, so tests compare these pointers to see
    // whether an id was resolved to the right object.
    mSpettroBaseGroup* first = nullptr;
    mSpettroBaseGroup* second = nullptr;
    mCombinazioniCarico set;
    tFamilyCombinationTable table;
};

} // namespace

TEST_F(FamilyCombinationTable, RowsLabelsColumnsAndSectionHeaders) {
    table.setValue(set);
    // 30 fixed rows plus one for each of the two conditions.
    ASSERT_EQ(table.rowCount(), 32);
    QStringList expected = pashet_test::fixedRowLabels();
    expected << "Neve"
             << "Folla";
    EXPECT_EQ(verticalLabels(table), expected);
    EXPECT_TRUE(table.verticalHeaderItem(4)->textAlignment() & Qt::AlignTop);
    ASSERT_EQ(table.columnCount(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(table.horizontalHeaderItem(c)->text(), QString("C%1").arg(c + 1));
    EXPECT_TRUE(table.getMenu()->actions().isEmpty());
    // Small enough for any screen: the editor opens larger where there is room, and the table
    // scrolls where there is not.
    EXPECT_LE(table.minimumWidth(), 480);
    EXPECT_LE(table.minimumHeight(), 240);

    // A section header is a single item in column 0 that spans every column. The space at the end
    // of the third text is part of what is compared.
    const std::pair<int, QString> sections[] = {
        {5, "Coefficienti parziali per i parametri geotecnici del terreno"},
        {15, "Coefficienti parziali per le verifiche SLU"},
        {25, "Coefficienti parziali per le azioni e coefficienti di combinazione "}};
    // The expected colours come from the header's own palette, so the check holds under any
    // desktop theme.
    const QPalette palette = table.horizontalHeader()->palette();
    for (const auto& [row, text] : sections) {
        QTableWidgetItem* header = table.item(row, 0);
        ASSERT_NE(header, nullptr) << row;
        EXPECT_EQ(header->text(), text);
        // With no flags at all the header can be neither selected nor edited.
        EXPECT_EQ(header->flags(), Qt::NoItemFlags);
        EXPECT_EQ(table.columnSpan(row, 0), 3);
        EXPECT_EQ(header->background().color(), palette.button().color());
        EXPECT_EQ(header->foreground().color(), palette.buttonText().color());
    }
    // Unlike the section headers, these are cell widgets repeated in every column, because each
    // column needs its own two captions above its pairs of numbers.
    for (auto [row, a, b] :
         {std::tuple{6, "Azione GEO", "Resistenza GEO"}, std::tuple{26, "Favorevoli", "Sfavorevoli"}})
        for (int c = 0; c < 3; ++c) {
            auto* header = qobject_cast<mDoubleColumnHeader*>(table.cellWidget(row, c));
            ASSERT_NE(header, nullptr) << row;
            EXPECT_EQ(header->getFirstLabel()->text(), a);
            EXPECT_EQ(header->getSecondLabel()->text(), b);
        }
    // The cells of each kind of row.
    for (int row = 7; row <= 10; ++row) {
        // Rows 7 to 10 lie under the double header of row 6: the first line edit of each pair is
        // the action, the second the resistance.
        auto* pair = qobject_cast<iVec2dWidget*>(table.cellWidget(row, 1));
        ASSERT_NE(pair, nullptr) << row;
        EXPECT_TRUE(pair->lineEditAt(0)->alignment() & Qt::AlignRight);
        EXPECT_TRUE(pair->lineEditAt(1)->alignment() & Qt::AlignRight);
    }
    for (int row : {27, 28, 29}) {
        ASSERT_NE(coeff(row, 0), nullptr) << row;
        // A permanent action cannot be switched off, so its tick is set and locked. The condition
        // rows below leave the tick free, and it comes back as the third member of the condition's
        // record.
        EXPECT_TRUE(coeff(row, 0)->getCheckBox()->isChecked());
        EXPECT_FALSE(coeff(row, 0)->getCheckBox()->isEnabled());
    }
    for (int row : {30, 31}) {
        ASSERT_NE(coeff(row, 2), nullptr) << row;
        EXPECT_TRUE(coeff(row, 2)->getCheckBox()->isEnabled());
        EXPECT_TRUE(coeff(row, 2)->getFavourableEdit()->alignment() & Qt::AlignRight);
    }
    for (int row : {3, 11, 24})
        EXPECT_TRUE(table.item(row, 0)->textAlignment() & Qt::AlignRight) << row;
    EXPECT_NE(editorAt<mListaVerificheWidget>(4, 0), nullptr); // the check lists stay open
}

TEST_F(FamilyCombinationTable, ColumnsNarrowerThanAHundredPixelsAreWidened) {
    // In a one-pixel font, with the check lists made 30 pixels wide, every cell wants far less
    // than 100 pixels; a long description more.
    QFont tiny = table.font();
    tiny.setPixelSize(1);
    table.setFont(tiny);
    // The header's minimum is lowered first, so that a section is allowed to be as narrow as 30
    // pixels.
    table.horizontalHeader()->setMinimumSectionSize(5);
    table.horizontalHeader()->setDefaultSectionSize(30);
    // Even in a one-pixel font 400 wide letters need more than 100 pixels, so column 1 alone
    // passes the limit.
    set.getSetCombinazioni()[1].description = std::string(400, 'W');
    table.setValue(set);
    // Secures the premise: with a hint below 100 and a default of 30, a width of exactly 100 can
    // come only from the lower limit.
    ASSERT_LT(table.sizeHintForColumn(0), 100);
    EXPECT_EQ(table.columnWidth(0), 100);
    EXPECT_EQ(table.columnWidth(2), 100);
    EXPECT_GT(table.columnWidth(1), 100);
    // Above the limit the column takes its hint unchanged; the 100 pixels are a floor and not a
    // step added to it.
    EXPECT_EQ(table.columnWidth(1), table.sizeHintForColumn(1));
}

TEST_F(FamilyCombinationTable, ConditionThatIsGoneGetsNoRowButKeepsItsIndex) {
    osg::ref_ptr<mLoadConditionGroup> gone = new mLoadConditionGroup;
    mCombinazioniCarico three;
    three.insertCombinazione(0);
    three.insertCombinazione(1);
    three.addCondizione(loads[0]);
    three.addCondizione(gone.get());
    three.addCondizione(loads[2]);
    // Drops the last owning reference. The set only observes its conditions, so its middle entry
    // now leads to nothing, while the coefficient records still number three.
    gone = nullptr;
    table.setValue(three);
    ASSERT_EQ(table.rowCount(), 32);
    EXPECT_EQ(verticalLabels(table).mid(30), (QStringList{"Neve", "Folla"}));
    // Row 31 maps to index 2, not 1: the lost condition takes no row but keeps its place. Writing
    // back by row order would put the factors of Folla into record 1.
    EXPECT_EQ(table.getConditionRows(), (std::map<int, int>{{30, 0}, {31, 2}}));

    coeff(30, 1)->getFavourableEdit()->setText("0.9");
    coeff(31, 1)->getUnfavourableEdit()->setText("1.5");
    coeff(31, 1)->getCheckBox()->setChecked(false);
    const mCombinazioniCarico read = table.getValue();
    const auto& records = read.getSetCombinazioni()[1].conditionCoefficients;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (mCoeffCondizione{0.9, 1.0, true}));
    // No row edits this record, so it has to come back with the values it went in with.
    EXPECT_EQ(records[1], (mCoeffCondizione{1.0, 1.0, true}));
    EXPECT_EQ(records[2], (mCoeffCondizione{1.0, 1.5, false}));
    EXPECT_EQ(read.getSetCombinazioni()[0].conditionCoefficients,
              three.getSetCombinazioni()[0].conditionCoefficients);

    // The selection begins at row 29, a permanent action, which is no condition and adds nothing:
    // three selected rows give two conditions.
    table.setRangeSelected(QTableWidgetSelectionRange(29, 0, 31, 0), true);
    const auto chosen = table.getSelectedConditions();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].get(), loads[0]);
    EXPECT_EQ(chosen[1].get(), loads[2]);
}

TEST_F(FamilyCombinationTable, ECKindShowsThePairsAndTheSplitPermanentFactors) {
    table.setValue(set);
    // The two lists exclude each other: where the pairs and the split permanent factors are shown,
    // the single factors and the joint permanent factor are hidden, and the other way round.
    const std::vector<int> ecRows{6, 7, 8, 9, 10, 28, 29}, plainRows{11, 12, 13, 14, 27};
    // Going to the EC kind, away and back again shows that rows hidden by one kind are shown by
    // the next, which a single switch would not reveal.
    for (auto kind : {mTipoCombinazioneEC, mTipoCombinazioneBase, mTipoCombinazioneEC}) {
        table.setTipoCombinazione(kind);
        for (int row : ecRows)
            EXPECT_EQ(table.isRowHidden(row), kind != mTipoCombinazioneEC) << row;
        for (int row : plainRows)
            EXPECT_EQ(table.isRowHidden(row), kind == mTipoCombinazioneEC) << row;
    }
    // The set given here carries no word of the kind, so the table has to apply the one chosen
    // last, EC, to the new rows by itself.
    table.setValue(set); // a rebuild keeps the rows of the kind
    for (int row : ecRows)
        EXPECT_FALSE(table.isRowHidden(row)) << row;
    for (int row : plainRows)
        EXPECT_TRUE(table.isRowHidden(row)) << row;
}

TEST_F(FamilyCombinationTable, TypedNegativeNumbersBecomeZeroOnlyInTheNonNegativeRows) {
    set.getSetCombinazioni()[0].kind = 1; // the seismic factor is editable in seismic combinations
    table.setValue(set);
    // The window has to be exposed before the editor opens, because the keys go to a live editor
    // and its commit passes through the event loop.
    table.resize(1200, 900);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

    // Typed into the seismic factor through the cell's own editor.
    table.setCurrentCell(3, 0);
    table.editItem(table.item(3, 0));
    auto* edit = editorAt<QLineEdit>(3, 0);
    ASSERT_NE(edit, nullptr);
    // With everything selected the typed text replaces the old number instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, "-2");
    // The editor lets the minus sign through; the change to 0 comes after the commit, once the
    // text reaches the item.
    EXPECT_EQ(edit->text(), "-2");
    QTest::keyClick(edit, Qt::Key_Return); // committed from the event loop
    // The item is read only after the editor has gone, since before that it may still hold the old
    // text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editorAt<QLineEdit>(3, 0); }, 10000));
    EXPECT_EQ(table.item(3, 0)->text(), "0");

    for (int row = 11; row <= 24; ++row) {
        // Row 15 is a section header and has no factor in column 1.
        if (row == 15)
            continue;
        // The text is set on the item without an editor, which shows that the rule acts on the
        // item's change and not on the typing.
        table.item(row, 1)->setText("-2");
        EXPECT_EQ(table.item(row, 1)->text(), "0") << row;
    }
    table.item(0, 2)->setText("-2"); // a description is no number
    EXPECT_EQ(table.item(0, 2)->text(), "-2");
    // A number that is not negative is left as written and is not reformatted.
    table.item(12, 2)->setText("0.5");
    EXPECT_EQ(table.item(12, 2)->text(), "0.5");

    // The coefficient widgets take negative numbers as typed.
    for (int row : {27, 28, 29, 30, 31}) {
        iPropertyEditorLineEdit* field = coeff(row, 0)->getUnfavourableEdit();
        field->selectAll();
        QTest::keyClicks(field, "-2");
    }
    const mCombinazione read = table.getValue().getSetCombinazioni()[0];
    // Row 27 feeds the joint permanent factor, rows 28 and 29 the structural and geotechnical
    // ones, and rows 30 and 31 the condition records 0 and 1.
    EXPECT_EQ(read.permanentActions.unfavourable, -2.0);
    EXPECT_EQ(read.structuralPermanentActions.unfavourable, -2.0);
    EXPECT_EQ(read.geotechnicalPermanentActions.unfavourable, -2.0);
    EXPECT_EQ(read.conditionCoefficients[0].unfavourable, -2.0);
    EXPECT_EQ(read.conditionCoefficients[1].unfavourable, -2.0);
    EXPECT_EQ(read.seismicFactor, 0.0);
}

TEST_F(FamilyCombinationTable, KindEditorChoosesAndEnablesTheSeismicCells) {
    // Column 1 starts as seismic while column 0 does not, so both states of the dependent cells
    // are seen before anything is edited.
    set.getSetCombinazioni()[1].kind = 1;
    table.setValue(set);
    table.resize(1200, 900);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // Rows 2 and 3 hold the spectrum and the seismic factor, which are enabled only while the
    // combination's kind is 1.
    auto enabled = [&](int row, int column) {
        return bool(table.item(row, column)->flags() & Qt::ItemIsEnabled);
    };
    EXPECT_FALSE(enabled(2, 0));
    EXPECT_FALSE(enabled(3, 0));
    EXPECT_TRUE(enabled(2, 1));
    EXPECT_TRUE(enabled(3, 1));

    table.editItem(table.item(1, 0));
    auto* combo = editorAt<QComboBox>(1, 0);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 5);
    const QStringList names{"Non Sismica (SLU)", "Sismica", "Rara", "Frequente", "Quasi Permanente"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(combo->itemText(i), names[i]);
    EXPECT_EQ(combo->currentIndex(), 0); // opening shows the stored kind without choosing it
    // The change of index alone commits the choice and closes the editor; no key press or loss of
    // focus is needed.
    combo->setCurrentIndex(combo->findText("Sismica"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editorAt<QComboBox>(1, 0); }, 10000))
        << "the editor stayed open";
    // The item keeps the kind as a number under the user role, equal to the name's position in the
    // combo box.
    EXPECT_EQ(table.item(1, 0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_TRUE(enabled(2, 0));
    EXPECT_TRUE(enabled(3, 0));

    // The stored kind goes from 1 to 2, 0, 3 and 4, so every pick differs from the index the
    // editor opens with. A combo box set to the index it already has reports no change, and the
    // editor would stay open.
    for (const char* other : {"Rara", "Non Sismica (SLU)", "Frequente", "Quasi Permanente"}) {
        table.editItem(table.item(1, 1));
        // Each opening makes a new editor and the earlier one has gone, so the pointer must be
        // fetched again.
        combo = editorAt<QComboBox>(1, 1);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(other));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editorAt<QComboBox>(1, 1); }, 10000)) << other;
        EXPECT_EQ(table.item(1, 1)->data(Qt::UserRole).toInt(), names.indexOf(other)) << other; // "Rara": 2
        EXPECT_FALSE(enabled(2, 1)) << other;
        EXPECT_FALSE(enabled(3, 1)) << other;
    }
    EXPECT_EQ(table.item(1, 1)->data(Qt::UserRole).toInt(), 4);
    EXPECT_EQ(table.getValue().getSetCombinazioni()[1].kind, 4);
}

TEST_F(FamilyCombinationTable, KindDelegatePaintsTheNameRightAlignedAndNothingOutOfRange) {
    // The delegate paints straight into an image from a model of one cell, so nothing else the
    // table draws enters the comparison.
    mTipoCombinazioneDelegate delegate;
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    auto painted = [&](int kind, bool selected) {
        // Only the number is stored in the cell; the delegate has to find the name from it.
        model.setData(cell, kind, Qt::UserRole);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 24);
        if (selected)
            option.state |= QStyle::State_Selected;
        QImage image(200, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, cell);
        return image;
    };
    // Draws the wanted result with the same rectangle, default font and palette, so that whole
    // images can be compared without a tolerance for the platform's fonts.
    auto expected = [&](const QString& text, bool selected) {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 24);
        QImage image(200, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (selected) {
            // The highlight is filled before the text is drawn, otherwise it would cover the name.
            painter.fillRect(option.rect, option.palette.highlight());
            painter.setPen(option.palette.highlightedText().color());
        }
        painter.drawText(option.rect, Qt::AlignRight | Qt::AlignVCenter, text);
        return image;
    };
    for (bool selected : {false, true}) {
        EXPECT_EQ(painted(2, selected), expected("Rara", selected)) << selected;
        // Kinds run from 0 to 4, so 7 and -1 lie beyond either end. They give no text, yet a
        // selected cell still gets its highlight.
        EXPECT_EQ(painted(7, selected), expected("", selected)) << selected;
        EXPECT_EQ(painted(-1, selected), expected("", selected)) << selected;
    }
    QImage blank(200, 24, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    // The comparison above uses a painter on both sides; an untouched white image shows that an
    // unknown kind leaves no mark at all.
    EXPECT_EQ(painted(7, false), blank);
}

TEST_F(FamilyCombinationTable, CheckListShowsTheEightChecksAndCommitsEveryTickWhileOpen) {
    // Bit i stands for check i, so 0b1001 ticks items 0 and 3.
    set.getSetCombinazioni()[0].checks = 0b1001;
    table.setValue(set);
    table.resize(1200, 900);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // The list is found without a call to editItem, because setValue leaves it open on the cell.
    auto* list = editorAt<mListaVerificheWidget>(4, 0);
    ASSERT_NE(list, nullptr);
    const QStringList names{
        "Strutturale",        "Ribaltamento",          "Scorrimento",  "Carico limite",
        "Stabilita' globale", "Tensioni di esercizio", "Fessurazione", "Controllo degli spostamenti"};
    ASSERT_EQ(list->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(list->item(i)->text(), names[i]);
        EXPECT_FALSE(list->item(i)->flags() & Qt::ItemIsSelectable);
        EXPECT_EQ(list->item(i)->checkState(), (i == 0 || i == 3) ? Qt::Checked : Qt::Unchecked) << i;
    }
    // The list asks for 20 pixels plus the heights of its eight rows, so that all checks fit
    // without scrolling; its width is simply the one it has.
    int hint = 20;
    for (int i = 0; i < 8; ++i)
        hint += list->sizeHintForRow(i);
    EXPECT_EQ(list->sizeHint(), QSize(list->width(), hint));
    EXPECT_GE(table.rowHeight(4), hint - 2); // the row is as tall as the list wants

    // A real click on the check box of "Scorrimento".
    QListWidgetItem* sliding = list->item(2);
    // The place of the check box depends on the style, so the style is asked for it with an option
    // like the one a view would use. A fixed offset could miss the box on another platform.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(sliding);
    // The style reserves room for an indicator only when the option says that there is one.
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = sliding->text();
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    ASSERT_TRUE(box.isValid());
    // Item rectangles are in viewport coordinates and the view receives its mouse events there, so
    // the click must go to the viewport and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    ASSERT_EQ(sliding->checkState(), Qt::Checked);
    // Item 2 has the bit value 0b0100, so 0b1001 becomes 0b1101. The item has it at once, although
    // the editor has not closed.
    EXPECT_EQ(table.item(4, 0)->data(Qt::UserRole).toInt(), 0b1101);
    EXPECT_EQ(editorAt<mListaVerificheWidget>(4, 0), list); // still open
    EXPECT_EQ(table.getValue().getSetCombinazioni()[0].checks, 0b1101);
}

TEST_F(FamilyCombinationTable, SpectrumEditorShowsTheCellsSpectrumAndStoresTheChosenOne) {
    set.getSetCombinazioni()[0].kind = 1;
    set.getSetCombinazioni()[0].spectrumId = first->getUniqueId();
    set.getSetCombinazioni()[1].spectrumId = 987654; // no such spectrum
    table.setValue(set);
    EXPECT_EQ(table.item(2, 0)->text(), "SLV");
    // A spectrum that cannot be found is shown as a single space, just as no spectrum is in column
    // 2; only the stored id tells the two apart.
    EXPECT_EQ(table.item(2, 1)->text(), " ");
    EXPECT_EQ(table.item(2, 1)->data(Qt::UserRole).toInt(), 987654);
    EXPECT_EQ(table.item(2, 2)->text(), " ");
    EXPECT_TRUE(table.item(2, 0)->textAlignment() & Qt::AlignRight);
    // The unknown id survives the round trip although the pointer stays null, so showing a set in
    // the table does not destroy its reference.
    EXPECT_EQ(table.getValue().getSetCombinazioni()[1].spectrumId, 987654);
    EXPECT_EQ(table.getValue().getSetCombinazioni()[1].spectrum.get(), nullptr);

    table.resize(1200, 900);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    table.editItem(table.item(2, 0));
    auto* selector = editorAt<mSpettriSelectorWidget>(2, 0);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getValue(), first);
    // The entry is searched for by its object, so the test does not rely on the selector's order.
    // If it is not there, -1 remains and the assertion below stops the test.
    int other = -1;
    for (int row = 0; row < selector->getComboBox()->count(); ++row)
        if (selector->getItemAt(row) == second)
            other = row;
    ASSERT_GE(other, 0);
    selector->getComboBox()->setCurrentIndex(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editorAt<mSpettriSelectorWidget>(2, 0); }, 10000));
    // The choice puts the id under the user role and the name in the text; getValue then turns the
    // id back into the object.
    EXPECT_EQ(table.item(2, 0)->data(Qt::UserRole).toInt(), second->getUniqueId());
    EXPECT_EQ(table.item(2, 0)->text(), "SLD");
    const mCombinazione read = table.getValue().getSetCombinazioni()[0];
    EXPECT_EQ(read.spectrumId, second->getUniqueId());
    EXPECT_EQ(read.spectrum.get(), second);
}

TEST_F(FamilyCombinationTable, RoundTripKeepsTheSetTheTextsAndFactorsTypedAsNoNumber) {
    // A reference into the set itself, so the values below are part of what setValue receives.
    mCombinazione& k = set.getSetCombinazioni()[1];
    k.description = "Combinazione è ç €";
    k.kind = 1;
    // Bits 0, 1, 4 and 7: the first and the last of the eight checks are both among them.
    k.checks = 0b10010011;
    k.spectrumId = second->getUniqueId();
    k.spectrum = second;
    k.seismicFactor = 0.35;
    k.geotechnicalCoefficients = {1.25, 1.25, 1.4, 1.0};
    k.checkCoefficients = {1.4, 1.1, 1.15, 1.4, 1.1, 1.35, 1.15, 1.25, 1.3};
    k.permanentActions = {1.0, 1.3};
    k.conditionCoefficients = {{0.0, 1.5, true}, {0.9, 1.35, false}};
    k.geotechnicalPairs = {{{1.0, 1.25}, {1.0, 1.25}, {1.0, 1.4}, {1.0, 1.0}}};
    k.structuralPermanentActions = {1.0, 1.35};
    // These factors have more digits than the others, so a text rounded to two or three decimals
    // would change them.
    k.geotechnicalPermanentActions = {0.123456789, 1.0 / 3.0};
    table.setValue(set);
    EXPECT_FALSE(table.getValue() != set);
    EXPECT_EQ(table.item(0, 1)->text(), QString::fromUtf8("Combinazione è ç €"));
    EXPECT_EQ(table.getValue().getSetCombinazioni()[1].description, "Combinazione è ç €");

    // Text that is no number keeps the factor the combination had; numbers are taken.
    coeff(30, 1)->getUnfavourableEdit()->setText("1,3");
    coeff(31, 1)->getFavourableEdit()->setText("abc");
    coeff(27, 1)->getUnfavourableEdit()->setText("1,35");
    table.item(16, 1)->setText("1,3");
    table.item(3, 1)->setText("abc");
    qobject_cast<iVec2dWidget*>(table.cellWidget(8, 1))->lineEditAt(1)->setText("x");
    qobject_cast<iVec2dWidget*>(table.cellWidget(9, 1))->lineEditAt(0)->setText("2.5");
    const mCombinazione read = table.getValue().getSetCombinazioni()[1];
    // A decimal comma makes the whole text invalid: "1,3" is not cut to 1, and the former 1.5
    // stays.
    EXPECT_EQ(read.conditionCoefficients[0].unfavourable, 1.5);
    EXPECT_EQ(read.conditionCoefficients[1].favourable, 0.9);
    EXPECT_EQ(read.permanentActions.unfavourable, 1.3);
    // Row 16 is the first below the section header of row 15 and so belongs to check coefficient
    // 0.
    EXPECT_EQ(read.checkCoefficients[0], 1.4);
    EXPECT_EQ(read.seismicFactor, 0.35);
    // The pairs start at row 7, so row 8 is pair 1 and row 9 is pair 2. Only the half that was
    // typed is judged: "x" leaves the resistance at 1.25, while 2.5 is taken as an action.
    EXPECT_EQ(read.geotechnicalPairs[1].resistance, 1.25);
    EXPECT_EQ(read.geotechnicalPairs[2].action, 2.5);
}

TEST_F(FamilyCombinationTable, DeletingAColumnRenumbersAndKeepsTheSectionsSpanning) {
    table.setValue(set);
    // Removing the middle of three columns moves the last one from index 2 to 1, so its header
    // must change from C3 to C2.
    table.delComb(1);
    ASSERT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "C1");
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "C2");
    EXPECT_EQ(table.columnSpan(15, 0), 2);
    const auto read = table.getValue().getSetCombinazioni();
    ASSERT_EQ(read.size(), 2u);
    // Labels follow the position but descriptions stay with their combination: K3 now stands under
    // C2.
    EXPECT_EQ(read[0].description, "K1");
    EXPECT_EQ(read[1].description, "K3");
}

TEST_F(FamilyCombinationTable, RebuildOfTenCombinationsOverTwentyConditions) {
    mCombinazioniCarico large;
    for (int i = 0; i < 20; ++i)
        large.addCondizione(add<mLoadConditionGroup>(conditions, "C" + std::to_string(i)));
    for (int i = 0; i < 10; ++i)
        large.insertCombinazione(i);
    // The window is on screen before the set arrives, so the time is that of a rebuild in a
    // visible table.
    table.resize(1200, 900);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QElapsedTimer clock;
    clock.start();
    table.setValue(large);
    // The time is printed and not tested, so a slow machine cannot fail the run.
    std::cout << "rebuild of 10 combinations over 20 conditions: " << clock.elapsed() << " ms" << std::endl;
    // 30 fixed rows plus 20 conditions.
    EXPECT_EQ(table.rowCount(), 50);
    EXPECT_FALSE(table.getValue() != large);
}
