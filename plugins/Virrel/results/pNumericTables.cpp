/*
 * Turns diagram records and slope-stability results into titled numeric tables and shows them as
 * formatted text in an editor window. Records or grid results are first reduced to cell strings in
 * TitledTable objects, with numbers passing through formatFixed so that they read alike. These
 * tables are then written one after another into a temporary QTextDocument, whose HTML is handed
 * to the window. Records flagged for the main table are merged into one height and value table,
 * while every other record gets its own table of points. Nothing is kept between calls.
 */
#include "plugins/Virrel/results/pNumericTables.h"

#include "engine/wall/checks/xSlopeStability.h"
#include "framework/gui/shell/iTextEditor.h"
#include "translation/LingweText.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLength>
#include <QTextTable>
#include <QTextTableFormat>
#include <QVector>

#include <osg/Vec2f>
#include <osg/Vec3f>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace virrel {

namespace {

constexpr const char* kTableFontFamily = "Times New Roman";
constexpr int kTablePointSize = 11;

// The unit vector of a base line; a zero vector stays zero.
osg::Vec3f unitOf(const osg::Vec3f& start, const osg::Vec3f& end) {
    osg::Vec3f v = end - start;
    const float length = v.length();
    // Dividing by a zero length would fill the vector with NaN, which would then reach every
    // height and coordinate computed from it.
    if (length > 0.0f)
        v /= length;
    return v;
}

// The x and y part of the unit vector, normalised again.
osg::Vec2f planeUnitOf(const osg::Vec3f& start, const osg::Vec3f& end) {
    // A base line parallel to z has no x or y part, so the result is zero and all points of that
    // record fall on its start.
    const osg::Vec3f v = unitOf(start, end);
    osg::Vec2f u(v.x(), v.y());
    const float length = u.length();
    if (length > 0.0f)
        u /= length;
    return u;
}

std::string text(float value) {
    return formatFixed(static_cast<double>(value), 3);
}

QFont tableFont(bool bold) {
    QFont font(QString::fromLatin1(kTableFontFamily));
    font.setPointSize(kTablePointSize);
    font.setBold(bold);
    return font;
}

// What a fixed-point number with the given decimals can need: sign, up to 309 digits before
// the point, the point and the decimals.
constexpr int kMaxDecimals = 40;

} // namespace

