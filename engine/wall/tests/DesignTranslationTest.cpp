// The texts of the reinforcement reader and of the anchor messages go through iTranslate.
// Binding a catalogue is process-wide, so this test has its own executable.

#include "DesignTestSupport.h"

#include "CatalogueTestSupport.h"
#include "engine/wall/model/xAnchorResults.h"
#include "engine/wall/model/xReinforcement.h"
#include "translation/Lingwe.h"

#include <QTemporaryDir>

#include <string>

using namespace dastel_test;

namespace {

TEST(DesignTranslation, ReaderErrorAndAnchorMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(dir.path(), "Vesk-design.po"));
    // gettext ignores LANGUAGE in the "C" locale.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    iSetLocalePath(dir.path());
    iBindLocale("Vesk");
    ASSERT_STREQ(iTranslate(", sf="), ", SF=") << "the catalogue is not active";

    const std::string bytes = framed(2, [](outstream& os) { os << 1 << std::string("xReinfBox"); });
    xReinforcement list;
    Reader r(bytes);
    try {
        list.pub_read(r.is);
        FAIL() << "an unknown section class must be refused";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "unknown reinforcement class");
    }

    osg::ref_ptr<anchorCheckInfo> m = new anchorCheckInfo;
    m->isStructural = false;
    m->combName = "A";
    m->sf = 0.85;
    m->headDepth = 2500;
    EXPECT_EQ(m->getString(), "Anchor pull-out check failed comb:A, SF=0.85, depth=2500");
}

} // namespace
