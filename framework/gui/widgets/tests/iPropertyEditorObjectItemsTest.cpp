// The material and image choosers, the file-name field and the picture preview, in a real grid
// over test objects with a small materials and images catalogue.

#include "framework/gui/widgets/iPropertyEditorObjectItems.h"
#include "framework/gui/widgets/tests/PropertyItemsTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace ambrel_property_editor_object_items_test {

// Gives each test a materials layer and an images layer to fill, and a timer that can answer a
// modal dialog while the test itself is held up by it.
class ObjectItems : public PropertyItemsTest {
protected:
    void SetUp() override {
        PropertyItemsTest::SetUp();
        materials = iLayersManager::registerNodeLayerClass("iMaterialsLayer", "iMaterialsLayer");
        images = iLayersManager::registerNodeLayerClass("iImagesLayer", "iImagesLayer");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // layers without checking them.
        ASSERT_TRUE(materials && images);
    }
    void TearDown() override {
        // The timer's callback uses this fixture, so it goes before the rest is torn down. Tests
        // without a dialog leave the pointer null, which delete accepts.
        delete answerer;
        PropertyItemsTest::TearDown();
    }

    // Ordered by address, the grid's target order, so the second holder is the one whose value a
    // row shows. They are not selected yet.
    std::pair<piHolder*, piHolder*> two() {
        piHolder* a = holder();
        piHolder* b = holder();
        if (b < a)
            std::swap(a, b);
        return {a, b};
    }

    // Answers the next modal dialog from a timer: `answer` gets the dialog and tells whether it
    // has closed (it is asked again on the next tick otherwise). Gives up after 60 s, closing
    // the dialog, so that a test never waits for ever.
    void answerModal(std::function<bool(QWidget*)> answer) {
        // A modal dialog runs its own event loop inside the click that opens it, so the test
        // cannot act until it closes. The timer still ticks in that loop.
        answerer = new QTimer;
        // Shared with the callback, which goes on using the clock after this function has
        // returned. The answer is copied too, but whatever it captured by reference must live
        // until the dialog closes.
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(answerer, &QTimer::timeout, [this, answer, clock] {
            // Null until the dialog is up, so early ticks simply try again.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && answer(modal)) {
                answerer->stop();
            } else if (clock->elapsed() > 60000) {
                answerer->stop();
                ADD_FAILURE() << "no dialog was answered";
                if (modal)
                    modal->close();
            }
        });
        answerer->start(10);
    }

    // Writes a PNG of one colour into the temporary folder and returns its full path.
    QString picture(const QString& name, QSize size, Qt::GlobalColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = temp.filePath(name);
        image.save(path, "PNG");
        return path;
    }

    iNodeLayer* materials = nullptr;
    iNodeLayer* images = nullptr;
    QTimer* answerer = nullptr;
};

namespace {
// Types a text key by key, letters outside ASCII included.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // For example "r" goes through keyClick as a plain character, while "é" (code 233) is sent
        // as an event whose text carries the letter.
        if (c.unicode() < 128) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// The steps shared by the material and the image chooser.
template <class Group, class Item>
void checkChooser(ObjectItems& test, iNodeLayer* catalogue, const char* className, const char* property,
                  std::pair<piHolder*, piHolder*> objects, Item* chooser, const std::function<void()>& refresh) {
    // An ASSERT leaves only this helper, and the calling test goes on with its next block.
    ASSERT_NE(chooser, nullptr);
    // Read by property name, so one helper serves both value types without their separate getters.
    auto value = [property](piHolder* o) { return o->getPropertyValue<osg::observer_ptr<Group>>(property); };
    Group* kept = dynamic_cast<Group*>(catalogue->findObjectByName("Uno"));
    ASSERT_NE(kept, nullptr);
    // Row 0 is the empty entry and row 1 is "Uno", the only object in the catalogue.
    EXPECT_EQ(chooser->getComboBox()->currentIndex(), 1);

    // Row 0, the empty entry: every target gets an empty observer.
    chooser->getComboBox()->setFocus();
    // Home goes to row 0 and Down to row 1. Each key press is a pick that must reach both objects.
    QTest::keyClick(chooser->getComboBox(), Qt::Key_Home);
    EXPECT_EQ(value(objects.first).get(), nullptr);
    EXPECT_EQ(value(objects.second).get(), nullptr);
    QTest::keyClick(chooser->getComboBox(), Qt::Key_Down);
    EXPECT_EQ(value(objects.first).get(), kept);
    EXPECT_EQ(value(objects.second).get(), kept);

    // The watched object deleted: the observer reads as empty and a refresh shows row 0.
    catalogue->removeObject(kept, true);
    EXPECT_EQ(value(objects.second).get(), nullptr);
    refresh();
    EXPECT_EQ(chooser->getComboBox()->currentIndex(), 0);
    (void)test;
    (void)className;
}
} // namespace

