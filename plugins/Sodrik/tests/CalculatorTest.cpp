// The elastic-moduli calculator of the soils, made by the property editor's grid after the
// plug-in's init (loaded by the application's loader), and bound to a mixed selection for the
// writes. The reference is isotropic linear elasticity: constrained modulus
// M = E (1 − ν) / ((1 + ν)(1 − 2ν)) and G = E / (2 (1 + ν)).

#include "plugins/tests/PluginHost.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mTerrenoGroup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// A layer whose lock the tests can switch by hand, so the calculator can be tried on a locked
// model. Its stream functions are empty because nothing here saves or loads it.
class tSoilsLayer : public iNodeLayer {
    KORRIN_CLASS(tSoilsLayer, iNodeLayer, 1)

public:
    tSoilsLayer() = default;
    tSoilsLayer(const tSoilsLayer& other, const osg::CopyOp& copyop) : iNodeLayer(other, copyop) {}
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

// Listens to the editor and the soils and keeps what it hears for the checks. Deriving from
// has_slots lets the library cut the connections when the object is destroyed; as the fixture's
// last member it goes first, before the soils whose signals call it.
struct Notes : sigslot::has_slots<sigslot::multi_threaded_local> {
    int begins = 0;
    int ends = 0;
    // The names in the order in which the setters' signals fired. The slots ignore which object
    // sent them, so with two soils connected the list shows the sequence but not the sender.
    std::vector<std::string> order;
    void begin(iProperty*) { ++begins; }
    void end(iProperty*) { ++ends; }
    void poisson(Kestrum*, double) { order.push_back("poisson"); }
    void young(Kestrum*, double) { order.push_back("youngmod"); }
    void edometric(Kestrum*, double) { order.push_back("edometricmod"); }
    void shear(Kestrum*, double) { order.push_back("shearmod"); }
};

class ElasticCalculator : public testing::Test {
protected:
    // Both slots are connected before any item exists, so a change announced while the row is
    // being bound would be counted too.
    void SetUp() override {
        layer = dynamic_cast<tSoilsLayer*>(iLayersManager::registerNodeLayerClass("tSoilsLayer", "tSoils"));
        ASSERT_NE(layer, nullptr);
        editor = new iPropertyEditor;
        editor->signalBeginObjectsPropertyChanged.connect(&notes, &Notes::begin);
        editor->signalEndObjectsPropertyChanged.connect(&notes, &Notes::end);
        sand = newSoil(0.2, 150, 60, 250);
        clay = newSoil(0.35, 90, 33, 120);
        condition = new mLoadConditionGroup;
        // The load condition stands between the two soils on purpose: a write that stopped at the
        // first object of another class would miss clay. Clay is last, so its values are the ones
        // the boxes should load.
        targets = {sand.get(), condition.get(), clay.get()};
    }
    void TearDown() override {
        // The item lets go of the targets while the soils are still alive. It may be null when
        // bind() failed early. Item and button are two views of one object, so deleting the button
        // destroys both, and the editor the item points to goes only after it.
        if (item)
            item->unbind();
        delete button;
        delete editor;
        // Ends the lock that the locked-model test leaves on the layer.
        layer->setLocked(false);
    }
    // The arguments run ν, E, G, Eed, whereas moduli() returns ν, E, Eed, G: newSoil(0.2, 150, 60,
    // 250) reads back as {0.2, 150, 250, 60}.
    static osg::ref_ptr<mTerrenoGroup> newSoil(double nu, double e, double g, double eed) {
        osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
        soil->set_poisson(nu);
        soil->set_youngmod(e);
        soil->set_shearmod(g);
        soil->set_edometricmod(eed);
        return soil;
    }
    // The item made by name, as the grid makes it, bound to the targets.
    void bind() {
        // One object is reached through two unrelated bases, the grid item and the button, hence
        // the two casts from the common pointer. A failed ASSERT leaves only this function, which
        // is why the tests wrap the call in ASSERT_NO_FATAL_FAILURE.
        Kestrum* made = Kestrum::newClass("mPropEditItemCalcElasticProperties");
        item = dynamic_cast<iPropertyEditorItem*>(made);
        button = dynamic_cast<QPushButton*>(made);
        ASSERT_TRUE(item && button);
        item->setPropertyEditor(editor);
        item->setViewModel(layer);
        const iProperty* property = sand->getClass()->getProperty("calcolaG", true);
        ASSERT_NE(property, nullptr);
        item->setBlocked(true);
        item->setProperty(property, &targets);
        item->setBlocked(false);
        button->resize(160, 24);
        button->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button));
        popup = button->findChild<iPopupWidget*>();
        // The widgets are found by object name, so renaming one in the item makes its pointer null
        // here and the last assertion of bind() fails.
        mode = button->findChild<QComboBox*>("mode");
        poisson = button->findChild<QDoubleSpinBox*>("poisson");
        young = button->findChild<QDoubleSpinBox*>("young");
        edometric = button->findChild<QDoubleSpinBox*>("edometric");
        shear = button->findChild<QDoubleSpinBox*>("shear");
        close = button->findChild<QPushButton*>("close");
        ASSERT_TRUE(popup && mode && poisson && young && edometric && shear && close);
    }
    void open() {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    }
    // A value committed as the user commits it (the boxes report only committed values).
    static void commit(QDoubleSpinBox* box, double value) { box->setValue(value); }
    // Lists the values in the order in which "Chiudi" writes them, so the result compares directly
    // with the expected row.
    std::vector<double> moduli(const mTerrenoGroup& s) const {
        return {s.get_poisson(), s.get_youngmod(), s.get_edometricmod(), s.get_shearmod()};
    }

    tSoilsLayer* layer = nullptr;
    iPropertyEditor* editor = nullptr;
    osg::ref_ptr<mTerrenoGroup> sand, clay;
    osg::ref_ptr<mLoadConditionGroup> condition;
    // Plain pointers that own nothing; sand, condition and clay above keep the objects alive for
    // as long as the item is bound.
    std::vector<Kestrum*> targets;
    iPropertyEditorItem* item = nullptr;
    QPushButton* button = nullptr;
    iPopupWidget* popup = nullptr;
    QComboBox* mode = nullptr;
    QDoubleSpinBox *poisson = nullptr, *young = nullptr, *edometric = nullptr, *shear = nullptr;
    QPushButton* close = nullptr;
    Notes notes;
};

} // namespace

