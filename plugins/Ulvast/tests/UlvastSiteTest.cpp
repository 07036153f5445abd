// The site row of the spectra in the real property grid, with the spectra plug-in loaded by the
// application's loader: three spectra edited at once, the site dialog answered by a timer that
// types the site and presses "Ok" (or cancels), and the site in the spectrum's record.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "family/model/iGoogleSerch.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mSpettroNTC2018Group.h"
#include "platform/kestrum/iStream.h"
#include "platform/kestrum/iStreamHandler.h"
#include "platform/orbisk/OrbiskBrowserDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <set>
#include <vector>

namespace {

// Drives one property row by hand and compares what reaches the objects behind it. The fixture
// puts three selected spectra in a layer of this class and shows a grid on that layer; a test then
// clicks the row's button and checks the spectra, the signal counters and the undo list. The click
// does not return while its modal dialog is open, so the answer is queued on a zero timer first
// and runs inside the dialog's event loop. The later tests need no grid: they compare record
// bytes, property texts and class icons directly.
class tSpectraLayer : public iNodeLayer {
    KORRIN_CLASS(tSpectraLayer, iNodeLayer, 1)

public:
    tSpectraLayer() = default;
    tSpectraLayer(const tSpectraLayer& other, const osg::CopyOp& copyop) : iNodeLayer(other, copyop) {}
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

// Counters fed by signals. One confirmed edit of three spectra gives one begin and one end from
// the grid, but three changes, because each spectrum sends its own sitoChanged.
struct Notes : sigslot::has_slots<sigslot::multi_threaded_local> {
    int begins = 0;
    int ends = 0;
    int changes = 0;
    void begin(iProperty*) { ++begins; }
    void end(iProperty*) { ++ends; }
    void changed(Kestrum*, iGoogleSerch) { ++changes; }
};

// Types the text into the widget as key events (QTest's key clicks know only ASCII keys).
void typeText(QWidget* widget, const QString& text) {
    // The key code is 0 and the character travels as the event's text, which is what a line edit
    // inserts. sendEvent delivers at once and needs no keyboard focus. The loop goes by UTF-16
    // unit, so a character beyond the basic plane would arrive as two events.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Answers the next modal dialog: types the site, then presses the button (or Escape).
enum class Answer { Ok, Cancel, Escape };
// Call this before the click that opens the dialog. The timer's lambda copies its arguments, but
// seen points into the caller and must outlive the dialog. Latitude comes before longitude here,
// while the iGoogleSerch constructor takes longitude first.
void answerDialog(const QString& address, double latitude, double longitude, Answer answer,
                  OrbiskBrowserDialog** seen) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<OrbiskBrowserDialog*>(QApplication::activeModalWidget());
        // With no dialog open, seen keeps the caller's null, so an assertion on the result fails
        // instead of the test passing on an edit that was not tried.
        if (!dialog)
            return;
        *seen = dialog;
        dialog->addressField()->clear();
        typeText(dialog->addressField(), address);
        for (auto [field, value] :
             {std::pair{dialog->latitudeField(), latitude}, {dialog->longitudeField(), longitude}}) {
            // Selecting the old number makes the typed one replace it. Four decimals are typed, so
            // 41.9 goes in as 41.9000; a test value with a fifth decimal would be rounded and no
            // longer match an exact comparison.
            field->selectAll();
            QTest::keyClicks(field, QString::number(value, 'f', 4));
        }
        if (answer == Answer::Ok)
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        else if (answer == Answer::Cancel)
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

class SiteItem : public testing::Test {
protected:
    void SetUp() override {
        // The layer is asked for by the text of its class name, so the registration of
        // tSpectraLayer further down has to stand under that same name.
        layer =
            dynamic_cast<tSpectraLayer*>(iLayersManager::registerNodeLayerClass("tSpectraLayer", "tSpettri"));
        ASSERT_NE(layer, nullptr);
        for (int i = 0; i < 3; ++i) {
            // This reference ends with the loop body. From then on the layer keeps the spectrum
            // alive, and the vector holds plain pointers that are good only until TearDown takes
            // the objects out of the layer.
            osg::ref_ptr<mSpettroBaseGroup> spectrum = newSpectrum();
            spectrum->set_name("Spettro " + std::to_string(i + 1));
            spectrum->sitoChanged.connect(&notes, &Notes::changed);
            layer->addObject(spectrum.get(), true);
            // All three are selected before the grid is built, so the site row gets three targets
            // and one answer has to reach each of them.
            layer->addObjectSelection(spectrum.get());
            spectra.push_back(spectrum.get());
        }
        grid = new iPropertyEditor;
        grid->signalBeginObjectsPropertyChanged.connect(&notes, &Notes::begin);
        grid->signalEndObjectsPropertyChanged.connect(&notes, &Notes::end);
        // The manager hears the same begin and end signals as the counters. If it is of another
        // class the cast gives null and the grid is left connected to the counters alone.
        if (auto* layers = dynamic_cast<SarnetLayersManager*>(iLayersManager::getInstance())) {
            grid->signalBeginObjectsPropertyChanged.connect(
                layers, &SarnetLayersManager::slotBeginObjectsPropertyChanged);
            grid->signalEndObjectsPropertyChanged.connect(
                layers, &SarnetLayersManager::slotEndObjectsPropertyChanged);
        }
        grid->setViewModel(layer);
        grid->buildOrUpdate(true);
        grid->resize(360, 480);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
        // The row is found under the class that declares the property, so the same key serves
        // spectra of a derived class. One widget is then seen from two sides: as the grid's item
        // and as the button to click.
        QWidget* widget = grid->findWidgetByProperty("mSpettroBaseGroup::sito");
        item = dynamic_cast<iPropertyEditorItem*>(widget);
        button = qobject_cast<QPushButton*>(widget);
        ASSERT_NE(item, nullptr) << "no item on the site row";
        ASSERT_NE(button, nullptr);
    }
    // SetUp calls this on a fully constructed fixture, so an override in a derived fixture takes
    // effect; called from the base constructor it would not.
    virtual osg::ref_ptr<mSpettroBaseGroup> newSpectrum() { return new mSpettroBaseGroup; }
    // The site the dialog shows when it opens, and the answer given then.
    iGoogleSerch clickAndRead(Answer answer, const QString& shot = QString()) {
        iGoogleSerch shown;
        // Capturing by reference works because the click below returns only after the dialog has
        // closed, while shown, shot and answer are still in scope.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<OrbiskBrowserDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (!shot.isEmpty()) {
                // The picture is a by-product: the result of saving is not checked, so a failed
                // save does not fail the test.
                const QString dir = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
                QDir().mkpath(dir);
                dialog->grab().save(dir + "/" + shot);
            }
            // The fields are read before a button is pressed and before anything is typed, so this
            // is what the dialog itself put there. The constructor wants longitude, then latitude.
            shown = iGoogleSerch(dialog->getAddress().toStdString(), dialog->getLongitude(), dialog->getLatitude());
            // Any answer but Ok presses the cancel button here, Escape included.
            if (answer == Answer::Ok)
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            else
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // If no dialog opened, this is still a default site, which fails a comparison with a
        // stored address.
        return shown;
    }
    static std::string recordOf(Kestrum* object) {
        // Gives the whole record as the registry writes it, unlike the class part that the record
        // tests write and read directly. A failed write is reported, and whatever bytes were
        // written are still returned.
        std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
        iOutStream out(&buffer);
        EXPECT_TRUE(Kestrum::writeObject(object, out));
        return buffer.str();
    }
    void TearDown() override {
        // The grid goes first, while the spectra its row points at still exist. The lock is then
        // released, whether or not the test took it, before the objects leave the layer.
        delete grid;
        layer->setLocked(false);
        for (mSpettroBaseGroup* spectrum : spectra)
            layer->removeObject(spectrum, true);
    }
    // Clicks the row's button; the dialog is answered as asked.
    // The dialog that was answered, null when none opened.
    OrbiskBrowserDialog* clickAndAnswer(const QString& address, double latitude, double longitude,
                                        Answer answer) {
        OrbiskBrowserDialog* seen = nullptr;
        answerDialog(address, latitude, longitude, answer, &seen);
        QTest::mouseClick(button, Qt::LeftButton);
        return seen;
    }
    static int siteDialogs() {
        int n = 0;
        // Hidden windows are in this list too, so a dialog that was closed but not deleted still
        // counts. Tests therefore compare with a count taken beforehand and not with a fixed
        // number.
        for (QWidget* widget : QApplication::topLevelWidgets())
            n += qobject_cast<OrbiskBrowserDialog*>(widget) != nullptr;
        return n;
    }
    size_t undoSteps() const {
        iUndoRedoManager* undo = iLayersManager::getInstance()->getUndoRedoManager();
        // Without an undo manager the count is 0 before and after, so a test that expects one more
        // step fails.
        return undo ? undo->getUndoList().size() : 0;
    }

    tSpectraLayer* layer = nullptr;
    // In the order of creation, which need not be the order of the row's targets.
    std::vector<mSpettroBaseGroup*> spectra;
    iPropertyEditor* grid = nullptr;
    // The item and the button are the same widget, owned by the grid and gone with it. A test that
    // rebuilds the grid has to look the button up again.
    iPropertyEditorItem* item = nullptr;
    QPushButton* button = nullptr;
    Notes notes;
};

} // namespace

KORRIN_REGISTER(tSpectraLayer)

TEST_F(SiteItem, TheRowIsAButtonAndTheDialogIsMadeAtTheFirstClick) {
    EXPECT_STREQ(item->getClassName(), "iPropertyEditorItemGoogleSearch");
    EXPECT_STREQ(item->getHandledType(), "iGoogleSerch");
    EXPECT_EQ(button->text(), QString("Cerca con Google (Tm)"));
    const int before = siteDialogs();
    OrbiskBrowserDialog* dialog = clickAndAnswer("Roma", 41.9, 12.5, Answer::Cancel);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(siteDialogs(), before + 1); // none until the first click
    EXPECT_EQ(dialog->windowTitle(), QString("Ricerca del sito"));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    // Typing an address and cancelling must not have loaded a page.
    EXPECT_TRUE(dialog->url().isEmpty());
    EXPECT_EQ(clickAndAnswer("Roma", 41.9, 12.5, Answer::Cancel), dialog); // the same dialog again
    EXPECT_EQ(siteDialogs(), before + 1);
}

TEST_F(SiteItem, AConfirmedSiteGoesIntoEverySpectrumAsOneUndoStep) {
    // The undo list belongs to the layers manager and not to the fixture, so the test measures
    // growth instead of expecting a list of one.
    const size_t before = undoSteps();
    ASSERT_TRUE(clickAndAnswer("Via Roma 1, Torino", 45.0703, 7.6869, Answer::Ok));
    EXPECT_EQ(notes.begins, 1);
    EXPECT_EQ(notes.ends, 1);
    iUndoRedoManager* undo = iLayersManager::getInstance()->getUndoRedoManager();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undoSteps(), before + 1);
    // The newest step stands at the front of the list.
    EXPECT_EQ(undo->getUndoList().front()->getName(), "Modifica sito");
    const iGoogleSerch expected("Via Roma 1, Torino", 7.6869, 45.0703);
    for (mSpettroBaseGroup* spectrum : spectra) {
        SCOPED_TRACE(spectrum->getName());
        EXPECT_EQ(spectrum->get_sito().address, expected.address);
        EXPECT_DOUBLE_EQ(spectrum->get_sito().longitude, expected.longitude);
        EXPECT_DOUBLE_EQ(spectrum->get_sito().latitude, expected.latitude);
    }
    EXPECT_EQ(notes.changes, 3);
    // compareProperty answers true for a difference, so false means that the first spectrum and
    // the target at index 2 now hold equal sites.
    EXPECT_FALSE(item->compareProperty(spectra[0], 2));
}

