/*
 * Draws the centre grids of the selected calculations next to the retaining wall and holds the
 * boolean setting that switches this drawing on or off. A rebuild asks the setting first, then
 * finds the wall and the calculations through the layers manager and places everything relative to
 * the wall's top point under one root node. Each linked grid gets its lines and a dotted line back
 * to that point, while a single X/Y marker, shared through a static reference, is placed once. The
 * setting registers its property in both constructors, because reading, writing and restoring go
 * through a lookup by key.
 */
#include "plugins/Morwel/MorwelGrid.h"

#include "family/model/mCalcBaseGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/ui/mDrawingHelpers.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "platform/kestrum/iStreamHandler.h"
#include "translation/Lingwe.h"

#include <osg/BlendFunc>
#include <osg/Geometry>
#include <osg/LineStipple>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/PositionAttitudeTransform>
#include <osgText/Text>

#include <cfloat>
#include <set>
#include <string>

// ---- the drawing object --------------------------------------------------------------------

mCentersGridGeometryGroup::mCentersGridGeometryGroup() = default;

mCentersGridGeometryGroup::mCentersGridGeometryGroup(const mCentersGridGeometryGroup& source,
                                                     const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop) {}

mCentersGridGeometryGroup::~mCentersGridGeometryGroup() = default;

// ---- the renderer ----------------------------------------------------------------------------

namespace {

// A function-local static comes into being at the first call, independent of the start-up order of
// other files. It is returned by reference so that buildLocalAxis can fill it and releaseLocalAxis
// can clear it.
osg::ref_ptr<osg::AutoTransform>& sharedAxis() {
    static osg::ref_ptr<osg::AutoTransform> axis;
    return axis;
}

// PROTECTED keeps a state set higher up in the scene from replacing these values, even one that
// uses OVERRIDE.
const osg::StateAttribute::GLModeValue OnProtected = osg::StateAttribute::ON | osg::StateAttribute::PROTECTED;
const osg::StateAttribute::GLModeValue OffProtected =
    osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED;

} // namespace

mCentersGridGeometryGroupRenderer::mCentersGridGeometryGroupRenderer() = default;

