// RTF documents: any bytes are read or refused with an error, never a crash; what was read
// can be searched and edited, and what the writer makes of it reads back with the same text.

#include "fuzz/FuzzTarget.h"

#include "platform/ter/TerDocument.h"

namespace {

const char* const kSeeds[] = {
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}\\pard\\qc{\\f1\\fs28\\b\\cf1 Ver}{\\b sion}\\par"
    "\\pard Citt\\'e0 \\u963? \\{x\\}\\tab y\\line z\\par}",
    "{\\rtf1\\trowd\\trgaph70\\clbrdrt\\brdrs\\clcbpat1\\cellx2000\\cellx4000"
    "\\pard\\intbl tabdati\\cell\\pard\\intbl\\cell\\row\\pard Fine\\par}",
    "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}\\paperw11906 {\\*\\x y}{\\field{\\*\\fldinst P}"
    "{\\fldrslt 1}}\\pard\\intbl a\\cell\\row}",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ter::TerDocument doc;
    if (!doc.loadRtf(bytes)) {
        veskfuzz::check(!doc.lastError().empty(), "a refused document without an error");
        return 0;
    }
    const std::string written = doc.toRtf();
    ter::TerDocument again;
    veskfuzz::check(again.loadRtf(written), "the writer's output does not read back");
    veskfuzz::check(again.plainText() == doc.plainText(), "the text changed on its way through the writer");
    // Editing what was read: a search, a value, a row, an inserted copy of the document itself.
    if (doc.find("a")) doc.deleteFound();
    doc.insertText("{\\}\n\xc3\xa0");
    if (doc.cellAtCursor() >= 0) {
        doc.insertRowAfter();
        doc.selectCell();
        doc.setShading(1, 0xFF);
    }
    doc.insertRtf(written);
    veskfuzz::check(again.loadRtf(doc.toRtf()), "an edited document does not read back");
    return 0;
}

namespace veskfuzz {

std::vector<Input> inputs() {
    std::vector<Input> list;
    int n = 0;
    for (const char* seed : kSeeds) list.push_back({"seed." + std::to_string(n++), seed});
    list.push_back({"repro-deep-groups", "{\\rtf1 " + std::string(5000, '{')});
    list.push_back({"repro-cut-escape", "{\\rtf1 \\'4"});
    list.push_back({"repro-huge-size", "{\\rtf1 \\fs99999999999999 x\\u-99999999999 y}"});
    return list;
}

}  // namespace veskfuzz
