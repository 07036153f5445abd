// The object interface: the script that iMeshBuilder writes, the mesh it reads back (vertices in
// the caller's coordinates, uv coordinates, triangles, border lists), the OBJ file (checked by
// mesh_check.py), meshfromfile, the ends of a run, two threads, and a decimal-comma host locale.
// Each test runs in its own process.

#include "framework/mesher/builder/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Type = iDomainElement::iElementType;

// Defaults for a plain corner: tag -1, not facing, step multiplier 1 and the zero value of the
// element kind.
iDomainElement vertex(double x, double y, int tag = -1, bool facing = false) {
    return iDomainElement(x, y, tag, facing, 1.0, Type{});
}

// A polygon as a domain: it starts at the first point and comes back to it.
iDomain polygon(const std::vector<std::pair<double, double>>& points, int tag = -1) {
    iDomain d(points[0].first, points[0].second, tag, 1.0);
    // The index runs up to and including the size, and the modulus turns the last round into the
    // first point again. Four corners thus give a start position and four elements, the fourth
    // closing the outline.
    for (std::size_t i = 1; i <= points.size(); ++i)
        d.push(vertex(points[i % points.size()].first, points[i % points.size()].second));
    return d;
}

// A newline at the very end does not produce an extra empty line, so a script ending in a newline
// compares equal to the plain list of its lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A folder of the test's own, removed with what it holds at the end of the test.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array. If it fails, path stays empty, and the tests check for that before using
        // the folder.
        char pattern[] = "/tmp/omrik-builder-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            path = made;
    }
    ~TempFolder() {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
    // A copy would remove the same folder when it is destroyed, possibly while the other object
    // still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path;
};

// Runs the independent checker on the OBJ file against the domain given as JSON text.
std::pair<bool, std::string> mesh_check(const std::string& obj, const std::string& json) {
    const char* python = std::getenv("VESK_PYTHON");
    const char* source = std::getenv("VESK_SOURCE_DIR");
    // A missing setting comes back as a failed check with its reason, not as a skipped one.
    if (!python || !source)
        return {false, "VESK_PYTHON and VESK_SOURCE_DIR are not set"};
    const std::string domain = obj + ".json", report = obj + ".txt";
    // The temporary stream is closed at the end of this statement, so the whole JSON text is on
    // disk before the checker starts.
    std::ofstream(domain) << json;
    const std::string command = std::string(python) + " -W ignore " + source +
                                "/framework/mesher/tests/mesh_check.py " + obj + " " + domain + " > " +
                                report + " 2>&1";
    // The command waits for the checker, whose normal and error output both go to the report file.
    // Exit status 0 counts as passed; the text serves as the message of a failing test.
    const int status = std::system(command.c_str());
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    return {status == 0, text.str()};
}

double triangle_area(const iMeshData& data, const iTriangle& t) {
    const osg::Vec2d a = data.vertices[t.i0], b = data.vertices[t.i1], c = data.vertices[t.i2];
    // Half the cross product of two sides, positive when the corners run counterclockwise: (0, 0),
    // (1, 0), (0, 1) gives 0.5, and swapping two corners gives -0.5.
    return 0.5 * ((b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x()));
}

double total_area(const iMeshData& data, const iTriMesh& mesh) {
    // The areas keep their signs, so a triangle turned the wrong way lowers the sum where absolute
    // values would hide it.
    double sum = 0.0;
    for (const iTriangle& t : mesh.triangles)
        sum += triangle_area(data, t);
    return sum;
}

// A builder that shows its protected helpers.
class OpenBuilder : public iMeshBuilder {
public:
    using iMeshBuilder::computeBounds;
    using iMeshBuilder::iMeshBuilder;
    using iMeshBuilder::pushDot;
    using iMeshBuilder::pushElement;
    using iMeshBuilder::writeScript;
};

// The square of side 1 from (10, 20) with tag 3, step 0.25.
iMeshBuilder square_builder() {
    iMeshBuilder builder(0.25);
    // The start position carries tag 3, which the script writes on the subdomain's tag line and
    // the finished mesh reports as its own. The tags 5 to 8 belong to the elements.
    iDomain d(10, 20, 3, 1.0);
    d.push(vertex(11, 20, 5));
    d.push(vertex(11, 21, 6));
    d.push(vertex(10, 21, 7));
    d.push(vertex(10, 20, 8));
    builder.push(d);
    return builder;
}