mCentersGridGeometryGroupRenderer::mCentersGridGeometryGroupRenderer(
    const mCentersGridGeometryGroupRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

mCentersGridGeometryGroupRenderer::~mCentersGridGeometryGroupRenderer() = default;

// The fallback is returned when the node is missing, is no setting, has no class or property, or
// when reading throws a std::exception. The rebuild passes true, so the grids are drawn as long as
// no setting says otherwise.
bool mCentersGridGeometryGroupRenderer::gridSetting(bool fallback) {
    try {
        iNodeGroup* node = iSettingsManagerBase::getSettingsLayer()->findObjectByName(
            boolMorwel_visualizzagrigliageometry::Key);
        auto* setting = dynamic_cast<iSettingNodeBase*>(node);
        if (!setting || !setting->getClass())
            return fallback;
        // The value is read through the registered property, so this depends on the node's name
        // and property key and not on its concrete class.
        iProperty* property =
            setting->getClass()->getProperty(boolMorwel_visualizzagrigliageometry::Key, true);
        if (!property)
            return fallback;
        return property->getValue<bool>(setting);
    } catch (const std::exception&) {
        return fallback;
    }
}

// The checks come before the first addChild, so a missing layer, wall or top point ends the
// rebuild with nothing added. One wall is used, the one firstOf returns.
void mCentersGridGeometryGroupRenderer::rebuildGeometry(iGeometricGroup*) {
    if (!gridSetting(true))
        return;
    auto* geometrics = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    if (!geometrics)
        return;
    mRetainingStructureGroup* wall = korrin::firstOf<mRetainingStructureGroup>(geometrics);
    if (!wall)
        return;
    iNodeLayer* calculations = iLayersManager::getLayer("mCalcoliLayer");
    if (!calculations)
        return;
    // A wall without a vertex at its top-point index has no place to draw at.
    const mGeometricVolumeGroup::Boundary& boundary = wall->getBoundary();
    const int top = wall->getTopPointIndex();
    if (top < 0 || std::size_t(top) >= boundary.size())
        return;
    iNodeList selected;
    const iClassNameSet all;
    calculations->getSelectionList(selected, &all);

    osg::ref_ptr<osg::PositionAttitudeTransform> root = new osg::PositionAttitudeTransform;
    // Moves the whole drawing by half the wall length along negative z: a length of 5 gives -2.5.
    // The children below use plain world coordinates and must not apply this shift again.
    root->setPosition(osg::Vec3d(0.0, 0.0, double(float(-wall->getLength() / 2.0))));
    addChild(root.get());

    // The boundary vertex is local to the wall; multiplying it by the world matrix gives the point
    // that the grids, the marker and the dotted lines all start from.
    const osg::Vec3d P = wall->getWorldMatrix().preMult(boundary[std::size_t(top)]);
    bool first = true;
    for (const osg::ref_ptr<osg::Node>& node : selected) {
        auto* calculation = dynamic_cast<mCalcBaseGroup*>(node.get());
        if (!calculation)
            continue;
        osg::ref_ptr<mCenterGridGroup> grid;
        // lock fills grid with a counted reference, which keeps the grid alive for this pass. A
        // calculation without a reachable grid is skipped and draws nothing.
        if (!calculation->get_centergrid().lock(grid))
            continue;
        const osg::Vec2d origin = grid->get_orig();
        osg::ref_ptr<osg::Geode> lines = ferrowui::drawGrid(
            grid->get_nxsteps(), grid->get_nysteps(), grid->get_step(), osg::Vec4f(0.2f, 0.2f, 0.2f, 1.0f));
        osg::ref_ptr<iTransformGroup> place = new iTransformGroup;
        place->addChild(lines.get());
        // The grid's origin is an offset from the top point, not a world position: with P at (10,
        // 5, 0) and an origin of (-2, 3) the lines start at (8, 8, 0).
        place->setMatrix(osg::Matrixd::translate(P.x() + origin.x(), P.y() + origin.y(), P.z()));
        iNodeGroup::setNodeFlag(lines.get(), 1, false);
        iNodeGroup::setNodeFlag(lines.get(), 4, false);
        root->addChild(place.get());
        osg::StateSet* state = lines->getOrCreateStateSet();
        state->setAttributeAndModes(new osg::Material, OnProtected);
        // With lighting off the lines do not change shade with the lights or the viewing
        // direction.
        state->setMode(GL_LIGHTING, OffProtected);

        osg::AutoTransform* axis = buildLocalAxis();
        // Each pass gets the same marker node and the same point P, so it is added for the first
        // linked grid only; adding it again would draw it repeatedly in one place.
        if (first) {
            osg::ref_ptr<osg::PositionAttitudeTransform> atTop = new osg::PositionAttitudeTransform;
            atTop->setPosition(P);
            atTop->addChild(axis);
            root->addChild(atTop.get());
            first = false;
        }
        const osg::Vec3f from(P);
        // The same sum as in the grid's matrix above, so the dotted line ends exactly where the
        // grid's own zero point lies. Change both together.
        const osg::Vec3f to(P + osg::Vec3d(origin.x(), origin.y(), 0.0));
        root->addChild(buildDottedLine(from, to).get());
    }
    getOrCreateStateSet()->setMode(GL_BLEND, OnProtected);
}

osg::ref_ptr<osg::Geode> mCentersGridGeometryGroupRenderer::buildDottedLine(const osg::Vec3f& from,
                                                                            const osg::Vec3f& to) {
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(from);
    vertices->push_back(to);
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::DrawElementsUShort> indices = new osg::DrawElementsUShort(GL_LINES);
    indices->push_back(0);
    indices->push_back(1);
    geometry->addPrimitiveSet(indices.get());
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4f(0.0f, 0.0f, 0.0f, 1.0f));
    geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    // The pattern has its lower 8 of 16 bits set and a factor of 1, which gives 8 pixels drawn
    // followed by 8 left out.
    geometry->getOrCreateStateSet()->setAttributeAndModes(new osg::LineStipple(1, 0x00FF), OnProtected);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode;
}

