// The start-up chooser: its rows, the check box, its position and running the chosen entry's
// callback class by name.

#include "framework/gui/shell/iStartUpWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace {
// A start-up callback that counts its objects and records its one call.
struct CallRecord {
    int made = 0;
    int alive = 0;
    int calls = 0;
    int aliveAfterCall = -1; // objects alive when the dialog went on after the call
    std::string id;
    void* data = nullptr;
};
// The dialog creates the callback object itself, so tests cannot hold a pointer to it and read
// this shared record instead. It lasts for the whole program; a test that checks counts must first
// assign a fresh CallRecord.
CallRecord& record() {
    static CallRecord r;
    return r;
}
} // namespace

// The constructor and destructor keep alive equal to the number of existing objects, while made
// only grows. After one create, execute and delete, made is 1 and alive is 0; a leaked object
// would leave alive at 1.
class CountingStartupCallBack : public iStartupCallBack {
    KESTRUM_DECLARE(CountingStartupCallBack, iStartupCallBack, 1)

public:
    CountingStartupCallBack() {
        ++record().made;
        ++record().alive;
    }
    ~CountingStartupCallBack() override { --record().alive; }
    void execute(const std::string& id, void* data) override {
        ++record().calls;
        record().id = id;
        record().data = data;
    }
};
// Entries carry only the class name as text, so the class has to be registered under that name for
// the dialog to create it.
KESTRUM_REGISTER(CountingStartupCallBack)

namespace {
// Only the address matters: tests check that the same pointer reaches execute.
int payload = 42;

// Covers a registered class with null data, the same class with a data pointer, and a class name
// that is not registered. Each call builds a new list with equal contents, so a test can compare a
// dialog with a second copy.
std::vector<iStartupCBItem> threeEntries() {
    return {
        iStartupCBItem("nuovo", ":/images/new.png", "Nuovo progetto", "Una paratia vuota", "CountingStartupCallBack", nullptr),
        iStartupCBItem("esempio", ":/images/library.png", "Da un esempio", "Apre un progetto d'esempio",
                       "CountingStartupCallBack", &payload),
        iStartupCBItem("ignoto", ":/images/warning.png", "Classe ignota", "Nessuna classe", "NoSuchStartupClass", &payload),
    };
}

// The widgets of the entry layout (the dialog layout's first item), in order.
std::vector<QWidget*> entryWidgets(iStartUpWidget& dialog) {
    std::vector<QWidget*> widgets;
    // If the first item is not a layout, entries is null and the result is empty, which the
    // caller's size check reports.
    QLayout* entries = dialog.layout()->itemAt(0)->layout();
    // Items that hold no widget, such as spacers, are skipped, so positions in the result can
    // differ from positions in the layout.
    for (int i = 0; entries && i < entries->count(); ++i)
        if (QWidget* widget = entries->itemAt(i)->widget())
            widgets.push_back(widget);
    return widgets;
}

// Finds a button by the index stored on it, not by its place in the dialog. An unset property also
// converts to 0, so looking up entry 0 relies on every button of the dialog carrying the property.
QPushButton* entryButton(iStartUpWidget& dialog, int index) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->property("istartupwidget_cbindex").toInt() == index)
            return button;
    return nullptr;
}
} // namespace