TEST_F(ObjectItems, TheEmptyEntryWritesAnEmptyObserverAndADeletedObjectShowsIt) {
    // Both catalogues use the same name because checkChooser looks up "Uno" in whichever layer it
    // is given.
    add(materials, "iMaterialGroup", "Uno");
    add(images, "iImageGroup", "Uno");
    auto objects = two();
    for (piHolder* o : {objects.first, objects.second}) {
        o->set_material(dynamic_cast<iMaterialGroup*>(materials->findObjectByName("Uno")));
        o->set_image(dynamic_cast<iImageGroup*>(images->findObjectByName("Uno")));
    }
    select({objects.first, objects.second});
    showGrid();
    const auto refresh = [this] { editor->buildOrUpdate(true); };
    {
        SCOPED_TRACE("materials");
        checkChooser<iMaterialGroup>(*this, materials, "iMaterialGroup", "material", objects,
                                     item<iPropertyEditorItemMaterialSelector>("material"), refresh);
    }
    {
        SCOPED_TRACE("images");
        checkChooser<iImageGroup>(*this, images, "iImageGroup", "image", objects,
                                  item<iPropertyEditorItemImageSelector>("image"), refresh);
    }
}

TEST_F(ObjectItems, AFileNameIsWrittenOnlyWhenTypedOrBrowsed) {
    auto [first, last] = two();
    // The two paths differ on purpose: a write caused by merely leaving the field would copy the
    // second path over the first.
    first->set_file("/progetti/uno.dxf");
    last->set_file("/progetti/due.dxf");
    select({first, last});
    showGrid();
    auto* field = item<iPropertyEditorItemIStringFileName>("file");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getWidgetDirection(), iPropertyEditorItem::iVertical);
    EXPECT_EQ(field->getPath(), "/home");
    EXPECT_EQ(field->getWildcard(), "Tutti i files (*.*)");
    QLineEdit* edit = field->getLineEdit();
    EXPECT_EQ(edit->text(), "/progetti/due.dxf");

    // In and out of the field without typing: nothing is written.
    edit->setFocus();
    // Focus changes may arrive through the event loop, so the test waits for them before going on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
    item<QWidget>("length")->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !edit->hasFocus(); }, 5000));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(first->get_file(), "/progetti/uno.dxf");
    EXPECT_EQ(last->get_file(), "/progetti/due.dxf");
    EXPECT_EQ(recorder.begins(), 0);

    // A typed path, accents included, goes into both as UTF-8.
    const QString accented = QString::fromUtf8("/progetti/perché/paratìa è.dxf");
    edit->setFocus();
    edit->selectAll();
    typeText(edit, accented);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(first->get_file(), "/progetti/perché/paratìa è.dxf");
    EXPECT_EQ(last->get_file(), "/progetti/perché/paratìa è.dxf");
    // Both objects are set within one write, so one begin is counted for the two.
    EXPECT_EQ(recorder.begins(), 1);
    EXPECT_EQ(edit->text(), accented);

    // A file chosen in the browse dialog.
    const QString chosen = picture("scelto.png", QSize(4, 4), Qt::blue);
    field->setPath(temp.path());
    // Called on every tick until it returns true, so its checks may run more than once. The
    // references stay valid because the click below does not return before the dialog has closed.
    answerModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        EXPECT_EQ(dialog->windowTitle(), "Apri file");
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(temp.path()).absolutePath());
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Tutti i files (*.*)"});
        // This is the object name inside Qt's own file dialog. A native dialog has no such child,
        // and the answer would then fail after the 60 seconds.
        QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!name)
            return false;
        // The name field is filled by hand: selectFile() leaves it alone once it has the focus.
        dialog->selectFile(chosen);
        name->setText(chosen);
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        // The dialog can turn the file name down and stay open. Reporting that as not closed makes
        // the next tick try again.
        return !dialog->isVisible();
    });
    QTest::mouseClick(field->getBrowseButton(), Qt::LeftButton);
    EXPECT_EQ(QString::fromStdString(first->get_file()), chosen);
    EXPECT_EQ(QString::fromStdString(last->get_file()), chosen);
    EXPECT_EQ(edit->text(), chosen);
    EXPECT_EQ(recorder.begins(), 2);

    // A cancelled dialog changes nothing.
    answerModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog)
            dialog->reject();
        // Any other modal window gives false here, so only a closed file dialog ends the waiting.
        return dialog && !dialog->isVisible();
    });
    QTest::mouseClick(field->getBrowseButton(), Qt::LeftButton);
    EXPECT_EQ(QString::fromStdString(last->get_file()), chosen);
    EXPECT_EQ(recorder.begins(), 2);
}

