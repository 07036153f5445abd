#pragma once
// The working grid: guide lines over a filled background plane with two centre axes, drawn in
// the local XY plane of the grid's own transform. A viewer shows one grid at a time in its view
// layer (iViewer::setGrid) and, with grid behaviour 1, lays it on its current input plane.
//
// Fourteen properties: "planevisible", "gridvisible", "axisvisible" (which of the three geodes
// show), "bg" (background colour), "hstep", "vstep" (spacing of the lines along local x and y),
// "nhs", "nvs" (lines on each side of the centre along x and y), "clrh", "clrv" (minor lines of
// constant x and of constant y), "nhq", "vvq" (every nhq-th line of constant x and every vvq-th
// line of constant y is a major line), "clrhq", "clrvq" (major lines of constant x and y).
// Every change rebuilds the three geodes: plane, lines, axes, children 0, 1 and 2 of the grid.
//
// The values are kept as given, by the setters and by the record, so a file round-trips
// unchanged; the drawing bounds them: nhq or vvq <= 0 draws no major lines, a count below 0
// draws 0 lines and one above MaxLines draws MaxLines per side, a step that is not finite or
// not positive draws no lines in that direction.
//
// The record (class version 1): planevisible, gridvisible, axisvisible (bools); bg (4 doubles);
// hstep, vstep (doubles); nhs, nvs (ints); clrh, clrv (4 doubles each); nhq, vvq (ints); clrhq,
// clrvq (4 doubles each). Reading applies every value through its setter.
//
// A grid is never selectable (node flag 1 clear).

#include "framework/scene/document/iGeometricGroup.h"

#include "korrin_export.h"

#include <osg/Vec4f>

namespace osg {
class Geode;
}

class KORRIN_EXPORT iGridGroup : public iGeometricGroup {
    KORRIN_CLASS(iGridGroup, iGeometricGroup, 1)
    KESTRUM_PROPERTY(bool, planevisible)
    KESTRUM_PROPERTY(bool, gridvisible)
    KESTRUM_PROPERTY(bool, axisvisible)
    KESTRUM_PROPERTY(osg::Vec4f, bg)
    KESTRUM_PROPERTY(double, hstep)
    KESTRUM_PROPERTY(double, vstep)
    KESTRUM_PROPERTY(int, nhs)
    KESTRUM_PROPERTY(int, nvs)
    KESTRUM_PROPERTY(osg::Vec4f, clrh)
    KESTRUM_PROPERTY(osg::Vec4f, clrv)
    KESTRUM_PROPERTY(int, nhq)
    KESTRUM_PROPERTY(int, vvq)
    KESTRUM_PROPERTY(osg::Vec4f, clrvq)
    KESTRUM_PROPERTY(osg::Vec4f, clrhq)

public:
    // The most lines drawn on each side of the centre in one direction.
    static constexpr int MaxLines = 10000;

    // Defaults: all three parts shown, steps 1, 50 lines per side, a major line every 10.
    iGridGroup();
    // The fourteen values of the source, through the setters.
    iGridGroup(const iGridGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    // The three geodes of the last rebuild (null before the first).
    osg::Geode* getPlaneGeode() const;
    osg::Geode* getLinesGeode() const;
    osg::Geode* getAxesGeode() const;

    // Whether hstep and vstep (each) give lines: finite and positive.
    static bool isUsableStep(double step);
    // The number of lines per side drawn for a count: clamped to [0, MaxLines].
    static int drawnCount(int count);

protected:
    ~iGridGroup() override;

    void rebuildGeometry() override;
    void slotPropertyChanged(Kestrum* object, const char* name);

private:
    void registerProperties();
    void setDefaults();
};
