// The animation export dialog on Qt's off-screen platform: the bare form,
// the defaults of a fresh run, the extension following the format and the
// format following a typed extension, the size kept to its aspect ratio,
// and the values remembered across openings only after OK.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGAnimExportDialog.h"
#include "NGDocInfo.h"

#include "XJOView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <iterator>
#include <memory>
#include <vector>

namespace test_anim_export_dialog
{

class AnimExportDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        NGAnimExportDialog::ForgetRememberedSettings();
    }
    void TearDown() override { NGAnimExportDialog::ForgetRememberedSettings(); }

    std::unique_ptr<NGAnimExportDialog> Make(XJIntPair activeViewport = XJIntPair(800, 600),
                                             XJIntPair allViewports = XJIntPair(1600, 600))
    {
        auto dialog =
            std::make_unique<NGAnimExportDialog>(nullptr, "animationexportdlg", &m_view, true);
        dialog->SetDirectory(XJString("/data/run"));
        dialog->SetFileName(XJString("plate"));
        dialog->SetReferenceSizes(activeViewport, allViewports);
        // As the main window does before it runs the dialog.
        dialog->SelectFormat(dialog->GetFormat());
        return dialog;
    }

    XJView m_view{1};
};

TEST_F(AnimExportDialogTest, BareFormKeepsItsNameAndConnectsNothing)
{
    NGAnimExportDialog_base form;
    EXPECT_EQ(form.objectName().toStdString(), "NGAnimExportDialog_base");
    EXPECT_EQ(form.windowTitle().toStdString(), "Export Animation");
    EXPECT_TRUE(form.m_pActiveViewportRadioBtn->isChecked());
    EXPECT_EQ(form.m_pAviBitsPerPixelButtons->checkedId(), -1);
    EXPECT_EQ(form.m_pAnimFormatComboBox->count(), 0);
    NGAnimExportDialog_base named(nullptr, "mine");
    EXPECT_EQ(named.objectName().toStdString(), "mine");
    // A dialog without a view stays the bare form.
    NGAnimExportDialog unfilled(nullptr, nullptr, nullptr);
    EXPECT_EQ(unfilled.m_pAnimFormatComboBox->count(), 0);
}

TEST_F(AnimExportDialogTest, FreshRunShowsTheDefaults)
{
    auto dialog = Make();
    EXPECT_EQ(dialog->GetFormat(), NGAnimExportDialog::kGif);
    EXPECT_EQ(dialog->m_pAnimTypeWidgetStack->currentWidget(), dialog->m_pGifSettingsPage);
    EXPECT_EQ(dialog->m_pGifNoLoopsSpinBox->value(), 1);
    EXPECT_FALSE(dialog->m_pGifLoopForeverCheckBox->isChecked());
    EXPECT_EQ(dialog->m_pGifTransColorModeCombo->currentText().toStdString(), "Off");
    EXPECT_EQ(dialog->m_pGifFpsSpinBox->value(), 25);
    EXPECT_EQ(dialog->m_pFrameRepetitionSpinBox->value(), 1);
    const NGAnimExportDialog::MpegSettings mpeg = dialog->GetMpegSettings();
    EXPECT_EQ(mpeg.framesInGop, 6);
    EXPECT_EQ(mpeg.bitRate, 3152000);
    EXPECT_EQ(mpeg.pFrameDistance, 3);
    EXPECT_FALSE(dialog->IsAllViews());
    const NGAnimExportDialog::GifSettings gif = dialog->GetGifSettings();
    EXPECT_EQ(gif.loopCount, 0);
    EXPECT_EQ(gif.transparencyMode, 0);
    EXPECT_EQ(std::string(~dialog->GetFileSettings().fileName), "/data/run/plate.gif");
    EXPECT_EQ(dialog->GetSize().first, 800);
    EXPECT_EQ(dialog->GetSize().second, 600);
    EXPECT_EQ(std::string(~dialog->GetDirectory()), "/data/run/");
}

