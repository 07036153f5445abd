#include "framework/reports/printal/iRtfTemplateManager.h"
#include "framework/reports/printal/iTextViewer.h"
#include "framework/reports/ter/TerControl.h"
#include "framework/reports/ter/TerDocument.h"
#include "framework/reports/ter/tests/RtfTools.h"

#include <osg/ref_ptr>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

using rtftools::fixture;

namespace {

std::string fix(const char* name) { return fixture("framework/reports/printal/tests", name).toStdString(); }

ter::CharFormat formatAt(const ter::TerDocument& doc, int line, int column) {
    ter::CharFormat f;
    doc.charFormat(doc.charFormatAt(line, column), f);
    return f;
}

int alignmentOf(const ter::TerDocument& doc, int line) {
    ter::ParaFormat p;
    doc.paragraphFormat(doc.paragraphFormatAt(line), p);
    return p.alignment;
}

class TemplateManager : public ::testing::Test {
protected:
    void SetUp() override {
        manager->setControlHandle(&doc);
        ASSERT_TRUE(manager->loadMasterTemplate(fix("master.rtf")));
    }
    const ter::Table& table() const {
        for (const ter::Block& b : doc.blocks())
            if (b.isTable) return b.table;
        static const ter::Table none;
        return none;
    }

    ter::TerDocument doc;
    osg::ref_ptr<iRtfTemplateManager> manager = new iRtfTemplateManager;
    QTemporaryDir dir;
};

iTextDocumentTable threeRows() {
    iTextDocumentTable t(3, 3);
    const char* cells[3][3] = {{"Trave", "12.50", "Sodd."}, {"Palo", "7.25", "Non sodd."}, {"Tirante", "0.00", "Sodd."}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.setCellData(r, c, cells[r][c]);
    return t;
}

}  // namespace

TEST(TemplateManagerRefusals, EveryCallOfTheBaseAndOfAManagerWithoutDocumentIsFalse) {
    osg::ref_ptr<iBaseTemplateManager> base = new iBaseTemplateManager;
    osg::ref_ptr<iRtfTemplateManager> rtf = new iRtfTemplateManager;
    const std::string master = fix("master.rtf");
    const iTextDocumentTable table = threeRows();
    for (iBaseTemplateManager* m : {base.get(), static_cast<iBaseTemplateManager*>(rtf.get())}) {
        EXPECT_FALSE(m->loadMasterTemplate(master));
        EXPECT_EQ(m->getMasterTemplate(), master);
        EXPECT_FALSE(m->saveTo("/tmp/never.rtf"));
        EXPECT_FALSE(m->changeField("Version", "1"));
        EXPECT_FALSE(m->changeFieldStr("Version", "1"));
        EXPECT_FALSE(m->locateField("Version"));
        EXPECT_FALSE(m->removeField("Version"));
        EXPECT_FALSE(m->writeText("x"));
        EXPECT_FALSE(m->writeTextStr("x"));
        EXPECT_FALSE(m->insertFile(master.c_str()));
        EXPECT_FALSE(m->insertFile(master.c_str(), {{"a", "b"}}));
        EXPECT_FALSE(m->fillTable("tabdati", table, nullptr));
        EXPECT_FALSE(m->fillTableColor("tabdati", table));
    }
    EXPECT_FALSE(rtf->loadMasterTemplate(""));
    EXPECT_TRUE(rtf->getMasterTemplate().empty());
}

TEST_F(TemplateManager, BadArgumentsAreRefusedWithoutTouchingTheDocument) {
    const std::string before = doc.toRtf();
    EXPECT_FALSE(manager->changeField("", "1"));
    EXPECT_FALSE(manager->changeField(nullptr, "1"));
    EXPECT_FALSE(manager->changeField("Version", nullptr));
    EXPECT_FALSE(manager->locateField(nullptr));
    EXPECT_FALSE(manager->removeField(""));
    EXPECT_FALSE(manager->writeText(nullptr));
    EXPECT_FALSE(manager->insertFile(nullptr));
    EXPECT_FALSE(manager->fillTable(nullptr, threeRows(), nullptr));
    EXPECT_FALSE(manager->saveTo(nullptr));
    EXPECT_FALSE(manager->changeField("Assente", "1"));
    EXPECT_FALSE(manager->insertFile(dir.filePath("missing.rtf").toUtf8().constData()));
    EXPECT_FALSE(manager->loadMasterTemplate(dir.filePath("missing.rtf").toStdString()));
    EXPECT_EQ(doc.toRtf(), before);
}

TEST_F(TemplateManager, AValueTakesTheLookOfItsMarker) {
    ASSERT_TRUE(doc.setCursor(4, 2));  // wherever the cursor stood, in whatever format
    ASSERT_TRUE(manager->changeFieldStr("Version", "1.0.4"));
    EXPECT_EQ(doc.lineText(0), "1.0.4");
    const ter::CharFormat f = formatAt(doc, 0, 2);
    EXPECT_EQ(f.face, "Times New Roman");
    EXPECT_EQ(f.halfPoints, 28);
    EXPECT_EQ(f.style, ter::Bold);
    EXPECT_EQ(alignmentOf(doc, 0), ter::AlignCentre);
    // A marker after a label of another colour keeps its own look too.
    ASSERT_TRUE(manager->changeField("comune", "Trieste"));
    EXPECT_EQ(doc.lineText(1), "Comune: Trieste");
    EXPECT_EQ(formatAt(doc, 1, 9).color, -1);
    EXPECT_EQ(formatAt(doc, 1, 9).face, "Arial");
    // A value never captures a later marker: "Tr" is the marker on line 2, not in "Trieste".
    ASSERT_TRUE(manager->changeField("Tr", "475"));
    EXPECT_EQ(doc.lineText(1), "Comune: Trieste");
    EXPECT_EQ(doc.lineText(2), "Periodo di ritorno 475 anni");
    // Values with RTF's own characters and accents survive saving.
    ASSERT_TRUE(manager->changeField("Ripetuto", "Città {Ø} \\par"));
    const QString path = dir.filePath("valori.rtf");
    ASSERT_TRUE(manager->saveTo(path.toUtf8().constData()));
    const QString text = rtftools::unrtfText(path);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Città {Ø} \\par Fine"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith("1.0.4 Comune: Trieste Periodo di ritorno 475 anni")) << text.toStdString();
}

TEST_F(TemplateManager, RemovingAMarkerTakesItsLineOnlyWhenItStoodAlone) {
    const int lines = doc.lineCount();
    ASSERT_TRUE(manager->removeField("Sezione_A"));  // alone on its line
    EXPECT_EQ(doc.lineCount(), lines - 1);
    EXPECT_EQ(doc.lineText(3), "Prima Rimosso dopo");
    ASSERT_TRUE(manager->removeField("Rimosso"));  // inside a line: the neighbours stay
    EXPECT_EQ(doc.lineText(3), "Prima  dopo");
    EXPECT_EQ(doc.lineText(4), "Nome");
    ASSERT_TRUE(manager->removeField("tabdati"));  // in a cell: the cell stays, empty
    EXPECT_EQ(table().rows.size(), 2u);
    EXPECT_EQ(table().rows[1].cells[0].paragraphs.size(), 1u);
    EXPECT_EQ(table().rows[1].cells[0].paragraphs[0].length(), 0);
    ASSERT_TRUE(manager->removeField("Fine"));  // the last line before the document's end
    EXPECT_EQ(doc.plainText().find("Fine"), std::string::npos);
    EXPECT_FALSE(manager->removeField("Fine"));
}

TEST_F(TemplateManager, SectionsGoInFrontOfALocatedMarkerAndInPlaceOfARemovedOne) {
    ASSERT_TRUE(manager->locateField("Ripetuto"));
    ASSERT_TRUE(manager->insertFile(fix("sezione.rtf").c_str()));
    ASSERT_TRUE(manager->locateField("Ripetuto"));
    ASSERT_TRUE(manager->insertFile(fix("sezione.rtf").c_str()));
    ASSERT_TRUE(manager->locateField("Ripetuto"));  // still found after both copies
    const int marker = doc.cursorLine();
    EXPECT_EQ(doc.lineText(marker - 4), "Voce campo e campo");
    EXPECT_EQ(doc.lineText(marker - 2), "Voce campo e campo");
    EXPECT_EQ(doc.lineText(marker - 1), "Tr della sezione");
    ASSERT_TRUE(manager->removeField("Sezione_A"));
    ASSERT_TRUE(manager->insertFile(fix("sezione.rtf").c_str()));
    EXPECT_EQ(doc.lineText(3), "Voce campo e campo");
    EXPECT_EQ(doc.lineText(5), "Prima Rimosso dopo");
}

TEST_F(TemplateManager, ReplacementsTakeTheFirstOccurrenceFromTheInsertionPoint) {
    ASSERT_TRUE(manager->locateField("Ripetuto"));
    // "Tr" stands before the insertion point (line 2) and in the section: only the latter changes.
    ASSERT_TRUE(manager->insertFile(fix("sezione.rtf").c_str(),
                                    {{"campo", "uno"}, {"Tr", "T_R"}, {"assente", "x"}, {"Fine", "FINE"}}));
    const int marker = doc.cursorLine();
    EXPECT_EQ(doc.lineText(marker - 2), "Voce uno e campo");
    EXPECT_EQ(doc.lineText(marker - 1), "T_R della sezione");
    EXPECT_EQ(doc.lineText(2), "Periodo di ritorno Tr anni");
    EXPECT_EQ(doc.lineText(marker + 1), "FINE");  // a key found only after the section
    EXPECT_EQ(doc.plainText().find("x"), std::string::npos);
}

TEST_F(TemplateManager, TablesFillTheMarkerRowAndRowsCopiedFromIt) {
    iTextDocumentTable data = threeRows();
    data.setCellColor(1, 2, iColorInfo{255, 0, 0});   // the verdict: black on red
    data.setCellColor(2, 2, iColorInfo{255, -1, 0});  // unset: the template's look stays
    ASSERT_TRUE(manager->fillTableColor("tabdati", data));
    ASSERT_EQ(table().rows.size(), 4u);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const ter::Paragraph& p = table().rows[r].cells[c].paragraphs[0];
            EXPECT_EQ(ter::toUtf8(p.text()), data.getCellData(r - 1, c));
            ter::ParaFormat pf;
            doc.paragraphFormat(p.format, pf);
            EXPECT_EQ(pf.alignment, c == 0 ? ter::AlignLeft : c == 1 ? ter::AlignRight : ter::AlignCentre);
            ter::CharFormat cf;
            doc.charFormat(p.runs[0].format, cf);
            EXPECT_EQ(cf.halfPoints, 20);  // the marker's format in every cell
            EXPECT_EQ(cf.style & ter::Italic, ter::Italic);
        }
        EXPECT_EQ(table().rows[r].defs[0].right, table().rows[1].defs[0].right);
    }
    EXPECT_EQ(table().rows[1].defs[0].shading, -1);  // the template row keeps its look
    EXPECT_EQ(table().rows[2].defs[0].shading, 0xFFFFFF);
    EXPECT_EQ(table().rows[2].defs[2].shading, ter::makeColor(255, 0, 0));
    EXPECT_EQ(table().rows[3].defs[2].shading, 0xFFFFFF);
    ter::CharFormat verdict;
    doc.charFormat(table().rows[2].cells[2].paragraphs[0].runs[0].format, verdict);
    EXPECT_EQ(verdict.color, 0);
    EXPECT_EQ(doc.lineText(doc.lineCount() - 3), "Ripetuto");  // nothing after the table moved

    const QString path = dir.filePath("tabella.rtf");
    ASSERT_TRUE(manager->saveTo(path.toUtf8().constData()));
    const QString html = QString::fromUtf8(rtftools::readAll(rtftools::convert({path}, "html", dir.path()).front()));
    EXPECT_EQ(html.count("<tr"), 4);
    const int red = html.indexOf(QRegularExpression("Non\\s+sodd\\."));
    ASSERT_GE(red, 0);
    EXPECT_TRUE(html.mid(std::max(0, red - 400), 400).contains("#ff0000", Qt::CaseInsensitive)) << html.toStdString();
    EXPECT_TRUE(html.contains("#ffffff", Qt::CaseInsensitive));
}

