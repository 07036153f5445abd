// The load tools' panels under the real control bar (offscreen), driven by real key events: the
// state files between runs, the couples' axis, the spin boxes' minimums, the axis choice both
// ways, the hidden FEM-target list, the reference-axis selector and its property-grid item.

#include "plugins/tests/integration/loads/QuendoToolFixture.h"

#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iVecWidgets.h"
#include "plugins/Quendo/mAsseSelectorWidget.h"
#include "plugins/Quendo/mQuendoToolPanels.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace quendo_test;

namespace {

using Axis = mCaricoApplicatoGroup::mAsseRiferimento;

// Shared steps for the tests below: start a tool, take its panel from the control bar, put the
// window on screen and type into the panel's fields. The checks then read the tool, the preview,
// the panel or the settings file, so a test can tell which link between them broke.
class LoadToolPanels : public ToolDocument {
public:
    LoadToolPanels() : ToolDocument(true) {}

    // Gives null when the current control item is of another class, so a wrong panel shows up as a
    // null pointer instead of a bad cast.
    template <class Panel> Panel* panel() const { return dynamic_cast<Panel*>(bar->getCurrentControlItem()); }

    // Shows the bar that holds the current panel, so that key events reach its widgets.
    QWidget* showBar() {
        // Call this only after a tool has been run, because the current control item is used
        // unchecked. window() climbs from the panel to its top-level widget, which is what has to
        // be shown and activated.
        QWidget* window = bar->getCurrentControlItem()->window();
        window->resize(1100, window->sizeHint().height());
        window->show();
        // Qt gives keyboard focus only to widgets of the active window, so without this the
        // setFocus() calls in the tests would not take effect.
        QApplication::setActiveWindow(window);
        // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    // Types the text into the field and ends the editing with Return.
    static void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        // With the old text selected the first key replaces it. Otherwise "5" would be inserted
        // into the number already there.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The keys go to the box's inner line edit, so the text passes through the box's own parsing
    // and limits, which a direct setValue() call would not exercise in the same way.
    static void type(iDoubleSpinBox* spin, const QString& text) { type(spin->lineEdit(), text); }
};

} // namespace

// Five runs in turn: linear, linear, point, linear, point. Each finish() comes before the next
// run, since the values must be on disk by then for the next tool to start from them.
TEST_F(LoadToolPanels, TheLinearToolStartsWithTheForceOfItsLastRunAndThePointToolKeepsItsOwn) {
    const QString linearFile = stateFile("mCreaCaricoLineareIACBItem", "mCreaCaricoLineareIA");
    const QString pointFile = stateFile("mCreaCaricoPuntiformeIACBItem", "mCreaCaricoPuntiformeIA");
    // A file left by an earlier run would supply the starting values and make the later existence
    // check meaningless.
    ASSERT_FALSE(QFile::exists(linearFile));
    auto* tool = run<mCreaCaricoLineareIA>();
    auto* item = panel<mCreaCaricoLineareIACBItem>();
    ASSERT_NE(item, nullptr);
    showBar();
    type(item->forceEditor()->lineEditAt(0), "5");
    type(item->forceEditor()->lineEditAt(1), "250");
    // Checked before finish(), so the typed numbers must reach the tool at once and not only when
    // the panel closes.
    EXPECT_EQ(tool->get_forza(), osg::Vec2d(5, 250));
    saveShot(item, "quendo-panel-linear.png");
    finish();
    ASSERT_TRUE(QFile::exists(linearFile));
    {
        // The file holds the keys of the whole panel chain, the family base's included.
        iSettings file("mCreaCaricoLineareIACBItem_mCreaCaricoLineareIA", iSettings::iOpenRead);
        // A missing key would give the empty QVariant, which converts to 0, so 5 and 250 can only
        // come from stored values.
        EXPECT_EQ(file.read("fx", QVariant()).toDouble(), 5.0);
        EXPECT_EQ(file.read("fy", QVariant()).toDouble(), 250.0);
        EXPECT_EQ(file.read("pos", QVariant()).toDouble(), 0.0);
        EXPECT_EQ(file.read("axis", QVariant()).toInt(), 0);
        // The load condition is stored by its unique id, not by its name or its place in the list.
        EXPECT_EQ(file.read("loadcondition", QVariant()).toInt(), first->getUniqueId());
    }

    auto* next = run<mCreaCaricoLineareIA>();
    EXPECT_EQ(next->get_forza(), osg::Vec2d(5, 250));
    // Tool and panel are both checked, because the restored force has to arrive in the two of
    // them.
    EXPECT_EQ(panel<mCreaCaricoLineareIACBItem>()->forceEditor()->getValue(), osg::Vec2d(5, 250));
    finish();

    auto* point = run<mCreaCaricoPuntiformeIA>();
    // The point tool starts from its own force of (0, 1000). The linear tool's (5, 250) must not
    // leak in through a shared key or file.
    EXPECT_EQ(point->get_forza(), osg::Vec2d(0, 1000));
    // Set on the tool and not typed, and still expected in the last run below, so saving must also
    // cover values that did not come from the keyboard.
    point->set_forza(osg::Vec2d(-3, 40));
    saveShot(panel<mCreaCaricoPuntiformeIACBItem>(), "quendo-panel-point.png");
    finish();
    ASSERT_TRUE(QFile::exists(pointFile));
    EXPECT_EQ(run<mCreaCaricoLineareIA>()->get_forza(), osg::Vec2d(5, 250));
    finish();
    EXPECT_EQ(run<mCreaCaricoPuntiformeIA>()->get_forza(), osg::Vec2d(-3, 40));
}

// The stored file asks for axis X, yet the tool must come up with Y. The other stored values have
// to survive, so the axis is overridden without discarding the rest of the file.
TEST_F(LoadToolPanels, ACouplePanelSetsTheYAxisAfterLoadingWhateverTheFileHolds) {
    const struct {
        const char* panel;
        const char* tool;
        std::function<mCreaCaricoApplicatoIA*()> run;
        // The couple's value is read through a cast to the concrete tool, so each row's getter
        // must match the tool that its own run starts.
        std::function<double(mCreaCaricoApplicatoIA*)> coppia;
    } cases[] = {
        {"mCreaCoppiaConcentrataIACBItem", "mCreaCoppiaConcentrataIA",
         [this] { return run<mCreaCoppiaConcentrataIA>(); },
         [](mCreaCaricoApplicatoIA* t) { return static_cast<mCreaCoppiaConcentrataIA*>(t)->get_coppia(); }},
        {"mCreaCoppiaDistribuitaIACBItem", "mCreaCoppiaDistribuitaIA",
         [this] { return run<mCreaCoppiaDistribuitaIA>(); },
         [](mCreaCaricoApplicatoIA* t) { return static_cast<mCreaCoppiaDistribuitaIA*>(t)->get_coppia(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        {
            // The inner scope destroys the settings object before the tool starts, so the file is
            // complete when the panel reads it.
            iSettings file(QString(c.panel) + "_" + c.tool, iSettings::iOpenWrite);
            file.write("pos", 3.5);
            // 0 is the X entry, the opposite of what is expected. A stored 1 would let the test
            // pass even if the panel simply took the axis from the file.
            file.write("axis", 0);
            file.write("coppia", -700.0);
        }
        mCreaCaricoApplicatoIA* tool = c.run();
        EXPECT_EQ(tool->get_asseriferimento(), mLoadConstraintBaseGroup::AsseY);
        // 3.5 and -700 prove that the file was really read, so the Y above is not just the default
        // of a panel that loaded nothing.
        EXPECT_EQ(tool->get_pos(), 3.5);
        EXPECT_EQ(c.coppia(tool), -700.0);
        auto* item = dynamic_cast<mCreaCaricoApplicatoIACBItem*>(bar->getCurrentControlItem());
        ASSERT_NE(item, nullptr);
        // isHidden() reports the widget's own hidden state and not whether its window is on
        // screen, so these checks work without showBar().
        EXPECT_TRUE(item->axisSelector()->isHidden());
        EXPECT_TRUE(item->axisLabel()->isHidden());
        EXPECT_FALSE(item->posSpinBox()->isHidden());
        saveShot(item, QString("quendo-panel-%1.png").arg(c.tool));
        finish();
    }
}

// Covers both sides of the rule: the strip's four values and the uniform load stop at 0, while the
// position, force and couple of the other tools keep their sign.
TEST_F(LoadToolPanels, OnlyTheStripAndUniformValuesRefuseNegativeNumbers) {
    auto* strip = run<mCreaCaricoNastriformeIA>();
    auto* stripPanel = panel<mCreaCaricoNastriformeIACBItem>();
    ASSERT_NE(stripPanel, nullptr);
    showBar();
    // The order must match the panel's spinBox(i) numbering: initial load, final load, x, b. A
    // swapped pair would fail at the typed 2, with the index given by the trace.
    const std::function<double()> stripValues[4] = {[&] { return strip->get_qiniziale(); },
                                                    [&] { return strip->get_qfinale(); },
                                                    [&] { return strip->get_x(); }, [&] { return strip->get_b(); }};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        type(stripPanel->spinBox(i), "-5");
        EXPECT_EQ(stripValues[i](), 0.0);
        // The 2 shows that this box does write to the tool, so the 0 before it is not merely the
        // value of an unconnected field.
        type(stripPanel->spinBox(i), "2");
        EXPECT_EQ(stripValues[i](), 2.0);
    }
    saveShot(stripPanel, "quendo-panel-strip.png");
    finish();

    auto* uniform = run<mCreaCaricoUniformeIA>();
    auto* uniformPanel = panel<mCreaCaricoUniformeIACBItem>();
    showBar();
    type(uniformPanel->loadSpinBox(), "-5");
    EXPECT_EQ(uniform->get_q(), 0.0);
    saveShot(uniformPanel, "quendo-panel-uniform.png");
    finish();

    auto* linear = run<mCreaCaricoLineareIA>();
    auto* linearPanel = panel<mCreaCaricoLineareIACBItem>();
    showBar();
    type(linearPanel->posSpinBox(), "-2");
    EXPECT_EQ(linear->get_pos(), -2.0); // no preview: nothing corrects it
    type(linearPanel->forceEditor()->lineEditAt(0), "-7");
    EXPECT_EQ(linear->get_forza().x(), -7.0);
    finish();

    auto* couple = run<mCreaCoppiaDistribuitaIA>();
    showBar();
    type(panel<mCreaCoppiaDistribuitaIACBItem>()->coupleSpinBox(), "-9");
    EXPECT_EQ(couple->get_coppia(), -9.0);
}

TEST_F(LoadToolPanels, TheAxisChoiceReachesThePreviewAndTheToolsAxisIsShown) {
    // The wall is selected before the tool starts, so there is a preview load whose axis and
    // position limits can be checked.
    select({wall});
    auto* tool = run<mCreaCaricoLineareIA>();
    auto* item = panel<mCreaCaricoLineareIACBItem>();
    ASSERT_NE(item, nullptr);
    showBar();
    QComboBox* axis = item->axisSelector();
    ASSERT_EQ(axis->currentText(), "X");
    axis->setFocus();
    // The Down key moves from entry 0, X, to entry 1, Y, along the same path as a user's choice.
    // The new axis must then reach both the tool and its preview.
    QTest::keyClick(axis, Qt::Key_Down);
    EXPECT_EQ(axis->currentText(), "Y");
    EXPECT_EQ(tool->get_asseriferimento(), mLoadConstraintBaseGroup::AsseY);
    EXPECT_EQ(static_cast<mCaricoApplicatoGroup*>(tool->getCarico())->get_asseriferimento(),
              mLoadConstraintBaseGroup::AsseY);

    // A position the preview corrects comes back into the spin box.
    type(item->posSpinBox(), "30");
    // The typed 30 goes from the spin box to the tool and its preview, is cut to 10 there, and the
    // corrected value travels back. Tool and box must agree afterwards.
    EXPECT_EQ(tool->get_pos(), 10.0);
    EXPECT_EQ(item->posSpinBox()->value(), 10.0);
    saveShot(item, "quendo-panel-linear-on-wall.png");

    // The opposite direction: the axis is changed on the tool and the panel has to follow. The
    // position of 10 that was valid along Y is corrected to 0 as well.
    tool->set_asseriferimento(mLoadConstraintBaseGroup::AsseX);
    EXPECT_EQ(axis->currentText(), "X");
    // On a vertical wall the X axis reaches only the head.
    EXPECT_EQ(item->posSpinBox()->value(), 0.0);
}

TEST_F(LoadToolPanels, SelectingAWallRefillsTheHiddenFemTargetListWithoutChangingTheTool) {
    auto* tool = run<mCreaCaricoLineareIA>();
    auto* item = panel<mCreaCaricoLineareIACBItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->acceptAction()->isEnabled()); // nothing selected yet
    QComboBox* fem = item->femTargetSelector();
    EXPECT_TRUE(fem->isHidden());
    EXPECT_TRUE(item->femTargetLabel()->isHidden());
    EXPECT_EQ(fem->count(), 0);
    // Set while the list is still empty, so the panel has no entry 1 to show yet and must pick it
    // up when the list is filled.
    tool->set_femtarget(1);
    // Connected after the call above, so that the deliberate change is not counted.
    Counter changes;
    tool->femtargetChanged.connect(&changes, &Counter::onInt);

    select({wall});
    EXPECT_TRUE(item->acceptAction()->isEnabled());
    ASSERT_EQ(fem->count(), 2);
    EXPECT_EQ(fem->itemText(0), "Paratia");
    EXPECT_EQ(fem->itemText(1), "Cordolo");
    EXPECT_EQ(fem->currentIndex(), 1);
    EXPECT_EQ(tool->get_femtarget(), 1);
    // A combo box moves its current index by itself when the first entry is added. If that reached
    // the tool during the refill, target 1 would be overwritten with 0 and a change would be
    // counted.
    EXPECT_EQ(changes.calls, 0);

    // A layer by points has no elements: the list empties.
    select({profile});
    EXPECT_EQ(fem->count(), 0);
    // Emptying the list leaves no current entry, and that too must not be passed on to the tool.
    EXPECT_EQ(tool->get_femtarget(), 1);

    // The list is wired: a choice in it reaches the tool and its preview.
    select({wall});
    // A combo box reports only a real change of index. The refilled list should stand at 1 again,
    // so moving to 0 is one.
    fem->setCurrentIndex(0);
    EXPECT_EQ(tool->get_femtarget(), 0);
    EXPECT_EQ(tool->getCarico()->get_femtarget(), 0);
}

TEST_F(LoadToolPanels, ThePanelsShowTheirLabels) {
    auto texts = [](QWidget* panel) {
        QStringList shown;
        // findChildren() searches all levels and also returns hidden labels. That is why the
        // couples' rows list "Asse" although their panels hide the axis label.
        for (QLabel* label : panel->findChildren<QLabel*>())
            shown << label->text();
        return shown;
    };
    const struct {
        std::function<void()> run;
        QStringList labels;
    } cases[] = {
        {[this] { run<mCreaCaricoLineareIA>(); }, {"Applica a:", "Asse", "Posizione [m]", "F (Fx, Fy) [Kg/m]"}},
        {[this] { run<mCreaCaricoPuntiformeIA>(); }, {"Applica a:", "Asse", "Posizione [m]", "F (Fx, Fy) [Kg]"}},
        {[this] { run<mCreaCaricoNastriformeIA>(); },
         {"Forza iniziale [Kg/m^2]", "Forza finale [Kg/m^2]", "Posizione [m]", "Estensione [m]"}},
        {[this] { run<mCreaCaricoUniformeIA>(); }, {"Forza [Kg/m^2]"}},
        {[this] { run<mCreaCoppiaConcentrataIA>(); }, {"Applica a:", "Asse", "Posizione [m]", "Coppia [Kg*m]"}},
        {[this] { run<mCreaCoppiaDistribuitaIA>(); }, {"Applica a:", "Asse", "Posizione [m]", "Coppia [Kg*m/m]"}},
    };
    for (const auto& c : cases) {
        c.run();
        const QStringList shown = texts(bar->getCurrentControlItem());
        // On failure the trace prints the labels actually found, which also tells which panel was
        // being checked.
        SCOPED_TRACE(shown.join(" | ").toStdString());
        EXPECT_TRUE(shown.contains("Condizione di carico")); // the family base's choice
        for (const QString& label : c.labels)
            EXPECT_TRUE(shown.contains(label)) << label.toStdString();
        // The extra one is the load condition label. For the linear panel that makes 4 + 1 = 5, so
        // an added or duplicated label fails even when all the expected ones are present.
        EXPECT_EQ(shown.size(), c.labels.size() + 1);
        finish();
    }
}

TEST(AsseSelector, HasTheEntriesXAndYAndEmitsNothingWhileInitFillsIt) {
    mAsseSelectorWidget selector;
    ASSERT_EQ(selector.count(), 2);
    EXPECT_EQ(selector.itemText(0), "X");
    EXPECT_EQ(selector.itemData(0).toInt(), 0);
    EXPECT_EQ(selector.itemText(1), "Y");
    EXPECT_EQ(selector.itemData(1).toInt(), 1);

    std::vector<Axis> values;
    QObject::connect(&selector, &mAsseSelectorWidget::valueChanged, [&](Axis value) { values.push_back(value); });
    selector.setCurrentIndex(1);
    // The list already has its two entries here, so a further init() must neither double them nor
    // report the index changes that refilling causes.
    selector.init();
    EXPECT_EQ(selector.count(), 2);
    ASSERT_EQ(values.size(), 1u); // only the choice of Y
    EXPECT_EQ(values[0], mLoadConstraintBaseGroup::AsseY);

    selector.setValue(mLoadConstraintBaseGroup::AsseY);
    EXPECT_EQ(selector.currentIndex(), 1);
    selector.setValue(static_cast<Axis>(7)); // no entry: nothing selected, nothing reported
    EXPECT_EQ(selector.currentIndex(), -1);
    // The second value comes from setValue(AsseY) above, since init() had dropped the earlier
    // choice. The unknown 7 clears the selection without adding a third.
    EXPECT_EQ(values.size(), 2u);
}

namespace {

// Counts the notifications the property editor sends around a write, so a test can tell showing a
// value from changing it. The has_slots base is what sigslot needs to connect member functions,
// and it disconnects them when the counter is destroyed.
struct WriteCounter : sigslot::has_slots<sigslot::multi_threaded_local> {
    void begin(iProperty*) { ++begins; }
    void end(iProperty*) { ++ends; }
    int begins = 0, ends = 0;
};

} // namespace

TEST_F(LoadToolPanels, TheGridItemEditsTheAxisOfASelectedCouple) {
    // Being static, the registration runs once per process, even if the test is repeated in the
    // same run.
    static const bool registered =
        iPropertyEditor::registerPropertyItemClass("mAsseRiferimento", "mPropertyEditorItemAsseSelector", nullptr);
    ASSERT_TRUE(registered);
    select({wall});
    run<mCreaCoppiaConcentrataIA>();
    // Accepting turns the preview into a real couple, which must then be the wall's only child.
    accept();
    ASSERT_EQ(wall->getNumChildren(), 1u);
    auto* couple = dynamic_cast<mCoppiaConcentrataGroup*>(wall->getChild(0));
    ASSERT_NE(couple, nullptr);
    iHideShowProperty("mCoppiaConcentrataGroup", "asseriferimento", true);

    auto editor = std::make_unique<iPropertyEditor>();
    WriteCounter writes;
    // Connected before the editor gets its model and selection, so that any write made while the
    // rows are being built would be counted.
    editor->signalBeginObjectsPropertyChanged.connect(&writes, &WriteCounter::begin);
    editor->signalEndObjectsPropertyChanged.connect(&writes, &WriteCounter::end);
    editor->setViewModel(geometrics);
    select({couple});
    editor->resize(420, 700);
    editor->show();
    QApplication::setActiveWindow(editor.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    // The property is looked up under the class that declares it, mCaricoApplicatoGroup, although
    // the selected object is a mCoppiaConcentrataGroup.
    auto* item = dynamic_cast<mPropertyEditorItemAsseSelector*>(
        editor->findWidgetByProperty("mCaricoApplicatoGroup::asseriferimento"));
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->getHandledType(), "mCaricoApplicatoGroup::mAsseRiferimento");
    EXPECT_EQ(item->currentText(), "Y");
    EXPECT_EQ(writes.begins, 0); // showing the value wrote nothing

    item->setFocus();
    // Up moves from Y to X, the reverse of the Down key in the panel test. One key press must give
    // exactly one begin and one end.
    QTest::keyClick(item, Qt::Key_Up);
    EXPECT_EQ(couple->get_asseriferimento(), mLoadConstraintBaseGroup::AsseX);
    EXPECT_EQ(writes.begins, 1);
    EXPECT_EQ(writes.ends, 1);
    EXPECT_EQ(item->getValue(), mLoadConstraintBaseGroup::AsseX);
    saveShot(editor.get(), "quendo-axis-grid-item.png");

    // A change elsewhere is shown without being written back.
    couple->set_asseriferimento(mLoadConstraintBaseGroup::AsseY);
    // The update makes the item show the new axis. The count staying at 1 proves that setting its
    // entry from the object does not count as an edit, which would otherwise write the value
    // straight back.
    editor->buildOrUpdate(false);
    EXPECT_EQ(item->currentText(), "Y");
    EXPECT_EQ(writes.begins, 1);
    // Destroys the editor while the counter is still alive. Left to the end of the scope, the
    // counter would go first, as locals are destroyed in reverse order.
    editor.reset();
}
