// The option panel of the diagrams tool as a real widget driven by real events, over a
// calculation of four combinations and two load conditions, with the tool pushed through the
// interactor manager; its saved state in a settings folder of its own; the numeric-values window
// it opens (offscreen).

#include "plugins/tests/integration/calculations/DiagramsPanelDocument.h"

#include "plugins/Virrel/pDiagrammiIA.h"
#include "plugins/Virrel/pDiagrammiIACBItem.h"

#include "framework/gui/shell/iSettings.h"
#include "framework/gui/shell/iTextEditor.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iObjectSelectorWidgets.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <string>
#include <vector>

namespace virrel_diagrams_panel_test {

namespace {

// Locks the observer pointer and hands back the bare pointer, or nullptr once the object is gone.
// The reference taken by the lock ends on return, so the result is good for comparing with
// pointers the document holds, not for keeping an object alive.
template <class T> T* objectOf(const osg::observer_ptr<T>& link) {
    osg::ref_ptr<T> object;
    return link.lock(object) ? object.get() : nullptr;
}

// Texts in row order, so comparing the result with a list checks the order of the entries as well
// as their presence.
QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Chooses an entry as the user does: opens the list with the mouse and picks the row by keys.
void choose(QComboBox* combo, const QString& text) {
    // The match is on the whole text. A text that is not in the list fails here, but the assertion
    // leaves only this function: the calling test goes on, and its next checks fail too.
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setFocus();
    // Keys move the current entry one by one, each emitting its change as a pick does.
    if (combo->currentIndex() < 0)
        QTest::keyClick(combo, Qt::Key_Home);
    // The rows in between are really picked: going from row 1 to row 4 selects 2 and 3 on the way,
    // and whatever listens to the combo reacts to each. When the wanted row is already current no
    // key is sent and no change is emitted.
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), index);
}

// Fixture with the four-combination document, a pushed tool and, on request, its panel. Tests act
// on the panel and read the tool, or set the tool and read the panel. Each test calls makePanel()
// itself, so it can prepare the document or the tool beforehand.
class DiagramsPanel : public virrel_test::PanelDocument {
protected:
    // HOME is redirected before the tool is pushed, so that the settings written by the tests land
    // in the temporary folder instead of the user's own. The document itself is built earlier, by
    // the base class, still under the previous HOME.
    DiagramsPanel() {
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        pushTool();
    }
    // The tool and panel go first, while the manager and the redirected HOME are still there; the
    // members are destroyed after this body, and the temporary folder is deleted with them.
    ~DiagramsPanel() override {
        endTool();
        qputenv("HOME", previousHome);
    }

    // The running tool cancelled and removed, with its panel.
    void endTool() {
        // The panel goes before the tool it is connected to. This stands ahead of the null check
        // so that a panel is dropped even when no tool is left.
        panel.reset();
        if (!tool)
            return;
        // Cancelling is followed by one pass of the manager's loop, and the bare pointer is
        // cleared afterwards. A second call finds it null and does nothing, which lets pushTool()
        // and the destructor both call this freely.
        interactors.cancelCurrentInteractor();
        interactors.loop();
        tool = nullptr;
    }
    // Replaces the tool with a new one holding its default values; any open panel is closed along
    // the way. Tests use it to prove that a value comes from the settings file and not from the
    // tool used before.
    void pushTool() {
        endTool();
        tool = new pDiagrammiIA;
        ASSERT_TRUE(interactors.pushInteractor(tool));
        ASSERT_EQ(interactors.getCurrentInteractor(), tool);
    }
    // The panel takes no tool as argument: it works on the one that is current in the manager, so
    // a tool must have been pushed before. An older panel has to be dropped first, because the new
    // one is constructed before the assignment destroys the old.
    void makePanel() {
        panel = std::make_unique<pDiagrammiIACBItem>();
        panel->show();
    }
    // Reads the widget's own hidden flag and not isVisible(), which would also depend on every
    // parent being on screen.
    bool shown(QWidget* widget) const { return !widget->isHidden(); }

