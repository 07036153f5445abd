// What the library has in place once it is loaded: its class registrations, its start-up
// routine after them, and its image resources.

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iAppInitCallBack.h"
#include "framework/gui/shell/iViewerContainer.h"
#include "framework/gui/shell/tests/ShellTest.h"
#include "framework/gui/widgets/iPropertyEditor.h"

#include <QDir>
#include <QImage>
#include <QNetworkProxyFactory>
#include <QPainter>

#include <memory>
#include <set>

using LibraryStartup = ShellTest;

namespace {
// The registered classes of the library, with their registry parent. A row is added as each
// class is built; `creatable` is false where the factory needs a main window.
struct ClassRow {
    const char* name;
    const char* parent;
    // A row with false still gets its registry checks, and just the newClass part of the loop is
    // skipped for it. In this table that is iMainUI.
    bool creatable;
};
// The registration test looks up each row by name, so the order of rows has no effect:
// iContControlBarItem stands before its parent iOCControlBarItem. The start-up order test uses the
// length of this table as a lower bound for the number of registrations.
const ClassRow classRows[] = {
    {"iAppInitCallBack", "Kestrum", true},
    {"iTipOfTheDay", "Kestrum", true},
    {"iCmdAppLaunchDlg", "Kestrum", true},
    {"iInfoListWidget", "Kestrum", true},
    {"iExceptionWidget", "iExceptionManagerInterface", true},
    {"iIpcDataHandler", "Kestrum", true},
    {"iDockWidget", "Kestrum", true},
    {"iSlidingDockGadget", "Kestrum", true},
    {"iTabbedViewsGadget", "iSlidingDockGadget", true},
    {"iRibbonBar", "Kestrum", true},
    {"iRibbonWidget", "Kestrum", true},
    {"iMainWindow", "Kestrum", true},
    {"iMainUI", "Kestrum", false},
    {"iIAInputWidget", "iInteractorInputHandler", true},
    {"iLayerListView", "iBaseView", true},
    {"iClassFilterWidget", "Kestrum", true},
    {"iClassSelectorWidget", "Kestrum", true},
    {"iGeometricsRendererOptionsWidget", "Kestrum", true},
    {"iPropertyEditor", "iBaseView", true},
    {"iPropertyEditorItem", "Kestrum", true},
    {"iPropertyEditorItemDouble", "iPropertyEditorItem", true},
    {"iPropertyEditorItemInt", "iPropertyEditorItem", true},
    {"iPropertyEditorItemCheckedDouble", "iPropertyEditorItem", true},
    {"iPropertyEditorItemScaleUnit", "iPropertyEditorItem", true},
    {"iPropertyEditorAcadColor", "iPropertyEditorItem", true},
    {"iPropertyEditorItemMapList", "iPropertyEditorItem", true},
    {"iPropertyEditorItemMapPtrList", "iPropertyEditorItem", true},
    {"iPropertyEditorItemStringList", "iPropertyEditorItem", true},
    {"iPropertyEditorItemptrStringList", "iPropertyEditorItem", true},
    {"iPropertyEditorItemReadOnlyPtrStringList", "iPropertyEditorItem", true},
    {"iPropertyEditorItemImageSelector", "iPropertyEditorItem", true},
    {"iPropertyEditorItemMaterialSelector", "iPropertyEditorItem", true},
    {"iPropertyEditorItemIStringFileName", "iPropertyEditorItem", true},
    {"iPropertyEditorItemIImagePreview", "iPropertyEditorItem", true},
    {"iPropertyEditorItemBool", "iPropertyEditorItem", true},
    {"iPropertyEditorItemIBoolSwitch", "iPropertyEditorItem", true},
    {"iPropertyEditorItemString", "iPropertyEditorItem", true},
    {"iPropertyEditorItemVec2", "iPropertyEditorItem", true},
    {"iPropertyEditorItemVec3", "iPropertyEditorItem", true},
    {"iPropertyEditorItemColor4", "iPropertyEditorItem", true},
    {"iPropertyEditorItemVec2d", "iPropertyEditorItem", true},
    {"iPropertyEditorItemVec3d", "iPropertyEditorItem", true},
    {"iPropertyEditorItemVec3f", "iPropertyEditorItem", true},
    {"iSettingsView", "iBaseView", true},
    {"iDBScannerWidget", "Kestrum", true},
    {"iLayerCompoundView", "iBaseView", true},
    {"iFlyMenu", "Kestrum", true},
    {"iContControlBarItem", "iOCControlBarItem", true},
    {"iContLinkControlBarItem", "iContControlBarItem", true},
    {"iControlBarItem", "Kestrum", true},
    {"iControlBarManager", "iBaseView", true},
    {"iOCControlBarItem", "iControlBarItem", true},
    {"iGeometricGroupControlBarItem", "iControlBarItem", true},
};

// The image resources: 36 under ":/images/", 19 under each of ":/images/win/" and
// ":/images/mac/", and five under ":/images/general/".
QStringList imagePaths() {
    // These names must come first in the returned list, because EveryImageResourceLoads takes
    // indices 0 to 35 as the general pictures when it compares them with each other. Adding a name
    // here means changing that bound, the expected 36 distinct pictures and the total of 79.
    const char* images[] = {"file",      "warning",   "addfile", "table_view", "selectbyprops", "plus",
                            "viewmasks", "critical",  "new",     "info",       "transp",        "minus",
                            "import",    "pin",       "closetab", "back",      "forward",       "library",
                            "search",    "importall", "importsel", "r_arrow",  "cancel",        "d_arrow",
                            "clipbox",   "addtab",    "tip",     "edit",       "stop",          "select",
                            "settings",  "refresh",   "accept",  "layers",     "delete",        "duplicate"};
    const char* editor[] = {"textjustify", "textcenter", "zoomin",    "filenew",  "textleft",  "filesave", "fileprint",
                            "editredo",    "zoomout",    "textright", "editundo", "editcut",   "textitalic",
                            "editcopy",    "fileopen",   "textbold",  "editpaste", "exportpdf", "textunder"};
    QStringList paths;
    for (const char* name : images)
        paths << QString(":/images/%1.png").arg(name);
    // The editor names are used once per folder, with the folder as %1 and the name as %2, so the
    // first path is ":/images/win/textjustify.png". This gives 2 * 19 = 38 paths, and 36 + 38 + 5
    // makes the 79 that the image test expects.
    for (const char* folder : {"win", "mac"})
        for (const char* name : editor)
            paths << QString(":/images/%1/%2.png").arg(folder, name);
    paths << ":/images/general/new.png" << ":/images/general/delete.png" << ":/images/general/copy.png"
          << ":/images/general/cut.png" << ":/images/general/paste.png";
    return paths;
}
} // namespace