TEST_F(SiteItem, AnAddressOutsideLatin1IsStoredAsUtf8) {
    // The literal is split before the d because a hex escape takes in every hex digit that
    // follows: written in one piece, B3 and d would be read as a single escape. The bytes are two
    // each for the first, second and last letters and one for d, seven in all.
    const QString lodz = QString::fromUtf8("\xC5\x81\xC3\xB3"
                                           "d\xC5\xBA"); // Łódź
    ASSERT_TRUE(clickAndAnswer(lodz, 51.7592, 19.4560, Answer::Ok));
    EXPECT_EQ(spectra[0]->get_sito().address, "\xC5\x81\xC3\xB3"
                                              "d\xC5\xBA");
    // Written and read back byte for byte.
    std::stringbuf buffer;
    iOutStream out(&buffer);
    ferrow::writeSite(out, spectra[0]->get_sito());
    const std::string bytes = buffer.str();
    // The length is stored low byte first. The explicit 4 is needed because the expected text
    // holds zero bytes, at which a plain C string would end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x07\x00\x00\x00", 4)); // 7 UTF-8 bytes for 4 letters
    EXPECT_EQ(bytes.substr(4, 7), "\xC5\x81\xC3\xB3"
                                  "d\xC5\xBA");
    std::stringbuf again(bytes);
    iInStream in(&again);
    iGoogleSerch read;
    ferrow::readSite(in, read);
    EXPECT_TRUE(read == spectra[0]->get_sito());
}

