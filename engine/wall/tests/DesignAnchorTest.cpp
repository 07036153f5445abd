// Anchor input, the messages of failed checks and the anchor check results.

#include "DesignTestSupport.h"

#include "engine/wall/model/xAnchor.h"
#include "engine/wall/model/xAnchorResults.h"

#include <osg/observer_ptr>

#include <numbers>

using namespace dastel_test;

namespace {

// Checks the objects around anchor design without using a stream: the message of a failed check,
// the lists that hold such messages, and the anchor input. A message is filled field by field and
// getString builds its text from those fields, with isStructural choosing the wording. Lists share
// messages by reference count, so a message lives as long as one list still holds it. The input
// goes through defaults, changed values, a copy and a reset, and reset must bring back the
// defaults, some of which are not zero.
TEST(DesignMessages, NewMessageDefaultsTextAndClone) {
    osg::ref_ptr<anchorCheckInfo> m = new anchorCheckInfo;
    EXPECT_EQ(m->sf, 1e10);
    EXPECT_EQ(m->combIndex, 0);
    EXPECT_EQ(m->combName, "");
    EXPECT_EQ(m->idObj, 0);
    EXPECT_TRUE(m->isStructural);
    EXPECT_EQ(m->headDepth, 0.0);

    m->isStructural = false;
    m->combName = "A";
    m->sf = 0.85;
    m->headDepth = 2500;
    m->idObj = 77;
    m->combIndex = 3;
    EXPECT_EQ(m->getString(), "Verifica sfilamento ancoraggio non soddisfatta comb:A, sf=0.85, quota=2500");
    // The flag switches from the pull-out text to the resistance text. Numbers are written with
    // six significant digits, so 0.123456789 becomes 0.123457 and 1234.5678 becomes 1234.57, while
    // 0.85 and 2500 gain no trailing zeros.
    m->isStructural = true;
    m->sf = 0.123456789;
    m->headDepth = 1234.5678;
    EXPECT_EQ(m->getString(),
              "Verifica resistenza ancoraggio non soddisfatta comb:A, sf=0.123457, quota=1234.57");

    osg::ref_ptr<xCheckInfo> copy = m->clone();
    EXPECT_NE(copy.get(), m.get());
    EXPECT_EQ(copy->referenceCount(), 1) << "a clone starts its own reference count";
    EXPECT_EQ(copy->getString(), m->getString());
    EXPECT_EQ(copy->idObj, 77);
    EXPECT_EQ(copy->combIndex, 3);
}

TEST(DesignMessages, ListsOwnTheirMessages) {
    osg::observer_ptr<xCheckInfo> watched;
    xCheckInfoList second;
    {
        xCheckInfoList first;
        first.push_back(new anchorCheckInfo);
        first.push_back(new anchorCheckInfo);
        // An observer_ptr adds no reference; valid() turns false once the last ref_ptr lets go.
        // The first message ends up in both lists, the second in one.
        watched = first[0].get();
        second.push_back(first[0]);
        osg::observer_ptr<xCheckInfo> other = first[1].get();
        first.clear();
        EXPECT_FALSE(other.valid()) << "a released list releases its messages";
        EXPECT_TRUE(watched.valid()) << "a message held by a second list stays alive";
    }
    EXPECT_TRUE(watched.valid());
    second.clear();
    EXPECT_FALSE(watched.valid());
}

TEST(DesignAnchorInput, DefaultsAndReset) {
    xAnchor a;
    EXPECT_EQ(a.getIdObj(), -1);
    EXPECT_EQ(a.getNumber(), 2);
    EXPECT_EQ(a.getAlphaD(), 1.0) << "a defined enlargement factor from the start";
    EXPECT_EQ(a.headDepth, 0.0);
    EXPECT_FALSE(a.anchorFlag);
    EXPECT_TRUE(a.settings.getuse_soil());
    EXPECT_EQ(a.settings.get_ValueType(), CSI_MEAN);
    EXPECT_EQ(a.settings.getSoilCoeffType(), 0);

    a.setcableDiam(30);
    EXPECT_NEAR(a.CableArea(), std::numbers::pi * 900 / 4, 1e-12); // π 30² / 4 = 706.86
    a.setAlphaD(1.4);
    a.setbulbDiam(150);
    a.setAngleRad(0.26);
    a.setFreeLength(8000);
    a.setBulbLength(6000);
    a.setNumber(5);
    a.setPreStress(2e5);
    a.setIdObj(12);
    a.headDepth = 1500;
    a.anchorFlag = true;
    a.material.setName("trefoli");
    a.material.setElasticityModulus(195000);
    a.settings.setuse_soil(false);
    a.settings.setadesione(0.1);
    a.settings.setattrito(0.3);
    a.settings.setFyk(1670);
    a.settings.setGammaS(1.15);
    a.settings.setCsi3(1.8);
    a.settings.setCsi4(1.7);
    a.settings.set_ValueType(CSI_MIN);
    a.settings.setSoilCoeffType(SOILK_MEAN_K0_KA);

    // Taken while the changed values are still set, so the value type and the material name show
    // that nested parts are copied too.
    const xAnchor copy(a);
    EXPECT_EQ(copy.getAlphaD(), 1.4);
    EXPECT_EQ(copy.settings.get_ValueType(), CSI_MIN);
    EXPECT_EQ(copy.material.getName(), "trefoli");

    a.reset();
    EXPECT_EQ(a.getcableDiam(), 0.0);
    EXPECT_EQ(a.getbulbDiam(), 0.0);
    EXPECT_EQ(a.getAngleRad(), 0.0);
    EXPECT_EQ(a.getFreeLength(), 0.0);
    EXPECT_EQ(a.getBulbLength(), 0.0);
    EXPECT_EQ(a.getPreStress(), 0.0);
    // Not all fields return to zero: the count goes back to 2, the id to -1 and the enlargement
    // factor to 1.0.
    EXPECT_EQ(a.getNumber(), 2);
    EXPECT_EQ(a.getIdObj(), -1);
    EXPECT_EQ(a.headDepth, 0.0);
    EXPECT_FALSE(a.anchorFlag);
    EXPECT_EQ(a.getAlphaD(), 1.0);
    EXPECT_EQ(a.material.getName(), "");
    EXPECT_EQ(a.material.getElasticityModulus(), 0.0);
    EXPECT_TRUE(a.settings.getuse_soil());
    EXPECT_EQ(a.settings.getadesione(), 0.0);
    EXPECT_EQ(a.settings.getattrito(), 0.0);
    EXPECT_EQ(a.settings.getFyk(), 0.0);
    EXPECT_EQ(a.settings.getGammaS(), 0.0);
    EXPECT_EQ(a.settings.getCsi3(), 0.0);
    EXPECT_EQ(a.settings.getCsi4(), 0.0);
    EXPECT_EQ(a.settings.get_ValueType(), CSI_MEAN);
    EXPECT_EQ(a.settings.getSoilCoeffType(), 0);
}

} // namespace
