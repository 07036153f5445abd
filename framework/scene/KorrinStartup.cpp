// What the library does when it is loaded: after every class of the library has registered
// (this file is the last source of the library, so its initialiser runs after all the others),
// it binds the framework's text domain, installs the stream handlers of the property value types,
// registers the angle converter, asks for a stencil buffer, makes the viewer background setting,
// and gives the class registry the display texts of the framework's own properties, the class
// aliases shown to the user, the class icons and the renderers of the library's own classes.
// Texts pass through the translation layer here, so the registry holds the texts of the language
// active at load. Nothing here reports failure: a refused entry is simply dropped.

#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iColor4Korrin_viewerbgview.h"
#include "framework/scene/document/iPropertyTypes.h"
#include "framework/scene/document/iUnitConverter.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "translation/Lingwe.h"

#include <osg/DisplaySettings>

#include <string>

namespace {

struct PropertyText {
    const char* className;
    const char* property;
    const char* label;
    const char* category;
    const char* description;
    const char* converter;
};

// Display texts of the geometric object's and the transform's properties.
const PropertyText objectTexts[] = {
    {"iGeometricGroup", "visible", "Visibile", "Stato", "Visualizza/Nasconde l'oggetto", ""},
    {"iGeometricGroup", "selectable", "Selezionabile", "Stato",
     "Rende selezionabile/non selezionabile l'oggetto", ""},
    {"iGeometricGroup", "deletable", "Eliminabile", "Stato", "", ""},
    {"iGeometricGroup", "renderingtype", "Visualizzazione", "Rendering", "", ""},
    {"iGeometricGroup", "rendererstate", "Visualizza", "Visualizzazione", "", ""},
    {"iGeometricGroup", "clr", "Colore", "Rendering", "Colore dell'oggetto", ""},
    {"iGeometricGroup", "usecolor", "Usa colore", "Rendering", "Usa colore dell'oggetto", ""},
    {"iGeometricGroup", "usematerial", "Usa shader", "Rendering", "Usa shader", ""},
    {"iGeometricGroup", "material", "Shader", "Rendering", "Shader da usare per il rendering", ""},
    {"iTransformGroup", "position", "Posizione", "Trasformazione", "", ""},
    {"iTransformGroup", "rotation", "Rotazione", "Trasformazione", "", "iUCVec3fRadToGrad"},
    {"iTransformGroup", "scale", "Scala", "Trasformazione", "", ""},
};

// Display texts of the file reference's and the grid's properties.
const PropertyText referenceAndGridTexts[] = {
    {"iFileReferenceGroup", "filename", "File", "Generale", "Percorso del file da importare", ""},
    {"iFileReferenceGroup", "movetoorig", "Sposta all'origine", "Generale",
     "Sposta la geometria all'origine del sistema di riferimento locale", ""},
    {"iFileReferenceGroup", "scaleunit", "Unita' di misura nativa", "Generale",
     "Unita' di misura nativa della geometria importata", ""},
    {"iGridGroup", "planevisible", "Visualizza sfondo", "Griglia", "Visualizza il piano della griglia", ""},
    {"iGridGroup", "gridvisible", "Visualizza guide", "Griglia", "Visualizza le linee guida della griglia",
     ""},
    {"iGridGroup", "axisvisible", "Visualizza assi", "Griglia", "Visualizza gli assi centrali della griglia",
     ""},
    {"iGridGroup", "bg", "Colore sfondo", "Griglia", "Imposta il colore dello sfondo", ""},
    {"iGridGroup", "hstep", "Passo orizzontale [m]", "Griglia", "Imposta il passo orizzontale", ""},
    {"iGridGroup", "vstep", "Passo verticale  [m]", "Griglia", "Imposta il passo verticale", ""},
    {"iGridGroup", "nhs", "Suddivisioni orizzontali", "Griglia",
     "Imposta il numero di suddivisioni orizzontali", ""},
    {"iGridGroup", "nvs", "Suddivisioni verticali", "Griglia", "Imposta il numero di suddivisioni verticali",
     ""},
    {"iGridGroup", "clrh", "Colore Guide orizzontali", "Griglia", "Imposta il colore delle guide orizzontali",
     ""},
    {"iGridGroup", "clrv", "Colore Guide verticali", "Griglia", "Imposta il colore delle guide verticali",
     ""},
    {"iGridGroup", "nhq", "Suddivisioni quadranti orizzontali", "Quadranti",
     "Imposta il numero di suddivisioni dei quadranti orizzontali", ""},
    {"iGridGroup", "vvq", "Suddivisioni quadranti verticali", "Quadranti",
     "Imposta il numero di suddivisioni dei quadranti verticali", ""},
    {"iGridGroup", "clrvq", "Colore quadranti orizzontali", "Quadranti",
     "Imposta il colore dei quadranti orizzontali", ""},
    {"iGridGroup", "clrhq", "Colore quadranti verticali", "Quadranti",
     "Imposta il colore dei quadranti verticali", ""},
};

struct ClassAlias {
    const char* className;
    const char* alias;
};

// Aliases of the layers, the input planes, the geometric object, the navigation tools, the
// transform tools (their undo steps carry these names), the snaps and the edit handles (a
// selected handle's grid is headed with it); the input plane's icon is set right after its alias.
const ClassAlias aliases[] = {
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

// Label, category and description are translated (an empty description stays empty); the
// converter class name is not.
template <std::size_t N> void setPropertyTexts(const PropertyText (&rows)[N]) {
    for (const PropertyText& row : rows)
        Kestrum::setPropertyInfo(row.className, row.property, iTranslate(row.label), iTranslate(row.category),
                                 iTranslate(row.description), "", row.converter);
}

void setAlias(const char* className, const char* alias) {
    Kestrum::setClassAlias(className, iTranslate(alias));
}

void startLibrary() {
    iBindLocale("Vorlak");
    Korrin_initDefaultTypesIOHandler();
    iUnitConverterManager::registerConverterItem("iUCVec3fRadToGrad");
    osg::DisplaySettings::instance()->setMinimumNumStencilBits(8);

    // The one viewer background setting; the settings layer holds it from here on.
    osg::ref_ptr<iColor4Korrin_viewerbgview> background = new iColor4Korrin_viewerbgview;

    setPropertyTexts(objectTexts);
    iAddClassIcon("iGridGroup", ":/images/grid.png");
    setAlias("iGridGroup", "Griglia");
    iAddClassIcon("iFileReferenceGroup", ":/images/file.png");
    setAlias("iFileReferenceGroup", "Riferimento a file");
    iAddClassIcon("iTransformGroup", ":/images/transf.png");
    setPropertyTexts(referenceAndGridTexts);

    iGeometryRendererManager::registerGeometricRenderer("iFileReferenceGroup", "iFileReferenceGroupRenderer",
                                                        1);
    iGeometryRendererManager::registerGeometricRenderer("iPointHandle", "iPointHandleRenderer", 1);

    for (const ClassAlias& entry : aliases) {
        setAlias(entry.className, entry.alias);
        if (std::string(entry.className) == "iInputPlane")
            iAddClassIcon("iInputPlane", ":/images/iplane.png");
    }
}

// Runs once, when the library is loaded.
struct LibraryStartup {
    LibraryStartup() { startLibrary(); }
};
const LibraryStartup g_startup;

} // namespace
