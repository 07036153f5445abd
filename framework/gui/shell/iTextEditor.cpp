/*
 * A rich text editor built around one QTextEdit, with menus, tool bars, file handling and
 * printing. A command goes from an action or combo box to a slot that changes the text, for
 * character formats by merging a partial format into it. The way back runs from the edit's signals
 * to fontChanged, colorChanged and alignmentChanged, which update the controls without starting
 * those commands again. The document's modified flag drives the Save action, the window's mark and
 * the question asked before text is dropped; setCurrentFileName clears it together with setting
 * the name.
 */
#include "framework/gui/shell/iTextEditor.h"

#include "translation/Lingwe.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>
#include "translation/LingweText.h"

namespace {
// Names passed to editorIcon begin with a slash: "/filenew.png" becomes
// ":/images/win/filenew.png".
const QString imageFolder = QStringLiteral(":/images/win");

using lingwe::tr8;

QIcon editorIcon(const char* name) {
    return QIcon(imageFolder + QLatin1String(name));
}

QString fileFilter() {
    return tr8("HTML-Files (*.htm *.html);;Tutti i file (*)");
}

QPixmap colorSquare(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}
} // namespace

// The menu bar, both tool bar rows and the edit come first because the setup methods add to them.
// The setup methods come before the connections because the handlers use the actions and combo
// boxes they create.
iTextEditor::iTextEditor(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_menuBar = new QMenuBar(this);
    layout->addWidget(m_menuBar);
    m_toolBarRow = new QHBoxLayout;
    m_toolBarRow->setSpacing(0);
    layout->addLayout(m_toolBarRow);
    m_secondToolBarRow = new QVBoxLayout;
    m_secondToolBarRow->setSpacing(0);
    layout->addLayout(m_secondToolBarRow);

    m_textEdit = new QTextEdit(this);
    layout->addWidget(m_textEdit);

    setupFileActions();
    setupEditActions();
    setupTextActions();
    // Added after the three tool bars, so the stretch takes the free width on their right and
    // keeps them together on the left.
    m_toolBarRow->addStretch();

    connect(m_textEdit, &QTextEdit::currentCharFormatChanged, this, &iTextEditor::currentCharFormatChanged);
    connect(m_textEdit, &QTextEdit::cursorPositionChanged, this, &iTextEditor::cursorPositionChanged);

    m_textEdit->setFocus();
    m_textEdit->setCurrentFont(QFont("Courier", 9));
    fontChanged(m_textEdit->font());
    colorChanged(m_textEdit->textColor());
    alignmentChanged(m_textEdit->alignment());

    // These connections belong to this document object. setHtml, setPlainText and clear keep it,
    // but giving the edit another document with setDocument would leave the actions tied to the
    // old one.
    QTextDocument* document = m_textEdit->document();
    connect(document, &QTextDocument::modificationChanged, m_actionSave, &QAction::setEnabled);
    connect(document, &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(document, &QTextDocument::undoAvailable, m_actionUndo, &QAction::setEnabled);
    connect(document, &QTextDocument::redoAvailable, m_actionRedo, &QAction::setEnabled);
    // The signals report changes and not the present state, so the starting state of the window
    // and the actions is set by hand.
    setWindowModified(document->isModified());
    m_actionSave->setEnabled(document->isModified());
    m_actionUndo->setEnabled(document->isUndoAvailable());
    m_actionRedo->setEnabled(document->isRedoAvailable());
    connect(m_actionUndo, &QAction::triggered, m_textEdit, &QTextEdit::undo);
    connect(m_actionRedo, &QAction::triggered, m_textEdit, &QTextEdit::redo);

    // copyAvailable reports when a selection appears or goes; the new edit has none, so both
    // actions start disabled.
    m_actionCut->setEnabled(false);
    m_actionCopy->setEnabled(false);
    connect(m_actionCut, &QAction::triggered, m_textEdit, &QTextEdit::cut);
    connect(m_actionCopy, &QAction::triggered, m_textEdit, &QTextEdit::copy);
    connect(m_actionPaste, &QAction::triggered, m_textEdit, &QTextEdit::paste);
    connect(m_textEdit, &QTextEdit::copyAvailable, m_actionCut, &QAction::setEnabled);
    connect(m_textEdit, &QTextEdit::copyAvailable, m_actionCopy, &QAction::setEnabled);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &iTextEditor::clipboardDataChanged);
    // dataChanged tells nothing about what the clipboard holds already, hence one call at the
    // start.
    clipboardDataChanged();

    // Runs after the connections above, so clearing the modified flag reaches the Save action and
    // the window as well.
    setCurrentFileName(QString());
}

