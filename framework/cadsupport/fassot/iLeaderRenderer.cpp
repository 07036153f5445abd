/*
 * Draws a leader as a text, an arrow and a landing line, and also hands it out as plain line and
 * text entities. Both ways take their points from leaderPoints() and their wording from
 * labelText(), so a change in either helper shows in both results. The points are relative to the
 * leader's own origin, while the text states its position. An object that is not an iLeader
 * produces nothing.
 */
#include "framework/cadsupport/fassot/iLeaderRenderer.h"

#include "framework/scene/entities/iBaseQuote.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osgText/Text>

#include <locale>
#include <sstream>

KORRIN_REGISTER(iLeaderRenderer)

namespace {

// Built at the first call, so it does not depend on the order in which static objects of different
// sources are initialised.
const std::string& fontFile() {
    static const std::string name = "fonts/tahoma.ttf";
    return name;
}

} // namespace

iLeaderRenderer::iLeaderRenderer() = default;

iLeaderRenderer::iLeaderRenderer(const iLeaderRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iLeaderRenderer::~iLeaderRenderer() = default;

// The classic locale keeps a point as the decimal sign and adds no digit grouping; a locale with
// decimal commas would blur into the ", " separators. The stream's default of six significant
// digits applies, so (1.5, 2, 0) is printed as such and 1234567 becomes 1.23457e+06.
std::string iLeaderRenderer::labelText(const osg::Vec3f& position) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << '(' << position.x() << ", " << position.y() << ", " << position.z() << ')';
    return text.str();
}

// The flip mirrors x only. With base 2, height 1 and landing 0.5 the elbow is (2, 1, 0) and the
// end (2.5, 1, 0); flipped they are (-2, 1, 0) and (-2.5, 1, 0).
void iLeaderRenderer::leaderPoints(const iLeader& leader, osg::Vec3f& elbow, osg::Vec3f& end) {
    const double b = leader.get_bleaderline();
    const double h = leader.get_hleaderline();
    const double n = leader.get_lenlandingline();
    const float side = leader.get_flip() ? -1.f : 1.f;
    elbow.set(side * float(b), float(h), 0.f);
    end.set(side * float(b + n), float(h), 0.f);
}

// Only adds a geode and removes none, so children of an earlier build have to be cleared before
// this is called.
void iLeaderRenderer::rebuildGeometry(iGeometricGroup* object) {
    iLeader* leader = dynamic_cast<iLeader*>(object);
    if (!leader)
        return;
    const osg::Vec4f colour = leader->getColor();
    osg::Vec3f elbow, end;
    leaderPoints(*leader, elbow, end);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osgText::Text> text = new osgText::Text;
    text->setCharacterSize(float(leader->get_charsize()));
    text->setFont(fontFile());
    text->setBackdropType(osgText::Text::NONE);
    text->setText(labelText(leader->get_position()), osgText::String::ENCODING_UTF8);
    text->setColor(colour);
    text->setPosition(end);
    text->setAlignment(osgText::Text::CENTER_BOTTOM);
    geode->addDrawable(text.get());

    // Set on the geode, so it covers text, arrow and landing alike. Without the depth test, nearer
    // geometry drawn earlier does not hide the leader; without blending, the colour's alpha has no
    // visible effect.
    osg::StateSet* state = geode->getOrCreateStateSet();
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    state->setMode(GL_BLEND, osg::StateAttribute::OFF);

    geode->addDrawable(iGeometricBuilder::buildArrow(elbow, osg::Vec3f(0, 0, 0), osg::Vec3f(0, 0, 1),
                                                     leader->get_arrowheadlength(), leader->get_arrowheadbase(),
                                                     colour));

    // A single segment from elbow to end; with a landing length of 0 both vertices coincide and
    // the line has no length.
    osg::ref_ptr<osg::Geometry> landing = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(elbow);
    vertices->push_back(end);
    landing->setVertexArray(vertices.get());
    osg::ref_ptr<osg::DrawElementsUShort> line = new osg::DrawElementsUShort(GL_LINES);
    line->push_back(0);
    line->push_back(1);
    landing->addPrimitiveSet(line.get());
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);
    landing->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    geode->addDrawable(landing.get());

    addChild(geode.get());
}

// Appends one group and leaves those already in the list alone; when it returns false the list is
// unchanged.
bool iLeaderRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iLeader* leader = dynamic_cast<iLeader*>(getGeometryGroup());
    if (!leader)
        return false;
    const osg::Vec4f colour = leader->getColor();
    osg::Vec3f elbow, end;
    leaderPoints(*leader, elbow, end);

    iEntityGroup group;
    // The stretch from origin to elbow is a plain line here, without the arrowhead's sizes. A
    // flipped leader ends on the left, so its text is right-aligned and runs away from the landing
    // line.
    osg::ref_ptr<iGeometricEntity> entities[] = {
        new iLineEntity(osg::Vec3f(0, 0, 0), elbow),
        new iLineEntity(elbow, end),
        new iTextEntity(labelText(leader->get_position()), end, leader->get_charsize(),
                        leader->get_flip() ? iGeometricEntity::ALIGN_RIGHT_BOTTOM
                                           : iGeometricEntity::ALIGN_LEFT_BOTTOM),
    };
    for (auto& entity : entities) {
        entity->setColor(colour);
        group.pushEntity(entity.get());
    }
    groups.push_back(group);
    return true;
}