    // Declared before the manager, the tool and the panel, so it is destroyed after them.
    QTemporaryDir home;
    QByteArray previousHome;
    iInteractorManager interactors;
    // Not deleted by the fixture: it is handed to the manager when pushed, and endTool() clears
    // this pointer after the manager has let it go.
    pDiagrammiIA* tool = nullptr;
    std::unique_ptr<pDiagrammiIACBItem> panel;
};

} // namespace

TEST_F(DiagramsPanel, TheCellsOfTheGridAndTheSelectorsOfANewTool) {
    makePanel();
    QGridLayout* grid = panel->gridLayout();
    // One expected cell. A null widget marks a fixed caption checked by its text alone; a null
    // label marks a control checked by identity alone; cells with both are checked both ways.
    struct Cell {
        int row;
        int column;
        QWidget* widget;
        const char* label;
    };
    const Cell cells[] = {
        {0, 0, nullptr, "Combinazione di carico"},
        {0, 1, panel->combinationSelector(), nullptr},
        {1, 0, nullptr, "Tipo di diagramma"},
        {1, 1, panel->kindSelector(), nullptr},
        {0, 2, panel->numericValuesButton(), nullptr},
        {0, 4, panel->conditionLabel(), "Condizione"},
        {0, 5, panel->conditionSelector(), nullptr},
        {1, 4, panel->loadTypeLabel(), "Tipo Carico"},
        {1, 5, panel->loadTypeSelector(), nullptr},
        {0, 6, panel->loadLabel(), "Carico"},
        {0, 7, panel->loadSelector(), nullptr},
        {0, 8, panel->componentLabel(), "Tipo"},
        {0, 9, panel->componentSelector(), nullptr},
        {0, 10, panel->labelsCheckBox(), nullptr},
        {1, 10, panel->charSizeLabel(), "Dimensione carattere"},
        {1, 11, panel->charSizeBox(), nullptr},
    };
    // Together with the sixteen cells listed above, the count proves that the grid holds nothing
    // else.
    EXPECT_EQ(grid->count(), 16);
    for (const Cell& c : cells) {
        QLayoutItem* item = grid->itemAtPosition(c.row, c.column);
        ASSERT_NE(item, nullptr) << c.row << ", " << c.column;
        if (c.widget) {
            EXPECT_EQ(item->widget(), c.widget) << c.row << ", " << c.column;
        }
        if (c.label) {
            auto* label = qobject_cast<QLabel*>(item->widget());
            ASSERT_NE(label, nullptr) << c.row << ", " << c.column;
            EXPECT_EQ(label->text(), c.label);
        }
    }
    // Column 3 stays empty in every row, as a gap between the permanent controls and those that
    // depend on the kind.
    for (int row = 0; row < grid->rowCount(); ++row)
        EXPECT_EQ(grid->itemAtPosition(row, 3), nullptr) << row;
    EXPECT_EQ(panel->labelsCheckBox()->text(), "Visualizza etichette");
    EXPECT_EQ(panel->numericValuesButton()->text(), "Valori numerici");
    EXPECT_EQ(panel->kindSelector()->sizeAdjustPolicy(), QComboBox::AdjustToContents);
    EXPECT_NE(panel->combinationSelector()->sizeAdjustPolicy(), QComboBox::AdjustToContents);

    EXPECT_EQ(entries(panel->combinationSelector()), QStringList({"SLU 1", "SLU 2", "SLU 3", "SLU 4"}));
    EXPECT_EQ(
        entries(panel->kindSelector()),
        QStringList({"Spinta del terreno", "Spinte dei carichi", "Spinta idrostatica", "Reazione del terreno",
                     "Spostamenti", "Sollecitazioni", "Mappa dei coefficienti di sicurezza"}));
    // A new tool has no diagram, and that kind has no entry in the list, so the selector shows no
    // choice rather than its first row.
    EXPECT_EQ(panel->kindSelector()->currentIndex(), -1);
    EXPECT_EQ(tool->get_tipodiagramma(), pDiagrammiIA::NessunDiagramma);

    // Only the combination and kind rows and the button.
    for (const Cell& c : cells) {
        QWidget* widget = grid->itemAtPosition(c.row, c.column)->widget();
        // Columns 0 to 2 hold the five permanent cells: two captions, two selectors and the
        // button. All the others wait for a kind that needs them.
        EXPECT_EQ(shown(widget), c.column <= 2) << c.row << ", " << c.column;
    }

    // The tool stores the combination as a zero-based index, the same numbering as the results:
    // "SLU 3" is 2.
    choose(panel->combinationSelector(), "SLU 3");
    EXPECT_EQ(tool->get_combinazione(), 2);
}

