/*
 * Derives the horizontal coefficient kh from the wall's two factors and the inherited ag, Ss and
 * St. A changed input reaches a slot, which calls recalcK(), and that reads the current members
 * rather than the signal's argument and stores the result with set_kh. Copying and reading bypass
 * this path so that an existing kh survives.
 */
#include "product/model/pNTSpectrumGroup.h"

pNTSpectrumGroup::pNTSpectrumGroup() {
    registerProperties();
    set_alpha(1.0);
    set_beta(1.0);
    // Needed explicitly, since the alpha and beta slots are not connected yet and the setters
    // above cannot trigger it.
    recalcK();
    connectSlots();
}

pNTSpectrumGroup::pNTSpectrumGroup(const pNTSpectrumGroup& source, const osg::CopyOp& copyop)
    : mSpettroNTC2018Group(source, copyop) {
    registerProperties();
    if (&source != this) {
        set_alpha(source.m_alpha);
        set_beta(source.m_beta);
    }
    connectSlots();
}

pNTSpectrumGroup::~pNTSpectrumGroup() = default;

void pNTSpectrumGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        using C = pNTSpectrumGroup;
        iClass* cls = staticClass();
        __register_property__(cls, "double", "alpha", "AzioneSismica", &C::get_alpha, &C::set_alpha);
        __register_property__(cls, "double", "beta", "AzioneSismica", &C::get_beta, &C::set_beta);
    });
}

void pNTSpectrumGroup::connectSlots() {
    alphaChanged.connect(this, &pNTSpectrumGroup::slotalphaChanged);
    betaChanged.connect(this, &pNTSpectrumGroup::slotbetaChanged);
}

// With alpha 0.5 and beta 0.3 the product 0.15 is raised to 0.2; with 1.0 and 0.5 it stays 0.5.
// The operand order matters: a comparison with NaN is false, so NaN is returned instead of the
// floor.
double pNTSpectrumGroup::factorOf(double alpha, double beta) {
    const double p = beta * alpha;
    return 0.2 > p ? 0.2 : p;
}

// For a factor of 0.5, ag 0.2, Ss 1.2 and St 1.0 this gives 0.5 x 0.2 x 1.2 x 1.0 = 0.12.
// Regrouping the products could change the last bits of the result.
void pNTSpectrumGroup::recalcK() {
    double kh = factorOf(m_alpha, m_beta) * get_ag();
    kh *= get_Ss();
    kh *= get_St();
    set_kh(kh);
}

void pNTSpectrumGroup::slotalphaChanged(Kestrum*, double) {
    recalcK();
}

void pNTSpectrumGroup::slotbetaChanged(Kestrum*, double) {
    recalcK();
}

// The base slot must run first: whatever kh it leaves is then overwritten. The three overrides
// below keep the same order.
void pNTSpectrumGroup::slotAgChanged(Kestrum* sender, double value) {
    mSpettroNTC2018Group::slotAgChanged(sender, value);
    recalcK();
}

void pNTSpectrumGroup::slotSsChanged(Kestrum* sender, double value) {
    mSpettroGroup::slotSsChanged(sender, value);
    recalcK();
}

void pNTSpectrumGroup::slotStChanged(Kestrum* sender, double value) {
    mSpettroGroup::slotStChanged(sender, value);
    recalcK();
}

void pNTSpectrumGroup::slotBetaMChanged(Kestrum* sender, double value) {
    mSpettroGroup::slotBetaMChanged(sender, value);
    recalcK();
}

void pNTSpectrumGroup::read(iInStream& in, int) {
    // Both values are read before either is set, so a short record leaves alpha and beta as they
    // were.
    const double alpha = in.readDouble();
    const double beta = in.readDouble();
    if (in.fail())
        return;
    // The guards put the blocked states back as they were, beta's first.
    sigslot::block_guard alphaBlock(alphaChanged);
    sigslot::block_guard betaBlock(betaChanged);
    set_alpha(alpha);
    set_beta(beta);
}

void pNTSpectrumGroup::write(iOutStream& out) {
    out.writeDouble(m_alpha);
    out.writeDouble(m_beta);
}