TEST_F(TemplateManager, AnEmptyTableOnlyRemovesTheMarkerAndAMissingMarkerWritesNothing) {
    int repaints = 0;
    doc.setRepaintCallback([&] { ++repaints; });
    iTextDocumentTable empty(0, 3);
    ASSERT_TRUE(manager->fillTableColor("tabdati", empty));
    EXPECT_EQ(table().rows.size(), 2u);
    EXPECT_EQ(table().rows[1].cells[0].paragraphs[0].length(), 0);
    EXPECT_EQ(repaints, 1);
    const std::string before = doc.toRtf();
    EXPECT_TRUE(manager->fillTableColor("tabdati", threeRows()));  // the repaint's result
    EXPECT_EQ(doc.toRtf(), before);
    EXPECT_EQ(repaints, 2);
    // A table marker outside any table fills nothing.
    EXPECT_FALSE(manager->fillTable("Fine", threeRows(), nullptr));
}

// A table left out goes with its title and the empty line below it, and the control repaints;
// a field outside a table is refused and stays.
TEST_F(TemplateManager, ALeftOutTableGoesWithItsTitle) {
    int repaints = 0;
    doc.setRepaintCallback([&] { ++repaints; });
    EXPECT_FALSE(manager->removeTable("Fine"));
    EXPECT_FALSE(manager->removeTable("assente"));
    EXPECT_FALSE(manager->removeTable(""));
    EXPECT_TRUE(manager->removeTable("tabdati"));
    EXPECT_EQ(repaints, 1);
    for (const ter::Block& b : doc.blocks()) EXPECT_FALSE(b.isTable);
    const std::string text = doc.plainText();
    EXPECT_EQ(text.find("Prima Rimosso dopo"), std::string::npos) << text;
    EXPECT_EQ(text.find("Nome"), std::string::npos);
    EXPECT_NE(text.find("Sezione_A\nRipetuto\nFine"), std::string::npos) << text;
    osg::ref_ptr<iBaseTemplateManager> base = new iBaseTemplateManager;
    EXPECT_FALSE(base->removeTable("tabdati"));
}

