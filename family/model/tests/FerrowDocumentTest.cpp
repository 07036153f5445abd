// A document holding one object of every family class, saved to a project file and loaded back
// through the layers manager; the file is read again by the outside reader of the layout.

#include "FerrowTestSupport.h"

#include <cmath>

#include "family/model/mCalcBaseGroup.h"
#include "family/model/mCalcScenarioBaseGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mCriterionGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mPilesCriterionGroup.h"
#include "family/model/mReinforcementSetBaseGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mSpettroECBaseGroup.h"
#include "family/model/mSpettroGroup.h"
#include "family/model/mSpettroNTC2018Group.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

using namespace ferrow_test;

namespace {

// Fills the layers of a document with thirteen named objects for the save and load test. The names
// do double duty: they find the objects again after the load and they are the keys of the expected
// records, so each must be unique in the document.
class FamilyDocument : public Document {
protected:
    // One object of every class, with values that differ from the defaults.
    void fill() {
        add<mRetainingStructureGroup>(geometrics, "wall")->setExcavationLevel(-6.5);
        grid = add<mCenterGridGroup>(grids, "grid");
        add<mMaterialGroup>(materials, "C25/30");
        add<mCriterionGroup>(criteria, "criterion");
        add<mPilesCriterionGroup>(criteria, "piles");
        // The only spectrum given a site, so its record shows a filled address beside the empty
        // ones of the others.
        add<mSpettroBaseGroup>(spectra, "base")->set_sito(iGoogleSerch("Piazza Duomo, Milano", 9.19, 45.464));
        auto* ec = add<mSpettroECBaseGroup>(spectra, "ec");
        ec->set_ag(0.15);
        ec->set_Ss(1.5);
        // Its horizontal coefficient is not set by hand: it follows from the values set here, with
        // St left at 1.
        auto* spectrum = add<mSpettroGroup>(spectra, "spectrum");
        spectrum->set_ag(0.25);
        spectrum->set_Ss(1.2);
        spectrum->set_betaM(0.38);
        auto* ntc = add<mSpettroNTC2018Group>(spectra, "ntc");
        ntc->set_St(1.2);
        // The rule would give 1.0 x 0.1 x 1.0 x 1.2 = 0.12. Getting 0.2 back shows that the stored
        // coefficient is kept and not worked out again on loading.
        ntc->set_kh(0.2); // a coefficient that is not the family rule's
        add<mReinforcementSetBaseGroup>(reinforcements, "bars");
        add<mCalcScenarioBaseGroup>(scenarios, "scenario");
        add<mLoadConditionGroup>(conditions, "Permanenti");
        // The calculation only observes the grid, which belongs to its layer. The grid must
        // therefore exist before this line.
        add<mCalcBaseGroup>(calculations, "calculation")->set_centergrid(mCenterGridObserver(grid));
    }

    // Borrowed from the grids layer and not to be followed once the layers are emptied.
    mCenterGridGroup* grid = nullptr;
};

// Runs a shell command and returns what it prints on standard output; errors are included only if
// the command redirects them. A non-zero exit fails the test but still returns the text, and a
// pipe that cannot be opened gives an empty string.
std::string run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (!pipe)
        return {};
    std::string output;
    char chunk[512];
    // Lines longer than the buffer arrive in pieces and are joined again by the appending.
    while (std::fgets(chunk, sizeof chunk, pipe))
        output += chunk;
    EXPECT_EQ(pclose(pipe), 0) << output;
    return output;
}

} // namespace