TEST(StartUpWidget, ThreeEntriesGiveThreeRowsEachFollowedByASeparator) {
    iStartUpWidget dialog(nullptr, threeEntries());
    EXPECT_EQ(dialog.minimumSize(), QSize(400, 400));
    const std::vector<QWidget*> widgets = entryWidgets(dialog);
    // Three rows and three lines. This must stop the test on failure, since the loop indexes up to
    // 5.
    ASSERT_EQ(widgets.size(), 6u);
    const auto entries = threeEntries();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Rows sit at even positions and their lines at the following odd ones: entry 2 uses
        // widgets 4 and 5.
        QWidget* row = widgets[size_t(2 * i)];
        auto* line = qobject_cast<QFrame*>(widgets[size_t(2 * i + 1)]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
        EXPECT_EQ(line->frameShadow(), QFrame::Plain);

        const auto buttons = row->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        QPushButton* button = buttons[0];
        EXPECT_EQ(button->property("istartupwidget_cbindex"), QVariant(i));
        // Equal minimum and maximum sizes keep the layout from stretching the button.
        EXPECT_EQ(button->size(), QSize(48, 48));
        EXPECT_EQ(button->minimumSize(), QSize(48, 48));
        EXPECT_EQ(button->maximumSize(), QSize(48, 48));
        EXPECT_EQ(button->iconSize(), QSize(48, 48));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        // The icon is the entry's picture, the title and description are in their places.
        EXPECT_EQ(button->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
                  QImage(QString::fromStdString(entries[size_t(i)].getIcon())).convertToFormat(QImage::Format_ARGB32));
        auto* titles = row->findChild<iTitleDescrWidget*>();
        ASSERT_NE(titles, nullptr);
        const auto labels = titles->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        // findChildren follows the order in which the labels were added to their parent, so the
        // title is expected first. The bold tags are part of the label text.
        EXPECT_EQ(labels[0]->text(), "<b>" + QString::fromStdString(entries[size_t(i)].getTitle()) + "</b>");
        EXPECT_EQ(labels[1]->text(), QString::fromStdString(entries[size_t(i)].getDescr()));
    }
    auto* checkBox = dialog.findChild<QCheckBox*>();
    ASSERT_NE(checkBox, nullptr);
    EXPECT_EQ(checkBox->text(), QString("Visualizza al prossimo riavvio"));
    EXPECT_TRUE(checkBox->isChecked());

    dialog.setWindowTitle("Scelta tipo di progetto");
    dialog.show();
    saveScreenshot(dialog, "startup-chooser");
    // Each row reads button, then the title over the description.
    QWidget* row = widgets[0];
    // Positions are relative to the parent widget and mean something only once the layout has run,
    // so this comes after show.
    EXPECT_LT(row->findChild<QPushButton*>()->x(), row->findChild<iTitleDescrWidget*>()->x());
    const auto labels = row->findChild<iTitleDescrWidget*>()->findChildren<QLabel*>();
    EXPECT_LT(labels[0]->y(), labels[1]->y());
}

// The box starts checked, so the first click reports false and the second true. The spy's size is
// checked after each click, which would expose a doubled signal.
TEST(StartUpWidget, TheCheckBoxReportsEachChangeOnce) {
    iStartUpWidget dialog(nullptr, threeEntries());
    dialog.show();
    QSignalSpy spy(&dialog, &iStartUpWidget::visibleAtStartupChanged);
    auto* checkBox = dialog.findChild<QCheckBox*>();
    ASSERT_NE(checkBox, nullptr);
    QTest::mouseClick(checkBox, Qt::LeftButton, Qt::NoModifier, checkBox->rect().center());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), false);
    QTest::mouseClick(checkBox, Qt::LeftButton, Qt::NoModifier, checkBox->rect().center());
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy.at(1).at(0).toBool(), true);
}

// A plain QDialog supplies the position of a dialog nobody has moved, so no platform default is
// written into the test.
TEST(StartUpWidget, OnlyADialogWithAParentIsMovedToHalfItsSize) {
    QDialog plain;
    iStartUpWidget alone(nullptr, threeEntries());
    EXPECT_EQ(alone.pos(), plain.pos());

    QWidget parent;
    parent.resize(640, 420);
    iStartUpWidget dialog(&parent, threeEntries());
    EXPECT_TRUE(dialog.isWindow());
    // Half of the parent's 640 by 420 is 320 by 210. The dialog is a window despite its parent, so
    // this is a screen position.
    EXPECT_EQ(dialog.pos(), QPoint(320, 210));
}

