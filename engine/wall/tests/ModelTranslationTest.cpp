// Texts of the engine go through iTranslate: messages when they are built, name tables once,
// at their first call. Binding a catalogue is process-wide, so these tests have their own
// executable.

#include "CatalogueTestSupport.h"

#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xRestriction.h"
#include "translation/Lingwe.h"

#include <QTemporaryDir>

#include <string>

using dastel_test::compileCatalogue;

namespace {

TEST(EngineTranslation, TablesKeepTheNamesOfTheirFirstCall) {
    // First calls before any catalogue is bound: the Italian names.
    EXPECT_EQ(xGetChecksTypeMap()->at(CHECK_RIGID_BODY_MOTION), "Atto di moto rigido");
    EXPECT_EQ(xSpringInterval::QlimSpringypeMap()->at(xSpringInterval::QLIM_ULTIMATE), "Ultima");
    EXPECT_EQ(getPredefined_CondName(0), "Permanente strutturali");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(dir.path(), "Vesk-model.po"));
    // gettext ignores LANGUAGE in the "C" locale.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    iSetLocalePath(dir.path());
    iBindLocale("Vesk");
    ASSERT_STREQ(iTranslate("Atto di moto rigido"), "Rigid-body motion") << "the catalogue is not active";

    // Tables filled before keep their names; a table filled now is translated.
    EXPECT_EQ(xGetChecksTypeMap()->at(CHECK_RIGID_BODY_MOTION), "Atto di moto rigido");
    EXPECT_EQ(xSpringInterval::QlimSpringypeMap()->at(xSpringInterval::QLIM_ULTIMATE), "Ultima");
    EXPECT_EQ(getPredefined_CondName(0), "Permanente strutturali");
    EXPECT_EQ(xGetCombTypeMap()->at(COMB_SEISMIC), "Seismic");

    // Messages translate when they are built and shown; the prefix of a coded message is not
    // translated.
    const xParaError coded(DASTEL_ERR_FEM_NODE_NOT_FOUND, 1, "Combinazione 'A': ");
    EXPECT_EQ(coded.getText(), "Combinazione 'A': FEM node not found");
    EXPECT_EQ(xParaError(DastelErrorType(99), 1).getText(), "Undefined error");
    EXPECT_EQ(predefinedErr().text, "Undefined error");
    EXPECT_EQ(xParaError(std::string("x"), 1, xParaError::TYPE_WARNING).MakeErrStr(), "Warning: x");
    EXPECT_EQ(xParaError(std::string("x"), 1, xParaError::TYPE_INFO).MakeErrStr(), "Informazione: x");
}

} // namespace
