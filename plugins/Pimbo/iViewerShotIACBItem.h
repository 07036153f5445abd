#pragma once
// The option panel of the view-capture tool in the control bar, in one row: "Formato" with the
// list ".bmp", ".png"; "Percorso" with the destination folder and a browse button; the check box
// "Sfondo personalizzato" and the colour button of that background (enabled only while the box
// is ticked).
//
// The tool owns the options; the widgets mirror them both ways. The path field sets the tool's
// folder at every keystroke; the colour button's colour (0 to 255 per component) is the tool's
// colour (0 to 1) times 255, and the tool takes it when the colour picker closes.
//
// State file "iViewerShotIACBItem_iViewerShotIA" (the control bar's name), keys at the top
// level: "path" (folder), "r", "g", "b", "w" (the colour; "w" is the alpha), "sfondo" (custom
// background) and "formato" (suffix). A key missing from the file leaves the tool's own default
// (home folder, white, background on, ".png"), so that a first use never points the capture at
// an empty folder (the process's working directory).
//
// The panel of any other tool shows its construction state and ignores every edit. GUI thread
// only.

#include "framework/gui/shell/iControlBarItem.h"

#include <osg/Vec4f>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class iColorButton;
class iViewerShotIA;

class iViewerShotIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iViewerShotIACBItem, iOCControlBarItem, 1)

public:
    iViewerShotIACBItem();
    ~iViewerShotIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QComboBox* formatList() const { return m_format; }
    QLineEdit* pathField() const { return m_path; }
    QToolButton* browseButton() const { return m_browse; }
    QCheckBox* backgroundBox() const { return m_sfondo; }
    iColorButton* colorButton() const { return m_color; }

protected Q_SLOTS:
    void buttonClicked();
    void changedText(const QString& text);
    void formatChanged(int index);
    void sfondoChanged(bool checked);
    void changedColor();

private:
    iViewerShotIA* tool() const;
    void showFolder(Kestrum*, std::string folder);
    void showSuffix(Kestrum*, std::string suffix);
    void showBackground(Kestrum*, bool on);
    void showColor(Kestrum*, osg::Vec4f color);

    QComboBox* m_format = nullptr;
    QLineEdit* m_path = nullptr;
    QToolButton* m_browse = nullptr;
    QCheckBox* m_sfondo = nullptr;
    iColorButton* m_color = nullptr;
};
