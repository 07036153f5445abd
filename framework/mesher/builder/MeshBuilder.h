#pragma once

// The mesher's object interface: a caller describes planar domains (an outer boundary, holes,
// restraint polylines and restraint points) as iDomain objects, hands them to an iMeshBuilder
// and gets the triangles back in an iMeshData, which can be written as a Wavefront OBJ file.
//
// The builder writes a script of the command language and runs the interpreter on it. All
// builders share the one mesher of the library: a mesh, a meshfromfile, a clear and a builder's
// destruction each hold one library-wide lock for their whole run, so a second thread waits for
// the first instead of disturbing it. Two builders still act on the same mesher state: the
// working mesh of one builder's last run is what the next run clears.

#include "omrik_export.h"

#include <osg/Matrixd>
#include <osg/Vec2d>
#include <osg/Vec2f>

#include <cstdint>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

// An axis-aligned box; all 0 when default-constructed.
class OMRIK_EXPORT iBBox2d {
public:
    iBBox2d() = default;
    iBBox2d(double x0, double y0, double x1, double y1) : xmin(x0), ymin(y0), xmax(x1), ymax(y1) {}

    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
};

// One boundary vertex: the piece of border from the previous vertex ends here.
class OMRIK_EXPORT iDomainElement {
public:
    // The element kind is stored and copied for the caller and never read by the builder; it
    // holds whatever 32-bit value the caller puts in it.
    enum iElementType : std::int32_t {};

    iDomainElement(const osg::Vec2d& pos, int tag, bool facing, double stepMultiplier, iElementType type);
    iDomainElement(double x, double y, int tag, bool facing, double stepMultiplier, iElementType type);
    // Position (0, 0), tag -1, not facing, type 0.
    explicit iDomainElement(double stepMultiplier = -1.0);

    const osg::Vec2d& getPos() const { return pos; }
    void setPos(const osg::Vec2d& p) { pos = p; }
    int getTag() const { return tag; }
    void setTag(int t) { tag = t; }
    bool getFacing() const { return facing; }
    void setFacing(bool f) { facing = f; }
    double getStepMultiplier() const { return stepMultiplier; }
    void setStepMultiplier(double m) { stepMultiplier = m; }

    iElementType type = iElementType{};
    osg::Vec2d pos;
    int tag = -1;          // written as the piece's "tag"
    bool facing = false;   // the piece from the previous vertex is shared with a neighbouring domain
    double stepMultiplier; // stored and copied, not used by the builder
};

// One region: the outer boundary starts at pos and runs through elements (the last of which
// should come back to pos), with holes, restraint polylines and restraint points.
class OMRIK_EXPORT iDomain {
public:
    iDomain(const osg::Vec2d& pos, int tag, double stepMultiplier);
    iDomain(double x, double y, int tag, double stepMultiplier);
    iDomain(const iDomain&);
    iDomain& operator=(const iDomain&);
    iDomain(iDomain&&) = default;
    iDomain& operator=(iDomain&&) = default;
    ~iDomain();

    const osg::Vec2d& getPos() const { return pos; }
    void setPos(const osg::Vec2d& p) { pos = p; }
    double getStepMultiplier() const { return stepMultiplier; }
    void setStepMultiplier(double m) { stepMultiplier = m; }

    void push(const iDomainElement& element);
    void pushHole(const iDomain& hole);
    void pushRestrainPolyline(const iDomain& polyline);
    void pushRestrainDot(const iDomainElement& dot);
    // Empties elements and holes only: the restraint lists, pos, tag and stepMultiplier stay.
    void clear();

    int tag;                                // the subdomain's tag, also written for its holes and restraints
    osg::Vec2d pos;                         // start point of the outer boundary
    std::list<iDomainElement> elements;     // the boundary after the start point
    std::list<iDomain> holes;               // inner boundaries, each with its own pos and elements
    std::list<iDomain> restrainPolylines;   // start pos, then elements
    std::list<iDomainElement> restrainDots; // restraint points
    double stepMultiplier;                  // stored and copied, not used by the builder
};

// One border vertex of a result: its position in the vertex table and the mesher's node number.
class OMRIK_EXPORT iSegmentNode {
public:
    int index = -1;
    int number = -1;
};

