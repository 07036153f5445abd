#pragma once
// Shared by the Fassot tests: the renderers registered as the dimension plug-ins register them,
// and the renderer of a given class found under an object after its forced update.
#include "framework/cadsupport/fassot/Fassot.h"
#include "framework/cadsupport/fassot/iLeaderRenderer.h"
#include "framework/cadsupport/fassot/iLinearQuoteRenderer.h"
#include "framework/scene/entities/iBaseQuote.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <osg/NodeVisitor>

namespace fassot_test {

inline bool registerRenderers() {
    static const bool done = [] {
        Fassot_init();
        bool ok = true;
        for (auto [object, renderer] : {std::pair{"iLinearQuote", "iLinearQuoteRenderer"},
                                        std::pair{"iLeader", "iLeaderRenderer"}}) {
            std::set<std::string> classes;
            ok = Kestrum::getChildrenClassesList(object, classes, true) && ok;
            for (const std::string& name : classes)
                iGeometryRendererManager::registerGeometricRenderer(name.c_str(), renderer, 1);
        }
        return ok;
    }();
    return done;
}

template <class R> R* findRenderer(osg::Node* root) {
    struct Finder : osg::NodeVisitor {
        Finder() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) { setTraversalMask(~0u); }
        R* found = nullptr;
        void apply(osg::Group& group) override {
            if (!found)
                found = dynamic_cast<R*>(&group);
            traverse(group);
        }
    } finder;
    root->accept(finder);
    return finder.found;
}

} // namespace fassot_test
