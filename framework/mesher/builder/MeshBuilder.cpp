/*
 * Turns planar domains into a command script, runs the interpreter on it and copies the mesh it
 * leaves behind into the caller's tables. mesh goes through computeBounds, writeScript, run_script
 * and fillMeshData in that order, and each step reads what the one before left. Coordinates travel
 * relative to the lower-left corner of the box: writeScript subtracts it and fillMeshData adds it
 * back. The interpreter keeps its result in a context shared by the builders, so one mutex covers
 * a run together with the copying of its result.
 */
#include "framework/mesher/builder/MeshBuilder.h"

#include "framework/mesher/core/Borders.h"
#include "framework/mesher/core/Context.h"
#include "framework/mesher/language/Interpreter.h"
#include "framework/mesher/language/Output.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <locale>
#include <mutex>
#include <sstream>

namespace {
// One mesher per process: every run and every clear of the shared mesher state holds it. It is
// never destroyed, so a builder that outlives the library's other statics can still clear.
std::mutex& builder_mutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

void builder_free_core() {
    omrik::TELEMFREE();
    omrik::cleardomain();
}

// A text stream that writes numbers with 12 significant digits and a dot, whatever the locale.
class ScriptText : public std::ostringstream {
public:
    ScriptText() {
        // A locale with a decimal comma would turn 0.5 into 0,5, which could not be told from the
        // comma between x and y.
        imbue(std::locale::classic());
        precision(12);
    }
};

// "x, y" relative to the origin.
void builder_write_point(std::ostream& text, const osg::Vec2d& p, const osg::Vec2d& origin) {
    // A stream of its own keeps the precision and locale set on text out of the result. With p
    // (12.5, 3) and origin (10, 1) it adds 2.5, 2.
    ScriptText numbers;
    numbers << p.x() - origin.x() << ", " << p.y() - origin.y();
    text << numbers.str();
}
} // namespace

iDomainElement::iDomainElement(const osg::Vec2d& p, int t, bool f, double m, iElementType ty)
    : type(ty), pos(p), tag(t), facing(f), stepMultiplier(m) {}

iDomainElement::iDomainElement(double x, double y, int t, bool f, double m, iElementType ty)
    : type(ty), pos(x, y), tag(t), facing(f), stepMultiplier(m) {}

iDomainElement::iDomainElement(double m) : pos(0.0, 0.0), stepMultiplier(m) {}

iDomain::iDomain(const osg::Vec2d& p, int t, double m) : tag(t), pos(p), stepMultiplier(m) {}
iDomain::iDomain(double x, double y, int t, double m) : tag(t), pos(x, y), stepMultiplier(m) {}
iDomain::iDomain(const iDomain&) = default;
iDomain& iDomain::operator=(const iDomain&) = default;
iDomain::~iDomain() = default;

void iDomain::push(const iDomainElement& element) {
    elements.push_back(element);
}
void iDomain::pushHole(const iDomain& hole) {
    holes.push_back(hole);
}
void iDomain::pushRestrainPolyline(const iDomain& polyline) {
    restrainPolylines.push_back(polyline);
}
void iDomain::pushRestrainDot(const iDomainElement& dot) {
    restrainDots.push_back(dot);
}
void iDomain::clear() {
    elements.clear();
    holes.clear();
}

void iMeshData::writeObjFile(const char* path) const {
    if (!path)
        return;
    omrik::NumericLocale guard;
    FILE* file = std::fopen(path, "w");
    if (!file)
        return;
    std::fputs("#Generated from Omrik\n", file);
    std::fputs("g Omrik_mesh\n", file);
    for (const osg::Vec2d& v : vertices)
        std::fprintf(file, "v %f %f 0.0\n", v.x(), v.y());
    for (const iTriMesh& mesh : meshes)
        for (const iTriangle& t : mesh.triangles)
            std::fprintf(file, "f %d %d %d\n", t.i0 + 1, t.i1 + 1, t.i2 + 1);
    std::fclose(file);
}

void iMeshData::clear() {
    meshes.clear();
    vertices.clear();
}

iMeshBuilder::iMeshBuilder(double s) : step(s) {}
iMeshBuilder::iMeshBuilder(const iMeshBuilder& other) = default;
iMeshBuilder& iMeshBuilder::operator=(const iMeshBuilder& other) = default;

// clear works on the shared mesher, so destroying even a temporary copy of a builder frees the
// mesher's state. An iMeshData filled earlier keeps its tables, which hold copied values.
iMeshBuilder::~iMeshBuilder() {
    clear();
}

void iMeshBuilder::push(const iDomain& domain) {
    domains.push_back(domain);
}

void iMeshBuilder::insert(const iDomain& domain, int index) {
    if (index == -1) {
        domains.push_back(domain);
        return;
    }
    if (index <= 0) {
        domains.push_front(domain);
        return;
    }
    // There are size + 1 places, counting the one after the last, so at stays between 0 and size
    // and the iterator cannot run past the end. With 3 domains, index 5 gives 5 mod 4 = 1, in
    // front of the second domain.
    const std::size_t places = domains.size() + 1;
    const std::size_t at = static_cast<std::size_t>(index) % places;
    auto where = domains.begin();
    std::advance(where, static_cast<long>(at));
    domains.insert(where, domain);
}

