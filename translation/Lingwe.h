#pragma once
// Translation of user texts through GNU gettext text domains.
// Every library binds its own domain when it is loaded (iBindLocale) and passes every
// user-visible text through iTranslate, which looks it up in all bound domains in the order
// they were bound.

#include "lingwe_export.h"

#include <QString>

namespace lingwe {

LINGWE_EXPORT void iBindLocale(const char* domain);
LINGWE_EXPORT const char* iBindTextDomain(const char* domain, const char* folder);
LINGWE_EXPORT const char* iTranslate(const char* text);
// The language of the user's texts, the name of the help and report-template folders: the
// language part of LANG ("it_IT.UTF-8" gives "it"), "it" when LANG is unset, empty, "C" or
// "POSIX" (also with a codeset, "C.UTF-8").
LINGWE_EXPORT QString iGetCurrentLocale();
LINGWE_EXPORT QString iGetLocalePath();
LINGWE_EXPORT void iSetLocalePath(const QString& path);
LINGWE_EXPORT void iInitLocale();
LINGWE_EXPORT QString iGetExecutableName();
LINGWE_EXPORT const char* iSetLocale(int category, const char* locale);
LINGWE_EXPORT const char* iTextDomain(const char* domain);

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
