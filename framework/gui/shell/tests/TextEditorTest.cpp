// The rich-text editor window: its actions, asking before a modified document is dropped,
// formatting, HTML and plain-text files, saving that fails safely, and PDF export read back
// with poppler's tools.

#include "framework/gui/shell/iTextEditor.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

#include <csignal>
#include <sys/resource.h>

#include <map>
#include <vector>

namespace {
// Drives iTextEditor through its menu actions, slots and keyboard, then checks the document, the
// window state and the files that result. A dialog holds up the call that opens it, so a test arms
// its answers first with answerMessageBox() or answerFileDialog(), then triggers the action, and
// afterwards reads from Seen which dialogs were answered and in what order. The TextEditor fixture
// gives each test its own folder, editor and Seen. Menu entries are found by their exact text,
// mnemonic ampersand included, so a changed label breaks the lookups as well as the table that
// lists the actions.
const QString modifiedText =
    QString::fromUtf8("Il documento è stato modificato.\nVuoi salvare le modifiche?");

// What the dialogs answered by a test saw.
struct Seen {
    // One entry for each answered dialog, in the order of the answers. Entry i here and entry i of
    // texts belong to the same dialog.
    QStringList titles;
    // For a message box its message, for a file dialog its name filters joined with ";;". That is
    // why tests with a box followed by a file dialog look for the filters at index 1.
    QStringList texts;
};

// Answers the next message box with `button`.
void answerMessageBox(QMessageBox::StandardButton button, Seen& seen) {
    // The lambda keeps a reference to `seen`, which must outlive the pending answer. Returning
    // false means this modal was not the expected one, so an answer for a message box does not use
    // itself up on a file dialog.
    answerModal([button, &seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        // Title and text are recorded before the click, because the click ends the dialog.
        seen.titles << box->windowTitle();
        seen.texts << box->text();
        // button() gives null for a button the box does not have, so ask only for one that the box
        // really offers.
        box->button(button)->click();
        return true;
    });
}

// Answers the next file dialog with `fileName`, or cancels it when the name is empty.
void answerFileDialog(const QString& fileName, Seen& seen) {
    answerModal([fileName, &seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        if (fileName.isEmpty()) {
            // Cancelling hides the dialog, so control falls through to the recording below: a
            // cancelled dialog appears in `seen` just like an accepted one.
            dialog->reject();
        } else {
            // selectFile() leaves the name field alone once that field has the focus, and an
            // empty field makes accept() return without closing: write the name in the field.
            dialog->selectFile(fileName);
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(fileName);
            QMetaObject::invokeMethod(dialog, "accept"); // the button's own slot
        }
        // Still visible means that accept() returned without closing. Nothing has been recorded at
        // this point, so a dialog that needs several ticks still adds only one entry to `seen`.
        if (dialog->isVisible())
            return false; // not taken yet: try again on the next tick
        seen.titles << dialog->windowTitle();
        seen.texts << dialog->nameFilters().join(";;");
        return true;
    });
}

// Finds a top-level menu by its title as written in the code, for example "F&ormato" and not
// "Formato". Returns null when there is none.
QMenu* menu(iTextEditor& editor, const QString& title) {
    for (QAction* action : editor.findChild<QMenuBar*>()->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// Searches the menus below the menu bar and returns the first action with exactly this text, or
// null. Most callers use the result without a check, so a renamed entry ends in a null dereference
// and not in a failed expectation.
QAction* action(iTextEditor& editor, const QString& text) {
    for (QMenu* m : editor.findChild<QMenuBar*>()->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}

// Looks through the tool bars for the action object itself, so a separate button with the same
// text or icon does not count.
bool onToolBar(iTextEditor& editor, QAction* a) {
    for (QToolBar* bar : editor.findChildren<QToolBar*>())
        if (bar->actions().contains(a))
            return true;
    return false;
}

// QImage compares unequal when the pixel formats differ, even if the pictures look the same. Both
// sides of a comparison go through here first.
QImage argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// An unreadable file and an empty one both give an empty array. A test that relies on the content
// must therefore also look for some expected text in it.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
// calling test goes on. The bytes are complete on disk when the helper returns, since the QFile
// destructor flushes and closes the file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QFile::WriteOnly));
    file.write(bytes);
}

// Runs a program and returns its standard output; fails the test on a non-zero exit.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits at most 30 seconds. The checks are non-fatal, so after a failure the caller still gets
    // whatever the program printed and its own expectations are reported too.
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Tells whether the character at `position`, counted from 0, is bold. The cursor goes one place
// further, so position 0 is read with the cursor at 1. Only the exact weight QFont::Bold counts.
bool boldAt(QTextEdit* edit, int position) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat().fontWeight() == QFont::Bold;
}

class TextEditor : public testing::Test {
protected:
    // The body of the destructor runs before the members are destroyed, so an answer still pending
    // is dropped while the `seen` it refers to exists. Some tests do end with one pending, such as
    // the one that expects no question at all.
    ~TextEditor() override { cancelAnswers(); }

    // Calls the slot by name through the meta-object system. The connection must be direct for the
    // return value to be there when invokeMethod() returns. If no such slot is found the
    // expectation fails and the result is false.
    bool invokeSave(iTextEditor& target) {
        bool saved = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(&target, "fileSave", Qt::DirectConnection, Q_RETURN_ARG(bool, saved)));
        return saved;
    }

    // Members are destroyed in reverse order, so the editor goes before the folder its files are
    // in, and the folder then removes itself from the disk.
    QTemporaryDir folder;
    iTextEditor editor;
    Seen seen;
};
} // namespace

