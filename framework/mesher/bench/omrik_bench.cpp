// omrik_bench <domain.json> <size> <mesh.obj>
//
// Meshes one domain through iMeshBuilder with the element size and writes the mesh as an OBJ
// file. The domain file holds "outline" (a list of [x, y]) and optionally "holes" (lists of
// outlines, in either direction). The mesher prints its script and messages on the standard
// output; this program reports "mesh_seconds S triangles T" on the standard error, S being the
// time of iMeshBuilder::mesh alone. Exits with 1 when the domain cannot be read or meshed.

#include "framework/mesher/builder/MeshBuilder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Outline = std::vector<osg::Vec2d>;

bool read_outline(const QJsonValue& value, Outline& out) {
    if (!value.isArray())
        return false;
    for (const QJsonValue& point : value.toArray()) {
        const QJsonArray xy = point.toArray();
        if (xy.size() != 2 || !xy[0].isDouble() || !xy[1].isDouble())
            return false;
        out.emplace_back(xy[0].toDouble(), xy[1].toDouble());
    }
    return out.size() >= 3;
}

double signed_area(const Outline& outline) {
    double sum = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const osg::Vec2d& a = outline[i];
        const osg::Vec2d& b = outline[(i + 1) % outline.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2.0;
}

// A counter-clockwise outline as a domain that starts at its first point and comes back to it;
// the builder writes the holes the other way round itself.
iDomain as_domain(Outline outline) {
    if (signed_area(outline) < 0.0)
        outline = Outline(outline.rbegin(), outline.rend());
    iDomain domain(outline[0], 1, 1.0);
    for (std::size_t i = 1; i <= outline.size(); ++i)
        domain.push(
            iDomainElement(outline[i % outline.size()], -1, false, 1.0, iDomainElement::iElementType{}));
    return domain;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: omrik_bench <domain.json> <size> <mesh.obj>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "omrik_bench: cannot read %s\n", argv[1]);
        return 1;
    }
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    Outline outline;
    if (!read_outline(json.value("outline"), outline)) {
        std::fprintf(stderr, "omrik_bench: %s has no outline of at least 3 points\n", argv[1]);
        return 1;
    }
    char* end = nullptr;
    const double size = std::strtod(argv[2], &end);
    if (!end || *end || !(size > 0.0)) {
        std::fprintf(stderr, "omrik_bench: the size must be a positive number\n");
        return 1;
    }
    iDomain domain = as_domain(outline);
    for (const QJsonValue& value : json.value("holes").toArray()) {
        Outline hole;
        if (!read_outline(value, hole)) {
            std::fprintf(stderr, "omrik_bench: a hole has fewer than 3 points\n");
            return 1;
        }
        domain.pushHole(as_domain(hole));
    }
    iMeshBuilder builder(size);
    builder.push(domain);
    iMeshData data;
    const auto start = std::chrono::steady_clock::now();
    const int result = builder.mesh(osg::Matrixd(), data);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result) {
        std::fprintf(stderr, "omrik_bench: no mesh\n");
        return 1;
    }
    data.writeObjFile(argv[3]);
    std::size_t triangles = 0;
    for (const iTriMesh& mesh : data.meshes)
        triangles += mesh.triangles.size();
    std::fprintf(stderr, "mesh_seconds %.6f triangles %zu\n", seconds, triangles);
    return 0;
}
