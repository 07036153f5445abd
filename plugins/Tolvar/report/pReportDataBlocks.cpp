/*
 * Turns model data into report text and puts it into the template held by the context's manager.
 * The write functions push values into named fields or a table, while describeSection and
 * choiceText only return strings for their callers to place. A field write takes the first
 * occurrence still left in the document, so a block's file has to be inserted before its fields
 * are written, and one copy has to be filled completely before the next goes in. Missing data ends
 * as NoValue, an empty string or a table left out, depending on the function.
 */
#include "plugins/Tolvar/report/pReportDataBlocks.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"

#include "framework/mainui/Sarnet.h"
#include "framework/reports/ovrend/iTextDocumentTable.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mProjectGroup.h"
#include "family/model/mSectionGroup.h"
#include "product/model/pNTSpectrumGroup.h"
#include "translation/Lingwe.h"

#include <functional>
#include <map>

namespace tolvar {

namespace {

using SectionDescriber = std::function<std::string(mSectionGroup*)>;

// The factor 200 does two steps at once: radius to diameter and metres to centimetres, so a radius
// of 0.4 prints a diameter of 80 cm.
std::string describeCircular(mSectionGroup* section) {
    double radius = 0.0;
    if (!readDoubleProperty(section, "radius", radius))
        return {};
    return "circolare (diametro = " + formatNumber(radius * 200.0, 2) + " cm)";
}

// Both dimensions must be readable; one alone gives the empty string rather than half a
// description. A base of 0.3 and a height of 0.5 print as 30 and 50 cm.
std::string describeRectangular(mSectionGroup* section) {
    double base = 0.0;
    double height = 0.0;
    if (!readDoubleProperty(section, "base", base) || !readDoubleProperty(section, "height", height))
        return {};
    return "rettangolare (b = " + formatNumber(base * 100.0, 2) +
           " cm, h = " + formatNumber(height * 100.0, 2) + " cm)";
}

// Filled on first use, never changed; looked up by exact class name.
const std::map<std::string, SectionDescriber>& sectionDescribers() {
    static const std::map<std::string, SectionDescriber> describers = {
        {"mRectangularSectionGroup", describeRectangular},
        {"mCircularSectionGroup", describeCircular},
    };
    return describers;
}

// The pointer returned owns nothing: the references held in the local list end with this call, so
// the object lives on only through its other holders. Use it at once and don't store it. Nodes
// that fail the cast are passed over, and null means that no project object was found.
mProjectGroup* firstProject(iGeometricsLayer& layer) {
    std::vector<osg::ref_ptr<osg::Node>> found;
    objectsOfClass(layer, layer.getObjects(), "mProjectGroup", found);
    for (const auto& node : found)
        if (auto* project = dynamic_cast<mProjectGroup*>(node.get()))
            return project;
    return nullptr;
}

} // namespace

void writeGeneralInfo(pReportContext& context) {
    iGeometricsLayer* layer = geometricsLayer();
    if (!layer)
        return;
    iRtfTemplateManager& m = *context.manager;
    // Without project data the seven fields still go: a report never shows a raw marker.
    mProjectGroup* project = firstProject(*layer);
    // Takes the getter as a member pointer so that the test for a missing project stands in one
    // place; a new project field needs only another call with its getter.
    auto text = [project](const std::string& (mProjectGroup::*get)() const) {
        return project ? (project->*get)() : std::string(NoValue);
    };
    m.changeFieldStr("nomeprogettista", text(&mProjectGroup::get_nomeprogettista));
    m.changeFieldStr("indirizzoprogettista", text(&mProjectGroup::get_indirizzoprogettista));
    m.changeFieldStr("telprogettista", text(&mProjectGroup::get_telprogettista));
    m.changeFieldStr("faxprogettista", text(&mProjectGroup::get_faxprogettista));
    m.changeFieldStr("nome_progetto", text(&mProjectGroup::get_progetto));
    m.changeFieldStr("comune_progetto", text(&mProjectGroup::get_comune));
    m.changeFieldStr("data_progetto", text(&mProjectGroup::get_data));
    m.changeFieldStr("nomeprogramma", Sarnet::getAppName().toStdString());
    m.changeFieldStr("versioneprogramma", Sarnet::getAppVersion().toStdString());
}

void writeProfileTable(pReportContext& context, const std::vector<osg::Vec2d>& points) {
    iTextDocumentTable table(0, 3);
    // Starts at index 1, so an empty list and a list of one point both give no rows. Three points
    // give two rows, numbered 2 and 3.
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The result of appendRow is used as a one-based number: minus one, it is the index that
        // setCellData takes, 0 for the first row.
        const int row = table.appendRow() - 1;
        table.setCellData(row, 0, formatInteger(int(i) + 1));
        table.setCellData(row, 1, formatNumber(points[i].x(), 2));
        table.setCellData(row, 2, formatNumber(points[i].y(), 2));
    }
    // A profile of its starting point alone (a level surface) has no row: its table goes with
    // its title.
    fillOrLeaveOut(context, "tabprofilo", table);
}