// One triangle of a result: positions in the vertex table, counter-clockwise, and the mesher's
// element number.
class OMRIK_EXPORT iTriangle {
public:
    int i0 = -1, i1 = -1, i2 = -1;
    int number = -1;
};

// The borders of one result mesh: the vertices of the definition (not the nodes added between
// them) on each loop of the subdomain. Only boundary is filled in the nested entries.
class OMRIK_EXPORT iTriMeshDomain {
public:
    std::vector<iSegmentNode> boundary;
    std::vector<iTriMeshDomain> holes;
    std::vector<iTriMeshDomain> restrainDots;
    std::vector<iTriMeshDomain> restrainPolylines;
    std::vector<iTriMeshDomain> closedRestrainPolylines;
};

// The mesh of one subdomain. vertices and uvs refer to the tables of the iMeshData that filled
// it; a copy refers to the same tables, which stay valid only while that iMeshData lives.
class OMRIK_EXPORT iTriMesh {
public:
    osg::Matrixd matrix; // the caller's matrix, carried along, never applied
    std::vector<osg::Vec2d>* vertices = nullptr;
    std::vector<osg::Vec2f>* uvs = nullptr;
    iTriMeshDomain domain;
    std::vector<iTriangle> triangles;
    int tag = -1;
};

// A whole result: one mesh per subdomain over one shared vertex table in the caller's
// coordinates, with one texture coordinate per vertex.
class OMRIK_EXPORT iMeshData {
public:
    // Writes "#Generated from Omrik", "g Omrik_mesh", every vertex once ("v x y 0.0", six
    // decimals), then the faces of each mesh in order with 1-based indices. A file that cannot
    // be created is not written, without a message.
    void writeObjFile(const char* path) const;
    // Empties meshes and vertices; uvs and matrix stay.
    void clear();

    osg::Matrixd matrix;
    std::vector<iTriMesh> meshes;
    std::vector<osg::Vec2d> vertices;
    // Distances from the upper-left corner (xmin, ymax) of the builder's box, in the mesh's own
    // units (not scaled into 0 to 1).
    std::vector<osg::Vec2f> uvs;
};

class OMRIK_EXPORT iMeshBuilder {
public:
    explicit iMeshBuilder(double step = 1.0);
    iMeshBuilder(const iMeshBuilder&);
    iMeshBuilder& operator=(const iMeshBuilder&);
    // Runs clear.
    virtual ~iMeshBuilder();

    double getStep() const { return step; }
    void setStep(double s) { step = s; }

    void push(const iDomain& domain);
    // -1 appends; 0 or less inserts in front; a positive index inserts before the domain at
    // index mod (count + 1), so an index equal to the count appends.
    void insert(const iDomain& domain, int index);
    // The i-th domain, or null when i is not below the count.
    iDomain* getDomain(unsigned int i);
    // Empties domains and frees the mesher's saved mesh and defined domain.
    void clear();

    // Meshes the domains (the script is written into memory and read from there): 1 when at
    // least one triangle came back into out, 0 otherwise. m is copied into the result and never
    // applied to coordinates.
    int mesh(const osg::Matrixd& m, iMeshData& out);
    // Runs an existing script file and reads its mesh, relative to the box as it stands (zero for
    // a new builder); out is not emptied first. 0 when the file cannot be opened, when the run
    // ended by "exitryx" or "system", or when no triangle came back.
    int meshfromfile(const char* path, const osg::Matrixd& m, iMeshData& out);

    // The text of the script that the last mesh wrote.
    const std::string& lastScript() const { return script; }

    iBBox2d bounds;
    double step;
    std::list<iDomain> domains;

protected:
    // The box of the domains' start points and boundary vertices (holes and restraints do not
    // count); (9e9, 9e9, -9e9, -9e9) without domains.
    iBBox2d computeBounds() const;
    void computeUvCoords(iMeshData& out) const;
    // Reads the mesher's working mesh into out; false when no triangle was read.
    bool fillMeshData(const osg::Matrixd& m, iMeshData& out, const osg::Vec2d& origin);
    void pushElement(const iDomainElement& e, const osg::Vec2d& origin, std::ostream& text,
                     double unused) const;
    void pushDot(const iDomainElement& e, const osg::Vec2d& origin, std::ostream& text, double unused) const;
    // The script text for the domains, relative to the origin of bounds.
    std::string writeScript() const;

private:
    std::string script;
};
