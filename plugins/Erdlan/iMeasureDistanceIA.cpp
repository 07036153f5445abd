/*
 * Measures the distance between two picked points and draws a temporary line and label meanwhile.
 * start() hangs the shared preview into the tool's layer, release() keeps the first point, and
 * move() redraws the preview while the second is awaited. end() works out the result and posts it
 * as a last message. Since one preview serves all tools, end(), cancel() and close() each take it
 * out of the layer and hide it.
 */
#include "plugins/Erdlan/iMeasureDistanceIA.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/entities/iBaseQuote.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>

#include <cmath>
#include <sstream>

namespace {

// The shared preview, released when the library is unloaded.
struct ErdlanPreview {
    osg::ref_ptr<iGeometricGroup> group;
    osg::ref_ptr<iPointQuote> quote;
    osg::ref_ptr<osg::Geode> lineGeode;
    osg::ref_ptr<osg::Geometry> line;
};

ErdlanPreview& erdlanPreview() {
    static ErdlanPreview preview;
    return preview;
}

// The last measurement shown while moving.
struct ErdlanMeasure {
    double distance = 0.0;
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
};

// Works in single precision and widens only the result: (0,0,0) to (3,4,0) gives sqrt(16 + 9 + 0)
// = 5, while a root such as sqrt(2) carries float rounding into the double.
ErdlanMeasure erdlanMeasure(const osg::Vec3f& a, const osg::Vec3f& b) {
    ErdlanMeasure m;
    m.dx = b.x() - a.x();
    m.dy = b.y() - a.y();
    m.dz = b.z() - a.z();
    m.distance = double(std::sqrt(m.dy * m.dy + m.dx * m.dx + m.dz * m.dz));
    return m;
}

ErdlanMeasure& erdlanLastMeasure() {
    static ErdlanMeasure last;
    return last;
}

void erdlanMakePreview() {
    ErdlanPreview& p = erdlanPreview();
    // A valid group marks the preview as built, so later tools keep the same objects and add no
    // second set of children.
    if (p.group.valid())
        return;
    p.group = new iGeometricGroup;
    // Hidden from the start; move() switches the flag on once there is a line to show.
    iNodeGroup::setNodeFlag(p.group.get(), 0, false);
    p.quote = new iPointQuote;
    p.quote->setColor(osg::Vec4f(1, 1, 0, 1));
    p.quote->setText(" ");
    p.quote->updateGeometry(true);
    p.group->addChild(p.quote.get());

    p.lineGeode = new osg::Geode;
    osg::StateSet* state = p.lineGeode->getOrCreateStateSet();
    // PROTECTED keeps an OVERRIDE set higher in the scene graph from switching these modes on
    // again. With the depth test off, geometry in front does not hide the line.
    const osg::StateAttribute::GLModeValue off = osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED;
    state->setMode(GL_LIGHTING, off);
    state->setMode(GL_DEPTH_TEST, off);
    state->setMode(GL_BLEND, off);
    state->setRenderingHint(osg::StateSet::OPAQUE_BIN);
    p.line = new osg::Geometry;
    auto* vertices = new osg::Vec3Array;
    // Two placeholder points keep indices 0 and 1 valid until move() puts in the real ones.
    vertices->push_back(osg::Vec3(0, 0, 0));
    vertices->push_back(osg::Vec3(0, 0, 0));
    p.line->setVertexArray(vertices);
    auto* colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4(0, 0, 0, 1));
    // The line is the only primitive set, so a single colour entry is enough.
    p.line->setColorArray(colours, osg::Array::BIND_PER_PRIMITIVE_SET);
    auto* indices = new osg::DrawElementsUInt(GL_LINES);
    indices->push_back(0);
    indices->push_back(1);
    p.line->addPrimitiveSet(indices);
    p.lineGeode->addDrawable(p.line.get());
    p.group->addChild(p.lineGeode.get());
}

} // namespace