TEST_F(ObjectItems, ThePreviewShowsThePictureKeepsItForAnEmptyPathAndEmptiesForABadFile) {
    const QString red = picture("rosso.png", QSize(12, 8), Qt::red);
    piHolder* object = holder();
    object->set_picture(red.toStdString());
    select({object});
    showGrid();
    auto* preview = item<iPropertyEditorItemIImagePreview>("picture");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getWidgetDirection(), iPropertyEditorItem::iVertical);
    // Fetches the label on each call, so it reflects the current state. A missing label or an
    // empty pixmap both come out as a null image.
    auto shown = [preview] {
        auto* label = qobject_cast<QLabel*>(preview->widget());
        return label ? label->pixmap(Qt::ReturnByValue).toImage() : QImage();
    };
    // The size 12 by 8 identifies this picture in the later check, and pixel (5, 5) lies inside
    // it.
    ASSERT_EQ(shown().size(), QSize(12, 8));
    EXPECT_EQ(shown().pixelColor(5, 5), QColor(Qt::red));
    saveScreenshot(*editor, "property-items-objects");

    // An empty path is not treated as a bad file: the old 12 by 8 picture stays.
    object->set_picture("");
    EXPECT_EQ(shown().size(), QSize(12, 8));

    // The file exists and can be opened but holds no image, so this checks failed decoding and not
    // a missing file.
    QFile text(temp.filePath("note.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    object->set_picture(temp.filePath("note.txt").toStdString());
    EXPECT_TRUE(shown().isNull());
}

TEST_F(ObjectItems, TheFileNameFieldReportsEveryFinishedEditAndNothingSetFromCode) {
    // The widget alone, without grid or property, so only its own signal is tested.
    iStringFileNameWidget field;
    EXPECT_EQ(field.getPath(), "/home");
    EXPECT_EQ(field.getWildcard(), "Tutti i files (*.*)");
    QStringList reported;
    QObject::connect(&field, &iStringFileNameWidget::filenameChanged, [&](QString f) { reported << f; });
    // QLineEdit does not report editing as finished for setText, so a text set from code stays
    // silent until Return is pressed.
    field.getLineEdit()->setText("/tmp/a.txt");
    EXPECT_TRUE(reported.isEmpty());
    field.show();
    QTest::keyClick(field.getLineEdit(), Qt::Key_Return);
    // The second Return reports the same name again. The widget does not filter unchanged text;
    // the grid's item does, as the test of typed and browsed names shows.
    QTest::keyClick(field.getLineEdit(), Qt::Key_Return);
    EXPECT_EQ(reported, (QStringList{"/tmp/a.txt", "/tmp/a.txt"}));
    EXPECT_EQ(field.getFileName(), "/tmp/a.txt");
}

} // namespace ambrel_property_editor_object_items_test
