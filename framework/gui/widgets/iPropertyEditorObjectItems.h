#pragma once
// The property items of properties that refer to another document object, to a file or to a
// picture file: "iMaterialGroupObserver" and "iImageObserver" (weak references to a material or
// image object, chosen in the object selectors), "iStringFileName" (a path, typed or browsed)
// and "iImagePreview" (the path of a picture, shown and not edited).
//
// An observer never keeps its object alive: a deleted material or image reads as empty, and the
// next refresh shows the empty entry. Texts are UTF-8 in the objects and go to and from the
// widgets as such.
//
// The file-name item writes only what the user gave: a path typed into the field (written when
// editing finishes) or a file chosen with the browse button. Leaving the field without typing
// writes nothing, so tabbing through the field of several objects keeps their own paths.
//
// GUI thread only.

#include "ambrel_export.h"
#include "framework/gui/widgets/iObjectSelectorWidgets.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/gui/widgets/iStringFileNameWidget.h"

#include <osg/observer_ptr>

#include <string>

class iImageGroup;
class iMaterialGroup;

class AMBREL_EXPORT iPropertyEditorItemMaterialSelector : public iMaterialSelectorWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemMaterialSelector, iPropertyEditorItem, 1)

public:
    using Value = osg::observer_ptr<iMaterialGroup>;

    iPropertyEditorItemMaterialSelector();
    ~iPropertyEditorItemMaterialSelector() override;

    const char* getHandledType() const override;
    // The two values watch different objects.
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    Value getValue() const;
    void setAll(Value value);
    void notifySingleChanged();

public Q_SLOTS:
    // Every target gets an observer of the material (empty for null, and for a material that is
    // being destroyed).
    void materialChanged(iMaterialGroup* material);

protected:
    void initValue() override;

private:
    Value m_value;
};

class AMBREL_EXPORT iPropertyEditorItemImageSelector : public iImageSelectorWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemImageSelector, iPropertyEditorItem, 1)

public:
    using Value = osg::observer_ptr<iImageGroup>;

    iPropertyEditorItemImageSelector();
    ~iPropertyEditorItemImageSelector() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    Value getValue() const;
    void setAll(Value value);
    void notifySingleChanged();

public Q_SLOTS:
    void imageChanged(iImageGroup* image);

protected:
    void initValue() override;

private:
    Value m_value;
};

// On its own row under its label.
class AMBREL_EXPORT iPropertyEditorItemIStringFileName : public iStringFileNameWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemIStringFileName, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemIStringFileName();
    ~iPropertyEditorItemIStringFileName() override;

    const char* getHandledType() const override;
    // The texts differ.
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    // The field shows the path; the edited flag is cleared.
    void updateFromProperty() override;

    std::string getValue() const;
    void setAll(std::string value);
    void notifySingleChanged();
    // Whether the user typed into the field since the last write or refresh.
    bool isEdited() const { return m_edited; }

public Q_SLOTS:
    // Every target gets the name.
    void nameChanged(QString name);

protected Q_SLOTS:
    // Reports the finished edit only when the user typed since the last write or refresh.
    void editingFinished() override;

protected:
    void initValue() override;

private:
    std::string m_value;
    bool m_edited = false;
};

// On its own row under its label; shows the picture of the path and edits nothing.
class AMBREL_EXPORT iPropertyEditorItemIImagePreview : public iImagePreviewWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemIImagePreview, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemIImagePreview();
    ~iPropertyEditorItemIImagePreview() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    // A non-empty path is read as a picture (the format from the file) and shown; a file that
    // cannot be read, or whose picture is larger than the document's picture limit, shows an
    // empty picture. An empty path keeps what was shown.
    void updateFromProperty() override;

    std::string getValue() const;
    void setAll(std::string value);
    void notifySingleChanged();

protected:
    void initValue() override;

private:
    std::string m_value;
};
