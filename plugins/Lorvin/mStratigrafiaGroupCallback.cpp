/*
 * Keeps the layer objects of an uphill stratigraphy in step with its records and works out their
 * polygons. finalizeImplementation first rebuilds the objects if their number differs from the
 * records, then places each layer at its quota, draws one top line per layer plus a bottom line,
 * and closes each layer between its own line and the next. mStratigrafiaUtils supplies the line
 * and depth geometry and finally cuts the excavation and wall side out of the layers. The steps
 * depend on each other in this order, since the lines need the quotas and the cut needs finished
 * boundaries. The colour counter is shared by all instances and set back at the start of each run.
 */
#include "plugins/Lorvin/mStratigrafiaGroupCallback.h"

#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include "family/model/mPileRowsGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mWallGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "platform/quillon/Quillon.h"

#include <osg/Matrixd>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const osg::Vec4f palette[6] = {
    {0.19f, 0.34f, 0.017f, 0.5f}, {0.13f, 0.46f, 0.01f, 0.5f},  {0.42f, 0.32f, 0.01f, 0.5f},
    {0.16f, 0.61f, 0.005f, 0.5f}, {0.36f, 0.46f, 0.12f, 0.5f}, {0.32f, 0.23f, 0.01f, 0.5f},
};

// Takes the colour at the counter and moves on, starting over after the sixth, so a seventh new
// layer gets the first colour again. The clamp is there because colourCounter hands out a writable
// reference that can hold any number.
osg::Vec4f nextColour() {
    int& counter = mStratigrafiaGroupCallback::colourCounter();
    const osg::Vec4f colour = palette[std::clamp(counter, 0, 5)];
    counter = (counter + 1) % 6;
    return colour;
}

osg::Vec2d xy(const osg::Vec3d& p) {
    return {p.x(), p.y()};
}

// The wall only when its key point names a vertex.
mRetainingStructureGroup* usableWall(mRetainingStructureGroup* wall) {
    osg::Vec3d key;
    return wall && wall->getKeyPoint(key) ? wall : nullptr;
}

} // namespace

mStratigrafiaGroupCallback::mStratigrafiaGroupCallback() = default;
mStratigrafiaGroupCallback::~mStratigrafiaGroupCallback() = default;

// An index outside the table takes the nearest end: 9 gives the last colour, not the one a
// wrap-around would give.
const osg::Vec4f& mStratigrafiaGroupCallback::paletteColour(int index) {
    return palette[std::clamp(index, 0, 5)];
}

int& mStratigrafiaGroupCallback::colourCounter() {
    static int counter = 0;
    return counter;
}

// Makes the top layer, whose shape is the record's point profile; the record's angle is not used.
mStratoTerrenoGroup* mStratigrafiaGroupCallback::creaProfilo(const mLayerData& record) {
    auto* layer = new mStratoPerPuntiGroup;
    layer->setColor(nextColour());
    layer->set_profile(record.profile);
    layer->set_quota(record.quota);
    layer->set_terreno(record.terreno);
    layer->setFlag(2, false);
    return layer;
}

// Makes a lower layer, whose shape follows from quota and angle; the record's profile is not used,
// as finalizeImplementation sets one computed from the angle.
mStratoTerrenoGroup* mStratigrafiaGroupCallback::creaStratoInferiore(const mLayerData& record) {
    auto* layer = new mStratoRettilineoGroup;
    layer->setColor(nextColour());
    layer->set_quota(record.quota);
    layer->set_terreno(record.terreno);
    layer->set_angle(record.angle);
    return layer;
}

