// The crash recovery in the real program: the start-up routine with the real plug-ins of
// <build>/bin/plugins, on an X server of its own with openbox. Each case runs the test itself
// twice as a child process over one fresh HOME and TMPDIR (TEMP and TMP unset):
//   1. the first child makes a document of a pile wall with a concentrated couple on it, saves
//      it as $HOME/progetti/wall.vsk (mode 0644), edits it in the property grid with real key
//      events (the wall renamed, the couple's value changed; with a save in between or after,
//      as the case says), shoots the view and kills itself with SIGKILL;
//      (the display-lost case instead runs the first child on an X server of the test's own and
//      stops it after the edits: Qt ends the program through exit(), and the marker stays);
//   2. the second child starts normally: the crash dialog comes before the main window, is shot
//      and answered "Si'" with a real click. The document after the last edit is restored in
//      place of the saved file (kept beside it), keeps the file's mode and is drawn as the first
//      child drew it; a file saved after the last edit is opened as it is and not renamed. Once
//      the main window is up one message says which file holds the recovered edits and under
//      which name the saved version was kept (shot as recovery-names-the-files.png); the
//      property grid of the restored selection is the one an ordinary "Apri..." gives. No
//      snapshot of the first child is left, and when the start-up routine has returned the run
//      marker and its two locks are gone.
// The second-crash case runs a child between the two: restored, it edits, saves, edits and is
// killed again; the last child restores in place of the project once more (the "_Crash" copy
// holds the second child's save). The damaged cases cut the first child's newest snapshot to
// half or to nothing before the restart: the saved project keeps its name and opens, and the
// damaged snapshot lies where the message says (recovery-snapshot-damaged.png).
// The program lives in <build>/bin beside Vesk.

#include "product/app/veskMain.h"

#include "framework/gui/shell/iAppInitCallBack.h"
#include "framework/gui/shell/iApplication.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "framework/gui/shell/iViewerContainer.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/ui/mKarvoMainUI.h"
#include "platform/kestrum/iClass.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

const char* const MainUI = "dEdivoru";

QString binaryDir() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
}

QString home() {
    return QDir::homePath();
}

QString wallPath() {
    return home() + "/progetti/wall.vsk";
}

QString markerPath() {
    return home() + "/.Vesk1/Vesk_1.0.4__iappcursession__";
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

iGeometricsLayer* geometrics() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

// The one object of the class in the document, or null.
template <class T> T* theOne(const char* className) {
    iGeometricsLayer* layer = geometrics();
    if (!layer)
        return nullptr;
    iNodeList nodes;
    const iClassNameSet classes = {className};
    layer->getObjectsList(layer->getObjects(), nodes, &classes);
    return nodes.size() == 1 ? dynamic_cast<T*>(nodes.front().get()) : nullptr;
}
mRetainingStructureGroup* theWall() {
    return theOne<mRetainingStructureGroup>("pPileSheetPilingGroup");
}
mCaricoGroup* theCouple() {
    return theOne<mCaricoGroup>("mCoppiaConcentrataGroup");
}

QStringList snapshotNames() {
    return QDir(QString::fromStdString(iUndoRedoManager::snapshotFolder()))
        .entryList({"iUR*.iur", "iUR*.iurdata"}, QDir::Files);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The field of the property row `key` in the grid, once it shows.
template <class W> W* gridField(iPropertyEditor* grid, const char* key) {
    W* field = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            field = dynamic_cast<W*>(grid->findWidgetByProperty(key));
            return field && field->isVisible();
        },
        10000))
        << key;
    return field;
}

// Typed into the field and confirmed: one undo step.
void typeInto(QWidget* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(300);
}

iPropertyEditor* grid() {
    auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    return ui ? ui->getPropertyEditor() : nullptr;
}

void select(iNodeGroup* object) {
    geometrics()->clearObjectSelection();
    geometrics()->addObjectSelection(object);
    QTest::qWait(300);
}