iTextEditor::~iTextEditor() = default;

void iTextEditor::setupFileActions() {
    auto* toolBar = new QToolBar(this);
    toolBar->setWindowTitle(tr8("File"));
    m_toolBarRow->addWidget(toolBar);
    QMenu* menu = m_menuBar->addMenu(tr8("&File"));

    QAction* action = menu->addAction(editorIcon("/filenew.png"), tr8("&Nuovo"), this, &iTextEditor::fileNew);
    action->setShortcut(QKeySequence::New);
    toolBar->addAction(action);

    action = menu->addAction(editorIcon("/fileopen.png"), tr8("&Apri..."), this, &iTextEditor::fileOpen);
    action->setShortcut(QKeySequence::Open);
    toolBar->addAction(action);
    menu->addSeparator();

    // Kept in a member, unlike most actions here, because the document's modified state enables
    // and disables it.
    m_actionSave = menu->addAction(editorIcon("/filesave.png"), tr8("&Salva"), this, &iTextEditor::fileSave);
    m_actionSave->setShortcut(QKeySequence::Save);
    toolBar->addAction(m_actionSave);

    menu->addAction(tr8("Sal&va con nome..."), this, &iTextEditor::fileSaveAs);
    menu->addSeparator();

    action = menu->addAction(editorIcon("/fileprint.png"), tr8("Sta&mpa..."), this, &iTextEditor::filePrint);
    action->setShortcut(QKeySequence::Print);
    toolBar->addAction(action);

    menu->addAction(editorIcon("/fileprint.png"), tr8("An&teprima di stampa..."), this,
                    &iTextEditor::filePrintPreview);

    action = menu->addAction(editorIcon("/exportpdf.png"), tr8("Esporta &PDF..."), this, &iTextEditor::filePrintPdf);
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    toolBar->addAction(action);
    menu->addSeparator();

    // Goes through QWidget::close and so through closeEvent, where the user can still save or
    // cancel.
    action = menu->addAction(tr8("&Esci"), this, &QWidget::close);
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
}

// Creates the actions without slots; the constructor connects them to the edit and its document,
// so a new action added here needs its connection there.
void iTextEditor::setupEditActions() {
    auto* toolBar = new QToolBar(this);
    toolBar->setWindowTitle(tr8("Modifica"));
    m_toolBarRow->addWidget(toolBar);
    QMenu* menu = m_menuBar->addMenu(tr8("&Modifica"));

    m_actionUndo = menu->addAction(editorIcon("/editundo.png"), tr8("&Annulla"));
    m_actionUndo->setShortcut(QKeySequence::Undo);
    toolBar->addAction(m_actionUndo);
    m_actionRedo = menu->addAction(editorIcon("/editredo.png"), tr8("&Ripeti"));
    m_actionRedo->setShortcut(QKeySequence::Redo);
    toolBar->addAction(m_actionRedo);
    menu->addSeparator();
    m_actionCut = menu->addAction(editorIcon("/editcut.png"), tr8("&Taglia"));
    m_actionCut->setShortcut(QKeySequence::Cut);
    toolBar->addAction(m_actionCut);
    m_actionCopy = menu->addAction(editorIcon("/editcopy.png"), tr8("&Copia"));
    m_actionCopy->setShortcut(QKeySequence::Copy);
    toolBar->addAction(m_actionCopy);
    m_actionPaste = menu->addAction(editorIcon("/editpaste.png"), tr8("&Incolla"));
    m_actionPaste->setShortcut(QKeySequence::Paste);
    toolBar->addAction(m_actionPaste);
}

