/*
 * Edits a rich-text document held by an editor control, using its cursor and selection as working
 * state. Most operations first search for the field text, which places the cursor, and then
 * delete, insert or format at that spot, so the order of the calls matters. Filling a table builds
 * on removing the field: the emptied cell marks the first data row, and further rows are added
 * below it. Without a document the template operations return false.
 */
#include "framework/reports/printal/iRtfTemplateManager.h"

#include "framework/reports/ter/TerControl.h"
#include "framework/reports/ter/TerDocument.h"

namespace {

// The alpha of the colour is dropped; only red, green and blue are passed on.
int toBgr(const QColor& c) { return ter::makeColor(c.red(), c.green(), c.blue()); }

}  // namespace

// A null window detaches the manager from its document.
void iRtfTemplateManager::setControlHandle(iRtfHandle window) { m_document = window ? &window->document() : nullptr; }

bool iRtfTemplateManager::isCursorInTable() { return m_document->cellAtCursor() >= 0; }

bool iRtfTemplateManager::loadFile(const char* path) { return m_document && m_document->load(path); }

bool iRtfTemplateManager::saveFile(const char* path) { return m_document && m_document->save(path); }

bool iRtfTemplateManager::locateFieldImplementation(const char* field) { return m_document && m_document->find(field); }

bool iRtfTemplateManager::writeTextImplementation(const char* text) {
    return m_document && m_document->insertText(text, -1);
}

bool iRtfTemplateManager::changeFieldImplementation(const char* field, const char* value) {
    if (!m_document) return false;
    ter::TerDocument& doc = *m_document;
    if (!doc.find(field)) return false;
    // Position and look are read while the field is still there, since deleting it removes the
    // characters that carry the format.
    const int line = doc.cursorLine(), column = doc.cursorColumn();
    ter::CharFormat look;
    doc.charFormat(doc.charFormatAt(line, column), look);
    const int paragraph = doc.paragraphFormatAt(line);
    if (!doc.deleteFound()) return false;
    if (!writeText(value)) return false;
    // The insertion has moved the cursor to the end of the new text, so start and cursor enclose
    // exactly what was written.
    if (!doc.select(line, column, doc.cursorLine(), doc.cursorColumn())) return false;
    doc.applyParagraphFormat(paragraph);
    // An empty value leaves the cursor where the field began, and there are no characters to
    // format.
    if (doc.hasSelection() && (line != doc.cursorLine() || column != doc.cursorColumn())) {
        doc.setFace(look.face);
        // Dividing by 2.0 keeps half sizes: 21 half-points give 10.5, where an integer division
        // would give 10.
        doc.setPointSize(look.halfPoints / 2.0);
        // Styles are cleared first, because switching on the field's styles alone would leave
        // others that the new text had picked up.
        doc.setStyleBits(ter::AllStyles, false);
        doc.setStyleBits(look.style, true);
    }
    return true;
}

bool iRtfTemplateManager::removeFieldImplementation(const char* field) {
    if (!m_document) return false;
    ter::TerDocument& doc = *m_document;
    if (!doc.find(field) || !doc.deleteFound()) return false;
    if (isCursorInTable()) return true;  // the cell stays, emptied of the marker
    // A marker that stood alone on its line leaves no empty line behind; text around a marker
    // inside a line stays.
    if (doc.lineLength(doc.cursorLine()) == 0) doc.removeEmptyLine(doc.cursorLine());
    return true;
}

bool iRtfTemplateManager::insertFileImplementation(const char* path) {
    return m_document && m_document->insertFile(path);
}

bool iRtfTemplateManager::insertFileImplementation(const char* path,
                                                   const std::map<std::string, std::string>& replacements) {
    if (!m_document) return false;
    ter::TerDocument& doc = *m_document;
    // Taken before the insertion moves the cursor; the inserted text begins here.
    const int line = doc.cursorLine(), column = doc.cursorColumn();
    if (!doc.insertFile(path)) return false;
    const long start = doc.absolutePosition(line, column);
    if (start < 0) return false;
    // Each key is searched from the start of the insertion again, so a value put in earlier can be
    // hit by a later key. With A replaced by "B1" and B by "x", the text "A B" becomes "B1 B" and
    // then "x1 B". A key that is not found is passed over.
    for (const auto& [key, value] : replacements) {
        // Counted after conversion from UTF-8, since the byte count of a key can differ from its
        // length in the document. The range end is inclusive: a key of 3 found at 10 covers 10 to
        // 12.
        const long length = static_cast<long>(ter::fromUtf8(key).size());
        if (length == 0) continue;
        const long at = doc.findFrom(key, start);
        if (at >= 0) doc.replaceRange(at, at + length - 1, value);
    }
    return true;
}

bool iRtfTemplateManager::removeTableImplementation(const char* field) {
    if (!m_document) return false;
    ter::TerDocument& doc = *m_document;
    // A field found in running text is refused here, before anything is deleted.
    if (!doc.find(field) || !doc.isLineInTable(doc.cursorLine())) return false;
    return doc.removeTable(doc.cursorLine()) && doc.repaint();
}

bool iRtfTemplateManager::fillTableImplementation(const char* field, const iTextDocumentTable& table,
                                                  std::vector<iCellColorInfo>* colours) {
    if (!m_document) return false;
    ter::TerDocument& doc = *m_document;
    // Leaves the cursor in the emptied cell, from which the row and the text format are read next.
    if (removeFieldImplementation(field)) {
        int firstRow = 0, markerColumn = 0;
        if (!doc.tableRowColumn(firstRow, markerColumn)) return false;
        const int format = doc.currentFormat();
        if (format < 0) return false;
        const int columns = table.getColumnCount();
        std::vector<int> paragraphs(static_cast<size_t>(columns), 0);
        // With the field in row 2 and three data rows, rows 2, 3 and 4 are written, the last two
        // being inserted. A table without rows only loses its marker.
        for (int i = 0; i < table.getRowCount(); ++i) {
            const int row = firstRow + i;
            if (i > 0) {
                if (!doc.insertRowAfter() || !doc.moveToCell(row, 0)) return false;
                doc.setShading(3, 0xFFFFFF);
            }
            for (int j = 0; j < columns; ++j) {
                if (j > 0 && !doc.moveToCell(row, j)) return false;
                // The first row is the pattern: its paragraph format is noted per column before
                // writing and applied to the same column in the rows below.
                if (i == 0) paragraphs[j] = doc.paragraphFormatAt(-1);
                doc.applyParagraphFormat(paragraphs[j]);
                doc.insertText(table.getCellData(i, j), format);
            }
        }
        // Colours come last because their rows must exist before the cursor can move there. Entry
        // row 1 with a first row of 2 means row 3; a cell that cannot be reached is skipped
        // without failing the fill.
        if (colours)
            for (const iCellColorInfo& c : *colours) {
                if (c.row < 0 || c.column < 0) continue;
                if (!doc.moveToCell(firstRow + c.row, c.column) || !doc.selectCell()) continue;
                doc.setTextColor(toBgr(c.textColor));
                doc.setShading(1, toBgr(c.backgroundColor));
            }
    }
    return doc.repaint();
}