// The pointer leads into a std::list, so it survives push and insert and can be used to edit the
// domain in place. It must not be kept past clear or an assignment to the builder.
iDomain* iMeshBuilder::getDomain(unsigned int i) {
    if (i >= domains.size())
        return nullptr;
    auto it = domains.begin();
    std::advance(it, static_cast<long>(i));
    return &*it;
}

void iMeshBuilder::clear() {
    domains.clear();
    std::lock_guard<std::mutex> lock(builder_mutex());
    builder_free_core();
}

iBBox2d iMeshBuilder::computeBounds() const {
    // The box starts inside out, so the first point replaces all four limits: (2, 3) alone gives
    // 2, 3, 2, 3. This relies on coordinates lying between -9e9 and 9e9.
    iBBox2d box(9e9, 9e9, -9e9, -9e9);
    auto widen = [&box](const osg::Vec2d& p) {
        box.xmin = std::min(box.xmin, p.x());
        box.ymin = std::min(box.ymin, p.y());
        box.xmax = std::max(box.xmax, p.x());
        box.ymax = std::max(box.ymax, p.y());
    };
    for (const iDomain& d : domains) {
        widen(d.pos);
        for (const iDomainElement& e : d.elements)
            widen(e.pos);
    }
    return box;
}

void iMeshBuilder::pushElement(const iDomainElement& e, const osg::Vec2d& origin, std::ostream& text,
                               double) const {
    text << "piece ";
    builder_write_point(text, e.pos, origin);
    text << "\n";
    text << "tag " << std::to_string(e.tag) << "\n";
    if (e.facing)
        text << "faced\n";
}

void iMeshBuilder::pushDot(const iDomainElement& e, const osg::Vec2d& origin, std::ostream& text,
                           double) const {
    text << "newrestrain ";
    builder_write_point(text, e.pos, origin);
    text << "\n";
}

std::string iMeshBuilder::writeScript() const {
    static const char* const warning = "iMeshBuilder: Warning, invalid domain (vertices < 3)\n";
    ScriptText text;
    const osg::Vec2d origin(bounds.xmin, bounds.ymin);
    text << "clear\n";
    text << "hsize " << step << "\n";
    text << "domain\n";
    for (const iDomain& d : domains) {
        // The start point is not counted and the last element should return to it, so a triangle
        // has 3 elements. A shorter domain is left out with its holes and restraints, and the
        // script goes on with the next one.
        if (d.elements.size() < 3) {
            std::fputs(warning, stderr);
            continue;
        }
        text << "subdomain ";
        builder_write_point(text, d.pos, origin);
        text << "\n";
        text << "tag " << d.tag << "\n";
        for (const iDomainElement& e : d.elements)
            pushElement(e, origin, text, 0.0);
        for (const iDomain& h : d.holes) {
            if (h.elements.size() < 3) {
                std::fputs(warning, stderr);
                continue;
            }
            text << "newcomp ";
            builder_write_point(text, h.pos, origin);
            text << "\n";
            text << "tag " << d.tag << "\n";
            // e(n-1), ..., e1, en: the outline the other way round, from its start back to it.
            auto last = std::prev(h.elements.end());
            // The iterator is decremented before use, so the last element is skipped here and the
            // first one is still written. A hole starting at A with elements B, C, A comes out as
            // A, then C, B, A.
            for (auto it = last; it != h.elements.begin();)
                pushElement(*--it, origin, text, 0.0);
            pushElement(*last, origin, text, 0.0);
        }
        for (const iDomain& p : d.restrainPolylines) {
            text << "newrestrain ";
            builder_write_point(text, p.pos, origin);
            text << "\n";
            text << "tag " << d.tag << "\n";
            for (const iDomainElement& e : p.elements)
                pushElement(e, origin, text, 0.0);
        }
        for (const iDomainElement& q : d.restrainDots) {
            text << "newrestrain ";
            builder_write_point(text, q.pos, origin);
            text << "\n";
            text << "tag " << d.tag << "\n";
        }
    }
    text << "enddomain\n";
    text << "mesh\n";
    text << "pigra\n";
    text << "flipdiag\n";
    return text.str();
}

int iMeshBuilder::mesh(const osg::Matrixd& m, iMeshData& out) {
    // Held until fillMeshData has finished: the result lies in the shared context, where a run by
    // another builder would replace it.
    std::lock_guard<std::mutex> lock(builder_mutex());
    out.meshes.clear();
    out.vertices.clear();
    out.uvs.clear();
    bounds = computeBounds();
    script = writeScript();
    std::fputs(script.c_str(), stdout);
    // The interpreter reads the script from memory: no temporary file, no name to race for.
    FILE* source = fmemopen(script.data(), script.size(), "r");
    // The stream reads the buffer of script directly, so script must not change until source is
    // closed.
    if (!source)
        return 0;
    const int run = omrik::run_script(source);
    // A run value other than 1 is returned as it is, with the tables of out left empty. After a 1
    // the outcome depends on whether a triangle was read.
    int result = run;
    if (run == 1)
        result = fillMeshData(m, out, osg::Vec2d(bounds.xmin, bounds.ymin)) ? 1 : 0;
    std::fclose(source);
    std::fflush(stdout);
    return result;
}