TEST_F(DiagramsPanel, EachKindShowsItsOwnRows) {
    makePanel();
    // Which of the three optional groups a kind shows: the condition, load type and load rows; the
    // component row; or the label and character size controls of the map.
    struct Case {
        pDiagrammiIA::pTipoDiagramma kind;
        bool loads;
        bool component;
        bool map;
    };
    // All the cases run on one panel, so each also proves that the rows of the kind before it are
    // hidden again. The first four turn each group on, the last four expect none.
    const Case cases[] = {
        {pDiagrammiIA::SpinteCarichi, true, false, false},
        {pDiagrammiIA::Spostamenti, false, true, false},
        {pDiagrammiIA::Sollecitazioni, false, true, false},
        {pDiagrammiIA::MappaSicurezza, false, false, true},
        {pDiagrammiIA::SpintaTerreno, false, false, false},
        {pDiagrammiIA::SpintaIdrostatica, false, false, false},
        {pDiagrammiIA::ReazioneTerreno, false, false, false},
        {pDiagrammiIA::NessunDiagramma, false, false, false},
    };
    for (const Case& c : cases) {
        // The empty kind cannot be picked from the list, so it is set on the tool and the panel
        // has to follow. It comes last, so the check after the loop sees the selector go back to
        // no choice.
        if (c.kind == pDiagrammiIA::NessunDiagramma)
            tool->set_tipodiagramma(c.kind);
        else
            choose(panel->kindSelector(), QString::fromStdString(pDiagrammiIA::diagramTypeLabel(c.kind)));
        EXPECT_EQ(tool->get_tipodiagramma(), c.kind);
        for (QWidget* w :
             {static_cast<QWidget*>(panel->conditionLabel()),
              static_cast<QWidget*>(panel->conditionSelector()),
              static_cast<QWidget*>(panel->loadTypeLabel()), static_cast<QWidget*>(panel->loadTypeSelector()),
              static_cast<QWidget*>(panel->loadLabel()), static_cast<QWidget*>(panel->loadSelector())})
            EXPECT_EQ(shown(w), c.loads) << c.kind;
        EXPECT_EQ(shown(panel->componentLabel()), c.component) << c.kind;
        EXPECT_EQ(shown(panel->componentSelector()), c.component) << c.kind;
        EXPECT_EQ(shown(panel->labelsCheckBox()), c.map) << c.kind;
        EXPECT_EQ(shown(panel->charSizeLabel()), c.map) << c.kind;
        EXPECT_EQ(shown(panel->charSizeBox()), c.map) << c.kind;
        EXPECT_TRUE(shown(panel->combinationSelector()) && shown(panel->kindSelector()) &&
                    shown(panel->numericValuesButton()));
    }
    EXPECT_EQ(panel->kindSelector()->currentIndex(), -1);
}

