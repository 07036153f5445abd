/*
 * Turns a typed line into a point and plays it to the current tool as a move, a click and a
 * release. dataAccepted asks the manager for the tool, has parse read the text according to the
 * tool's step type, adds the last input position when the text held an "@", and maps the result to
 * world coordinates. A text that gives no point ends the path before the tool is fed; a malformed
 * number also sends a warning through the manager.
 */
#include "framework/scene/interaction/iInteractorInputHandler.h"

#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QString>
#include <QStringList>

#include <charconv>
#include <cmath>

KESTRUM_REGISTER(iInteractorInputHandler)

const char* const iInteractorInputHandler::InvalidValueMessage = "Valore non valido";

namespace {

// A decimal number with the point as separator, whatever the process locale; the whole part
// must be read.
bool readNumber(const QString& part, double& out) {
    const QByteArray bytes = part.toUtf8();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars accepts a leading minus but no plus, so "+5" would be refused if the sign were
    // not stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, out, std::chars_format::general);
    // Three checks are needed: "12abc" parses but leaves ptr short of end, and from_chars also
    // reads "inf" and "nan", which isfinite refuses.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool readInteger(const QString& part, double& out) {
    const QByteArray bytes = part.toUtf8();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+')
        ++begin;
    // Reading into an int refuses "2.5", where parsing stops at the point, and a value outside the
    // int range, which sets ec.
    int value = 0;
    const auto result = std::from_chars(begin, end, value, 10);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    out = value;
    return true;
}

} // namespace

iInteractorInputHandler::iInteractorInputHandler() = default;
iInteractorInputHandler::iInteractorInputHandler(const iInteractorInputHandler& other)
    : Kestrum(other), _busy(other._busy) {}
iInteractorInputHandler::~iInteractorInputHandler() = default;

void iInteractorInputHandler::setDefaultData(const std::string&) {}

bool iInteractorInputHandler::parse(const std::string& text, int type, osg::Vec3f& v, bool& relative,
                                    bool& invalid) {
    invalid = false;
    v.set(0, 0, 0);
    QString s = QString::fromUtf8(text.c_str(), static_cast<int>(text.size()));
    // The mark is looked for anywhere and then removed, so "@10 5" and "@ 10 5" read alike. A lone
    // "@" leaves no parts and counts as no input, not as an error.
    relative = s.contains(QLatin1Char('@'));
    s.remove(QLatin1Char('@'));
    const QStringList parts = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    int count = 0;
    switch (type) {
    case iInteractor::IaInteger:
    case iInteractor::IaValue:
        count = 1;
        break;
    case iInteractor::IaPoint2D:
        count = 2;
        break;
    case iInteractor::IaPoint3D:
        count = 3;
        break;
    default:
        return false;
    }
    // Missing parts keep the zero set above and surplus ones are ignored: on a 3D step "10 5"
    // gives (10, 5, 0).
    for (int i = 0; i < count && i < parts.size(); ++i) {
        double value = 0.0;
        const bool ok =
            type == iInteractor::IaInteger ? readInteger(parts[i], value) : readNumber(parts[i], value);
        if (!ok) {
            invalid = true;
            return false;
        }
        v[i] = static_cast<float>(value);
    }
    return true;
}

void iInteractorInputHandler::dataAccepted(const std::string& text) {
    if (text.empty())
        return;
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (!manager)
        return;
    iInteractor* tool = manager->getCurrentInteractor();
    if (!tool)
        return;
    osg::Vec3f v;
    bool relative = false;
    bool invalid = false;
    if (!parse(text, tool->getCurrentStepType(), v, relative, invalid)) {
        if (invalid)
            manager->emitMessage(lingwe::tr8(InvalidValueMessage), iInteractor::MsgWarning);
        return;
    }
    // With the last position at (10, 5, 0), "@2 3" gives (12, 8, 0). The sum is made in local
    // coordinates, so it must come before the conversion to world.
    if (relative)
        v += iInteractor::getLastInputPos().getLocalPos();
    // The typed value is a point of the working plane, as a clicked one is.
    const osg::Vec3f global = osg::Vec3f(osg::Vec3d(v) * tool->getLocalToWorldMatrix());
    const iIAPoint p(osg::Vec3f(0, 0, 0), osg::Vec3f(0, 0, 0), v, global);
    // A typed point is the user's next action, as a click in the view is.
    manager->userActed();
    // The tool may end (and the manager delete it) in release: nothing is touched after it.
    tool->move(p);
    tool->click(p);
    tool->release(p);
}
