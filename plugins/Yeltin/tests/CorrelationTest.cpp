// The correlation factors of the criteria: the stored table against the two codes' own rows,
// and the calculator item of the plug-in (loaded by the application's loader) bound to a mixed
// selection, driven with real clicks and keys.

#include "plugins/Yeltin/mCorrelationFactors.h"
#include "plugins/tests/PluginHost.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mTerrenoGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What the calculator stores, cell by cell (verticals 1 … 9, >=10); EC ξ4 for 8 is 1.11.
const double Expected[6][10] = {
    {1.7, 1.65, 1.6, 1.55, 1.5, 1.475, 1.45, 1.43333, 1.41667, 1.4},   // ξ3 NTC 2018
    {1.7, 1.65, 1.6, 1.55, 1.5, 1.475, 1.45, 1.43333, 1.41667, 1.4},   // ξ3 NTC 2008
    {1.4, 1.35, 1.33, 1.31, 1.29, 1.28, 1.27, 1.26, 1.26, 1.25},       // ξ3 EC
    {1.7, 1.55, 1.48, 1.42, 1.34, 1.31, 1.28, 1.25667, 1.23333, 1.21}, // ξ4 NTC 2018
    {1.7, 1.55, 1.48, 1.42, 1.34, 1.31, 1.28, 1.25667, 1.23333, 1.21}, // ξ4 NTC 2008
    {1.4, 1.27, 1.23, 1.2, 1.15, 1.14, 1.12, 1.11, 1.09, 1.08},        // ξ4 EC
};

// The codes' own rows for 1, 2, 3, 4, 5, 7 and 10 investigated verticals.
// Italian code, Tab. 6.4.IV: ξ3 1.70 1.65 1.60 1.55 1.50 1.45 1.40; ξ4 1.70 1.55 1.48 1.42 1.34 1.28 1.21.
// EN 1997-1, Table A.10:      ξ3 1.40 1.35 1.33 1.31 1.29 1.27 1.25; ξ4 1.40 1.27 1.23 1.20 1.15 1.12 1.08.
const int CodeVerticals[7] = {1, 2, 3, 4, 5, 7, 10};
const double NtcXi3[7] = {1.70, 1.65, 1.60, 1.55, 1.50, 1.45, 1.40};
const double NtcXi4[7] = {1.70, 1.55, 1.48, 1.42, 1.34, 1.28, 1.21};
const double EcXi3[7] = {1.40, 1.35, 1.33, 1.31, 1.29, 1.27, 1.25};
const double EcXi4[7] = {1.40, 1.27, 1.23, 1.20, 1.15, 1.12, 1.08};

// The straight line through the code's row at n verticals (n from 1 to 10).
double interpolated(const double* row, int n) {
    for (int i = 0; i < 6; ++i)
        if (n >= CodeVerticals[i] && n <= CodeVerticals[i + 1])
            return row[i] +
                   (row[i + 1] - row[i]) * (n - CodeVerticals[i]) / (CodeVerticals[i + 1] - CodeVerticals[i]);
    // Reached when n is outside 1 to 10; EXPECT_NEAR fails on NaN, so such a call cannot pass
    // unnoticed.
    return NAN;
}

// Block 0 is ξ3 and block 1 is ξ4. The index is worked out here again instead of going through
// correlationFactors, so the layout itself is tested: (1, 2, 7) is 30 + 20 + 7 = entry 57.
double stored(int block, int code, int column) {
    return yeltin::CorrelationFactors[block * 30 + code * 10 + column];
}

} // namespace

// Exact comparison is right here: both tables are written as decimal literals, and equal literals
// give equal doubles. A tolerance would hide a changed last digit.
TEST(CorrelationTable, TheSixtyStoredValuesAreTheTableCellByCell) {
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 10; ++column)
            EXPECT_TRUE(yeltin::CorrelationFactors[row * 10 + column] == Expected[row][column])
                << "row " << row << " column " << column << ": "
                << yeltin::CorrelationFactors[row * 10 + column];
    EXPECT_TRUE(stored(1, 2, 7) == 1.11); // EC ξ4, 8 verticals
}

// Checks the table against values computed from the codes' rows, independently of the literals in
// Expected.
TEST(CorrelationTable, TheColumnsAgreeWithTheCodesRowsAndTheirInterpolation) {
    for (int code = 0; code < 3; ++code) {
        const double* xi3 = code == 2 ? EcXi3 : NtcXi3;
        const double* xi4 = code == 2 ? EcXi4 : NtcXi4;
        // NTC stores five decimals, EC two.
        const double rounding = code == 2 ? 0.005 : 0.000005;
        for (int n = 1; n <= 10; ++n) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", " << n << " verticals");
            const bool tabled =
                std::find(std::begin(CodeVerticals), std::end(CodeVerticals), n) != std::end(CodeVerticals);
            // Tabled columns must match but for floating-point noise; interpolated ones may be off
            // by half a unit of the last stored decimal. The extra 1e-12 matters at the limit: EC
            // ξ4 for 6 verticals is (1.15 + 1.12) / 2 = 1.135, stored as 1.14, exactly 0.005 away.
            const double tolerance = tabled ? 1e-12 : rounding + 1e-12;
            EXPECT_NEAR(stored(0, code, n - 1), interpolated(xi3, n), tolerance);
            EXPECT_NEAR(stored(1, code, n - 1), interpolated(xi4, n), tolerance);
        }
    }
}