TEST(OmrikBuilder, TheSquareScriptLineByLineAndTheVerticesInTheCallersCoordinates) {
    iMeshBuilder builder = square_builder();
    iMeshData out;
    osg::Matrixd m;
    // A matrix other than the identity, so that the later checks can tell a matrix that is carried
    // along from one that is applied to the vertices.
    m.makeTranslate(1, 2, 3);
    testing::internal::CaptureStdout();
    const int result = builder.mesh(m, out);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, 1);
    // Coordinates in the script are relative to the lower left corner of the bounds: with (10, 20)
    // subtracted, the element at (11, 20) becomes "piece 1, 0". The last piece returns to the
    // start before "enddomain".
    const std::vector<std::string> expected = {
        "clear", "hsize 0.25", "domain", "subdomain 0, 0", "tag 3",   "piece 1, 0",
        "tag 5", "piece 1, 1", "tag 6",  "piece 0, 1",     "tag 7",   "piece 0, 0",
        "tag 8", "enddomain",  "mesh",   "pigra",          "flipdiag"};
    EXPECT_EQ(lines_of(builder.lastScript()), expected);
    // The script is printed as it is run.
    EXPECT_NE(printed.find(builder.lastScript()), std::string::npos);
    EXPECT_EQ(builder.bounds.xmin, 10.0);
    EXPECT_EQ(builder.bounds.ymin, 20.0);
    EXPECT_EQ(builder.bounds.xmax, 11.0);
    EXPECT_EQ(builder.bounds.ymax, 21.0);
    ASSERT_EQ(out.meshes.size(), 1u);
    const iTriMesh& mesh = out.meshes[0];
    EXPECT_EQ(mesh.tag, 3);
    // The mesh points at the lists inside this very object, so the pointers are good only while
    // out stays in place.
    EXPECT_EQ(mesh.vertices, &out.vertices);
    EXPECT_EQ(mesh.uvs, &out.uvs);
    EXPECT_EQ(mesh.matrix, m);
    EXPECT_EQ(out.matrix, m);
    // The matrix is carried along, not applied: the nodes lie in the square itself.
    for (const osg::Vec2d& v : out.vertices) {
        EXPECT_GE(v.x(), 10.0);
        EXPECT_LE(v.x(), 11.0);
        EXPECT_GE(v.y(), 20.0);
        EXPECT_LE(v.y(), 21.0);
    }
    // Exact comparison: moving the corners to the origin for the script and back again must not
    // change them.
    for (const osg::Vec2d& corner :
         {osg::Vec2d(10, 20), osg::Vec2d(11, 20), osg::Vec2d(11, 21), osg::Vec2d(10, 21)})
        EXPECT_NE(std::find(out.vertices.begin(), out.vertices.end(), corner), out.vertices.end());
    // Positive areas mean that the triangles run counterclockwise.
    for (const iTriangle& t : mesh.triangles)
        EXPECT_GT(triangle_area(out, t), 0.0);
    EXPECT_NEAR(total_area(out, mesh), 1.0, 1e-9);
    // The square's corners make up the boundary list.
    std::set<std::pair<double, double>> boundary;
    // With step 0.25 and sides of length 1, this checks that the list holds the corners and not
    // the nodes placed between them. The entries are indexes into the shared vertices, and the set
    // ignores their order.
    for (const iSegmentNode& n : mesh.domain.boundary)
        boundary.insert({out.vertices[n.index].x(), out.vertices[n.index].y()});
    EXPECT_EQ(boundary, (std::set<std::pair<double, double>>{{10, 20}, {11, 20}, {11, 21}, {10, 21}}));
}

TEST(OmrikBuilder, UvsAreDistancesFromTheUpperLeftCorner) {
    iMeshBuilder builder = square_builder();
    iMeshData out;
    testing::internal::CaptureStdout();
    ASSERT_EQ(builder.mesh(osg::Matrixd(), out), 1);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(out.uvs.size(), out.vertices.size());
    // Set when the vertex at (10, 21) is met. Without it the check for uv (0, 0) could be passed
    // over unnoticed if no vertex lay there.
    bool corner = false;
    for (std::size_t i = 0; i < out.vertices.size(); ++i) {
        EXPECT_GE(out.uvs[i].x(), 0.0f);
        EXPECT_GE(out.uvs[i].y(), 0.0f);
        // (x - 10, 21 - y), in the mesh's units and not scaled.
        EXPECT_FLOAT_EQ(out.uvs[i].x(), static_cast<float>(out.vertices[i].x() - 10.0));
        // v grows downwards from the top edge: the vertex (10, 20) has uv (0, 1).
        EXPECT_NEAR(out.uvs[i].y(), 21.0 - out.vertices[i].y(), 1e-6);
        if (out.vertices[i] == osg::Vec2d(10, 21)) {
            corner = true;
            EXPECT_EQ(out.uvs[i], osg::Vec2f(0, 0));
        }
    }
    EXPECT_TRUE(corner);
}