TEST_F(LibraryStartup, EveryClassBuiltSoFarIsRegisteredWithItsParentAndVersionOne) {
    makeApplication(); // widget classes need the application object
    std::set<std::string> all;
    // The last argument has to bring in indirect descendants too: iPropertyEditorItemInt sits
    // below iPropertyEditorItem and is still looked for in this one set.
    ASSERT_TRUE(Kestrum::getChildrenClassesList("Kestrum", all, true));
    for (const ClassRow& row : classRows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Kestrum::findClass(row.name));
        EXPECT_EQ(all.count(row.name), 1u);
        // The string is new for each row, so a failed lookup cannot pass on the name left by the
        // row before.
        std::string parent;
        EXPECT_TRUE(Kestrum::getParentClassName(row.name, parent));
        EXPECT_EQ(parent, row.parent);
        // Asks the registry the same relation by another route: getParentClassName reads the name
        // of the direct parent, while this tests the pair of names as class and base.
        EXPECT_TRUE(Kestrum::isClassOf(row.name, row.parent));
        if (!row.creatable)
            continue;
        // The caller owns what newClass returns, so each object is destroyed at the end of its
        // row.
        std::unique_ptr<Kestrum> object(Kestrum::newClass(row.name));
        // An ASSERT, since the object is dereferenced next. It ends the whole test, so rows after
        // a class that cannot be made are not checked in that run.
        ASSERT_NE(object, nullptr);
        // Here the object itself is asked, not the registry. A class registered under one name but
        // declared with another name or parent passes the lookups above and fails here.
        EXPECT_STREQ(object->getClassName(), row.name);
        EXPECT_STREQ(object->getParentClassName(), row.parent);
        EXPECT_EQ(object->getClassVersion(), 1);
    }
}

TEST_F(LibraryStartup, TheFactoryMakesStartUpCallbacksForTheFirstTime) {
    std::unique_ptr<Kestrum> object(Kestrum::newClass("iAppInitCallBack"));
    // A borrowed pointer: the unique_ptr keeps ownership, and the cast gives null if the factory
    // made some other type.
    auto* callBack = dynamic_cast<iAppInitCallBack*>(object.get());
    ASSERT_NE(callBack, nullptr);
    EXPECT_TRUE(callBack->isFirstTime());
    EXPECT_EQ(callBack->getApplication(), nullptr);
    // The base class reports success, so a callback class that does not override appInit does not
    // count as a failed one.
    EXPECT_TRUE(callBack->appInit());

    makeApplication();
    // The flag is false, the opposite of what the factory gives, so a copy that fell back to the
    // default would be noticed below.
    iAppInitCallBack later(false);
    later.setApplication(application.get());
    const iAppInitCallBack copy(later);
    EXPECT_FALSE(copy.isFirstTime());
    EXPECT_EQ(copy.getApplication(), application.get());
    // No plug-in list was ever handed to the callback, and the copy still has to return the
    // application's list, as the same pointer.
    EXPECT_EQ(copy.getPlugins(), iApplication::getPluginList());
}

