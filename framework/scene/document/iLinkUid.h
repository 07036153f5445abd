#pragma once
// The stored unique id beside a link property of a document class.
//
// A link to another document object is a property of type osg::observer_ptr<T> (a weak link:
// it expires when the object goes away) and, beside it, the linked object's unique id, which
// is what the class's record stores and what resolveLinks() turns back into a link after
// loading. iLinkUid<T> is that id with the rules every such link follows:
//
//   - the link's changing slot calls linkChanging(): the id becomes -1;
//   - the link's changed slot calls linkChanged(link): a link to a live object takes its id,
//     so after the setter the id always names the linked object, and -1 an empty or dead link;
//   - resolveLinks() calls resolve(owner, &Owner::set_x): the object of class T that the id
//     names in the owner's document (an object of another class counts as not found), given
//     to the setter as a link, empty when nothing is found; an empty link that stays empty
//     changes nothing, so the id read from the file stays and is written back;
//   - updateTargetUid(old, new) re-targets the id when ids change (import, paste);
//   - a copy takes the link through the setter before its slots are connected, then the id
//     verbatim (copyFrom), so a copy of an object whose link was never resolved keeps the id.
//
//   class pFoo : public iNodeGroup {
//       KESTRUM_PROPERTY(osg::observer_ptr<pBar>, bar)
//       iLinkUid<pBar> _barUid;
//       void slotbarChanging(Kestrum*, osg::observer_ptr<pBar>) { _barUid.linkChanging(); }
//       void slotbarChanged(Kestrum*, osg::observer_ptr<pBar> v) { _barUid.linkChanged(v); }
//   };

#include "framework/scene/document/iNodeGroup.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <cstdint>
#include <type_traits>

template <class T> class iLinkUid {
public:
    using Link = osg::observer_ptr<T>;

    std::int32_t get() const { return _uid; }
    // The id as a record stores it (the link stays as it is).
    void set(std::int32_t uid) { _uid = uid; }
    bool isSet() const { return _uid != -1; }

    void linkChanging() { _uid = -1; }
    void linkChanged(const Link& link) {
        osg::ref_ptr<T> target;
        if (link.lock(target))
            _uid = target->getUniqueId();
    }

    // The object of class T with the stored id in the document of `owner`, or null.
    T* find(iNodeGroup* owner) const {
        if (!owner || _uid == -1)
            return nullptr;
        return dynamic_cast<T*>(owner->findObjectByUniqueId(_uid));
    }

    // Sets the link of `owner` through its setter from the stored id.
    template <class Owner, class R, class A>
    void resolve(std::type_identity_t<Owner>* owner, R (Owner::*setter)(A)) {
        (owner->*setter)(Link(find(owner)));
    }

    // True when the id was oldUid and is now newUid.
    bool updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
        if (_uid != oldUid)
            return false;
        _uid = newUid;
        return true;
    }

    // A copy: the source's link through the setter, then the source's id as it stands.
    template <class Owner, class R, class A>
    void copyFrom(std::type_identity_t<Owner>* owner, R (Owner::*setter)(A), const Link& sourceLink,
                  const iLinkUid& source) {
        (owner->*setter)(sourceLink);
        _uid = source._uid;
    }

private:
    std::int32_t _uid = -1;
};