void renameTheWall(const QString& name) {
    select(theWall());
    typeInto(gridField<QLineEdit>(grid(), "Kestrum::name"), name);
    ASSERT_EQ(QString::fromStdString(theWall()->get_name()), name);
}

// The couple's value as the grid shows it (in the grid's unit), then the stored value.
double setTheCouple(double shown) {
    select(theCouple());
    auto* field = gridField<QDoubleSpinBox>(grid(), "mCoppiaConcentrataGroup::coppia");
    if (!field)
        return 0;
    const double before = theCouple()->getPropertyValue<double>("coppia");
    typeInto(field, QString::number(shown));
    const double after = theCouple()->getPropertyValue<double>("coppia");
    EXPECT_NE(after, before);
    return after;
}

void saveProject() {
    auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    ui->saveAction()->trigger();
    QTest::qWait(300);
    ASSERT_FALSE(iLayersManager::getInstance()->dbChanged());
}

// The model view's picture, after a few redraws.
QImage viewShot() {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    const QList<iViewerContainer*> views = window ? window->findChildren<iViewerContainer*>() : QList<iViewerContainer*>();
    if (views.isEmpty() || !views.front()->getViewer())
        return QImage();
    iViewer* viewer = views.front()->getViewer();
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(100);
        viewer->updateGL();
    }
    QWindow* gl = viewer->getGLWindow();
    return gl->screen()->grabWindow(gl->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of the wall (white) and of the couple (yellow) in a picture of the view.
struct Drawn {
    int wall = 0;
    int couple = 0;
};
Drawn drawnIn(const QImage& image) {
    Drawn d;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235)
                ++d.wall;
            else if (qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 60)
                ++d.couple;
        }
    return d;
}

// The property grid as the user sees it: every widget shown in it, in tree order, with its
// class and what it reads (title, label, value).
QStringList gridTree() {
    QStringList rows;
    iPropertyEditor* editor = grid();
    if (!editor)
        return rows;
    const std::function<void(QWidget*, int)> walk = [&](QWidget* widget, int depth) {
        for (QObject* child : widget->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || !w->isVisibleTo(editor))
                continue;
            QString text;
            if (auto* group = qobject_cast<iPropertyEditorGroup*>(w))
                text = group->getTitle();
            else if (auto* label = qobject_cast<QLabel*>(w))
                text = label->text();
            else if (auto* box = qobject_cast<QGroupBox*>(w))
                text = box->title();
            else if (auto* line = qobject_cast<QLineEdit*>(w))
                text = line->text();
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
                text = spin->text();
            else if (auto* combo = qobject_cast<QComboBox*>(w))
                text = combo->currentText();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                text = button->text();
            rows << QString(depth * 2, ' ') + w->metaObject()->className() + " " + text;
            walk(w, depth + 1);
        }
    };
    walk(editor, 0);
    return rows;
}

// ---- the first child: a saved document, edits, and an abnormal end -----------------------------

// The two edits end the first run through SIGKILL, or (display-lost) through the exit() that Qt
// calls when the X server under the program goes away.
// The second-crash case restores, edits, saves, edits and is killed again before the last
// restore; the damaged cases cut the newest snapshot short before the restore.
enum class Road { TwoEdits, EditSaveEdit, EditSave, DisplayLost, SecondCrash, DamagedHalf, DamagedEmpty };

Road road() {
    const QByteArray r = qgetenv("RESTIV_ROAD_CASE");
    return r == "edit-save-edit"  ? Road::EditSaveEdit
           : r == "edit-save"     ? Road::EditSave
           : r == "display-lost"  ? Road::DisplayLost
           : r == "second-crash"  ? Road::SecondCrash
           : r == "damaged-half"  ? Road::DamagedHalf
           : r == "damaged-empty" ? Road::DamagedEmpty
                                  : Road::TwoEdits;
}