// Null until buildLocalAxis has run, and again after releaseLocalAxis. The caller gets no
// reference of its own.
osg::AutoTransform* mCentersGridGeometryGroupRenderer::localAxis() {
    return sharedAxis().get();
}

// Drops the static reference only: a marker still in a scene lives on through its parents, and the
// next buildLocalAxis makes a new one.
void mCentersGridGeometryGroupRenderer::releaseLocalAxis() {
    sharedAxis() = nullptr;
}

// Built on the first call and then handed out again as the same node. The static reference owns
// it, so a caller that needs it beyond releaseLocalAxis must hold its own.
osg::AutoTransform* mCentersGridGeometryGroupRenderer::buildLocalAxis() {
    osg::ref_ptr<osg::AutoTransform>& axis = sharedAxis();
    if (axis.valid())
        return axis.get();
    axis = new osg::AutoTransform;
    axis->setAutoRotateMode(osg::AutoTransform::NO_ROTATION);
    // Scaling to the screen makes one unit one pixel, so the arms of 40 units stay 40 pixels long
    // at any zoom. The limits of 0 and FLT_MAX leave that scale practically unbounded.
    axis->setAutoScaleToScreen(true);
    axis->setMinimumScale(0.0);
    axis->setMaximumScale(FLT_MAX);
    iNodeGroup::setNodeFlag(axis.get(), 4, false);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    iNodeGroup::setNodeFlag(geode.get(), 4, false);
    osg::StateSet* state = geode->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // The renderer switches blending on for its whole subtree; this turns it off again for the
    // marker and, through OVERRIDE, for the drawables below it.
    state->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    // Without the depth test the marker is not hidden by geometry drawn before it.
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    state->setAttributeAndModes(new osg::LineWidth(1.0f));

    for (auto [label, at] :
         {std::pair{"X", osg::Vec3f(40.0f, 0.0f, 0.0f)}, {"Y", osg::Vec3f(0.0f, 40.0f, 0.0f)}}) {
        osg::ref_ptr<osgText::Text> text = new osgText::Text;
        if (osgText::Font* font = korrin::labelFont())
            text->setFont(font);
        else
            text->setFont("fonts/tahoma.ttf");
        text->setText(iTranslate(label), osgText::String::ENCODING_UTF8);
        text->setPosition(at);
        // The character size below then counts in pixels, in keeping with the screen-scaled arms.
        text->setCharacterSizeMode(osgText::TextBase::SCREEN_COORDS);
        text->setCharacterSize(20.0f);
        text->setColor(osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f));
        text->setAlignment(osgText::TextBase::LEFT_CENTER);
        text->setBackdropType(osgText::Text::DROP_SHADOW_BOTTOM_RIGHT);
        text->setAxisAlignment(osgText::TextBase::SCREEN);
        geode->addDrawable(text.get());
    }

    osg::ref_ptr<osg::Geometry> lines = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3f(0.0f, 0.0f, 0.0f));
    vertices->push_back(osg::Vec3f(40.0f, 0.0f, 0.0f));
    vertices->push_back(osg::Vec3f(0.0f, 40.0f, 0.0f));
    lines->setVertexArray(vertices.get());
    // One primitive set for each arm, because the colours are bound per primitive set: the first,
    // from vertex 0 to 1, takes red and the second, from 0 to 2, green. The order here must match
    // the order of the colours.
    for (GLushort end : {GLushort(1), GLushort(2)}) {
        osg::ref_ptr<osg::DrawElementsUShort> axisLine = new osg::DrawElementsUShort(GL_LINES);
        axisLine->push_back(0);
        axisLine->push_back(end);
        lines->addPrimitiveSet(axisLine.get());
    }
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4f(1.0f, 0.0f, 0.0f, 1.0f)); // X red
    colours->push_back(osg::Vec4f(0.0f, 1.0f, 0.0f, 1.0f)); // Y green
    lines->setColorArray(colours.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    geode->addDrawable(lines.get());
    axis->addChild(geode.get());
    return axis.get();
}