// The report is built in the viewer's own control and shows there once the table is filled.
TEST(TemplateManagerInViewer, FillsTheDocumentTheViewerShows) {
    static int argc = 1;
    static char name[] = "printal_template_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    iTextViewer viewer(nullptr, Qt::Window);
    viewer.resize(800, 500);
    iRtfHandle control = viewer.getRtfViewerId();
    ASSERT_NE(control, nullptr);
    osg::ref_ptr<iRtfTemplateManager> manager = new iRtfTemplateManager;
    manager->setControlHandle(control);
    ASSERT_TRUE(manager->loadMasterTemplate(fix("master.rtf")));
    ASSERT_TRUE(manager->changeField("Version", "Relazione 1.0.4"));
    iTextDocumentTable data = threeRows();
    data.setCellColor(1, 2, iColorInfo{255, 0, 0});
    ASSERT_TRUE(manager->fillTableColor("tabdati", data));
    const QString shown = control->viewDocument()->toPlainText();
    EXPECT_TRUE(shown.startsWith("Relazione 1.0.4")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Non sodd.")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("tabdati"));

    viewer.show();
    QApplication::processEvents();
    const QImage shot = viewer.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(folder);
    shot.save(folder + "/report_template_filled.png");
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) ++red;
        }
    EXPECT_GT(red, 300);  // the shaded verdict cell
}