// A list of 3 with a living top layer and 5 records: the top layer stays, 2 layers are removed, 4
// are made from records 1 to 4, and the list ends with 5. Without a living top layer all are made
// anew.
void mStratigrafiaGroupCallback::rigeneraListaStrati(iGeometricsLayer* layer, mStratigrafiaGroup* strat,
                                                     const std::vector<mLayerData>& records,
                                                     std::vector<osg::observer_ptr<mStratoBaseGroup>>& list,
                                                     double width) {
    // A top layer that is still alive stays the same object, and records[0] is then not read.
    const std::size_t keep = !list.empty() && list[0].valid() ? 1 : 0;
    for (std::size_t i = keep; i < list.size(); ++i)
        if (mStratoBaseGroup* old = list[i].get())
            layer->removeObject(old, true);
    list.resize(keep);
    // A kept top layer counts as the user of the first colour, so the next layer made starts at
    // the second.
    colourCounter() = int(keep);
    if (records.empty())
        return;
    // `strat` is the current root just while the layers are added. The old root is put back at the
    // end, so a return added in between would leave it changed for whoever adds objects next.
    osg::Group* savedRoot = layer->getCurrentRootObject();
    layer->setCurrentRootObject(strat);
    auto append = [&](mStratoTerrenoGroup* made) {
        // The list holds observer pointers, which keep nothing alive; this reference makes sure
        // the new layer survives until it has been added and given its width.
        osg::ref_ptr<mStratoTerrenoGroup> hold = made;
        layer->addObject(made, true);
        made->setWidth(width);
        list.emplace_back(made);
    };
    if (list.empty())
        append(creaProfilo(records[0]));
    for (std::size_t i = 1; i < records.size(); ++i)
        append(creaStratoInferiore(records[i]));
    layer->setCurrentRootObject(savedRoot);
}

void mStratigrafiaGroupCallback::finalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object) {
    auto* strat = dynamic_cast<mStratigrafiaMonteGroup*>(object);
    if (!strat || !layer)
        return;
    colourCounter() = 0;
    // The reference keeps the wall alive to the end of the method, since `wall` is a plain
    // pointer.
    osg::ref_ptr<mRetainingStructureGroup> wallRef;
    strat->get_wall().lock(wallRef);
    mRetainingStructureGroup* wall = usableWall(wallRef.get());

    std::vector<osg::observer_ptr<mStratoBaseGroup>> list = strat->getListaStrati();
    std::vector<mLayerData> records = strat->get_layersdataarray();
    // With equal counts, entry i belongs to record i, so a dead entry means a deleted layer and
    // its record goes too. With 4 and 4 and one dead entry, 3 records remain, the counts differ
    // and the list is rebuilt below. Going backwards keeps the lower indices right while erasing.
    // With unequal counts the pairing is unknown and the records stand as they are.
    if (records.size() == list.size())
        for (std::size_t i = records.size(); i-- > 0;)
            if (!list[i].valid())
                records.erase(records.begin() + std::ptrdiff_t(i));
    if (records.size() != list.size()) {
        rigeneraListaStrati(layer, strat, records, list, wall ? wall->getWidth() : 5.0);
        strat->setListaStrati(list);
        strat->set_layersdataarray(records);
        list = strat->getListaStrati();
    }

    const osg::Matrixd stratWorld = strat->getWorldMatrix();
    for (const auto& entry : list)
        if (mStratoBaseGroup* strato = entry.get()) {
            // Back to the stratigraphy's own frame first, otherwise each run would lower the layer
            // once more. Quotas count downwards: quota 2 puts the layer 2 below the stratigraphy's
            // origin.
            strato->setWorldMatrix(stratWorld);
            strato->set_position(strato->get_position() - osg::Vec3f(0.0f, float(strato->get_quota()), 0.0f));
        }
    // The right end of the model comes from the last point of the top profile, so without one the
    // layers keep the boundaries they had.
    if (list.empty() || !list[0].valid() || list[0]->getProfile().empty())
        return;

    const mStratoBaseGroup::Profile topProfile = list[0]->getProfile();
    const double lastX = double(float(topProfile.back().x()));
    double extent = 3.0;
    osg::Vec3d origin;
    double bottom = 0.0;
    const osg::Matrixd stratInverse = strat->getInverseWorldMatrix();
    if (wall) {
        osg::Vec3d key;
        wall->getKeyPoint(key);
        // The reach to the left grows with the wall: a key point 5 from the wall's origin and a
        // factor of 2 give 10.0001.
        extent = key.length() * strat->get_lungvalle() + 0.0001;
        origin = osg::Vec3d() * wall->getWorldMatrix() * stratInverse;
        bottom = -mStratigrafiaUtils::computeDepth(strat, wall);
    } else {
        origin = osg::Vec3d() * stratInverse;
        bottom = origin.y() - 1.0;
    }
    const double x0 = origin.x() - extent;
    const double yTop = origin.y();

    // The straight layers' profiles, in their own frames.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (mStratoBaseGroup* strato = list[i].get()) {
            // A straight line through the layer's own origin: at 45 degrees with x0 = -3 and lastX
            // = 10 it runs from (-3, -3) to (10, 10).
            const double t = std::tan(strato->getAngolo() * std::numbers::pi / 180.0);
            strato->setProfile({osg::Vec2d(x0, t * x0), osg::Vec2d(lastX, t * lastX)});
        }

    // One line per layer in the stratigraphy's frame, then the bottom.
    std::vector<std::vector<osg::Vec2d>> lines;
    lines.push_back(mStratigrafiaUtils::topLine(topProfile, list[0]->get_quota(), x0, yTop, lastX));
    for (std::size_t i = 1; i < list.size(); ++i) {
        mStratoBaseGroup* strato = list[i].get();
        if (!strato) {
            lines.push_back(lines.back());
            continue;
        }
        std::vector<osg::Vec2d> line;
        for (const osg::Vec2d& p : strato->getProfile())
            line.emplace_back(p.x(), p.y() - strato->get_quota());
        lines.push_back(line);
    }
    // Without a wall the model is 1 deep; a layer top that reaches that bottom takes it 1 below
    // the lowest layer top, since a layer lying deeper would otherwise be folded up over the
    // layer above it.
    if (!wall) {
        // Example with the origin at y = 0: bottom starts at -1 and lowest at 0. A flat layer at
        // quota 3 brings lowest to -3, which is below -1, so bottom becomes -4.
        double lowest = bottom + 1.0;
        for (const std::vector<osg::Vec2d>& line : lines)
            for (const osg::Vec2d& p : line)
                lowest = std::min(lowest, p.y());
        if (lowest <= bottom)
            bottom = lowest - 1.0;
    }
    // There is now one line more than there are layers, so lines[i + 1] below exists for the last
    // layer too.
    lines.push_back({osg::Vec2d(x0, bottom), osg::Vec2d(lastX, bottom)});

    for (std::size_t i = 0; i < list.size(); ++i) {
        mStratoBaseGroup* strato = list[i].get();
        if (!strato)
            continue;
        const osg::Matrixd toLayer = strato->getInverseMatrix();
        mGeometricVolumeGroup::Boundary boundary;
        // The upper line is walked from right to left and the lower one from left to right, so the
        // ring does not cross itself. Upper (-3,0), (10,0) and lower (-3,-2), (10,-2) give (10,0),
        // (-3,0), (-3,-2), (10,-2) and the first point again.
        for (auto p = lines[i].rbegin(); p != lines[i].rend(); ++p)
            boundary.push_back(osg::Vec3d(p->x(), p->y(), 0.0) * toLayer);
        for (const osg::Vec2d& p : lines[i + 1])
            boundary.push_back(osg::Vec3d(p.x(), p.y(), 0.0) * toLayer);
        if (!boundary.empty())
            boundary.push_back(boundary.front());
        strato->setBoundary(boundary);
    }
    mStratigrafiaUtils::clip(layer, list, extent);
}

