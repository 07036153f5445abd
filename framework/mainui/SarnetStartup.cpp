// The start-up of the library Sarnet: the last source of the library, so that its static
// initialiser runs after every class of the library has registered. It binds the text domain
// "Vorlak" and makes the skin setting, which joins the settings layer.
#include "framework/mainui/iMapListSarnet_currentskingui.h"

#include "translation/Lingwe.h"

#include <osg/ref_ptr>

namespace {

void sarnetStartup() {
    iBindLocale("Vorlak");
    // The settings layer keeps the node; the reference only lives through the start-up.
    osg::ref_ptr<iMapListSarnet_currentskingui> skin = new iMapListSarnet_currentskingui;
}

const bool started = (sarnetStartup(), true);

} // namespace