// Fills fields that must already be in the document, so the file that carries them is inserted
// first, as writeWallData does. One square metre is 10000 cm², hence the factor on Young's
// modulus: 3000000000 kg/m² prints as 300000.
void writeMaterialFields(pReportContext& context, mIsotropicMaterialGroup* material) {
    if (!material)
        return;
    iRtfTemplateManager& m = *context.manager;
    m.changeFieldStr("nomemateriale", material->getName());
    m.changeFieldStr("Young", formatNumber(material->get_youngmod() * 0.0001, 2));
    m.changeFieldStr("Poisson", formatNumber(material->get_poissonratio(), 2));
    m.changeFieldStr("pspecmateriale", formatNumber(material->get_specweight(), 2));
}

std::string describeSection(mSectionGroup* section) {
    const auto& describers = sectionDescribers();
    if (!section)
        return {};
    // A new kind of section needs a describer function and an entry in the map; nothing changes
    // here. An empty result can come from a class that isn't listed or from the describer itself.
    const auto found = describers.find(section->getClassName());
    return found == describers.end() ? std::string() : found->second(section);
}

std::string choiceText(const iStringList& list) {
    // The sign is tested before the cast to an unsigned type, so the cast only sees indices from 0
    // up. An empty list fails the second test whatever the index is.
    if (list.current < 0 || std::size_t(list.current) >= list.list.size())
        return NoValue;
    return list.list[std::size_t(list.current)];
}

void writeSpectrumBlock(pReportContext& context, pNTSpectrumGroup* spectrum) {
    iRtfTemplateManager& m = *context.manager;
    if (!spectrum || !m.locateField("Spettro"))
        return;
    // Stopping here matters: without a new copy, the writes below would go to whatever fields of
    // the same names the document still has.
    if (!insertSectionFile(context, "SpettroNTC2018.rtf"))
        return;
    // The first remaining occurrence of each field is the new copy's: the copies before it are
    // filled already.
    const osg::Vec2d k = spectrum->getK();
    m.changeFieldStr("nomespettro", spectrum->getName());
    m.changeFieldStr("comune", NoValue); // the program holds no list of municipalities
    m.changeFieldStr("isola", NoValue);  // nor of islands
    m.changeFieldStr("coordinategeografiche",
                     formatNumber(spectrum->get_latitudine(), 4) + iTranslate(" N    ") +
                         formatNumber(spectrum->get_longitudine(), 4) + iTranslate(" E"));
    m.changeFieldStr("categoriasuolo", choiceText(spectrum->get_catsuolo()));
    m.changeFieldStr("categoriatopografica", choiceText(spectrum->get_cattopo()));
    m.changeFieldStr("tipocostruzione", choiceText(spectrum->get_tipoCostr()));
    m.changeFieldStr("Vn", formatNumber(spectrum->get_vita(), 1));
    m.changeFieldStr("classeuso", choiceText(spectrum->get_classe()));
    m.changeFieldStr("Cu", formatNumber(spectrum->get_Cu(), 2));
    m.changeFieldStr("Vr", formatNumber(spectrum->get_Vr(), 1));
    m.changeFieldStr("statolimite", choiceText(spectrum->get_slu()));
    m.changeFieldStr("Pvr", formatNumber(spectrum->get_Pvr(), 1));
    m.changeFieldStr("Tr", formatNumber(spectrum->get_Tr(), 3));
    m.changeFieldStr("ag", formatNumber(spectrum->get_ag(), 3));
    m.changeFieldStr("F0", formatNumber(spectrum->get_F0(), 3));
    m.changeFieldStr("Ss", formatNumber(spectrum->get_Ss(), 3));
    m.changeFieldStr("St", formatNumber(spectrum->get_St(), 3));
    m.changeFieldStr("alpha", formatNumber(spectrum->get_alpha(), 2));
    m.changeFieldStr("beta", formatNumber(spectrum->get_beta(), 2));
    // The vector's x goes to the field kh and its y to kv.
    m.changeFieldStr("kh", formatNumber(k.x(), 3));
    m.changeFieldStr("kv", formatNumber(k.y(), 3));
}

} // namespace tolvar
