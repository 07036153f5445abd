// The texts of the capping-beam messages go through iTranslate. Binding a catalogue is
// process-wide, so this test has its own executable.

#include "../CatalogueTestSupport.h"

#include "engine/wall/model/xTraveResults.h"
#include "translation/Lingwe.h"

#include <QTemporaryDir>

#include <cstdlib>

TEST(CappingBeamTranslation, CheckMessages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(dastel_test::compileCatalogue(dir.path(), "Vesk-cappingbeam.po"));
    // gettext ignores LANGUAGE in the "C" locale.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    iSetLocalePath(dir.path());
    iBindLocale("Vesk");
    ASSERT_STREQ(iTranslate(", sf"), ", SF ") << "the catalogue is not active";

    osg::ref_ptr<concreteTraveCheckInfo> m = new concreteTraveCheckInfo;
    m->combName = "A";
    m->sf = 0.5;
    m->isShear = true;
    EXPECT_EQ(m->getString(), "Beam shear check failed: comb=A, SF 0.5");
    m->isShear = false;
    EXPECT_EQ(m->getString(), "Beam bending check failed: comb=A, SF 0.5");
}
