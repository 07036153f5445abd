#pragma once
// The common base of the two check blocks of the pile wall (the model check and the
// calculation run), and what turns the engine's messages and failed checks into check items.
// The lookups in the document are in pDocumentLookups.h, the engine input's list of messages
// and its section properties in input/pEngineInputSupport.h.
//
// The base adds nothing to iExceptionBlock and is registered under no check key, so the check
// manager never runs it.

#include "plugins/Tolvar/pErrorList.h"

#include "engine/wall/model/xCheckInfo.h"
#include "framework/scene/interaction/iExceptionBlock.h"

#include <osg/ref_ptr>

#include <string>
#include <vector>

class pPileSPBaseExceptionBlock : public iExceptionBlock {
    KESTRUM_DECLARE(pPileSPBaseExceptionBlock, iExceptionBlock, 1)

public:
    pPileSPBaseExceptionBlock() = default;
};

namespace tolvar {

// One item per message, in order: id prefix + the message's code in decimal, error/warning/
// information as the message's type (other types are skipped), the object of the message's
// unique id (or none), message "Solutore", the message's text as description. Nothing without
// a layers manager.
void pushSolverErrors(iExceptionBlock* block, const ErrorList& errors, const std::string& prefix);

// One error item per failed check, in order: id prefix + the object id in decimal, the object
// of that unique id (or none), message "Verifica", the check's text as description.
void pushCheckResults(iExceptionBlock* block, const std::vector<osg::ref_ptr<xCheckInfo>>& results,
                      const std::string& prefix);

} // namespace tolvar
