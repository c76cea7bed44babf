// The "View Items" dialog on its own: its generated form (names, places,
// texts and their translation context), the boxes in the copy-item order,
// Reset against the opening values, and its help table.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGDocInfo.h"
#include "NGViewItemsDialog.h"
#include "NGViewItemsDialog_base.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTranslator>

#include <string>

namespace test_view_items_dialog
{
// Marks every text of one context, so a test sees which context asked.
class MarkingTranslator : public QTranslator
{
  public:
    // A null string tells Qt that this translator has no answer, so texts from other contexts keep
    // their source wording and lack the "~".
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QString::fromLatin1(context) == QLatin1String("NGViewItemsDialog_base"))
            return QStringLiteral("~") + QString::fromUtf8(source);
        return QString();
    }
    // No translation file is loaded, so the base class would report itself empty although
    // translate() does have answers.
    bool isEmpty() const override { return false; }
};

TEST(ViewItemsDialog, FormHasItsNamesPlacesAndTextsAndNoConnections)
{
    APP_TEST_REQUIRE_APP();
    NGViewItemsDialog_base form;
    EXPECT_EQ(form.objectName(), QStringLiteral("NGViewItemsDialog_base"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("View Items"));
    // Lower bounds only, since the layout may need more room with another font or style.
    EXPECT_GE(form.width(), 395);
    EXPECT_GE(form.height(), 228);
    ASSERT_NE(form.layout(), nullptr);
    EXPECT_EQ(form.layout()->objectName(), QStringLiteral("NGViewItemsDialog_baseLayout"));
    EXPECT_EQ(form.m_pOptionsGroupBox->title(), QStringLiteral("Options"));
    auto* grid = qobject_cast<QGridLayout*>(form.m_pOptionsGroupBox->layout());
    ASSERT_NE(grid, nullptr);
    // Expected grid cells. Animation spans rows 2 and 3, which is why Case settings sits in row 4;
    // Cutplane settings spans rows 1 and 2, which puts Iso-surfaces in row 3.
    struct Box
    {
        QCheckBox* box;
        const char* text;
        int row, column, rowSpan;
    } boxes[] = {
        {form.m_pViewSettingsComboBox, "View settings", 0, 0, 1},
        {form.m_pNavigationComboBox, "Navigation", 1, 0, 1},
        {form.m_pAnimationComboBox, "Animation", 2, 0, 2},
        {form.m_pCaseSettingsComboBox, "Case settings", 4, 0, 1},
        {form.m_pResultSelectionComboBox, "Result selection", 5, 0, 1},
        {form.m_pResultSettingsComboBox, "Result settings", 6, 0, 1},
        {form.m_pCutPlaneSpecificationComboBox, "Cutplane specification", 0, 1, 1},
        {form.m_pCutPlaneSettingsComboBox, "Cutplane settings", 1, 1, 2},
        {form.m_pIsoSurfacesComboBox, "Iso-surfaces", 3, 1, 1},
        {form.m_pIsoVolumesComboBox, "Iso-volumes", 4, 1, 1},
        {form.m_pParticleTracesComboBox, "Particletraces", 5, 1, 1},
        {form.m_pAnnotationsComboBox, "Annotations", 6, 1, 1},
        {form.m_pSetAttributesComboBox, "Set attributes", 7, 1, 1},
        {form.m_pPartAttributesComboBox, "Part attributes", 8, 1, 1}};
    for (const Box& b : boxes)
    {
        EXPECT_EQ(b.box->text(), QString::fromLatin1(b.text));
        // For a box that is not in the grid indexOf gives -1 and getItemPosition leaves these
        // values untouched, so the starting -1 fails the comparison instead of passing for row 0.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(b.box), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, b.row) << b.text;
        EXPECT_EQ(column, b.column) << b.text;
        EXPECT_EQ(rowSpan, b.rowSpan) << b.text;
    }
    const std::pair<QPushButton*, const char*> buttons[] = {{form.m_pCheckAllBtn, "Check All"},
                                                            {form.m_pClearAllBtn, "Clear All"},
                                                            {form.m_pResetBtn, "Reset"},
                                                            {form.m_pOkBtn, "OK"},
                                                            {form.m_pCancelBtn, "Cancel"}};
    for (const auto& b : buttons)
        EXPECT_EQ(b.first->text(), QString::fromLatin1(b.second));
    EXPECT_TRUE(form.m_pOkBtn->isDefault());

    // The form alone does nothing with its buttons.
    form.show();
    // Check All has no effect on the bare form; ticking the boxes is left to the derived dialog.
    form.m_pCheckAllBtn->click();
    EXPECT_FALSE(form.m_pViewSettingsComboBox->isChecked());
    form.m_pCancelBtn->click();
    form.m_pOkBtn->click();
    // Both checks are needed. A working Cancel would hide the form yet leave result() at 0, the
    // value of QDialog::Rejected, while a working OK would also change the result to 1.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), 0);

    // A name given to the constructor replaces the default object name.
    NGViewItemsDialog_base named(nullptr, "Copy View Items");
    EXPECT_EQ(named.objectName(), QStringLiteral("Copy View Items"));
}

TEST(ViewItemsDialog, FormTextsAreTranslatedInTheFormsContext)
{
    APP_TEST_REQUIRE_APP();
    MarkingTranslator translator;
    // Must be installed before the dialog is built, because the form fetches its texts during
    // construction.
    QCoreApplication::installTranslator(&translator);
    NGViewItemsDialog dialog(nullptr, nullptr, false, Qt::WindowFlags());
    // Taken out before the local translator goes out of scope. The texts already set in the dialog
    // keep their "~".
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("~View Items"));
    EXPECT_EQ(dialog.m_pOptionsGroupBox->title(), QStringLiteral("~Options"));
    EXPECT_EQ(dialog.GetBox(12)->text(), QStringLiteral("~Particletraces"));
    EXPECT_EQ(dialog.m_pResetBtn->text(), QStringLiteral("~Reset"));
    // The valid indexes end at kNumItems - 1; one past them gives a null pointer, not some other
    // box.
    EXPECT_EQ(dialog.GetBox(NGViewItemsDialog::kNumItems), nullptr);
}
TEST(ViewItemsDialog, BoxesNamedAsTheFormNamesThem)
{
    APP_TEST_REQUIRE_APP();
    NGViewItemsDialog dialog(nullptr, nullptr, false, Qt::WindowFlags());
    // This is the copy-item order, not the order on screen: the set and part attributes have
    // indexes 6 and 7 but stand at the bottom of the right column. The list holds 14 names and the
    // loop runs to kNumItems, so a new item needs its name added here at the same index.
    const char* const names[] = {
        "m_pViewSettingsComboBox",          "m_pNavigationComboBox",
        "m_pAnimationComboBox",             "m_pCaseSettingsComboBox",
        "m_pResultSelectionComboBox",       "m_pResultSettingsComboBox",
        "m_pSetAttributesComboBox",         "m_pPartAttributesComboBox",
        "m_pCutPlaneSpecificationComboBox", "m_pCutPlaneSettingsComboBox",
        "m_pIsoSurfacesComboBox",           "m_pIsoVolumesComboBox",
        "m_pParticleTracesComboBox",        "m_pAnnotationsComboBox"};
    for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
        EXPECT_EQ(dialog.GetBox(i)->objectName(), names[i]) << i;
}