// windowTitle() returns the title with its "[*]" placeholder as it was set. Qt puts an asterisk
// there only on display, while the window is modified, so the modified state needs its own check.
TEST_F(TextEditor, ANewEditorIsAnUntitledEmptyDocument) {
    EXPECT_EQ(editor.windowTitle(), QString("Senza nome.txt[*] - Rich Text"));
    EXPECT_FALSE(editor.isWindowModified());
    EXPECT_TRUE(editor.getFileName().isEmpty());
    EXPECT_TRUE(editor.getTextEdit()->document()->isEmpty());
    EXPECT_FALSE(editor.getTextEdit()->document()->isModified());
    EXPECT_EQ(editor.getTextEdit()->currentFont().family(), QString("Courier"));
    EXPECT_EQ(editor.getTextEdit()->currentFont().pointSize(), 9);
}

TEST_F(TextEditor, TheActionsAreThoseOfTheTable) {
    struct Row {
        const char* menu;
        const char* text; // "-" for a separator
        const char* icon; // under ":/images/win"; "" for none
        QKeySequence shortcut;
        bool toolBar;
    };
    const QKeySequence none;
    // The rows of one menu must stand in the order of its entries, separators included, because
    // each row is matched by position and not by searching for its text.
    const Row rows[] = {
        {"&File", "&Nuovo", "/filenew.png", QKeySequence::New, true},
        {"&File", "&Apri...", "/fileopen.png", QKeySequence::Open, true},
        {"&File", "-", "", none, false},
        {"&File", "&Salva", "/filesave.png", QKeySequence::Save, true},
        {"&File", "Sal&va con nome...", "", none, false},
        {"&File", "-", "", none, false},
        {"&File", "Sta&mpa...", "/fileprint.png", QKeySequence::Print, true},
        {"&File", "An&teprima di stampa...", "/fileprint.png", none, false},
        {"&File", "Esporta &PDF...", "/exportpdf.png", QKeySequence("Ctrl+D"), true},
        {"&File", "-", "", none, false},
        {"&File", "&Esci", "", QKeySequence("Ctrl+Q"), false},
        {"&Modifica", "&Annulla", "/editundo.png", QKeySequence::Undo, true},
        {"&Modifica", "&Ripeti", "/editredo.png", QKeySequence::Redo, true},
        {"&Modifica", "-", "", none, false},
        {"&Modifica", "&Taglia", "/editcut.png", QKeySequence::Cut, true},
        {"&Modifica", "&Copia", "/editcopy.png", QKeySequence::Copy, true},
        {"&Modifica", "&Incolla", "/editpaste.png", QKeySequence::Paste, true},
        {"F&ormato", "&Grassetto", "/textbold.png", QKeySequence("Ctrl+B"), true},
        {"F&ormato", "Cors&ivo", "/textitalic.png", QKeySequence("Ctrl+I"), true},
        {"F&ormato", "&Sottolineato", "/textunder.png", QKeySequence("Ctrl+U"), true},
        {"F&ormato", "-", "", none, false},
        {"F&ormato", "Sinis&tra", "/textleft.png", QKeySequence("Ctrl+L"), true},
        {"F&ormato", "C&entro", "/textcenter.png", QKeySequence("Ctrl+E"), true},
        {"F&ormato", "Dest&ra", "/textright.png", QKeySequence("Ctrl+R"), true},
        {"F&ormato", "Giusti&ficato", "/textjustify.png", QKeySequence("Ctrl+J"), true},
        {"F&ormato", "-", "", none, false},
        {"F&ormato", "&Colore...", "", none, true},
    };
    QStringList menus;
    for (QAction* a : editor.findChild<QMenuBar*>()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Modifica", "F&ormato"}));

    // The next position to check in each menu, starting at 0. "&Nuovo" is matched with entry 0 of
    // "&File", the separator after "&Apri..." with entry 2 and "&Esci" with entry 10.
    std::map<QString, int> next;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.menu) + " " + row.text);
        QMenu* m = menu(editor, row.menu);
        ASSERT_NE(m, nullptr);
        const int index = next[row.menu]++;
        // Stops here when the menu is shorter than the table, since at() must not be given an
        // index past the end.
        ASSERT_LT(index, m->actions().size());
        QAction* a = m->actions().at(index);
        if (std::string(row.text) == "-") {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        EXPECT_EQ(a->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(a->shortcut(), row.shortcut);
        EXPECT_EQ(onToolBar(editor, a), row.toolBar);
        // An empty string starts with the terminating zero, so this is the test for "an icon is
        // named". "&Colore..." names none in the table but does have one, drawn by the editor, so
        // it is left out of the null check and examined after the loop.
        if (*row.icon) {
            EXPECT_EQ(argb(a->icon().pixmap(32, 32).toImage()), argb(QImage(QString(":/images/win") + row.icon)));
        } else if (std::string(row.text) != "&Colore...") {
            EXPECT_TRUE(a->icon().isNull());
        }
    }
    // The loop above finds missing or different entries but not extra ones at the end of a menu.
    // The counters now hold the rows per menu, 11, 6 and 10, and must equal the real sizes.
    for (const auto& [title, count] : next)
        EXPECT_EQ(menu(editor, title)->actions().size(), count) << title.toStdString();

    // The colour action shows a 16 by 16 black square; bold, italic and underline show their
    // own style; the alignments are one exclusive checkable group, left checked.
    const QImage square = action(editor, "&Colore...")->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(square.size(), QSize(16, 16));
    EXPECT_EQ(square.pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_TRUE(action(editor, "&Grassetto")->font().bold());
    EXPECT_TRUE(action(editor, "Cors&ivo")->font().italic());
    EXPECT_TRUE(action(editor, "&Sottolineato")->font().underline());
    for (const char* text : {"&Grassetto", "Cors&ivo", "&Sottolineato"})
        EXPECT_TRUE(action(editor, text)->isCheckable()) << text;
    QActionGroup* group = action(editor, "Sinis&tra")->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group->actions().size(), 4);
    EXPECT_TRUE(action(editor, "Sinis&tra")->isChecked());

    QStringList barTitles;
    for (QToolBar* bar : editor.findChildren<QToolBar*>())
        barTitles << bar->windowTitle();
    // Two bars share the title "Formato", so a title cannot tell them apart. This order is what
    // lets the tests take the bar with the combo boxes as number 3.
    EXPECT_EQ(barTitles, QStringList({"File", "Modifica", "Formato", "Formato"}));

    // The second tool bar: list style, font family, size.
    const auto combos = editor.findChildren<QToolBar*>().at(3)->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
    // The elements are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(combos.size(), 3);
    QStringList styles;
    for (int i = 0; i < combos[0]->count(); ++i)
        styles << combos[0]->itemText(i);
    EXPECT_EQ(styles, QStringList({"Standard", "Elenco puntato (Disco)", "Elenco puntato (Cerchietto)",
                                   "Elenco puntato (Quadrato)", "Elenco numerato (Numeri puntati)",
                                   "Elenco numerato (Lettere minuscole)", "Elenco numerato (Lettere maiuscole)"}));
    // QFontComboBox derives from QComboBox, so the same search finds it and only the cast shows
    // that the second box is the font one.
    EXPECT_NE(qobject_cast<QFontComboBox*>(combos[1]), nullptr);
    EXPECT_EQ(combos[2]->objectName(), QString("comboSize"));
    EXPECT_TRUE(combos[2]->isEditable());
    EXPECT_GT(combos[2]->count(), 10);
}

