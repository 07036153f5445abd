#pragma once
// Display of a TerDocument through Qt's rich-text document, for the report viewer.

#include "ter_export.h"

class QTextDocument;

namespace ter {

class TerDocument;

// Replaces the content of target by the document: paragraphs with their alignment, indents
// and spacing, runs with their face, size, style and colour, tables with their cell widths and
// shading. Returns false when target is null.
TER_EXPORT bool renderDocument(const TerDocument& document, QTextDocument* target);

}  // namespace ter
