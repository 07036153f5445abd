#pragma once
// A holder for callers that assemble several diagrams: a diagram group (made by the
// constructor), a viewer (a plain pointer, not owned, null until set) and a colour-scale legend
// builder (made by the constructor). It calls nothing on the viewer. A copy, by construction or
// assignment, takes the viewer pointer and shares the group and the legend builder.

#include "wyllo_export.h"

#include <osg/Group>
#include <osg/Referenced>
#include <osg/ref_ptr>

class iChromaticScaleBuilder;
class iViewer;

class WYLLO_EXPORT mDiagramsBuilder : public osg::Referenced {
public:
    mDiagramsBuilder();
    mDiagramsBuilder(const mDiagramsBuilder& other);
    mDiagramsBuilder(mDiagramsBuilder&& other) noexcept;
    mDiagramsBuilder& operator=(const mDiagramsBuilder& other);
    mDiagramsBuilder& operator=(mDiagramsBuilder&& other) noexcept;

    iViewer* getViewer() const { return viewer; }
    void setViewer(iViewer* value) { viewer = value; }
    osg::Group* getDiagram() const { return diagram.get(); }

    // Rebuilds the diagrams of a subclass; nothing here.
    virtual void rebuildDiagram();

protected:
    ~mDiagramsBuilder() override;

    iViewer* viewer = nullptr;
    osg::ref_ptr<osg::Group> diagram;
    osg::ref_ptr<iChromaticScaleBuilder> scaleBuilder;
};