TEST(CorrelationTable, AChoiceOutsideTheTableLeavesTheValues) {
    // -1 is not a table value, so a write by a refused call would show.
    double xi3 = -1, xi4 = -1;
    // The three refusals are a code one past the end, a column below zero (what a combo box
    // without a selection reports) and a column one past the end.
    EXPECT_FALSE(yeltin::correlationFactors(3, 0, xi3, xi4));
    EXPECT_FALSE(yeltin::correlationFactors(0, -1, xi3, xi4));
    EXPECT_FALSE(yeltin::correlationFactors(0, 10, xi3, xi4));
    EXPECT_EQ(xi3, -1);
    // The last valid choice reads entry 2 * 10 + 9 = 29 for ξ3 and 59, the end of the array, for
    // ξ4.
    EXPECT_TRUE(yeltin::correlationFactors(2, 9, xi3, xi4));
    EXPECT_EQ(xi3, 1.25);
    EXPECT_EQ(xi4, 1.08);
}

namespace {

// A minimal layer that serves as the item's view model and gives the tests a switch for its lock.
class tMixedLayer : public iNodeLayer {
    KORRIN_CLASS(tMixedLayer, iNodeLayer, 1)

public:
    tMixedLayer() = default;
    tMixedLayer(const tMixedLayer& other, const osg::CopyOp& copyop) : iNodeLayer(other, copyop) {}
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

// Counts the editor's begin and end signals, so a test can tell one change from several. Deriving
// from has_slots is what allows sigslot to connect the member functions.
struct Notes : sigslot::has_slots<sigslot::multi_threaded_local> {
    int begins = 0;
    int ends = 0;
    void begin(iProperty*) { ++begins; }
    void end(iProperty*) { ++ends; }
};

// Binds a calculator item to two criteria with a soil between them and reaches its widgets by
// object name. googletest builds a new fixture for each test, so targets, counters and widgets
// start afresh.
class Calculator : public testing::Test {
protected:
    void SetUp() override {
        layer = dynamic_cast<tMixedLayer*>(iLayersManager::registerNodeLayerClass("tMixedLayer", "tMixed"));
        ASSERT_NE(layer, nullptr);
        first = new pVeskCriterionClsRectangularGroup;
        second = new pVeskCriterionClsRectangularGroup;
        soil = new mTerrenoGroup;
        // The soil stands in the middle on purpose: a write loop that stopped at the first object
        // of another class would miss the second criterion.
        for (Kestrum* object : std::vector<Kestrum*>{first.get(), soil.get(), second.get()})
            targets.push_back(object);
        editor = new iPropertyEditor;
        editor->signalBeginObjectsPropertyChanged.connect(&notes, &Notes::begin);
        editor->signalEndObjectsPropertyChanged.connect(&notes, &Notes::end);
        // The item is made by class name through the registry, as its header is not included here.
        // Both casts reach the same object, once as a property item and once as a push button.
        Kestrum* made = Kestrum::newClass("mPropEditItemCalcCoeffCorr");
        item = dynamic_cast<iPropertyEditorItem*>(made);
        button = dynamic_cast<QPushButton*>(made);
        ASSERT_TRUE(item && button);
        item->setPropertyEditor(editor);
        item->setViewModel(layer);
        const iProperty* property = first->getClass()->getProperty("calcolacoeffcorr", true);
        ASSERT_NE(property, nullptr);
        item->setBlocked(true);
        item->setProperty(property, &targets);
        item->setBlocked(false);
        button->resize(160, 24);
        button->show();
        // Simulated clicks need a window that is really on screen, hence the wait before a test
        // can use the button.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button));
        popup = button->findChild<iPopupWidget*>();
        // The names have to match the setObjectName calls in the item's initWidget; a renamed
        // widget is not found and stops the set-up at the assertion below.
        code = button->findChild<QComboBox*>("code");
        verticals = button->findChild<QComboBox*>("verticals");
        xi3 = button->findChild<QDoubleSpinBox*>("xi3");
        xi4 = button->findChild<QDoubleSpinBox*>("xi4");
        ok = button->findChild<QPushButton*>("ok");
        cancel = button->findChild<QPushButton*>("cancel");
        ASSERT_TRUE(popup && code && verticals && xi3 && xi4 && ok && cancel);
        // Taken before any click, as the reference for showing that the soil is left alone.
        soilBefore = soilValues();
    }
    // item and button are one object, so it is deleted once, through button, after being unbound
    // and while its editor still exists. The lock is released because one test ends with the layer
    // locked.
    void TearDown() override {
        item->unbind();
        delete button;
        delete editor;
        layer->setLocked(false);
    }
    void open() {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    }
    // Setting an index a combo box already has emits no signal, so the spin boxes are recalculated
    // just for an actual change.
    void choose(int codeIndex, int verticalsIndex) {
        code->setCurrentIndex(codeIndex);
        verticals->setCurrentIndex(verticalsIndex);
    }
    std::vector<double> soilValues() const {
        return {soil->get_poisson(),      soil->get_youngmod(), soil->get_shearmod(),
                soil->get_edometricmod(), soil->get_phi(),      soil->get_cohesion()};
    }
    std::vector<double> factors() const {
        return {first->get_xi3(), first->get_xi4(), second->get_xi3(), second->get_xi4()};
    }