// Each level fills the next one without choosing for the user: combination, condition, load type,
// load. Changing a level clears those below it, in the panel and in the tool.
TEST_F(DiagramsPanel, TheCascadeFromConditionToLoadShowsTheLoadsThrust) {
    makePanel();
    choose(panel->combinationSelector(), "SLU 2");
    choose(panel->kindSelector(), "Spinte dei carichi");
    // "Q" loads only the wall.
    EXPECT_EQ(entries(panel->conditionSelector()), QStringList({"G"}));
    EXPECT_EQ(panel->conditionSelector()->currentIndex(), -1);

    choose(panel->conditionSelector(), "G");
    EXPECT_EQ(objectOf(tool->get_condCarico()), conditionG);
    // "G" holds a uniform and a strip load on the soil, hence two groups. The load list stays
    // empty until one of them is chosen.
    EXPECT_EQ(entries(panel->loadTypeSelector()).size(), 2);
    EXPECT_EQ(panel->loadTypeSelector()->currentIndex(), -1);
    EXPECT_EQ(panel->loadSelector()->count(), 0);

    // The strip group lists the strip load only, none chosen.
    const int stripEntry = panel->loadTypeSelector()->findData(int(SupportedSoilLoadItem::GROUP_STRIP));
    ASSERT_GE(stripEntry, 0);
    choose(panel->loadTypeSelector(), panel->loadTypeSelector()->itemText(stripEntry));
    EXPECT_EQ(tool->get_tipocarico(), SupportedSoilLoadItem::GROUP_STRIP);
    EXPECT_EQ(entries(panel->loadSelector()), QStringList({"qs"}));
    EXPECT_EQ(panel->loadSelector()->currentIndex(), -1);
    EXPECT_EQ(objectOf(tool->get_carico()), nullptr);

    std::vector<virrel::DiagramRecord> records;
    std::vector<virrel::ResultantRecord> resultants;
    // Combination, kind, condition and group are set, but without a load there is nothing to draw
    // and the collection reports false.
    EXPECT_FALSE(virrel::collectDiagrams(*tool, records, resultants));
    // Taken just before the pick, so the increase checked below belongs to the choice of the load
    // and not to the steps before it.
    const int redraws = tool->getRedrawCount();
    choose(panel->loadSelector(), "qs");
    EXPECT_EQ(objectOf(tool->get_carico()), strip);
    EXPECT_GT(tool->getRedrawCount(), redraws);
    ASSERT_TRUE(virrel::collectDiagrams(*tool, records, resultants));
    // The strip load has a single pressure layer, 6 m deep, so it gives one record.
    EXPECT_EQ(records.size(), 1u);

    // Another combination lists its conditions again and clears the chain; the fourth does not
    // enable "G".
    choose(panel->combinationSelector(), "SLU 4");
    // "G" is disabled in the fourth combination and "Q" is not listed because its load is on the
    // wall, so no condition remains.
    EXPECT_EQ(panel->conditionSelector()->count(), 0);
    EXPECT_EQ(objectOf(tool->get_condCarico()), nullptr);
    EXPECT_EQ(tool->get_tipocarico(), SupportedSoilLoadItem::GROUP_NONE);
    EXPECT_EQ(objectOf(tool->get_carico()), nullptr);
}

