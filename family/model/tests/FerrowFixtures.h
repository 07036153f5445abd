#pragma once
// The family fixtures of the soil and load tests: a test wall with the boundary of the
// product's pile wall, a soil layer with a three-point profile, and a stratigraphy that records
// its hook calls.

#include "framework/scene/document/iKorrinClass.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoBaseGroup.h"

#include <string>
#include <utility>
#include <vector>

namespace ferrow_test {

// The wall: (0,0), (left,0), (left,-L), (0,-L), (right,-L), (right,0), (0,0) with L = 10; top
// point index 6 at the head (0,0,0), key point index 3 at the toe (0,-10,0), width 5,
// excavation level -4.
class tTestWall : public mRetainingStructureGroup {
    KORRIN_CLASS(tTestWall, mRetainingStructureGroup, 1)

public:
    tTestWall() {
        setBoundary({{0, 0, 0}, {-0.3, 0, 0}, {-0.3, -10, 0}, {0, -10, 0}, {0.3, -10, 0}, {0.3, 0, 0}, {0, 0, 0}});
        setWidth(5.0);
        setExcavationLevel(-4.0);
    }
    tTestWall(const tTestWall& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mRetainingStructureGroup(source, copyop) {}

    int getTopPointIndex() const override { return 6; }
    int getKeyPointIndex() const override { return 3; }

protected:
    ~tTestWall() override = default;
};

// A stratigraphy that records its hooks, and writes records into its listed layers as the
// product's stratigraphies do.
class tRecordingStratigraphy : public mStratigrafiaGroup {
    KORRIN_CLASS(tRecordingStratigraphy, mStratigrafiaGroup, 1)

public:
    tRecordingStratigraphy() = default;
    tRecordingStratigraphy(const tRecordingStratigraphy& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mStratigrafiaGroup(source, copyop) {}

    void slotstratoPropertyChanged(Kestrum* layer, const char* name) override {
        auto* strato = dynamic_cast<mStratoBaseGroup*>(layer);
        layerCalls.emplace_back(layer, name);
        quotaSeen.push_back(strato ? strato->get_quota() : 0.0);
    }
    void updateFromWall() override { ++wallCalls; }

    // Sets the quotas of the listed layers, one per layer in order.
    void writeQuotas(const std::vector<double>& quotas) {
        const ListaStrati& strati = getListaStrati();
        for (std::size_t i = 0; i < strati.size() && i < quotas.size(); ++i)
            if (mStratoBaseGroup* layer = strati[i].get())
                layer->set_quota(quotas[i]);
    }

    std::vector<std::pair<Kestrum*, std::string>> layerCalls;
    std::vector<double> quotaSeen;
    int wallCalls = 0;

protected:
    ~tRecordingStratigraphy() override = default;
};

// A layer with the profile (0,0), (5,1), (12,1).
inline mStratoBaseGroup* newProfiledLayer() {
    auto* layer = new mStratoBaseGroup;
    layer->setProfile({{0, 0}, {5, 1}, {12, 1}});
    return layer;
}

} // namespace ferrow_test