TEST_F(LibraryStartup, TheViewerContainerHasAClassRecordButIsNotMadeByName) {
    EXPECT_FALSE(Kestrum::findClass("iViewerContainer"));
    EXPECT_EQ(Kestrum::newClass("iViewerContainer"), nullptr);
    // The record comes from a static function, so it can be reached without an instance and
    // without the name lookup that has just failed.
    iClass* record = iViewerContainer::staticClass();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getName(), "iViewerContainer");
    // Checked before use, because the next line reads the name of the parent through this pointer.
    ASSERT_NE(record->getSuper(), nullptr);
    EXPECT_EQ(record->getSuper()->getName(), "iBaseView");
}

TEST_F(LibraryStartup, TheStartUpRoutineRanAfterEveryRegistrationOfTheLibrary) {
    // A lower bound and not an equality, so the library may register classes that have no row in
    // the table.
    EXPECT_GE(ambrel::registrationCount(), int(std::size(classRows)));
    // The first number is the count as the start-up routine found it. If one of N registrations
    // ran after the routine, it would be N - 1 against N and the test would fail.
    EXPECT_EQ(ambrel::registrationsAtStartup(), ambrel::registrationCount());
}

// The property grid's table of item classes per value type, as the start-up routine leaves it
// (nothing in this test program registers a row of its own).
TEST_F(LibraryStartup, TheStartUpRoutineBindsTheValueTypesToTheirItemsAndFollowsTheSystemProxy) {
    // The keys are all different, but two of them may share an item class, as "std::string" and
    // "string" do.
    const std::pair<const char*, const char*> rows[] = {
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
    const QMap<QString, QStringList>& items = iPropertyEditor::getPropertyItemsMap();
    // Together with the loop this pins the whole table: each of the 22 expected keys is found, and
    // there is no room for a further one.
    EXPECT_EQ(items.size(), 22);
    for (const auto& [type, item] : rows) {
        SCOPED_TRACE(type);
        // QMap::value returns an empty list for a missing key, so a type that was not registered
        // shows up as a mismatch under its own trace. The list holds the item class and an empty
        // second string.
        EXPECT_EQ(items.value(type), QStringList({item, ""}));
    }
    // The first registration of a type name holds.
    EXPECT_FALSE(iPropertyEditor::registerPropertyItemClass("double", "iPropertyEditorItemInt", ""));
    // A refused registration must neither replace the entry nor append to it; an appended class
    // would make this list longer than two strings.
    EXPECT_EQ(items.value("double"), QStringList({"iPropertyEditorItemDouble", ""}));
    EXPECT_EQ(items.size(), 22);
    // This Qt setting is global to the process, so it can be read here without an application or a
    // network object.
    EXPECT_TRUE(QNetworkProxyFactory::usesSystemConfiguration());
}

TEST_F(LibraryStartup, EveryImageResourceLoads) {
    makeApplication();
    const QStringList paths = imagePaths();
    ASSERT_EQ(paths.size(), 79);
    std::set<QByteArray> distinct;
    // Ten columns and eight rows of 40-pixel cells give 80 places, enough for the 79 pictures.
    // With more than 80 paths the sheet needs another row.
    QImage sheet(10 * 40, 8 * 40, QImage::Format_ARGB32);
    // A QImage made from a size has undefined pixels, so the sheet is filled before anything is
    // drawn on it.
    sheet.fill(Qt::white);
    // Declared after the sheet and so destroyed before it, which matters when an ASSERT in the
    // loop leaves the test while the painter is still active.
    QPainter painter(&sheet);
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const QImage image(paths[i]);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(32, 32));
        // Counts the pixels that are not fully transparent. Of the 32 * 32 = 1024 pixels, at least
        // 41 must be visible.
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 40); // a picture, not an empty square
        // The byte array copies the pixels, so the set stays valid after the image of this round
        // is gone. The win, mac and general pictures are left out, so they may repeat one another.
        if (i < 36)
            distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
        // The offset of 4 centres a 32-pixel picture in its 40-pixel cell. Index 37 goes to column
        // 7 and row 3, so it is drawn at (284, 124).
        painter.drawImage(4 + (i % 10) * 40, 4 + (i / 10) * 40, image);
    }
    // The 36 general pictures all differ.
    EXPECT_EQ(distinct.size(), 36u);
    // The painter has to let go of the sheet before the sheet is saved.
    painter.end();
    const QString screenshots = QString(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(screenshots);
    // The sheet is for looking at by eye; no expectation depends on it being written.
    sheet.save(screenshots + "/ambrel_images.png");
}
