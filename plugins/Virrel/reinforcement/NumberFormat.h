#pragma once
// Numbers in drawing labels: a printf-style format applied to one number in the classic "C"
// conventions (a point as decimal separator, no grouping), whatever the process locale, which
// the start-up sets from the environment. The text is never cut.
//
// A format may hold literal text, "%%" and at most one conversion, with flags, a width and a
// precision written as digits (no "*", no positional "$"): for a double one of f F e E g G a A,
// with no length modifier or "l"; for an int d or i with no length modifier. Any other format,
// or none, gives the empty text.

#include <string>

namespace virrel {

std::string formatNumber(const char* format, double value);
std::string formatNumber(const char* format, int value);

// The number a label starts with, read in the "C" conventions (leading blanks and a sign
// allowed); 0 when the text does not start with a number.
double leadingNumber(const std::string& text);

} // namespace virrel
