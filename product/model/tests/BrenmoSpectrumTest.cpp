// The NTC 2018 spectrum of embedded walls: kh = max(0.2, alpha x beta) x ag x Ss x St, kept in
// step with its values, never recomputed by a read or a copy, and saved with the document.

#include "BrenmoTestSupport.h"

#include "product/model/pNTSpectrumGroup.h"

#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace brenmo_spectrum_test {

using namespace brenmo_test;

namespace {

double kh(const mSpettroBaseGroup* spectrum) {
    return spectrum->getK().x();
}

// A value no rule of the spectrum gives, to see whether kh was recomputed.
constexpr double kMarker = 12.345;

TEST(ProductSpectrum, FactorIsTheProductRaisedToTwoTenths) {
    struct Case {
        double alpha, beta, factor;
    };
    const Case cases[] = {
        {0.5, 0.3, 0.2},   // 0.15 is raised to 0.2
        {0.8, 0.5, 0.4},   // the product itself
        {-2.0, -0.5, 1.0}, // two negative coefficients: their positive product
        {-1.0, 0.5, 0.2},  // one negative coefficient: a negative product, raised
        {1.0, 0.2, 0.2},   // the floor itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alpha << ", " << c.beta);
        EXPECT_EQ(pNTSpectrumGroup::factorOf(c.alpha, c.beta), c.factor);
        osg::ref_ptr<pNTSpectrumGroup> spectrum = new pNTSpectrumGroup;
        spectrum->set_alpha(c.alpha);
        spectrum->set_beta(c.beta);
        EXPECT_EQ(kh(spectrum.get()), c.factor * 0.1); // ag 0.1, Ss and St 1.0
    }
    EXPECT_TRUE(std::isnan(pNTSpectrumGroup::factorOf(std::numeric_limits<double>::quiet_NaN(), 1.0)));
}

TEST(ProductSpectrum, EmbeddedWallCoefficientOfTheCode) {
    // kh = max(0.2, alpha beta) ag Ss St for a wall on soil B (Ss 1.2), flat site (St 1.0),
    // ag 0.2 g: 0.4 x 0.24 = 0.096 and 0.2 x 0.24 = 0.048.
    osg::ref_ptr<pNTSpectrumGroup> spectrum = new pNTSpectrumGroup;
    spectrum->set_ag(0.2);
    spectrum->set_Ss(1.2);
    spectrum->set_St(1.0);
    spectrum->set_alpha(0.8);
    spectrum->set_beta(0.5);
    EXPECT_NEAR(kh(spectrum.get()), 0.096, 1e-15);
    spectrum->set_alpha(0.5);
    spectrum->set_beta(0.3);
    EXPECT_NEAR(kh(spectrum.get()), 0.048, 1e-15);
}

TEST(ProductSpectrum, NewSpectrumAndChangesOfTheSiteValues) {
    osg::ref_ptr<pNTSpectrumGroup> spectrum = new pNTSpectrumGroup;
    EXPECT_EQ(spectrum->get_alpha(), 1.0);
    EXPECT_EQ(spectrum->get_beta(), 1.0);
    EXPECT_EQ(kh(spectrum.get()), spectrum->get_ag() * spectrum->get_Ss() * spectrum->get_St());
    EXPECT_STREQ(spectrum->className(), "pNTSpectrumGroup");

    spectrum->set_alpha(1.5);
    spectrum->set_beta(0.6); // factor 0.9
    spectrum->set_ag(0.25);
    EXPECT_NEAR(kh(spectrum.get()), 0.9 * 0.25, 1e-15);
    spectrum->set_Ss(1.4);
    EXPECT_NEAR(kh(spectrum.get()), 0.9 * 0.25 * 1.4, 1e-15);
    spectrum->set_St(1.2);
    EXPECT_NEAR(kh(spectrum.get()), 0.9 * 0.25 * 1.4 * 1.2, 1e-15);

    // betaM is the family spectrum's coefficient: it changes the family's kh, not this one.
    osg::ref_ptr<mSpettroNTC2018Group> family = new mSpettroNTC2018Group;
    const double before = kh(spectrum.get());
    const double familyBefore = kh(family.get());
    spectrum->set_betaM(0.38);
    family->set_betaM(0.38);
    EXPECT_EQ(kh(spectrum.get()), before);
    EXPECT_NE(kh(family.get()), familyBefore);
    EXPECT_NEAR(kh(family.get()), 0.38 * family->get_ag(), 1e-15);
}

TEST(ProductSpectrum, OnlyChangesRecompute) {
    osg::ref_ptr<pNTSpectrumGroup> spectrum = new pNTSpectrumGroup;
    spectrum->set_kh(kMarker);
    spectrum->set_alpha(1.0); // the value it holds
    EXPECT_EQ(kh(spectrum.get()), kMarker);
    spectrum->set_alpha(2.0);
    EXPECT_EQ(kh(spectrum.get()), 0.2);
}

TEST(ProductSpectrum, ReadingSetsTheCoefficientsWithoutRecomputing) {
    osg::ref_ptr<pNTSpectrumGroup> spectrum = new pNTSpectrumGroup;
    const Part part = partOf(recordOf(spectrum.get()), "pNTSpectrumGroup");
    EXPECT_EQ(part.version, 1);
    EXPECT_EQ(hex(part.payload), hex(doubleBytes(1.0) + doubleBytes(1.0)));

    spectrum->set_kh(kMarker);
    const std::string bytes = doubleBytes(0.6) + doubleBytes(0.7);
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    spectrum->read(in, 1);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(spectrum->get_alpha(), 0.6);
    EXPECT_EQ(spectrum->get_beta(), 0.7);
    EXPECT_EQ(kh(spectrum.get()), kMarker);
    // The signals are live again: the next change recomputes.
    EXPECT_FALSE(spectrum->alphaChanged.blocked());
    EXPECT_FALSE(spectrum->betaChanged.blocked());
    spectrum->set_beta(0.5);
    EXPECT_EQ(kh(spectrum.get()), 0.3 * 0.1);
}

TEST(ProductSpectrum, ACopyKeepsKhUntilItsOwnChange) {
    osg::ref_ptr<pNTSpectrumGroup> source = new pNTSpectrumGroup;
    source->set_alpha(0.9);
    source->set_beta(0.8);
    source->set_kh(kMarker);
    osg::ref_ptr<pNTSpectrumGroup> copy =
        dynamic_cast<pNTSpectrumGroup*>(source->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_alpha(), 0.9);
    EXPECT_EQ(copy->get_beta(), 0.8);
    EXPECT_EQ(kh(copy.get()), kMarker);
    copy->set_ag(0.3);
    EXPECT_NEAR(kh(copy.get()), 0.72 * 0.3, 1e-15);
    EXPECT_EQ(kh(source.get()), kMarker);
}

class ProductSpectrumDocument : public Document {};

TEST_F(ProductSpectrumDocument, SavedAndLoadedSpectrumKeepsItsKh) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("spectrum.vsk").toStdString();
    osg::ref_ptr<pNTSpectrumGroup> spectrum = new pNTSpectrumGroup;
    spectrum->set_name("sisma");
    spectrum->set_ag(0.2);
    spectrum->set_Ss(1.2);
    spectrum->set_alpha(0.8);
    spectrum->set_beta(0.5);
    spectrum->set_betaM(0.38);
    spectra->addObject(spectrum.get(), true);
    const double saved = kh(spectrum.get());
    ASSERT_NEAR(saved, 0.096, 1e-15);
    spectrum = nullptr;

    ASSERT_TRUE(manager->saveAs(file)) << manager->getLastError();
    manager->emptyAllLayers();
    ASSERT_TRUE(manager->load(file)) << manager->getLastError();
    auto* loaded = dynamic_cast<pNTSpectrumGroup*>(spectra->findObjectByName("sisma"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->get_alpha(), 0.8);
    EXPECT_EQ(loaded->get_beta(), 0.5);
    EXPECT_EQ(loaded->get_betaM(), 0.38);
    EXPECT_EQ(kh(loaded), saved);
}

} // namespace

} // namespace brenmo_spectrum_test