bool damagedSnapshot() {
    return road() == Road::DamagedHalf || road() == Road::DamagedEmpty;
}

void crashRun() {
    iLayersManager* manager = iLayersManager::getInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(geometrics(), nullptr);
    osg::ref_ptr<mRetainingStructureGroup> wall = Kestrum::create<mRetainingStructureGroup>("pPileSheetPilingGroup");
    ASSERT_NE(wall, nullptr);
    wall->set_name("Paratia");
    geometrics()->addObject(wall.get(), true);
    osg::ref_ptr<mCaricoGroup> couple = Kestrum::create<mCaricoGroup>("mCoppiaConcentrataGroup");
    ASSERT_NE(couple, nullptr);
    geometrics()->addChildObject(wall.get(), couple.get(), true);
    couple->set_target(wall.get());
    couple->setPropertyValue("pos", 3.0);
    couple->setPropertyValue("coppia", 400.0);
    QTest::qWait(500);

    // "Salva con nome..." into $HOME/progetti, the file then made 0644.
    auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(QDir().mkpath(home() + "/progetti"));
    mKarvoMainUI::prompts().saveFileName = [](QWidget*, const QString&, const QString&) {
        return wallPath();
    };
    ui->saveAsAction()->trigger();
    mKarvoMainUI::prompts() = mKarvoPrompts();
    ASSERT_TRUE(QFileInfo::exists(wallPath()));
    ASSERT_TRUE(QFile::setPermissions(wallPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_EQ(readAll(markerPath()), QFile::encodeName(wallPath()) + "\n");

    renameTheWall("Muro uno");
    double value = 0;
    switch (road()) {
    case Road::TwoEdits:
    case Road::DisplayLost:
    case Road::SecondCrash:
    case Road::DamagedHalf:
    case Road::DamagedEmpty:
        value = setTheCouple(1500);
        break;
    case Road::EditSaveEdit:
        saveProject();
        value = setTheCouple(1500);
        break;
    case Road::EditSave:
        value = couple->getPropertyValue<double>("coppia");
        // Saved a moment after the edit, as a user does.
        QTest::qWait(1100);
        saveProject();
        break;
    }
    ASSERT_EQ(wall->get_name(), "Muro uno");
    ASSERT_TRUE(QFile::copy(wallPath(), home() + "/saved-reference"));
    writeFile(home() + "/expected-name", "Muro uno");
    writeFile(home() + "/expected-couple", QByteArray::number(value, 'g', 17));
    writeFile(home() + "/saved-mode", QByteArray::number(int(QFileInfo(wallPath()).permissions())));
    const Drawn drawn = drawnIn(viewShot());
    writeFile(home() + "/drawn-before", QByteArray::number(drawn.wall) + " " + QByteArray::number(drawn.couple));
    QTest::qWait(300); // the after-state of the last edit is written
    writeFile(home() + "/first-run-snapshots", snapshotNames().join('\n').toUtf8());

    if (road() == Road::DisplayLost) {
        // The edits are unsaved; the test now stops the X server under the program.
        writeFile(home() + "/edited", "edited");
        QTest::qWait(60000);
        std::exit(92); // the display did not go
    }
    std::raise(SIGKILL);
}

// ---- the second child: the offer, accepted ------------------------------------------------------

struct DialogSeen {
    bool shown = false;
    bool mainWindowHidden = false;
    QString title;
    bool clicked = false;
    int messages = 0;
    QString messageText;
    QString messageTitle;
    bool messageOverMainWindow = false;
};
DialogSeen& seen() {
    static DialogSeen s;
    return s;
}

// A start-up callback of the test, registered before the plug-ins load: its appInit (during
// the loading, with the application object there) starts the watch that answers the dialog.
class tCrashDialogAnswer : public iAppInitCallBack {
    KESTRUM_DECLARE(tCrashDialogAnswer, iAppInitCallBack, 1)
public:
    bool appInit() override {
        auto* timer = new QTimer(qApp);
        timer->setInterval(100);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    DialogSeen& s = seen();
                    if (++s.messages == 1) {
                        s.messageText = box->text();
                        s.messageTitle = box->windowTitle();
                        s.messageOverMainWindow =
                            Sarnet::getMainWindow() && Sarnet::getMainWindow()->isVisible();
                        if (road() == Road::TwoEdits || road() == Road::DamagedHalf) {
                            // Placed and painted over the main window first.
                            QTest::qWait(1500);
                            const QString shots = binaryDir() + "/screenshots";
                            QDir().mkpath(shots);
                            box->screen()->grabWindow(0).save(
                                shots + (road() == Road::TwoEdits ? "/recovery-names-the-files.png"
                                                                  : "/recovery-snapshot-damaged.png"));
                        }
                    }
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                    return;
                }
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (!dialog || dialog->objectName() != "iCrashRecoveryDialog" || !dialog->isVisible() ||
                    seen().shown)
                    continue;
                // Give the window manager time to place and paint it.
                QTest::qWait(1500);
                DialogSeen& s = seen();
                s.shown = true;
                s.title = dialog->windowTitle();
                s.mainWindowHidden = !Sarnet::getMainWindow() || !Sarnet::getMainWindow()->isVisible();
                const QString shots = binaryDir() + "/screenshots";
                QDir().mkpath(shots);
                dialog->screen()->grabWindow(0).save(shots + "/restiv-crash-dialog.png");
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->text() == "Si'") {
                        QTest::mouseClick(button, Qt::LeftButton);
                        s.clicked = true;
                    }
                return;
            }
        });
        timer->start();
        return true;
    }
};
KESTRUM_REGISTER(tCrashDialogAnswer)