// Puts the class under its name in the registry, which SetUp needs to create the layer from the
// string "tSoilsLayer".
KORRIN_REGISTER(tSoilsLayer)

TEST_F(ElasticCalculator, GIsTheShearModulusOfIsotropicElasticity) {
    ASSERT_NO_FATAL_FAILURE(bind());
    const struct {
        int mode;
        double nu, e, eed, g;
        const char* reference;
    } rows[] = {
        {0, 0.3, 0, 100, 28.571429, "E = 100 · 0.52 / 0.7 = 74.285714, G = E / 2.6"},
        {1, 0.25, 100, 0, 40, "G = 100 / 2.5"},
        {0, 0.5, 0, 100, 0, "M → ∞ for ν = 0.5: E = 0"},
        {0, 0, 0, 100, 50, "E = M for ν = 0, G = 100 / 2"},
    };
    // The rows share one item, so each sets the mode and all three inputs; otherwise a value from
    // the row before would stay in its box. The 0 given for the modulus that the mode does not use
    // shows that it has no influence on G.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reference);
        mode->setCurrentIndex(row.mode);
        commit(poisson, row.nu);
        commit(young, row.e);
        commit(edometric, row.eed);
        EXPECT_NEAR(shear->value(), row.g, 1e-6);
        // The closed form, from the constrained modulus of the E that G gives.
        if (row.mode == 0 && row.nu < 0.5) {
            // Works backwards from G to the input. For the first row E = 2 · 1.3 · 28.571429 =
            // 74.285714, and 74.285714 · 0.7 / (1.3 · 0.4) = 100, the Eed typed in. ν = 0.5 is
            // left out because 1 − 2ν would be a zero divisor. The tight tolerance also requires a
            // G box that does not round to a few decimals.
            const double e = 2 * (1 + row.nu) * shear->value();
            EXPECT_NEAR(e * (1 - row.nu) / ((1 + row.nu) * (1 - 2 * row.nu)), row.eed, 1e-9);
        }
    }
    // G is a result only, so its box takes no input.
    EXPECT_FALSE(shear->isEnabled());
}

TEST_F(ElasticCalculator, PoissonsRatioStaysWithinZeroAndAHalf) {
    ASSERT_NO_FATAL_FAILURE(bind());
    // A value outside the range is moved to the nearest limit, not refused: 0.6 becomes 0.5 and
    // −0.1 becomes 0.
    poisson->setValue(0.6);
    EXPECT_EQ(poisson->value(), 0.5);
    poisson->setValue(-0.1);
    EXPECT_EQ(poisson->value(), 0.0);
}

TEST_F(ElasticCalculator, TheModeShowsItsRowAndRecomputesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(bind());
    open();
    // Loaded from the last soil (ν 0.35, E 90, Eed 120), Eed mode.
    EXPECT_EQ(poisson->value(), 0.35);
    EXPECT_TRUE(edometric->isVisible());
    EXPECT_FALSE(young->isVisible());
    // With clay's values E = 120 · 0.405 / 0.65 = 74.769231 and G = E / 2.7 = 27.692308. No box
    // has been touched, so loading alone must have computed G.
    EXPECT_NEAR(shear->value(), 120 * (0.65 - 2 * 0.35 * 0.35) / 0.65 / 2.7, 1e-9);
    // Only the mode changes here; G must move to 90 / 2.7 = 33.333333 without a new value being
    // committed.
    mode->setCurrentIndex(1);
    EXPECT_TRUE(young->isVisible());
    EXPECT_FALSE(edometric->isVisible());
    EXPECT_NEAR(shear->value(), 90 / 2.7, 1e-9);
}

