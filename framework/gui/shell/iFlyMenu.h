#pragma once
// A radial pop-up over a widget: eight buttons on a circle around the centre of the parent
// widget, one per direction, each of which can carry a menu. Only the buttons with a menu are
// shown. execute() brings them out, flying from the centre in four steps of 15 ms (or at once
// with the animation off); a key press, a mouse press outside the buttons and their menus, or a
// chosen menu action takes them in again and gives the focus back to the parent widget.
//
// Direction 0 lies straight below the centre, 2 to its right, 4 above and 6 to its left, the odd
// directions between them: the numbering runs counter-clockwise on the screen.
//
// The buttons are top-level windows placed in global coordinates. The fly menu watches every
// event of the application while it lives (it is an event filter of the application object).
// Its parent (QObject parent) must be a widget: without one it computes nothing and shows
// nothing. A registry class (parent "Kestrum"); the registry makes it without parent.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <array>

class QIcon;
class QMenu;
class QPushButton;
class QTimer;
class QWidget;

class AMBREL_EXPORT iFlyMenu : public QObject, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iFlyMenu, Kestrum, 1)

public:
    enum FlyDirection {
        FlyBottom = 0,
        FlyBottomRight = 1,
        FlyRight = 2,
        FlyTopRight = 3,
        FlyTop = 4,
        FlyTopLeft = 5,
        FlyLeft = 6,
        FlyBottomLeft = 7
    };
    static constexpr int DirectionCount = 8;

    explicit iFlyMenu(QWidget* parent = nullptr);
    ~iFlyMenu() override;

    // Gives the button of `direction` the menu (null takes it away). With a menu, the button
    // shows the menu's title and `icon`, stays hidden until the next opening, and every action
    // the menu holds now closes the fly menu when it is toggled or triggered.
    void setFlyMenu(QMenu* menu, FlyDirection direction, const QIcon& icon);

    // Opens the fly menu. Animated: the buttons fly out on the ticks of a 15 ms timer; a call
    // while that animation runs does nothing. Without animation they stand at the full radius at
    // once.
    void execute();
    // Every button with a menu takes the visibility `show` (its menu closed when hiding); the
    // others are hidden. Hiding gives the parent widget the focus.
    void showButtons(bool show);

    void setAnimated(bool animated) { m_animated = animated; }
    bool getAnimated() const { return m_animated; }
    // Whether the buttons are out.
    bool isShown() const { return m_shown; }
    // The fraction of the full radius reached, 0 to 1.
    double getProgress() const { return m_progress; }
    int getRadius() const { return m_radius; }
    // The centre of the parent widget in global coordinates, as last computed.
    QPoint getCentre() const { return m_centre; }
    // The square around the centre that the buttons occupy, as last computed.
    QRect getArea() const { return m_area; }
    // The button of a direction (null for a value outside 0 to 7) and the global position its
    // centre is placed on.
    QPushButton* getButton(int direction) const;
    QPoint getButtonPos(int direction) const;
    bool isAnimationRunning() const { return m_timer != nullptr; }

public Q_SLOTS:
    // Closes the fly menu: every button hidden, every menu closed, the focus to the parent.
    void actionExecuted();
    // One animation tick: lays the buttons out for the current progress, then advances it by
    // 0.3; past 1 the progress stays at 1 and the timer ends.
    void animateMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* parentWidget() const;
    // The centre, radius, area and button positions for the current progress and angle offset;
    // false (nothing changed) without a parent widget.
    bool recalcButtonPos();
    // Centres every button on its position; shows the buttons with a menu and hides the others.
    void layoutButtons();
    void closeMenu();

    QRect m_area;
    QPoint m_centre;
    int m_radius = 0;
    std::array<QPointer<QPushButton>, DirectionCount> m_buttons;
    std::array<QPoint, DirectionCount> m_positions;
    bool m_animated = true;
    bool m_shown = false;
    double m_progress = 0.0;
    double m_angleOffset = 0.0;
    QTimer* m_timer = nullptr;
};
