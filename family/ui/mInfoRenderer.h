#pragma once
// The info renderer (registered as "mInfoRenderer", render mask 32): draws a short text about
// its object, given by the info callback registered for the object's class or, failing that,
// for its nearest registered ancestor. The text is a small screen-aligned label in DejaVu Sans
// (the label font) at the centre of the object's bounding box. Without a callback, or with an
// empty text, it draws nothing.
//
// Callbacks: classes derived from mInfoRendererCallBack, registered with the class registry and
// bound to an object class with registerInfoHandlerCallBack(objectClass, callbackClass); a new
// callback is made by name for each rebuild.

#include "family/ui/m2DBaseRenderer.h"

#include <string>

class iGeometricGroup;
class mInfoRenderer;

class FERROWUI_EXPORT mInfoRendererCallBack : public Kestrum {
    KESTRUM_DECLARE(mInfoRendererCallBack, Kestrum, 1)

public:
    mInfoRendererCallBack();
    ~mInfoRendererCallBack() override;

    // The text to show; "" here.
    virtual std::string getInfoString(mInfoRenderer* renderer, iGeometricGroup* object);
    // Builds the label of getInfoString into the renderer; nothing for an empty text.
    virtual void rebuildGeometry(mInfoRenderer* renderer, iGeometricGroup* object);
};

class FERROWUI_EXPORT mInfoRenderer : public m2DBaseRenderer {
    FERROW_CLASS(mInfoRenderer, m2DBaseRenderer, 1)

public:
    mInfoRenderer();
    mInfoRenderer(const mInfoRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Binds (replaces) the callback class of an object class; false for empty names.
    static bool registerInfoHandlerCallBack(const std::string& objectClass, const std::string& callbackClass);
    // The callback class for the class or its nearest ancestor with one; "" for none.
    static std::string findInfoHandlerCallBack(const std::string& objectClass);

    // Adds a label with the text at the centre of the object's bounding box (object frame).
    void addLabel(iGeometricGroup* object, const std::string& text);

protected:
    ~mInfoRenderer() override;

    void rebuildGeometry(iGeometricGroup* object) override;
};
