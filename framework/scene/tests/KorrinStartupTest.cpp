// The library's start-up, as this process sees it once Korrin is loaded: the classes
// registered, the display texts, aliases and icons given to the registry, the stream handlers,
// the angle converter, the stencil request and the viewer background setting. Nothing here calls
// the start-up: it ran when the library was loaded. This executable registers no class of its own.

#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iColor4Korrin_viewerbgview.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "framework/scene/document/iUnitConverter.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include "platform/kestrum/iStreamHandler.h"

#include <gtest/gtest.h>

#include <osg/DisplaySettings>

#include <QFile>
#include <QImage>

#include <set>
#include <sstream>
#include <string>

namespace {

// One expected registration, compared field by field with the registry's own descriptor in
// expectRegistration. The members are filled by position in the table, and the two flags are both
// bool, so swapping them would compile and silently change what is checked.
struct Registration {
    const char* className;
    const char* parent;
    // Must equal the version given at registration, so raising a class's version means changing
    // its row too. Each row above version 1 also has its own stream functions, but not the other
    // way round: iGridGroup has them at version 1.
    int version;
    // One flag stands for both directions: a class must have a read and a write function, or
    // neither. A class with only one of the two fails whichever value the row holds.
    bool ownStreamFunctions;
    // Whether the class is part of the library yet. The table lists every registration of the
    // library; the classes of the geometric entities, the viewer and the interaction framework
    // come with the work on those parts, which switches their rows on here.
    bool built;
};

// Both registration tests compare this table with the whole registry, so a class added to the
// library needs a row here and a removed one must lose its row. The order of rows does not matter,
// but a name must not appear twice, because the second test counts the rows. The root, Kestrum,
// appears only as a parent. Example: the iNodeLayer row expects parent iBaseModel, version 4 and
// its own stream functions.
const Registration registrations[] = {
    {"iBaseHandle", "iGeometricGroup", 1, false, true},
    {"iBaseManipulator", "iTransformGroup", 1, false, true},
    {"iBaseModel", "Kestrum", 1, false, true},
    {"iBaseQuote", "iGeometricGroup", 2, true, true},
    {"iBaseSnap", "Kestrum", 1, false, true},
    {"iBaseView", "Kestrum", 1, false, true},
    {"iCentroidSnap", "iPointSnap", 1, false,true},
    {"iCreateLeaderIA", "iInteractor", 1, false, true},
    {"iCreateLinearQuoteIA", "iInteractor", 1, false, true},
    {"iCreatePointQuoteIA", "iInteractor", 1, false, true},
    {"iDBScannerHandler", "Kestrum", 1, false, true},
    {"iDropCallback", "Kestrum", 1, false, true},
    {"iEditingData", "Kestrum", 1, false, true},
    {"iEditingManager", "Kestrum", 1, false, true},
    {"iExceptionBlock", "Kestrum", 1, false, true},
    {"iExceptionManager", "Kestrum", 1, false, true},
    {"iExceptionManagerInterface", "Kestrum", 1, false, true},
    {"iFileReferenceGroup", "iGeometricGroup", 2, true, true},
    {"iFileReferenceGroupRenderer", "iGeometryRenderer", 1, false, true},
    {"iGeometricEntity", "Kestrum", 1, true, true},
    {"iTriangleEntity", "iGeometricEntity", 1, false, true},
    {"iQuadEntity", "iGeometricEntity", 1, false, true},
    {"iPolygonEntity", "iGeometricEntity", 1, false, true},
    // Registered so that an entity group holding a polyline reads back whole.
    {"iPolyLineEntity", "iGeometricEntity", 1, false, true},
    {"iLineEntity", "iGeometricEntity", 1, false, true},
    {"iPointEntity", "iGeometricEntity", 1, false, true},
    {"iCircleEntity", "iGeometricEntity", 1, true, true},
    {"iTextEntity", "iGeometricEntity", 1, true, true},
    {"iQuoteEntity", "iGeometricEntity", 1, true, true},
    {"iEntityGroup", "Kestrum", 1, true, true},
    {"iGeometricGroup", "iTransformGroup", 3, true, true},
    {"iGeometricGroupCallback", "Kestrum", 1, false, true},
    {"iGeometricsLayer", "iNodeLayer", 1, false, true},
    {"iGeometryEvaluatorObject", "Kestrum", 1, false, true},
    {"iGeometryHandler", "Kestrum", 1, false, true},
    {"iGeometryHandlerManager", "Kestrum", 1, false, true},
    {"iGeometryRenderer", "Kestrum", 1, false, true},
    {"iGeometryRendererManager", "Kestrum", 1, false, true},
    {"iGhostLayer", "iNodeLayer", 1, false, true},
    {"iGhostNode", "iNodeGroup", 1, false, true},
    {"iGridGroup", "iGeometricGroup", 1, true,true},
    {"iGridSnap", "iBaseSnap", 1, false,true},
    {"iGridsLayer", "iGeometricsLayer", 1, false,true},
    {"iImageGroup", "iNodeGroup", 1, true, true},
    {"iImagesLayer", "iNodeLayer", 1, false, true},
    {"iImmediateInteractor", "iInteractor", 1, false, true},
    {"iImportExportManager", "Kestrum", 1, false, true},
    {"iImportExportCallBack", "Kestrum", 1, false, true},
    {"iInputPlane", "iTransformGroup", 1, false, true},
    {"iInputPlanesLayer", "iNodeLayer", 1, false, true},
    {"iInteractor", "Kestrum", 1, false, true},
    {"iInteractorInputHandler", "Kestrum", 1, false, true},
    {"iIntersectionSnap", "iPointSnap", 1, false,true},
    {"iLayersManager", "Kestrum", 1, false, true},
    {"iLeader", "iBaseQuote", 1, true, true},
    {"iLinearQuote", "iBaseQuote", 2, true, true},
    {"GantorManager", "Kestrum", 1, false, true},
    {"iMaterialGroup", "iNodeGroup", 1, true, true},
    {"iMaterialsLayer", "iNodeLayer", 1, false, true},
    {"iMirrorIA", "iTransformIA", 1, false, true},
    {"iModelSearchOptimizer", "Kestrum", 1, false, true},
    {"iNearestSnap", "iPointSnap", 1, false,true},
    {"iNodeGroup", "Kestrum", 1, true, true},
    {"iNodeLayer", "iBaseModel", 4, true, true},
    {"iPanIA", "iStackedInteractor", 1, false, true},
    {"iPointHandle", "iBaseHandle", 1, false, true},
    {"iPointHandleRenderer", "iGeometryRenderer", 1, false, true},
    {"iPointQuote", "iBaseQuote", 2, true, true},
    {"iPointSnap", "iBaseSnap", 1, false,true},
    {"iRotateIA", "iTransformIA", 1, false, true},
    {"iRotateViewIA", "iStackedInteractor", 1, false, true},
    {"iScaleIA", "iTransformIA", 1, false, true},
    {"iSearcher", "Kestrum", 1, false, true},
    {"iSelectIA", "iInteractor", 1, false, true},
    {"iSelectWindowIA", "iStackedInteractor", 1, false, true},
    {"iSettingNodeBase", "iNodeGroup", 1, false, true},
    {"iStackedInteractor", "iInteractor", 1, false, true},
    {"iTransformGroup", "iNodeGroup", 1, true, true},
    {"iTransformIA", "iInteractor", 1, false, true},
    {"iTranslate1DIA", "iTransformIA", 1, false, true},
    {"iTranslate2DIA", "iTransformIA", 1, false, true},
    {"iTranslateIA", "iTransformIA", 1, false, true},
    {"iUCVec3fRadToGrad", "iUnitConverterItem", 1, false, true},
    {"iUnitConverterItem", "Kestrum", 1, false, true},
    {"iUnitConverterManager", "Kestrum", 1, false, true},
    {"iColor4Korrin_viewerbgview", "iSettingNodeBase", 1, true, true},
    {"iViewerManager", "Kestrum", 1, false, true},
    {"iViewer", "iBaseView", 1, false, true},
    {"iViewerShotIA", "iInteractor", 1, false, true},
    {"iZoomAllIA", "iImmediateInteractor", 1, false, true},
    {"iZoomInIA", "iStackedInteractor", 1, false, true},
    {"iZoomInteractiveIA", "iStackedInteractor", 1, false, true},
    {"iZoomOutIA", "iStackedInteractor", 1, false, true},
    {"iZoomSelectedIA", "iImmediateInteractor", 1, false, true},
    {"iZoomWindowIA", "iStackedInteractor", 1, false, true},
};

// Gives null both for an unknown name and for a descriptor that is found but not marked as
// registered, so callers have one case to test.
const iClass* registeredClass(const char* name) {
    const iClass* cls = iClass::findClass(name);
    return cls && cls->isRegistered() ? cls : nullptr;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, not
// the calling test, so the loops over the table go on and report every faulty row in one run.
void expectRegistration(const Registration& row) {
    const iClass* cls = registeredClass(row.className);
    ASSERT_NE(cls, nullptr) << row.className;
    EXPECT_EQ(cls->getParentName(), row.parent) << row.className;
    EXPECT_EQ(cls->getVersion(), row.version) << row.className;
    // The function is turned into a bool so that its mere presence can be compared with the flag;
    // which function it is does not matter here.
    EXPECT_EQ(bool(cls->getReadFunction()), row.ownStreamFunctions) << row.className;
    EXPECT_EQ(bool(cls->getWriteFunction()), row.ownStreamFunctions) << row.className;
}

// The members stand in the order in which propertyTexts passes them to getPropertyInfo and in
// which the rows of expected texts are written. All five are strings, so a changed order would
// still compile and compare the wrong texts with each other.
struct Texts {
    std::string label, category, description, further, converter;
};

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. After a failed
// lookup the caller still gets a Texts object, and its own comparisons then run on whatever was
// filled in.
Texts propertyTexts(const char* className, const char* property) {
    Texts t;
    EXPECT_TRUE(Kestrum::getPropertyInfo(className, property, t.label, t.category, t.description, t.further,
                                         t.converter))
        << className << "." << property;
    return t;
}

} // namespace

// Works in both directions: the loop finds rows that the registry lacks or holds with other
// values, and the comparison of the two sets finds registered classes that have no row.
TEST(KorrinStartup, RegistrationsOfTheClassesBuiltSoFar) {
    std::set<std::string> expected;
    for (const Registration& row : registrations) {
        // A row that is switched off is left out of the expected set as well, so if its class is
        // registered after all, the comparison at the end fails.
        if (!row.built)
            continue;
        expectRegistration(row);
        // Added even when expectRegistration has just failed, so a class missing from the registry
        // shows up again in the difference between the sets.
        expected.insert(row.className);
    }
    // Exactly these: every registered class but the registry's root is one of the rows.
    std::set<std::string> registered;
    // The list has to reach below the direct children for the sets to match. For instance
    // iCentroidSnap is expected, and it hangs from the root only through iPointSnap and iBaseSnap.
    ASSERT_TRUE(Kestrum::getChildrenClassesList("Kestrum", registered, true));
    // The root has no row in the table, so it has to go before the sets are compared.
    registered.erase("Kestrum");
    EXPECT_EQ(registered, expected);
}

// The whole library: every row of the table is registered, and nothing else.
TEST(KorrinStartup, EveryRegistrationOfTheLibrary) {
    // Takes every row, whatever its built flag says, unlike the test before.
    for (const Registration& row : registrations)
        expectRegistration(row);
    std::set<std::string> registered;
    ASSERT_TRUE(Kestrum::getChildrenClassesList("Kestrum", registered, true));
    // Comparing the sizes is enough here because the loop has already looked up each row: if all
    // rows are present and the count agrees, there is no room for another class. This holds only
    // while the names in the table are unique; a repeated row would raise the expected count by
    // one.
    EXPECT_EQ(registered.size(), std::size(registrations) + 1); // and the root
    // The table shows only that the renderer classes are registered. These two lines check the
    // separate fact that the classes to be drawn have a renderer attached.
    EXPECT_TRUE(iGeometryRendererManager::hasAttachedRenderer("iFileReferenceGroup"));
    EXPECT_TRUE(iGeometryRendererManager::hasAttachedRenderer("iPointHandle"));

    // Creates an object by class name, as a reader of stored data would have to. The cast goes
    // across to the osg::Object side so that a ref_ptr can own the new object and release it at
    // the end of the test; a null result or a failed cast ends up in the ASSERT below.
    osg::ref_ptr<osg::Object> grid = dynamic_cast<osg::Object*>(Kestrum::newClass("iGridGroup"));
    ASSERT_NE(grid, nullptr);
    // A plain pointer to the object that grid owns, valid only as long as grid is. The object came
    // from a Kestrum pointer, so the cast back finds it again.
    Kestrum* object = dynamic_cast<Kestrum*>(grid.get());
    EXPECT_EQ(object->getClassVersion(), 1);
    // The parent name comes as a C string here, so the characters are compared; EXPECT_EQ on two
    // char pointers would compare addresses.
    EXPECT_STREQ(object->getParentClassName(), "iGeometricGroup");
    EXPECT_EQ(object->getClassAlias(), "Griglia");
}

// Expects the Italian source texts letter by letter. With a catalogue of the library's text domain
// in use the registry would hold translations instead, as the translated start-up test shows, so
// this test has to run without one.
TEST(KorrinStartup, PropertyTextsAsGivenToTheRegistry) {
    struct Row {
        const char* className;
        const char* property;
        Texts texts;
    };
    // Each text is looked up under the class it was given for, which need not be the class of the
    // object in hand: position, rotation and scale stand under iTransformGroup, although an
    // iGeometricGroup has them too. Of these rows only rotation names a converter.
    const Row rows[] = {
        {"iGeometricGroup", "visible", {"Visibile", "Stato", "Visualizza/Nasconde l'oggetto", "", ""}},
        {"iGeometricGroup",
         "selectable",
         {"Selezionabile", "Stato", "Rende selezionabile/non selezionabile l'oggetto", "", ""}},
        {"iGeometricGroup", "deletable", {"Eliminabile", "Stato", "", "", ""}},
        {"iGeometricGroup", "renderingtype", {"Visualizzazione", "Rendering", "", "", ""}},
        {"iGeometricGroup", "rendererstate", {"Visualizza", "Visualizzazione", "", "", ""}},
        {"iGeometricGroup", "clr", {"Colore", "Rendering", "Colore dell'oggetto", "", ""}},
        {"iGeometricGroup", "usecolor", {"Usa colore", "Rendering", "Usa colore dell'oggetto", "", ""}},
        {"iGeometricGroup", "usematerial", {"Usa shader", "Rendering", "Usa shader", "", ""}},
        {"iGeometricGroup", "material", {"Shader", "Rendering", "Shader da usare per il rendering", "", ""}},
        {"iTransformGroup", "position", {"Posizione", "Trasformazione", "", "", ""}},
        {"iTransformGroup", "rotation", {"Rotazione", "Trasformazione", "", "", "iUCVec3fRadToGrad"}},
        {"iTransformGroup", "scale", {"Scala", "Trasformazione", "", "", ""}},
        {"iFileReferenceGroup", "filename", {"File", "Generale", "Percorso del file da importare", "", ""}},
        {"iFileReferenceGroup",
         "movetoorig",
         {"Sposta all'origine", "Generale",
          "Sposta la geometria all'origine del sistema di riferimento locale", "", ""}},
        {"iFileReferenceGroup",
         "scaleunit",
         {"Unita' di misura nativa", "Generale", "Unita' di misura nativa della geometria importata", "",
          ""}},
        {"iGridGroup",
         "planevisible",
         {"Visualizza sfondo", "Griglia", "Visualizza il piano della griglia", "", ""}},
        {"iGridGroup",
         "gridvisible",
         {"Visualizza guide", "Griglia", "Visualizza le linee guida della griglia", "", ""}},
        {"iGridGroup",
         "axisvisible",
         {"Visualizza assi", "Griglia", "Visualizza gli assi centrali della griglia", "", ""}},
        {"iGridGroup", "bg", {"Colore sfondo", "Griglia", "Imposta il colore dello sfondo", "", ""}},
        {"iGridGroup", "hstep", {"Passo orizzontale [m]", "Griglia", "Imposta il passo orizzontale", "", ""}},
        {"iGridGroup", "vstep", {"Passo verticale  [m]", "Griglia", "Imposta il passo verticale", "", ""}},
        {"iGridGroup",
         "nhs",
         {"Suddivisioni orizzontali", "Griglia", "Imposta il numero di suddivisioni orizzontali", "", ""}},
        {"iGridGroup",
         "nvs",
         {"Suddivisioni verticali", "Griglia", "Imposta il numero di suddivisioni verticali", "", ""}},
        {"iGridGroup",
         "clrh",
         {"Colore Guide orizzontali", "Griglia", "Imposta il colore delle guide orizzontali", "", ""}},
        {"iGridGroup",
         "clrv",
         {"Colore Guide verticali", "Griglia", "Imposta il colore delle guide verticali", "", ""}},
        {"iGridGroup",
         "nhq",
         {"Suddivisioni quadranti orizzontali", "Quadranti",
          "Imposta il numero di suddivisioni dei quadranti orizzontali", "", ""}},
        {"iGridGroup",
         "vvq",
         {"Suddivisioni quadranti verticali", "Quadranti",
          "Imposta il numero di suddivisioni dei quadranti verticali", "", ""}},
        {"iGridGroup",
         "clrvq",
         {"Colore quadranti orizzontali", "Quadranti", "Imposta il colore dei quadranti orizzontali", "",
          ""}},
        {"iGridGroup",
         "clrhq",
         {"Colore quadranti verticali", "Quadranti", "Imposta il colore dei quadranti verticali", "", ""}},
    };
    for (const Row& row : rows) {
        const Texts t = propertyTexts(row.className, row.property);
        // Added to each message, since the same comparison runs for every row and a failure would
        // otherwise not tell which property it concerns.
        const std::string where = std::string(row.className) + "." + row.property;
        EXPECT_EQ(t.label, row.texts.label) << where;
        EXPECT_EQ(t.category, row.texts.category) << where;
        EXPECT_EQ(t.description, row.texts.description) << where;
        // This text is compared with one fixed value for all rows, not with the row's own fourth
        // text. A row that is given another value there needs this line changed as well.
        EXPECT_EQ(t.further, "") << where;
        EXPECT_EQ(t.converter, row.texts.converter) << where;
    }
    // Pins the two spaces before the unit, which are easily lost when the label is tidied up.
    // "Passo verticale" has 15 characters, so the search must return 15; with a single space it
    // would find nothing and return npos.
    EXPECT_EQ(propertyTexts("iGridGroup", "vstep").label.find("  [m]"),
              std::string("Passo verticale").size());

    // The descriptors of the properties that exist take the texts when they register.
    osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
    // The texts of rotation were given under iTransformGroup, yet the property is asked for
    // through the class of an iGeometricGroup. The lookup therefore has to reach properties of the
    // parent class.
    const iProperty* rotation = object->getClass()->getProperty("rotation");
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->getAlias(), "Rotazione");
    EXPECT_EQ(rotation->getCategoryAlias(), "Trasformazione");
    EXPECT_EQ(rotation->getConverterClass(), "iUCVec3fRadToGrad");
    const iProperty* clr = object->getClass()->getProperty("clr");
    EXPECT_EQ(clr->getAlias(), "Colore");
    EXPECT_EQ(clr->getShortDescription(), "Colore dell'oggetto");
    // The counterpart to rotation: these properties are shown without conversion, so a converter
    // turning up on one of them would be a change in behaviour.
    for (const char* name :
         {"position", "scale", "visible", "selectable", "clr", "usecolor", "usematerial", "material"})
        EXPECT_EQ(object->getClass()->getProperty(name)->getConverterClass(), "") << name;
}

