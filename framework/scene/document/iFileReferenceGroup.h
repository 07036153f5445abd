#pragma once
// A geometric object that shows the geometry of an outside model file without copying it: the
// document stores the file's path ("filename"), whether the geometry is moved to the object's
// origin ("movetoorig") and the length of one file unit in document units ("scaleunit").
//
// The file is imported through iImportExportManager whenever the file name changes and, after a
// document is read, in resolveLinks(); reading the record alone imports nothing. The imported
// scene hangs below an iTransformGroup named "Geometria" that is never written with its layer
// (node flag 6 clear). That group scales the scene by "scaleunit" and, with "movetoorig", moves
// the lower corner of its bounding box to the object's origin. When the scene's root is a
// geometric document object, the group joins the geometrics layer as a child object of the
// reference; otherwise the reference's renderer draws it. Changing "movetoorig" or "scaleunit"
// only updates that group, without importing again.
//
// The reference keeps the group it imported alive until the next import or its own
// destruction, so a plain scene survives until a renderer (or the layer) holds it too.
//
// The record (class version 2): file name (string), "movetoorig" (bool), "scaleunit" (double).
// Version 1 holds the file name only; the other two keep their defaults (true, 1.0).

#include "framework/scene/document/iGeometricGroup.h"

#include "korrin_export.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <string>

class KORRIN_EXPORT iFileReferenceGroup : public iGeometricGroup {
    KORRIN_CLASS(iFileReferenceGroup, iGeometricGroup, 2)
    KESTRUM_PROPERTY(std::string, filename)
    KESTRUM_PROPERTY(bool, movetoorig)
    KESTRUM_PROPERTY(double, scaleunit)

public:
    // "movetoorig" true, "scaleunit" 1.0, nothing imported.
    iFileReferenceGroup();
    // The copy takes the three values and imports the file for itself.
    iFileReferenceGroup(const iFileReferenceGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The transform group that holds the imported scene, or null when there is none.
    iTransformGroup* getReferencedNode() const;
    bool isValid() const { return getReferencedNode() != nullptr; }

    // Imports the file (after the whole document has been read).
    void resolveLinks() override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~iFileReferenceGroup() override;

    // Imports the file named by "filename" again; nothing without a layer "iGeometricsLayer".
    void load();
    // Position and scale of the referenced group from "movetoorig" and "scaleunit".
    void updateReferencedGeometry();

    void slotfilenameChanged(Kestrum* sender, std::string filename);
    void slotmovetoorigChanged(Kestrum* sender, bool value);
    void slotscaleunitChanged(Kestrum* sender, double value);

private:
    void registerProperties();
    void connectSlots();

    osg::observer_ptr<iTransformGroup> _referenced;
    osg::ref_ptr<iTransformGroup> _imported;
};