// The same three components carry different names for the two kinds, and the lists come in
// alphabetical order, not in that of the enum: the tests must go by text, not by row number.
TEST_F(DiagramsPanel, TheComponentLabelsOfDisplacementsAndInternalForces) {
    makePanel();
    choose(panel->kindSelector(), "Spostamenti");
    iMapPtrListWidget* component = panel->componentSelector();
    EXPECT_EQ(entries(component), QStringList({"Orizzontali", "Rotazioni", "Verticali"}));
    EXPECT_EQ(component->currentText(), "Orizzontali");
    choose(component, "Verticali");
    EXPECT_EQ(tool->get_tipo_diag_pila(), pDiagrammiIA::Assiale);

    choose(panel->kindSelector(), "Sollecitazioni");
    EXPECT_EQ(entries(component), QStringList({"Momento", "Sforzo Normale", "Taglio"}));
    // The component outlives the change of kind: the axial one, chosen as "Verticali" among the
    // displacements, reads "Sforzo Normale" among the internal forces.
    EXPECT_EQ(component->currentText(), "Sforzo Normale");
    EXPECT_EQ(tool->get_tipo_diag_pila(), pDiagrammiIA::Assiale);
    choose(component, "Momento");
    EXPECT_EQ(tool->get_tipo_diag_pila(), pDiagrammiIA::Flessione);

    // The opposite direction: a value set on the tool moves the selector.
    tool->set_tipo_diag_pila(pDiagrammiIA::Trasversale);
    EXPECT_EQ(component->currentText(), "Taglio");
}

// The panel and the tool must cope with a load that vanishes while it is chosen: a stale row has
// to resolve to null, and the refilled list must not offer the load again.
TEST_F(DiagramsPanel, ALoadGoneWhileThePanelIsOpenReadsAsNone) {
    // Once deleted through the document, once by undoing its creation.
    for (bool byUndo : {false, true}) {
        SCOPED_TRACE(byUndo ? "undo" : "deletion");
        osg::observer_ptr<mCaricoGroup> gone;
        if (byUndo) {
            // The undo point is opened before the load is added, so that undoing takes back just
            // its creation. This pass needs a load of its own because the first one has removed
            // "qu".
            ASSERT_TRUE(manager->getUndoRedoManager()->saveForUndo("Carico"));
            gone = addLoad<mCaricoUniformeGroup>("qnew", conditionG, soil);
        } else {
            gone = uniform;
        }
        makePanel();
        choose(panel->combinationSelector(), "SLU 1");
        choose(panel->kindSelector(), "Spinte dei carichi");
        choose(panel->conditionSelector(), "G");
        const int uniformEntry =
            panel->loadTypeSelector()->findData(int(SupportedSoilLoadItem::GROUP_UNIFORM));
        ASSERT_GE(uniformEntry, 0);
        choose(panel->loadTypeSelector(), panel->loadTypeSelector()->itemText(uniformEntry));
        // A strong reference just long enough to read the name and compare the pointer. It is
        // released before the load is removed, so that the test itself does not keep the load
        // alive.
        osg::ref_ptr<mCaricoGroup> chosen;
        ASSERT_TRUE(gone.lock(chosen));
        choose(panel->loadSelector(), QString::fromStdString(chosen->get_name()));
        EXPECT_EQ(objectOf(tool->get_carico()), chosen.get());
        // The row is remembered because the list may still show it after the removal; what matters
        // is that its id no longer leads to a load.
        const int entry = panel->loadSelector()->currentIndex();
        chosen = nullptr;

        if (byUndo) {
            ASSERT_TRUE(manager->getUndoRedoManager()->undo(0, false));
        } else {
            // Holds the node during the removal and lets it go at the end of this block, before
            // the checks.
            osg::ref_ptr<osg::Node> keep = gone.get();
            layer->removeObject(keep.get(), true);
        }
        EXPECT_EQ(panel->getComboCarico(entry), nullptr);
        EXPECT_EQ(objectOf(tool->get_carico()), nullptr);

        // The load type changed and back: the lists are refilled from the document.
        const int stripEntry = panel->loadTypeSelector()->findData(int(SupportedSoilLoadItem::GROUP_STRIP));
        ASSERT_GE(stripEntry, 0);
        choose(panel->loadTypeSelector(), panel->loadTypeSelector()->itemText(stripEntry));
        choose(panel->loadTypeSelector(),
               panel->loadTypeSelector()->itemText(
                   panel->loadTypeSelector()->findData(int(SupportedSoilLoadItem::GROUP_UNIFORM))));
        EXPECT_EQ(panel->getComboCarico(panel->loadSelector()->currentIndex()), nullptr);
        EXPECT_EQ(objectOf(tool->get_carico()), nullptr);
        EXPECT_FALSE(entries(panel->loadSelector()).contains(byUndo ? "qnew" : "qu"));
        panel.reset();
        if (!byUndo) {
            // The second case starts from the document as built.
            pushTool();
        }
    }
}

