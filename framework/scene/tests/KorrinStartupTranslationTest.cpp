// The library's start-up with a catalogue of its text domain: this executable has an Italian
// catalogue of "Vorlak" in its own locale folder and runs with LANGUAGE=it, so the texts the
// registry holds are the translations of the source texts that the catalogue has.

#include "framework/scene/document/iColor4Korrin_viewerbgview.h"
#include "framework/scene/document/iTransformGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Texts {
    std::string label, category, description, further, converter;
};

Texts propertyTexts(const char* className, const char* property) {
    Texts t;
    EXPECT_TRUE(Kestrum::getPropertyInfo(className, property, t.label, t.category, t.description, t.further,
                                         t.converter))
        << className << "." << property;
    return t;
}

} // namespace

TEST(KorrinStartupTranslated, RegistryHoldsTheTranslatedTexts) {
    const Texts vstep = propertyTexts("iGridGroup", "vstep");
    EXPECT_EQ(vstep.label, "Vertical step  [m]");
    EXPECT_EQ(vstep.category, "Grid");
    EXPECT_EQ(vstep.description, "Sets the vertical step");

    // A text the catalogue does not have stays the source text.
    EXPECT_EQ(propertyTexts("iGridGroup", "hstep").label, "Passo orizzontale [m]");

    // The converter's class name is not translated.
    const Texts rotation = propertyTexts("iTransformGroup", "rotation");
    EXPECT_EQ(rotation.category, "Transform");
    EXPECT_EQ(rotation.converter, "iUCVec3fRadToGrad");

    EXPECT_EQ(Kestrum::getClassAlias(std::string("iGeometricsLayer")), "Geometries");
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iGridGroup")), "Grid");
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iImagesLayer")), "Immagini");

    EXPECT_EQ(propertyTexts("iColor4Korrin_viewerbgview", "Korrin_viewerbg").label, "Background colour");

    // The descriptor of a property takes the texts when it registers.
    osg::ref_ptr<iTransformGroup> object = new iTransformGroup;
    EXPECT_EQ(object->getClass()->getProperty("rotation")->getCategoryAlias(), "Transform");
}