TEST(OmrikBuilder, ADomainOfTwoElementsIsSkippedWithAWarning) {
    iMeshBuilder builder(0.5);
    // A start, one other point and the way back enclose no area. The elements are counted without
    // the start position, so a triangle is the smallest domain accepted.
    iDomain d(0, 0, 1, 1.0);
    d.push(vertex(1, 0));
    d.push(vertex(0, 0));
    builder.push(d);
    iMeshData out;
    // Leftover content from an earlier use, to show that a run with result 0 still empties the
    // meshes and vertices it was given.
    out.vertices.push_back(osg::Vec2d(7, 7));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(builder.mesh(osg::Matrixd(), out), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "iMeshBuilder: Warning, invalid domain (vertices < 3)\n");
    EXPECT_EQ(builder.lastScript().find("subdomain"), std::string::npos);
    EXPECT_TRUE(out.meshes.empty());
    EXPECT_TRUE(out.vertices.empty());
}

TEST(OmrikBuilder, AHoleIsWrittenTheOtherWayRound) {
    OpenBuilder builder(0.5);
    iDomain outer = polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2);
    iDomain hole(1, 1, 9, 1.0); // e1 .. e4, the last back at the start
    hole.push(vertex(2, 1, 11));
    hole.push(vertex(2, 2, 12));
    hole.push(vertex(1, 2, 13));
    hole.push(vertex(1, 1, 14));
    outer.pushHole(hole);
    iDomain small(3, 3, 9, 1.0); // two elements: skipped
    small.push(vertex(3.5, 3));
    small.push(vertex(3, 3));
    outer.pushHole(small);
    builder.push(outer);
    // mesh is not called in this test, so the bounds are set by hand before writing the script.
    // Their lower left corner is (0, 0), and the coordinates therefore appear as given.
    builder.bounds = builder.computeBounds();
    testing::internal::CaptureStderr();
    const std::vector<std::string> lines = lines_of(builder.writeScript());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "iMeshBuilder: Warning, invalid domain (vertices < 3)\n");
    const auto at = std::find(lines.begin(), lines.end(), "newcomp 1, 1");
    ASSERT_NE(at, lines.end());
    // The hole's tag line carries the domain's tag; then e3, e2, e1, e4 with their own tags.
    const std::vector<std::string> expected = {"newcomp 1, 1", "tag 2",  "piece 1, 2", "tag 13",
                                               "piece 2, 2",   "tag 12", "piece 2, 1", "tag 11",
                                               "piece 1, 1",   "tag 14", "enddomain"};
    // The hole is stored as (2, 1), (2, 2), (1, 2), (1, 1). Its first three elements come out
    // backwards, while the one that closes the loop stays last.
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(expected.size())), expected);
    // The small hole's start would show up as "newcomp 3, 3", so a count of zero proves that the
    // warning came with the hole left out.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "newcomp 3, 3"), 0);
}

