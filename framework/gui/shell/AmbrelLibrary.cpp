#include "framework/gui/shell/AmbrelLibrary.h"

#include "framework/gui/widgets/iPropertyEditor.h"
#include "translation/Lingwe.h"

#include <QNetworkProxyFactory>

namespace ambrel {

namespace {
int& counter() {
    static int count = 0;
    return count;
}

int& atStartup() {
    static int count = -1;
    return count;
}

// The property item class of each value type the library edits, in registration order. A type
// name is bound once (the first registration wins), so plug-ins can only add new type names.
const char* const propertyItemRows[][2] = {
    {"std::string", "iPropertyEditorItemString"},
    {"string", "iPropertyEditorItemString"},
    {"int", "iPropertyEditorItemInt"},
    {"double", "iPropertyEditorItemDouble"},
    {"bool", "iPropertyEditorItemBool"},
    {"iBoolSwitch", "iPropertyEditorItemIBoolSwitch"},
    {"iColor4", "iPropertyEditorItemColor4"},
    {"osg::Vec3", "iPropertyEditorItemVec3f"},
    {"osg::Vec3d", "iPropertyEditorItemVec3d"},
    {"osg::Vec2d", "iPropertyEditorItemVec2d"},
    {"iStringFileName", "iPropertyEditorItemIStringFileName"},
    {"iImagePreview", "iPropertyEditorItemIImagePreview"},
    {"iImageObserver", "iPropertyEditorItemImageSelector"},
    {"iMaterialGroupObserver", "iPropertyEditorItemMaterialSelector"},
    {"iScaleUnit", "iPropertyEditorItemScaleUnit"},
    {"iptrStringList", "iPropertyEditorItemptrStringList"},
    {"iStringList", "iPropertyEditorItemStringList"},
    {"iReadOnlyPtrStringList", "iPropertyEditorItemReadOnlyPtrStringList"},
    {"iCheckedDouble", "iPropertyEditorItemCheckedDouble"},
    {"iMapList", "iPropertyEditorItemMapList"},
    {"iSimpleMapListPtr", "iPropertyEditorItemMapPtrList"},
    {"iAcadColor", "iPropertyEditorAcadColor"},
};

// The start-up routine of the library, run once the library's classes are registered: the
// library's text domain, the property item class of each value type, and Qt's proxy lookup
// following the system's settings for every network access of the process.
void libraryStartup() {
    atStartup() = counter();
    iBindLocale("Vorlak");
    for (const auto& row : propertyItemRows)
        iPropertyEditor::registerPropertyItemClass(row[0], row[1], "");
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

// Runs without a priority, so after every registration record of the library.
const bool started = (libraryStartup(), true);
} // namespace

int registrationCount() {
    return counter();
}

int registrationsAtStartup() {
    return atStartup();
}

void detail::countRegistration() {
    ++counter();
}

} // namespace ambrel
