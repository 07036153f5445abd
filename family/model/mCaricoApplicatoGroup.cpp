/*
 * Keeps an applied load's position and axis in step with its target: a change of either one leads
 * to replace(), which sends the corrected position back through set_pos. Both constructors fill
 * the members directly and connect the slots last, so construction itself triggers no placement.
 * Reading goes through the setters instead, so a load that already has a live target is placed
 * while its record is read.
 */
#include "family/model/mCaricoApplicatoGroup.h"

mCaricoApplicatoGroup::mCaricoApplicatoGroup() {
    registerProperties();
    m_asseriferimento = AsseX;
    setColor(osg::Vec4f(0.8f, 0.1f, 0.1f, 1.0f));
    connectSlots();
}

mCaricoApplicatoGroup::mCaricoApplicatoGroup(const mCaricoApplicatoGroup& source, const osg::CopyOp& copyop)
    : mCaricoGroup(source, copyop) {
    registerProperties();
    m_pos = source.m_pos;
    m_asseriferimento = source.m_asseriferimento;
    // The connections name this object, so a copy has to make its own.
    connectSlots();
}

mCaricoApplicatoGroup::~mCaricoApplicatoGroup() = default;

void mCaricoApplicatoGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "pos", "Generici", &mCaricoApplicatoGroup::get_pos,
                              &mCaricoApplicatoGroup::set_pos);
        __register_property__(staticClass(), "mAsseRiferimento", "asseriferimento", "Generici",
                              &mCaricoApplicatoGroup::get_asseriferimento,
                              &mCaricoApplicatoGroup::set_asseriferimento);
    });
}

void mCaricoApplicatoGroup::connectSlots() {
    posChanged.connect(this, &mCaricoApplicatoGroup::slotposChanged);
    asseriferimentoChanged.connect(this, &mCaricoApplicatoGroup::slotasseriferimentoChanged);
}

void mCaricoApplicatoGroup::slotposChanged(Kestrum*, double) {
    if (currentTarget())
        replace();
}

void mCaricoApplicatoGroup::slotasseriferimentoChanged(Kestrum*, mAsseRiferimento) {
    if (currentTarget())
        replace();
}

void mCaricoApplicatoGroup::replace() {
    // When slotposChanged calls this, set_pos leads back into that slot. An updatePosition that
    // moved its own result again would keep the chain going.
    set_pos(updatePosition(m_asseriferimento, m_pos));
}

void mCaricoApplicatoGroup::slottargetGeometryChanged(iGeometricGroup*) {
    // The position is corrected first, so that the redraw shows the load at its new place.
    replace();
    updateGeometry(false);
}

void mCaricoApplicatoGroup::read(iInStream& in, int) {
    const double pos = in.readDouble();
    const std::int32_t axis = in.readInt();
    // Both values are read before either is stored, so a truncated record changes neither.
    if (in.fail())
        return;
    set_pos(pos);
    set_asseriferimento(axis == AsseY ? AsseY : AsseX);
}

void mCaricoApplicatoGroup::write(iOutStream& out) {
    out.writeDouble(m_pos);
    out.writeInt(static_cast<std::int32_t>(m_asseriferimento));
}
