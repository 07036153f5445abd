/*
 * Holds the four site factors of the seismic action and moves them between objects and streams.
 * Both constructors, as well as reading, pass the values through the setters, whose changed
 * signals are what a subclass computes from. The constructors rely on nobody being connected yet,
 * while reading has to block the signals itself.
 */
#include "family/model/mSpettroECBaseGroup.h"

mSpettroECBaseGroup::mSpettroECBaseGroup() {
    registerProperties();
    // These signals reach no slot of a subclass, because its constructor body runs after this one.
    // A subclass that needs a result from the defaults has to compute it itself.
    set_ag(0.1);
    set_Ss(1.0);
    set_St(1.0);
    set_betaM(1.0);
}

mSpettroECBaseGroup::mSpettroECBaseGroup(const mSpettroECBaseGroup& source, const osg::CopyOp& copyop)
    : mSpettroBaseGroup(source, copyop) {
    registerProperties();
    set_ag(source.m_ag);
    set_Ss(source.m_Ss);
    set_St(source.m_St);
    set_betaM(source.m_betaM);
}

mSpettroECBaseGroup::~mSpettroECBaseGroup() = default;

void mSpettroECBaseGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "ag", "AzioneSismica", &mSpettroECBaseGroup::get_ag,
                              &mSpettroECBaseGroup::set_ag);
        __register_property__(cls, "double", "Ss", "AzioneSismica", &mSpettroECBaseGroup::get_Ss,
                              &mSpettroECBaseGroup::set_Ss);
        __register_property__(cls, "double", "St", "AzioneSismica", &mSpettroECBaseGroup::get_St,
                              &mSpettroECBaseGroup::set_St);
        __register_property__(cls, "double", "betaM", "AzioneSismica", &mSpettroECBaseGroup::get_betaM,
                              &mSpettroECBaseGroup::set_betaM);
    });
}

void mSpettroECBaseGroup::read(iInStream& in, int) {
    const double ag = in.readDouble();
    const double Ss = in.readDouble();
    const double St = in.readDouble();
    const double betaM = in.readDouble();
    if (in.fail())
        return; // cut short: the registry reports it, and the values stay as they were
    // The guards put the blocked states back as they were, in reverse order.
    sigslot::block_guard agBlock(agChanged);
    sigslot::block_guard SsBlock(SsChanged);
    sigslot::block_guard StBlock(StChanged);
    sigslot::block_guard betaMBlock(betaMChanged);
    // Unblocked, each setter could start a recomputation in a subclass, the first one mixing the
    // new ag with the old Ss, St and betaM, and the kh just read by the base would be lost.
    set_ag(ag);
    set_Ss(Ss);
    set_St(St);
    set_betaM(betaM);
}

void mSpettroECBaseGroup::write(iOutStream& out) {
    out.writeDouble(m_ag);
    out.writeDouble(m_Ss);
    out.writeDouble(m_St);
    out.writeDouble(m_betaM);
}