TEST_F(SiteItem, CancelOrEscapeChangesNothing) {
    for (Answer answer : {Answer::Cancel, Answer::Escape}) {
        SCOPED_TRACE(int(answer));
        // The assertion proves that the dialog did open, so the untouched sites below come from
        // the answer and not from a click that did nothing. The counters run on through both
        // rounds, so both must leave them at 0.
        ASSERT_TRUE(clickAndAnswer("Milano", 45.46, 9.19, answer));
        EXPECT_EQ(notes.begins, 0);
        EXPECT_EQ(notes.changes, 0);
        for (mSpettroBaseGroup* spectrum : spectra)
            EXPECT_TRUE(spectrum->get_sito() == iGoogleSerch());
    }
}

TEST_F(SiteItem, ALockedModelWritesNothing) {
    layer->setLocked(true);
    // The lock does not keep the dialog from opening or from being confirmed. The refusal comes
    // afterwards and before the begin signal, hence no begins.
    ASSERT_TRUE(clickAndAnswer("Napoli", 40.85, 14.27, Answer::Ok));
    EXPECT_EQ(notes.begins, 0);
    EXPECT_EQ(notes.changes, 0);
    for (mSpettroBaseGroup* spectrum : spectra)
        EXPECT_TRUE(spectrum->get_sito() == iGoogleSerch());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // no message box is waiting
}

