#pragma once
// Geometry evaluators: the area, volume and load of a geometric object. An evaluator class
// (derived from iGeometryEvaluatorObject) is registered per object class, at most one each;
// iGeometryEvaluator wraps one object with the evaluator of its class, or of its nearest
// ancestor class up to "iGeometricGroup" that has one. Without an evaluator every computation
// answers 0.0. This library registers none.

#include "platform/kestrum/Kestrum.h"

#include "korrin_export.h"

#include <osg/ref_ptr>

#include <memory>

class iGeometricGroup;
class iLayersManager;

class KORRIN_EXPORT iGeometryEvaluatorObject : public Kestrum {
    KESTRUM_DECLARE(iGeometryEvaluatorObject, Kestrum, 1)

public:
    iGeometryEvaluatorObject();
    iGeometryEvaluatorObject(const iGeometryEvaluatorObject& other);
    ~iGeometryEvaluatorObject() override;

protected:
    friend class iGeometryEvaluator;

    // 0.0 each, here.
    virtual double _computeAreaImpl(iLayersManager* layers, iGeometricGroup* object);
    virtual double _computeVolumeImpl(iLayersManager* layers, iGeometricGroup* object);
    virtual double _computeLoadImpl(iLayersManager* layers, iGeometricGroup* object);
};

class KORRIN_EXPORT iGeometryEvaluator {
public:
    // Holds the object (not null), takes the layers manager's instance and the evaluator of the
    // object's class.
    explicit iGeometryEvaluator(iGeometricGroup* object);
    // Copies share the evaluator; the last one to go destroys it.
    iGeometryEvaluator(const iGeometryEvaluator& other);
    iGeometryEvaluator& operator=(const iGeometryEvaluator& other);
    ~iGeometryEvaluator();

    double computeArea();
    double computeVolume();
    double computeLoad();

    // Records the evaluator class for the object class. False, changing nothing, when the
    // object class is not "iGeometricGroup" or derived from it, when the registry knows either
    // class not, or when the object class has an evaluator already.
    static bool registerNewEvaluator(const char* evaluatorClass, const char* objectClass);
    // A new evaluator (the caller owns it) of the class recorded for className, else for its
    // nearest ancestor up to "iGeometricGroup"; null when there is none or it cannot be made.
    static iGeometryEvaluatorObject* getEvaluatorForClass(const char* className);

private:
    osg::ref_ptr<iGeometricGroup> _object;
    iLayersManager* _layers = nullptr;
    std::shared_ptr<iGeometryEvaluatorObject> _evaluator;
};
