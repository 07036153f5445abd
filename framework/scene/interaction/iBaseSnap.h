#pragma once
// The base of the snap classes. The geometrics layer keeps one object of every registered snap
// class for the whole process (iGeometricsLayer::registerSnapClass) and hands them out by class
// name; the snap modes derive from this class.

#include "platform/kestrum/Kestrum.h"

#include "korrin_export.h"

class KORRIN_EXPORT iBaseSnap : public Kestrum {
    KESTRUM_DECLARE(iBaseSnap, Kestrum, 1)

public:
    iBaseSnap();
    ~iBaseSnap() override;
};