TEST_F(SiteItem, SitesThatDifferInLatitudeOnlyCompareAsDifferent) {
    // The grid keeps its targets sorted by address, so the index of compareProperty counts in
    // that order, not in the order the spectra were made.
    ASSERT_EQ(item->getTargets()->size(), 3u);
    std::vector<mSpettroBaseGroup*> targets;
    for (Kestrum* target : *item->getTargets())
        targets.push_back(dynamic_cast<mSpettroBaseGroup*>(target));
    // Compared as sets, since only the membership is fixed here and not the order.
    ASSERT_EQ(std::set<mSpettroBaseGroup*>(targets.begin(), targets.end()),
              std::set<mSpettroBaseGroup*>(spectra.begin(), spectra.end()));
    // Set directly on the objects, past the grid. Targets 0 and 2 get equal sites and target 1
    // differs by 0.01 in latitude alone, so a comparison by address or longitude would miss it.
    targets[0]->set_sito(iGoogleSerch("Bari", 16.87, 41.12));
    targets[1]->set_sito(iGoogleSerch("Bari", 16.87, 41.13));
    targets[2]->set_sito(iGoogleSerch("Bari", 16.87, 41.12));
    EXPECT_TRUE(iGoogleSerch("Bari", 16.87, 41.12) != iGoogleSerch("Bari", 16.87, 41.13));
    EXPECT_TRUE(iGoogleSerch("Bari", 16.87, 41.12) != iGoogleSerch("Bari", 16.88, 41.12));
    EXPECT_TRUE(iGoogleSerch("Bari", 16.87, 41.12) != iGoogleSerch("Bar", 16.87, 41.12));
    EXPECT_FALSE(iGoogleSerch("Bari", 16.87, 41.12) != iGoogleSerch("Bari", 16.87, 41.12));
    EXPECT_TRUE(item->compareProperty(targets[1], 0));
    EXPECT_FALSE(item->compareProperty(targets[2], 0));
    // Three targets have the indexes 0 to 2, so 3 is the first one outside.
    EXPECT_THROW(item->compareProperty(targets[0], 3), std::out_of_range);
}

