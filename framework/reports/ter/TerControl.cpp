#include "framework/reports/ter/TerControl.h"

#include "framework/reports/ter/TerQt.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPalette>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace ter {

TerControl::TerControl(QWidget* parent) : QWidget(parent) {
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_view = new QTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont base(QStringLiteral("Times New Roman"), 12);
    m_view->document()->setDefaultFont(base);
    // The page is paper whatever the program's skin: text of the automatic colour is black on
    // white, as a word processor prints it, so that the white and grey cells of a report's
    // tables are never light text on a light cell.
    QPalette paper = m_view->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paper.setColor(group, QPalette::Base, Qt::white);
        paper.setColor(group, QPalette::Text, Qt::black);
    }
    m_view->setPalette(paper);
    m_stack->addWidget(m_view);
    m_document.setRepaintCallback([this] { refresh(); });
}

TerControl::~TerControl() { m_document.setRepaintCallback({}); }

QTextDocument* TerControl::viewDocument() const {
    renderIfPending();
    return m_view->document();
}

bool TerControl::loadFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    if (!m_document.load(QFile::encodeName(path).toStdString()))
        return false;
    refresh();
    return true;
}

bool TerControl::saveFile(const QString& path) {
    return !path.isEmpty() && m_document.save(QFile::encodeName(path).toStdString());
}

void TerControl::refresh() {
    if (!isVisible()) {
        m_renderPending = true;
        return;
    }
    render();
}

void TerControl::renderIfPending() const {
    // The view is a cache of the document: bringing it up to date changes nothing the caller sees
    // of the control itself.
    if (m_renderPending)
        const_cast<TerControl*>(this)->render();
}

void TerControl::showEvent(QShowEvent* event) {
    renderIfPending();
    QWidget::showEvent(event);
}

void TerControl::render() {
    m_renderPending = false;
    const int scroll = m_view->verticalScrollBar()->value();
    // Built apart from the view and laid out once when the view takes it: filled in place, the
    // view's document would be laid out again after every paragraph and cell, which grows with
    // the square of a long report's length.
    QTextDocument* old = m_view->document();
    auto* fresh = new QTextDocument(m_view);
    fresh->setDefaultFont(old->defaultFont());
    {
        QTextCursor batch(fresh);
        batch.beginEditBlock();
        renderDocument(m_document, fresh);
        batch.endEditBlock();
    }
    fresh->setUndoRedoEnabled(false);
    // The view deletes the document it had when that one is its child, as every rendered one is.
    m_view->setDocument(fresh);
    m_view->verticalScrollBar()->setValue(scroll);
    if (m_preview)
        m_preview->updatePreview();
}

bool TerControl::isCommandEnabled(int id) const {
    switch (id) {
    case OpenFile:
    case SaveFile:
    case SaveFileAs:
        // A file is not opened or saved while the preview is shown.
        return !m_previewOn;
    case Exit:
    case PrintPreview:
    case ScrollToTop:
    case Initialise:
        return true;
    default:
        return false;
    }
}

bool TerControl::isCommandChecked(int id) const { return id == PrintPreview && m_previewOn; }

void TerControl::command(int id) {
    if (!isCommandEnabled(id))
        return;
    switch (id) {
    case OpenFile: openFile(); break;
    case SaveFile:
        if (m_document.path().empty())
            saveAs();
        else if (!m_document.save(m_document.path()))
            reportFailure(QStringLiteral("salvare"), QFile::decodeName(m_document.path().c_str()));
        break;
    case SaveFileAs: saveAs(); break;
    case PrintPreview: switchPreview(); break;
    case ScrollToTop:
    case Initialise:
        m_view->moveCursor(QTextCursor::Start);
        m_view->verticalScrollBar()->setValue(0);
        break;
    default: break;
    }
}

void TerControl::openFile() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Apri"), QString(),
                                                      QStringLiteral("RTF (*.rtf);;* (*)"));
    if (!path.isEmpty() && !loadFile(path))
        reportFailure(QStringLiteral("aprire"), path);
}

void TerControl::saveAs() {
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salva con nome"),
                                                QFile::decodeName(m_document.path().c_str()),
                                                QStringLiteral("RTF (*.rtf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".rtf");
    if (!saveFile(path))
        reportFailure(QStringLiteral("salvare"), path);
}

void TerControl::reportFailure(const QString& action, const QString& path) {
    QString message = QStringLiteral("Impossibile %1 il file \"%2\".").arg(action, path);
    if (!m_document.lastError().empty())
        message += QLatin1Char('\n') + QString::fromStdString(m_document.lastError());
    QMessageBox::warning(this, QStringLiteral("RTF"), message);
}

void TerControl::applyPageSetup(QPrinter& printer) const {
    const PageSetup page = m_document.pageSetup();
    constexpr double mmPerTwip = 25.4 / 1440.0;
    const QPageSize paper(QSizeF(page.paperWidth * mmPerTwip, page.paperHeight * mmPerTwip), QPageSize::Millimeter,
                          QString(), QPageSize::FuzzyMatch);
    // Qt's rich text prints with 2 cm margins of its own inside the printer's printable area:
    // the printer keeps what the document's margins have beyond them. At least 0.1 mm, because
    // the rich text's print replaces margins that are all zero by 2 mm of its own.
    constexpr double textMargin = 20.0, least = 0.1;
    auto beyond = [&](int twips) { return std::max(least, twips * mmPerTwip - textMargin); };
    const QMarginsF margins(beyond(page.marginLeft), beyond(page.marginTop), beyond(page.marginRight),
                            beyond(page.marginBottom));
    printer.setFullPage(false);
    printer.setPageLayout(QPageLayout(paper, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      margins, QPageLayout::Millimeter));
}

void TerControl::switchPreview() {
    if (!m_preview) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        applyPageSetup(*m_printer);
        m_preview = new QPrintPreviewWidget(m_printer.get(), this);
        connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
                [this](QPrinter* printer) { viewDocument()->print(printer); });
        m_stack->addWidget(m_preview);
    }
    m_previewOn = !m_previewOn;
    if (m_previewOn) {
        applyPageSetup(*m_printer);
        m_preview->updatePreview();
        m_stack->setCurrentWidget(m_preview);
    } else {
        m_stack->setCurrentWidget(m_view);
    }
    Q_EMIT previewSwitched();
}

}  // namespace ter