void iTextEditor::setupTextActions() {
    auto* toolBar = new QToolBar(this);
    toolBar->setWindowTitle(tr8("Formato"));
    m_toolBarRow->addWidget(toolBar);
    QMenu* menu = m_menuBar->addMenu(tr8("F&ormato"));

    // Connected to triggered, which a user's choice emits and setChecked does not. This lets
    // fontChanged set the check marks without formatting any text.
    m_actionTextBold = menu->addAction(editorIcon("/textbold.png"), tr8("&Grassetto"), this, &iTextEditor::textBold);
    m_actionTextBold->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    // The action's own font shows the effect in the menu entry.
    QFont bold;
    bold.setBold(true);
    m_actionTextBold->setFont(bold);
    m_actionTextBold->setCheckable(true);
    toolBar->addAction(m_actionTextBold);

    m_actionTextItalic = menu->addAction(editorIcon("/textitalic.png"), tr8("Cors&ivo"), this, &iTextEditor::textItalic);
    m_actionTextItalic->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    QFont italic;
    italic.setItalic(true);
    m_actionTextItalic->setFont(italic);
    m_actionTextItalic->setCheckable(true);
    toolBar->addAction(m_actionTextItalic);

    m_actionTextUnderline =
        menu->addAction(editorIcon("/textunder.png"), tr8("&Sottolineato"), this, &iTextEditor::textUnderline);
    m_actionTextUnderline->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    QFont underline;
    underline.setUnderline(true);
    m_actionTextUnderline->setFont(underline);
    m_actionTextUnderline->setCheckable(true);
    toolBar->addAction(m_actionTextUnderline);
    menu->addSeparator();

    // A QActionGroup is exclusive by default, so checking one alignment unchecks the others. Its
    // single triggered signal passes the chosen action to textAlign.
    auto* group = new QActionGroup(this);
    connect(group, &QActionGroup::triggered, this, &iTextEditor::textAlign);
    m_actionAlignLeft = new QAction(editorIcon("/textleft.png"), tr8("Sinis&tra"), group);
    m_actionAlignLeft->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    m_actionAlignCenter = new QAction(editorIcon("/textcenter.png"), tr8("C&entro"), group);
    m_actionAlignCenter->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    m_actionAlignRight = new QAction(editorIcon("/textright.png"), tr8("Dest&ra"), group);
    m_actionAlignRight->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    m_actionAlignJustify = new QAction(editorIcon("/textjustify.png"), tr8("Giusti&ficato"), group);
    m_actionAlignJustify->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    // A QAction whose parent is a QActionGroup joins that group by itself, so the loop covers the
    // four alignments in the order they were created.
    for (QAction* action : group->actions()) {
        action->setCheckable(true);
        menu->addAction(action);
        toolBar->addAction(action);
    }
    menu->addSeparator();

    m_actionTextColor = menu->addAction(QIcon(colorSquare(Qt::black)), tr8("&Colore..."), this, &iTextEditor::textColor);
    toolBar->addAction(m_actionTextColor);

    // The second row: list style, font family and size.
    auto* formatBar = new QToolBar(this);
    formatBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    formatBar->setWindowTitle(tr8("Formato"));
    m_secondToolBarRow->addWidget(formatBar);

    m_comboStyle = new QComboBox(formatBar);
    formatBar->addWidget(m_comboStyle);
    // The position in this list is the number textStyle receives: 0 takes the paragraph out of its
    // list, 1 to 6 choose a list style. Reordering the entries means changing the switch there.
    for (const char* entry : {"Standard", "Elenco puntato (Disco)", "Elenco puntato (Cerchietto)",
                              "Elenco puntato (Quadrato)", "Elenco numerato (Numeri puntati)",
                              "Elenco numerato (Lettere minuscole)", "Elenco numerato (Lettere maiuscole)"})
        m_comboStyle->addItem(tr8(entry));
    // activated is emitted for a choice by the user and not for setCurrentIndex; the same holds
    // for textActivated of the two boxes below, which fontChanged relies on.
    connect(m_comboStyle, QOverload<int>::of(&QComboBox::activated), this, &iTextEditor::textStyle);

    m_comboFont = new QFontComboBox(formatBar);
    formatBar->addWidget(m_comboFont);
    connect(m_comboFont, &QComboBox::textActivated, this, &iTextEditor::textFamily);

    m_comboSize = new QComboBox(formatBar);
    m_comboSize->setObjectName("comboSize");
    formatBar->addWidget(m_comboSize);
    // Editable, so a size missing from the standard ones can be typed; textSize therefore receives
    // free text.
    m_comboSize->setEditable(true);
    for (int size : QFontDatabase::standardSizes())
        m_comboSize->addItem(QString::number(size));
    connect(m_comboSize, &QComboBox::textActivated, this, &iTextEditor::textSize);
    m_comboSize->setCurrentIndex(m_comboSize->findText(QString::number(QApplication::font().pointSize())));
}

