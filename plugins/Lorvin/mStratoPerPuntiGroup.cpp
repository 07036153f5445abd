/*
 * Keeps the point profile of a soil layer and its base profile equal: a change of the property
 * runs a slot that passes it to the base and asks for a rebuild.
 */
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"

mStratoPerPuntiGroup::mStratoPerPuntiGroup() {
    registerProperties();
    initialize();
    setColor(osg::Vec4f(0.24f, 0.075f, 0.075f, 0.5f));
}

mStratoPerPuntiGroup::mStratoPerPuntiGroup(const mStratoPerPuntiGroup& source, const osg::CopyOp& copyop)
    : mStratoTerrenoGroup(source, copyop) {
    registerProperties();
    initialize();
    if (&source != this)
        set_profile(source.get_profile());
}

mStratoPerPuntiGroup::~mStratoPerPuntiGroup() = default;

void mStratoPerPuntiGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "mPointsArray", "profile", "Geometry", &mStratoPerPuntiGroup::get_profile,
                              &mStratoPerPuntiGroup::set_profile);
    });
}

mPointsArray mStratoPerPuntiGroup::defaultProfile() {
    return {osg::Vec2d(0.0, 0.0), osg::Vec2d(10.0, 0.0)};
}

void mStratoPerPuntiGroup::initialize() {
    const mPointsArray profile = defaultProfile();
    mStratoBaseGroup::setProfile(profile);
    set_profile(profile);
    // Connected after both profiles are set, so the slot does not run for the default; a later
    // set_profile() with another value, as in the copy constructor, does run it.
    profileChanged.connect(this, &mStratoPerPuntiGroup::slotprofileChanged);
}

void mStratoPerPuntiGroup::slotprofileChanged(Kestrum*, mPointsArray profile) {
    if (profile.size() >= 2) {
        mStratoBaseGroup::setProfile(profile);
        updateGeometry(false);
    } else {
        // Runs this slot once more, with the two-point profile.
        set_profile(defaultProfile());
    }
}

void mStratoPerPuntiGroup::read(iInStream&, int) {
    // If this changes the property, the slot runs and replaces a profile of fewer than two points
    // by the default.
    set_profile(getProfile());
}

void mStratoPerPuntiGroup::write(iOutStream&) {}
