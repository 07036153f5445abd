// The tip of the day: reading the tips file, wrapping navigation, the check box and the
// registration.

#include "framework/gui/shell/iTipOfTheDay.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {
// Three tips between blank lines; the last one with accented letters, in UTF-8.
const char tipsFile[] = "\n"
                        "Il primo suggerimento.\n"
                        "\n"
                        "\n"
                        "Il <i>secondo</i> suggerimento.\n"
                        "Perché è così: la spinta è attiva.\n"
                        "\n";

// Each test gets its own temporary folder with a fresh tips file, and a tip window that has not
// read it yet: a test that needs the tips calls setTipSource(path) itself.
class TipOfTheDay : public testing::Test {
protected:
    TipOfTheDay() {
        path = folder.filePath("totd.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QFile::WriteOnly));
        // Written as a zero-terminated string. The QFile is local to the constructor, so its
        // destructor closes and flushes it before a test reads the path.
        file.write(tipsFile);
    }

    // The plain text of the view, so tags in a tip do not appear in it; checks on the markup go
    // through toHtml() instead.
    QString shown() const { return tip.findChild<QTextEdit*>()->toPlainText(); }
    // The text must hold the ampersand of the shortcut too, since the button's text() is compared
    // whole. A failed assertion leaves this helper but not the test that called it.
    void click(const char* text) {
        QPushButton* button = buttonWithText<QPushButton>(&tip, QString::fromUtf8(text));
        ASSERT_NE(button, nullptr) << text;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    QTemporaryDir folder;
    QString path;
    iTipOfTheDay tip;
};
} // namespace

TEST_F(TipOfTheDay, BlankLinesAreSkippedAndAccentedTipsShowWhole) {
    tip.setTipSource(path);
    EXPECT_EQ(tip.getTipSource(), path);
    // The second and third tips stand on adjacent lines of the file, so a count of 3 shows that
    // each line with text is a tip, whether or not a blank line precedes it.
    ASSERT_EQ(tip.getTips().size(), 3);
    // The list keeps the markup as it is in the file; it disappears when the tip is displayed.
    EXPECT_EQ(tip.getTips()[1], QString("Il <i>secondo</i> suggerimento."));
    EXPECT_TRUE(shown().isEmpty()); // reading shows nothing yet
    tip.setCurrentTip(2);
    // The heading (with its rule) above the tip.
    EXPECT_TRUE(shown().startsWith("LO SAPEVI CHE...\n")) << shown().toStdString();
    EXPECT_TRUE(shown().endsWith(QString::fromUtf8("\nPerché è così: la spinta è attiva."))) << shown().toStdString();
    // A horizontal rule cannot be told from the plain text, so it is looked for in the HTML.
    EXPECT_TRUE(tip.findChild<QTextEdit*>()->toHtml().contains("<hr"));
    tip.setCurrentTip(1);
    // The tip is HTML: the markup does not show.
    EXPECT_TRUE(shown().endsWith("Il secondo suggerimento.")) << shown().toStdString();
}

TEST_F(TipOfTheDay, NavigationWrapsAroundBothWays) {
    tip.setTipSource(path);
    QSignalSpy spy(&tip, &iTipOfTheDay::curTipChanged);
    tip.setCurrentTip(2);
    // From 2, the last index, the next one would be 3, which wraps to 0; going back from 0 then
    // wraps to 2.
    click("P&rossimo");
    EXPECT_EQ(tip.getCurrentTip(), 0);
    EXPECT_TRUE(shown().endsWith("Il primo suggerimento."));
    click("&Precedente");
    EXPECT_EQ(tip.getCurrentTip(), 2);
    EXPECT_TRUE(shown().endsWith(QString::fromUtf8("la spinta è attiva.")));
    click("&Precedente");
    EXPECT_EQ(tip.getCurrentTip(), 1);
    // One signal from setCurrentTip(2) and one from each of the three clicks. The assertion also
    // guards the at(3) below.
    ASSERT_EQ(spy.size(), 4);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 0);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(3).at(0).toInt(), 1);
}

TEST_F(TipOfTheDay, IndexesOutsideTheListWrap) {
    tip.setTipSource(path);
    QSignalSpy spy(&tip, &iTipOfTheDay::curTipChanged);
    struct Case {
        int index;
        int shown;
    };
    // The wrapping is not a modulo: 7 would give 1 and -5 would give 1, but an index past the end
    // goes to the first tip and a negative one to the last. {3, 0} comes while tip 0 is already
    // current, so the signal is also expected when the index stays the same.
    const Case cases[] = {{7, 0}, {3, 0}, {-1, 2}, {-5, 2}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        spy.clear();
        tip.setCurrentTip(c.index);
        EXPECT_EQ(tip.getCurrentTip(), c.shown);
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), c.shown);
    }
    tip.setCurrentTip(1);
    tip.rewind();
    EXPECT_EQ(tip.getCurrentTip(), 0);
}

