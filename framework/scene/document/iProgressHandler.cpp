/*
 * Passes progress calls on to the interface of one layers manager, chosen at construction: the
 * given one, or else the process-wide instance. With no manager at all, the calls reach an
 * interface that does nothing. Destruction ends the progress again, so a caller left by an
 * exception still closes it.
 */
#include "framework/scene/document/iProgressHandler.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iProgressInterface.h"

#include <QString>

#include <cmath>

namespace {

// The interface of the manager, or a silent one when there is no manager.
iProgressInterface& target(iLayersManager* manager) {
    static iProgressInterface silent;
    return manager ? *manager->getProgressInterface() : silent;
}

} // namespace

iProgressHandler::iProgressHandler(iLayersManager* manager)
    : _manager(manager ? manager : iLayersManager::getInstance()) {}

iProgressHandler::~iProgressHandler() {
    end();
}

void iProgressHandler::setRange(int min, int max) {
    target(_manager).setRange(min, max);
}
void iProgressHandler::setInfoText(std::string text) {
    target(_manager).setInfoText(QString::fromStdString(text));
}
void iProgressHandler::begin() {
    target(_manager).begin();
}
void iProgressHandler::setValue(int value) {
    target(_manager).setValue(value);
}
void iProgressHandler::end() {
    target(_manager).end();
}
void iProgressHandler::setRefreshInterval(int interval) {
    target(_manager).setRefreshInterval(interval);
}
bool iProgressHandler::canceled() {
    return target(_manager).canceled();
}
bool iProgressHandler::progressing() {
    return target(_manager).progressing();
}

// The interval grows far more slowly than the count: for 1000 the logarithm 6.9 is cut to 6,
// giving 216.
int iProgressHandler::calcOptimalRefreshInterval(int n) {
    if (n <= 0)
        return 0;
    const int t = int(std::log(double(n)));
    return t * t * t;
}
