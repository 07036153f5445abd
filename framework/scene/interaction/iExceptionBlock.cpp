/*
 * Counts and stores the findings of one check and emits each stored copy. Cancelling uses the same
 * push, so it also adds one error.
 */
#include "framework/scene/interaction/iExceptionBlock.h"

#include "translation/Lingwe.h"

KESTRUM_REGISTER(iExceptionBlock)

void iExceptionBlock::handleExceptions() {}

std::string iExceptionBlock::getTitle() {
    return std::string();
}

void iExceptionBlock::pushItem(iExceptionItem& item) {
    // Set before the copy is made, so that the stored item carries the parent too.
    item._parentBlock = this;
    switch (item.getType()) {
    case iExceptionItem::Information:
        ++_informations;
        break;
    case iExceptionItem::Warning:
        ++_warnings;
        break;
    case iExceptionItem::Error:
        ++_errors;
        break;
    default:
        break;
    }
    _items.push_back(item);
    sigItemPushed(_items.back());
}

void iExceptionBlock::cancel(bool) {
    iExceptionItem item("iExceptionBlock::canceled", iExceptionItem::Error, nullptr, iTranslate("Annullato"),
                        iTranslate("Azione annullata"), nullptr);
    // Receivers of sigItemPushed run before the flag is set and still see isCanceled() false.
    pushItem(item);
    _canceled = true;
    sigCanceled();
}