TEST_F(FamilyDocument, EveryValueComesBackAndTheFileHoldsTheWrittenDownRecords) {
    const char* python = std::getenv("VESK_PYTHON");
    const char* source = std::getenv("VESK_SOURCE_DIR");
    // A missing variable fails the test instead of skipping it. The check must also precede the
    // building of the command, since a std::string cannot be made from a null pointer.
    ASSERT_TRUE(python && *python) << "VESK_PYTHON is not set: the layout check cannot run";
    ASSERT_TRUE(source && *source) << "VESK_SOURCE_DIR is not set";
    // Removes the directory and the saved file when the test ends, on an early return as well.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("family.vsk").toStdString();

    fill();
    // Taken before the layers are emptied, as the pointer is of no use afterwards.
    const std::int32_t gridUid = grid->getUniqueId();
    // Comes to 0.114. It is later compared bit for bit, so the factors stand in an order that
    // gives the same rounding as the model; regrouping them could change the last digit.
    const double spectrumKh = 0.38 * 0.25 * 1.2 * 1.0; // betaM x ag x Ss x St
    const double ntcKh = 0.2;
    ASSERT_TRUE(manager->saveAs(file)) << manager->getLastError();
    manager->emptyAllLayers();
    // Makes sure that what is found after the load comes from the file and is not left over from
    // fill.
    ASSERT_EQ(spectra->findObjectByName("ntc"), nullptr);
    ASSERT_TRUE(manager->load(file)) << manager->getLastError();

    auto* wall = find<mRetainingStructureGroup>(geometrics, "wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getExcavationLevel(), -6.5);
    auto* loadedGrid = find<mCenterGridGroup>(grids, "grid");
    ASSERT_NE(loadedGrid, nullptr);
    // The load must keep the ids, because the calculation's link to the grid is stored as one.
    EXPECT_EQ(loadedGrid->getUniqueId(), gridUid);
    EXPECT_NE(find<mMaterialGroup>(materials, "C25/30"), nullptr);
    EXPECT_STREQ(criteria->findObjectByName("criterion")->getClassName(), "mCriterionGroup");
    EXPECT_NE(find<mPilesCriterionGroup>(criteria, "piles"), nullptr);
    auto* base = find<mSpettroBaseGroup>(spectra, "base");
    ASSERT_NE(base, nullptr);
    // The other spectra derive from this type as well, so only the class name shows that exactly
    // the base class was created.
    EXPECT_STREQ(base->getClassName(), "mSpettroBaseGroup");
    auto* ec = find<mSpettroECBaseGroup>(spectra, "ec");
    ASSERT_NE(ec, nullptr);
    EXPECT_EQ(ec->get_ag(), 0.15);
    EXPECT_EQ(ec->get_Ss(), 1.5);
    // Stays zero although ag and Ss are set: the rule for the coefficient belongs to mSpettroGroup
    // and the classes below it.
    EXPECT_EQ(ec->getK(), osg::Vec2d(0.0, 0.0));
    auto* spectrum = find<mSpettroGroup>(spectra, "spectrum");
    ASSERT_NE(spectrum, nullptr);
    EXPECT_EQ(spectrum->get_betaM(), 0.38);
    EXPECT_EQ(spectrum->getK(), osg::Vec2d(spectrumKh, 0.0));
    auto* ntc = find<mSpettroNTC2018Group>(spectra, "ntc");
    ASSERT_NE(ntc, nullptr);
    EXPECT_EQ(ntc->get_St(), 1.2);
    EXPECT_EQ(ntc->getK(), osg::Vec2d(ntcKh, 0.0));
    EXPECT_NE(find<mReinforcementSetBaseGroup>(reinforcements, "bars"), nullptr);
    EXPECT_NE(find<mCalcScenarioBaseGroup>(scenarios, "scenario"), nullptr);
    EXPECT_NE(find<mLoadConditionGroup>(conditions, "Permanenti"), nullptr);
    auto* calculation = find<mCalcBaseGroup>(calculations, "calculation");
    ASSERT_NE(calculation, nullptr);
    // The id is what the record stores. The next check asks for the pointer, which must lead to
    // the newly loaded grid.
    EXPECT_EQ(calculation->getCenterGridUid(), gridUid);
    EXPECT_EQ(calculation->get_centergrid().get(), loadedGrid); // resolved by the load

    // The family parts of every record, as the outside reader finds them in the file.
    const std::string output =
        run("\"" + std::string(python) + "\" \"" + source +
            "/framework/scene/document/tests/project_file_reader.py\" --parts \"" + file + "\" 2>&1");
    std::map<std::string, std::vector<std::string>> parts; // object name -> its family part lines
    std::string object;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("object ", 0) == 0) {
            const std::size_t at = line.find(" name ");
            // The 6 is the length of " name ". For a line starting "object 7 name wall parents",
            // at is 8, the name starts at 14 and " parents" is found at 18, so 18 - 8 - 6 = 4
            // characters give "wall".
            object = line.substr(at + 6, line.find(" parents") - at - 6);
        } else if (line.rfind("part m", 0) == 0) {
            // Only parts whose class name starts with m are kept, which drops platform classes
            // such as iNodeGroup. Cutting off "part " leaves class, version and payload in the
            // order of the file.
            parts[object].push_back(line.substr(5));
        }
    }
    const std::string none = "";
    // Builds a line in the reader's format. With an empty payload it ends in a blank after the
    // version, and the reader's line must do the same.
    auto part = [](const std::string& cls, const std::string& payload) { return cls + " 1 " + hex(payload); };
    auto part2 = [](const std::string& cls, const std::string& payload) {
        return cls + " 2 " + hex(payload);
    };
    const std::string gridDefaults =
        doubleBytes(0.0) + doubleBytes(1.0) + doubleBytes(1.0) + int32Bytes(10) + int32Bytes(10);
    // Built in the order of writing: seven doubles, a single byte, four doubles and an integer, 56
    // + 1 + 32 + 4 = 93 bytes with no padding after the byte.
    std::string criterionDefaults;
    for (double value : {300.0, 0.002, 0.0035, 0.85, 1.5, 4500.0, 2100000.0})
        criterionDefaults += doubleBytes(value);
    criterionDefaults += std::string(1, '\0');
    for (double value : {1.15, 0.075, 1.15, 5.0})
        criterionDefaults += doubleBytes(value);
    criterionDefaults += int32Bytes(1);
    // A new NTC 2018 spectrum: at (0, 0), A, T1, ordinary, class II, SLV, 50 years, C_U 1, V_R 50,
    // P_VR 10 %, T_R = -50 / ln 0.9, F0 2.5.
    const std::string ntcDefaults = doubleBytes(0.0) + doubleBytes(0.0) + int32Bytes(0) + int32Bytes(0) +
                                    int32Bytes(1) + int32Bytes(1) + int32Bytes(2) + int32Bytes(50) +
                                    doubleBytes(1.0) + doubleBytes(50.0) + doubleBytes(10.0) +
                                    doubleBytes(-50.0 / std::log(0.9)) + doubleBytes(2.5);
    // The spectrum base: kh, kv, then the site (address length and bytes, longitude, latitude).
    const std::string noSite = int32Bytes(0) + doubleBytes(0.0) + doubleBytes(0.0);
    // Holds the computed 0.114, so the file itself must contain the result of the rule and not
    // just its factors.
    const std::string spectrumBase =
        part2("mSpettroBaseGroup", doubleBytes(spectrumKh) + doubleBytes(0.0) + noSite);
    // Parts are listed from the topmost family class down, each with the version of its own class.
    // The ntc object has four, of versions 2, 1, 1 and 2. The four doubles of mSpettroECBaseGroup
    // are ag, Ss, St and betaM.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"wall",
         {part("mGeometricVolumeGroup", doubleBytes(1.0)),
          part("mRetainingStructureGroup", doubleBytes(-6.5))}},
        {"grid", {part2("mCenterGridGroup", gridDefaults)}},
        {"C25/30", {part("mMaterialGroup", none)}},
        {"criterion", {part2("mCriterionGroup", criterionDefaults)}},
        {"piles", {part2("mCriterionGroup", criterionDefaults), part("mPilesCriterionGroup", none)}},
        {"base",
         {part2("mSpettroBaseGroup", doubleBytes(0.0) + doubleBytes(0.0) + int32Bytes(20) +
                                         "Piazza Duomo, Milano" + doubleBytes(9.19) + doubleBytes(45.464))}},
        {"ec",
         {part2("mSpettroBaseGroup", doubleBytes(0.0) + doubleBytes(0.0) + noSite),
          part("mSpettroECBaseGroup",
               doubleBytes(0.15) + doubleBytes(1.5) + doubleBytes(1.0) + doubleBytes(1.0))}},
        {"spectrum",
         {spectrumBase,
          part("mSpettroECBaseGroup",
               doubleBytes(0.25) + doubleBytes(1.2) + doubleBytes(1.0) + doubleBytes(0.38)),
          part("mSpettroGroup", none)}},
        {"ntc",
         {part2("mSpettroBaseGroup", doubleBytes(ntcKh) + doubleBytes(0.0) + noSite),
          part("mSpettroECBaseGroup",
               doubleBytes(0.1) + doubleBytes(1.0) + doubleBytes(1.2) + doubleBytes(1.0)),
          part("mSpettroGroup", none), part2("mSpettroNTC2018Group", ntcDefaults)}},
        {"bars", {part("mReinforcementSetBaseGroup", none)}},
        {"scenario", {part("mCalcScenarioBaseGroup", none)}},
        {"Permanenti", {part("mLoadConditionGroup", none)}},
        {"calculation", {part("mCalcBaseGroup", int32Bytes(gridUid))}},
    };
    // Comparing whole maps also catches a missing object, an extra part or a changed order. The
    // reader's full output goes with the failure.
    EXPECT_EQ(parts, expected) << output;
}
