// The stored id beside a link property: it follows the link through the link's slots, makes the
// link again after loading only from an object of the link's class, keeps what was read when
// nothing is found, is re-targeted when ids change and is copied as it stands.

#include "framework/scene/document/iLinkUid.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A class of its own below iNodeGroup, so that a plain iNodeGroup can serve as an object of the
// wrong class for a tPartner link.
class tPartner : public iNodeGroup {
    KORRIN_CLASS(tPartner, iNodeGroup, 1)
public:
    tPartner() = default;
    tPartner(const tPartner& s, const osg::CopyOp& op = osg::CopyOp::SHALLOW_COPY) : iNodeGroup(s, op) {}

protected:
    ~tPartner() override = default;
};

using tPartnerLink = osg::observer_ptr<tPartner>;

// Joins the generated property to the stored id. The property's two signals lead into uid, while
// resolveLinks and updateTargetUid hand calls from outside on to it.
class tLinking : public iNodeGroup {
    KORRIN_CLASS(tLinking, iNodeGroup, 1)
    KESTRUM_PROPERTY(tPartnerLink, partner)
public:
    tLinking() { connectSlots(); }
    tLinking(const tLinking& s, const osg::CopyOp& op = osg::CopyOp::SHALLOW_COPY) : iNodeGroup(s, op) {
        // Runs before connectSlots, so a link set through set_partner here cannot reach this
        // object's slots and overwrite the id being copied.
        uid.copyFrom(this, &tLinking::set_partner, s.m_partner, s.uid);
        connectSlots();
    }
    void resolveLinks() override { uid.resolve(this, &tLinking::set_partner); }
    void updateTargetUid(std::int32_t o, std::int32_t n) override { uid.updateTargetUid(o, n); }

    iLinkUid<tPartner> uid;

protected:
    ~tLinking() override = default;

private:
    // Both constructors call this, because the copy constructor passes only the iNodeGroup part to
    // its base and the new object's partner signals start without these slots.
    void connectSlots() {
        partnerChanging.connect(this, &tLinking::slotpartnerChanging);
        partnerChanged.connect(this, &tLinking::slotpartnerChanged);
    }
    void slotpartnerChanging(Kestrum*, tPartnerLink) { uid.linkChanging(); }
    void slotpartnerChanged(Kestrum*, tPartnerLink v) { uid.linkChanged(v); }
};

} // namespace

KORRIN_REGISTER(tPartner)
KORRIN_REGISTER(tLinking)

namespace {

class LinkUid : public testing::Test {
protected:
    LinkUid() : manager(new iLayersManager) {
        layer = iLayersManager::registerNodeLayerClass("iNodeLayer", "tLinkLayer");
        partner = new tPartner;
        other = new iNodeGroup;
        linking = new tLinking;
        layer->addObject(partner.get(), true);
        layer->addObject(other.get(), true);
        layer->addObject(linking.get(), true);
    }

    // Declared first and so destroyed last: the references below are released while the manager
    // still exists.
    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* layer;
    osg::ref_ptr<tPartner> partner;
    osg::ref_ptr<iNodeGroup> other;
    osg::ref_ptr<tLinking> linking;
};

TEST_F(LinkUid, FollowsTheLinkAndStaysWhenTheTargetDies) {
    EXPECT_EQ(linking->uid.get(), -1);
    osg::ref_ptr<tPartner> loose = new tPartner;
    linking->set_partner(tPartnerLink(loose.get()));
    EXPECT_EQ(linking->uid.get(), loose->getUniqueId());
    const std::int32_t old = loose->getUniqueId();
    // This drops the test's reference and the object dies. The observer pointer turns invalid
    // without a call of set_partner, so no slot runs and the id keeps its old value. That value
    // was saved beforehand because the object can no longer be asked.
    loose = nullptr;
    EXPECT_FALSE(linking->get_partner().valid());
    EXPECT_EQ(linking->uid.get(), old);
    linking->set_partner(tPartnerLink());
    EXPECT_EQ(linking->uid.get(), -1);
}

TEST_F(LinkUid, ResolvesOnlyAnObjectOfTheLinkClass) {
    // One row per outcome of a lookup: right class, wrong class, nothing found. Only the first may
    // bind the link.
    struct Case {
        const char* what;
        std::int32_t stored;
        bool bound;
    };
    const Case cases[] = {
        {"a partner", partner->getUniqueId(), true},
        {"an object of another class", other->getUniqueId(), false},
        {"no object", 987654, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before uid.set: clearing the link may send the signals that put the id back to
        // -1, which would wipe out the value under test.
        linking->set_partner(tPartnerLink());
        linking->uid.set(c.stored);
        linking->resolveLinks();
        EXPECT_EQ(linking->get_partner().get(), c.bound ? partner.get() : nullptr);
        // The id stays as it was set in all three rows, so a failed lookup does not lose what was
        // read.
        EXPECT_EQ(linking->uid.get(), c.stored);
    }
}

TEST_F(LinkUid, RetargetsAndCopiesTheIdAsItStands) {
    linking->uid.set(57);
    // The stored id is 57, not 56, so the call reports false and changes nothing. The next call
    // names 57 as the old id and does replace it.
    EXPECT_FALSE(linking->uid.updateTargetUid(56, 58));
    linking->updateTargetUid(57, partner->getUniqueId());
    EXPECT_EQ(linking->uid.get(), partner->getUniqueId());

    // Never resolved: the copy has the id and no link; resolving the copy binds it.
    osg::ref_ptr<tLinking> copy = static_cast<tLinking*>(linking->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->uid.get(), partner->getUniqueId());
    EXPECT_FALSE(copy->get_partner().valid());
    // The copy joins the layer with the id already in place; the link is made by the explicit
    // resolveLinks call that follows.
    layer->addObject(copy.get(), true);
    copy->resolveLinks();
    EXPECT_EQ(copy->get_partner().get(), partner.get());
}

} // namespace