iMeasureDistanceIA::iMeasureDistanceIA() {
    setNumSteps(2);
    addStep(iTranslate("Cliccare col pulsante sinistro del mouse per definire il punto iniziale"), IaPoint3D);
    addStep(iTranslate("Cliccare col pulsante sinistro del mouse per definire il punto finale"), IaPoint3D);
    setContinuos(false);
    setLinked(false);
    setStacked(true);
    erdlanMakePreview();
}

iMeasureDistanceIA::~iMeasureDistanceIA() = default;

iGeometricGroup* iMeasureDistanceIA::previewGroup() {
    return erdlanPreview().group.get();
}

iPointQuote* iMeasureDistanceIA::previewQuote() {
    return erdlanPreview().quote.get();
}

osg::Geometry* iMeasureDistanceIA::previewLine() {
    return erdlanPreview().line.get();
}

void iMeasureDistanceIA::start() {
    iInteractor::start();
    // The layer can be null, and the containsNode check keeps the shared group from being added
    // again if start() is repeated.
    if (osg::Group* layer = getILayer())
        if (!layer->containsNode(previewGroup()))
            layer->addChild(previewGroup());
}

bool iMeasureDistanceIA::release(const iIAPoint& p) {
    // The step is read before the base class handles the release, since that handling may advance
    // it.
    if (getCurrentStep() == 0)
        _first = p.getLocalPos();
    return iInteractor::release(p);
}

bool iMeasureDistanceIA::move(const iIAPoint& p) {
    const bool handled = iInteractor::move(p);
    // Only step 1 has a first point to measure from; in other steps the preview is left as it is.
    if (getCurrentStep() != 1)
        return handled;
    ErdlanPreview& preview = erdlanPreview();
    iNodeGroup::setNodeFlag(preview.group.get(), 0, true);
    // During step 1 the last released position is the first point; by end() it is the second,
    // which is why release() keeps _first.
    const osg::Vec3f a = getLastReleasedPos().getLocalPos();
    const osg::Vec3f b = p.getLocalPos();
    // The label sits halfway: (0,0,0) and (3,4,0) put it at (1.5, 2, 0).
    preview.quote->setPosition((a + b) * 0.5f);
    const ErdlanMeasure m = erdlanMeasure(a, b);
    erdlanLastMeasure() = m;
    std::ostringstream text;
    text << "Distanza: " << m.distance << " m"
         << " (" << m.dx << ", " << m.dy << ", " << m.dz << ")";
    preview.quote->setText(text.str());
    preview.quote->updateGeometry(true);
    auto* vertices = new osg::Vec3Array;
    vertices->push_back(a);
    vertices->push_back(b);
    preview.line->setVertexArray(vertices);
    // The cached bounding volume still fits the old end points; without this call the line could
    // be culled wrongly.
    preview.line->dirtyBound();
    return handled;
}

void iMeasureDistanceIA::end() {
    // The accepted points, not the last pointer motion, give the result.
    const ErdlanMeasure m = erdlanMeasure(_first, getLastReleasedPos().getLocalPos());
    erdlanLastMeasure() = m;
    const QString message = lingwe::tr8("Distanza misurata: %1 m (%2, %3, %4)")
                                .arg(m.distance)
                                .arg(double(m.dx))
                                .arg(double(m.dy))
                                .arg(double(m.dz));
    // This third step holds the result text and is added before iInteractor::end(), so that it is
    // there as the final message when the base class finishes the tool.
    addStep(message, IaPoint3D);
    hideMeasurePreview();
    iInteractor::end();
}

void iMeasureDistanceIA::cancel() {
    iInteractor::cancel();
    hideMeasurePreview();
}

void iMeasureDistanceIA::close() {
    iInteractor::close();
    hideMeasurePreview();
}

// Can be called repeatedly: removeChild does nothing when the group is not a child. The flag is
// cleared even without a layer, because the group outlives the tool.
void iMeasureDistanceIA::hideMeasurePreview() {
    iGeometricGroup* group = previewGroup();
    if (osg::Group* layer = getILayer())
        layer->removeChild(group);
    iNodeGroup::setNodeFlag(group, 0, false);
}
