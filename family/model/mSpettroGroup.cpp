/*
 * Derives kh from the four factors held by the base and keeps it current. Each changed signal of a
 * factor leads through its slot to computeKh, which multiplies the current values and stores the
 * product in the base.
 */
#include "family/model/mSpettroGroup.h"

mSpettroGroup::mSpettroGroup() {
    // The base set its defaults before any slot was connected, so the first kh, 1.0 x 0.1 x 1.0 x
    // 1.0 = 0.1, needs this direct call.
    computeKh();
    connectSlots();
}

mSpettroGroup::mSpettroGroup(const mSpettroGroup& source, const osg::CopyOp& copyop)
    : mSpettroECBaseGroup(source, copyop) {
    connectSlots();
}

mSpettroGroup::~mSpettroGroup() = default;

void mSpettroGroup::connectSlots() {
    agChanged.connect(this, &mSpettroGroup::slotAgChanged);
    SsChanged.connect(this, &mSpettroGroup::slotSsChanged);
    StChanged.connect(this, &mSpettroGroup::slotStChanged);
    betaMChanged.connect(this, &mSpettroGroup::slotBetaMChanged);
}

void mSpettroGroup::set_kh(double kh) {
    storeKh(kh);
}

void mSpettroGroup::computeKh() {
    // Replaces a kh stored by hand through set_kh. With betaM 0.5, ag 0.2, Ss 1.2 and St 1.0 it
    // gives 0.12.
    set_kh(get_betaM() * get_ag() * get_Ss() * get_St());
}

void mSpettroGroup::slotAgChanged(Kestrum*, double) {
    computeKh();
}

void mSpettroGroup::slotSsChanged(Kestrum*, double) {
    computeKh();
}

void mSpettroGroup::slotStChanged(Kestrum*, double) {
    computeKh();
}

void mSpettroGroup::slotBetaMChanged(Kestrum*, double) {
    computeKh();
}

void mSpettroGroup::slotCatSuoloChanged(Kestrum*, iStringList) {}

void mSpettroGroup::slotTipoCostrChanged(Kestrum*, iStringList) {}

void mSpettroGroup::slotVitaChanged(Kestrum*, int) {}

void mSpettroGroup::slotSluChanged(Kestrum*, iStringList) {}