TEST(KorrinStartup, ClassAliasesAndIcons) {
    // An alias is a text for display and not a key: iBaseHandle and iPointHandle share the same
    // one, so a class cannot be found again from its alias.
    const std::pair<const char*, const char*> aliases[] = {
        {"iGridGroup", "Griglia"},
        {"iFileReferenceGroup", "Riferimento a file"},
        {"iGeometricsLayer", "Geometrie"},
        {"iGridsLayer", "Griglie"},
        {"iImagesLayer", "Immagini"},
        {"iInputPlanesLayer", "Piani di lavoro"},
        {"iInputPlane", "Piano di lavoro"},
        {"iGeometricGroup", "Geometria"},
        {"iSelectIA", "Selezione"},
        {"iSelectWindowIA", "Selezione finestra"},
        {"iRotateViewIA", "Rotazione vista"},
        {"iZoomAllIA", "Zoom tutto"},
        {"iZoomInIA", "Zoom in"},
        {"iZoomOutIA", "Zoom out"},
        {"iZoomInteractiveIA", "Zoom interattivo"},
        {"iZoomSelectedIA", "Zoom selezione"},
        {"iZoomWindowIA", "Zoom finestra"},
        {"iPanIA", "Pan"},
        {"iTranslateIA", "Sposta"},
        {"iTranslate1DIA", "Sposta lungo un asse"},
        {"iTranslate2DIA", "Sposta su un piano"},
        {"iRotateIA", "Ruota"},
        {"iScaleIA", "Scala"},
        {"iMirrorIA", "Specchia"},
        {"iGridSnap", "Snap griglia"},
        {"iPointSnap", "Snap punto"},
        {"iNearestSnap", "Snap vicino"},
        {"iIntersectionSnap", "Snap intersezione"},
        {"iCentroidSnap", "Snap centroide"},
        {"iBaseHandle", "Punto di modifica"},
        {"iPointHandle", "Punto di modifica"},
    };
    for (const auto& [className, alias] : aliases)
        EXPECT_EQ(Kestrum::getClassAlias(std::string(className)), alias) << className;

    // This is the complete list of icons, because the size of the map is compared with it at the
    // end of the test. A class given an icon of its own at start-up needs an entry here.
    const std::pair<const char*, const char*> icons[] = {
        {"iGridGroup", ":/images/grid.png"},
        {"iFileReferenceGroup", ":/images/file.png"},
        {"iTransformGroup", ":/images/transf.png"},
        {"iInputPlane", ":/images/iplane.png"},
    };
    for (const auto& [className, path] : icons) {
        EXPECT_EQ(iGetClassIcon(className).toStdString(), path) << className;
        // The pictures are the library's own resources.
        const QImage image(path);
        // A path starting with ":/" is read from the resources compiled into the program. The
        // image is null if the picture is not there or cannot be decoded, so a correct path in the
        // map is not enough to pass. A null image has no size, and the next check then fails too.
        EXPECT_FALSE(image.isNull()) << path;
        EXPECT_EQ(image.size(), QSize(32, 32)) << path;
    }
    // Finds icons given to classes that the list above does not name, which the loop cannot
    // notice.
    EXPECT_EQ(iGetClassIconsMap().size(), std::size(icons));
}

