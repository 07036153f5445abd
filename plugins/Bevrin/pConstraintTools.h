#pragma once
// The creation tools of constraints and springs and their control-bar panels. Nothing in the
// program starts them or binds the panels to them: they are made by class name only.
//
//   pCreateConstraintGroupIA  a pick-selection tool with unlimited steps whose preview stays in
//                             world coordinates; closing it adds one new default constraint
//                             (pConstraintGroup, no wall link) at the top of the geometrics
//                             layer, under an undo step named by the tool's class alias. The
//                             picked object is not used.
//   pCreateSpringGroupIA      the pick-selection tool as it stands; closing it adds nothing.
//   pCreateConstraintGroupIACBItem, pCreateSpringGroupIACBItem
//                             the plain accept/close panel.
//
// Registered as their class names (parents "iSelectIA" and "iOCControlBarItem", version 1);
// nothing in project files.

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/interaction/iSelectIA.h"

class pCreateConstraintGroupIA : public iSelectIA {
    KESTRUM_DECLARE(pCreateConstraintGroupIA, iSelectIA, 1)

public:
    pCreateConstraintGroupIA();
    pCreateConstraintGroupIA(const pCreateConstraintGroupIA& other) = default;
    ~pCreateConstraintGroupIA() override;

    void start() override;
    void close() override;
};

class pCreateSpringGroupIA : public iSelectIA {
    KESTRUM_DECLARE(pCreateSpringGroupIA, iSelectIA, 1)

public:
    pCreateSpringGroupIA();
    pCreateSpringGroupIA(const pCreateSpringGroupIA& other) = default;
    ~pCreateSpringGroupIA() override;
};

class pCreateConstraintGroupIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(pCreateConstraintGroupIACBItem, iOCControlBarItem, 1)

public:
    pCreateConstraintGroupIACBItem();
    ~pCreateConstraintGroupIACBItem() override;
};

class pCreateSpringGroupIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(pCreateSpringGroupIACBItem, iOCControlBarItem, 1)

public:
    pCreateSpringGroupIACBItem();
    ~pCreateSpringGroupIACBItem() override;
};
