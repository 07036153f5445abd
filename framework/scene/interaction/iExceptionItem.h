#pragma once
// One finding of a check: its severity, id, texts, the document object it is about and the tool
// that the check-result display may start for it. A plain value: copies are independent.

#include "framework/scene/document/iNodeGroup.h"

#include "korrin_export.h"

#include <osg/observer_ptr>

#include <string>

class iExceptionBlock;

class KORRIN_EXPORT iExceptionItem {
public:
    enum ItemType { Information = 0, Warning = 1, Error = 2 };

    // A null interactorClass leaves the tool class empty. The item belongs to no block until a
    // block stores it (iExceptionBlock::pushItem).
    iExceptionItem(const std::string& id, ItemType type, iNodeGroup* object, const std::string& message,
                   const std::string& description, const char* interactorClass);

    std::string getId() const { return _id; }
    ItemType getType() const { return _type; }
    std::string getMessage() const { return _message; }
    std::string getDescription() const { return _description; }
    // The class name of the tool for this finding (empty when there is none).
    std::string getIAClass() const { return _iaClass; }
    iExceptionBlock* getParentBlock() const { return _parentBlock; }

    // The object, or null when there is none or it has been deleted since.
    iNodeGroup* getObject() const { return _object.get(); }
    void setObject(iNodeGroup* object) { _object = object; }

    // "<message> : <object name>" while the object lives, else the message alone.
    std::string getFormattedMessage() const;

private:
    friend class iExceptionBlock;

    osg::observer_ptr<iNodeGroup> _object;
    ItemType _type;
    std::string _id;
    std::string _message;
    std::string _description;
    std::string _iaClass;
    iExceptionBlock* _parentBlock = nullptr;
};
