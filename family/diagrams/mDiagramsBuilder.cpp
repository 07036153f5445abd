/*
 * Implements a reference-counted holder whose copies work on the same diagram group and legend
 * builder as their source, so a child added through one is seen through the other.
 */
#include "family/diagrams/mDiagramsBuilder.h"

#include "framework/scene/entities/iChromaticScaleBuilder.h"

// Construction and destruction stay in this file, where iChromaticScaleBuilder is a complete type,
// as its ref_ptr needs to release it.
mDiagramsBuilder::mDiagramsBuilder() : diagram(new osg::Group), scaleBuilder(new iChromaticScaleBuilder) {}

mDiagramsBuilder::mDiagramsBuilder(const mDiagramsBuilder& other)
    : osg::Referenced(), viewer(other.viewer), diagram(other.diagram), scaleBuilder(other.scaleBuilder) {}

// The viewer is a plain pointer, so the source keeps it too.
mDiagramsBuilder::mDiagramsBuilder(mDiagramsBuilder&& other) noexcept
    : osg::Referenced(), viewer(other.viewer), diagram(std::move(other.diagram)),
      scaleBuilder(std::move(other.scaleBuilder)) {}

// The reference count is the object's own and is never copied.
mDiagramsBuilder& mDiagramsBuilder::operator=(const mDiagramsBuilder& other) {
    viewer = other.viewer;
    diagram = other.diagram;
    scaleBuilder = other.scaleBuilder;
    return *this;
}

mDiagramsBuilder& mDiagramsBuilder::operator=(mDiagramsBuilder&& other) noexcept {
    viewer = other.viewer;
    diagram = std::move(other.diagram);
    scaleBuilder = std::move(other.scaleBuilder);
    return *this;
}

mDiagramsBuilder::~mDiagramsBuilder() = default;

void mDiagramsBuilder::rebuildDiagram() {}