TEST(KorrinStartup, StreamHandlersConverterAndStencil) {
    // Both directions are needed for a type to survive writing and reading. The iColor4 pair is
    // the one that the viewer background test relies on when it writes its record.
    for (const char* type : {"iMapList", "iColor4"}) {
        EXPECT_NE(iStreamHandler::getReadHandler(type), nullptr) << type;
        EXPECT_NE(iStreamHandler::getWriteHandler(type), nullptr) << type;
    }
    // The refusal is the proof that start-up registered the converter: registering it a second
    // time must give false.
    EXPECT_FALSE(iUnitConverterManager::registerConverterItem("iUCVec3fRadToGrad")); // registered already
    // The vector is converted in place through the pointer. A quarter turn, about 1.5708 radians,
    // becomes 90 degrees in x; the tolerance allows for rounding in float.
    osg::Vec3f angles(3.14159265f / 2.f, 0.f, 0.f);
    EXPECT_TRUE(iUnitConverterManager::convertFrom("iUCVec3fRadToGrad", &angles));
    EXPECT_NEAR(angles.x(), 90.f, 1e-4f);
    // Checked as a lower bound, because the display settings are shared by the whole process and
    // something else may have asked for more bits.
    EXPECT_GE(osg::DisplaySettings::instance()->getMinimumNumStencilBits(), 8u);
}

