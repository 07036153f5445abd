/*
 * Labels an object with a text from a callback chosen by the object's class. The bindings sit in
 * one process-wide map from object class name to callback class name, guarded by a mutex. A
 * rebuild looks up the name, makes the callback and hands it the renderer, and the callback adds
 * its text through addLabel. The callback lives for that one rebuild, so it cannot keep state in
 * itself from one to the next.
 */
#include "family/ui/mInfoRenderer.h"
#include "platform/kestrum/KestrumExpected.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "family/model/mGeometricVolumeGroup.h"

#include <osg/ComputeBoundsVisitor>
#include <osg/Geode>
#include <osgText/Text>

#include <map>
#include <memory>
#include <mutex>

namespace {

// The lock and the map are function-local statics, made on first use, so a static object elsewhere
// can register a binding while its library loads, whatever the load order.
std::mutex& callbackLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::string>& callbacks() {
    static std::map<std::string, std::string> map;
    return map;
}

// The centre of the object's bounding box in its own frame: its boundary when it has one, else
// what its children draw (the info renderer's own drawing left out).
osg::Vec3d objectCentre(iGeometricGroup* object, osg::Node* self) {
    osg::BoundingBox box;
    if (auto* volume = dynamic_cast<mGeometricVolumeGroup*>(object))
        for (const osg::Vec3d& p : volume->getBoundary())
            box.expandBy(p);
    if (!box.valid()) {
        osg::ComputeBoundsVisitor visitor;
        const unsigned int mask = self->getNodeMask();
        // With node mask 0 the visitor passes over this renderer. Otherwise labels already added,
        // by a callback that adds several, would shift the centre of the next one.
        self->setNodeMask(0);
        for (unsigned int i = 0; i < object->getNumChildren(); ++i)
            object->getChild(i)->accept(visitor);
        self->setNodeMask(mask);
        box = visitor.getBoundingBox();
    }
    // Boundary points (0,0,0) and (4,2,0) give (2,1,0); an object with neither boundary nor
    // drawing gets its label at its own origin.
    return box.valid() ? osg::Vec3d(box.center()) : osg::Vec3d();
}

} // namespace

mInfoRendererCallBack::mInfoRendererCallBack() = default;
mInfoRendererCallBack::~mInfoRendererCallBack() = default;

std::string mInfoRendererCallBack::getInfoString(mInfoRenderer*, iGeometricGroup*) {
    return {};
}

void mInfoRendererCallBack::rebuildGeometry(mInfoRenderer* renderer, iGeometricGroup* object) {
    if (!renderer || !object)
        return;
    const std::string text = getInfoString(renderer, object);
    if (!text.empty())
        renderer->addLabel(object, text);
}

mInfoRenderer::mInfoRenderer() = default;

mInfoRenderer::mInfoRenderer(const mInfoRenderer& source, const osg::CopyOp& copyop)
    : m2DBaseRenderer(source, copyop) {}

mInfoRenderer::~mInfoRenderer() = default;

bool mInfoRenderer::registerInfoHandlerCallBack(const std::string& objectClass, const std::string& callbackClass) {
    if (objectClass.empty() || callbackClass.empty())
        return false;
    kestrum::expectClass(objectClass, "info callback (object class)");
    kestrum::expectClass(callbackClass, "info callback");
    std::lock_guard<std::mutex> guard(callbackLock());
    callbacks()[objectClass] = callbackClass;
    return true;
}

std::string mInfoRenderer::findInfoHandlerCallBack(const std::string& objectClass) {
    std::lock_guard<std::mutex> guard(callbackLock());
    std::string name = objectClass;
    // The walk goes from the class itself upwards, so the nearest binding wins: if only the
    // grandparent is bound, the third lookup finds it. The limit of 256 ends the walk even if
    // parent names formed a ring.
    for (int depth = 0; !name.empty() && depth < 256; ++depth) {
        auto it = callbacks().find(name);
        if (it != callbacks().end())
            return it->second;
        std::string parent;
        if (!Kestrum::getParentClassName(name, parent))
            break;
        name = parent;
    }
    return {};
}

void mInfoRenderer::addLabel(iGeometricGroup* object, const std::string& text) {
    osg::ref_ptr<osgText::Text> label = new osgText::Text;
    if (osgText::Font* font = korrin::labelFont())
        label->setFont(font);
    // In this mode the character size counts in pixels, so the text stays 12 pixels high at any
    // zoom.
    label->setCharacterSizeMode(osgText::Text::SCREEN_COORDS);
    label->setCharacterSize(12.0f);
    label->setAxisAlignment(osgText::Text::SCREEN);
    label->setAlignment(osgText::Text::CENTER_CENTER);
    label->setColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // Without the named encoding osgText would take each byte as a character, and accented letters
    // would come out wrong.
    label->setText(text, osgText::String::ENCODING_UTF8);
    label->setPosition(objectCentre(object, this));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(label.get());
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    addChild(geode.get());
}

void mInfoRenderer::rebuildGeometry(iGeometricGroup* object) {
    // Old labels go first, so the early returns below leave the renderer empty and not with an
    // outdated text.
    removeChildren(0, getNumChildren());
    if (!object)
        return;
    const std::string callbackClass = findInfoHandlerCallBack(object->getClassName());
    if (callbackClass.empty())
        return;
    // The pointer owns whatever the registry made, so an object that fails the cast is deleted
    // too.
    std::unique_ptr<Kestrum> created(Kestrum::newClass(callbackClass));
    if (auto* callback = dynamic_cast<mInfoRendererCallBack*>(created.get()))
        callback->rebuildGeometry(this, object);
}
