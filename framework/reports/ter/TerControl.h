#pragma once
// The RTF control: a widget that shows one TerDocument, switches to a print preview of it,
// and opens and saves it as RTF. Its commands carry the numbers its hosts send it; a host asks
// whether a command is enabled or checked to show its own menu entries accordingly.

#include "framework/reports/ter/TerDocument.h"
#include "ter_export.h"

#include <QWidget>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QStackedLayout;
class QTextDocument;
class QTextEdit;

namespace ter {

class TER_EXPORT TerControl : public QWidget {
    Q_OBJECT
public:
    // Command numbers.
    enum Command : int {
        ScrollToTop = 612,
        OpenFile = 627,
        SaveFile = 640,
        SaveFileAs = 641,
        Exit = 642,
        PrintPreview = 717,
        Initialise = 744,
    };

    explicit TerControl(QWidget* parent = nullptr);
    ~TerControl() override;

    TerDocument& document() { return m_document; }
    const TerDocument& document() const { return m_document; }

    // Loads an RTF file and shows it; false (and the document unchanged) when it cannot be read.
    bool loadFile(const QString& path);
    // Saves the document as RTF; false when the file cannot be written.
    bool saveFile(const QString& path);

    // Runs a command; an unknown or disabled command does nothing.
    void command(int id);
    bool isCommandEnabled(int id) const;
    bool isCommandChecked(int id) const;
    bool isPreviewOn() const { return m_previewOn; }

    // Rebuilds the view from the document (the document's repaint calls it too). While the
    // control is not visible it only marks the view out of date: a document built before it is
    // shown (a report with many table fills) is rendered once, when the control is shown or its
    // view document is asked for.
    void refresh();
    // True while the view waits for a render of the document.
    bool isRenderPending() const { return m_renderPending; }

    // What is shown: the view's rich-text copy of the document (rendered first when out of
    // date), the text view, the preview.
    QTextDocument* viewDocument() const;
    QTextEdit* textView() const { return m_view; }
    QPrintPreviewWidget* previewWidget() const { return m_preview; }
    // The printer of the preview; null until the preview was first shown.
    QPrinter* previewPrinter() const { return m_printer.get(); }

Q_SIGNALS:
    // The print preview was switched on or off.
    void previewSwitched();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void renderIfPending() const;
    void openFile();
    void saveAs();
    void switchPreview();
    // The paper and margins of the document, for the printer of the preview.
    void applyPageSetup(QPrinter& printer) const;
    void reportFailure(const QString& action, const QString& path);

    TerDocument m_document;
    QStackedLayout* m_stack = nullptr;
    QTextEdit* m_view = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    bool m_previewOn = false;
    bool m_renderPending = false;
};

}  // namespace ter