TEST_F(AnimExportDialogTest, ExtensionAndFormatFollowEachOther)
{
    auto dialog = Make();
    // Typing .mpg while GIF is current switches to MPEG, and the name
    // takes MPEG's own extension.
    dialog->m_pFilenameEdit->setText(QStringLiteral("/data/run/movie.mpg"));
    EXPECT_EQ(dialog->GetFormat(), NGAnimExportDialog::kMpeg);
    EXPECT_EQ(dialog->m_pFilenameEdit->text().toStdString(), "/data/run/movie.mpeg");
    EXPECT_EQ(dialog->m_pAnimTypeWidgetStack->currentWidget(), dialog->m_pMpegSettingsPage);
    // Typed while MPEG is current, it stays as typed.
    dialog->m_pFilenameEdit->setText(QStringLiteral("/data/run/movie.mpg"));
    EXPECT_EQ(dialog->m_pFilenameEdit->text().toStdString(), "/data/run/movie.mpg");
    // Choosing GIF in the list renames in the same folder.
    dialog->SelectFormat(NGAnimExportDialog::kGif);
    EXPECT_EQ(dialog->m_pFilenameEdit->text().toStdString(), "/data/run/movie.gif");
    // An empty name disables OK.
    dialog->m_pFilenameEdit->clear();
    EXPECT_FALSE(dialog->m_pOkBtn->isEnabled());
}

TEST_F(AnimExportDialogTest, AspectRatioAndLock)
{
    auto dialog = Make();
    dialog->m_pKeepAspectRatioCheckBox->setChecked(true);
    dialog->m_pWidthSpinBox->setValue(801);
    EXPECT_EQ(dialog->m_pHeightSpinBox->value(), 601); // 600.75 rounded
    dialog->m_pLockSizeCheckBox->setChecked(true);
    EXPECT_FALSE(dialog->m_pWidthSpinBox->isEnabled());
    EXPECT_TRUE(dialog->m_pResetResolutionBtn->isEnabled());
    dialog->m_pResetResolutionBtn->click();
    EXPECT_FALSE(dialog->m_pLockSizeCheckBox->isChecked());
    EXPECT_EQ(dialog->GetSize().first, 800);
    EXPECT_EQ(dialog->GetSize().second, 600);
    // With one viewport, neither all views nor the lock are offered.
    dialog->EnableAllViews(false);
    EXPECT_FALSE(dialog->m_pAllViewportsRadioBtn->isEnabled());
    EXPECT_FALSE(dialog->m_pLockSizeCheckBox->isEnabled());
}

// Keep aspect ratio remembered: the reopened dialog proposes the view's own
// size, not a square, and keeps that ratio from there on.
TEST_F(AnimExportDialogTest, RememberedAspectRatioStartsFromTheReferenceSize)
{
    {
        auto dialog = Make();
        dialog->m_pKeepAspectRatioCheckBox->setChecked(true);
        dialog->m_pFilenameEdit->setText(QStringLiteral("/nonexistent-folder/x.gif"));
        dialog->m_pOkBtn->click();
        ASSERT_EQ(dialog->result(), int(QDialog::Accepted));
    }
    auto dialog = Make(XJIntPair(674, 434), XJIntPair(1348, 434));
    EXPECT_TRUE(dialog->m_pKeepAspectRatioCheckBox->isChecked());
    EXPECT_EQ(dialog->GetSize().first, 674);
    EXPECT_EQ(dialog->GetSize().second, 434);
    EXPECT_FALSE(dialog->m_pResetResolutionBtn->isEnabled());
    dialog->m_pWidthSpinBox->setValue(337);
    EXPECT_EQ(dialog->m_pHeightSpinBox->value(), 217);
    // The other reference comes as it is too.
    dialog->m_pAllViewportsRadioBtn->click();
    EXPECT_EQ(dialog->GetSize().first, 1348);
    EXPECT_EQ(dialog->GetSize().second, 434);
    EXPECT_FALSE(dialog->m_pResetResolutionBtn->isEnabled());
}

