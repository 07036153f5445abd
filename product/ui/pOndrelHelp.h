#pragma once
// The addresses of the product's help pages, under the application folder, in the help
// language (iApplication::helpLanguage(): "it" for LANG=it_IT.UTF-8):
//   news      <application folder>/help/<language>/dhelp/Novitadelleversioni.html
//   tutorial  <application folder>/help/<language>/dhelp/tutorial.html
//   manual    <application folder>/help/<language>/veskman.pdf
// each as a local-file URL.

#include "brenmoui_export.h"

#include <QUrl>

namespace brenmo {

BRENMOUI_EXPORT QUrl newsPageUrl();
BRENMOUI_EXPORT QUrl tutorialPageUrl();
BRENMOUI_EXPORT QUrl manualUrl();

} // namespace brenmo