TEST_F(TipOfTheDay, SettingTheCheckBoxIsSilentAClickIsNot) {
    QSignalSpy spy(&tip, &iTipOfTheDay::visibleAtStartupChanged);
    auto* checkBox = tip.findChild<QCheckBox*>();
    ASSERT_NE(checkBox, nullptr);
    EXPECT_EQ(checkBox->text(), QString("Visualizza al prossimo riavvio"));
    EXPECT_TRUE(checkBox->isChecked());
    EXPECT_TRUE(tip.isVisibleAtStartup());
    tip.setVisibleAtStartup(false);
    EXPECT_FALSE(checkBox->isChecked());
    EXPECT_FALSE(tip.isVisibleAtStartup());
    EXPECT_EQ(spy.size(), 0);
    // Signals left blocked after the silent change would swallow the user's later click.
    EXPECT_FALSE(checkBox->signalsBlocked());
    tip.show();
    // The box is unchecked at this point, so the click checks it and the signal carries true.
    QTest::mouseClick(checkBox, Qt::LeftButton, Qt::NoModifier, checkBox->rect().center());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
    EXPECT_TRUE(tip.isVisibleAtStartup());
}

TEST_F(TipOfTheDay, AMissingFileLeavesNavigationWithoutEffect) {
    tip.setTipSource(path);
    tip.setCurrentTip(1);
    const QString before = shown();
    QSignalSpy spy(&tip, &iTipOfTheDay::curTipChanged);
    // A name with no file behind it, a null string and a folder, which cannot be read as a file.
    for (const QString& source : {folder.filePath("nonexistent.txt"), QString(), folder.path()}) {
        SCOPED_TRACE(source.toStdString());
        tip.setTipSource(source);
        EXPECT_TRUE(tip.getTips().isEmpty());
        click("P&rossimo");
        click("&Precedente");
        // With no tips there is no index to wrap to, so even 0 is ignored: the index stays 1 and
        // the last tip stays on view.
        tip.setCurrentTip(0);
        EXPECT_EQ(spy.size(), 0);
        EXPECT_EQ(tip.getCurrentTip(), 1);
        EXPECT_EQ(shown(), before);
    }
}

TEST_F(TipOfTheDay, TheWindowIsAHiddenToolWindowThatCloseOnlyHides) {
    EXPECT_EQ(tip.windowTitle(), QString("Suggerimento del Giorno"));
    EXPECT_TRUE(tip.windowFlags() & Qt::Tool);
    EXPECT_FALSE(tip.isVisible());
    auto* icon = tip.findChild<QLabel*>();
    ASSERT_NE(icon, nullptr);
    // Both images are brought to one pixel format, because images of different formats do not
    // compare equal.
    EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
              QImage(":/images/tip.png").convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(tip.findChild<QTextEdit*>()->isReadOnly());
    tip.setTipSource(path);
    tip.setCurrentTip(2);
    tip.resize(420, 220);
    tip.show();
    saveScreenshot(tip, "tip-of-the-day");
    click("&Chiudi");
    EXPECT_FALSE(tip.isVisible());
    tip.show();
    // The window was hidden, not destroyed, so it comes back with the tip it had.
    EXPECT_EQ(tip.getCurrentTip(), 2);

    QWidget parent;
    parent.resize(500, 300);
    // Declared after its parent and so destroyed first; otherwise the parent would delete a child
    // that lives on the stack.
    iTipOfTheDay child(&parent);
    EXPECT_TRUE(child.isWindow());
    // The top left corner goes to the middle of the parent: 500 / 2 and 300 / 2.
    EXPECT_EQ(child.pos(), QPoint(250, 150));
}

TEST(TipOfTheDayClass, IsCreatedByNameWithoutAParent) {
    std::string parent;
    ASSERT_TRUE(Kestrum::getParentClassName("iTipOfTheDay", parent));
    EXPECT_EQ(parent, "Kestrum");
    // The object comes back as its base class and is owned here; the cast below shows that the
    // name led to the right class.
    std::unique_ptr<Kestrum> object(Kestrum::newClass("iTipOfTheDay"));
    auto* tip = dynamic_cast<iTipOfTheDay*>(object.get());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parentWidget(), nullptr);
    EXPECT_EQ(object->getClassVersion(), 1);
    EXPECT_STREQ(object->getClassName(), "iTipOfTheDay");
}