// The snapshot folder of the second child's run, for the checks after its end.
QString& restoreSnapshotFolder() {
    static QString folder;
    return folder;
}

void restoreRun() {
    EXPECT_TRUE(seen().shown);
    EXPECT_TRUE(seen().clicked);
    EXPECT_TRUE(seen().mainWindowHidden);
    EXPECT_EQ(seen().title, "1.0.4 - Crash Recovery");

    iLayersManager* manager = iLayersManager::getInstance();
    ASSERT_NE(manager, nullptr);
    // The document opens once the main window is up.
    ASSERT_TRUE(QTest::qWaitFor([] { return theWall() != nullptr; }, 10000));
    EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), wallPath());
    mRetainingStructureGroup* wall = theWall();
    mCaricoGroup* couple = theCouple();
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(couple, nullptr);
    // Every edit is back, the last one too.
    EXPECT_EQ(QString::fromStdString(wall->get_name()),
              QString::fromUtf8(readAll(home() + "/expected-name")));
    EXPECT_EQ(couple->getPropertyValue<double>("coppia"), readAll(home() + "/expected-couple").toDouble());
    EXPECT_FALSE(manager->dbChanged());

    const QStringList crashed = QDir(home() + "/progetti").entryList({"wall.vsk_Crash_*.vsk"}, QDir::Files);
    const int savedMode = readAll(home() + "/saved-mode").toInt();
    EXPECT_EQ(int(QFileInfo(wallPath()).permissions()), savedMode) << "the file keeps its mode";
    // The message follows the document, and is answered by a click.
    EXPECT_TRUE(QTest::qWaitFor([] { return seen().messages > 0; }, 10000));
    QTest::qWait(500);
    EXPECT_EQ(seen().messages, 1) << "one message, once the main window is up";
    EXPECT_TRUE(seen().messageOverMainWindow);
    EXPECT_EQ(seen().messageTitle, "Vesk");
    if (road() == Road::EditSave) {
        // Saved after the last edit: the file opens as it is, under its own name.
        EXPECT_TRUE(crashed.isEmpty());
        EXPECT_EQ(readAll(wallPath()), readAll(home() + "/saved-reference"));
        EXPECT_EQ(seen().messageText,
                  "wall.vsk e' stato salvato dopo l'ultima modifica: viene aperto cosi' com'e'.");
    } else {
        // The saved version kept, byte for byte, under the name the message gives; the recovered
        // edits in the file the message names.
        ASSERT_EQ(crashed.size(), 1);
        EXPECT_EQ(readAll(home() + "/progetti/" + crashed.first()), readAll(home() + "/saved-reference"));
        EXPECT_NE(readAll(wallPath()), readAll(home() + "/saved-reference"));
        EXPECT_EQ(seen().messageText, "Il progetto è stato ripristinato in " + wallPath() +
                                          "; la versione salvata in precedenza è stata conservata come " +
                                          crashed.first() + ".");
    }

    const QStringList first = QString::fromUtf8(readAll(home() + "/first-run-snapshots")).split('\n');
    EXPECT_GE(first.size(), 4);
    const QString folder = QString::fromStdString(iUndoRedoManager::snapshotFolder());
    for (const QString& name : first)
        EXPECT_FALSE(QFileInfo::exists(folder + "/" + name)) << name.toStdString();

    // A fresh marker for this run, its lock and the session's lock.
    EXPECT_TRUE(QFileInfo::exists(markerPath()));
    EXPECT_TRUE(QFileInfo::exists(markerPath() + ".lock"));
    EXPECT_EQ(QDir(folder).entryList({"iCrashSession_*.lock"}, QDir::Files).size(), 1);
    restoreSnapshotFolder() = folder;

    // Drawn as the crashed session drew it: the wall and the couple in the model view.
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    QTest::qWait(1000);
    const QImage view = viewShot();
    ASSERT_FALSE(view.isNull());

    const QList<QByteArray> before = readAll(home() + "/drawn-before").split(' ');
    ASSERT_EQ(before.size(), 2);
    const Drawn drawn = drawnIn(view);
    EXPECT_GT(before[0].toInt(), 100) << "the crashed session drew its wall";
    EXPECT_GT(before[1].toInt(), 100) << "the crashed session drew its couple";
    if (road() == Road::DisplayLost) {
        // The first run's X server had no window manager (a window of another size): drawn here.
        EXPECT_GT(drawn.wall, 100);
        EXPECT_GT(drawn.couple, 100);
    } else {
        EXPECT_NEAR(drawn.wall, before[0].toInt(), before[0].toInt() / 10 + 10);
        EXPECT_NEAR(drawn.couple, before[1].toInt(), before[1].toInt() / 10 + 10);
    }
    const QString shots = binaryDir() + "/screenshots";
    if (road() == Road::TwoEdits) {
        EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/crash-recovered.png"));
        EXPECT_TRUE(view.save(shots + "/crash-recovered-view.png"));
    }

    // The property grid of the restored selection is the one an ordinary "Apri..." of the same
    // file gives for the same selection (the file keeps it): the same widgets, texts and values.
    const auto restoredTargets = grid()->getTargets();
    ASSERT_EQ(restoredTargets.size(), 1u) << "the restored document has one object selected";
    const std::string restoredClass = restoredTargets.front()->getClassName();
    const QStringList restoredGrid = gridTree();
    auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [](QWidget*, const QString&, const QString&) {
        return wallPath();
    };
    ui->openAction()->trigger();
    mKarvoMainUI::prompts() = mKarvoPrompts();
    QTest::qWait(800);
    ASSERT_EQ(grid()->getTargets().size(), 1u);
    EXPECT_EQ(grid()->getTargets().front()->getClassName(), restoredClass);
    const QStringList openedGrid = gridTree();
    EXPECT_GT(openedGrid.size(), 5);
    EXPECT_EQ(restoredGrid.join('\n').toStdString(), openedGrid.join('\n').toStdString());
    // What the product hides of the object: the placement of every wall and load, and the
    // rendering of a load (a wall keeps its colour rows).
    EXPECT_FALSE(restoredGrid.join('\n').contains("Trasformazione"));
    if (restoredClass == "mCoppiaConcentrataGroup") {
        EXPECT_FALSE(restoredGrid.join('\n').contains("Rendering"));
    }
}