// Solves p + t·u = r + sv·v. For (0,0)-(4,0) and (1,-1)-(1,1), cross is 8, t is 0.25 and sv 0.5,
// so `at` is (1, 0). The ends count as hits within the tolerance; `at` is left alone when the
// result is false.
bool mStratigrafiaUtils::intersectSegments(const osg::Vec2d& p, const osg::Vec2d& q, const osg::Vec2d& r,
                                           const osg::Vec2d& s, double tolerance, osg::Vec2d& at) {
    const osg::Vec2d u = q - p;
    const osg::Vec2d v = s - r;
    const double lu = u.length();
    const double lv = v.length();
    if (lu < tolerance || lv < tolerance)
        return false;
    // The cosine between the directions is close to 1 or -1 for parallel segments; these count as
    // not crossing, even when they lie on top of each other.
    if (std::abs(std::abs(u * v) / (lu * lv) - 1.0) < tolerance)
        return false;
    const double cross = u.x() * v.y() - u.y() * v.x();
    if (cross == 0.0)
        return false;
    const osg::Vec2d w = r - p;
    const double t = (w.x() * v.y() - w.y() * v.x()) / cross;
    const double sv = (w.x() * u.y() - w.y() * u.x()) / cross;
    if (t < -tolerance || t >= 1.0 + tolerance || sv < -tolerance || sv >= 1.0 + tolerance)
        return false;
    at = p * (1.0 - t) + q * t;
    return true;
}

