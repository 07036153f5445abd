// The primitives ribbon plug-in: it puts the CAD primitives of the library Tobrek into the user
// interface. Its init calls Tobrek_init, adds the drop-down "Primitive" with the creation tools
// to the group "Geometrici" of the create tab, and registers by class name the tools' panels,
// the renderers, class icons, aliases, plural headings, property labels, the line's
// property-editor callback, the object panel of every primitive class and the names and icons
// of the edit handlers. It keeps no state: every effect is an entry in a process-wide registry.
// The results of the registrations are not looked at; the init always succeeds.
//
// Every id and text it uses stands in the tables below, in the order of the init sequence.

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "platform/kestrum/Kestrum.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QAction>
#include <QIcon>
#include <QString>
#include <QToolButton>

#include <array>
#include <set>
#include <string>

namespace {

// ---- identifiers ----------------------------------------------------------------------------
const char* const MainUI = "dEdivoru";
const char* const CreateTabId = "Sarnet::SarnetMainUI::iRibbonCreateTab";
const char* const CreateTabTitle = "&Crea";
const char* const GroupId = "Hestor::QuorrMainUI::iTrellmoRibbonCreateGeometrics";
const char* const GroupTitle = "Geometrici";
const char* const ButtonId = "Tramsk::iPrimitivesToolButton";
const char* const ButtonText = "Primitive";
const char* const ButtonIconClass = "iPolygonGroup";

// ---- class icons, in this order ----------------------------------------------------------------
struct ClassIcon {
    const char* className;
    const char* icon;
};
const ClassIcon ClassIcons[] = {
    {"iPointGroup", ":/images/point.png"},         {"iLineGroup", ":/images/line.png"},
    {"iPolygonGroup", ":/images/polygon.png"},     {"iCircleGroup", ":/images/circle.png"},
    {"iEllipseGroup", ":/images/ellipse.png"},     {"iCurveGroup", ":/images/curve.png"},
    {"iRectangleGroup", ":/images/rectangle.png"}, {"iArcGroup", ":/images/arc.png"},
    {"iNGonsGroup", ":/images/ngons.png"},
};

// ---- plural headings of the virtual root items (translated) ------------------------------------
struct Heading {
    const char* className;
    const char* heading;
};
const Heading Headings[] = {
    {"iPointGroup", "Punti"},          {"iLineGroup", "Linee"},      {"iPolygonGroup", "Polilinee"},
    {"iCircleGroup", "Cerchi"},        {"iEllipseGroup", "Ellissi"}, {"iCurveGroup", "Curve"},
    {"iRectangleGroup", "Rettangoli"}, {"iArcGroup", "Archi"},       {"iNGonsGroup", "Poligoni"},
};

// ---- creation tools: interactor class (= action id), text, description, icon of -------------
struct Tool {
    const char* interactorClass;
    const char* text;
    const char* description;
    const char* iconClass;
};
const Tool Tools[] = {
    {"iCreatePointIA", "Punto", "Crea un punto", "iPointGroup"},
    {"iCreateLineIA", "Linea", "Crea una linea", "iLineGroup"},
    {"iCreatePolygonIA", "Polilinea", "Crea una polilinea", "iPolygonGroup"},
    {"iCreateCircleIA", "Cerchio", "Crea un cerchio", "iCircleGroup"},
    {"iCreateEllipseIA", "Ellisse", "Crea un'ellisse", "iEllipseGroup"},
    {"iCreateCurveIA", "Curva", "Crea una curva", "iCurveGroup"},
    {"iCreateRectangleIA", "Rettangolo", "Crea un rettangolo", "iRectangleGroup"},
    {"iCreateArcIA", "Arco", "Crea un arco", "iArcGroup"},
    {"iCreateNGonsIA", "Poligono", "Crea un poligono", "iNGonsGroup"},
};

// ---- tool panels, in this order -------------------------------------------------------------
struct Panel {
    const char* interactorClass;
    const char* panelClass;
};
const Panel Panels[] = {
    {"iCreateLineIA", "iCreateLineIAControlBarItem"},
    {"iCreatePointIA", "iCreatePointIAControlBarItem"},
    {"iCreatePolygonIA", "iCreatePolygonIAControlBarItem"},
    {"iCreateCircleIA", "iCreateCircleIAControlBarItem"},
    {"iCreateEllipseIA", "iCreateEllipseIAControlBarItem"},
    {"iCreateCurveIA", "iCreateCurveIAControlBarItem"},
    {"iCreateRectangleIA", "iCreateRectangleIAControlBarItem"},
    {"iCreateArcIA", "iCreateArcIAControlBarItem"},
    {"iCreateNGonsIA", "iCreateNGonsIAControlBarItem"},
};

// ---- renderers (mask 1) and the alias of renderer and group (translated) -----------------------
struct Renderer {
    const char* groupClass;
    const char* rendererClass;
    const char* alias;
};
const Renderer Renderers[] = {
    {"iPointGroup", "iPointGroupRenderer", "Punto"},
    {"iLineGroup", "iLineGroupRenderer", "Linea"},
    {"iPolygonGroup", "iPolygonGroupRenderer", "Polilinea"},
    {"iCircleGroup", "iCircleGroupRenderer", "Cerchio"},
    {"iEllipseGroup", "iEllipseGroupRenderer", "Ellisse"},
    {"iCurveGroup", "iCurveGroupRenderer", "Curva"},
    {"iRectangleGroup", "iRectangleGroupRenderer", "Rettangolo"},
    {"iArcGroup", "iArcGroupRenderer", "Arco"},
    {"iNGonsGroup", "iNGonsGroupRenderer", "Poligono"},
};
const int RenderMask = 1;

// ---- property information: class, property, label, category, description, translated ---------
struct PropertyInfo {
    const char* className;
    const char* property;
    const char* label;
    const char* category;
    const char* description;
    bool translated;
};
// The point and the line have no property rows of their own (the line's end points are hidden).
// The ellipse, curve and rectangle rows are stored as written, in every language.
const PropertyInfo PropertyInfos[] = {
    {"iPolygonGroup", "closed", "Chiusa", "Geometria", "Chiude la primitiva", true},
    {"iCircleGroup", "radius", "Raggio [m]", "Geometria", "Raggio", true},
    {"iEllipseGroup", "semiaxis1", "Semiasse 1 [m]", "Geometria", "Semiasse 1", false},
    {"iEllipseGroup", "semiaxis2", "Semiasse 2 [m]", "Geometria", "Semiasse 2", false},
    {"iCurveGroup", "interpolated", "Interpolante", "Geometria",
     "Se attivo effettua l'interpolazione per i punti di controllo, altrimenti ne esegue l'approssimazione",
     false},
    {"iRectangleGroup", "base", "Base [m]", "Geometria", "Base", false},
    {"iRectangleGroup", "height", "Altezza [m]", "Geometria", "Altezza", false},
    {"iArcGroup", "radius", "Raggio [m]", "Geometria", "Raggio", true},
    {"iArcGroup", "startangle", "Angolo iniziale [Gradi]", "Geometria", "Angolo iniziale", true},
    {"iArcGroup", "endangle", "Angolo finale [Gradi]", "Geometria", "Angolo finale", true},
    {"iNGonsGroup", "nsegs", "Numero di lati", "Geometria", "Numero di lati del poligono", true},
};

// ---- the line's property-editor callback -------------------------------------------------------
const char* const CallbackClass = "iLineGroup";
const char* const Callback = "iPropertyEditorLineGCb";

// ---- object panel of every primitive class -----------------------------------------------------
const char* const PrimitiveBase = "iPrimitiveGroup";
const char* const ObjectPanel = "iGeometricGroupControlBarItem";

// ---- edit handlers: names (translated), then icons -------------------------------------------
const Heading HandlerNames[] = {
    {"iPolygonGroupHandler", "Vertici"}, {"iLineGroupHandler", "Vertici"},
    {"iCircleGroupHandler", "Raggio"},   {"iEllipseGroupHandler", "Semiassi"},
    {"iArcGroupHandler", "Estremi"},     {"iRectangleGroupHandler", "Dimensioni"},
};
const ClassIcon HandlerIcons[] = {
    {"iPolygonGroupHandler", ":/images/polygon.png"}, {"iLineGroupHandler", ":/images/line.png"},
    {"iCircleGroupHandler", ":/images/circle.png"},   {"iEllipseGroupHandler", ":/images/ellipse.png"},
    {"iArcGroupHandler", ":/images/arc.png"},         {"iRectangleGroupHandler", ":/images/rectangle.png"},
};

// ---- plug-in information -----------------------------------------------------------------------
const char* const PluginName = "Primitive geometriche";
const char* const PluginVersion = "11.1.0";
const char* const PluginDescription = "Disegno di primitive geometriche";
const char* const PluginCompany = "Tovask";
const char* const PluginWebAddress = "http://www.tovask.example";
const char* const TextDomain = "Vorlak";

using lingwe::tr8;

QToolButton* primitivesButton(int tab, int group) {
    auto* button = qobject_cast<QToolButton*>(Sarnet::findRibbonWidget(MainUI, tab, group, ButtonId));
    if (button)
        return button;
    button = new QToolButton;
    button->setText(tr8(ButtonText));
    button->setIcon(QIcon(iGetClassIcon(ButtonIconClass)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    // The group owns the button once it holds it; a button placed nowhere lives as long as the
    // process, as the actions on it do.
    (void)Sarnet::insertRibbonWidget(MainUI, tab, group, button, ButtonId, 0, 0);
    return button;
}

} // namespace

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    iBindLocale(TextDomain);
    return true;
}

IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    Tobrek_init();

