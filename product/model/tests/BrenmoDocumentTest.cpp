// A document with a wall and a constraint and a spring applied to it, saved to a project file and
// loaded back through the layers manager; the file is read again by the outside reader of the
// layout, which finds each product class part with its version and bytes.

#include "BrenmoTestSupport.h"

#include "family/model/mCriterionGroup.h"
#include "family/model/mMaterialGroup.h"
#include "product/model/pConstraintGroup.h"
#include "product/model/pSheetPilingGroup.h"
#include "product/model/pSpringGroup.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace brenmo_document_test {

using namespace brenmo_test;

namespace {

// Runs a shell command and returns what it wrote to standard output. A pipe that cannot be opened
// or a non-zero exit status is recorded as a test failure, but the function still returns, so the
// caller goes on with an empty or partial string.
std::string run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    // EXPECT_NE records the failure without leaving the function, so this check is what keeps
    // fgets and pclose away from a null pipe.
    if (!pipe)
        return {};
    std::string output;
    char chunk[512];
    // fgets stops at a newline or after 511 characters, so a longer line arrives in pieces that
    // the appending joins again.
    while (std::fgets(chunk, sizeof chunk, pipe))
        output += chunk;
    // pclose waits for the command to end and gives its exit status; the collected output becomes
    // the failure message.
    EXPECT_EQ(pclose(pipe), 0) << output;
    return output;
}

// Packs a checked double as the record holds it: one flag byte, then the value. The
// count-and-character constructor keeps the zero byte, which a "\0" literal would lose by giving
// an empty string.
std::string component(bool checked, double value) {
    return std::string(1, checked ? '\1' : '\0') + doubleBytes(value);
}

class ProductDocument : public Document {
protected:
};

