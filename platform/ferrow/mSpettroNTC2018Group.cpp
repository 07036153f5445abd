/*
 * Adds no state to mSpettroGroup; its slot override passes sender and value on unchanged, leaving
 * derived classes a level to override.
 */
#include "platform/ferrow/mSpettroNTC2018Group.h"

mSpettroNTC2018Group::mSpettroNTC2018Group() = default;

mSpettroNTC2018Group::mSpettroNTC2018Group(const mSpettroNTC2018Group& source, const osg::CopyOp& copyop)
    : mSpettroGroup(source, copyop) {}

mSpettroNTC2018Group::~mSpettroNTC2018Group() = default;

void mSpettroNTC2018Group::slotAgChanged(Kestrum* sender, double value) {
    mSpettroGroup::slotAgChanged(sender, value);
}
