#pragma once
// The report editor: fills a master template in place. A field is the literal text of its
// name in the document; every fill takes the first occurrence that is still in the document.
// The public calls check their arguments and forward to the protected operations, which a
// document format implements; in this base class every operation refuses (false).

#include "printal_export.h"

#include "framework/reports/ovrend/iTextDocumentTable.h"

#include <osg/Referenced>

#include <QColor>

#include <map>
#include <string>
#include <vector>

// The colours of one cell of a table fill (row 0 = the first data row).
class PRINTAL_EXPORT iCellColorInfo {
public:
    iCellColorInfo() = default;
    iCellColorInfo(int row, int column, const QColor& text, const QColor& background)
        : row(row), column(column), textColor(text), backgroundColor(background) {}

    int row = 0;
    int column = 0;
    QColor textColor;
    QColor backgroundColor;
};

class PRINTAL_EXPORT iBaseTemplateManager : public osg::Referenced {
public:
    iBaseTemplateManager();
    iBaseTemplateManager(const iBaseTemplateManager& other);
    iBaseTemplateManager(iBaseTemplateManager&& other) noexcept;
    iBaseTemplateManager& operator=(const iBaseTemplateManager& other);
    iBaseTemplateManager& operator=(iBaseTemplateManager&& other) noexcept;

    bool loadMasterTemplate(const std::string& path);
    const std::string& getMasterTemplate() const { return m_masterTemplate; }
    bool saveTo(const char* path);
    bool changeField(const char* field, const char* value);
    bool changeFieldStr(const char* field, const std::string& value);
    bool locateField(const char* field);
    bool removeField(const char* field);
    bool writeText(const char* text);
    bool writeTextStr(const std::string& text);
    bool insertFile(const char* path);
    // Inserts the file at the cursor, then replaces, for every key in ascending order, the
    // first occurrence of the key from the insertion point on by its value.
    bool insertFile(const char* path, const std::map<std::string, std::string>& replacements);
    // Fills the template table whose first data row holds the field; colours may be null.
    bool fillTable(const char* field, const iTextDocumentTable& table, std::vector<iCellColorInfo>* colours);
    // As fillTable, with the colours of the table's cells: black text on the cell's colour.
    bool fillTableColor(const char* field, const iTextDocumentTable& table);
    // Leaves out the template table whose cell holds the field, with its title (the paragraph
    // right in front of it): what a table without rows should be. False when the field is not
    // found in a table.
    bool removeTable(const char* field);
    void collectTableCellColors(const iTextDocumentTable& table, std::vector<iCellColorInfo>& colours);

protected:
    ~iBaseTemplateManager() override;

    virtual bool loadFile(const char* path);
    virtual bool saveFile(const char* path);
    virtual bool changeFieldImplementation(const char* field, const char* value);
    virtual bool locateFieldImplementation(const char* field);
    virtual bool writeTextImplementation(const char* text);
    virtual bool removeFieldImplementation(const char* field);
    virtual bool insertFileImplementation(const char* path, const std::map<std::string, std::string>& replacements);
    virtual bool insertFileImplementation(const char* path);
    virtual bool fillTableImplementation(const char* field, const iTextDocumentTable& table,
                                         std::vector<iCellColorInfo>* colours);
    virtual bool removeTableImplementation(const char* field);

private:
    std::string m_masterTemplate;
};