// Replaces the content and leaves the current file name as it is.
void iTextEditor::setText(const QString& text) {
    m_textEdit->clear();
    if (Qt::mightBeRichText(text))
        m_textEdit->setHtml(text);
    else
        m_textEdit->setPlainText(text);
    // Setting the content marks the document unmodified; a text handed in is not saved yet.
    m_textEdit->document()->setModified(true);
}

// The editor is not touched until the file is open, so a missing or unreadable file returns false
// with the text and the name as they were.
bool iTextEditor::load(const QString& fileName) {
    if (!QFile::exists(fileName))
        return false;
    QFile file(fileName);
    if (!file.open(QFile::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    // A byte order mark or the charset declared in the HTML chooses the codec, with UTF-8 when
    // there is neither. Files from writeTo declare UTF-8 and so are read back with it.
    QTextCodec* codec = QTextCodec::codecForHtml(data, QTextCodec::codecForName("UTF-8"));
    const QString text = codec->toUnicode(data);
    if (Qt::mightBeRichText(text))
        m_textEdit->setHtml(text);
    else
        m_textEdit->setPlainText(QString::fromUtf8(data));
    // Follows the change of content, so the freshly loaded document counts as unmodified under its
    // new name.
    setCurrentFileName(fileName);
    return true;
}

void iTextEditor::closeEvent(QCloseEvent* event) {
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

// Returns true when the caller may drop the text: nothing was modified, the user discarded the
// changes, or the save succeeded. Cancelling, here or in the file dialog of a save, and a failed
// save return false, which keeps the window open and the document in place.
bool iTextEditor::maybeSave() {
    if (!m_textEdit->document()->isModified())
        return true;
    // A name beginning with ":/" is a Qt resource, which is read-only, so its changes are dropped
    // without asking.
    if (m_fileName.startsWith(QLatin1String(":/")))
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr8("Applicazione"), tr8("Il documento è stato modificato.\nVuoi salvare le modifiche?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save)
        return fileSave();
    if (answer == QMessageBox::Cancel)
        return false;
    return true;
}

void iTextEditor::setCurrentFileName(const QString& fileName) {
    m_fileName = fileName;
    // If the document was modified, this emits modificationChanged(false), which also disables the
    // Save action.
    m_textEdit->document()->setModified(false);
    const QString shownName = fileName.isEmpty() ? tr8("Senza nome.txt") : QFileInfo(fileName).fileName();
    // Qt shows [*] as an asterisk while the window is modified and hides it otherwise. Both names
    // go into one arg call, so a file name such as "a%2.html" is not itself expanded.
    setWindowTitle(tr8("%1[*] - %2").arg(shownName, tr8("Rich Text")));
    setWindowModified(false);
}

void iTextEditor::fileNew() {
    if (maybeSave()) {
        // Cleared before the name is reset, so the empty document ends up unmodified.
        m_textEdit->clear();
        setCurrentFileName(QString());
    }
}

void iTextEditor::fileOpen() {
    // Opening replaces the document, so a modified one is offered for saving first.
    if (!maybeSave())
        return;
    const QString fileName = QFileDialog::getOpenFileName(this, tr8("Apri File..."), QString(), fileFilter());
    if (!fileName.isEmpty())
        load(fileName);
}

// An unnamed document goes to fileSaveAs. The result tells maybeSave whether the text really
// reached a file, so a cancelled dialog must count as false.
bool iTextEditor::fileSave() {
    if (m_fileName.isEmpty())
        return fileSaveAs();
    return writeTo(m_fileName);
}

bool iTextEditor::fileSaveAs() {
    const QString fileName = QFileDialog::getSaveFileName(this, tr8("Salva con nome..."), QString(), fileFilter());
    if (fileName.isEmpty())
        return false;
    // The name becomes current once the document is in it; a failed save keeps the old name.
    return writeTo(fileName);
}

// Writes the document as HTML, whatever the suffix of the name. The name becomes current and the
// modified flag is cleared after the commit, so a failure leaves the changes marked as unsaved.
bool iTextEditor::writeTo(const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QFile::WriteOnly))
        return false;
    QTextStream stream(&file);
    // The stream's codec and the charset that toHtml declares have to agree; otherwise load would
    // decode accented letters wrongly.
    stream.setCodec("UTF-8");
    stream << m_textEdit->document()->toHtml("UTF-8");
    // QTextStream buffers its output. Without the flush, status() could miss a write error and
    // commit() could run before the last text reached the file.
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit())
        return false; // QSaveFile drops the partial copy; the old file stays as it was
    setCurrentFileName(fileName);
    return true;
}

void iTextEditor::filePrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Printing the selection is offered in the dialog when there is one to print.
    if (m_textEdit->textCursor().hasSelection())
        dialog.addEnabledOption(QAbstractPrintDialog::PrintSelection);
    dialog.setWindowTitle(tr8("Stampa il documento"));
    if (dialog.exec() == QDialog::Accepted)
        m_textEdit->print(&printer);
}