// The dialog opens on the stored site (not on what was typed at its last opening); "Annulla"
// leaves every spectrum's record byte for byte as it was.
TEST_F(SiteItem, AStoredSiteReopensAndCancelLeavesTheBytes) {
    const iGoogleSerch stored("Via Po 2, Torino", 7.6932, 45.0688);
    for (mSpettroBaseGroup* spectrum : spectra)
        spectrum->set_sito(stored);
    // The rebuild may replace the row's widget, so the button is looked up again below. The item
    // found in SetUp is not used in this test.
    grid->buildOrUpdate(true);
    QWidget* widget = grid->findWidgetByProperty("mSpettroBaseGroup::sito");
    button = qobject_cast<QPushButton*>(widget);
    ASSERT_NE(button, nullptr);
    std::vector<std::string> before;
    for (mSpettroBaseGroup* spectrum : spectra)
        before.push_back(recordOf(spectrum));
    // Starts the counts again, so that the 0 expected further down speaks for the three cancelled
    // openings that follow.
    notes = Notes();
    // Something else typed at an opening before, then cancelled.
    ASSERT_TRUE(clickAndAnswer("Milano", 45.46, 9.19, Answer::Cancel));
    // The first round follows a cancelled opening with Milano typed in, the second one with
    // nothing typed. Both must show the stored site, so nothing typed earlier may linger in the
    // reused dialog.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const iGoogleSerch shown = clickAndRead(Answer::Cancel, round == 0 ? "site-dialog-stored.png" : QString());
        EXPECT_EQ(shown.address, stored.address);
        EXPECT_DOUBLE_EQ(shown.latitude, stored.latitude);
        EXPECT_DOUBLE_EQ(shown.longitude, stored.longitude);
    }
    EXPECT_EQ(notes.begins, 0);
    for (std::size_t i = 0; i < spectra.size(); ++i)
        EXPECT_EQ(recordOf(spectra[i]), before[i]) << i;
    // "Ok" on what it shows stores that very site again.
    clickAndRead(Answer::Ok);
    // Nothing was typed and the spectra already held this site, so this checks that the way
    // through the dialog's fields loses nothing: 45.0688 must come back as 45.0688.
    for (mSpettroBaseGroup* spectrum : spectra)
        EXPECT_TRUE(spectrum->get_sito() == stored);
}

// A spectrum of the code's seismic action keeps the site's coordinates as numbers of its own:
// "Ok" sets them from the picked point, with the site, as one undo step.
class SiteItemOfCodeSpectra : public SiteItem {
protected:
    osg::ref_ptr<mSpettroBaseGroup> newSpectrum() override { return new mSpettroNTC2018Group; }
};

TEST_F(SiteItemOfCodeSpectra, OkSetsLatitudeAndLongitudeInTheSameUndoStep) {
    const size_t before = undoSteps();
    ASSERT_TRUE(clickAndAnswer("Piazza Maggiore, Bologna", 44.4939, 11.3428, Answer::Ok));
    EXPECT_EQ(notes.begins, 1);
    // Site, latitude and longitude change on three spectra, yet the list grows by one, so a single
    // undo step covers them all.
    EXPECT_EQ(undoSteps(), before + 1);
    for (mSpettroBaseGroup* spectrum : spectra) {
        SCOPED_TRACE(spectrum->getName());
        EXPECT_DOUBLE_EQ(spectrum->get_sito().latitude, 44.4939);
        EXPECT_DOUBLE_EQ(spectrum->get_sito().longitude, 11.3428);
        // Read by property name, apart from the site, to show that the spectrum's own numbers were
        // set as well.
        EXPECT_DOUBLE_EQ(spectrum->getPropertyValue<double>("latitudine"), 44.4939);
        EXPECT_DOUBLE_EQ(spectrum->getPropertyValue<double>("longitudine"), 11.3428);
    }
}

// ---- the record --------------------------------------------------------------------------