std::vector<osg::Vec2d> mStratigrafiaUtils::topLine(const mPointsArray& profile, double quota, double x0, double yTop,
                                                    double lastX) {
    std::vector<osg::Vec2d> points(profile.begin(), profile.end());
    // The line is lengthened just when it starts to the right of x0; otherwise its points are
    // merely shifted by the quota.
    if (points.size() >= 2 && points[0].x() > x0) {
        // Points from the second point back through the first, the direction in which the first
        // segment would continue to the left.
        osg::Vec2d d = points[0] - points[1];
        const double length = d.length();
        if (length > 0.0)
            d /= length;
        // A first segment that is vertical, has no length or leads to the right cannot reach x0,
        // so a flat piece is put in front at the first point's height.
        if (d.length() < 1e-6 || d.x() > -1e-6) {
            points.insert(points.begin(), osg::Vec2d(x0, points[0].y()));
        } else {
            const osg::Vec2d left(x0, yTop);
            const double reach = (points[0] - left).length();
            // Twice the distance to the left corner is far enough for the lengthened segment to
            // pass the level yTop, if it meets that level within the model at all.
            const osg::Vec2d far = points[0] + d * (2.0 * reach);
            osg::Vec2d crossing;
            if (intersectSegments(left, osg::Vec2d(lastX, yTop), far, points[1], 1e-8, crossing)) {
                // The slope runs on until it meets yTop, and the line is flat from there to x0.
                // Profile (0,1), (2,2) with x0 = -3 and yTop = 0 crosses at (-2, 0) and becomes
                // (-3,0), (-2,0), (2,2).
                points[0] = crossing;
                points.insert(points.begin(), left);
            } else {
                const double slope = d.y() / d.x();
                points[0] = osg::Vec2d(x0, points[0].y() + slope * x0);
            }
        }
    } else if (points.size() == 1 && points[0].x() > x0) {
        points.insert(points.begin(), osg::Vec2d(x0, points[0].y()));
    }
    for (osg::Vec2d& p : points)
        p.y() -= quota;
    return points;
}

// Gives the depth below the stratigraphy's origin as a positive number, which the caller negates.
// 0 stands for a missing object or key point.
double mStratigrafiaUtils::computeDepth(mStratigrafiaMonteGroup* strat, mRetainingStructureGroup* wall) {
    if (!strat || !wall)
        return 0.0;
    osg::Vec3d key;
    if (!wall->getKeyPoint(key))
        return 0.0;
    const osg::Matrixd m = wall->getWorldMatrix() * strat->getInverseWorldMatrix();
    const osg::Vec3d o = osg::Vec3d() * m;
    const osg::Vec3d b = key * m;
    const double length = (b - o).length();
    double extra = 0.0;
    // Pile rows are read for wall type 2 alone; `extra` is the largest y + z among them and stays
    // 0 without rows.
    if (auto* product = dynamic_cast<mWallGroup*>(wall); product && product->get_walltype() == 2) {
        osg::ref_ptr<mPileRowsGroup> rows;
        if (product->get_pilerows().lock(rows))
            for (const osg::Vec3d& row : rows->get_datifile())
                extra = std::max(extra, row.y() + row.z());
    }
    // The deeper of two demands. With length 4, b.y = -1, factor 2 and no piles: max(8 + 1, 0 + 1
    // + 2) = 9. With `extra` at 10 the second becomes 13 and wins.
    return std::max(strat->get_profondita() * length - b.y(), extra - b.y() + 0.5 * length);
}