TEST(OmrikBuilder, InsertAndGetDomain) {
    iMeshBuilder builder;
    EXPECT_EQ(builder.getStep(), 1.0);
    // Reads the list afresh at each call, through the reference, with the tags standing in for the
    // identity of the domains.
    auto tags = [&builder] {
        std::vector<int> t;
        for (const iDomain& d : builder.domains)
            t.push_back(d.tag);
        return t;
    };
    builder.push(iDomain(0, 0, 1, 1.0));
    builder.push(iDomain(0, 0, 2, 1.0));
    builder.insert(iDomain(0, 0, 10, 1.0), 0); // in front
    EXPECT_EQ(tags(), (std::vector<int>{10, 1, 2}));
    builder.insert(iDomain(0, 0, 11, 1.0), 3); // the count: appended
    EXPECT_EQ(tags(), (std::vector<int>{10, 1, 2, 11}));
    builder.insert(iDomain(0, 0, 12, 1.0), -1); // appended
    builder.insert(iDomain(0, 0, 13, 1.0), -5); // in front
    builder.insert(iDomain(0, 0, 14, 1.0), 2);  // before the domain at 2
    EXPECT_EQ(tags(), (std::vector<int>{13, 10, 14, 1, 2, 11, 12}));
    // Seven domains leave eight places to insert at, 0 to 7, so 9 wraps round to 1 and the new
    // domain lands between 13 and 10.
    builder.insert(iDomain(0, 0, 15, 1.0), 9); // 9 mod 8 places: before the domain at 1
    EXPECT_EQ(tags(), (std::vector<int>{13, 15, 10, 14, 1, 2, 11, 12}));
    ASSERT_NE(builder.getDomain(0), nullptr);
    EXPECT_EQ(builder.getDomain(0)->tag, 13);
    EXPECT_EQ(builder.getDomain(7)->tag, 12);
    // getDomain does not wrap as insert does: an index equal to the count gives null.
    EXPECT_EQ(builder.getDomain(8), nullptr);
    builder.clear();
    EXPECT_EQ(builder.getDomain(0), nullptr);
}

TEST(OmrikBuilder, ClearKeepsTheRestraintsAndTheUvs) {
    iDomain d(1, 2, 4, 0.5);
    d.push(vertex(3, 2));
    d.pushHole(iDomain(0, 0, 1, 1.0));
    d.pushRestrainPolyline(iDomain(0, 0, 1, 1.0));
    d.pushRestrainDot(vertex(1, 1));
    // Elements and holes go. Restraints, position, tag and step multiplier stay, so a cleared
    // domain is not the same as a new one.
    d.clear();
    EXPECT_TRUE(d.elements.empty());
    EXPECT_TRUE(d.holes.empty());
    EXPECT_EQ(d.restrainPolylines.size(), 1u);
    EXPECT_EQ(d.restrainDots.size(), 1u);
    EXPECT_EQ(d.pos, osg::Vec2d(1, 2));
    EXPECT_EQ(d.tag, 4);
    EXPECT_EQ(d.getStepMultiplier(), 0.5);
    iMeshData data;
    data.meshes.resize(2);
    data.vertices.resize(3);
    data.uvs.resize(3);
    // After this the uvs no longer match the vertices in number.
    data.clear();
    EXPECT_TRUE(data.meshes.empty());
    EXPECT_TRUE(data.vertices.empty());
    EXPECT_EQ(data.uvs.size(), 3u);
    // The element kind holds whatever value it is given.
    const iDomainElement e(0, 0, 1, true, 2.0, static_cast<Type>(123456));
    // Read back through a copy, so the copy must keep a kind value that has no named enumerator as
    // well.
    EXPECT_EQ(static_cast<std::int32_t>(iDomainElement(e).type), 123456);
    const iDomainElement plain;
    EXPECT_EQ(plain.tag, -1);
    EXPECT_FALSE(plain.facing);
    // A default element has multiplier -1, unlike the 1.0 that the helper vertex passes.
    EXPECT_EQ(plain.stepMultiplier, -1.0);
    EXPECT_EQ(plain.pos, osg::Vec2d(0, 0));
}

