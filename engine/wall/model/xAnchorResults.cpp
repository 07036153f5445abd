#include "engine/wall/model/xAnchorResults.h"

#include "engine/wall/model/xFormat.h"
#include "translation/Lingwe.h"

anchorCheckInfo* anchorCheckInfo::clone() const {
    return new anchorCheckInfo(*this);
}

std::string anchorCheckInfo::getString() const {
    std::string text = iTranslate(isStructural ? "Verifica resistenza ancoraggio non soddisfatta comb:"
                                               : "Verifica sfilamento ancoraggio non soddisfatta comb:");
    text += combName;
    text += iTranslate(", sf=");
    text += dastel::formatGeneral(sf);
    text += iTranslate(", quota=");
    text += dastel::formatGeneral(headDepth);
    return text;
}