// Each case gets a new dialog and clicks one entry. The click is delivered synchronously and
// nothing waits afterwards, so the callback, its deletion and the closing must all happen within
// the click.
TEST(StartUpWidget, ClickingAnEntryRunsItsCallbackOnceAndDeletesIt) {
    struct Case {
        int entry;
        int calls; // calls of the callback class expected
        const char* id;
        void* data;
    };
    const Case cases[] = {
        {1, 1, "esempio", &payload},
        {0, 1, "nuovo", nullptr},
        {2, 0, "", nullptr}, // no such class: only closes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Without this reset, the values left by the previous case would be counted again or hide
        // a call that did not happen.
        record() = CallRecord();
        iStartUpWidget dialog(nullptr, threeEntries());
        dialog.show();
        QSignalSpy finished(&dialog, &QDialog::finished);
        QPushButton* button = entryButton(dialog, c.entry);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        EXPECT_EQ(record().calls, c.calls);
        // One object is made for each call, so the unknown class must give 0 for both.
        EXPECT_EQ(record().made, c.calls);
        EXPECT_EQ(record().alive, 0); // deleted right after execute
        EXPECT_EQ(record().id, c.id);
        // For entry 2 this stays null although the entry holds the payload's address, because no
        // callback received it.
        EXPECT_EQ(record().data, c.data);
        EXPECT_FALSE(dialog.isVisible());
        // A single finished signal shows that the dialog was ended once, not just hidden.
        EXPECT_EQ(finished.size(), 1);
    }
}

// Both clicks use the same dialog: closing only hides it, so the button pointer stays valid and
// the dialog can be shown again.
TEST(StartUpWidget, AClassThatIsNoStartUpCallbackOrABadIndexOnlyClosesTheDialog) {
    record() = CallRecord();
    // "iAppInitCallBack" is registered but is no start-up callback.
    std::vector<iStartupCBItem> entries = {iStartupCBItem("x", "", "X", "", "iAppInitCallBack", nullptr)};
    iStartUpWidget dialog(nullptr, entries);
    dialog.show();
    QPushButton* button = entryButton(dialog, 0);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    EXPECT_FALSE(dialog.isVisible());

    // A button whose index points past the entries.
    dialog.show();
    // With one entry, 0 is the only valid index, so 5 lies outside the list.
    button->setProperty("istartupwidget_cbindex", 5);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(record().made, 0);
}

// Every argument has a different value, so two swapped fields would be noticed. A default-made
// entry must give empty strings and a null data pointer.
TEST(StartUpWidget, EntriesKeepTheirFieldsInOrder) {
    int data = 0;
    const iStartupCBItem entry("id", "icon.png", "Titolo", "Descrizione", "Classe", &data);
    EXPECT_EQ(entry.getId(), "id");
    EXPECT_EQ(entry.getIcon(), "icon.png");
    EXPECT_EQ(entry.getTitle(), "Titolo");
    EXPECT_EQ(entry.getDescr(), "Descrizione");
    EXPECT_EQ(entry.getCbClass(), "Classe");
    EXPECT_EQ(entry.getData(), &data);
    const iStartupCBItem empty;
    EXPECT_EQ(empty.getId(), "");
    EXPECT_EQ(empty.getCbClass(), "");
    EXPECT_EQ(empty.getData(), nullptr);
    // The dialog keeps its own copy.
    std::vector<iStartupCBItem> entries = {entry};
    iStartUpWidget dialog(nullptr, entries);
    // Emptying the caller's list after construction would also empty the dialog's if it only
    // referred to it.
    entries.clear();
    ASSERT_EQ(dialog.getEntries().size(), 1u);
    EXPECT_EQ(dialog.getEntries()[0].getTitle(), "Titolo");
    // The class to test comes first, then its base.
    EXPECT_TRUE(Kestrum::isClassOf("CountingStartupCallBack", "iStartupCallBack"));
}
