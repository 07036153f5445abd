// The primitives plug-in loaded by the application's plug-in loader into a host with a ribbon
// main UI and the layer "iGeometricsLayer": the create tab, the group "Geometrici" and the
// drop-down "Primitive" with the creation tools, and every registration of the init, table by
// table.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>

#include <osg/ref_ptr>

#include <set>
#include <string>
#include <vector>

namespace {

// Checks what the plug-in's init left in the process-wide registries, by looking each entry up
// again through the framework's own query functions. The tests never call the init themselves, so
// the plug-in has to be loaded before they look anything up. The tables here repeat the plug-in's
// ids and texts, and a change there needs the same change here. Where a lookup alone says too
// little, a test creates an object by class name and inspects its scene graph, its class or the
// state its properties get in the editor. The expected texts are the Italian source texts, so
// translation must leave them unchanged.
const char* const MainUI = "dEdivoru";
const char* const TabId = "Sarnet::SarnetMainUI::iRibbonCreateTab";
const char* const GroupId = "Hestor::QuorrMainUI::iTrellmoRibbonCreateGeometrics";
const char* const ButtonId = "Tramsk::iPrimitivesToolButton";

// One creation tool as the user meets it. The tool field serves as both interactor class and
// action id, because the init passes the same string for the two.
struct ToolRow {
    const char* tool;
    const char* text;
    const char* description;
    const char* icon;
};
// The order counts: the rows are compared by index with the actions of the button, which the init
// adds in the order of its own tool table.
const ToolRow Tools[] = {
    {"iCreatePointIA", "Punto", "Crea un punto", ":/images/point.png"},
    {"iCreateLineIA", "Linea", "Crea una linea", ":/images/line.png"},
    {"iCreatePolygonIA", "Polilinea", "Crea una polilinea", ":/images/polygon.png"},
    {"iCreateCircleIA", "Cerchio", "Crea un cerchio", ":/images/circle.png"},
    {"iCreateEllipseIA", "Ellisse", "Crea un'ellisse", ":/images/ellipse.png"},
    {"iCreateCurveIA", "Curva", "Crea una curva", ":/images/curve.png"},
    {"iCreateRectangleIA", "Rettangolo", "Crea un rettangolo", ":/images/rectangle.png"},
    {"iCreateArcIA", "Arco", "Crea un arco", ":/images/arc.png"},
    {"iCreateNGonsIA", "Poligono", "Crea un poligono", ":/images/ngons.png"},
};

// Walks from tab to group to widget, since each lookup needs the index found before it. The result
// is null when the widget is missing or is not a QToolButton, so the caller has to check it.
QToolButton* primitivesButton() {
    const int tab = Sarnet::findRibbonTab(MainUI, TabId);
    const int group = Sarnet::findRibbon(MainUI, tab, GroupId);
    return qobject_cast<QToolButton*>(Sarnet::findRibbonWidget(MainUI, tab, group, ButtonId));
}

// Collects the renderers exactly two levels below the object: its children that are groups, then
// their children that are renderers. The update is forced first so that the walk sees current
// geometry. The pointers returned own nothing, so the caller must keep the object alive while
// using them.
std::vector<iGeometryRenderer*> renderersOf(iGeometricGroup* object) {
    object->forceGeometryUpdate();
    std::vector<iGeometryRenderer*> out;
    for (unsigned int i = 0; i < object->getNumChildren(); ++i)
        if (osg::Group* container = object->getChild(i)->asGroup())
            for (unsigned int j = 0; j < container->getNumChildren(); ++j)
                if (auto* renderer = dynamic_cast<iGeometryRenderer*>(container->getChild(j)))
                    out.push_back(renderer);
    return out;
}

} // namespace

