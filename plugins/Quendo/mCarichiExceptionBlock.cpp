/*
 * Lists the loads of the geometrics layer by the names of all classes in the load family, then
 * pushes a warning for each one whose load condition reference is not valid. A missing layer or an
 * empty family ends the check with no findings.
 */
#include "plugins/Quendo/mCarichiExceptionBlock.h"

#include "family/model/mCaricoGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iExceptionItem.h"
#include "translation/Lingwe.h"

std::string mCarichiExceptionBlock::getTitle() {
    return iTranslate("Controllo carichi");
}

void mCarichiExceptionBlock::handleExceptions() {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    if (!layer)
        return;
    const iClassNameSet loadClasses = korrin::classFamily(mCaricoGroup::staticClassName());
    if (loadClasses.empty())
        return;
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects, &loadClasses);

    // Built once per process, with the texts of the language active then.
    static iExceptionItem finding("karvo::mLoadNoCondition", iExceptionItem::Warning, nullptr,
                                  iTranslate("Condizione di carico non assegnata"),
                                  iTranslate("Il carico non verra' considerato ai fini del calcolo"), nullptr);
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        auto* load = dynamic_cast<mCaricoGroup*>(node.get());
        // Nodes that are not loads are passed over, as are loads that already have a condition.
        if (!load || load->get_loadcondition().valid())
            continue;
        // The one static item serves every load, so it must be pointed at the current load before
        // it is pushed.
        finding.setObject(load);
        pushItem(finding);
    }
}