// Entries carry the unique id of an object as their data, and the panel looks it up and checks its
// type. A load's id among the conditions, a condition's id among the loads, an id without an
// object and row -1 all give none.
TEST_F(DiagramsPanel, AnEntryWhoseIdNamesSomethingElseGivesNone) {
    makePanel();
    panel->conditionSelector()->addItem("fake", int(uniform->getUniqueId()));
    // The load list is still empty, as no load type was chosen, so the two added entries are rows
    // 0 and 1.
    panel->loadSelector()->addItem("fake", int(conditionG->getUniqueId()));
    panel->loadSelector()->addItem("nothing", 999999);
    EXPECT_EQ(panel->getComboCondition(panel->conditionSelector()->count() - 1), nullptr);
    EXPECT_EQ(panel->getComboCarico(0), nullptr);
    EXPECT_EQ(panel->getComboCarico(1), nullptr);
    EXPECT_EQ(panel->getComboCarico(-1), nullptr);
    EXPECT_EQ(panel->getComboTipoCarico(-1), SupportedSoilLoadItem::GROUP_NONE);
}

TEST_F(DiagramsPanel, TheSavedStateHoldsTheEightKeysAndRestoresEveryLevel) {
    makePanel();
    choose(panel->combinationSelector(), "SLU 2");
    choose(panel->kindSelector(), "Spinte dei carichi");
    choose(panel->conditionSelector(), "G");
    choose(panel->loadTypeSelector(), panel->loadTypeSelector()->itemText(panel->loadTypeSelector()->findData(
                                          int(SupportedSoilLoadItem::GROUP_STRIP))));
    choose(panel->loadSelector(), "qs");
    // These three are set on the tool because their controls are hidden for the load thrusts. They
    // must be saved all the same.
    tool->set_tipo_diag_pila(pDiagrammiIA::Assiale);
    tool->set_charsize(7.5);
    tool->set_visualizzaetichetteconci(false);

    QString path;
    {
        iSettings settings("pDiagrammiIACBItem_pDiagrammiIA", iSettings::iOpenWrite);
        panel->saveState(settings);
        path = settings.getPath();
        // Combination, kind, load type and component are stored as numbers, so "1" is "SLU 2". The
        // condition and the load are stored by unique id, which is why they can be restored only
        // while the document still has those objects.
        const std::vector<std::pair<const char*, QString>> keys = {
            {"combinazione", "1"},
            {"tipodiagramma", "1"},
            {"condizione", QString::number(conditionG->getUniqueId())},
            {"tipocarico", "2"},
            {"carico", QString::number(strip->getUniqueId())},
            {"tipo_diag_pila", "0"},
            {"charsize", "7.5"},
            {"visualizzaetichetteconci", "false"},
        };
        // The default "missing" tells an absent key from one stored with an empty value.
        for (const auto& [key, value] : keys)
            EXPECT_EQ(settings.read(key, "missing").toString(), value) << key;
    }
    ASSERT_TRUE(QFile::exists(path));
    // The test needs xmllint on the path and says so here; without it the next check would fail on
    // the exit code and look like a malformed file.
    ASSERT_FALSE(QStandardPaths::findExecutable("xmllint").isEmpty());
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", path}), 0);

    // A new tool and panel: every level comes back, each after the level above cleared it.
    pushTool();
    makePanel();
    {
        iSettings settings("pDiagrammiIACBItem_pDiagrammiIA", iSettings::iOpenRead);
        panel->loadState(settings);
    }
    EXPECT_EQ(tool->get_combinazione(), 1);
    EXPECT_EQ(tool->get_tipodiagramma(), pDiagrammiIA::SpinteCarichi);
    EXPECT_EQ(objectOf(tool->get_condCarico()), conditionG);
    EXPECT_EQ(tool->get_tipocarico(), SupportedSoilLoadItem::GROUP_STRIP);
    EXPECT_EQ(objectOf(tool->get_carico()), strip);
    EXPECT_EQ(tool->get_tipo_diag_pila(), pDiagrammiIA::Assiale);
    EXPECT_DOUBLE_EQ(tool->get_charsize(), 7.5);
    EXPECT_FALSE(tool->get_visualizzaetichetteconci());
    EXPECT_EQ(panel->combinationSelector()->currentText(), "SLU 2");
    EXPECT_EQ(panel->conditionSelector()->currentText(), "G");
    EXPECT_EQ(panel->loadTypeSelector()->currentData().toInt(), int(SupportedSoilLoadItem::GROUP_STRIP));
    EXPECT_EQ(panel->loadSelector()->currentText(), "qs");
    EXPECT_FALSE(panel->labelsCheckBox()->isChecked());
    EXPECT_DOUBLE_EQ(panel->charSizeBox()->value(), 7.5);

    // The load deleted since: none, its condition still restored.
    osg::ref_ptr<osg::Node> keep = strip;
    layer->removeObject(keep.get(), true);
    pushTool();
    makePanel();
    {
        iSettings settings("pDiagrammiIACBItem_pDiagrammiIA", iSettings::iOpenRead);
        panel->loadState(settings);
    }
    EXPECT_EQ(objectOf(tool->get_condCarico()), conditionG);
    EXPECT_EQ(objectOf(tool->get_carico()), nullptr);
    EXPECT_EQ(panel->loadSelector()->currentIndex(), -1);
}