// ---- the second-crash case: the restored session edits, saves, edits and is killed ---------------

void restoreThenCrashAgain() {
    EXPECT_TRUE(seen().clicked);
    iLayersManager* manager = iLayersManager::getInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return theWall() != nullptr && seen().messages > 0; }, 10000));
    ASSERT_EQ(QString::fromStdString(manager->getCurrentFileName()), wallPath());
    ASSERT_EQ(theWall()->get_name(), "Muro uno");
    // The restored document is the current one, as after "Apri...": the marker names it.
    EXPECT_EQ(readAll(markerPath()), QFile::encodeName(wallPath()) + "\n");
    // The first crash's copy goes, so that the next one is the only "_Crash" copy.
    for (const QString& name : QDir(home() + "/progetti").entryList({"wall.vsk_Crash_*.vsk"}, QDir::Files))
        ASSERT_TRUE(QFile::remove(home() + "/progetti/" + name));

    renameTheWall("Muro due");
    saveProject();
    EXPECT_EQ(readAll(markerPath()), QFile::encodeName(wallPath()) + "\n");
    QFile::remove(home() + "/saved-reference");
    ASSERT_TRUE(QFile::copy(wallPath(), home() + "/saved-reference"));
    const double value = setTheCouple(2500);
    const Drawn drawn = drawnIn(viewShot());
    writeFile(home() + "/drawn-before",
              QByteArray::number(drawn.wall) + " " + QByteArray::number(drawn.couple));
    writeFile(home() + "/expected-name", "Muro due");
    writeFile(home() + "/expected-couple", QByteArray::number(value, 'g', 17));
    QTest::qWait(300); // the after-state of the last edit is written
    writeFile(home() + "/first-run-snapshots", snapshotNames().join('\n').toUtf8());
    std::raise(SIGKILL);
}

