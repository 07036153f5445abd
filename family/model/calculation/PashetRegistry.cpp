// The registration records of the library's classes and, after them, the library's load-time
// work: the process-wide centre-grid manager. Static initialisers of one file run in order, so
// the manager is made after every registration of the library.

#include "family/model/calculation/mCalcoloGroup.h"
#include "family/model/calculation/centregrid/mCenterGridGeometryManager.h"
#include "family/model/calculation/spectra/mDatiSpettroBase.h"

KESTRUM_REGISTER(mCenterGridGeometryManager)
KESTRUM_REGISTER(mCalcoloGroup)
KESTRUM_REGISTER(mDatiSpettroBase)
KESTRUM_REGISTER(mDatiSpettroECBase)
KESTRUM_REGISTER(mDatiSpettroEC)
KESTRUM_REGISTER(mDatiSpettroNTC2008)
KESTRUM_REGISTER(mDatiSpettroNTC2018)

namespace {

// The manager the library made itself. At unload it is deleted only while the layers it is
// bound to still exist: at process exit the layers and their signals may be gone already, and
// the manager is then let go untouched (the process ends; its memory goes with it).
class ManagerHolder {
public:
    ManagerHolder() { make(); }
    ~ManagerHolder() {
        if (_manager && !_manager->boundLayersAlive())
            return; // let go without touching what is gone
        delete _manager;
        _manager = nullptr;
    }
    ManagerHolder(const ManagerHolder&) = delete;
    ManagerHolder& operator=(const ManagerHolder&) = delete;

    void make() {
        if (_created)
            return;
        _created = true;
        _manager = new mCenterGridGeometryManager;
    }

private:
    bool _created = false;
    mCenterGridGeometryManager* _manager = nullptr;
};

ManagerHolder& holder() {
    static ManagerHolder made;
    return made;
}

// Made when the library is loaded.
const bool kManagerMade = (holder(), true);

} // namespace

extern "C" void Pashet_init() {
    holder().make();
}