// Builds the area to be taken away from the layers, in the wall's own frame. A false result means
// no usable area.
bool mStratigrafiaUtils::computeClippingPolygon(osg::Vec2dArray& polygon, mRetainingStructureGroup* wall,
                                                double extent) {
    if (!wall)
        return false;
    const mGeometricVolumeGroup::Boundary& b = wall->getBoundary();
    double maxY = -1000.0;
    for (const osg::Vec3d& p : b)
        maxY = std::max(maxY, p.y());
    polygon.clear();
    // With no boundary vertex higher than 0.01 the area is a plain rectangle to the left of the
    // wall's origin: extent 6 and level 3 give (-6,3), (0,3), (0,0), (-6,0). An empty boundary
    // ends up here too.
    if (b.empty() || maxY <= 0.01) {
        const double h = wall->getExcavationLevel();
        polygon.push_back({-extent, h});
        polygon.push_back({0.0, h});
        polygon.push_back({0.0, 0.0});
        polygon.push_back({-extent, 0.0});
        return true;
    }
    const int k = wall->getTopPointIndex();
    if (k < 0 || std::size_t(k) >= b.size())
        return false;
    const osg::Matrixd world = wall->getWorldMatrix();
    const osg::Matrixd inverse = wall->getInverseWorldMatrix();
    const osg::Vec3d top = b[std::size_t(k)] * world;
    std::vector<osg::Vec3d> points;
    // Otherwise the area follows the wall's boundary from vertex 0 up to the top vertex, then
    // rises 1000 above it, so that soil standing higher than the wall is taken away as well. The
    // points are put together in world coordinates and turned into the wall's frame at the end.
    points.push_back({-(extent + 0.001), 0.0, 0.0});
    for (int i = 0; i <= k; ++i)
        points.push_back(b[std::size_t(i)] * world);
    points.push_back({top.x(), top.y() + 1000.0, 0.0});
    points.push_back({-(extent + 0.001), top.y() + 1000.0, 0.0});
    for (const osg::Vec3d& p : points)
        polygon.push_back(xy(p * inverse));
    return true;
}

void mStratigrafiaUtils::clip(iGeometricsLayer* layer, const std::vector<osg::observer_ptr<mStratoBaseGroup>>& layers,
                              double extent) {
    if (!layer || layers.empty())
        return;
    iClassNameSet classes = korrin::classFamily(mRetainingStructureGroup::staticClassName());
    iNodeList walls;
    if (!classes.empty())
        layer->getObjectsList(layer->getObjects(), walls, &classes);
    mRetainingStructureGroup* wall = nullptr;
    // `wall` is assigned inside the condition, so it is null after the loop unless a cast
    // succeeded.
    for (const auto& node : walls)
        if ((wall = dynamic_cast<mRetainingStructureGroup*>(node.get())))
            break;
    if (!wall) {
        for (const auto& entry : layers)
            if (mStratoBaseGroup* strato = entry.get()) {
                // Without a wall the whole boundary becomes the single clipped polygon, so readers
                // of the clipped boundary, such as the overlap check, need no special case.
                osg::ref_ptr<osg::Vec3dArray> copy = new osg::Vec3dArray;
                for (const osg::Vec3d& p : strato->getBoundary())
                    copy->push_back(p);
                strato->getClippedBoundary().clear();
                strato->getClippedBoundary().push_back(copy);
            }
        return;
    }
    osg::ref_ptr<osg::Vec2dArray> clipPolygon = new osg::Vec2dArray;
    // On this return the layers keep the clipped polygons they had.
    if (!computeClippingPolygon(*clipPolygon, wall, extent))
        return;
    const osg::Matrixd wallWorld = wall->getWorldMatrix();
    const osg::Matrixd wallInverse = wall->getInverseWorldMatrix();
    for (const auto& entry : layers) {
        mStratoBaseGroup* strato = entry.get();
        if (!strato)
            continue;
        // Cleared before the cut, so a layer whose cut fails is left without polygons instead of
        // with outdated ones.
        strato->getClippedBoundary().clear();
        // The cut is made in the wall's frame, where the clip polygon is given; fromWall takes the
        // results back into the layer's own frame.
        const osg::Matrixd toWall = strato->getWorldMatrix() * wallInverse;
        const osg::Matrixd fromWall = wallWorld * strato->getInverseWorldMatrix();
        osg::ref_ptr<osg::Vec2dArray> subject = new osg::Vec2dArray;
        for (const osg::Vec3d& p : strato->getBoundary())
            subject->push_back(xy(p * toWall));
        Quillon quillon(1000000);
        quillon.addSubject(subject.get());
        quillon.addClip(clipPolygon.get());
        Quillon::Polygons results;
        if (!quillon.execute(Quillon::Difference, results, Quillon::EvenOdd, Quillon::EvenOdd))
            continue;
        // The cut can split a layer into several rings or leave none, if the layer lies wholly
        // inside the removed area.
        for (const auto& ring : results) {
            osg::ref_ptr<osg::Vec3dArray> piece = new osg::Vec3dArray;
            for (const osg::Vec2d& p : *ring)
                piece->push_back(osg::Vec3d(p.x(), p.y(), 0.0) * fromWall);
            strato->getClippedBoundary().push_back(piece);
        }
    }
}
