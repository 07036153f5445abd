/*
 * Defines the constructor and destructor out of line, both of them defaulted.
 */
#include "platform/ferrow/ui/mKarvoLayersManager.h"

mKarvoLayersManager::mKarvoLayersManager() = default;

mKarvoLayersManager::~mKarvoLayersManager() = default;