// ---- the damaged cases: the newest snapshot cut short before the restart ------------------------

// The data file of the snapshot that the index files number highest (the newest state).
QString newestSnapshotData(const QString& folder) {
    QString best;
    long long bestNumber = -1;
    for (const QString& index : QDir(folder).entryList({"iUR*.iur"}, QDir::Files)) {
        const QByteArray text = readAll(folder + "/" + index);
        int digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        const long long number = text.left(digits).toLongLong();
        if (digits > 0 && number > bestNumber && QFileInfo::exists(folder + "/" + index + "data")) {
            bestNumber = number;
            best = folder + "/" + index + "data";
        }
    }
    return best;
}

void restoreDamagedRun() {
    EXPECT_TRUE(seen().shown);
    EXPECT_TRUE(seen().clicked);
    iLayersManager* manager = iLayersManager::getInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return seen().messages > 0; }, 10000));
    QTest::qWait(500);
    EXPECT_EQ(seen().messages, 1);
    EXPECT_TRUE(seen().messageOverMainWindow);
    // The project's file holds the saved bytes under its own name, and it is the one open.
    EXPECT_EQ(readAll(wallPath()), readAll(home() + "/saved-reference"));
    EXPECT_EQ(int(QFileInfo(wallPath()).permissions()), readAll(home() + "/saved-mode").toInt());
    EXPECT_TRUE(QDir(home() + "/progetti").entryList({"wall.vsk_Crash_*.vsk"}, QDir::Files).isEmpty());
    EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), wallPath());
    ASSERT_NE(theWall(), nullptr);
    EXPECT_EQ(theWall()->get_name(), "Paratia");
    EXPECT_FALSE(manager->dbChanged());
    // The damaged snapshot lies where the message says.
    const QStringList damaged =
        QDir(home() + "/progetti").entryList({"wall.vsk_Danneggiato_*.vsk"}, QDir::Files);
    ASSERT_EQ(damaged.size(), 1);
    const QString damagedPath = home() + "/progetti/" + damaged.first();
    EXPECT_EQ(readAll(damagedPath), readAll(home() + "/cut-snapshot"));
    EXPECT_EQ(seen().messageText,
              "Impossibile recuperare l'ultima sessione\n\nLa copia di ripristino è danneggiata ed è stata "
              "conservata come " +
                  damagedPath + ". È aperta la versione salvata in precedenza, " + wallPath() + ".");
    EXPECT_EQ(readAll(markerPath()), QFile::encodeName(wallPath()) + "\n");
    restoreSnapshotFolder() = QString::fromStdString(iUndoRedoManager::snapshotFolder());
}

