#include "framework/reports/ter/TerQt.h"

#include "framework/reports/ter/TerDocument.h"

#include <algorithm>

#include <QBrush>
#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

// The resolution Qt lays a document out at when no paint device is set (the screen's, or 96
// with Qt::AA_Use96Dpi): font sizes in points become pixels at it, and the layout scales
// its fixed lengths from it to a printer's resolution when the document is printed.
Q_GUI_EXPORT int qt_defaultDpiX();

namespace ter {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// The lengths of a Qt text layout (column widths, margins and indents) are pixels at the
// default resolution, while its fonts are in points: a length in twips becomes those pixels,
// so that a table column keeps its width against the text in it.
double pixelsFromTwips(int twips) {
    return twips * qt_defaultDpiX() / kTwipsPerInch;
}

QColor toQColor(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QTextCharFormat charFormatOf(const TerDocument& doc, int id) {
    CharFormat f;
    QTextCharFormat q;
    if (!doc.charFormat(id, f)) return q;
    q.setFontFamily(QString::fromStdString(f.face));
    q.setFontPointSize(f.halfPoints / 2.0);
    q.setFontWeight(f.style & Bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.style & Italic);
    q.setFontUnderline(f.style & Underline);
    q.setFontStrikeOut(f.style & Strike);
    if (f.style & Superscript) q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (f.style & Subscript) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (f.style & SmallCaps) q.setFontCapitalization(QFont::SmallCaps);
    if (f.style & Caps) q.setFontCapitalization(QFont::AllUppercase);
    if (f.color >= 0) q.setForeground(QBrush(toQColor(f.color)));
    return q;
}

QTextBlockFormat blockFormatOf(const TerDocument& doc, int id) {
    ParaFormat f;
    QTextBlockFormat q;
    if (!doc.paragraphFormat(id, f)) return q;
    static const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    q.setAlignment(align[std::clamp(f.alignment, 0, 3)] | Qt::AlignVCenter);
    q.setLeftMargin(pixelsFromTwips(f.leftIndent));
    q.setRightMargin(pixelsFromTwips(f.rightIndent));
    q.setTextIndent(pixelsFromTwips(f.firstIndent));
    q.setTopMargin(pixelsFromTwips(f.spaceBefore));
    q.setBottomMargin(pixelsFromTwips(f.spaceAfter));
    return q;
}

QString textOf(const std::u32string& text) {
    QString s = QString::fromUcs4(text.data(), static_cast<int>(text.size()));
    s.replace(QChar(0x000B), QChar(QChar::LineSeparator));
    s.replace(QChar(0x000C), QChar(QChar::LineSeparator));
    return s;
}

void writeParagraph(const TerDocument& doc, QTextCursor& cursor, const Paragraph& p, bool first) {
    if (!first) cursor.insertBlock();
    cursor.setBlockFormat(blockFormatOf(doc, p.format));
    cursor.setBlockCharFormat(charFormatOf(doc, p.endFormat));
    for (const Run& r : p.runs) cursor.insertText(textOf(r.text), charFormatOf(doc, r.format));
}

}  // namespace

bool renderDocument(const TerDocument& document, QTextDocument* target) {
    if (!target) return false;
    target->clear();
    CharFormat base;
    QFont font(QString::fromStdString(base.face));
    font.setPointSizeF(base.halfPoints / 2.0);
    target->setDefaultFont(font);
    QTextCursor cursor(target);
    bool first = true;
    for (const Block& block : document.blocks()) {
        if (!block.isTable) {
            writeParagraph(document, cursor, block.paragraph, first);
            first = false;
            continue;
        }
        int columns = 0;
        for (const Row& r : block.table.rows) columns = std::max(columns, static_cast<int>(r.cells.size()));
        if (columns == 0 || block.table.rows.empty()) continue;
        if (!first) cursor.insertBlock();
        first = false;
        QTextTableFormat format;
        constexpr double border = 0.5, padding = 2.0;
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorder(border);
        format.setCellPadding(padding);
        format.setCellSpacing(0);
        QVector<QTextLength> widths;
        const Row& top = block.table.rows.front();
        int left = 0;
        for (const CellDef& d : top.defs) {
            // A cell's width in the file holds its padding and border; Qt's constraint is the text's.
            const double width = pixelsFromTwips(std::max(1, d.right - left)) - 2.0 * padding - border;
            widths.append(QTextLength(QTextLength::FixedLength, std::max(1.0, width)));
            left = d.right;
        }
        while (widths.size() < columns) widths.append(QTextLength(QTextLength::VariableLength, 0));
        format.setColumnWidthConstraints(widths);
        QTextTable* table = cursor.insertTable(static_cast<int>(block.table.rows.size()), columns, format);
        for (size_t r = 0; r < block.table.rows.size(); ++r) {
            const Row& row = block.table.rows[r];
            for (size_t c = 0; c < row.cells.size(); ++c) {
                QTextTableCell cell = table->cellAt(static_cast<int>(r), static_cast<int>(c));
                QTextCursor inCell = cell.firstCursorPosition();
                bool firstInCell = true;
                for (const Paragraph& p : row.cells[c].paragraphs) {
                    writeParagraph(document, inCell, p, firstInCell);
                    firstInCell = false;
                }
                // The shading goes on last: the cell keeps it in the format of its first block.
                if (c < row.defs.size() && row.defs[c].shading >= 0) {
                    QTextCharFormat shading = cell.format();
                    shading.setBackground(QBrush(toQColor(row.defs[c].shading)));
                    cell.setFormat(shading);
                }
            }
        }
        cursor.movePosition(QTextCursor::End);
        // The paragraph after the table continues in the block Qt leaves after it.
        first = true;
    }
    return true;
}

}  // namespace ter