TEST(ViewItemsDialog, ResetShowsTheOpeningValuesAfterClearAll)
{
    APP_TEST_REQUIRE_APP();
    NGViewItemsDialog dialog(nullptr, nullptr, false, Qt::WindowFlags());
    // Two flags are off so that Reset can be told apart from Check All, which would tick these
    // boxes as well.
    NGViewItems opening(true);
    opening.navigation = false;
    opening.annotations = false;
    // SetItems does two things: it fills the boxes and keeps the values that Reset later returns
    // to.
    dialog.SetItems(opening);
    dialog.m_pClearAllBtn->click();
    // Starts with every flag on, so the false read for viewSettings can come only from the cleared
    // box.
    NGViewItems shown(true);
    dialog.GetItems(&shown);
    EXPECT_FALSE(shown.viewSettings);
    dialog.m_pResetBtn->click();
    dialog.GetItems(&shown);
    EXPECT_TRUE(shown.viewSettings);
    // Navigation was off at opening, so it stays off, whereas viewSettings goes from on to off and
    // back to on.
    EXPECT_FALSE(shown.navigation);
    EXPECT_FALSE(shown.annotations);
    EXPECT_TRUE(shown.particleTraces);
    // A null target is allowed and reported with 0; a filled one gives 1.
    EXPECT_EQ(dialog.GetItems(nullptr), 0);
}

