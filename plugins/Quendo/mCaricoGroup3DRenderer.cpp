/*
 * Decides whether a load is visible, ties it to its display-scale setting and builds the shapes
 * that the load renderers share. The first sigUpdate reaches slotGeometryAttached, which fills the
 * class map if it is empty and connects the setting's property to the attached object.
 * applyRenderMask lets the framework choose a mask first and then narrows it by the conditions
 * filter. The make functions are static, read no renderer state and return geodes for the caller
 * to put in the scene. The filter, the class map and the arrow head are function-local statics, so
 * a change to one of them reaches all load renderers.
 */
#include "plugins/Quendo/mCaricoGroup3DRenderer.h"

#include "family/model/mCaricoGroup.h"
#include "family/model/mGeometricVolumeGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"

#include <osg/BlendFunc>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineStipple>
#include <osg/Material>
#include <osg/PolygonMode>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The load classes and the keys of their display-scale settings.
const struct {
    // Handed to korrin::classFamily; the names it returns are what the map is keyed by, so a load
    // is later found by its own class name.
    const char* loadClass;
    // Serves twice in slotGeometryAttached: as the name of the node in the settings layer and as
    // the name of the property on that node's class. The two must stay equal.
    const char* key;
} scaleKeys[] = {
    {"mCaricoPuntiformeGroup", "Quendo_scalapuntiformi"},
    {"mCaricoLineareGroup", "Quendo_scalalineari"},
    {"mCaricoUniformeGroup", "Quendo_scalauniformi"},
    {"mCoppiaDistribuitaGroup", "Quendo_scalacoppiedistribuite"},
    {"mCaricoNastriformeGroup", "Quendo_scalanastriformi"},
    {"mCoppiaConcentrataGroup", "Quendo_scalacoppieconcentrate"},
};

osg::ref_ptr<osg::DrawElementsUInt> elements(GLenum mode, std::initializer_list<unsigned int> list) {
    osg::ref_ptr<osg::DrawElementsUInt> set = new osg::DrawElementsUInt(mode);
    for (unsigned int i : list)
        set->push_back(i);
    return set;
}

// One colour and the normal (0, 0, 1), both bound overall.
void setOverallColour(osg::Geometry* geometry, const osg::Vec4f& colour) {
    // An overall binding reads one element however many vertices there are, so both arrays hold
    // exactly one.
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);
    geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));
    geometry->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
}

} // namespace

mCaricoGroup3DRenderer::mCaricoGroup3DRenderer() {
    setRenderMask(8);
    setPriority(1);
    sigUpdate.connect(this, &mCaricoGroup3DRenderer::slotGeometryAttached);
}

