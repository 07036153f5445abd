// The loads' renderer options page as a real widget (offscreen), over two load conditions,
// driven by mouse clicks; a screenshot of both tabs.

#include "plugins/Quendo/mCaricoGroup3DRenderer.h"
#include "plugins/Quendo/mCarichiRendererOptionWidget.h"
#include "plugins/Quendo/tests/QuendoTestSupport.h"

#include "framework/gui/shell/iSettingsView.h"
#include "family/model/mLoadConditionGroup.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace quendo_option_widget_test {

using quendo_test::ConditionsDocument;
using Filter = mCaricoGroup3DRenderer::ConditionsFilter;

namespace {

// Drives the loads' options page with real mouse clicks and checks its effect on the renderer's
// static filter of shown condition ids. The page is built over a document with two conditions, and
// its check buttons start from what the filter already holds. Clicking one button, or the buttons
// for none and all, must rewrite the filter and ask for a single redraw. The second tab is checked
// for its scale rows, and a last test builds the page without a conditions layer.
QPushButton* buttonNamed(QWidget* page, const QString& text) {
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

TEST(RendererOptionsPage, TogglesTheConditionsAndShowsTheSixScales) {
    ConditionsDocument document;
    osg::ref_ptr<mLoadConditionGroup> permanent = new mLoadConditionGroup, variable = new mLoadConditionGroup;
    permanent->set_name("Permanenti");
    variable->set_name("Variabili");
    document.conditions->addObject(permanent.get(), true);
    document.conditions->addObject(variable.get(), true);
    const std::int32_t p = permanent->getUniqueId(), v = variable->getUniqueId(), elsewhere = 424242;
    // The filter is set before the page is made, because the buttons take their first state from
    // it. The id 424242 belongs to neither condition and shows that the page leaves foreign ids
    // alone.
    mCaricoGroup3DRenderer::getConditionsFilter() = {elsewhere, p};

    std::unique_ptr<mCarichiRendererOptionWidget> page(
        dynamic_cast<mCarichiRendererOptionWidget*>(Kestrum::newClass("mCarichiRendererOptionWidget")));
    ASSERT_NE(page, nullptr);
    page->resize(320, 360);
    page->show();
    // The page has to be on screen before it can be grabbed and clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));

    QTabWidget* tabs = page->tabWidget();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Visualizza");
    EXPECT_EQ(tabs->tabText(1), "Scale");
    QWidget* conditionsPage = tabs->widget(0);
    auto boxes = conditionsPage->findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->title(), "Condizioni");

    const QList<QAbstractButton*> buttons = page->buttonGroup()->buttons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Permanenti");
    EXPECT_EQ(buttons[1]->text(), "Variabili");
    // This property ties a button to its condition: it holds the unique id that the filter lists.
    EXPECT_EQ(buttons[0]->property("_conditionfilterobid").toInt(), p);
    EXPECT_EQ(buttons[1]->property("_conditionfilterobid").toInt(), v);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());

    // Screenshot of both tabs side by side, "Permanenti" on, "Variabili" off.
    const QPixmap first = page->grab();
    tabs->setCurrentIndex(1);
    QTest::qWait(50);
    const QPixmap second = page->grab();
    // Back to the first tab, since the clicks below go to buttons that must be visible.
    tabs->setCurrentIndex(0);
    QPixmap both(first.width() + second.width(), std::max(first.height(), second.height()));
    both.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixmap is saved.
        QPainter painter(&both);
        painter.drawPixmap(0, 0, first);
        painter.drawPixmap(first.width(), 0, second);
    }
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(both.save(shots + "/quendo-renderer-options.png"));

    // One condition on: appended at the end, one redraw.
    int redraws = document.redraws();
    // Variabili was off, so its id joins behind the existing ones: {elsewhere, p} becomes
    // {elsewhere, p, v}.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(mCaricoGroup3DRenderer::getConditionsFilter(), (Filter{elsewhere, p, v}));
    EXPECT_EQ(document.redraws(), redraws + 1);

    // "Nessuna": every listed condition leaves the filter, one redraw.
    redraws = document.redraws();
    QPushButton* none = buttonNamed(conditionsPage, "Nessuna");
    ASSERT_NE(none, nullptr);
    // Both p and v go in one step, so the count rises by one, not by two. The foreign id stays.
    QTest::mouseClick(none, Qt::LeftButton);
    EXPECT_EQ(mCaricoGroup3DRenderer::getConditionsFilter(), Filter{elsewhere});
    EXPECT_FALSE(buttons[0]->isChecked() || buttons[1]->isChecked());
    EXPECT_EQ(document.redraws(), redraws + 1);

    // "Tutte": each missing one once.
    mCaricoGroup3DRenderer::getConditionsFilter() = {elsewhere, v};
    // The filter was just changed behind the page's back, so both buttons are still off although v
    // is listed. The click must therefore go by the filter and not by the buttons: v keeps its
    // place and only p is appended, giving {elsewhere, v, p}.
    redraws = document.redraws();
    QPushButton* all = buttonNamed(conditionsPage, "Tutte");
    ASSERT_NE(all, nullptr);
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(mCaricoGroup3DRenderer::getConditionsFilter(), (Filter{elsewhere, v, p}));
    EXPECT_TRUE(buttons[0]->isChecked() && buttons[1]->isChecked());
    EXPECT_EQ(document.redraws(), redraws + 1);

    // The "Scale" tab lists exactly the six scales.
    auto* view = tabs->widget(1)->findChild<iSettingsView*>();
    ASSERT_NE(view, nullptr);
    std::set<std::string> rows;
    for (const auto& [name, widgets] : view->getRowWidgets())
        rows.insert(name);
    // Comparing whole sets makes a missing row fail as well as an extra one, whatever the order of
    // the rows.
    EXPECT_EQ(rows, (std::set<std::string>{"Quendo_scalauniformi", "Quendo_scalanastriformi", "Quendo_scalalineari",
                                           "Quendo_scalapuntiformi", "Quendo_scalacoppiedistribuite",
                                           "Quendo_scalacoppieconcentrate"}));
    // The filter is static and outlives the page and the document, so the ids are taken out for
    // the tests that follow.
    mCaricoGroup3DRenderer::getConditionsFilter().clear();
}

TEST(RendererOptionsPage, WithoutTheConditionsLayerTheBoxIsEmpty) {
    // With false the document has no conditions layer. The page must still build both tabs, just
    // without any condition button.
    ConditionsDocument document(false);
    mCarichiRendererOptionWidget page;
    EXPECT_TRUE(page.buttonGroup()->buttons().isEmpty());
    EXPECT_EQ(page.tabWidget()->count(), 2);
}

} // namespace quendo_option_widget_test
