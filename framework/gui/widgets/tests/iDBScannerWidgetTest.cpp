// The repository scanner as a real widget over real project files: the repository and its
// state file, browsing the objects of chosen files, the preview, importing, and a scanner
// whose handler cannot be made.

#include "framework/gui/widgets/iDBScannerWidget.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/tests/LayerPaletteTest.h"
#include "framework/scene/document/iDBScanner.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolBar>

// A handler that records every list it is handed to import, then imports it.
class tRecordingHandler : public iDBScannerHandler {
    KESTRUM_DECLARE(tRecordingHandler, iDBScannerHandler, 1)

public:
    // The size is noted before the base class runs, so an empty list leaves a 0 in the record even
    // though there is nothing to import.
    void addObjectsToDB(const iNodeList& objects) override {
        handed.push_back(objects.size());
        iDBScannerHandler::addObjectsToDB(objects);
    }
    // Static because the widget makes its handler from a class name and the test holds no instance
    // to ask. The record therefore outlives a test, and SetUp has to empty it.
    static std::vector<std::size_t> handed;
};
std::vector<std::size_t> tRecordingHandler::handed;

// Registration makes the class reachable by its name, which is what setHandlerClass takes.
KESTRUM_REGISTER(tRecordingHandler)

namespace {

// Fixture for the scanner tests. A test first writes the state file and, if needed, picks the
// handler class, then calls make(), because the widget reads both while it is being built.
class Scanner : public LayerPaletteTest {
protected:
    void SetUp() override {
        LayerPaletteTest::SetUp();
        tRecordingHandler::handed.clear();
    }
    void TearDown() override {
        // The handler class is a static setting of the widget class. Without this reset, a test
        // that chose another handler would pass its choice on to the next one, and the
        // default-handler test would depend on the order of the run.
        iDBScannerWidget::setHandlerClass("iDBScannerHandler");
        LayerPaletteTest::TearDown();
    }

    // The filter is set before a file is chosen, so the first selection already collects from the
    // right layers. A filter changed after that needs a rescan() to show.
    iDBScannerWidget* make(const std::set<std::string>& filter = {"Paratie"}) {
        auto* widget = keep(new iDBScannerWidget);
        widget->setLayerFilter(filter);
        widget->resize(900, 500);
        return widget;
    }

    static QStringList listed(iDBScannerWidget* widget) {
        QStringList texts;
        for (int i = 0; i < widget->getFileList()->count(); ++i)
            texts << widget->getFileList()->item(i)->text();
        return texts;
    }

    // Turns QString paths into the std::string vector that getFilePaths() is compared with,
    // keeping their order.
    static std::vector<std::string> paths(std::initializer_list<QString> files) {
        std::vector<std::string> out;
        for (const QString& file : files)
            out.push_back(file.toStdString());
        return out;
    }

    // Selects the file items of these rows, as a user does with Ctrl held.
    static void selectRows(iDBScannerWidget* widget, std::initializer_list<int> rows) {
        QListWidget* list = widget->getFileList();
        // Start from nothing, so that the rows given are the whole selection and not an addition
        // to an earlier one.
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
    }

