/*
 * Screens the arguments of template editing calls and hands them to virtual operations that a
 * document format overrides. Null pointers, and for most field calls empty names, are answered
 * with false before an operation is reached, so an override can rely on that. The only state kept
 * here is the path of the master template; cursor and document belong to the derived class. Each
 * operation has a default that returns false, so a format needs to override only what it supports.
 */
#include "framework/reports/printal/iBaseTemplateManager.h"

#include <utility>

iBaseTemplateManager::iBaseTemplateManager() = default;
// The reference-counting base is built afresh: the new object has its own count and does not take
// over the holders of the source.
iBaseTemplateManager::iBaseTemplateManager(const iBaseTemplateManager& other)
    : osg::Referenced(), m_masterTemplate(other.m_masterTemplate) {}
iBaseTemplateManager::iBaseTemplateManager(iBaseTemplateManager&& other) noexcept
    : osg::Referenced(), m_masterTemplate(std::move(other.m_masterTemplate)) {}
iBaseTemplateManager::~iBaseTemplateManager() = default;

// Only the path is assigned. The reference count stays as it is, because the holders of this
// object do not change.
iBaseTemplateManager& iBaseTemplateManager::operator=(const iBaseTemplateManager& other) {
    m_masterTemplate = other.m_masterTemplate;
    return *this;
}

iBaseTemplateManager& iBaseTemplateManager::operator=(iBaseTemplateManager&& other) noexcept {
    m_masterTemplate = std::move(other.m_masterTemplate);
    return *this;
}

bool iBaseTemplateManager::loadMasterTemplate(const std::string& path) {
    // Stored before loading, so getMasterTemplate() returns the path even when the load fails; an
    // empty path resets it and nothing is loaded.
    m_masterTemplate = path;
    if (path.empty()) return false;
    return loadFile(path.c_str());
}

bool iBaseTemplateManager::saveTo(const char* path) { return path && saveFile(path); }

bool iBaseTemplateManager::changeField(const char* field, const char* value) {
    // An empty value is accepted and replaces the field by nothing; only a null value is refused.
    if (!value || !field || !*field) return false;
    return changeFieldImplementation(field, value);
}

bool iBaseTemplateManager::changeFieldStr(const char* field, const std::string& value) {
    // Passed on as a C string, so a value with an embedded null character ends there.
    return changeField(field, value.c_str());
}

bool iBaseTemplateManager::locateField(const char* field) {
    if (!field || !*field) return false;
    return locateFieldImplementation(field);
}

bool iBaseTemplateManager::removeField(const char* field) {
    if (!field || !*field) return false;
    return removeFieldImplementation(field);
}

bool iBaseTemplateManager::writeText(const char* text) { return text && writeTextImplementation(text); }

bool iBaseTemplateManager::writeTextStr(const std::string& text) { return writeTextImplementation(text.c_str()); }

bool iBaseTemplateManager::insertFile(const char* path) { return path && insertFileImplementation(path); }

bool iBaseTemplateManager::insertFile(const char* path, const std::map<std::string, std::string>& replacements) {
    return path && insertFileImplementation(path, replacements);
}

bool iBaseTemplateManager::fillTable(const char* field, const iTextDocumentTable& table,
                                     std::vector<iCellColorInfo>* colours) {
    return field && fillTableImplementation(field, table, colours);
}

bool iBaseTemplateManager::fillTableColor(const char* field, const iTextDocumentTable& table) {
    // The list lives only for this call, so an implementation must not keep the pointer to it.
    std::vector<iCellColorInfo> colours;
    collectTableCellColors(table, colours);
    return field && fillTableImplementation(field, table, &colours);
}

bool iBaseTemplateManager::removeTable(const char* field) {
    if (!field || !*field) return false;
    return removeTableImplementation(field);
}

void iBaseTemplateManager::collectTableCellColors(const iTextDocumentTable& table,
                                                  std::vector<iCellColorInfo>& colours) {
    // Earlier content is dropped, so the list describes this table alone, row by row from the
    // left.
    colours.clear();
    for (int r = 0; r < table.getRowCount(); ++r)
        for (int c = 0; c < table.getColumnCount(); ++c) {
            const iColorInfo color = table.getCellColor(r, c);
            // One negative component is enough to skip the cell, which then gets no entry and
            // keeps the look of the template. A colour of {255, 0, 0} in cell (1, 2) gives the
            // entry row 1, column 2, black text on opaque red.
            if (color.red < 0 || color.green < 0 || color.blue < 0) continue;
            colours.emplace_back(r, c, QColor(Qt::black), QColor(color.red, color.green, color.blue, 255));
        }
}

bool iBaseTemplateManager::loadFile(const char*) { return false; }
bool iBaseTemplateManager::saveFile(const char*) { return false; }
bool iBaseTemplateManager::changeFieldImplementation(const char*, const char*) { return false; }
bool iBaseTemplateManager::locateFieldImplementation(const char*) { return false; }
bool iBaseTemplateManager::writeTextImplementation(const char*) { return false; }
bool iBaseTemplateManager::removeFieldImplementation(const char*) { return false; }
bool iBaseTemplateManager::insertFileImplementation(const char*, const std::map<std::string, std::string>&) {
    return false;
}
bool iBaseTemplateManager::insertFileImplementation(const char*) { return false; }
bool iBaseTemplateManager::fillTableImplementation(const char*, const iTextDocumentTable&,
                                                   std::vector<iCellColorInfo>*) {
    return false;
}
bool iBaseTemplateManager::removeTableImplementation(const char*) { return false; }
