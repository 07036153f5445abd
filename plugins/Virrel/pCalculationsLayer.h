#pragma once
// The layer class of the calculation objects, registered under the layer name "mCalcoliLayer".
// A plain node layer of this plug-in's own class: the pile-wall plug-in makes the product's
// calculation object the class it creates. Registered as its class name (parent "iNodeLayer",
// version 1); it stores nothing of its own.

#include "framework/scene/document/iNodeLayer.h"

class pCalculationsLayer : public iNodeLayer {
    KESTRUM_DECLARE(pCalculationsLayer, iNodeLayer, 1)

public:
    pCalculationsLayer();
    pCalculationsLayer(const pCalculationsLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

    osg::Object* cloneType() const override { return new pCalculationsLayer(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new pCalculationsLayer(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override {
        return dynamic_cast<const pCalculationsLayer*>(object) != nullptr;
    }
    const char* libraryName() const override { return "Virrel"; }
    const char* className() const override { return staticClassName(); }

protected:
    ~pCalculationsLayer() override;
};