    // Finds a tool bar action by its visible text, since the import actions are reached here
    // without a getter. A text that matches no action gives null.
    static QAction* action(iDBScannerWidget* widget, const QString& text) {
        for (QAction* a : widget->findChild<QToolBar*>()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

TEST_F(Scanner, TheDefaultHandlerIsTheProjectFileHandler) {
    EXPECT_EQ(iDBScannerWidget::getHandlerClass(), "iDBScannerHandler");
    iDBScannerWidget* widget = make();
    ASSERT_NE(widget->getScanner()->getHandler(), nullptr);
    EXPECT_STREQ(widget->getScanner()->getHandler()->getClassName(), "iDBScannerHandler");
    EXPECT_EQ(widget->minimumSize(), QSize(640, 480));
    // The list and the preview show the private layer.
    EXPECT_EQ(widget->getObjectList()->getViewModel(), widget->getPrivateLayer());
    EXPECT_EQ(widget->getPreview()->getViewModel(), widget->getPrivateLayer());
}

TEST_F(Scanner, AddsEachChosenProjectFileOnceAndNoOtherFile) {
    storeState("paths", fileA + ";");
    iDBScannerWidget* widget = make();
    ASSERT_EQ(widget->getFilePaths(), paths({fileA}));
    // Fills the private layer with the two objects of the first file, so the count of 0 after the
    // dialog proves that it was emptied and not just that it had never been filled.
    selectRows(widget, {0});
    ASSERT_EQ(widget->getPrivateLayer()->getObjectsCount(), 2);

    // One answer for each outcome: fileA is already listed, notProject is refused and fileB is
    // new. Of the three, one path is added, which makes two in all.
    answerFileDialog({fileA, notProject, fileB});
    widget->addNewDirPath();
    ASSERT_TRUE(answered) << "the dialog was not answered";
    // The list is new, nothing in it is chosen: nothing is shown.
    EXPECT_EQ(widget->getPrivateLayer()->getObjectsCount(), 0);
    EXPECT_EQ(widget->getFilePaths(), paths({fileA, fileB}));
    EXPECT_EQ(listed(widget), (QStringList{"a.vsk", "b.vsk"}));
    QListWidgetItem* item = widget->getFileList()->item(1);
    // The item shows the bare file name, while the full path travels in its user data.
    EXPECT_EQ(item->data(Qt::UserRole).toString(), fileB);
    EXPECT_FALSE(item->icon().isNull());
    EXPECT_EQ(stateFile("iDBScannerOptions")["paths"], fileA + ";" + fileB + ";");
}

TEST_F(Scanner, RemovingSelectedFilesRewritesThePathsAndEmptiesThePrivateLayer) {
    const QString fileC = temp.filePath("c.vsk");
    // A copy of the first file under another path, so it counts as a file of its own and is the
    // one left after rows 0 and 1 are removed.
    ASSERT_TRUE(QFile::copy(fileA, fileC));
    storeState("paths", fileA + ";" + fileB + ";" + fileC + ";");
    // A second key in the same state file, there to show that rewriting the paths does not drop
    // its neighbours.
    storeState("showPreview", "true");
    iDBScannerWidget* widget = make();
    selectRows(widget, {0, 1});
    ASSERT_EQ(names(widget->getPrivateLayer()), (QStringList{"Paratia A1", "Paratia A2", "Paratia B1"}));

    widget->removeSelectedDirPath();
    EXPECT_EQ(widget->getFilePaths(), paths({fileC}));
    EXPECT_EQ(listed(widget), QStringList{"c.vsk"});
    // The remaining file is listed but not selected, so its objects do not appear.
    EXPECT_EQ(widget->getPrivateLayer()->getObjectsCount(), 0);
    EXPECT_EQ(widget->getObjectList()->count(), 0);
    std::map<QString, QString> state = stateFile("iDBScannerOptions");
    EXPECT_EQ(state["paths"], fileC + ";");
    // The other key of the file stays.
    EXPECT_EQ(state["showPreview"], "true");
}

TEST_F(Scanner, StoredPathsLoseEmptyPartsAndMissingFilesAndAreRewritten) {
    // Split at the semicolons, this gives a.vsk, an empty part, a file that does not exist and an
    // empty tail. One path survives.
    storeState("paths", fileA + ";;" + temp.filePath("gone.vsk") + ";");
    iDBScannerWidget* widget = make();
    EXPECT_EQ(widget->getFilePaths(), paths({fileA}));
    EXPECT_EQ(listed(widget), QStringList{"a.vsk"});
    // Building the widget is enough to rewrite the file; the test calls nothing else.
    EXPECT_EQ(stateFile("iDBScannerOptions")["paths"], fileA + ";");
}

TEST_F(Scanner, ChosenFilesShowTheirObjectsOfTheFilteredLayers) {
    storeState("paths", fileA + ";" + fileB + ";");
    storeState("showPreview", "true");
    iDBScannerWidget* widget = make();
    widget->show();
    // The clicks below aim at item rectangles, which need a window that has really been laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    EXPECT_TRUE(widget->getPathLabel()->text().isEmpty());

    // One file by a click: its objects, and the folder in the label.
    QListWidget* files = widget->getFileList();
    // An item view takes its mouse events on the viewport, and visualItemRect() gives viewport
    // coordinates, so the two belong together.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
    EXPECT_EQ(names(widget->getPrivateLayer()), (QStringList{"Paratia B1"}));
    const QString label = "Percorso: " + QFileInfo(fileB).absolutePath();
    EXPECT_EQ(widget->getPathLabel()->text(), label);

    // Two files: the objects of both, from the wall layer only; the label stays.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      files->visualItemRect(files->item(0)).center());
    ASSERT_EQ(files->selectedItems().size(), 2);
    EXPECT_EQ(names(widget->getPrivateLayer()), (QStringList{"Paratia A1", "Paratia A2", "Paratia B1"}));
    // Two objects from the first file and one from the second.
    EXPECT_EQ(widget->getObjectList()->count(), 3);
    EXPECT_EQ(widget->getPathLabel()->text(), label);
    widget->getPrivateLayer()->addObjectSelection(
        widget->getObjectList()->getItemObject(widget->getObjectList()->item(0)));
    saveScreenshot(*widget, "repository-scanner");

    // Both layers when the filter names both.
    widget->setLayerFilter({"Paratie", "Tiranti"});
    // The two files are still selected, so the rescan reads the same files with the wider filter:
    // the three walls from before plus one anchor from each file.
    widget->rescan();
    EXPECT_EQ(names(widget->getPrivateLayer()),
              (QStringList{"Paratia A1", "Paratia A2", "Paratia B1", "Tirante A", "Tirante B"}));
}

TEST_F(Scanner, ImportsTheSelectedObjectsAsCopiesWithNewIds) {
    // Chosen before make(), so the widget is built with the recording handler.
    iDBScannerWidget::setHandlerClass("tRecordingHandler");
    storeState("paths", fileA + ";");
    iDBScannerWidget* widget = make();

    // Nothing collected: "Importa tutti gli oggetti" hands an empty list.
    QAction* all = action(widget, "Importa tutti gli oggetti");
    ASSERT_NE(all, nullptr);
    all->trigger();
    EXPECT_EQ(tRecordingHandler::handed, std::vector<std::size_t>{0});
    EXPECT_EQ(walls->getObjectsCount(), 0);

    selectRows(widget, {0});
    iNodeLayer* found = widget->getPrivateLayer();
    ASSERT_EQ(found->getObjectsCount(), 2);
    // This list holds references to the found objects, which keeps them alive for the comparisons
    // of pointers and ids further down.
    iNodeList objects;
    found->getObjectsList(found->getObjects(), objects);
    osg::Node* chosen = objects[0].get();
    const std::int32_t fileId = dynamic_cast<iNodeGroup*>(chosen)->getUniqueId();
    const std::string chosenName = dynamic_cast<iNodeGroup*>(chosen)->get_name();
    found->addObjectSelection(chosen);
    action(widget, "Importa gli oggetti selezionati")->trigger();

    // The second entry is 1, not 2: the file gave two objects, but the selected one alone was
    // handed over.
    EXPECT_EQ(tRecordingHandler::handed, (std::vector<std::size_t>{0, 1}));
    ASSERT_EQ(names(walls), QStringList{QString::fromStdString(chosenName)});
    iNodeList imported;
    walls->getObjectsList(walls->getObjects(), imported);
    auto* copy = dynamic_cast<iNodeGroup*>(imported[0].get());
    // The import puts a new node with a new id into the document; the one in the private layer
    // stays where it was.
    EXPECT_NE(copy, chosen);
    EXPECT_NE(copy->getUniqueId(), fileId);
    EXPECT_EQ(anchors->getObjectsCount(), 0);
    // Two imports have run by now, yet there is one step: importing the empty list stored none.
    EXPECT_EQ(manager->getUndoRedoManager()->getUndoList().size(), 1u);

    // All of them: two more copies, every id new.
    all->trigger();
    EXPECT_EQ(tRecordingHandler::handed, (std::vector<std::size_t>{0, 1, 2}));
    // Paratia A1 was imported alone and again with the rest, so it is there twice: 1 + 2 = 3
    // objects. A name already in use does not stop an import.
    EXPECT_EQ(names(walls), (QStringList{"Paratia A1", "Paratia A1", "Paratia A2"}));
    std::set<std::int32_t> ids;
    imported.clear();
    walls->getObjectsList(walls->getObjects(), imported);
    for (const osg::ref_ptr<osg::Node>& node : imported)
        ids.insert(dynamic_cast<iNodeGroup*>(node.get())->getUniqueId());
    // A set drops duplicates, so a size of 3 means that no two of the three copies share an id.
    EXPECT_EQ(ids.size(), 3u);
    for (const osg::ref_ptr<osg::Node>& node : objects)
        EXPECT_EQ(ids.count(dynamic_cast<iNodeGroup*>(node.get())->getUniqueId()), 0u);
}

TEST_F(Scanner, ThePreviewFollowsTheStoredSwitchAndTheAction) {
    struct Case {
        const char* stored; // null: no key
        bool shown;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"false", false}, Case{"true", true}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Each round starts without the file. Otherwise the case with no key would find a value
        // left over from an earlier test step.
        QFile::remove(iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor("iDBScannerOptions"));
        if (c.stored)
            storeState("showPreview", c.stored);
        iDBScannerWidget* widget = make();
        EXPECT_EQ(widget->getPreviewAction()->isChecked(), c.shown);
        // The widget itself is not shown here, so isVisible() would be false in every case.
        // isVisibleTo() tells whether the preview would appear along with its parent.
        EXPECT_EQ(widget->getPreview()->isVisibleTo(widget), c.shown);
        widget->getPreviewAction()->toggle();
        EXPECT_EQ(widget->getPreview()->isVisibleTo(widget), !c.shown);
    }
}

TEST_F(Scanner, WithoutAHandlerNoFileIsAcceptedAndTheCommandsChangeNothing) {
    // No class is registered under this name, so the scanner ends up with a null handler.
    iDBScannerWidget::setHandlerClass("tNoSuchHandler");
    storeState("paths", fileA + ";");
    iDBScannerWidget* widget = make();
    EXPECT_EQ(widget->getScanner()->getHandler(), nullptr);
    EXPECT_FALSE(widget->getScanner()->isValidFile(fileB.toStdString()));

    answerFileDialog({fileB});
    widget->addNewDirPath();
    ASSERT_TRUE(answered) << "the dialog was not answered";
    // The stored fileA stays listed, while fileB from the dialog is turned away because
    // isValidFile() says no without a handler.
    EXPECT_EQ(widget->getFilePaths(), paths({fileA}));

    selectRows(widget, {0});
    EXPECT_EQ(widget->getPrivateLayer()->getObjectsCount(), 0);
    action(widget, "Importa tutti gli oggetti")->trigger();
    action(widget, "Importa gli oggetti selezionati")->trigger();
    EXPECT_EQ(walls->getObjectsCount(), 0);
    // Neither command marks the document as modified, and neither leaves an undo step.
    EXPECT_FALSE(manager->dbChanged());
    EXPECT_TRUE(manager->getUndoRedoManager()->getUndoList().empty());
}

} // namespace