void iTextEditor::filePrintPreview() {
    // Declared before the dialog, so it is destroyed after it; the preview keeps using the printer
    // until exec returns.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    // The dialog draws nothing itself: it emits paintRequested whenever it needs the pages, and
    // printPreview renders the document on the printer it passes.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &iTextEditor::printPreview);
    preview.exec();
}

void iTextEditor::printPreview(QPrinter* printer) {
    m_textEdit->print(printer);
}

void iTextEditor::filePrintPdf() {
    QString fileName = QFileDialog::getSaveFileName(this, tr8("Esporta PDF"), QString(), "*.pdf");
    if (fileName.isEmpty())
        return;
    // "report" becomes "report.pdf", while "report.txt" keeps its name.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName.append(".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    // A name with another suffix is used as chosen, still as a PDF.
    printer.setOutputFormat(QPrinter::PdfFormat);
    m_textEdit->document()->print(&printer);
}

// Qt switches a checkable action before it emits triggered, so isChecked() is already the state
// the user wants. The format carries the weight alone, so merging it leaves family, size and
// colour as they are; the slots below work the same way with their own property.
void iTextEditor::textBold() {
    QTextCharFormat format;
    format.setFontWeight(m_actionTextBold->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormatOnWordOrSelection(format);
}

void iTextEditor::textUnderline() {
    QTextCharFormat format;
    format.setFontUnderline(m_actionTextUnderline->isChecked());
    mergeFormatOnWordOrSelection(format);
}

void iTextEditor::textItalic() {
    QTextCharFormat format;
    format.setFontItalic(m_actionTextItalic->isChecked());
    mergeFormatOnWordOrSelection(format);
}

void iTextEditor::textFamily(const QString& family) {
    QTextCharFormat format;
    format.setFontFamily(family);
    mergeFormatOnWordOrSelection(format);
}

void iTextEditor::textSize(const QString& pointSize) {
    QTextCharFormat format;
    format.setFontPointSize(pointSize.toFloat()); // not a number: 0
    mergeFormatOnWordOrSelection(format);
}

void iTextEditor::textStyle(int styleIndex) {
    QTextCursor cursor = m_textEdit->textCursor();
    if (styleIndex == 0) {
        // Out of its list, keeping the block's own format.
        QTextBlockFormat blockFormat = cursor.blockFormat();
        // QTextList::remove adds the list's indent to the block, which is why the block format was
        // copied beforehand. With block indent 0 and list indent 1, the removal leaves 1 and
        // writing the copy back gives 0 again.
        if (QTextList* list = cursor.currentList()) {
            list->remove(cursor.block());
            // The copy still refers to the list; without clearing the index, writing it back would
            // put the block into the list again.
            blockFormat.setObjectIndex(-1);
            cursor.setBlockFormat(blockFormat);
        }
        return;
    }
    // The default serves entry 1, which has no case of its own, and any index outside the switch.
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    switch (styleIndex) {
    case 2:
        style = QTextListFormat::ListCircle;
        break;
    case 3:
        style = QTextListFormat::ListSquare;
        break;
    case 4:
        style = QTextListFormat::ListDecimal;
        break;
    case 5:
        style = QTextListFormat::ListLowerAlpha;
        break;
    case 6:
        style = QTextListFormat::ListUpperAlpha;
        break;
    default:
        break;
    }
    // The edit block joins the changes below into one undo step.
    cursor.beginEditBlock();
    QTextBlockFormat blockFormat = cursor.blockFormat();
    QTextListFormat listFormat;
    if (cursor.currentList()) {
        // Starting from the present list's format keeps its indent and changes nothing but the
        // style.
        listFormat = cursor.currentList()->format();
    } else {
        // The paragraph's indent moves into the list: a block indented by 2 gives a list indent of
        // 3 and a block indent of 0. Leaving the block's indent in place would count it twice.
        listFormat.setIndent(blockFormat.indent() + 1);
        blockFormat.setIndent(0);
        cursor.setBlockFormat(blockFormat);
    }
    listFormat.setStyle(style);
    cursor.createList(listFormat);
    cursor.endEditBlock();
}

void iTextEditor::textColor() {
    const QColor color = QColorDialog::getColor(m_textEdit->textColor(), this);
    // A cancelled colour dialog returns an invalid colour.
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(color);
    mergeFormatOnWordOrSelection(format);
    colorChanged(color);
}

// The group has already checked the action, so only the text is changed here. AlignAbsolute keeps
// left and right literal; without it Qt swaps them in right-to-left paragraphs.
void iTextEditor::textAlign(QAction* action) {
    if (action == m_actionAlignLeft)
        m_textEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    else if (action == m_actionAlignCenter)
        m_textEdit->setAlignment(Qt::AlignHCenter);
    else if (action == m_actionAlignRight)
        m_textEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    else if (action == m_actionAlignJustify)
        m_textEdit->setAlignment(Qt::AlignJustify);
}

void iTextEditor::currentCharFormatChanged(const QTextCharFormat& format) {
    fontChanged(format.font());
    // Text without a colour of its own has an empty brush, whose colour is black, so the icon
    // turns black.
    colorChanged(format.foreground().color());
}

void iTextEditor::cursorPositionChanged() {
    alignmentChanged(m_textEdit->alignment());
}

void iTextEditor::clipboardDataChanged() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard may offer no data object at all, hence the null check. Content without text,
    // such as a plain image, disables Paste.
    m_actionPaste->setEnabled(data && data->hasText());
}