// Locale-independent fixed-point text. The decimals are clamped to 0…40, so that the buffer below
// is large enough for every double. With 3 decimals, 2.5 gives "2.500" and -0.0004 gives "0.000".
std::string formatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // Zero itself carries no sign (a negative zero comes from a product with 0, not from a
    // negative value).
    if (value == 0.0)
        value = 0.0;
    // The longest result is a sign, 309 digits, the point and 40 decimals, 351 characters in all,
    // which fits in 360. Raising kMaxDecimals enlarges the buffer with it.
    char buffer[320 + kMaxDecimals];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::string();
    // to_chars writes no terminating null, so the string's length has to come from the returned
    // end pointer.
    std::string text(buffer, result.ptr);
    // A value that rounds to zero (within half a unit of the last decimal) shows as zero, never
    // as "-0.000".
    if (text.size() > 1 && text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Merges all main-table records into one list of rows ordered along the first record's direction.
// The labels and title come from that first record alone. Rows are appended before the whole
// vector is sorted, so the caller passes it empty; without a main-table record no argument is
// changed.
void collectMainTableRows(const std::vector<DiagramRecord>& records, std::string& yLabel,
                          std::string& valueLabel, std::string& title, std::vector<MainTableRow>& rows) {
    const DiagramRecord* first = nullptr;
    float sign = 0.0f;
    for (const DiagramRecord& record : records) {
        if (!record.mainTable)
            continue;
        // The y part of the unit vector turns a distance along the base line into a height. For a
        // line from (0, 0) to (3, -4) it is -0.8, so position 5 lies at height -4.
        const float d = unitOf(record.start, record.end).y();
        if (!first) {
            first = &record;
            yLabel = record.yLabel;
            valueLabel = record.valueLabel;
            title = record.title;
            // Sort direction: 1 for a base line that rises, -1 for one that falls, 0 for a
            // horizontal one.
            sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
        }
        // Lists of different length are cut to the shorter one, so that no index runs past either.
        const std::size_t count = std::min(record.positions.size(), record.values.size());
        for (std::size_t i = 0; i < count; ++i) {
            MainTableRow row;
            row.height = static_cast<float>(record.start.y() + d * record.positions[i]);
            row.value = static_cast<float>(record.values[i]);
            rows.push_back(row);
        }
    }
    if (!first)
        return;

    // With sign -1 the heights 0, -2, -5 stay in that order, from the top down. With sign 0 all
    // rows compare equal, and the stable sort leaves them in record order. Stability also keeps
    // two values at the same height in the order they were collected.
    std::stable_sort(rows.begin(), rows.end(), [sign](const MainTableRow& a, const MainTableRow& b) {
        return sign * a.height < sign * b.height;
    });

    std::vector<MainTableRow> kept;
    kept.reserve(rows.size());
    for (const MainTableRow& row : rows) {
        if (!kept.empty()) {
            const double dh = double(row.height) - double(kept.back().height);
            const double dv = double(row.value) - double(kept.back().value);
            // Drops a row only if both height and value match the last kept one, as where two
            // records share an end point. A jump survives: (-3, 12) followed by (-3, 15) gives two
            // rows.
            if (std::sqrt(dh * dh + dv * dv) < 1e-10)
                continue;
        }
        kept.push_back(row);
    }
    rows.swap(kept);
}

// The merged main table comes first, even when it has no rows, followed by one table for each
// remaining record in record order. Empty tables are skipped later, when they are written.
std::vector<TitledTable> buildDiagramTables(const std::vector<DiagramRecord>& records) {
    std::vector<TitledTable> tables;

    std::string yLabel;
    std::string valueLabel;
    std::string title;
    std::vector<MainTableRow> rows;
    collectMainTableRows(records, yLabel, valueLabel, title, rows);

    TitledTable main;
    main.title = title;
    main.table.setDimensions(int(rows.size()), 2, true);
    main.table.setColHeaderLabel(0, yLabel);
    main.table.setColHeaderLabel(1, valueLabel);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        main.table.setCellData(int(i), 0, text(rows[i].height));
        main.table.setCellData(int(i), 1, text(rows[i].value));
    }
    tables.push_back(std::move(main));

    for (const DiagramRecord& record : records) {
        if (record.mainTable)
            continue;
        // These tables list points in the drawing plane, so the direction is normalised in x-y.
        // From start (2, -3) along (0.6, -0.8), position 5 gives the point (5, -7).
        const osg::Vec2f u = planeUnitOf(record.start, record.end);
        const std::size_t count = std::min(record.positions.size(), record.values.size());
        TitledTable anchor;
        anchor.title = record.title;
        anchor.table.setDimensions(int(count), 3, true);
        anchor.table.setColHeaderLabel(0, record.xLabel);
        anchor.table.setColHeaderLabel(1, record.yLabel);
        anchor.table.setColHeaderLabel(2, record.valueLabel);
        for (std::size_t i = 0; i < count; ++i) {
            const float position = static_cast<float>(record.positions[i]);
            const float x = record.start.x() + u.x() * position;
            const float y = record.start.y() + u.y() * position;
            anchor.table.setCellData(int(i), 0, text(x));
            anchor.table.setCellData(int(i), 1, text(y));
            anchor.table.setCellData(int(i), 2, text(static_cast<float>(record.values[i])));
        }
        tables.push_back(std::move(anchor));
    }
    return tables;
}

// Returns false and leaves the output untouched when there are no grid points. The table is built
// locally and moved out only once complete.
bool buildStabilityTable(xSlopeStability& result, TitledTable& out) {
    const std::vector<xGridPointResults>& points = result.get_gridPointRes();
    if (points.empty())
        return false;

    TitledTable table;
    table.title = lingwe::tr8("Coefficienti di sicurezza-sbalita' globale").toStdString();
    table.table.setDimensions(int(points.size()), 4, true);
    table.table.setColHeaderLabel(0, "Xc[m]");
    table.table.setColHeaderLabel(1, "Yc[m]");
    table.table.setColHeaderLabel(2, "R[m]");
    table.table.setColHeaderLabel(3, "SF");
    for (std::size_t i = 0; i < points.size(); ++i) {
        const xGridPointResults& point = points[i];
        // The factor 0.001 brings centre and radius to the metres named in the headers, so 12500
        // shows as "12.500". The safety factor is a ratio and is not scaled.
        table.table.setCellData(int(i), 0, formatFixed(point.centre.x * 0.001, 3));
        table.table.setCellData(int(i), 1, formatFixed(point.centre.y * 0.001, 3));
        table.table.setCellData(int(i), 2, formatFixed(point.radius * 0.001, 3));
        table.table.setCellData(int(i), 3, formatFixed(point.sf, 3));
    }
    out = std::move(table);
    return true;
}

