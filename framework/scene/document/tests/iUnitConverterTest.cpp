/*
 * Exercises the library's shared tables: class names mapped to icon paths or labels, and unit
 * converters that are looked up by name and change a value in place. The tables outlive a single
 * test, so entries made by one test are still there for the next in the same process. Some checks
 * therefore need a name that nothing has used before, while others must hold whether or not it is
 * registered.
 */
#include "framework/scene/document/iUnitConverter.h"
#include "framework/scene/document/iClassIcons.h"

#include <gtest/gtest.h>

#include <osg/Vec3f>

namespace {

TEST(iClassIcons, AMissingClassGetsAnEmptyEntry) {
    // This has to be a reference: a QMap copy would detach at the insert and never show the new
    // entry.
    const QMap<QString, QString>& icons = iGetClassIconsMap();
    // Holds only as long as nothing in the process has looked this name up, since a lookup inserts
    // it.
    EXPECT_FALSE(icons.contains("tNoIconClass"));
    EXPECT_EQ(iGetClassIcon("tNoIconClass"), QString());
    // The held reference sees the entry made by the lookup.
    EXPECT_TRUE(icons.contains("tNoIconClass"));
    EXPECT_EQ(icons.value("tNoIconClass"), QString());
}

TEST(iClassIcons, LaterPathsReplaceEarlierOnesAndParentsGiveNothing) {
    iAddClassIcon("tIconParent", ":/images/a.png");
    iAddClassIcon("tIconParent", ":/images/b.png");
    EXPECT_EQ(iGetClassIcon("tIconParent"), ":/images/b.png");
    // Overriding works both for a name without an entry and, below, for one that has a path.
    iOverrideClassIcon("tIconNew", ":/images/c.png");
    EXPECT_EQ(iGetClassIcon("tIconNew"), ":/images/c.png");
    iOverrideClassIcon("tIconNew", ":/images/d.png");
    EXPECT_EQ(iGetClassIcon("tIconNew"), ":/images/d.png");
    // iUCVec3fRadToGrad derives from iUnitConverterItem: no fallback to the parent's icon.
    iAddClassIcon("iUnitConverterItem", ":/images/unit.png");
    EXPECT_EQ(iGetClassIcon("iUCVec3fRadToGrad"), QString());
}

TEST(iClassIcons, VirtualRootItemLabels) {
    const QMap<QString, QString>& labels = iGetVirtualItemMap();
    iAddVirtualRootItemClass("tPoint", "Punti");
    iAddVirtualRootItemClass("tPoint", "Punti 2");
    EXPECT_EQ(labels.value("tPoint"), "Punti 2");
}

TEST(iUnitConverters, RegisteredOnce) {
    // Only the first registration in the process returns true; repeats are refused.
    EXPECT_TRUE(iUnitConverterManager::registerConverterItem("iUnitConverterItem"));
    EXPECT_FALSE(iUnitConverterManager::registerConverterItem("iUnitConverterItem"));
    EXPECT_FALSE(iUnitConverterManager::registerConverterItem("iUnitConverterItem"));
    // The library registers the angle converter when it is loaded.
    EXPECT_FALSE(iUnitConverterManager::registerConverterItem("iUCVec3fRadToGrad"));
}

TEST(iUnitConverters, RadiansToDegreesAndBack) {
    iUnitConverterManager::registerConverterItem("iUCVec3fRadToGrad");
    // pi/2 and pi radians are 90 and 180 degrees.
    osg::Vec3f v(1.5707964f, 3.1415927f, 0.0f);
    // The vector is overwritten through the pointer, so convertTo below starts from the degrees:
    // 90 * pi / 180 = 1.5707964.
    ASSERT_TRUE(iUnitConverterManager::convertFrom("iUCVec3fRadToGrad", &v));
    EXPECT_NEAR(v.x(), 90.0f, 1e-4f);
    EXPECT_NEAR(v.y(), 180.0f, 1e-4f);
    EXPECT_EQ(v.z(), 0.0f);
    ASSERT_TRUE(iUnitConverterManager::convertTo("iUCVec3fRadToGrad", &v));
    EXPECT_NEAR(v.x(), 1.5707964f, 1e-6f);
    EXPECT_NEAR(v.y(), 3.1415927f, 1e-6f);
    EXPECT_EQ(iUnitConverterManager::getSymbol("iUCVec3fRadToGrad"), "[no_ascii_fi]");
    // A null value is refused even though the converter is known.
    EXPECT_FALSE(iUnitConverterManager::convertFrom("iUCVec3fRadToGrad", nullptr));
}

TEST(iUnitConverters, UnknownNamesConvertNothing) {
    // A registered class name that is no converter, a name never registered, and the empty
    // name: nothing is converted.
    iUnitConverterManager::registerConverterItem("iUnitConverterManager");
    for (const char* name : {"", "tNeverRegistered", "iUnitConverterItem", "iUnitConverterManager"}) {
        osg::Vec3f v(1.0f, 2.0f, 3.0f);
        EXPECT_FALSE(iUnitConverterManager::convertFrom(name, &v)) << name;
        EXPECT_FALSE(iUnitConverterManager::convertTo(name, &v)) << name;
        // Returning false is not enough; the value must also be left untouched.
        EXPECT_EQ(v, osg::Vec3f(1.0f, 2.0f, 3.0f)) << name;
        EXPECT_EQ(iUnitConverterManager::getSymbol(name), "") << name;
    }
    EXPECT_FALSE(iUnitConverterManager::convertFrom(nullptr, nullptr));
}

} // namespace