// `whileRunning` runs while the child does (the display-lost case stops the child's X server).
int runChild(const QString& stage, const QString& root, int* signalNumber, const QString& roadCase,
             const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment(),
             const std::function<void(QProcess&)>& whileRunning = {}) {
    QProcess child;
    QProcessEnvironment env = base;
    env.insert("HOME", root + "/home");
    env.insert("TMPDIR", root + "/tmp");
    env.remove("TEMP");
    env.remove("TMP");
    env.insert("RESTIV_ROAD_STAGE", stage);
    env.insert("RESTIV_ROAD_CASE", roadCase);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QFileInfo("/proc/self/exe").symLinkTarget(),
                {"--gtest_filter=" + QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                 "." + ::testing::UnitTest::GetInstance()->current_test_info()->name()});
    if (!child.waitForStarted(10000)) {
        return -1;
    }
    if (whileRunning)
        whileRunning(child);
    if (!child.waitForFinished(180000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    *signalNumber = child.exitStatus() == QProcess::CrashExit ? child.exitCode() : 0;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

int startProgram(const std::function<void()>& road) {
    VeskStartHooks hooks;
    hooks.afterLayers = [] { iApplication::registerAppInitCallBack("tCrashDialogAnswer"); };
    hooks.beforeEventLoop = [road] {
        QTimer::singleShot(0, [road] {
            road();
            QCoreApplication::exit(::testing::Test::HasFailure() ? 1 : 0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    return veskMain(argc, argv, &hooks);
}

} // namespace

// Both children of one case: the first one killed, the second one restoring.
void runCase(const QString& roadCase) {
    const QByteArray stage = qgetenv("RESTIV_ROAD_STAGE");
    if (stage == "crash") {
        startProgram(crashRun);
        ADD_FAILURE() << "the first run was not killed";
        return;
    }
    if (stage == "restore-crash") {
        startProgram(restoreThenCrashAgain);
        ADD_FAILURE() << "the second run was not killed";
        return;
    }
    if (stage == "restore") {
        EXPECT_EQ(startProgram(damagedSnapshot() ? restoreDamagedRun : restoreRun), 0);
        // A normal end: the run is over when the start-up routine returns, not at the process's
        // static destruction; the marker and both locks are gone.
        EXPECT_FALSE(QFileInfo::exists(markerPath()));
        EXPECT_FALSE(QFileInfo::exists(markerPath() + ".lock"));
        ASSERT_FALSE(restoreSnapshotFolder().isEmpty());
        EXPECT_TRUE(QDir(restoreSnapshotFolder()).entryList({"iCrashSession_*.lock"}, QDir::Files).isEmpty());
        return;
    }

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.path() + "/home"));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/tmp"));
    int signalNumber = 0;
    if (roadCase == "display-lost") {
        // An X server of the test's own under the first run, stopped once the edits are made.
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server.waitForStarted(10000));
        ASSERT_TRUE(server.waitForReadyRead(20000));
        const QByteArray display = server.readAll().trimmed();
        ASSERT_FALSE(display.isEmpty());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", ":" + QString::fromLatin1(display));
        env.insert("QT_QPA_PLATFORM", "xcb");
        const QString edited = root.path() + "/home/edited";
        const int code = runChild("crash", root.path(), &signalNumber, roadCase, env, [&](QProcess& child) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return QFileInfo::exists(edited) || child.state() == QProcess::NotRunning; }, 120000));
            server.terminate();
            server.waitForFinished(10000);
        });
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished();
        }
        ASSERT_TRUE(QFileInfo::exists(edited)) << "the first run did not make its edits";
        // Ended by Qt's exit(), not by a signal: the exit handlers ran.
        EXPECT_EQ(signalNumber, 0);
        EXPECT_NE(code, 92) << "the program went on without its display";
        EXPECT_GT(code, 0);
    } else {
        runChild("crash", root.path(), &signalNumber, roadCase);
        EXPECT_EQ(signalNumber, SIGKILL);
    }
    const QString marker = root.path() + "/home/.Vesk1/Vesk_1.0.4__iappcursession__";
    const QByteArray wallLine = QFile::encodeName(root.path() + "/home/progetti/wall.vsk") + "\n";
    EXPECT_EQ(readAll(marker), wallLine);
    if (roadCase == "second-crash") {
        // Restored, edited, saved, edited, killed again: the marker still names the project.
        signalNumber = 0;
        runChild("restore-crash", root.path(), &signalNumber, roadCase);
        EXPECT_EQ(signalNumber, SIGKILL);
        EXPECT_EQ(readAll(marker), wallLine);
    }
    if (roadCase.startsWith("damaged")) {
        // The snapshot folder is the program's private one under TMPDIR.
        QString newest;
        QDirIterator folders(root.path() + "/tmp", QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        for (QString folder = root.path() + "/tmp"; newest.isEmpty() && !folder.isEmpty();
             folder = folders.hasNext() ? folders.next() : QString())
            newest = newestSnapshotData(folder);
        ASSERT_FALSE(newest.isEmpty()) << "no snapshot of the first run";
        const QByteArray whole = readAll(newest);
        ASSERT_GT(whole.size(), 100);
        const QByteArray cut = roadCase == "damaged-half" ? whole.left(whole.size() / 2) : QByteArray();
        writeFile(newest, cut);
        writeFile(root.path() + "/home/cut-snapshot", cut);
    }
    EXPECT_EQ(runChild("restore", root.path(), &signalNumber, roadCase), 0);
}


