#pragma once
// Translation of user texts through GNU gettext text domains.
// Every library binds its own domain when it is loaded (iBindLocale) and passes every
// user-visible text through iTranslate, which looks it up in all bound domains in the order
// they were bound.

#include <QString>

namespace lingwe {

void iBindLocale(const char* domain);
const char* iBindTextDomain(const char* domain, const char* folder);
const char* iTranslate(const char* text);
QString iGetCurrentLocale();
QString iGetLocalePath();
void iSetLocalePath(const QString& path);
void iInitLocale();
QString iGetExecutableName();
const char* iSetLocale(int category, const char* locale);
const char* iTextDomain(const char* domain);

} // namespace lingwe

using lingwe::iBindLocale;
using lingwe::iBindTextDomain;
using lingwe::iGetCurrentLocale;
using lingwe::iGetExecutableName;
using lingwe::iGetLocalePath;
using lingwe::iInitLocale;
using lingwe::iSetLocale;
using lingwe::iSetLocalePath;
using lingwe::iTextDomain;
using lingwe::iTranslate;