    int tab = Sarnet::findRibbonTab(MainUI, CreateTabId);
    if (tab == -1)
        tab = Sarnet::addRibbonTab(MainUI, tr8(CreateTabTitle), CreateTabId, QIcon());
    int group = Sarnet::findRibbon(MainUI, tab, GroupId);
    if (group == -1)
        group = Sarnet::addRibbon(MainUI, tab, tr8(GroupTitle), GroupId);

    for (const ClassIcon& row : ClassIcons)
        iAddClassIcon(row.className, row.icon);
    for (const Heading& row : Headings)
        iAddVirtualRootItemClass(row.className, tr8(row.heading));

    QToolButton* button = primitivesButton(tab, group);
    for (const Tool& row : Tools) {
        const QString description = tr8(row.description);
        QAction* action =
            Sarnet::addInteractorAction(row.interactorClass, row.interactorClass, tr8(row.text), description,
                                        iGetClassIcon(row.iconClass), description, QString(), QString());
        if (action)
            button->addAction(action);
        Kestrum::setClassAlias(row.interactorClass, iTranslate(row.description));
    }

    for (const Panel& row : Panels)
        iControlBarManager::registerInteractorItemClass(row.interactorClass, row.panelClass);
    for (const Renderer& row : Renderers)
        iGeometryRendererManager::registerGeometricRenderer(row.groupClass, row.rendererClass, RenderMask);
    for (const Renderer& row : Renderers)
        Kestrum::setClassAlias(row.rendererClass, iTranslate(row.alias));
    for (const Renderer& row : Renderers)
        Kestrum::setClassAlias(row.groupClass, iTranslate(row.alias));

    for (const PropertyInfo& row : PropertyInfos) {
        auto text = [&row](const char* t) { return std::string(row.translated ? iTranslate(t) : t); };
        Kestrum::setPropertyInfo(row.className, row.property, text(row.label), text(row.category),
                                 text(row.description), "", "");
    }

    iPropertyEditor::registerPropertyEditorCallback(CallbackClass, Callback);

    const iClassNameSet primitives = korrin::classFamily(PrimitiveBase);
    if (!primitives.empty())
        for (const std::string& name : primitives)
            iControlBarManager::registerObjectItemClass(name.c_str(), ObjectPanel);

    for (const Heading& row : HandlerNames)
        Kestrum::setClassAlias(row.className, iTranslate(row.heading));
    for (const ClassIcon& row : HandlerIcons)
        iAddClassIcon(row.className, row.icon);
    return true;
}

IPLUGIN_ENTRY_POINT void iPluginFree() {}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    if (!info)
        return;
    info->name = iTranslate(PluginName);
    info->version = PluginVersion;
    info->description = iTranslate(PluginDescription);
    info->company = PluginCompany;
    info->webAddress = PluginWebAddress;
}

} // extern "C"
