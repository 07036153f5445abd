/*
 * Turns engine messages and failed design checks into items of a check block, keeping their order
 * and tying each to its document object through the unique id. Both functions share one id lookup
 * but differ when there is no layers manager: messages are then dropped, while failed checks are
 * still pushed, without an object.
 */
#include "plugins/Tolvar/pPileSPBaseExceptionBlock.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iExceptionItem.h"
#include "translation/Lingwe.h"

#include <cstdint>
#include <limits>

namespace tolvar {

namespace {

// The document object of a unique id, null for none (and for an id that no int32 can hold).
iNodeGroup* objectOf(iLayersManager* manager, std::int64_t uid) {
    // The range is tested before the cast because narrowing would alias ids: 4294967297 would
    // become 1 and the item would point at an unrelated object.
    if (!manager || uid < std::numeric_limits<std::int32_t>::min() || uid > std::numeric_limits<std::int32_t>::max())
        return nullptr;
    return manager->findObjectByUniqueId(std::int32_t(uid));
}

} // namespace

void pushSolverErrors(iExceptionBlock* block, const ErrorList& errors, const std::string& prefix) {
    iLayersManager* manager = iLayersManager::getInstance();
    if (!block || !manager)
        return;
    for (const xParaError& error : errors) {
        iExceptionItem::ItemType type;
        switch (error.getType()) {
        case xParaError::TYPE_ERROR:
            type = iExceptionItem::Error;
            break;
        case xParaError::TYPE_WARNING:
            type = iExceptionItem::Warning;
            break;
        case xParaError::TYPE_INFO:
            type = iExceptionItem::Information;
            break;
        default:
            // Leaves this message out altogether, so the type is never read without having been
            // set.
            continue;
        }
        // The id is built from the code and not from the object, so messages with the same code
        // share it: code -1 under "xSolver::" gives "xSolver::-1" each time.
        iExceptionItem item(prefix + std::to_string(std::int32_t(error.getID())), type,
                            objectOf(manager, error.getIdObj()), iTranslate("Solutore"), error.getText(), nullptr);
        block->pushItem(item);
    }
}

void pushCheckResults(iExceptionBlock* block, const std::vector<osg::ref_ptr<xCheckInfo>>& results,
                      const std::string& prefix) {
    if (!block)
        return;
    // May be null here; the lookup then yields no object and the item is pushed all the same.
    iLayersManager* manager = iLayersManager::getInstance();
    for (const auto& result : results) {
        if (!result.valid())
            continue;
        iExceptionItem item(prefix + std::to_string(result->getIdObj()), iExceptionItem::Error,
                            objectOf(manager, result->getIdObj()), iTranslate("Verifica"), result->getString(),
                            nullptr);
        block->pushItem(item);
    }
}

} // namespace tolvar