TEST(TramskInit, SucceedsInTheLoaderAndTellsWhatItIs) {
    // The whole log is compared, so an additional entry or a different order fails as well as a
    // false result.
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libTramsk.so", "end libTramsk.so true"}));
    iPluginInfo info;
    ASSERT_TRUE(iApplication::getPluginInfoByName("libTramsk.so", info));
    EXPECT_EQ(info.name, "Primitive geometriche");
    EXPECT_EQ(info.version, "11.1.0");
    EXPECT_EQ(info.description, "Disegno di primitive geometriche");
}

TEST(TramskInit, OneCreateTabOneGroupAndTheDropDownWithTheTools) {
    const PluginRibbon ribbon = pluginRibbon();
    // The init looks for the tab and the group by id and adds them only if the search gives -1. A
    // count of one therefore holds whether they were found or added, and a duplicate would make it
    // two.
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.tabTitle, "&Crea");
    EXPECT_EQ(ribbon.groupTitle, "Geometrici");

    QToolButton* button = primitivesButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Primitive");
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // The icon of the polyline class.
    EXPECT_EQ(iGetClassIcon("iPolygonGroup"), ":/images/polygon.png");
    EXPECT_FALSE(button->icon().isNull());

    const QList<QAction*> actions = button->actions();
    ASSERT_EQ(std::size(Tools), 9u);
    // This must stop the test on a mismatch, because the loop indexes Tools by action position and
    // a tenth action would read past the array. It also catches a tool whose action came back
    // null, which the init leaves off the button.
    ASSERT_EQ(actions.size(), int(std::size(Tools)));
    for (int i = 0; i < actions.size(); ++i) {
        const ToolRow& row = Tools[i];
        SCOPED_TRACE(row.tool);
        QAction* action = actions[i];
        // The button must hold the very action registered under the tool's id, not a second one
        // with equal texts.
        EXPECT_EQ(action, Sarnet::getAction(row.tool));
        EXPECT_EQ(action->text(), row.text);
        EXPECT_EQ(action->statusTip(), row.description);
        // Only containment is asked of the tool tip, which leaves its layout and any further text
        // open.
        EXPECT_TRUE(action->toolTip().contains(row.text)) << action->toolTip().toStdString();
        EXPECT_TRUE(action->toolTip().contains(row.description)) << action->toolTip().toStdString();
        EXPECT_EQ(action->property("interactorClass").toString(), row.tool);
        EXPECT_TRUE(action->shortcut().isEmpty());
        // A QIcon made from a file name is not null even if the file cannot be read, so a pixmap
        // is requested to prove that the image loads.
        EXPECT_FALSE(action->icon().pixmap(32, 32).isNull());
        // The alias of a tool class is its description, not its short text: "Crea un punto" for
        // iCreatePointIA, where the button shows "Punto".
        EXPECT_EQ(Kestrum::getClassAlias(std::string(row.tool)), row.description);
    }
}