// Two cases that look alike: a stored -1 means that nothing was chosen and is restored as such,
// while a missing key falls back to its default. For the combination the first gives -1 and the
// second 0.
TEST_F(DiagramsPanel, NoConditionStoresMinusOneAndEmptySettingsRestoreTheDefaults) {
    makePanel();
    choose(panel->kindSelector(), "Sollecitazioni");
    {
        iSettings settings("state-without-condition", iSettings::iOpenWrite);
        panel->saveState(settings);
        EXPECT_EQ(settings.read("condizione").toString(), "-1");
        EXPECT_EQ(settings.read("carico").toString(), "-1");
    }
    // The tool is filled with other choices first, so the empty condition seen after loading must
    // come from the file.
    choose(panel->combinationSelector(), "SLU 1");
    choose(panel->kindSelector(), "Spinte dei carichi");
    choose(panel->conditionSelector(), "G");
    {
        iSettings settings("state-without-condition", iSettings::iOpenRead);
        panel->loadState(settings);
    }
    EXPECT_EQ(objectOf(tool->get_condCarico()), nullptr);
    EXPECT_EQ(panel->conditionSelector()->currentIndex(), -1);
    EXPECT_EQ(tool->get_combinazione(), -1);
    EXPECT_EQ(tool->get_tipodiagramma(), pDiagrammiIA::Sollecitazioni);

    // Moves the combination away from the default, so that the 0 expected below can only be the
    // work of loadState().
    tool->set_combinazione(2);
    {
        iSettings settings("never-written", iSettings::iOpenRead);
        panel->loadState(settings);
    }
    EXPECT_EQ(tool->get_combinazione(), 0);
    EXPECT_EQ(tool->get_tipodiagramma(), pDiagrammiIA::NessunDiagramma);
    EXPECT_EQ(panel->kindSelector()->currentIndex(), -1);
    EXPECT_EQ(panel->combinationSelector()->currentIndex(), 0);
}

