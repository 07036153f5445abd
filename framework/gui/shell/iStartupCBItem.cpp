#include "framework/gui/shell/iStartupCBItem.h"

#include <utility>

// Known to the registry through its subclasses; not created by name itself.
KESTRUM_DEFINE_STATIC_CLASS_(iStartupCallBack)

iStartupCBItem::iStartupCBItem(const std::string& id, const std::string& icon, const std::string& title,
                               const std::string& description, const std::string& callbackClass, void* data)
    : m_id(id), m_icon(icon), m_title(title), m_descr(description), m_cbClass(callbackClass), m_data(data) {}

iStartupCallBack::iStartupCallBack() = default;

iStartupCallBack::~iStartupCallBack() = default;

void iStartupCallBack::execute(const std::string&, void*) {}