// Properties not set in the format stay as they are in the text. The cursor is a copy, so
// selecting the word under it does not change the selection the user sees.
void iTextEditor::mergeFormatOnWordOrSelection(const QTextCharFormat& format) {
    QTextCursor cursor = m_textEdit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // Also merged into the edit's current format, so text typed next takes the new format even
    // where there is no word under the cursor.
    m_textEdit->mergeCurrentCharFormat(format);
}

void iTextEditor::fontChanged(const QFont& font) {
    // QFontInfo names the family really used, which can differ from the one requested when that is
    // not installed. A family or size missing from its box gives -1, which selects no entry.
    m_comboFont->setCurrentIndex(m_comboFont->findText(QFontInfo(font).family()));
    m_comboSize->setCurrentIndex(m_comboSize->findText(QString::number(font.pointSize())));
    m_actionTextBold->setChecked(font.bold());
    m_actionTextItalic->setChecked(font.italic());
    m_actionTextUnderline->setChecked(font.underline());
}

void iTextEditor::colorChanged(const QColor& color) {
    m_actionTextColor->setIcon(QIcon(colorSquare(color)));
}

// Tests single bits because the value can carry AlignAbsolute as well: left set by textAlign
// arrives as AlignLeft | AlignAbsolute and would fail a comparison with AlignLeft. setChecked does
// not emit the group's triggered signal, so textAlign is not called back.
void iTextEditor::alignmentChanged(Qt::Alignment alignment) {
    if (alignment & Qt::AlignLeft)
        m_actionAlignLeft->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        m_actionAlignCenter->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_actionAlignRight->setChecked(true);
    else if (alignment & Qt::AlignJustify)
        m_actionAlignJustify->setChecked(true);
}