// Writes the title and then the table at the cursor, leaving the cursor at the end of the
// document, ready for the next call.
void appendTitledTable(QTextCursor& cursor, const TitledTable& titled) {
    const iTextDocumentTable& table = titled.table;
    const int rows = table.getRowCount();
    const int columns = table.getColumnCount();
    // Checked before anything is inserted, so an empty table leaves no stray title behind.
    if (rows <= 0 || columns <= 0 || cursor.isNull())
        return;

    cursor.insertText(QString::fromStdString(titled.title));
    // One extra row holds the headers and one extra column the row numbers, so data cell (r, c)
    // lands in text cell (r + 1, c + 1).
    QTextTable* textTable = cursor.insertTable(rows + 1, columns + 1);
    if (!textTable)
        return;

    QTextTableFormat format = textTable->format();
    format.setAlignment(Qt::AlignLeft);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QBrush(QColor(102, 102, 102), Qt::SolidPattern));
    format.setCellPadding(0);
    format.setCellSpacing(0);
    format.setLeftMargin(0);
    format.setRightMargin(0);
    // Marks the first row as a header, which Qt repeats when the table breaks across pages.
    format.setHeaderRowCount(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 50));
    QVector<QTextLength> widths;
    widths.append(QTextLength(QTextLength::PercentageLength, 10));
    for (int c = 0; c < columns; ++c)
        widths.append(QTextLength(QTextLength::PercentageLength, 90 / columns));
    // The number column takes 10 percent and the others share 90 by integer division: two columns
    // get 45 each, four get 22 each, 98 in total.
    format.setColumnWidthConstraints(widths);
    textTable->setFormat(format);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    QTextCharFormat data;
    data.setFont(tableFont(false));
    QTextCharFormat header = data;
    header.setFont(tableFont(true));
    header.setBackground(QBrush(QColor(239, 239, 239), Qt::SolidPattern));
    // Dark text on the light header, whatever the colours of the window's theme.
    header.setForeground(QBrush(QColor(0, 0, 0), Qt::SolidPattern));

    for (int c = 0; c <= columns; ++c) {
        QTextTableCell cell = textTable->cellAt(0, c);
        QTextCursor at = cell.firstCursorPosition();
        at.setBlockFormat(centred);
        at.setBlockCharFormat(header);
        at.setCharFormat(header);
        // The label goes in as HTML, so characters such as "<" or "&" must be escaped to appear as
        // written. The data cells use insertText and need no escaping.
        const QString label =
            c == 0 ? QString() : QString::fromStdString(table.getColHeaderLabel(c - 1)).toHtmlEscaped();
        at.insertHtml(QStringLiteral("<B>%1</B>").arg(label));
        // The inserted markup brings its own character format: the header's font and background
        // are laid over it.
        QTextCursor whole = cell.firstCursorPosition();
        // The format is merged over a selection, so the cursor has to span the cell's whole
        // content.
        whole.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        whole.mergeCharFormat(header);
    }

    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            QTextCursor at = textTable->cellAt(r, c).firstCursorPosition();
            at.setBlockFormat(centred);
            at.setBlockCharFormat(data);
            const QString cellText =
                c == 0 ? QString::number(r) : QString::fromStdString(table.getCellData(r - 1, c - 1));
            at.insertText(cellText, data);
        }
    }

    // insertTable leaves the cursor inside the table's first cell. Without this move, the blocks
    // below and the next title would land in that cell.
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertBlock();
}

// Does nothing without a window or tables. The document is only a means of producing HTML and is
// destroyed on return; the window receives the text as a string.
void showNumericTables(iTextEditor* window, const std::vector<TitledTable>& tables) {
    if (!window || tables.empty())
        return;
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setFamily(QString::fromLatin1(kTableFontFamily));
    font.setPointSize(kTablePointSize);
    document->setDefaultFont(font);

    QTextCursor cursor(document.get());
    if (cursor.isNull())
        return;
    cursor.movePosition(QTextCursor::Start);
    for (const TitledTable& table : tables)
        appendTitledTable(cursor, table);
    // The text must be set before the modified flag is cleared, since loading it may itself mark
    // the document as changed.
    window->setText(document->toHtml());
    // Numbers the program wrote, not the user's edits: closing the window asks nothing until the
    // user changes them.
    window->getTextEdit()->document()->setModified(false);
    // The window is named after its tables, as their titles read ("[*]" marks edits).
    QStringList titles;
    // Repeated and blank titles are left out, so several tables titled alike name the window once.
    // If no title remains, the window keeps its present name.
    for (const TitledTable& table : tables) {
        const QString title = QString::fromStdString(table.title).trimmed();
        if (!title.isEmpty() && !titles.contains(title))
            titles.append(title);
    }
    if (!titles.isEmpty())
        window->setWindowTitle(titles.join(QStringLiteral(", ")) + QStringLiteral("[*]"));
}

} // namespace virrel