namespace {

// Expected bytes come from the stream's own writer, so the record tests check which fields are
// written and in what order, not how a double is encoded.
std::string doubleBytes(double v) {
    std::stringbuf b;
    iOutStream out(&b);
    out.writeDouble(v);
    return b.str();
}

// The class part of mSpettroBaseGroup in a record written by the registry: the reader and
// writer run over the same bytes the project file holds.
void readPart(mSpettroBaseGroup* spectrum, const std::string& payload, int version) {
    std::stringbuf b(payload);
    iInStream in(&b);
    // The payload carries no version, so the caller has to pass the one it was written for.
    spectrum->read(in, version);
    // Catches a reader that asks for more bytes than there are; bytes left over would not show
    // here. The assertion leaves only this helper, and the calling test goes on.
    ASSERT_FALSE(in.fail());
}

} // namespace

TEST(SpectrumRecord, AVersion2SpectrumKeepsItsSiteAndAVersion1RecordReadsWithAnEmptySite) {
    EXPECT_EQ(mSpettroBaseGroup::staticClassVersion(), 2);
    osg::ref_ptr<mSpettroBaseGroup> written = new mSpettroBaseGroup;
    written->set_sito(iGoogleSerch("Catania", 15.087, 37.502));
    std::stringbuf b;
    iOutStream out(&b);
    written->write(out);
    const std::string payload = b.str();
    // kh, kv, then the site: int32 length, bytes, longitude, latitude.
    EXPECT_EQ(payload, doubleBytes(0.0) + doubleBytes(0.0) + std::string("\x07\x00\x00\x00", 4) + "Catania" +
                           doubleBytes(15.087) + doubleBytes(37.502));
    osg::ref_ptr<mSpettroBaseGroup> read = new mSpettroBaseGroup;
    readPart(read.get(), payload, 2);
    EXPECT_TRUE(read->get_sito() == written->get_sito());

    // Version 1: kh 0.12 and kv 0.06 only, written out by hand.
    osg::ref_ptr<mSpettroBaseGroup> old = new mSpettroBaseGroup;
    // A site is set beforehand so that the check for an empty one means something: reading version
    // 1 must clear it, and a reader that merely skipped the field would leave the x behind.
    old->set_sito(iGoogleSerch("x", 1, 2));
    readPart(old.get(), doubleBytes(0.12) + doubleBytes(0.06), 1);
    EXPECT_EQ(old->getK(), osg::Vec2d(0.12, 0.06));
    EXPECT_TRUE(old->get_sito() == iGoogleSerch());
}

TEST(SpectrumRecord, TheSiteRowHasItsTextsAndItsHandler) {
    osg::ref_ptr<mSpettroBaseGroup> spectrum = new mSpettroBaseGroup;
    // Asked of the class and not of a grid, so the row's type, category and label are checked
    // without any window.
    iProperty* property = spectrum->getClass()->getProperty("sito", false);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->getType(), "iGoogleSerch");
    EXPECT_EQ(property->getCategory(), "AzioneSismica");
    EXPECT_EQ(property->getAlias(), "Sito");
    EXPECT_NE(iStreamHandler::getReadHandler("iGoogleSerch"), nullptr);
    EXPECT_NE(iStreamHandler::getWriteHandler("iGoogleSerch"), nullptr);
}

// ---- the icons ---------------------------------------------------------------------------

TEST(SpectrumIcons, TheClassesKnownAtInitGetTheIconALateOneDoesNot) {
    EXPECT_EQ(iGetClassIcon("mSpettroBaseGroup"), QString(":/images/spettro.png"));
    EXPECT_EQ(iGetClassIcon("mSpettroNTC2018Group"), QString(":/images/spettro.png"));
    // This class is registered by the test itself, long after the plug-in's init has handed out
    // its icons.
    KestrumMapItem late("tLateSpectrum", "mSpettroBaseGroup", 1, {}, {}, {});
    // Shows that the descent from mSpettroBaseGroup is known, so the missing icon comes from the
    // late registration and not from an unknown parent.
    ASSERT_TRUE(Kestrum::isClassOf("tLateSpectrum", "mSpettroBaseGroup"));
    EXPECT_TRUE(iGetClassIcon("tLateSpectrum").isEmpty());
}