TEST_F(AnimExportDialogTest, RememberedOnlyAfterOk)
{
    {
        auto dialog = Make();
        dialog->SelectFormat(NGAnimExportDialog::kMpeg);
        dialog->m_pMpegFramesInGopSpinBox->setValue(9);
        dialog->m_pFrameRepetitionSpinBox->setValue(4);
        dialog->m_pCancelBtn->click();
    }
    {
        auto dialog = Make();
        EXPECT_EQ(dialog->GetFormat(), NGAnimExportDialog::kGif);
        EXPECT_EQ(dialog->GetMpegSettings().framesInGop, 6);
        dialog->SelectFormat(NGAnimExportDialog::kMpeg);
        dialog->m_pMpegFramesInGopSpinBox->setValue(9);
        dialog->m_pFrameRepetitionSpinBox->setValue(4);
        dialog->m_pFilenameEdit->setText(QStringLiteral("/nonexistent-folder/x.mpeg"));
        dialog->m_pOkBtn->click();
        EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    }
    auto dialog = Make();
    EXPECT_EQ(dialog->GetFormat(), NGAnimExportDialog::kMpeg);
    EXPECT_EQ(dialog->GetMpegSettings().framesInGop, 9);
    EXPECT_EQ(dialog->m_pFrameRepetitionSpinBox->value(), 4);
    // Set Default goes back to GIF and repetition 1; the size stays.
    dialog->m_pWidthSpinBox->setValue(640);
    dialog->m_pSetDefaultBtn->click();
    EXPECT_EQ(dialog->GetFormat(), NGAnimExportDialog::kGif);
    EXPECT_EQ(dialog->m_pFrameRepetitionSpinBox->value(), 1);
    EXPECT_EQ(dialog->GetSize().first, 640);
    EXPECT_EQ(dialog->m_pFilenameEdit->text().toStdString(), "/data/run/plate.gif");
}

// The help entry has one group per group of the form, with the form's own
// captions, every format's settings included.
TEST_F(AnimExportDialogTest, HelpEntryHoldsEveryGroupOfTheForm)
{
    auto dialog = Make();
    NGDocInfo info;
    EXPECT_EQ(dialog->GetDocInfo(info), 1);
    EXPECT_STREQ(~info.GetKey(), "animationexportdlg");
    const struct
    {
        const char* group;
        std::vector<const char*> controls;
    } groups[] = {
        {"&Filename", {"&Filename"}},
        {"Animation &format", {"AVI", "GIF", "MPEG"}},
        {"&AVI specific settings", {"&Frame rate (fps):", "Bits per pi&xel"}},
        {"&MPEG specific settings",
         {"Frames in &GOP:", "Target &bit rate (bits/s):", "&P-frame distance:"}},
        {"&GIF specific settings",
         {"Tra&nsparent color:", "&Frame rate (fps):", "&Loop # times:", "Loop fore&ver"}},
        {"&Views", {"&Active view", "A&ll views"}},
        {"&Resolution",
         {"Frame re&petition:", "&Width:", "&Height:", "&Keep aspect ratio", "&Lock size",
          "&Reset"}},
        {"Buttons", {"O&K", "&Cancel"}},
    };
    ASSERT_EQ(info.GetNumChildren(), int(std::size(groups)));
    for (int g = 0; g < info.GetNumChildren(); ++g)
    {
        const NGDocInfo* group = info.GetChild(g);
        EXPECT_STREQ(~group->GetTitle(), groups[g].group);
        ASSERT_EQ(group->GetNumChildren(), int(groups[g].controls.size())) << groups[g].group;
        for (int c = 0; c < group->GetNumChildren(); ++c)
            EXPECT_STREQ(~group->GetChild(c)->GetTitle(), groups[g].controls[size_t(c)]);
    }
    EXPECT_STREQ(~info.GetChild(2)->GetChild(1)->GetDescription(), "8, 16 or 24 bits per pixel.");
    EXPECT_STREQ(~info.GetChild(6)->GetChild(1)->GetDescription(),
                 "The width of the animation, in pixels.");
}

} // namespace test_anim_export_dialog
