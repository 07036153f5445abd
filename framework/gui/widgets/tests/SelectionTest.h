#pragma once
// The fixture of the selection and class-filter panels: a base class declaring the numbers "h"
// and "w", two subclasses of it (the second with a property that a registered property-editor
// callback hides), a grandchild, and a class unrelated to the base that declares its own "h".

#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/gui/widgets/tests/LayerViewTest.h"

class sbB : public iNodeGroup {
    KORRIN_CLASS(sbB, iNodeGroup, 1)
    KESTRUM_PROPERTY(double, h)
    KESTRUM_PROPERTY(double, w)

public:
    sbB();
    sbB(const sbB& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY) : iNodeGroup(source, copyop) {}

protected:
    ~sbB() override = default;
};

LV_OBJECT_CLASS(sbS1, sbB)
LV_OBJECT_CLASS(sbG, sbS1) // a grandchild of the base

// "k" is hidden by sbHideCallBack.
class sbS2 : public sbB {
    KORRIN_CLASS(sbS2, sbB, 1)
    KESTRUM_PROPERTY(double, k)

public:
    sbS2();
    sbS2(const sbS2& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY) : sbB(source, copyop) {}

protected:
    ~sbS2() override = default;
};

// Unrelated to the base; its "h" is its own.
class sbX : public iNodeGroup {
    KORRIN_CLASS(sbX, iNodeGroup, 1)
    KESTRUM_PROPERTY(double, h)

public:
    sbX();
    sbX(const sbX& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY) : iNodeGroup(source, copyop) {}

protected:
    ~sbX() override = default;
};

class sbHideCallBack : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(sbHideCallBack, iPropertyEditorCallBack, 1)

public:
    unsigned int getState(const iClass*, const iProperty* property, const std::vector<Kestrum*>&) const override {
        return property->getName() == "k" ? 1u : 0u;
    }
};
