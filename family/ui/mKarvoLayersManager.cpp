/*
 * Supplies only construction and destruction; the behaviour comes from SarnetLayersManager.
 */
#include "family/ui/mKarvoLayersManager.h"

mKarvoLayersManager::mKarvoLayersManager() = default;

mKarvoLayersManager::~mKarvoLayersManager() = default;
