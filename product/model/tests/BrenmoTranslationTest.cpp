// The library binds the product domain "Vesk" when it is loaded, and Brenmo_Init passes its texts
// through it, except the two labels shown as they stand. The test does not bind the domain
// itself: it only points the already bound domain at a catalogue folder of its own. Binding is
// process-wide, so this test has its own executable.

#include "platform/os/tests/TestPaths.h"
#include "product/model/Brenmo.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAppliedConstraintGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"

#include "translation/Lingwe.h"

#include "platform/kestrum/Kestrum.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <libintl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

struct LaterMember : TypedMember<double> {
    using TypedMember::TypedMember;
    double get(const Kestrum*) const override { return 0.0; }
    void set(Kestrum*, const double&) const override {}
};

struct AnchorTag {};

// A double property registered now on a descriptor of a class the library does not hold yet.
template <class Tag> iProperty* later(const char* className, const char* property) {
    iClass* cls = iClass::declareClass(className, "iNodeGroup", 1, typeid(Tag));
    return cls->addProperty(std::make_unique<LaterMember>(property, "double"), "Generici");
}

// Compiles tests/<po> into <localeDir>/it/LC_MESSAGES/<domain>.mo.
void compileCatalogue(const QString& localeDir, const std::string& po, const std::string& domain) {
    std::string msgfmt = BRENMO_MSGFMT;
    const QString folder = localeDir + "/it/LC_MESSAGES";
    ASSERT_TRUE(QDir().mkpath(folder));
    std::string output = folder.toStdString() + "/" + domain + ".mo";
    std::string input = vesk_test::sourcePath(BRENMO_FIXTURES) + "/" + po;
    std::string check = "--check";
    std::string dashO = "-o";
    char* argv[] = {msgfmt.data(), check.data(), dashO.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, msgfmt.c_str(), nullptr, nullptr, argv, environ), 0) << msgfmt;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "msgfmt failed on " << input;
}

TEST(ProductTranslation, TextsAreTranslatedExceptTheTwoLabelsShownAsTheyStand) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(dir.path(), "Vesk-it.po", "Vesk"));
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    std::setlocale(LC_ALL, "");
    bindtextdomain("Vesk", QFile::encodeName(dir.path()).constData());
    ASSERT_STREQ(iTranslate("Tirante"), "Tirante (Vesk)")
        << "the product domain was not bound when the library was loaded";

    ASSERT_TRUE(Brenmo_Init());
    EXPECT_EQ(Kestrum::getClassAlias("pAnchorGroup"), "Tirante (Vesk)");

    // The registry keeps the texts by class and property name and gives them to a property
    // when it registers: the product's properties on their real classes, the anchor's on a
    // descriptor declared here for a class the library does not hold yet.
    osg::ref_ptr<pAppliedConstraintGroup> element = new pAppliedConstraintGroup;
    osg::ref_ptr<pVeskCriterionClsBaseGroup> criterion = new pVeskCriterionClsBaseGroup;
    struct Probe {
        iProperty* property;
        const char* label;
        const char* category;
    };
    const Probe probes[] = {
        {criterion->getClass()->getProperty("etaCls"), "&eta", "Generici"},
        {criterion->getClass()->getProperty("calcolacoeffcorr"), " ", "Parametri di verifica (Vesk)"},
        {element->getClass()->getProperty("dist_wall_top"), "Distanza dalla testa [m] (Vesk)",
         "Geometria (Vesk)"},
        {later<AnchorTag>("pAnchorGroup", "friction"), "Attrito [\xc2\xb0] (Vesk)", "Aderenza"},
    };
    for (const Probe& probe : probes) {
        ASSERT_NE(probe.property, nullptr);
        SCOPED_TRACE(probe.property->getName());
        EXPECT_EQ(probe.property->getAlias(), probe.label);
        EXPECT_EQ(probe.property->getCategoryAlias(), probe.category);
    }

    // The criterion's soil values are translated when it is made, and the rectangular
    // criterion's diameter methods when their map is first built.
    EXPECT_EQ(criterion->get_valoriterreno().list,
              (std::vector<std::string>{"Medi (Vesk)", "Minimi (Vesk)"}));
    EXPECT_EQ(criterion->get_valoriterreno().current, 0);
    osg::ref_ptr<pVeskCriterionClsRectangularGroup> rectangular = new pVeskCriterionClsRectangularGroup;
    EXPECT_EQ(rectangular->get_diamMethod().getStrAt(2), "Diametro equivalente (Vesk)");
    EXPECT_EQ(rectangular->get_diamMethod().getStrAt(0), "Inscritto (Vesk)");

    // The anchor criterion's choices carry the engine's names as translated when the lists are
    // first built; a new criterion still takes mean values and the earth pressure at rest.
    osg::ref_ptr<pAnchorCriterionGroup> anchorCriterion = new pAnchorCriterionGroup;
    EXPECT_EQ(*anchorCriterion->get_csiType().map,
              (iSimpleMapList{{"Valori medi (Vesk)", 0}, {"Valori minimi (Vesk)", 1}}));
    EXPECT_EQ(anchorCriterion->get_csiType().current, 0);
    EXPECT_EQ(anchorCriterion->get_soilcoefftype().getStrAt(anchorCriterion->get_soilcoefftype().current),
              "Coefficiente di spinta a riposo K0 (Vesk)");
    EXPECT_EQ(anchorCriterion->get_soilcoefftype().getStrAt(2), "Valore medio tra K0 e Ka");
}

} // namespace
