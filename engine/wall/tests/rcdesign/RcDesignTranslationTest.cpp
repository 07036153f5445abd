// The texts of the wall check messages go through iTranslate. Binding a catalogue is
// process-wide, so this test has its own executable.

#include "../CatalogueTestSupport.h"

#include "engine/wall/model/xBendShearResults.h"
#include "translation/Lingwe.h"

#include <QTemporaryDir>

#include <cstdlib>

TEST(RcDesignTranslation, CheckMessages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(dastel_test::compileCatalogue(dir.path(), "Vesk-rcdesign.po"));
    // gettext ignores LANGUAGE in the "C" locale.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    iSetLocalePath(dir.path());
    iBindLocale("Vesk");
    ASSERT_STREQ(iTranslate(", sf="), ", SF=") << "the catalogue is not active";

    osg::ref_ptr<concreteCheckInfo> m = new concreteCheckInfo;
    m->combName = "C1";
    m->sf = 0.85;
    m->z = -4.5;
    m->isShear = true;
    EXPECT_EQ(m->getString(), "Shear check failed: comb=C1, SF=0.85, section=-4.5");
    m->isShear = false;
    EXPECT_EQ(m->getString(), "Bending check failed: comb=C1, SF=0.85, section=-4.5");
}
