#pragma once
// A self-contained rich-text editor window: a menu bar, tool bars and a text area, reading HTML
// and plain-text files, saving HTML (declared UTF-8), printing, print preview and PDF export.
// The calculation results are shown in one so that the user can read, edit, print, export or
// save them.

#include "ambrel_export.h"

#include <QString>
#include <QWidget>

class QAction;
class QActionGroup;
class QCloseEvent;
class QColor;
class QComboBox;
class QFont;
class QFontComboBox;
class QHBoxLayout;
class QMenuBar;
class QPrinter;
class QTextCharFormat;
class QTextEdit;
class QVBoxLayout;

class AMBREL_EXPORT iTextEditor : public QWidget {
    Q_OBJECT

public:
    explicit iTextEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~iTextEditor() override;

    // Clears the text area and sets the text, as rich text when it looks like it, else as plain
    // text. The document counts as modified afterwards.
    void setText(const QString& text);
    // Loads an HTML file (decoded by the encoding it declares, else UTF-8) or a plain-text file
    // (UTF-8); false, with the document unchanged, when the file is missing or unreadable.
    bool load(const QString& fileName);

    QString getFileName() const { return m_fileName; }
    QTextEdit* getTextEdit() const { return m_textEdit; }

protected:
    // Accepted only when maybeSave() is.
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    void filePrint();
    void filePrintPreview();
    void filePrintPdf();
    void printPreview(QPrinter* printer);

    void textBold();
    void textUnderline();
    void textItalic();
    void textFamily(const QString& family);
    void textSize(const QString& pointSize);
    void textStyle(int styleIndex);
    void textColor();
    void textAlign(QAction* action);

    void currentCharFormatChanged(const QTextCharFormat& format);
    void cursorPositionChanged();
    void clipboardDataChanged();

private:
    void setupFileActions();
    void setupEditActions();
    void setupTextActions();
    // True when the document may be dropped: not modified, a resource (":/..."), or the user
    // saved it or chose to discard it.
    bool maybeSave();
    void setCurrentFileName(const QString& fileName);
    // Writes the document as HTML through a save file: the target is replaced only when every
    // byte was written. False, with the old file and the modified state kept, on any failure.
    bool writeTo(const QString& fileName);
    void mergeFormatOnWordOrSelection(const QTextCharFormat& format);
    void fontChanged(const QFont& font);
    void colorChanged(const QColor& color);
    void alignmentChanged(Qt::Alignment alignment);

    QString m_fileName;
    QTextEdit* m_textEdit = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QHBoxLayout* m_toolBarRow = nullptr;
    QVBoxLayout* m_secondToolBarRow = nullptr;

    QAction* m_actionSave = nullptr;
    QAction* m_actionUndo = nullptr;
    QAction* m_actionRedo = nullptr;
    QAction* m_actionCut = nullptr;
    QAction* m_actionCopy = nullptr;
    QAction* m_actionPaste = nullptr;
    QAction* m_actionTextBold = nullptr;
    QAction* m_actionTextItalic = nullptr;
    QAction* m_actionTextUnderline = nullptr;
    QAction* m_actionAlignLeft = nullptr;
    QAction* m_actionAlignCenter = nullptr;
    QAction* m_actionAlignRight = nullptr;
    QAction* m_actionAlignJustify = nullptr;
    QAction* m_actionTextColor = nullptr;

    QComboBox* m_comboStyle = nullptr;
    QFontComboBox* m_comboFont = nullptr;
    QComboBox* m_comboSize = nullptr;
};