// The window is opened once by the button and then follows the tool by itself. When the current
// choice has no values to list it keeps the last table instead of going blank.
TEST_F(DiagramsPanel, ValoriNumericiOpensTheTablesOfTheCurrentDiagram) {
    makePanel();
    choose(panel->combinationSelector(), "SLU 1");
    choose(panel->kindSelector(), "Sollecitazioni");
    choose(panel->componentSelector(), "Momento");
    QTest::mouseClick(panel->numericValuesButton(), Qt::LeftButton);
    // The button works as a single command: neither it nor the flag of the tool stays on after the
    // click.
    EXPECT_FALSE(panel->numericValuesButton()->isDown());
    EXPECT_FALSE(tool->get_valorinumerici());
    ASSERT_TRUE(tool->numericValuesWindow->isVisible());
    const QString text = tool->numericValuesWindow->getTextEdit()->toPlainText();
    EXPECT_TRUE(text.startsWith("Momento")) << text.toStdString();
    EXPECT_TRUE(text.contains("M [Kg*m]"));
    // 5.12e7 N·mm at 6 m down: 5120.000 in the Part's units.
    EXPECT_TRUE(text.contains("5120.000"));

    // Kind 6 for a combination whose slope check did not run, kind 7 and no combination keep it.
    choose(panel->kindSelector(), "Mappa dei coefficienti di sicurezza");
    EXPECT_EQ(tool->numericValuesWindow->getTextEdit()->toPlainText(), text);
    tool->set_tipodiagramma(pDiagrammiIA::NessunDiagramma);
    EXPECT_EQ(tool->numericValuesWindow->getTextEdit()->toPlainText(), text);
    // Going back to a kind with values writes the table anew; this text is the reference for the
    // step without a combination.
    tool->set_tipodiagramma(pDiagrammiIA::Sollecitazioni);
    const QString again = tool->numericValuesWindow->getTextEdit()->toPlainText();
    tool->set_combinazione(-1);
    EXPECT_EQ(tool->numericValuesWindow->getTextEdit()->toPlainText(), again);

    // The map of the third combination: one row per centre with a result.
    choose(panel->combinationSelector(), "SLU 3");
    choose(panel->kindSelector(), "Mappa dei coefficienti di sicurezza");
    const QString map = tool->numericValuesWindow->getTextEdit()->toPlainText();
    EXPECT_TRUE(map.startsWith("Coefficienti di sicurezza-sbalita' globale")) << map.toStdString();
    // Lengths are turned from mm into m and the factor is left as it is: the centre at x = -2000
    // with radius 9000 and factor 1.75 reads -2.000, 9.000 and 1.750.
    for (const char* expected : {"Xc[m]", "Yc[m]", "R[m]", "SF", "-2.000", "9.000", "1.750"})
        EXPECT_TRUE(map.contains(expected)) << expected;
}

TEST_F(DiagramsPanel, TheEarthPressureTableListsTheLayerBoundaryOnce) {
    makePanel();
    choose(panel->combinationSelector(), "SLU 1");
    choose(panel->kindSelector(), "Spinta del terreno");
    QTest::mouseClick(panel->numericValuesButton(), Qt::LeftButton);
    ASSERT_TRUE(tool->numericValuesWindow->isVisible());
    const QString text = tool->numericValuesWindow->getTextEdit()->toPlainText();
    EXPECT_TRUE(text.startsWith("Spinta del terreno")) << text.toStdString();
    EXPECT_TRUE(text.contains("y [m]") && text.contains("p [Kg/m]"));
    // The two layers meet at -3 m with 10 N/mm² · 100 = 1000.000 on both sides: one row there.
    EXPECT_EQ(text.count("-3.000"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("1000.000"));
    // The foot of the second layer: 6000 mm down, with 30 · 100 = 3000.000.
    EXPECT_TRUE(text.contains("-6.000") && text.contains("3000.000"));
}

} // namespace virrel_diagrams_panel_test
