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

namespace ter {

namespace {

constexpr double kTwipsPerPoint = 20.0;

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
    q.setLeftMargin(f.leftIndent / kTwipsPerPoint);
    q.setRightMargin(f.rightIndent / kTwipsPerPoint);
    q.setTextIndent(f.firstIndent / kTwipsPerPoint);
    q.setTopMargin(f.spaceBefore / kTwipsPerPoint);
    q.setBottomMargin(f.spaceAfter / kTwipsPerPoint);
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
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorder(0.5);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        QVector<QTextLength> widths;
        const Row& top = block.table.rows.front();
        int left = 0;
        for (const CellDef& d : top.defs) {
            widths.append(QTextLength(QTextLength::FixedLength, std::max(1, d.right - left) / kTwipsPerPoint));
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