    tMixedLayer* layer = nullptr;
    // These references keep the objects alive; targets holds bare pointers to them and is what the
    // item is bound to.
    osg::ref_ptr<pVeskCriterionClsRectangularGroup> first, second;
    osg::ref_ptr<mTerrenoGroup> soil;
    std::vector<Kestrum*> targets;
    iPropertyEditor* editor = nullptr;
    iPropertyEditorItem* item = nullptr;
    QPushButton* button = nullptr;
    iPopupWidget* popup = nullptr;
    QComboBox *code = nullptr, *verticals = nullptr;
    QDoubleSpinBox *xi3 = nullptr, *xi4 = nullptr;
    QPushButton *ok = nullptr, *cancel = nullptr;
    std::vector<double> soilBefore;
    Notes notes;
};

} // namespace

// Makes the layer class known by name, which SetUp relies on when it asks for \"tMixedLayer\".
KORRIN_REGISTER(tMixedLayer)

TEST_F(Calculator, OkWritesTheChoiceIntoEveryCriterionAsOneChange) {
    EXPECT_EQ(button->text(), "Calcola valori");
    open();
    EXPECT_EQ(xi3->value(), 1.7); // NTC 2018, one vertical
    // Code 1 and column 5 are table entry 15 for ξ3 and entry 45 for ξ4.
    choose(1, 5);                 // NTC 2008, six verticals
    EXPECT_EQ(xi3->value(), 1.475);
    EXPECT_EQ(xi4->value(), 1.31);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(factors(), (std::vector<double>{1.475, 1.31, 1.475, 1.31}));
    EXPECT_EQ(soilValues(), soilBefore);
    // Two criteria with two factors each are four writes, yet there is one begin and one end.
    EXPECT_EQ(notes.begins, 1);
    EXPECT_EQ(notes.ends, 1);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(Calculator, ATypedFactorIsWrittenAsTypedAndReopeningShowsTheTableAgain) {
    open();
    // Code 2 and column 7 give ξ3 = 1.26 and ξ4 = 1.11; ξ3 is then typed over while ξ4 keeps its
    // table value.
    choose(2, 7); // EC, eight verticals
    EXPECT_EQ(xi4->value(), 1.11);
    xi3->setFocus();
    // Without the selection the keys would be inserted into the text already shown instead of
    // replacing it.
    xi3->selectAll();
    QTest::keyClicks(xi3, "1.234");
    QTest::keyClick(xi3, Qt::Key_Return);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(factors(), (std::vector<double>{1.234, 1.11, 1.234, 1.11}));
    open();
    // The combo boxes still stand on EC and eight verticals, so reopening replaces the typed 1.234
    // with the table's 1.26.
    EXPECT_EQ(xi3->value(), 1.26);
}

// Runs the three ways out on one item in turn; the factors and the begin count are checked at the
// end and so cover the three together.
TEST_F(Calculator, CancelEscapeAndALockedModelWriteNothing) {
    const std::vector<double> before = factors();
    open();
    choose(2, 9);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    open();
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    // Locked before the popup opens: Ok must still close it, but without starting a change.
    layer->setLocked(true);
    open();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(factors(), before);
    EXPECT_EQ(notes.begins, 0);
}

TEST(CriterionCallback, CoversTheCriterionClassesKnownAtTheInitOnly) {
    // Comparing whole lists also catches a callback registered twice for one class.
    const std::vector<std::string> expected{"mPropertyEditorCriterionGCb"};
    std::set<std::string> classes;
    ASSERT_TRUE(Kestrum::getChildrenClassesList("mCriterionGroup", classes, true));
    EXPECT_TRUE(classes.count("mCriterionGroup"));
    EXPECT_TRUE(classes.count("pVeskCriterionClsRectangularGroup"));
    for (const std::string& name : classes)
        EXPECT_EQ(iPropertyEditor::getPropertyEditorCallbacks(name.c_str()), expected) << name;
    // Adds a class derived from mCriterionGroup after the plug-in's start. Its empty list shows
    // that the lookup goes by the exact name and does not fall back to the base class.
    KestrumMapItem late("tLateCriterion", "mCriterionGroup", 1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(iPropertyEditor::getPropertyEditorCallbacks("tLateCriterion").empty());
    EXPECT_EQ(iPropertyEditor::getPropertyEditorCallbacks("mCriterionGroup"), expected);
    // The callback is registered as a mere string, so this checks that the name leads to a class
    // that can be created.
    std::unique_ptr<Kestrum> callback(Kestrum::newClass("mPropertyEditorCriterionGCb"));
    ASSERT_NE(callback, nullptr);
}
