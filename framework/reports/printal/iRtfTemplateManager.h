#pragma once
// The report editor over an RTF document of the Ter engine: the document of the report
// viewer's control, which it edits in place and neither owns nor frees (copies of a manager
// edit the same document).

#include "framework/reports/printal/iBaseTemplateManager.h"
#include "framework/reports/printal/iRtfViewerContainer.h"

namespace ter {
class TerDocument;
}

class PRINTAL_EXPORT iRtfTemplateManager : public iBaseTemplateManager {
public:
    iRtfTemplateManager() = default;
    iRtfTemplateManager(const iRtfTemplateManager&) = default;
    iRtfTemplateManager& operator=(const iRtfTemplateManager&) = default;

    // The control whose document is edited (the report viewer's); null, as at the start, makes
    // every operation refuse. The control repaints itself after every table fill.
    void setControlHandle(iRtfHandle window);
    // The same for a document without a control.
    void setControlHandle(ter::TerDocument* document) { m_document = document; }
    ter::TerDocument* getControlHandle() const { return m_document; }

protected:
    ~iRtfTemplateManager() override = default;

    bool loadFile(const char* path) override;
    bool saveFile(const char* path) override;
    // The value replaces the marker and takes its paragraph format, face, size and style.
    bool changeFieldImplementation(const char* field, const char* value) override;
    bool locateFieldImplementation(const char* field) override;
    bool writeTextImplementation(const char* text) override;
    // Deletes the marker; a line it leaves empty outside a table goes with it.
    bool removeFieldImplementation(const char* field) override;
    bool insertFileImplementation(const char* path, const std::map<std::string, std::string>& replacements) override;
    bool insertFileImplementation(const char* path) override;
    // The table's rows go to the marker's row and to rows inserted after it, which copy the
    // marker row's definition and are shaded white; every cell takes the marker's character
    // format and the paragraph format of its column in the marker's row.
    bool fillTableImplementation(const char* field, const iTextDocumentTable& table,
                                 std::vector<iCellColorInfo>* colours) override;
    // The table goes with its title and the empty line under it (TerDocument::removeTable); a
    // marker outside a table is left where it is.
    bool removeTableImplementation(const char* field) override;
    bool isCursorInTable();

private:
    ter::TerDocument* m_document = nullptr;
};
