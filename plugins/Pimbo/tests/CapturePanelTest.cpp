// The capture panel under the real control bar and interactor manager, driven by key and mouse
// events, its state file both ways, and a capture of a real viewer (its own display): the file
// checked by Python, the image object in "iImagesLayer" and its thumbnail in the images list.

#include "plugins/Pimbo/iImagesClasses.h"
#include "plugins/Pimbo/iViewerShotIACBItem.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iColorPicker.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerShotIA.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <memory>

namespace {

// Class name of the panel, an underscore, class name of the tool. It has to equal the name under
// which the control bar saves the panel, because statePath() and the hand-written file in the
// round-trip test are both built from it.
const char* const StateName = "iViewerShotIACBItem_iViewerShotIA";

// With VESK_BINARY_DIR unset the result is "/screenshots". mkpath() also makes missing parents and
// accepts a folder that is already there, so several tests can call this.
QString shotsFolder() {
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    return folder;
}

// What Python reads of a picture file: the first bytes in hex and the size from the header.
QString pythonLook(const QString& path) {
    QProcess python;
    // PNG stores width and height big-endian at bytes 16 to 23, BMP little-endian at bytes 18 to
    // 25. A BMP height is negative when the rows run top-down, hence abs(). A 200 x 100 PNG prints
    // "89504e47 200 100"; an unknown format prints size 0 0.
    python.start("/usr/bin/python3", {"-c",
                                      "import sys, struct\n"
                                      "d = open(sys.argv[1], 'rb').read()\n"
                                      "if d[:4] == b'\\x89PNG':\n"
                                      "    w, h = struct.unpack('>II', d[16:24])\n"
                                      "elif d[:2] == b'BM':\n"
                                      "    w, h = struct.unpack('<ii', d[18:26])\n"
                                      "else:\n"
                                      "    w, h = 0, 0\n"
                                      "print(d[:4].hex(), w, abs(h))",
                                      path});
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failure
    // the caller still gets whatever text was printed.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Gives each test a new home folder, layers, an interactor manager and a visible control bar. A
// test calls push() to start a tool and get its panel, works on both, then calls finish(), which
// leads to the state file being written.
class CapturePanel : public ::testing::Test {
protected:
    void SetUp() override {
        // A static, so that the registration runs once per process although SetUp() runs before
        // each test; the assertion then rereads the stored result.
        static const bool registered =
            iControlBarManager::registerInteractorItemClass("iViewerShotIA", "iViewerShotIACBItem");
        ASSERT_TRUE(registered);
        Kestrum::setClassAlias("iViewerShotIA", "Cattura vista");
        ASSERT_TRUE(home.isValid());
        // On Unix QDir::homePath() follows HOME, so the tool's default folder becomes this
        // temporary one. It is set before any tool exists, and the old value is kept for
        // TearDown().
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        layers = std::make_unique<iLayersManager>();
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(geometrics, nullptr);
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(layers.get());
        bar = std::make_unique<iControlBarManager>();
        // Connected before the first push, since push() asks the bar for the panel as soon as
        // pushInteractor() returns.
        tools->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        tools->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        bar->resize(1100, 80);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }
    // Takes things down roughly against the order of SetUp(): the viewer is detached, then the bar
    // goes while the tools still exist. The pop loop matters when a failed assertion left a test
    // before its tool had ended.
    void TearDown() override {
        tools->setCurrentViewer(nullptr);
        bar.reset();
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        viewer.reset();
        // Carries out pending deleteLater() calls now, without an event loop, so that those
        // objects are gone before the layers are.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        layers->freeLayerObjects();
        layers.reset();
        qputenv("HOME", previousHome);
    }
    static QString statePath() {
        return iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(StateName);
    }
    // Starts a new tool and points "panel" at the panel the bar shows for it. Both pointers are
    // meant to be used only until that tool ends; a test that pushes again uses the new ones.
    iViewerShotIA* push() {
        auto* tool = new iViewerShotIA;
        EXPECT_TRUE(tools->pushInteractor(tool, false));
        panel = dynamic_cast<iViewerShotIACBItem*>(bar->getCurrentControlItem());
        EXPECT_NE(panel, nullptr);
        return tool;
    }
    // Cancels the tool and lets the manager run one pass. The round-trip test expects the state
    // file on disk right after this, so the loop() call belongs to the ending.
    void finish() {
        tools->cancelCurrentInteractor();
        tools->loop();
    }
    // Moves the selection with arrow keys, one row per key, so the panel sees a user's change.
    // From row 1 to row 0 steps is -1 and one Up is sent; on the wanted row already, no key is
    // sent and nothing changes.
    void selectFormat(int index) {
        QComboBox* list = panel->formatList();
        list->setFocus();
        const int steps = index - list->currentIndex();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    QTemporaryDir home;
    QByteArray previousHome;
    std::unique_ptr<iLayersManager> layers;
    iGeometricsLayer* geometrics = nullptr;
    std::unique_ptr<iInteractorManager> tools;
    std::unique_ptr<iControlBarManager> bar;
    std::unique_ptr<iViewer> viewer;
    // Set by push() and not owned here; out of date once the tool has ended.
    iViewerShotIACBItem* panel = nullptr;
};

TEST_F(CapturePanel, ShowsTheToolsDefaultsOnFirstUse) {
    // A state file left from before would override the defaults, and the checks below would prove
    // nothing.
    ASSERT_FALSE(QFile::exists(statePath()));
    iViewerShotIA* tool = push();
    EXPECT_EQ(tool->get_destpath(), QDir::homePath().toStdString());
    EXPECT_EQ(panel->pathField()->text(), QDir::homePath());
    EXPECT_EQ(panel->formatList()->currentText(), ".png");
    EXPECT_EQ(tool->get_suffix(), ".png");
    EXPECT_TRUE(panel->backgroundBox()->isChecked());
    EXPECT_TRUE(panel->colorButton()->isEnabled());
    EXPECT_EQ(panel->colorButton()->getColor(), QColor(255, 255, 255, 255));
    QStringList items;
    for (int i = 0; i < panel->formatList()->count(); ++i)
        items << panel->formatList()->itemText(i);
    EXPECT_EQ(items, (QStringList{".bmp", ".png"}));
    EXPECT_GE(panel->pathField()->minimumWidth(), 300);
    // Lets pending layout and paint events run before the picture of the bar is taken.
    QApplication::processEvents();
    EXPECT_TRUE(bar->grab().save(shotsFolder() + "/pimbo-capture-panel.png"));
    finish();
}

TEST_F(CapturePanel, WidgetsAndToolFollowEachOther) {
    iViewerShotIA* tool = push();
    // Format list to suffix and back.
    selectFormat(0);
    EXPECT_EQ(tool->get_suffix(), ".bmp");
    tool->set_suffix(".png");
    EXPECT_EQ(panel->formatList()->currentText(), ".png");
    // ".tif" is not in the list, so the selection falls back to row 0, ".bmp". The list stood at
    // row 1 after ".png", so this is a real change of selection, and it writes ".bmp" back over
    // ".tif".
    tool->set_suffix(".tif");
    EXPECT_EQ(panel->formatList()->currentText(), ".bmp");
    EXPECT_EQ(tool->get_suffix(), ".bmp"); // the selection change sets it

    // The folder at every keystroke.
    QLineEdit* path = panel->pathField();
    path->setFocus();
    path->selectAll();
    // With all the text selected one Backspace empties the field in a single edit, and the empty
    // text reaches the tool too.
    QTest::keyClick(path, Qt::Key_Backspace);
    EXPECT_EQ(tool->get_destpath(), "");
    QTest::keyClicks(path, "/tm");
    EXPECT_EQ(tool->get_destpath(), "/tm");
    QTest::keyClick(path, 'p');
    EXPECT_EQ(tool->get_destpath(), "/tmp");
    tool->set_destpath("/var");
    EXPECT_EQ(path->text(), "/var");

    // The background check box, with the colour button enabled as it says.
    QCheckBox* box = panel->backgroundBox();
    // Clicks near the left edge because a check box reacts only on its mark and label; the centre
    // of a wide one may be blank.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_FALSE(tool->get_sfondo());
    EXPECT_FALSE(panel->colorButton()->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_TRUE(tool->get_sfondo());
    EXPECT_TRUE(panel->colorButton()->isEnabled());
    tool->set_sfondo(false);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(panel->colorButton()->isEnabled());

    // Colour: x 255 truncated towards the button, / 255 back when the picker closes.
    tool->set_color(osg::Vec4f(0.5f, 0.25f, 1.0f, 0.999f));
    // 0.5 x 255 = 127.5 gives 127, 0.25 x 255 = 63.75 gives 63, and 0.999 x 255 = 254.745 gives
    // 254, so rounding to nearest would fail here.
    EXPECT_EQ(panel->colorButton()->getColor(), QColor(127, 63, 255, 254));
    panel->colorButton()->setColor(QColor(51, 102, 204, 255));
    // The signal is emitted by hand, as no picker was opened. It is what makes the tool take the
    // colour: 51 / 255 = 0.2, 102 / 255 = 0.4, 204 / 255 = 0.8.
    Q_EMIT panel->colorButton()->closed();
    EXPECT_EQ(tool->get_color(), osg::Vec4f(0.2f, 0.4f, 0.8f, 1.0f));
    finish();
}

TEST_F(CapturePanel, BrowsingFillsThePathField) {
    iViewerShotIA* tool = push();
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    bool seen = false;
    // The click below returns only when the modal dialog closes, so the dialog has to be answered
    // from inside its own event loop. The zero timer is set beforehand and fires there; "seen"
    // proves that it found the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        dialog->selectFile(chosen.path());
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(panel->browseButton(), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(panel->pathField()->text(), chosen.path());
    EXPECT_EQ(tool->get_destpath(), chosen.path().toStdString());
    finish();
}

// The seven keys written when the tool finishes, read back by the next tool; a key missing from
// an existing file leaves the tool's own default.
TEST_F(CapturePanel, OptionsRoundTripThroughTheStateFile) {
    iViewerShotIA* tool = push();
    // Folder, colour, background and suffix all differ from the first-use defaults, so the next
    // tool can only have them from the file. The colour parts are exact binary fractions, which
    // lets them be compared with == after passing through text.
    tool->set_destpath("/srv/shots");
    tool->set_color(osg::Vec4f(0.25f, 0.5f, 0.75f, 1.0f));
    tool->set_sfondo(false);
    tool->set_suffix(".bmp");
    finish();
    ASSERT_TRUE(QFile::exists(statePath()));
    // Python reads the file independently of iSettings, so an error shared by its reading and
    // writing cannot hide. The keys are attributes of the XML root element.
    QProcess python;
    python.start("/usr/bin/python3", {"-c",
                                      "import sys, xml.etree.ElementTree as E\n"
                                      "a = E.parse(sys.argv[1]).getroot().attrib\n"
                                      "print(' '.join(k + '=' + a[k] for k in sorted(a)))",
                                      statePath()});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QString keys = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(keys.contains("path=/srv/shots")) << keys.toStdString();
    EXPECT_TRUE(keys.contains("formato=.bmp")) << keys.toStdString();
    EXPECT_TRUE(keys.contains("r=0.25")) << keys.toStdString();
    EXPECT_TRUE(keys.contains("g=0.5")) << keys.toStdString();
    EXPECT_TRUE(keys.contains("b=0.75")) << keys.toStdString();
    EXPECT_TRUE(keys.contains("w=1")) << keys.toStdString();
    EXPECT_TRUE(keys.contains("sfondo=false")) << keys.toStdString();

    iViewerShotIA* again = push();
    EXPECT_EQ(again->get_destpath(), "/srv/shots");
    EXPECT_EQ(again->get_color(), osg::Vec4f(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_FALSE(again->get_sfondo());
    EXPECT_EQ(again->get_suffix(), ".bmp");
    EXPECT_EQ(panel->pathField()->text(), "/srv/shots");
    EXPECT_EQ(panel->formatList()->currentText(), ".bmp");
    EXPECT_FALSE(panel->colorButton()->isEnabled());
    finish();

    {
        // Leaves a file holding "r" alone: the folder saved earlier is expected to be gone below.
        // The block ends the settings object before the next tool reads the file.
        iSettings settings(StateName, iSettings::iOpenWrite);
        settings.write("r", 0.0);
        ASSERT_TRUE(settings.save());
    }
    iViewerShotIA* partial = push();
    EXPECT_EQ(partial->get_destpath(), QDir::homePath().toStdString());
    // Red comes from the file as 0, while green, blue and alpha keep the 1 of the default white.
    EXPECT_EQ(partial->get_color(), osg::Vec4f(0, 1, 1, 1));
    EXPECT_TRUE(partial->get_sfondo());
    EXPECT_EQ(partial->get_suffix(), ".png");
    finish();
}

// A 200 x 100 rectangle of a real viewer captured in each format.
TEST_F(CapturePanel, CaptureWritesTheFileAndListsIt) {
    auto* images =
        dynamic_cast<iImagesLayer*>(iLayersManager::registerNodeLayerClass("iImagesLayer", "iImagesLayer"));
    ASSERT_NE(images, nullptr);
    iAddClassIcon("iImageGroup", ":/images/image.png");
    // Local to the test, so the list is destroyed before TearDown() frees the layer's objects.
    iImagesView list;
    list.setViewModel(images);
    viewer = viewer_test::makeSettledViewer(geometrics, 400, 300);
    tools->setCurrentViewer(viewer.get());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Row 0 is ".bmp" and row 1 ".png"; the captures are made in this order, and the arrays of
    // suffixes and magics below rely on it.
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        iViewerShotIA* tool = push();
        selectFormat(format);
        QLineEdit* path = panel->pathField();
        path->setFocus();
        path->selectAll();
        QTest::keyClicks(path, folder.path());
        // The view's own background, not the plain white one.
        // (The second run starts with the first one's choice, read from the state file.)
        QCheckBox* box = panel->backgroundBox();
        if (box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        ASSERT_FALSE(tool->get_sfondo());
        tool->start();
        const auto at = [](float x, float y) { return iIAPoint({}, {x, y, 0}, {}, {}); };
        // Dragging from (50, 250) to (250, 150) spans 250 - 50 = 200 by 250 - 150 = 100, the size
        // later read from the file headers. Both corners lie inside the 400 x 300 view.
        tool->click(at(50, 250));
        tool->move(at(150, 200));
        tool->move(at(250, 150));
        tool->release(at(250, 150));
        tools->closeCurrentInteractor();
        tools->loop();
        EXPECT_EQ(tools->getCount(), 0);
    }
    std::vector<iImageGroup*> objects;
    for (unsigned i = 0; i < images->getObjects()->getNumChildren(); ++i)
        if (auto* image = dynamic_cast<iImageGroup*>(images->getObjects()->getChild(i)))
            objects.push_back(image);
    // Asserted, because the loop below indexes two objects.
    ASSERT_EQ(objects.size(), 2u);
    const QString suffixes[2] = {".bmp", ".png"};
    // Only the start is compared: pythonLook() gives four bytes, and in a BMP the two after "BM"
    // belong to the file size.
    const QString magics[2] = {"424d", "89504e47"};
    for (int i = 0; i < 2; ++i) {
        const QString path = QString::fromStdString(objects[i]->get_filename());
        EXPECT_TRUE(path.startsWith(folder.path() + "/")) << path.toStdString();
        EXPECT_TRUE(path.endsWith(suffixes[i])) << path.toStdString();
        const QString look = pythonLook(path);
        EXPECT_TRUE(look.startsWith(magics[i])) << look.toStdString();
        EXPECT_TRUE(look.endsWith(" 200 100")) << look.toStdString();
        // The list shows the capture itself as the icon.
        QListWidgetItem* item = list.getObjectItem(objects[i]);
        ASSERT_NE(item, nullptr);
        // QIcon does not enlarge a picture, so the pixmap may be smaller than asked; the centre is
        // therefore taken from its real size. The tolerance of 3 leaves room for scaling.
        const QImage icon = item->icon().pixmap(200, 100).toImage();
        const QImage classIcon = QIcon(":/images/image.png").pixmap(200, 100).toImage();
        EXPECT_NE(icon, classIcon);
        const QColor shot = QImage(path).pixelColor(100, 50);
        const QColor shown = icon.pixelColor(icon.width() / 2, icon.height() / 2);
        EXPECT_NEAR(shown.red(), shot.red(), 3);
        EXPECT_NEAR(shown.blue(), shot.blue(), 3);
        EXPECT_EQ(list.getObjectPixmap(objects[i]).size(), QSize(200, 100));
    }
    // Renamed to a missing file: the class icon again.
    objects[1]->set_filename((folder.path() + "/missing.png").toStdString());
    QListWidgetItem* item = list.getObjectItem(objects[1]);
    EXPECT_EQ(item->icon().pixmap(32, 32).toImage(),
              QIcon(QPixmap(":/images/image.png")).pixmap(32, 32).toImage());
    list.resize(400, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_TRUE(list.grab().save(shotsFolder() + "/pimbo-images-list.png"));
}

TEST_F(CapturePanel, OtherClassesAnswerAsTheyShould) {
    iImageViewerDropCb drop;
    osg::ref_ptr<osg::Node> a = new osg::Node, b = new osg::Node;
    // The number of nodes decides here: one plain node passes even with a null target, two do not.
    // drop() answers true for two nodes and no target, so its result does not tell that anything
    // was shown.
    EXPECT_TRUE(drop.canDrop(nullptr, {a}));
    EXPECT_FALSE(drop.canDrop(nullptr, {a, b}));
    EXPECT_TRUE(drop.drop(nullptr, {a, b}));
    iPropertyEditorImagesGCb callback;
    EXPECT_EQ(callback.getState(nullptr, nullptr, {}), 0u);
}

} // namespace