// Follows the setting through its whole life: the object made at start-up, its property
// descriptor, the record written from it, and a second object that is filled from that record. The
// steps build on each other, so their order matters.
TEST(KorrinStartup, ViewerBackgroundSetting) {
    const iColor4 expected(62.f / 255.f, 74.f / 255.f, 98.f / 255.f, 1.f);
    iNodeLayer* settings = iSettingsManagerBase::getSettingsLayer();
    // The cast gives null both when no object has that name and when the object found is of
    // another class; the ASSERT below stops the test in either case.
    auto* background =
        dynamic_cast<iColor4Korrin_viewerbgview*>(settings->findObjectByName("Korrin_viewerbg"));
    ASSERT_NE(background, nullptr);
    // The current value equals the default only as long as nothing in this process has changed the
    // setting, so a test that sets the colour would have to restore it.
    EXPECT_EQ(background->get_Korrin_viewerbg(), expected);
    EXPECT_EQ(background->getDefaultValue(), expected);
    // These three lines test the expected colour itself and not the setting: they tie the
    // eight-bit steps to the fractions that are stored, for example 62 / 255 = 0.24313725.
    EXPECT_NEAR(expected.r(), 0.24313725f, 1e-7f);
    EXPECT_NEAR(expected.g(), 0.29019609f, 1e-7f);
    EXPECT_NEAR(expected.b(), 0.38431373f, 1e-7f);

    const iProperty* property = background->getClass()->getProperty("Korrin_viewerbg", false);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->getType(), "iColor4");
    EXPECT_EQ(property->getAlias(), "Colore di sfondo");
    EXPECT_EQ(property->getCategoryAlias(), "Vista grafica");
    EXPECT_EQ(property->getShortDescription(), "Colore di sfondo della vista grafica");
    EXPECT_EQ(property->getFurtherDescription(), "Colore di sfondo della vista grafica");
    EXPECT_EQ(property->getConverterClass(), "");

    // The record goes through the "iColor4" handler: four doubles.
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    // Writes the object made at start-up, whose name and colour are known, so that the bytes can
    // be checked below.
    ASSERT_TRUE(Kestrum::writeObject(background, out));

    // Further objects (as the settings reader makes them) register nothing and stay black.
    Kestrum* made = Kestrum::newClass("iColor4Korrin_viewerbgview");
    osg::ref_ptr<iColor4Korrin_viewerbgview> other = dynamic_cast<iColor4Korrin_viewerbgview*>(made);
    ASSERT_NE(other, nullptr);
    // The new object has to start out different from the stored one. Otherwise the comparisons
    // after readObject would pass even if nothing had been read.
    EXPECT_EQ(other->get_Korrin_viewerbg(), iColor4(0, 0, 0, 0));
    EXPECT_EQ(other->get_name(), "");
    iNodeList objects;
    settings->getObjectsList(settings->getObjects(), objects);
    // Counted while the second object exists: a count of one shows that creating an object by
    // class name did not add it to the settings layer.
    int backgrounds = 0;
    for (const osg::ref_ptr<osg::Node>& node : objects)
        backgrounds += dynamic_cast<iColor4Korrin_viewerbgview*>(node.get()) != nullptr;
    EXPECT_EQ(backgrounds, 1);

    // Reads from a copy of the bytes, so the written record stays as it is for the check of its
    // tail.
    std::stringbuf in(buffer.str(), std::ios::in | std::ios::binary);
    iInStream stream(&in);
    Kestrum::readObject(other.get(), stream);
    // The colour and the name must both come back, so the record has to carry the name as well as
    // the value of the setting.
    EXPECT_EQ(other->get_Korrin_viewerbg(), expected);
    EXPECT_EQ(other->get_name(), "Korrin_viewerbg");
    // The class part ends the record: the colour as four doubles.
    const std::string bytes = buffer.str();
    // Four doubles of 8 bytes make 32, so in a record of 100 bytes the tail would start at byte
    // 68. In a record shorter than 32 bytes the subtraction wraps round, substr throws
    // std::out_of_range and the test fails.
    std::stringbuf tail(bytes.substr(bytes.size() - 32), std::ios::in | std::ios::binary);
    iInStream doubles(&tail);
    // Exact comparison works because the expected colour was computed in float: a float widened to
    // double and narrowed again keeps its value. The first double read must thus give 62 / 255,
    // and the last one 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(float(doubles.readDouble()), expected[i]);
}