// Two edits, then the kill: both come back, drawn.
TEST(CrashRoad, KilledThenRestoredInPlace) {
    runCase("two-edits");
}

// An edit, a save, an edit, then the kill: the second edit comes back.
TEST(CrashRoad, EditSavedThenEditedAgain) {
    runCase("edit-save-edit");
}

// Two unsaved edits, then the X server goes away under the program, which ends through exit():
// the marker stays, the next start offers the recovery, and both edits come back, drawn.
TEST(CrashRoad, DisplayLostThenRestoredInPlace) {
    runCase("display-lost");
}

// An edit and a save, nothing after it, then the kill: the saved file opens as it is.
TEST(CrashRoad, SavedAfterTheLastEdit) {
    runCase("edit-save");
}

// Restored, then in the restored session an edit, a save and an edit, and a second kill: the
// second recovery restores in place of the project (its "_Crash" copy holds the last save).
TEST(CrashRoad, SecondCrashAfterARecoveryRestoresInPlace) {
    runCase("second-crash");
}

// The newest snapshot cut to half, or emptied, before the restart: the saved project keeps its
// name and opens; the damaged snapshot lies where the message says.
TEST(CrashRoad, SnapshotCutToHalfLeavesTheSavedProjectInPlace) {
    runCase("damaged-half");
}

TEST(CrashRoad, EmptiedSnapshotLeavesTheSavedProjectInPlace) {
    runCase("damaged-empty");
}