int iMeshBuilder::meshfromfile(const char* path, const osg::Matrixd& m, iMeshData& out) {
    std::lock_guard<std::mutex> lock(builder_mutex());
    if (!path)
        return 0;
    FILE* source = std::fopen(path, "r");
    if (!source)
        return 0;
    const int run = omrik::run_script(source);
    std::fclose(source);
    std::fflush(stdout);
    if (run != 1)
        return run;
    // bounds is used as it stands and is not computed from the file. If the box begins at (10, 5),
    // a node the script places at (1, 1) comes back as (11, 6).
    return fillMeshData(m, out, osg::Vec2d(bounds.xmin, bounds.ymin)) ? 1 : 0;
}

// Numbers and copies the nodes first, because triangles and border loops are then stored as those
// numbers. The caller must hold builder_mutex and have had a 1 from run_script.
bool iMeshBuilder::fillMeshData(const osg::Matrixd& m, iMeshData& out, const osg::Vec2d& origin) {
    omrik::Context& c = *omrik::context();
    out.matrix = m;
    out.meshes.resize(c.subdomain_count);
    out.vertices.resize(c.node_count);
    out.uvs.resize(c.node_count);
    std::uint32_t i = 0;
    for (omrik::Node* node = c.nodes; node; node = node->next, ++i) {
        node->index = i;
        if (i < out.vertices.size())
            out.vertices[i] = osg::Vec2d(static_cast<double>(node->x) + origin.x(),
                                         static_cast<double>(node->y) + origin.y());
    }
    // Follows one loop from its first piece until the head comes round again; an empty loop gives
    // nothing. kind is masked because the node class is only part of it.
    auto segment_nodes = [](omrik::BorderRecord* head, std::vector<iSegmentNode>& into) {
        for (omrik::BorderRecord* p = omrik::first_piece(head); p && p != head && omrik::is_piece(p);
             p = p->next) {
            const omrik::Node* node = omrik::piece_node(p);
            if (node && (node->kind & omrik::NODE_CLASS_MASK) == omrik::NODE_VERTEX)
                into.push_back(iSegmentNode{static_cast<int>(node->index), static_cast<int>(node->number)});
        }
    };
    bool any = false;
    std::size_t k = 0;
    for (omrik::MeshRecord* record = c.meshes; record && k < out.meshes.size(); record = record->next, ++k) {
        iTriMesh& mesh = out.meshes[k];
        mesh.tag = static_cast<int>(record->tag);
        mesh.matrix = m;
        mesh.triangles.clear();
        for (omrik::Element* e = record->elements; e; e = e->next) {
            // Set inside the loop, so a fresh mesh without elements keeps both pointers null. They
            // point at the vector objects in out, not at their data.
            mesh.vertices = &out.vertices;
            mesh.uvs = &out.uvs;
            if (!e->corner0 || !e->corner1 || !e->corner2)
                continue;
            mesh.triangles.push_back(
                iTriangle{static_cast<int>(e->corner0->index), static_cast<int>(e->corner1->index),
                          static_cast<int>(e->corner2->index), static_cast<int>(e->number)});
            any = true;
        }
        omrik::BorderRecord* loops = record->subdomain ? record->subdomain->saved_loops : nullptr;
        if (!loops)
            continue;
        iTriMeshDomain& domain = mesh.domain;
        domain = iTriMeshDomain{};
        segment_nodes(loops, domain.boundary);
        // The first loop is the outer boundary and was read above; the rest are sorted by the kind
        // of their head. A kind outside the four cases is left out of the result.
        for (omrik::BorderRecord* head = loops->next; head; head = head->next) {
            iTriMeshDomain loop;
            segment_nodes(head, loop.boundary);
            switch (head->kind) {
            case omrik::LOOP_CLOSED:
                domain.holes.push_back(loop);
                break;
            case omrik::LOOP_RESTRAINT_POINT:
                domain.restrainDots.push_back(loop);
                break;
            case omrik::LOOP_OPEN_RESTRAINT:
                domain.restrainPolylines.push_back(loop);
                break;
            case omrik::LOOP_CLOSED_RESTRAINT:
                domain.closedRestrainPolylines.push_back(loop);
                break;
            default:
                break;
            }
        }
    }
    computeUvCoords(out);
    return any;
}

// With xmin 10 and ymax 20, vertex (12, 15) gets (2, 5), so the second coordinate grows downwards
// from the top edge. fabs keeps the distance positive for a vertex outside the box as well.
void iMeshBuilder::computeUvCoords(iMeshData& out) const {
    out.uvs.resize(out.vertices.size());
    for (std::size_t i = 0; i < out.vertices.size(); ++i)
        out.uvs[i] = osg::Vec2f(static_cast<float>(std::fabs(out.vertices[i].x() - bounds.xmin)),
                                static_cast<float>(std::fabs(out.vertices[i].y() - bounds.ymax)));
}
