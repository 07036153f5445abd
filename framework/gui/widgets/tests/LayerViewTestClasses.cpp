/*
 * Registers the four test object classes, which LayerViewTest::add creates by name.
 */
#include "framework/gui/widgets/tests/LayerViewTest.h"

KORRIN_REGISTER(lvWall)
KORRIN_REGISTER(lvAnchor)
KORRIN_REGISTER(lvTieback)
KORRIN_REGISTER(lvWide)