TEST_F(ElasticCalculator, CloseWritesTheFourValuesIntoEverySoilInOrderAsOneChange) {
    ASSERT_NO_FATAL_FAILURE(bind());
    for (mTerrenoGroup* soil : {sand.get(), clay.get()}) {
        // Connected before the popup opens, so a setter called merely by opening it would show up
        // as an extra entry in the order.
        soil->poissonChanged.connect(&notes, &Notes::poisson);
        soil->youngmodChanged.connect(&notes, &Notes::young);
        soil->edometricmodChanged.connect(&notes, &Notes::edometric);
        soil->shearmodChanged.connect(&notes, &Notes::shear);
    }
    const std::string conditionBefore = condition->get_name();
    open();
    EXPECT_EQ(young->value(), 90.0); // the last soil's
    commit(poisson, 0.3);
    commit(edometric, 100);
    commit(young, 95); // the hidden E box, which the Eed mode does not use for G
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    // In the Eed mode the soils take the E of the box, not the 74.285714 that Eed implies.
    const std::vector<double> expected{0.3, 95, 100, shear->value()};
    EXPECT_NEAR(shear->value(), 28.571429, 1e-6);
    // The comparison is exact, without tolerance: the soils must hold the very doubles of the
    // boxes, with no unit conversion or rounding on the way. G is therefore taken from its box and
    // not from a decimal literal.
    EXPECT_EQ(moduli(*sand), expected);
    EXPECT_EQ(moduli(*clay), expected);
    const std::vector<std::string> once{"poisson", "youngmod", "edometricmod", "shearmod"};
    std::vector<std::string> twice = once;
    // The four names repeat as a block, so one soil must be finished before the next begins;
    // writing ν into both soils first would fail.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(notes.order, twice);
    // Eight setter calls must still be announced as a single change, which is what makes them one
    // undo step.
    EXPECT_EQ(notes.begins, 1);
    EXPECT_EQ(notes.ends, 1);
    EXPECT_EQ(condition->get_name(), conditionBefore);
}

TEST_F(ElasticCalculator, ALockedModelAndEscapeWriteNothing) {
    ASSERT_NO_FATAL_FAILURE(bind());
    const std::vector<double> sandBefore = moduli(*sand), clayBefore = moduli(*clay);
    open();
    commit(edometric, 500);
    bool escaped = false;
    // The key press is queued and runs from the event loop while the next lines wait. The flag
    // separates "Escape was sent" from "the popup closed", so a popup that was never open cannot
    // pass for one that Escape closed.
    QTimer::singleShot(0, popup, [&] {
        QTest::keyClick(popup, Qt::Key_Escape);
        escaped = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(escaped, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 5000);
    // The lock comes only after the Escape attempt, so each way out is tried for its own reason.
    // Both share the values saved at the start, and a write by either would break the comparisons
    // below.
    layer->setLocked(true);
    open();
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(moduli(*sand), sandBefore);
    EXPECT_EQ(moduli(*clay), clayBefore);
    EXPECT_EQ(notes.begins, 0);
}

// Uses the soils' own layer and a whole grid instead of the fixture's hand-bound item, so it also
// covers the lookup from the property to its item class.
TEST(SoilGrid, TheGridShowsTheSoilsLabelsAndTheCalculatorRow) {
    iNodeLayer* soils = iLayersManager::getLayer("mTerreniLayer");
    ASSERT_NE(soils, nullptr);
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    soil->set_name("Sabbia");
    soils->addObject(soil.get(), true);
    // The soil is selected before the grid is built from the layer, as the rows are expected to
    // come from the selection.
    soils->addObjectSelection(soil.get());
    auto grid = std::make_unique<iPropertyEditor>();
    grid->setViewModel(soils);
    grid->buildOrUpdate(true);
    grid->resize(420, 900);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QWidget* calculator = grid->findWidgetByProperty("mTerrenoGroup::calcolaG");
    ASSERT_NE(calculator, nullptr);
    EXPECT_STREQ(dynamic_cast<Kestrum*>(calculator)->getClassName(), "mPropEditItemCalcElasticProperties");
    QStringList texts;
    for (QLabel* label : grid->findChildren<QLabel*>())
        texts << label->text().trimmed();
    // None of the internal property names may be shown as a label; the readable Italian texts
    // checked next must stand in their place.
    for (const char* raw : {"specweight", "satspecweight", "Kperm", "youngmod", "shearmod", "edometricmod",
                            "calcolaG", "adhesionsoilwall", "ocr", "phisoilwall"})
        EXPECT_FALSE(texts.contains(raw)) << raw;
    for (const char* label :
         {"Peso di volume [kg/mc]", "Permeabilita' [m/s]", "Angolo di attrito [°]",
          "Modulo di taglio G [kg/cmq]", "Moduli elastici", "Grado di sovraconsolidazione OCR"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(label))) << label;
    // The grid goes before the soil leaves the layer, so no row is left pointing at a removed
    // object. The layer is shared by the process, so the soil is taken out again for the tests
    // that follow.
    grid.reset();
    soils->removeObject(soil.get(), true);
}