TEST(OmrikBuilder, TheBorderListsOfADomainWithAHoleRestraintsAndAPoint) {
    iMeshBuilder builder(0.25);
    iDomain d = polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 1);
    d.pushHole(polygon({{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
    // Ends at (3.5, 1.5), away from its start, so it is reported among the open polylines. The
    // next one returns to (2.5, 2.5) and goes to the closed list.
    iDomain open(2.5, 0.5, 1, 1.0);
    open.push(vertex(3.5, 0.5));
    open.push(vertex(3.5, 1.5));
    d.pushRestrainPolyline(open);
    iDomain closed(2.5, 2.5, 1, 1.0);
    closed.push(vertex(3.5, 2.5));
    closed.push(vertex(3.5, 3.5));
    closed.push(vertex(2.5, 2.5));
    d.pushRestrainPolyline(closed);
    d.pushRestrainDot(vertex(0.5, 3.5));
    builder.push(d);
    iMeshData out;
    testing::internal::CaptureStdout();
    ASSERT_EQ(builder.mesh(osg::Matrixd(), out), 1);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(out.meshes.size(), 1u);
    const iTriMeshDomain& borders = out.meshes[0].domain;
    using Points = std::set<std::pair<double, double>>;
    // Turns the indexes of one border list into coordinates, after checking that none is negative.
    // As a set, the result depends neither on the starting point nor on the direction, and a
    // repeated closing point counts once.
    auto points = [&out](const iTriMeshDomain& loop) {
        Points p;
        for (const iSegmentNode& n : loop.boundary) {
            EXPECT_GE(n.index, 0);
            p.insert({out.vertices[n.index].x(), out.vertices[n.index].y()});
        }
        return p;
    };
    EXPECT_EQ(points(borders), (Points{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    ASSERT_EQ(borders.holes.size(), 1u);
    EXPECT_EQ(points(borders.holes[0]), (Points{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
    ASSERT_EQ(borders.restrainPolylines.size(), 1u);
    EXPECT_EQ(points(borders.restrainPolylines[0]), (Points{{2.5, 0.5}, {3.5, 0.5}, {3.5, 1.5}}));
    ASSERT_EQ(borders.closedRestrainPolylines.size(), 1u);
    // Four points went in and three come out, since the return to the start is the same vertex.
    EXPECT_EQ(points(borders.closedRestrainPolylines[0]), (Points{{2.5, 2.5}, {3.5, 2.5}, {3.5, 3.5}}));
    ASSERT_EQ(borders.restrainDots.size(), 1u);
    EXPECT_EQ(points(borders.restrainDots[0]), (Points{{0.5, 3.5}}));
    // Only boundary is filled in the nested entries.
    EXPECT_TRUE(borders.holes[0].holes.empty());
    // The mesh itself passes the independent check, restraints and point included.
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string& folder = temp.path;
    // The checker works from this file and a separate description of the domain, so it does not
    // rely on the border lists compared above. In that description the outline and the hole leave
    // out the closing point, while the closed restraint repeats it.
    out.writeObjFile((folder + "/borders.obj").c_str());
    const auto [passed, report] =
        mesh_check(folder + "/borders.obj",
                   R"({"outline": [[0,0],[4,0],[4,4],[0,4]], "holes": [[[1,1],[1,2],[2,2],[2,1]]],
            "restraints": [[[2.5,0.5],[3.5,0.5],[3.5,1.5]], [[2.5,2.5],[3.5,2.5],[3.5,3.5],[2.5,2.5]]],
            "points": [[0.5,3.5]], "delaunay": true})");
    EXPECT_TRUE(passed) << report;
}

TEST(OmrikBuilder, TheObjFileOfTwoMeshesSharesOneVertexList) {
    iMeshBuilder builder(0.2);
    builder.push(polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1));
    iDomain right(1, 0, 2, 1.0);
    right.push(vertex(2, 0));
    right.push(vertex(2, 1));
    right.push(vertex(1, 1));
    right.push(vertex(1, 0, -1, true)); // the side back to the start is shared with the left square
    builder.push(right);
    iMeshData out;
    testing::internal::CaptureStdout();
    ASSERT_EQ(builder.mesh(osg::Matrixd(), out), 1);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(out.meshes.size(), 2u);
    // Two unit squares side by side cover an area of 2, with neither a gap nor an overlap along x
    // = 1.
    EXPECT_NEAR(total_area(out, out.meshes[0]) + total_area(out, out.meshes[1]), 2.0, 1e-9);
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string& folder = temp.path;
    const std::string path = folder + "/two.obj";
    out.writeObjFile(path.c_str());
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::size_t v = out.vertices.size(), t0 = out.meshes[0].triangles.size(),
                      t1 = out.meshes[1].triangles.size();
    // Two header lines, one line for each vertex and one for each triangle of both meshes. A
    // second vertex list for the second mesh would make the count too high.
    ASSERT_EQ(lines.size(), 2 + v + t0 + t1);
    EXPECT_EQ(lines[0], "#Generated from Omrik");
    EXPECT_EQ(lines[1], "g Omrik_mesh");
    char expected[96];
    for (std::size_t i = 0; i < v; ++i) {
        // Six decimals from %f, with the third coordinate as fixed text because the mesh is flat.
        std::snprintf(expected, sizeof expected, "v %f %f 0.0", out.vertices[i].x(), out.vertices[i].y());
        EXPECT_EQ(lines[2 + i], expected);
    }
    // The row runs on through both meshes, and the face indexes need no offset for the second
    // because the two share one vertex list.
    std::size_t row = 2 + v;
    for (const iTriMesh& mesh : out.meshes)
        for (const iTriangle& t : mesh.triangles) {
            // Indexes count from 0 in the mesh and from 1 in an OBJ file.
            std::snprintf(expected, sizeof expected, "f %d %d %d", t.i0 + 1, t.i1 + 1, t.i2 + 1);
            EXPECT_EQ(lines[row++], expected);
        }
    // The outline is the 2 by 1 rectangle around both squares. The side they share lies inside it
    // and must not appear as a border.
    const auto [passed, report] = mesh_check(path, R"({"outline": [[0,0],[2,0],[2,1],[0,1]]})");
    EXPECT_TRUE(passed) << report;
    // A file that cannot be created is left alone.
    std::ofstream(folder + "/blocker") << "x";
    // The path uses an ordinary file as if it were a folder, so opening fails whatever permissions
    // the test runs with.
    out.writeObjFile((folder + "/blocker/x.obj").c_str());
    std::ifstream blocked(folder + "/blocker");
    std::string content;
    std::getline(blocked, content);
    EXPECT_EQ(content, "x");
}

TEST(OmrikBuilder, MeshfromfileRunsAScriptAndItsEnds) {
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string& folder = temp.path;
    // A rectangle of 2 by 1 with tag 4. The script stops after "mesh", so the two variants below
    // differ from it only in their final command.
    const std::string body =
        "clear\nhsize 0.5\ndomain\nsubdomain 0, 0\ntag 4\npiece 2, 0\npiece 2, 1\npiece 0, 1\n"
        "piece 0, 0\nenddomain\nmesh\n";
    std::ofstream(folder + "/plain.ryx") << body;
    std::ofstream(folder + "/exit.ryx") << body << "exitryx\n";
    std::ofstream(folder + "/system.ryx") << body << "system\n";
    iMeshBuilder builder;
    iMeshData out;
    testing::internal::CaptureStdout();
    // The result is kept until the capture has ended, because a failing ASSERT leaves the function
    // at once and would otherwise leave standard output captured.
    const int plain = builder.meshfromfile((folder + "/plain.ryx").c_str(), osg::Matrixd(), out);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(plain, 1);
    ASSERT_EQ(out.meshes.size(), 1u);
    EXPECT_EQ(out.meshes[0].tag, 4);
    EXPECT_NEAR(total_area(out, out.meshes[0]), 2.0, 1e-9); // a new builder's box is at 0
    // Both commands come after "mesh", when the mesh has already been requested. Ending the run
    // this way still returns 0 and hands back no meshes or vertices.
    for (const char* end : {"/exit.ryx", "/system.ryx"}) {
        iMeshData ended;
        testing::internal::CaptureStdout();
        EXPECT_EQ(builder.meshfromfile((folder + end).c_str(), osg::Matrixd(), ended), 0) << end;
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(ended.meshes.empty());
        EXPECT_TRUE(ended.vertices.empty());
    }
    iMeshData missing;
    // A file that does not exist and a null name are both answered with 0.
    EXPECT_EQ(builder.meshfromfile((folder + "/none.ryx").c_str(), osg::Matrixd(), missing), 0);
    EXPECT_EQ(builder.meshfromfile(nullptr, osg::Matrixd(), missing), 0);
}

struct Result {
    std::vector<osg::Vec2d> vertices;
    std::vector<std::vector<int>> triangles;
    int status;
    // Compares member by member and the doubles exactly, so even a different order of vertices or
    // triangles counts as a difference.
    bool operator==(const Result&) const = default;
};

Result result_of(iMeshBuilder& builder) {
    iMeshData out;
    Result r;
    r.status = builder.mesh(osg::Matrixd(), out);
    r.vertices = out.vertices;
    for (const iTriMesh& mesh : out.meshes)
        for (const iTriangle& t : mesh.triangles)
            r.triangles.push_back({t.i0, t.i1, t.i2});
    return r;
}

TEST(OmrikBuilder, TwoThreadsGetWhatTheyGetOneAfterTheOther) {
    // Different steps, shapes and positions, so that anything passed from one run to the other
    // would show in the results. The second outline is an L, so the two also differ in their
    // number of corners.
    iMeshBuilder a(0.05), b(0.1);
    a.push(polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1));
    b.push(polygon({{5, 5}, {7, 5}, {7, 6}, {6, 6}, {6, 7}, {5, 7}}, 2));
    // The capture applies to the whole process, so one capture is opened around all the runs and
    // not one in each thread.
    testing::internal::CaptureStdout();
    // The reference results, made one after the other on the main thread.
    const Result first_a = result_of(a), first_b = result_of(b);
    Result again_a, again_b;
    for (int round = 0; round < 3; ++round) {
        // Each thread has its own builder and its own result, and both are joined before the
        // comparison, so the test itself shares nothing between them. Three rounds give the runs
        // several chances to overlap in different ways.
        std::thread ta([&] { again_a = result_of(a); });
        std::thread tb([&] { again_b = result_of(b); });
        ta.join();
        tb.join();
        EXPECT_EQ(again_a, first_a);
        EXPECT_EQ(again_b, first_b);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(first_a.status, 1);
    EXPECT_EQ(first_b.status, 1);
    // Cells of 0.05 would divide the unit square into 20 by 20, or 800 triangles. More than 300
    // shows that the equal results come from real meshes and not from nearly empty ones.
    EXPECT_GT(first_a.triangles.size(), 300u);
}

TEST(OmrikBuilder, NumbersHaveTwelveDigitsAndADotUnderADecimalCommaLocale) {
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string& folder = temp.path;
    // The locale is built inside the test's own folder, so the test does not depend on which
    // locales the system has installed.
    const std::string make = "localedef -i it_IT -f UTF-8 " + folder + "/it_IT.UTF-8 > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "no decimal-comma locale can be built";
    // LOCPATH tells the C library where to look for the locale, so it has to be set before
    // setlocale.
    setenv("LOCPATH", folder.c_str(), 1);
    if (!std::setlocale(LC_ALL, "it_IT.UTF-8"))
        GTEST_SKIP() << "the decimal-comma locale cannot be set";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    // Proves that the comma is in force. Otherwise the checks below would succeed without testing
    // anything.
    ASSERT_STREQ(probe, "0,5");
    try {
        std::locale::global(std::locale("it_IT.UTF-8"));
    } catch (const std::runtime_error&) {
        // The C++ streams keep the classic locale; the C functions write commas all the same.
    }
    OpenBuilder builder(0.1);
    iDomain d(0, 0, 1, 1.0);
    d.push(vertex(1, 0));
    // One third and two thirds have no finite decimal form, so the script shows where the digits
    // are cut: 0.333333333333 and 0.666666666667, twelve each.
    d.push(vertex(1.0 / 3.0, 2.0 / 3.0));
    d.push(vertex(0, 0));
    builder.push(d);
    iMeshData out;
    testing::internal::CaptureStdout();
    // The mesher prints, writes and reads numbers here while the host's conventions call for
    // commas. A dot taken for the end of a number would turn "hsize 0.1" into a step of 0.
    ASSERT_EQ(builder.mesh(osg::Matrixd(), out), 1);
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = lines_of(builder.lastScript());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "hsize 0.1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "piece 0.333333333333, 0.666666666667"), lines.end());
    // A triangle of area 1/3: the script was read with its dots.
    EXPECT_NEAR(total_area(out, out.meshes[0]), 1.0 / 3.0, 1e-6);
    // A stream takes the global locale when it is made, so where that was switched above, the
    // helpers have to write dots into a stream that would write commas by itself.
    std::ostringstream text;
    builder.pushElement(vertex(0.00001, 123456789012345.0, 2, true), osg::Vec2d(0, 0), text, 0.0);
    builder.pushDot(vertex(-0.1, 2.5), osg::Vec2d(0, 0), text, 0.0);
    // Twelve significant digits, not decimals, so very small and very large values change to
    // exponents. The element adds its tag and "faced"; the dot, with tag -1, is a single line.
    EXPECT_EQ(text.str(), "piece 1e-05, 1.23456789012e+14\ntag 2\nfaced\nnewrestrain -0.1, 2.5\n");
    out.writeObjFile((folder + "/comma.obj").c_str());
    std::ifstream in(folder + "/comma.obj");
    std::string header, group, first;
    std::getline(in, header);
    std::getline(in, group);
    // The third line of the file, after the two header lines, is the first vertex.
    std::getline(in, first);
    EXPECT_EQ(first.find(','), std::string::npos) << first;
    // The classic conventions return while the folder with the locale's files still exists; it is
    // removed when the test's scope ends.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}

} // namespace
