#pragma once
// The start-up entries: one way to begin a session, offered by the start-up chooser
// (iStartUpWidget) as an icon button with a bold title and a description. Choosing an entry
// creates an object of its callback class by name, calls execute(id, data) and deletes it.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <string>

// One start-up entry (a value record). All fields but data are texts, so the order of the
// constructor's arguments is the one to keep: id, icon, title, description, callback class.
class AMBREL_EXPORT iStartupCBItem {
public:
    iStartupCBItem() = default;
    // icon: a Qt resource path or a file; callbackClass: the registry name of an
    // iStartupCallBack class; data: the caller's, handed to the callback, not owned.
    iStartupCBItem(const std::string& id, const std::string& icon, const std::string& title,
                   const std::string& description, const std::string& callbackClass, void* data);

    std::string getId() const { return m_id; }
    std::string getIcon() const { return m_icon; }
    std::string getTitle() const { return m_title; }
    std::string getDescr() const { return m_descr; }
    std::string getCbClass() const { return m_cbClass; }
    void* getData() const { return m_data; }

private:
    std::string m_id;
    std::string m_icon;
    std::string m_title;
    std::string m_descr;
    std::string m_cbClass;
    void* m_data = nullptr;
};

// The base of the classes that start-up entries name. One object is made by name for each
// choice and deleted right after execute returns, so a callback keeps no state.
class AMBREL_EXPORT iStartupCallBack : public Kestrum {
    KESTRUM_DECLARE(iStartupCallBack, Kestrum, 1)

public:
    iStartupCallBack();
    ~iStartupCallBack() override;

    // Runs the chosen entry with its id and data; nothing by default.
    virtual void execute(const std::string& id, void* data);
};