TEST_F(ProductDocument, WallConstraintAndSpringComeBackAndTheFileHoldsTheirRecords) {
    const char* python = std::getenv("VESK_PYTHON");
    const char* source = std::getenv("VESK_SOURCE_DIR");
    // Unset and empty variables both stop the test here as a failure, so a missing interpreter
    // cannot pass for a successful layout check.
    ASSERT_TRUE(python && *python) << "VESK_PYTHON is not set: the layout check cannot run";
    ASSERT_TRUE(source && *source) << "VESK_SOURCE_DIR is not set";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory and the file in it are removed when dir goes out of scope, so dir has to live
    // until the outside reader has finished.
    const std::string file = dir.filePath("product.vsk").toStdString();

    auto* material = add<mMaterialGroup>(materials, "C25/30");
    auto* criterion = add<mCriterionGroup>(criteria, "criterion");
    auto* wall = add<pSheetPilingGroup>(geometrics, "wall");
    wall->set_depth(7.5);
    wall->set_material(pMaterialObserver(material));
    wall->set_criterion(pCriterionObserver(criterion));
    auto* constraint = add<pConstraintGroup>(geometrics, "constraint");
    constraint->set_target(pRetainingStructureObserver(wall));
    constraint->set_dist_wall_top(1.5);
    // ycns is left unset on purpose of the expected values below: the record must still hold it,
    // as an unchecked zero between the other two components.
    constraint->set_xcns(iCheckedDouble(true, 0.0));
    constraint->set_drillconstr(iCheckedDouble(true, 0.0));
    auto* spring = add<pSpringGroup>(geometrics, "spring");
    spring->set_target(pRetainingStructureObserver(wall));
    spring->set_dist_wall_top(4.0);
    spring->set_xcns(iCheckedDouble(true, 12000.0));
    spring->set_ycns(iCheckedDouble(false, 3.5));
    // The ids are taken while the objects are still in their layers; the expected bytes need them
    // after emptyAllLayers, when these pointers may no longer be used.
    const std::int32_t materialUid = material->getUniqueId();
    const std::int32_t criterionUid = criterion->getUniqueId();
    const std::int32_t wallUid = wall->getUniqueId();

    ASSERT_TRUE(manager->saveAs(file)) << manager->getLastError();
    manager->emptyAllLayers();
    // Shows that the layers really were emptied, so whatever is found after the load came from the
    // file.
    ASSERT_EQ(geometrics->findObjectByName("wall"), nullptr);
    ASSERT_TRUE(manager->load(file)) << manager->getLastError();

    auto* loadedWall = find<pSheetPilingGroup>(geometrics, "wall");
    ASSERT_NE(loadedWall, nullptr);
    EXPECT_EQ(loadedWall->get_depth(), 7.5);
    // Compares pointers, not names: the link must lead to the very object that now sits in the
    // materials layer.
    EXPECT_EQ(loadedWall->get_material().get(), find<mMaterialGroup>(materials, "C25/30"));
    EXPECT_EQ(loadedWall->get_criterion().get(), find<mCriterionGroup>(criteria, "criterion"));
    auto* loadedConstraint = find<pConstraintGroup>(geometrics, "constraint");
    ASSERT_NE(loadedConstraint, nullptr);
    EXPECT_EQ(loadedConstraint->get_target().get(), loadedWall);
    EXPECT_EQ(loadedConstraint->get_dist_wall_top(), 1.5);
    EXPECT_EQ(loadedConstraint->get_xcns(), iCheckedDouble(true, 0.0));
    EXPECT_EQ(loadedConstraint->get_ycns(), iCheckedDouble(false, 0.0));
    EXPECT_EQ(loadedConstraint->get_drillconstr(), iCheckedDouble(true, 0.0));
    auto* loadedSpring = find<pSpringGroup>(geometrics, "spring");
    ASSERT_NE(loadedSpring, nullptr);
    EXPECT_EQ(loadedSpring->get_target().get(), loadedWall);
    EXPECT_EQ(loadedSpring->get_xcns(), iCheckedDouble(true, 12000.0));
    EXPECT_EQ(loadedSpring->get_ycns(), iCheckedDouble(false, 3.5));

    // The product parts of every record, as the outside reader finds them in the file.
    const std::string output =
        run("\"" + std::string(python) + "\" \"" + source +
            "/framework/scene/document/tests/project_file_reader.py\" --parts \"" + file + "\" 2>&1");
    std::map<std::string, std::vector<std::string>> parts; // object name -> its product part lines
    std::string object;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("object ", 0) == 0) {
            // In "object 5 name wall parents 2" the marker " name " is at 8, so the name starts at
            // 14 and its length is 18 - 8 - 6 = 4, "wall".
            const std::size_t at = line.find(" name ");
            object = line.substr(at + 6, line.find(" parents") - at - 6);
        } else if (line.rfind("part p", 0) == 0 || line.rfind("part mRetaining", 0) == 0) {
            // Dropping the five characters of "part " leaves class, version and hex bytes, the
            // form that part() builds. An object without a matching part gets no map entry, since
            // only this line creates one.
            parts[object].push_back(line.substr(5));
        }
    }
    auto part = [](const std::string& cls, int version, const std::string& payload) {
        return cls + " " + std::to_string(version) + " " + hex(payload);
    };
    // The depth set as 7.5 is expected as -7.5 in the record, although get_depth gives 7.5 again.
    // Links are expected as the ids of their targets.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"wall",
         {part("mRetainingStructureGroup", 1, doubleBytes(-7.5)),
          part("pSheetPilingGroup", 1, int32Bytes(materialUid) + int32Bytes(criterionUid))}},
        {"constraint",
         {part("pAppliedConstraintGroup", 1, int32Bytes(wallUid) + doubleBytes(1.5)),
          part("pConstraintBaseGroup", 1,
               component(true, 0.0) + component(false, 0.0) + component(true, 0.0)),
          part("pConstraintGroup", 1, "")}},
        {"spring",
         {part("pAppliedConstraintGroup", 1, int32Bytes(wallUid) + doubleBytes(4.0)),
          part("pConstraintBaseGroup", 1,
               component(true, 12000.0) + component(false, 3.5) + component(false, 0.0)),
          part("pSpringGroup", 1, "")}},
    };
    // The whole maps are compared, so an additional object, an additional matching part or a
    // different order of parts fails as well as wrong bytes.
    EXPECT_EQ(parts, expected) << output;
}

} // namespace

} // namespace brenmo_document_test