mCaricoGroup3DRenderer::mCaricoGroup3DRenderer(const mCaricoGroup3DRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {
    // The copy connects its own slot. _attached is not copied and starts false, so the copy wires
    // the first object it meets even if the source was already wired.
    sigUpdate.connect(this, &mCaricoGroup3DRenderer::slotGeometryAttached);
}

mCaricoGroup3DRenderer::~mCaricoGroup3DRenderer() = default;

// The vector is created empty at the first call and handed out by reference. Editing it in place
// changes what the next applyRenderMask sees but queues no redraw; setConditionsFilter does that.
mCaricoGroup3DRenderer::ConditionsFilter& mCaricoGroup3DRenderer::getConditionsFilter() {
    static ConditionsFilter filter;
    return filter;
}

void mCaricoGroup3DRenderer::setConditionsFilter(const ConditionsFilter& filter) {
    ConditionsFilter& shown = getConditionsFilter();
    // A caller that has edited the filter in place may pass that same vector back: nothing is
    // copied then, but the redraw below is still queued.
    if (&filter != &shown)
        shown = filter;
    forceGeometricLayerUpdate();
}

// The writable access to the map, for filling it; getSettingsNotifiersMap hands out the same map
// as const. It is empty until fillSettingsNotifiersMap has run.
std::map<std::string, std::string>& mCaricoGroup3DRenderer::notifiersMap() {
    static std::map<std::string, std::string> map;
    return map;
}

const std::map<std::string, std::string>& mCaricoGroup3DRenderer::getSettingsNotifiersMap() {
    return notifiersMap();
}

void mCaricoGroup3DRenderer::fillSettingsNotifiersMap() {
    std::map<std::string, std::string>& map = notifiersMap();
    // Emptied first because emplace below does not replace a key that is already there; entries of
    // an earlier fill would otherwise win over the new ones.
    map.clear();
    // The row order matters: a class name that belongs to two of the families keeps the key of the
    // earlier row.
    for (const auto& row : scaleKeys) {
        const iClassNameSet classes = korrin::classFamily(row.loadClass);
        if (classes.empty())
            continue;
        for (const std::string& name : classes)
            map.emplace(name, row.key); // an entry already present stays
    }
}

void mCaricoGroup3DRenderer::slotGeometryAttached(iGeometricGroup* object) {
    // Tested before _attached, so a map that came out empty is filled again at the next update,
    // whichever renderer receives it.
    if (notifiersMap().empty())
        fillSettingsNotifiersMap();
    if (_attached)
        return;
    // Set before the lookups, so they run once per renderer even if one of them fails. Without the
    // flag each further sigUpdate would add another connection, and one change of the setting
    // would redraw the load several times.
    _attached = true;
    if (!object)
        return;
    const auto found = notifiersMap().find(object->className());
    if (found == notifiersMap().end())
        return;
    const std::string& key = found->second;
    auto* setting = dynamic_cast<iSettingNodeBase*>(iSettingsManagerBase::getSettingsLayer()->findObjectByName(key));
    if (!setting)
        return;
    // The property is looked up on the node's class, not on the node; a node without a class
    // leaves the property null and nothing is connected.
    iClass* cls = setting->getClass();
    if (iProperty* property = cls ? cls->getProperty(key, true) : nullptr)
        property->sigChanged.connect(object, &iGeometricGroup::updateGeometryLater);
}

void mCaricoGroup3DRenderer::applyRenderMask() {
    iGeometryRenderer::applyRenderMask();
    // A load the framework has hidden stays hidden. Without this return, a listed condition would
    // give it the render mask back at the end.
    if (getNodeMask() == 0)
        return;
    if (!iLayersManager::getLayer("mLoadConditionsLayer"))
        return;
    auto* load = dynamic_cast<mCaricoGroup*>(getGeometryGroup());
    if (!load)
        return;
    osg::ref_ptr<mLoadConditionGroup> condition;
    // The lock fails when there is no live condition; the mask chosen by the framework then
    // stands. On success the reference keeps the condition alive while its id is read.
    if (!load->get_loadcondition().lock(condition))
        return;
    const ConditionsFilter& shown = getConditionsFilter();
    const bool listed = std::find(shown.begin(), shown.end(), condition->getUniqueId()) != shown.end();
    // With render mask 8, a condition of id 5 gives node mask 8 for the filter {3, 5} and 0 for
    // {3}. Reading the mask from getRenderMask lets the 2D renderers use the same code with their
    // 32.
    setNodeMask(listed ? static_cast<unsigned int>(getRenderMask()) : 0u);
}

osg::Geode* mCaricoGroup3DRenderer::makeArrow(double length, const osg::Vec4f& colour) {
    // Written as a negation so that a length that is not a number is refused too; a plain
    // less-than test would let it through.
    if (!(length >= 1e-6))
        return nullptr;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    // Vertices 0 and 1 are the ends of the shaft, 2 to 4 the head with its tip first; the index
    // lists below rely on this order.
    vertices->push_back(osg::Vec3f(0.0f, 0.15f, 0.0f));
    vertices->push_back(osg::Vec3f(0.0f, static_cast<float>(length), 0.0f));
    vertices->push_back(osg::Vec3f(0.0f, 0.0f, 0.0f));
    vertices->push_back(osg::Vec3f(0.025f, 0.15f, 0.0f));
    vertices->push_back(osg::Vec3f(-0.025f, 0.15f, 0.0f));
    geometry->setVertexArray(vertices.get());
    geometry->addPrimitiveSet(elements(GL_LINES, {0, 1}).get());
    geometry->addPrimitiveSet(elements(GL_TRIANGLES, {2, 3, 4}).get());
    setOverallColour(geometry.get(), colour);

    osg::StateSet* state = geometry->getOrCreateStateSet();
    const auto on = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    state->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL), on);
    state->setMode(GL_BLEND, on);
    // Depth is tested but not written, so the translucent arrow does not hide what is drawn behind
    // it later.
    state->setAttributeAndModes(new osg::Depth(osg::Depth::LESS, 0.0, 1.0, false), on);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    geode->addDrawable(geometry.get());
    // release gives up the local reference without deleting the geode. The caller receives it
    // unowned and has to put it in a ref_ptr or under a group.
    return geode.release();
}

osg::Geode* mCaricoGroup3DRenderer::makeArrowHead() {
    // The static reference keeps the head alive after its last parent has let go of it, so the
    // pointer stays good between rebuilds. A change made to the node or its state shows under each
    // load that uses it.
    static const osg::ref_ptr<osg::Geode> head = [] {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        vertices->push_back(osg::Vec3f(0.0f, 0.0f, 0.0f));
        vertices->push_back(osg::Vec3f(0.025f, 0.15f, 0.0f));
        vertices->push_back(osg::Vec3f(-0.025f, 0.15f, 0.0f));
        geometry->setVertexArray(vertices.get());
        geometry->addPrimitiveSet(elements(GL_TRIANGLES, {0, 1, 2}).get());
        setOverallColour(geometry.get(), osg::Vec4f(0.0f, 0.0f, 0.0f, 0.6f));
        geode->addDrawable(geometry.get());
        return geode;
    }();
    return head.get();
}