// ---- the setting -----------------------------------------------------------------------------

const char* const boolMorwel_visualizzagrigliageometry::Key = "Morwel_visualizzagriglia";

// Every instance makes sure the property is registered, but only the first one gets the texts, the
// name and the default of true and is entered with the settings manager. Later instances stop at
// the flag.
boolMorwel_visualizzagrigliageometry::boolMorwel_visualizzagrigliageometry() {
    registerProperty();
    static bool firstMade = false;
    if (firstMade)
        return;
    firstMade = true;
    const char* text = iTranslate("Visualizza la griglia dei centri");
    Kestrum::setPropertyInfo(staticClassName(), Key, text, iTranslate("Geometria"), text, text, "");
    // gridSetting searches the settings layer for this name, so it must stay equal to the key.
    set_name(Key);
    setValue(true);
    _default = true;
    iSettingsManagerBase::addNewPropertyObject(this);
}

// A copy takes over the value and the default but is not entered with the settings manager here.
boolMorwel_visualizzagrigliageometry::boolMorwel_visualizzagrigliageometry(
    const boolMorwel_visualizzagrigliageometry& source, const osg::CopyOp& copyop)
    : iSettingNodeBase(source, copyop), _value(source._value), _default(source._default) {
    registerProperty();
}

boolMorwel_visualizzagrigliageometry::~boolMorwel_visualizzagrigliageometry() {
    // Makes no settings layer (at exit it may be gone already) and removes nothing from a layer
    // that does not hold the node.
    iSettingsManagerBase::removePropertyObject(this);
}

void boolMorwel_visualizzagrigliageometry::registerProperty() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "bool", Key, "geometry",
                              &boolMorwel_visualizzagrigliageometry::getValue,
                              &boolMorwel_visualizzagrigliageometry::setValue);
    });
}

// Null when the class or the property is not there; the callers test for that and then leave the
// property alone.
iProperty* boolMorwel_visualizzagrigliageometry::descriptor() const {
    iClass* cls = getClass();
    return cls ? cls->getProperty(Key, true) : nullptr;
}

// The registered property uses this as its setter, so edits through the property and direct calls
// take the same path with the same pair of signals.
void boolMorwel_visualizzagrigliageometry::setValue(bool value) {
    setPropertyMember(Key, _value, value, visualizzagrigliaChanging, visualizzagrigliaChanged);
}

// Sets the default through the property instead of the member. Without a descriptor, or when the
// property throws a std::exception, the call ends quietly.
void boolMorwel_visualizzagrigliageometry::restoreDefaultValue() {
    try {
        if (iProperty* property = descriptor())
            property->setValue<bool>(this, _default);
    } catch (const std::exception&) {
    }
}

// Takes over the default alone; the current value stays until restoreDefaultValue is called. A
// null pointer or a setting of another class is ignored.
void boolMorwel_visualizzagrigliageometry::copyFrom(iSettingNodeBase* other) {
    if (auto* same = dynamic_cast<boolMorwel_visualizzagrigliageometry*>(other))
        _default = same->_default;
}

void boolMorwel_visualizzagrigliageometry::read(iInStream& in, int) {
    iStreamHandler::ReadHandler handler = iStreamHandler::getReadHandler("bool");
    if (!handler)
        return;
    // Read into a local first, so a record that breaks off leaves the current value untouched.
    bool value = _value;
    handler(in, &value);
    if (!in)
        return; // a short record: the registry reports the failed read
    setValue(value);
    // setValue was called directly and not through the property, so the property's own signal is
    // sent by hand here, even when the value read equals the old one.
    if (iProperty* property = descriptor())
        property->sigChanged.emit();
}

// Uses the handler for the same type name as read, which keeps the two in step. Without a handler
// nothing is written, just as read then takes nothing from the stream.
void boolMorwel_visualizzagrigliageometry::write(iOutStream& out) {
    if (iStreamHandler::WriteHandler handler = iStreamHandler::getWriteHandler("bool"))
        handler(out, &_value);
}
