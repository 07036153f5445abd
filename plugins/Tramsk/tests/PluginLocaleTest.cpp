// The primitives plug-in in a language with a catalogue of its text domain: the labels,
// categories and descriptions of the translated property rows come from the catalogue; the
// rows of the ellipse, the curve and the rectangle keep their Italian texts.

#include "plugins/tests/PluginHost.h"

#include "framework/scene/document/iGeometricGroup.h"

#include <gtest/gtest.h>

#include <osg/ref_ptr>

TEST(TramskLocale, TranslatesAllButTheEllipseCurveAndRectangleRows) {
    const struct {
        const char* cls;
        const char* property;
        const char* label;
        const char* category;
        const char* description;
    } rows[] = {
        {"iPolygonGroup", "closed", "Closed", "Geometry", "Closes the primitive"},
        {"iCircleGroup", "radius", "Radius [m]", "Geometry", "Radius"},
        {"iEllipseGroup", "semiaxis1", "Semiasse 1 [m]", "Geometria", "Semiasse 1"},
        {"iEllipseGroup", "semiaxis2", "Semiasse 2 [m]", "Geometria", "Semiasse 2"},
        {"iCurveGroup", "interpolated", "Interpolante", "Geometria",
         "Se attivo effettua l'interpolazione per i punti di controllo, altrimenti ne esegue "
         "l'approssimazione"},
        {"iRectangleGroup", "base", "Base [m]", "Geometria", "Base"},
        {"iRectangleGroup", "height", "Altezza [m]", "Geometria", "Altezza"},
        {"iArcGroup", "radius", "Radius [m]", "Geometry", "Radius"},
        {"iArcGroup", "startangle", "Start angle [Degrees]", "Geometry", "Start angle"},
        {"iArcGroup", "endangle", "End angle [Degrees]", "Geometry", "End angle"},
        {"iNGonsGroup", "nsegs", "Number of sides", "Geometry", "Number of sides of the polygon"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.cls) + "::" + row.property);
        osg::ref_ptr<iGeometricGroup> object = Kestrum::create<iGeometricGroup>(row.cls);
        ASSERT_TRUE(object.valid());
        iProperty* property = object->getClass()->getProperty(row.property, true);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->getAlias(), row.label);
        EXPECT_EQ(property->getCategoryAlias(), row.category);
        EXPECT_EQ(property->getShortDescription(), row.description);
    }
    // The catalogue is the one in use: the translated aliases of the classes follow it too.
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iCircleGroup")), "Circle");
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iNGonsGroupRenderer")), "Polygon");
}