TEST_F(TextEditor, EnabledStatesFollowTheDocumentSelectionAndClipboard) {
    // The clipboard belongs to the whole application and may hold text already. It must be emptied
    // before `fresh` is built, because the state of "&Incolla" is first checked as the constructor
    // left it.
    QApplication::clipboard()->clear();
    iTextEditor fresh;
    struct Expect {
        const char* text;
        bool enabled;
    };
    for (const Expect& e : {Expect{"&Salva", false}, Expect{"&Annulla", false}, Expect{"&Ripeti", false},
                            Expect{"&Taglia", false}, Expect{"&Copia", false}, Expect{"&Incolla", false},
                            Expect{"&Nuovo", true}, Expect{"&Grassetto", true}})
        EXPECT_EQ(action(fresh, e.text)->isEnabled(), e.enabled) << e.text;

    // Paste is checked in two ways: `fresh` already exists and has to react to the change, while
    // `another` is built afterwards and has to read the clipboard at the start.
    QApplication::clipboard()->setText("incollami");
    EXPECT_TRUE(action(fresh, "&Incolla")->isEnabled());
    iTextEditor another;
    EXPECT_TRUE(action(another, "&Incolla")->isEnabled()); // starts enabled with text about

    fresh.show();
    QTest::keyClicks(fresh.getTextEdit(), "abc");
    EXPECT_TRUE(action(fresh, "&Salva")->isEnabled());
    EXPECT_TRUE(action(fresh, "&Annulla")->isEnabled());
    EXPECT_TRUE(fresh.isWindowModified());
    fresh.getTextEdit()->selectAll();
    EXPECT_TRUE(action(fresh, "&Copia")->isEnabled());
    EXPECT_TRUE(action(fresh, "&Taglia")->isEnabled());
    // Undoing the typed text is what gives "&Ripeti" something to repeat.
    action(fresh, "&Annulla")->trigger();
    EXPECT_TRUE(action(fresh, "&Ripeti")->isEnabled());
    QApplication::clipboard()->clear();
    EXPECT_FALSE(action(fresh, "&Incolla")->isEnabled());
    fresh.getTextEdit()->document()->setModified(false);
}