osg::Geode* mCaricoGroup3DRenderer::makeRibbon(double radius) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    const osg::Vec3f normal(0.0f, 0.0f, 1.0f);
    // One step is 7.875 degrees; forty of them sweep 315 degrees and leave a gap of 45 for the
    // head.
    const double step = 7.0 * M_PI / 160.0;

    // The point of the circle at angle a and its outward unit direction (the point itself when
    // it is the origin).
    auto station = [radius](double a, osg::Vec3f& p, osg::Vec3f& u) {
        p = osg::Vec3f(static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)), 0.0f);
        const float length = p.length();
        u = length > 0.0f ? p / length : p;
    };
    osg::Vec3f p, u;
    // Declared outside the loop because its last value, 135 degrees, is where the head starts; p
    // and u are carried over in the same way.
    double a = -M_PI;
    for (int i = 0; i <= 40; ++i) {
        a = i * step - M_PI;
        station(a, p, u);
        // Inner point first, then outer, as the quad strip needs. At the smallest couple radius of
        // 0.1 the band runs from 0.06 to 0.14.
        vertices->push_back(p - u * 0.04f);
        vertices->push_back(p + u * 0.04f);
        normals->push_back(normal);
        normals->push_back(normal);
    }
    // The head at the last station, its tip two steps further on.
    vertices->push_back(p - u * 0.08f);
    // The base of the head reaches 0.08 to each side, twice as far as the band, so it stands out
    // on both edges.
    vertices->push_back(p + u * 0.08f);
    const double b = a + 7.0 * M_PI / 80.0;
    vertices->push_back(osg::Vec3f(static_cast<float>(radius * std::cos(b)), static_cast<float>(radius * std::sin(b)), 0.0f));
    for (int i = 0; i < 3; ++i)
        normals->push_back(normal);

    // 41 stations give 82 vertices and the head three more, so n is 85: the strip takes the first
    // 82 and the triangle takes 82, 83 and 84. The per-vertex normals must come to the same 85.
    const unsigned int n = vertices->size();
    geometry->setVertexArray(vertices.get());
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUAD_STRIP, 0, n - 3));
    geometry->addPrimitiveSet(elements(GL_TRIANGLES, {n - 3, n - 2, n - 1}).get());
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4f(0.7f, 0.7f, 0.0f, 1.0f));
    geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    geometry->setNormalArray(normals.get(), osg::Array::BIND_PER_VERTEX);

    osg::StateSet* state = geometry->getOrCreateStateSet();
    // PROTECTED keeps the ribbon filled and blended when a parent overrides these, for example
    // with a wireframe polygon mode.
    const auto on = osg::StateAttribute::ON | osg::StateAttribute::PROTECTED;
    state->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL), on);
    state->setMode(GL_BLEND, on);
    geode->addDrawable(geometry.get());
    return geode.release();
}

osg::Geode* mCaricoGroup3DRenderer::makeTargetFemBeams(mCaricoGroup* load) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<mGeometricVolumeGroup> target;
    // A geode comes back on each path, also without a load, so callers may use the result without
    // testing it for null.
    if (!load || !load->get_target().lock(target))
        return geode.release();
    std::vector<mFemElement> femElements;
    if (!target->getFemElements(femElements))
        return geode.release();

    // From the target's frame into the load's (row vectors: p * M).
    const osg::Matrixd toLoad = target->getWorldMatrix() * load->getInverseWorldMatrix();
    for (const mFemElement& element : femElements) {
        const std::size_t count = element.points.size();
        // GL_LINES takes the points two by two: four points give the segments 0-1 and 2-3. An odd
        // count would leave a point without a partner, so the element is left out.
        if (count == 0 || count % 2 != 0)
            continue;
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        osg::ref_ptr<osg::DrawElementsUInt> lines = new osg::DrawElementsUInt(GL_LINES);
        for (std::size_t i = 0; i < count; ++i) {
            // The product is taken in double and only its result becomes float, which keeps the
            // digits when the target lies far from the world origin.
            vertices->push_back(osg::Vec3f(osg::Vec3d(element.points[i]) * toLoad));
            lines->push_back(static_cast<unsigned int>(i));
        }
        geometry->setVertexArray(vertices.get());
        geometry->addPrimitiveSet(lines.get());
        setOverallColour(geometry.get(), osg::Vec4f(0.0f, 0.0f, 0.0f, 1.0f));
        geometry->getOrCreateStateSet()->setAttributeAndModes(new osg::LineStipple(1, 0x00FF),
                                                              osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
        geode->addDrawable(geometry.get());

        osg::StateSet* state = geode->getOrCreateStateSet();
        // PROTECTED holds against a parent that overrides lighting or material, so the lines keep
        // the black of their colour array.
        state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
        state->setAttributeAndModes(new osg::Material, osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
        // Out of selection highlighting and snapping.
        iNodeGroup::setNodeFlag(geode.get(), iNodeFlag::Selectable, false);
        iNodeGroup::setNodeFlag(geode.get(), iNodeFlag::SnapTarget, false);
    }
    return geode.release();
}