TEST(ViewItemsDialog, HelpTableHasEveryBoxButNavigation)
{
    APP_TEST_REQUIRE_APP();
    NGViewItemsDialog dialog(nullptr, nullptr, false, Qt::WindowFlags());
    NGDocInfo info;
    EXPECT_EQ(dialog.FillDocInfo(&info), 1);
    EXPECT_EQ(~info.GetKey(), std::string("copyviewitems"));
    ASSERT_EQ(info.GetNumChildren(), 2);
    NGDocInfo* options = info.GetChild(0);
    EXPECT_EQ(~options->GetTitle(), std::string("Options"));
    // One entry for each of the 14 boxes except Navigation.
    ASSERT_EQ(options->GetNumChildren(), 13);
    for (int i = 0; i < options->GetNumChildren(); ++i)
        EXPECT_NE(~options->GetChild(i)->GetTitle(), std::string("Navigation"));
    // With Navigation left out, the entries after it move up by one: Part attributes is box 7 but
    // help entry 6. The description is compared letter by letter.
    EXPECT_EQ(~options->GetChild(6)->GetDescription(), std::string("Copy parth attributes on/off."));
    NGDocInfo* buttons = info.GetChild(1);
    ASSERT_EQ(buttons->GetNumChildren(), 5);
    // The buttons follow the order of the form, Check All, Clear All, Reset, OK, Cancel, which
    // puts Reset at index 2.
    EXPECT_EQ(~buttons->GetChild(2)->GetTitle(), std::string("Reset"));
}
TEST(ViewItemsDialog, SetAllReachesEveryFlagAndTheBoxesCarryEachOne)
{
    APP_TEST_REQUIRE_APP();
    // Starts with the flags on, so a flag that SetAll(false) misses stays true and is named by its
    // index.
    NGViewItems items(true);
    items.SetAll(false);
    for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
        EXPECT_FALSE(*NGCopyViewItemFlag(items, i)) << i;
    items.SetAll(true);
    for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
        EXPECT_TRUE(*NGCopyViewItemFlag(items, i)) << i;

    // One flag on at a time: it lands in its own box and comes back to its
    // own flag, so no two items share a box.
    NGViewItemsDialog dialog(nullptr, nullptr, false, Qt::WindowFlags());
    for (int on = 0; on < NGViewItemsDialog::kNumItems; ++on)
    {
        NGViewItems opening(false);
        *NGCopyViewItemFlag(opening, on) = true;
        // The same dialog serves every round, so SetItems must also untick the box left on by the
        // round before. With on = 6, for example, Set attributes must be ticked and Part
        // attributes, the next one, must not.
        dialog.SetItems(opening);
        for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
            EXPECT_EQ(dialog.GetBox(i)->isChecked(), i == on) << on << " " << i;
        // Starts all on, the opposite of what nearly every flag should become, so a flag that
        // GetItems forgets to write shows up as a stray true.
        NGViewItems back(true);
        ASSERT_EQ(dialog.GetItems(&back), 1);
        for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
            EXPECT_EQ(*NGCopyViewItemFlag(back, i), i == on) << on << " " << i;
    }
}
} // namespace test_view_items_dialog