TEST(TramskInit, RegistersPanelsRenderersAliasesAndIcons) {
    // Panels: the bindings stand, so a second one is refused.
    const std::pair<const char*, const char*> panels[] = {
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
    for (const auto& [tool, panel] : panels) {
        std::string bound;
        // The name in bound means something only after a successful lookup, hence ASSERT before
        // the comparison.
        ASSERT_TRUE(iControlBarManager::getInteractorItemClass(tool, bound)) << tool;
        EXPECT_EQ(bound, panel);
    }
    // Joins by group class what the init keeps in three tables: renderer and alias, class icon,
    // and plural heading.
    struct RendererRow {
        const char* group;
        const char* renderer;
        const char* alias;
        const char* icon;
        const char* heading;
    };
    const RendererRow renderers[] = {
        {"iPointGroup", "iPointGroupRenderer", "Punto", ":/images/point.png", "Punti"},
        {"iLineGroup", "iLineGroupRenderer", "Linea", ":/images/line.png", "Linee"},
        {"iPolygonGroup", "iPolygonGroupRenderer", "Polilinea", ":/images/polygon.png", "Polilinee"},
        {"iCircleGroup", "iCircleGroupRenderer", "Cerchio", ":/images/circle.png", "Cerchi"},
        {"iEllipseGroup", "iEllipseGroupRenderer", "Ellisse", ":/images/ellipse.png", "Ellissi"},
        {"iCurveGroup", "iCurveGroupRenderer", "Curva", ":/images/curve.png", "Curve"},
        {"iRectangleGroup", "iRectangleGroupRenderer", "Rettangolo", ":/images/rectangle.png", "Rettangoli"},
        {"iArcGroup", "iArcGroupRenderer", "Arco", ":/images/arc.png", "Archi"},
        {"iNGonsGroup", "iNGonsGroupRenderer", "Poligono", ":/images/ngons.png", "Poligoni"},
    };
    ASSERT_EQ(std::size(renderers), 9u);
    for (const RendererRow& row : renderers) {
        SCOPED_TRACE(row.group);
        // Offering the same pair again must be refused, which shows that the init has already
        // registered it. It comes before the object is created, so a repeat that was wrongly
        // accepted could also show in the renderer count below.
        EXPECT_FALSE(iGeometryRendererManager::registerGeometricRenderer(row.group, row.renderer, 1));
        osg::ref_ptr<iGeometricGroup> object = Kestrum::create<iGeometricGroup>(row.group);
        ASSERT_TRUE(object.valid());
        const auto drawn = renderersOf(object.get());
        // Exactly one renderer is required, and the checks that follow read drawn[0], so an empty
        // list has to end the test here.
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_STREQ(drawn[0]->getClassName(), row.renderer);
        // This is the mask given at registration, carried over to the renderer node.
        EXPECT_EQ(drawn[0]->getNodeMask(), 1u);
        EXPECT_EQ(Kestrum::getClassAlias(std::string(row.renderer)), row.alias);
        EXPECT_EQ(Kestrum::getClassAlias(std::string(row.group)), row.alias);
        EXPECT_EQ(iGetClassIcon(row.group), row.icon);
        EXPECT_EQ(iGetVirtualItemMap().value(row.group), row.heading);
        // Every primitive class gets the geometric-object panel.
        std::string panel;
        ASSERT_TRUE(iControlBarManager::getObjectItemClass(row.group, panel));
        EXPECT_EQ(panel, "iGeometricGroupControlBarItem");
    }
    // The base class is expected to have a panel of its own, since the init binds the whole class
    // family of iPrimitiveGroup. Only the presence of a binding is checked here.
    std::string basePanel;
    EXPECT_TRUE(iControlBarManager::getObjectItemClass("iPrimitiveGroup", basePanel));
    // The comparisons above match only the path text; rendering each path shows that the image
    // behind it can be loaded.
    for (const RendererRow& row : renderers)
        EXPECT_FALSE(QIcon(row.icon).pixmap(32, 32).isNull()) << row.icon;

    // The six handlers: bound (the polyline's also to the curve), named and with their icons;
    // the point and the regular polygon have none.
    std::vector<std::string> handlers;
    EXPECT_FALSE(iGeometryHandlerManager::getHandlerClasses("iNGonsGroup", handlers));
    EXPECT_FALSE(iGeometryHandlerManager::getHandlerClasses("iPointGroup", handlers));
    // Seven rows cover six handlers, because iPolygonGroupHandler serves both the polyline and the
    // curve. The init's tables give handlers their names and icons only, so the group bindings
    // checked here do not come from those tables.
    const struct {
        const char* group;
        const char* handler;
        const char* name;
        const char* icon;
    } handlerRows[] = {
        {"iPolygonGroup", "iPolygonGroupHandler", "Vertici", ":/images/polygon.png"},
        {"iCurveGroup", "iPolygonGroupHandler", "Vertici", ":/images/polygon.png"},
        {"iLineGroup", "iLineGroupHandler", "Vertici", ":/images/line.png"},
        {"iCircleGroup", "iCircleGroupHandler", "Raggio", ":/images/circle.png"},
        {"iEllipseGroup", "iEllipseGroupHandler", "Semiassi", ":/images/ellipse.png"},
        {"iArcGroup", "iArcGroupHandler", "Estremi", ":/images/arc.png"},
        {"iRectangleGroup", "iRectangleGroupHandler", "Dimensioni", ":/images/rectangle.png"},
    };
    for (const auto& row : handlerRows) {
        ASSERT_TRUE(iGeometryHandlerManager::getHandlerClasses(row.group, handlers)) << row.group;
        // The vector is reused from row to row, so the lookup has to replace its contents. If it
        // appended, the second row would already hold two names and fail.
        EXPECT_EQ(handlers, std::vector<std::string>{row.handler}) << row.group;
        EXPECT_EQ(Kestrum::getClassAlias(std::string(row.handler)), row.name);
        EXPECT_EQ(iGetClassIcon(row.handler), row.icon);
    }
}

TEST(TramskInit, LabelsTheGeometryRowsOfEveryPrimitive) {
    // The category is "Geometria" in all rows and so has no column. Units stand in the label only:
    // the radius is labelled "Raggio [m]" but described as "Raggio".
    const struct {
        const char* cls;
        const char* property;
        const char* label;
        const char* description;
    } rows[] = {
        {"iPolygonGroup", "closed", "Chiusa", "Chiude la primitiva"},
        {"iCircleGroup", "radius", "Raggio [m]", "Raggio"},
        {"iEllipseGroup", "semiaxis1", "Semiasse 1 [m]", "Semiasse 1"},
        {"iEllipseGroup", "semiaxis2", "Semiasse 2 [m]", "Semiasse 2"},
        {"iCurveGroup", "interpolated", "Interpolante",
         "Se attivo effettua l'interpolazione per i punti di controllo, altrimenti ne esegue "
         "l'approssimazione"},
        {"iRectangleGroup", "base", "Base [m]", "Base"},
        {"iRectangleGroup", "height", "Altezza [m]", "Altezza"},
        {"iArcGroup", "radius", "Raggio [m]", "Raggio"},
        {"iArcGroup", "startangle", "Angolo iniziale [Gradi]", "Angolo iniziale"},
        {"iArcGroup", "endangle", "Angolo finale [Gradi]", "Angolo finale"},
        {"iNGonsGroup", "nsegs", "Numero di lati", "Numero di lati del poligono"},
    };
    ASSERT_EQ(std::size(rows), 11u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.property);
        osg::ref_ptr<iGeometricGroup> object = Kestrum::create<iGeometricGroup>(row.cls);
        ASSERT_TRUE(object.valid());
        // The texts belong to the property of the class, not to the object, which is created only
        // to reach its class.
        iProperty* property = object->getClass()->getProperty(row.property, true);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->getAlias(), row.label);
        EXPECT_EQ(property->getShortDescription(), row.description);
        EXPECT_EQ(property->getCategoryAlias(), "Geometria");
    }
}

TEST(TramskInit, TheLineCallbackHidesTheEndPointsInThePropertyGrid) {
    osg::ref_ptr<iGeometricGroup> line = Kestrum::create<iGeometricGroup>("iLineGroup");
    ASSERT_TRUE(line.valid());
    iClass* cls = line->getClass();
    // The raw pointer stays valid because line holds a reference until the end of the test.
    const std::vector<Kestrum*> targets{line.get()};
    // Only the lowest bit of the state is tested for the end points, so other bits may be set as
    // well.
    for (const char* name : {"p1", "p2"})
        EXPECT_EQ(iPropertyEditor::processPropertyState(cls, cls->getProperty(name, true), targets) & 1u, 1u)
            << name;
    // The counterpart of the loop above: these properties must have no state bit at all, so a
    // callback that hid every row of the line would fail here.
    for (const char* name : {"position", "rotation", "clr"})
        EXPECT_EQ(iPropertyEditor::processPropertyState(cls, cls->getProperty(name, true), targets), 0u)
            << name;
}