// Goes through the three answers to the question asked on closing. Cancel keeps the window open,
// Save closes it only after a file name has been chosen and the file written, and Discard closes
// it with no second dialog.
TEST_F(TextEditor, ASetTextDocumentAsksBeforeClosingAndSaveAsksForAName) {
    editor.setText("<table><tr><td>Fase</td><td>Scavo</td></tr></table>");
    EXPECT_TRUE(editor.getTextEdit()->document()->isModified());
    EXPECT_TRUE(editor.isWindowModified());
    EXPECT_TRUE(action(editor, "&Salva")->isEnabled());
    // Table cells come out of toPlainText() separated by line breaks. simplified() turns each run
    // of white space into one space and trims the ends, which leaves "Fase Scavo".
    EXPECT_EQ(editor.getTextEdit()->document()->toPlainText().simplified(), QString("Fase Scavo"));
    editor.show();

    answerMessageBox(QMessageBox::Cancel, seen);
    EXPECT_FALSE(editor.close());
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(seen.titles, QStringList({"Applicazione"}));
    EXPECT_EQ(seen.texts, QStringList({modifiedText}));

    // Save on an untitled document asks for a name.
    seen = Seen();
    const QString path = folder.filePath("fasi.html");
    // Both answers are armed before close(), because the message box and the file dialog open one
    // after the other inside that single call. Each answer passes over the dialog of the other
    // kind.
    answerMessageBox(QMessageBox::Save, seen);
    answerFileDialog(path, seen);
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(seen.titles, QStringList({"Applicazione", "Salva con nome..."}));
    EXPECT_EQ(seen.texts.at(1), QString("HTML-Files (*.htm *.html);;Tutti i file (*)"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(editor.getFileName(), path);
    EXPECT_EQ(editor.windowTitle(), QString("fasi.html[*] - Rich Text"));
    EXPECT_FALSE(editor.isWindowModified());

    // Discard closes without saving.
    iTextEditor other;
    other.setText("da buttare");
    other.show();
    seen = Seen();
    answerMessageBox(QMessageBox::Discard, seen);
    EXPECT_TRUE(other.close());
    // One dialog only: discarding an untitled document must not go on to ask for a name.
    EXPECT_EQ(seen.titles.size(), 1);
}

TEST_F(TextEditor, SetTextTakesRichTextAsHtmlAndOtherTextAsItIs) {
    struct Case {
        const char* text;
        const char* plain;
        bool bold;
    };
    const Case cases[] = {
        {"<b>Spinta</b> attiva", "Spinta attiva", true},
        {"Momento < 3 & taglio > 1", "Momento < 3 & taglio > 1", false},
        {"riga uno\nriga due", "riga uno\nriga due", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Puts other text in first, so that anything setText() left behind would show in the
        // comparison. It also separates the rounds: the bold text of the first case must not make
        // the next ones bold.
        editor.getTextEdit()->setPlainText("testo di prima");
        editor.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(editor.getTextEdit()->toPlainText(), QString::fromUtf8(c.plain));
        EXPECT_EQ(boldAt(editor.getTextEdit(), 0), c.bold);
        EXPECT_TRUE(editor.getTextEdit()->document()->isModified());
    }
    editor.getTextEdit()->document()->setModified(false);
}

TEST_F(TextEditor, AResourceDocumentNeverAsks) {
    ASSERT_TRUE(editor.load(":/texts/table.html"));
    EXPECT_EQ(editor.windowTitle(), QString("table.html[*] - Rich Text"));
    editor.setText("cambiato");
    EXPECT_TRUE(editor.getTextEdit()->document()->isModified());
    editor.show();
    // Cancel is the answer that would reveal a question: if the editor asked, close() would return
    // false and the title would be recorded. Here the answer is expected to remain unused.
    answerMessageBox(QMessageBox::Cancel, seen);
    EXPECT_TRUE(editor.close());
    // Gives the pending answer time to run, so that a dialog appearing late would still be
    // noticed.
    QTest::qWait(50);
    EXPECT_TRUE(seen.titles.isEmpty());
}

TEST_F(TextEditor, CtrlBWithNothingSelectedMakesTheWordUnderTheCursorBold) {
    editor.show();
    editor.activateWindow();
    // Ctrl+B is a shortcut of a menu action, and Qt delivers it only when the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QTextEdit* edit = editor.getTextEdit();
    edit->setPlainText("spinta attiva passiva");
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(9); // inside "attiva" (7 to 12)
    edit->setTextCursor(cursor);
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(action(editor, "&Grassetto")->isChecked());
    // The six letters of "attiva" are at 7 to 12. The next loop checks the first and last letters
    // of the neighbouring words: 0 and 5 for "spinta", 14 and 20 for "passiva".
    for (int i = 7; i < 13; ++i)
        EXPECT_TRUE(boldAt(edit, i)) << i;
    for (int i : {0, 5, 14, 20})
        EXPECT_FALSE(boldAt(edit, i)) << i;
    EXPECT_FALSE(edit->textCursor().hasSelection());
    // Again: the word goes back to normal.
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(boldAt(edit, 9));
    edit->document()->setModified(false);
}

// Selects the styles with the keyboard in the real combo box, so that the change reaches the
// document the way a user would cause it. The text cursor stays in the first line throughout.
TEST_F(TextEditor, AListStyleChoiceMakesAList) {
    editor.show();
    QTextEdit* edit = editor.getTextEdit();
    edit->setPlainText("prima riga\nseconda riga");
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(3);
    edit->setTextCursor(cursor);
    QComboBox* styles = editor.findChildren<QToolBar*>().at(3)->findChild<QComboBox*>();
    ASSERT_NE(styles, nullptr);
    // Four steps down from "Standard": disc, circle, square, then numbers, one list all along.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(styles, Qt::Key_Down);
    // "Standard" is index 0, so four steps down end on the numbered style, which must appear in
    // the document as ListDecimal.
    EXPECT_EQ(styles->currentIndex(), 4);
    QTextList* list = edit->textCursor().currentList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(list->format().indent(), 1);
    // One item after four changes of style: the list holds the current paragraph and nothing else.
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(edit->toHtml().contains("<ol")) << edit->toHtml().toStdString();
    // The second line is not in it.
    QTextCursor second(edit->document()->findBlockByNumber(1));
    EXPECT_EQ(second.currentList(), nullptr);
    // "Standard" takes the line out again.
    QTest::keyClick(styles, Qt::Key_Home);
    EXPECT_EQ(edit->textCursor().currentList(), nullptr);
    edit->document()->setModified(false);
}

TEST_F(TextEditor, PdfExportAddsTheSuffixOnlyWhenThereIsNone) {
    editor.setText("<h2>Calcolo della paratia</h2><p>Momento massimo 125.4 kNm/m</p>");
    struct Case {
        const char* chosen;
        const char* written;
    };
    // The three cases are a name without a suffix, which gets ".pdf", one that already has it and
    // must not become "relazione.pdf.pdf", and one with another suffix, which is kept.
    const Case cases[] = {{"relazione", "relazione.pdf"}, {"relazione.pdf", "relazione.pdf"}, {"tabella.out", "tabella.out"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Empties the folder before each round, so that the listing below shows what this export
        // alone wrote. The call removes the folder too, hence the mkpath() after it.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        seen = Seen();
        answerFileDialog(folder.filePath(c.chosen), seen);
        action(editor, "Esporta &PDF...")->trigger();
        EXPECT_EQ(seen.titles, QStringList({"Esporta PDF"}));
        EXPECT_EQ(seen.texts, QStringList({"*.pdf"}));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({c.written}));
        const QString written = folder.filePath(c.written);
        EXPECT_TRUE(readFile(written).startsWith("%PDF"));
        // The line break in the pattern matters: without it "Pages: 1" would also match a document
        // of 10 or 12 pages.
        EXPECT_TRUE(run(PDFINFO, {written}).contains(QRegularExpression("Pages:\\s+1\\n")));
        // The "-" makes pdftotext write to its standard output, which run() returns, and not to a
        // file in the folder.
        const QString text = run(PDFTOTEXT, {written, "-"});
        EXPECT_TRUE(text.contains("Calcolo della paratia")) << text.toStdString();
        EXPECT_TRUE(text.contains("125.4 kNm/m")) << text.toStdString();
    }
    // A cancelled choice writes nothing.
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    answerFileDialog(QString(), seen);
    action(editor, "Esporta &PDF...")->trigger();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    editor.getTextEdit()->document()->setModified(false);
}

TEST_F(TextEditor, SavedHtmlDeclaresUtf8ParsesAndLoadsBackEqual) {
    editor.setText(QString::fromUtf8("<p><b>Perché</b> la spinta è attiva: σ = 12 kPa</p>"
                                     "<table border=\"1\"><tr><td>Fase</td><td>Scavo</td></tr></table>"));
    const QString path = folder.filePath("spinta.html");
    answerFileDialog(path, seen);
    action(editor, "Sal&va con nome...")->trigger();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(editor.getTextEdit()->document()->isModified());
    const QByteArray bytes = readFile(path);
    // Looks for the raw UTF-8 bytes, so the accented and Greek letters must be written as
    // themselves and not as HTML entities.
    EXPECT_TRUE(bytes.contains(QString::fromUtf8("la spinta è attiva: σ").toUtf8()));

    // Debian's python reads the declaration and the text.
    const QString script = "import html.parser, sys\n"
                           "class P(html.parser.HTMLParser):\n"
                           "    charset = None\n"
                           "    text = ''\n"
                           "    def handle_starttag(self, tag, attrs):\n"
                           "        a = dict(attrs)\n"
                           "        if tag == 'meta' and 'charset=' in (a.get('content') or ''):\n"
                           "            P.charset = a['content'].split('charset=')[1]\n"
                           "    def handle_data(self, data):\n"
                           "        P.text += data\n"
                           "p = P()\n"
                           "p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
                           "p.close()\n"
                           "sys.stdout.write(P.charset + '|' + ' '.join(P.text.split()))\n";
    // The interpreter is named by the environment variable VESK_PYTHON, and the test fails without
    // it. After "-c" and the script, the path arrives as sys.argv[1]. If the file declares no
    // charset the script ends with an error, because None cannot be joined to a string, and run()
    // reports the exit code.
    const QString parsed = run(QString::fromLocal8Bit(qgetenv("VESK_PYTHON")), {"-c", script, path});
    EXPECT_TRUE(parsed.startsWith("UTF-8|", Qt::CaseInsensitive)) << parsed.toStdString();
    // contains() and not equality, because the parser passes on all character data, which includes
    // the content of a style element in the head.
    EXPECT_TRUE(parsed.contains(QString::fromUtf8("Perché la spinta è attiva: σ = 12 kPa Fase Scavo"))) << parsed.toStdString();

    iTextEditor reader;
    ASSERT_TRUE(reader.load(path));
    // Compares the HTML generated from the two documents, so formatting lost on the way through
    // the file shows up as well as lost text.
    EXPECT_EQ(reader.getTextEdit()->toHtml(), editor.getTextEdit()->toHtml());
    EXPECT_EQ(reader.getTextEdit()->toPlainText(), editor.getTextEdit()->toPlainText());
    EXPECT_TRUE(boldAt(reader.getTextEdit(), 0));
    EXPECT_FALSE(reader.getTextEdit()->document()->isModified());
    EXPECT_EQ(reader.windowTitle(), QString("spinta.html[*] - Rich Text"));
}

TEST_F(TextEditor, FilesLoadByTheirKind) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString plain; // the text the document must hold
    };
    // In ISO-8859-1 the bytes E8 and EC are "è" and "ì". Alone they are not valid UTF-8, so the
    // second case passes only if the declared encoding is used. The first case has "<" and "&" in
    // it, which would be changed or lost if the file were parsed as HTML.
    const Case cases[] = {
        // Not rich text: every character as it is, in UTF-8.
        {"note.txt", QByteArray("Valore < 3 & più alto\nseconda riga"), QString::fromUtf8("Valore < 3 & più alto\nseconda riga")},
        // HTML decoded by the encoding it declares.
        {"latin.html",
         QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"></head>"
                    "<body><p>perch\xe8 cos\xec</p></body></html>"),
         QString::fromUtf8("perchè così")},
        // HTML that declares nothing is read as UTF-8.
        {"plain.html", QByteArray("<html><body><p>perché così</p></body></html>"), QString::fromUtf8("perché così")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(c.name);
        writeFile(path, c.bytes);
        iTextEditor reader;
        ASSERT_TRUE(reader.load(path));
        EXPECT_EQ(reader.getTextEdit()->toPlainText(), c.plain);
        EXPECT_EQ(reader.getFileName(), path);
    }
    // A missing file or a folder leaves the document as it was.
    editor.setText("resta");
    // A folder exists but cannot be read as a document, so testing only for existence would not be
    // enough. After each failure the text, the empty file name and the modified state must all be
    // as before.
    for (const QString& path : {folder.filePath("missing.html"), folder.path()}) {
        EXPECT_FALSE(editor.load(path));
        EXPECT_EQ(editor.getTextEdit()->toPlainText(), QString("resta"));
        EXPECT_TRUE(editor.getFileName().isEmpty());
        EXPECT_TRUE(editor.getTextEdit()->document()->isModified());
    }
    editor.getTextEdit()->document()->setModified(false);
}

TEST_F(TextEditor, OpenOnAModifiedDocumentAsksFirst) {
    const QString path = folder.filePath("altro.html");
    writeFile(path, "<html><body><p>altro documento</p></body></html>");
    editor.setText("da non perdere");
    editor.show();

    // Cancel keeps the document and opens no file dialog.
    answerMessageBox(QMessageBox::Cancel, seen);
    // Armed although it should not be needed: if Cancel were ignored, the file dialog would be
    // answered and recorded, and the test would fail on the titles and not hang.
    answerFileDialog(path, seen);
    action(editor, "&Apri...")->trigger();
    QTest::qWait(50);
    // Drops the unused file answer, so that only the answers armed below are there for the next
    // part.
    cancelAnswers();
    EXPECT_EQ(seen.titles, QStringList({"Applicazione"}));
    EXPECT_EQ(editor.getTextEdit()->toPlainText(), QString("da non perdere"));
    EXPECT_TRUE(editor.getTextEdit()->document()->isModified());

    // Discard goes on to the file dialog and loads the chosen file.
    seen = Seen();
    answerMessageBox(QMessageBox::Discard, seen);
    answerFileDialog(path, seen);
    action(editor, "&Apri...")->trigger();
    EXPECT_EQ(seen.titles, QStringList({"Applicazione", "Apri File..."}));
    EXPECT_EQ(seen.texts.at(1), QString("HTML-Files (*.htm *.html);;Tutti i file (*)"));
    EXPECT_EQ(editor.getTextEdit()->toPlainText(), QString("altro documento"));
    EXPECT_EQ(editor.getFileName(), path);
    EXPECT_FALSE(editor.getTextEdit()->document()->isModified());

    // An unmodified document opens without asking.
    seen = Seen();
    answerFileDialog(path, seen);
    action(editor, "&Apri...")->trigger();
    EXPECT_EQ(seen.titles, QStringList({"Apri File..."}));
}

// Makes writing fail through the file size limit of the process, with no need for a full disk,
// then through a folder that is not there, and last repeats the save under normal conditions to
// show that the editor can still complete it.
TEST_F(TextEditor, ASaveThatCannotBeCompletedKeepsTheOldFileAndTheModifiedDocument) {
    const QString path = folder.filePath("relazione.html");
    editor.setText("<p>prima versione</p>");
    answerFileDialog(path, seen);
    action(editor, "Sal&va con nome...")->trigger();
    const QByteArray saved = readFile(path);
    ASSERT_TRUE(saved.contains("prima versione"));
    // The first version must fit below the limit set later, while the second, 17 characters
    // repeated 400 times or 6800 in all, must exceed it.
    ASSERT_LT(saved.size(), 2048);

    // A long document written where files may hold at most 2048 bytes: the writes fail as on a
    // full disk.
    editor.setText("<p>" + QString("seconda versione ").repeated(400) + "</p>");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write return an error that the editor can handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // back to its old value.
    small.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit applies to every file the process writes, test output included, so only the save
    // runs under it. The result is kept and checked after the limit and the signal handler are
    // restored.
    const bool result = invokeSave(editor);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(result);
    EXPECT_EQ(readFile(path), saved);
    EXPECT_TRUE(editor.getTextEdit()->document()->isModified());
    EXPECT_TRUE(editor.isWindowModified());
    // Whatever the failed save wrote must be gone: neither a temporary file nor a partial copy may
    // stay beside the old document.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"relazione.html"})); // no leftovers

    // A folder that does not exist: Save As fails the same way and keeps the old name.
    answerFileDialog(folder.filePath("manca/relazione.html"), seen);
    // Starts as true, so that the check below passes only if the slot really returned false.
    bool saved2 = true;
    EXPECT_TRUE(QMetaObject::invokeMethod(&editor, "fileSaveAs", Qt::DirectConnection, Q_RETURN_ARG(bool, saved2)));
    EXPECT_FALSE(saved2);
    EXPECT_EQ(editor.getFileName(), path);
    EXPECT_TRUE(editor.getTextEdit()->document()->isModified());

    // With room again the same save goes through.
    EXPECT_TRUE(invokeSave(editor));
    EXPECT_TRUE(readFile(path).contains("seconda versione"));
    EXPECT_FALSE(editor.getTextEdit()->document()->isModified());
}

// Runs "&Nuovo" on a modified resource document first and on an ordinary one afterwards. The
// second part also shows that the exemption ends with the resource: the new untitled document asks
// again once it is modified.
TEST_F(TextEditor, NewAsksForAModifiedDocumentAndStartsUntitled) {
    ASSERT_TRUE(editor.load(":/texts/table.html"));
    editor.resize(640, 480);
    editor.show();
    saveScreenshot(editor, "text-editor");
    editor.getTextEdit()->insertPlainText("x");
    // A resource document does not ask.
    action(editor, "&Nuovo")->trigger();
    EXPECT_TRUE(editor.getTextEdit()->document()->isEmpty());
    EXPECT_EQ(editor.windowTitle(), QString("Senza nome.txt[*] - Rich Text"));

    editor.setText("qualcosa");
    answerMessageBox(QMessageBox::Cancel, seen);
    action(editor, "&Nuovo")->trigger();
    EXPECT_EQ(editor.getTextEdit()->toPlainText(), QString("qualcosa"));
    answerMessageBox(QMessageBox::Discard, seen);
    action(editor, "&Nuovo")->trigger();
    EXPECT_TRUE(editor.getTextEdit()->document()->isEmpty());
    // Exactly two questions, one for Cancel and one for Discard.
    EXPECT_EQ(seen.titles, QStringList({"Applicazione", "Applicazione"}));
}
