// The interpreter: include names, nested ends, "writegeo" and the refusal of "mesh" on a meshed
// domain. Each test works in a fresh temporary folder.

#include "framework/mesher/language/Interpreter.h"
#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace omrik;

namespace {

// Each test gets its own folder as working directory, so relative names such as run.txt or
// part.ryx resolve there. Only the folder is renewed: the problem name, nodes and density points
// live in the library and are not reset by SetUp or TearDown.
class OmrikInterpreter : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/omrik-interpreter-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        ASSERT_EQ(chdir(folder_.c_str()), 0);
    }
    void TearDown() override {
        // Step out first, so that the process is not left in a deleted working directory.
        ASSERT_EQ(chdir("/"), 0);
        std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the interpreter opens it.
    static void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
    static std::string read(const std::string& name) {
        std::ifstream in(name);
        // A marker rather than an empty string, so that a file never created differs from one
        // created empty.
        if (!in)
            return "<missing>";
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int run_text(const std::string& text) {
        write("run.txt", text);
        FILE* f = std::fopen("run.txt", "r");
        const int result = run_script(f);
        std::fclose(f);
        return result;
    }
    std::string folder_;
};

} // namespace

// A name with an extension opens as given; one without gets .ryx. The calls share the problem
// name, so their order matters: part.dat leaves it empty, part sets it.
TEST_F(OmrikInterpreter, IncludeNamesExtensionsAndTheProblemName) {
    write("part.ryx", "print in_part\n");
    write("part.dat", "print in_dat\n");
    write("[a.b]c.ryx", "print in_bracket\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(include_handler("part.dat"), 1);
    EXPECT_STREQ(problem(), "");
    EXPECT_EQ(include_handler("part"), 1);
    EXPECT_STREQ(problem(), "part");
    // The dot inside the brackets does not count as an extension, so .ryx is still added.
    EXPECT_EQ(include_handler("[a.b]c"), 1);
    EXPECT_STREQ(problem(), "part");
    EXPECT_EQ(include_handler("absent"), -1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "in_dat\nin_part\nin_bracket\nerror opening file absent.ryx\n");
}

// The word system in inner.ryx stops outer.ryx too, yet the include reports 1. At the top of a run
// its synonym exitryx gives 0, while exit gives 1.
TEST_F(OmrikInterpreter, NestedSystemEndsTheIncludingRunWithResultOne) {
    write("outer.ryx", "print before\ninclude inner\nprint after\n");
    write("inner.ryx", "system\nprint never\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(include_handler("outer"), 1);
    EXPECT_EQ(run_text("exitryx\n"), 0);
    EXPECT_EQ(run_text("exit\n"), 1);
    EXPECT_EQ(run_command(CMD_VERSION), 1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "before\nOmrik version 1.0.0 Alpha, running on a PC "
                                                      "under Linux operating system. Compiler: gcc (ansi)\n");
}

TEST_F(OmrikInterpreter, WritegeoWritesNodesNewestFirstAndOneBasedFaces) {
    Node* n[4] = {new_node(0, 0), new_node(1, 0), new_node(1, 1), new_node(0, 1)};
    for (Node* node : n)
        register_node(node);
    Context& c = *context();
    c.current_mesh = new_mesh_record(nullptr);
    c.meshes = c.current_mesh;
    new_element(n[0], n[1], n[2]);
    new_element(n[0], n[2], n[3]);
    // new_element fills the context's list; this gives the mesh record the same list.
    c.meshes->elements = c.elements;
    testing::internal::CaptureStdout();
    // Without a subname the file gets the suffix -1, after "subname b" it gets -b. Then mesh and
    // advfront are each refused, and the script still runs to its end.
    EXPECT_EQ(run_text("writegeo out\nsubname b\nwritegeo out\nmesh\nadvfront\n"), 1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: Domain already meshed\nError: Domain already meshed\n");
    // Nodes newest first: (0,1) is 1, (1,1) 2, (1,0) 3, (0,0) 4; elements newest first.
    const std::string expected = "#Generated from Omrik\n"
                                 "g Omrik_mesh\n"
                                 "v 0.000000 1.000000 0.0\n"
                                 "v 1.000000 1.000000 0.0\n"
                                 "v 1.000000 0.000000 0.0\n"
                                 "v 0.000000 0.000000 0.0\n"
                                 "f 4 2 1\n"
                                 "f 4 3 2\n";
    // n[0] to n[3] are written as 4, 3, 2, 1, so the second element (n[0], n[2], n[3]) comes first
    // as "f 4 2 1".
    EXPECT_EQ(read("out-1.obj"), expected);
    EXPECT_EQ(read("out-b.obj"), expected);
    // The stored number counts from 0, the faces in the file from 1.
    EXPECT_EQ(n[3]->number, 0u);
    EXPECT_STREQ(title(), "problem: ");
}

TEST_F(OmrikInterpreter, WritegeoOfANameWithAnExtensionReportsFiftyAndEndsTheRun) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_text("writegeo out.obj\nprint never\n"), 1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nFatal: Error number 50\n\n\nFatal: Fatal error number 50\n\n");
    EXPECT_EQ(read("out.obj-1.obj"), "<missing>");
    EXPECT_EQ(read("out.obj"), "<missing>");
    // The next run starts with a clean message state.
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_text("print again\n"), 1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "again\n");
}

TEST_F(OmrikInterpreter, DensityPointsCompleteWhatWasNotGiven) {
    // With nothing given, far is 4, the factor 0.05 and near their product, 0.2. A missing value
    // is derived from the two others where both are given; when all three are given they stay as
    // they are, even if they disagree, as with 5, 1 and 0.3.
    struct Case {
        const char* block;
        double r_far, r_near, factor;
        // 1 for a variable width, which is the default, 0 after fixwidth; the last of the two
        // words wins.
        int flags;
    } const cases[] = {
        {"", 4.0, 0.2, 0.05, 1},
        {"far 2\n", 2.0, 0.1, 0.05, 1}, // r_near = 0.05 x 2
        {"near 0.5\n", 4.0, 0.5, 0.05, 1},
        {"hmin 0.1\n", 4.0, 0.4, 0.1, 1},                       // r_near = 0.1 x 4
        {"far 3\nhmin 0.2\n", 3.0, 0.6000000000000001, 0.2, 1}, // r_near = 0.2 x 3
        {"near 0.5\nhmin 0.25\n", 2.0, 0.5, 0.25, 1},           // r_far = 0.5 / 0.25
        {"far 5\nnear 1\nfixwidth\n", 5.0, 1.0, 0.2, 0},        // factor = 1 / 5
        {"far 5\nnear 1\nhmin 0.3\n", 5.0, 1.0, 0.3, 1},
        {"near 0.5\nhmin 0\n", 4.0, 0.5, 0.0, 1}, // no quotient by 0
        {"fixwidth\nvarwidth\n", 4.0, 0.2, 0.05, 1},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        run_text(std::string("denspoint 1.5, -2\n") + c.block + "enddenspoint\n");
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.block;
        // Points from earlier passes are not removed, so the one just read is expected at the head
        // of the list.
        ASSERT_NE(density_points, nullptr);
        EXPECT_EQ(density_points->x, 1.5);
        EXPECT_EQ(density_points->y, -2.0);
        EXPECT_DOUBLE_EQ(density_points->r_far, c.r_far) << c.block;
        EXPECT_DOUBLE_EQ(density_points->r_near, c.r_near) << c.block;
        EXPECT_DOUBLE_EQ(density_points->factor, c.factor) << c.block;
        EXPECT_EQ(density_points->flags, c.flags) << c.block;
    }
    // The block's own ends and errors.
    testing::internal::CaptureStdout();
    // A known command that has no place in the block and an unknown word are both reported and
    // skipped. Here quit ends only the block, with a message, and the outer script goes on to
    // print "after".
    EXPECT_EQ(run_text("denspoint 0 0\nmesh\nbogus\nquit\nprint after\n"), 1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "unrecognized command\nError: cannot find word bogus in dictionary\nparser error\n"
              "END/EOF found during denspoint definition\nafter\n");
}

TEST_F(OmrikInterpreter, ShowstatusResetsTheHMultiplierAndPrintsGlobH) {
    set_glob_h(0.5);
    set_hmult(3.0, 2); // as while a subdomain with its own multiplier is meshed
    EXPECT_DOUBLE_EQ(current_h(), 1.5);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_text("showstatus\n"), 1);
    std::fflush(stdout);
    const std::string status = testing::internal::GetCapturedStdout();
    // The leading newline ties the match to the start of a line. The value is the global 0.5, not
    // the 1.5 that the multiplier gave before.
    EXPECT_NE(status.find("\nh:       0.500000\n"), std::string::npos) << status;
    EXPECT_EQ(hmult(), 1.0);
    EXPECT_EQ(hfunc_override(), 0);
}
