// The preferences dialog on the test's own settings store: what it shows
// for stored values (and for out-of-range ones), what OK writes, and that
// nothing a user types out of range or not at all replaces a stored value.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCredentialStore.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGCloudUploadSettings.h"
#include "NGPreferencesDialog.h"
#include "NGSettings.h"
#include "NGViewCase.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJQColorWell.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QSpinBox>
#include <QToolButton>

#include <string>

namespace test_preferences_dialog
{
// Replaces the file question by a prepared answer, so the Browse button can be clicked without a
// window waiting for a user, and opens languageChange() to the tests.
class Dialog : public NGPreferencesDialog
{
  public:
    // Null until a test sets it; a null answer stands for a file question that was called off.
    QString logoAnswer;
    void CallLanguageChange() { languageChange(); }

  protected:
    QString AskLogoFile() override { return logoAnswer; }
};

// Dereferences without a check, so tests that use it assert NGGetSettings() first.
NGSettings& Store()
{
    return *NGGetSettings();
}

// The start value is one no test stores, so an entry that is not there cannot pass for a stored
// number.
int ReadInt(const char* key, int fallback = -12345)
{
    int value = fallback;
    Store().ReadInt(XJString(key), value);
    return value;
}

// "<missing>" stays in place when the entry does not exist, which keeps an absent entry apart from
// one stored empty.
std::string ReadText(const char* key)
{
    XJString value("<missing>");
    Store().ReadString(XJString(key), value);
    return ~value;
}

// OK applies the highlight mode to every frame set at once, not only to the
// cases made afterwards.
class PreferencesApplied : public app_test_env::CommandTest
{
};

TEST_F(PreferencesApplied, OkGivesEveryFrameSetTheHighlightMode)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    XJFrameSetManager* frameSets = NGGetFrameSetManager();
    ASSERT_NE(frameSets, nullptr);
    // Without a frame set the inner loop would check nothing and the test would pass.
    ASSERT_GT(frameSets->m_apFrameSets.GetNumItems(), 0);
    // Each mode differs from the one before it, so a frame set that one OK missed still holds the
    // previous mode and fails.
    for (int mode : {0, 2, 1})
    {
        Dialog dialog;
        dialog.m_pPartHighlightModeComboBox->setCurrentIndex(mode);
        dialog.m_pBtnOK->click();
        for (int i = 0; i < frameSets->m_apFrameSets.GetNumItems(); ++i)
            EXPECT_EQ(frameSets->m_apFrameSets[i]->GetAttributes().m_iPartHighlightMode, mode)
                << "frame set " << i;
    }
}

TEST(PreferencesDialog, StartUpDefaultsShowAsTheyAreMeant)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_TRUE(NGGetSettings());
    // Must come before the dialog is made: the constructor is what reads the store into the
    // controls.
    Store().WriteStartupDefaults(QRect(0, 0, 800, 600), XJString("x"));
    Dialog dialog;
    EXPECT_EQ(dialog.m_pViewDirectionComboBox->currentText(), "Auto Select Axis");
    // "Auto Select Axis" comes first, then plus and minus for each of three axes, which makes
    // index 2 "- X-Axis" and index 6 "- Z-Axis".
    EXPECT_EQ(dialog.m_pViewDirectionComboBox->count(), 7);
    EXPECT_EQ(dialog.m_pViewDirectionComboBox->itemText(2), "- X-Axis");
    EXPECT_EQ(dialog.m_pImageFileFormatComboBox->currentText(), "PNG");
    EXPECT_EQ(dialog.m_pPartHighlightModeComboBox->currentText(), "Transparent/outline");
    EXPECT_EQ(dialog.m_pBoxLocatorPickRadiusSpinBox->value(), 100);
    EXPECT_TRUE(dialog.m_pMouseWheelZoomToCursor->isChecked());
    EXPECT_TRUE(dialog.m_pOutOfRangeAsUndefined->isChecked());
    EXPECT_EQ(dialog.m_pProjectionComboBox->currentText(), "Perspective");
    EXPECT_EQ(dialog.m_pComboFastSingleFrameDrawing->currentText(), "Auto");
    EXPECT_EQ(dialog.m_pMaxFpsEdit->text(), "30");
    // Starts as neither black nor white, so a GetColor that wrote nothing would leave a sum of 3
    // and fail.
    unsigned char rgb[3] = {1, 1, 1};
    dialog.GetBackgroundWell()->GetColor(rgb);
    // A sum of unsigned bytes is 0 only if all three are 0, and 765 only if all three are 255, so
    // one comparison settles the whole colour.
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
    dialog.GetTextWell()->GetColor(rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 3 * 255);
    dialog.GetMeshWell()->GetColor(rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 3 * 255);
    EXPECT_EQ(dialog.GetBackgroundWell()->objectName(), "bgrcolorwell");
    EXPECT_EQ(dialog.m_pLogoPositionCB->currentText(), "Top right");
    EXPECT_EQ(dialog.m_pLogoScalingXEdit->text(), "1");
    EXPECT_EQ(dialog.m_pLogoOffsetYEdit->text(), "5");
    EXPECT_EQ(dialog.m_p3DConnexion3DMouseRotationSensitivityLineEdit->text(), "1");
    EXPECT_EQ(dialog.m_pAutoConvertODBComboBox->currentText(), "Ask");
    EXPECT_EQ(dialog.m_pCloudUrlEdit->text(), kNGCloudDefaultAddress);
    EXPECT_FALSE(dialog.m_pCheckSoftwareRenderer->isEnabled());
    // isHidden() is true only for a widget hidden explicitly. isVisible() would be no use here,
    // since it is false for every child while the dialog itself has not been shown.
    EXPECT_TRUE(dialog.m_pFoldsPrefsBtn->isHidden());
}

TEST(PreferencesDialog, StoredValuesAreTakenOnlyWhenUsable)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_TRUE(NGGetSettings());
    // Pairs of a stored value and what the dialog makes of it. A frame rate of 150 or 0 shows as 1
    // and is not clamped to 100. A radius of 50 or 600 falls back to 100, while 500 is still
    // accepted. View 7 is one past the last item and falls back like -1.
    struct Case
    {
        int fps;
        const char* fpsShown;
        int radius;
        int radiusShown;
        int fast;
        const char* fastShown;
        int odb;
        const char* odbShown;
        int view;
        const char* viewShown;
    } cases[] = {
        {150, "1", 50, 100, 7, "Auto", 9, "Ask", 7, "Auto Select Axis"},
        {0, "1", 600, 100, 1, "Yes", 1, "On", -1, "Auto Select Axis"},
        {100, "100", 500, 500, 0, "No", 0, "Off", 6, "- Z-Axis"},
        {1, "1", 250, 250, 255, "Auto", 255, "Ask", 3, "+ Y-Axis"},
    };
    for (const Case& c : cases)
    {
        // Empties the store so that a row cannot pass on values left by the row before.
        Store().clear();
        Store().WriteInt(XJString("Preferences/MaxFPS"), c.fps);
        Store().WriteInt(XJString("Preferences/BoxLocatorPickRadius"), c.radius);
        Store().WriteInt(XJString("Preferences/FastSingleFrameDrawing"), c.fast);
        Store().WriteInt(XJString("AbaqusODB/AutoConvert"), c.odb);
        Store().WriteInt(XJString("Preferences/ViewDirection"), c.view);
        Dialog dialog;
        EXPECT_EQ(dialog.m_pMaxFpsEdit->text(), c.fpsShown) << c.fps;
        EXPECT_EQ(dialog.m_pBoxLocatorPickRadiusSpinBox->value(), c.radiusShown) << c.radius;
        EXPECT_EQ(dialog.m_pComboFastSingleFrameDrawing->currentText(), c.fastShown) << c.fast;
        EXPECT_EQ(dialog.m_pAutoConvertODBComboBox->currentText(), c.odbShown) << c.odb;
        EXPECT_EQ(dialog.m_pViewDirectionComboBox->currentText(), c.viewShown) << c.view;
    }
}

TEST(PreferencesDialog, ImageFormatMatchesWithoutCaseAndIsStoredUpperCase)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_TRUE(NGGetSettings());
    // Lower case on purpose: the match must find the "PNG" item, and OK then stores the item's
    // text, not the text that was read.
    Store().WriteString(XJString("Preferences/ImageFileFormat"), XJString("png"));
    Dialog dialog;
    EXPECT_EQ(dialog.m_pImageFileFormatComboBox->currentText(), "PNG");
    dialog.m_pBtnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadText("Preferences/ImageFileFormat"), "PNG");
}

TEST(PreferencesDialog, OkWritesWhatIsShownAndKeepsAFrameRateOutOfRange)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_TRUE(NGGetSettings());
    // The store holds 30 before each row. Text outside 1 to 100, empty text and letters leave that
    // 30 alone; 45 and the upper limit 100 replace it.
    struct Case
    {
        const char* typed;
        int stored;
    } cases[] = {{"150", 30}, {"", 30}, {"0", 30}, {"abc", 30}, {"45", 45}, {"100", 100}};
    for (const Case& c : cases)
    {
        Store().clear();
        Store().WriteInt(XJString("Preferences/MaxFPS"), 30);
        Dialog dialog;
        // QLineEdit::setText() does not consult the validator, so text that could not be typed
        // still reaches the OK handler and tests its own range check.
        dialog.m_pMaxFpsEdit->setText(c.typed);
        dialog.m_pComboFastSingleFrameDrawing->setCurrentIndex(1);
        dialog.m_pAutoConvertODBComboBox->setCurrentIndex(0);
        // Text that is no number is stored as 0 for the scale, unlike the frame rate, which then
        // keeps its stored value.
        dialog.m_pLogoScalingXEdit->setText("abc");
        dialog.m_pLogoOffsetXEdit->setText("12");
        dialog.m_pBtnOK->click();
        EXPECT_EQ(ReadInt("Preferences/MaxFPS"), c.stored) << c.typed;
        EXPECT_EQ(ReadInt("Preferences/FastSingleFrameDrawing"), 1);
        // The stored number is not the item index: "On" is item 0 and stored as 1, and "Ask" is
        // item 2 and stored as 255.
        EXPECT_EQ(ReadInt("AbaqusODB/AutoConvert"), 1);
        EXPECT_EQ(ReadInt("Preferences/LogoXOffset"), 12);
        // Starts at -1, so the 0 compared below must have come out of the store.
        float scale = -1.0f;
        EXPECT_TRUE(Store().ReadFloat(XJString("Preferences/LogoXScale"), scale));
        EXPECT_EQ(scale, 0.0f);
    }
    // "Auto" and "Ask" are the stored 255.
    Dialog dialog;
    dialog.m_pComboFastSingleFrameDrawing->setCurrentIndex(2);
    dialog.m_pAutoConvertODBComboBox->setCurrentIndex(2);
    dialog.m_pBtnOK->click();
    EXPECT_EQ(ReadInt("Preferences/FastSingleFrameDrawing"), 255);
    EXPECT_EQ(ReadInt("AbaqusODB/AutoConvert"), 255);
}

TEST(PreferencesDialog, TheFrameRateEditRefusesTypedValuesOutOfRange)
{
    APP_TEST_REQUIRE_APP();
    Dialog dialog;
    // Removes the number shown at start-up, which would otherwise stand in front of the digits.
    dialog.m_pMaxFpsEdit->clear();
    // insert() does ask the validator, so adding one character at a time acts like typing: "1" and
    // "15" are accepted, and the "0" that would make 150 is dropped.
    for (const char* key = "150"; *key; ++key)
        dialog.m_pMaxFpsEdit->insert(QString(QLatin1Char(*key)));
    EXPECT_EQ(dialog.m_pMaxFpsEdit->text(), "15");
}

TEST(PreferencesDialog, CancelWritesNothingAndNoUploadIdReachesTheStore)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_TRUE(NGGetSettings());
    {
        // The block ends the cancelled dialog before the second one is made, so that one starts
        // from the store as Cancel left it.
        Dialog dialog;
        dialog.m_pCloudUrlEdit->setText("https://example.org/typed");
        dialog.m_pBtnCancel->click();
        // Depends on the entry being absent when the test starts, since nothing here clears the
        // store.
        EXPECT_EQ(ReadText("BrannicCloud/URL"), "<missing>");
        EXPECT_EQ(ReadText("Preferences/ImageFileFormat"), "<missing>");
    }
    Dialog dialog;
    dialog.m_pCloudUrlEdit->setText("https://example.org/typed");
    // The button changes the edit, and the address is in the store after OK.
    dialog.m_pBtnDefaultCloudUrl->click();
    EXPECT_EQ(dialog.m_pCloudUrlEdit->text(), kNGCloudDefaultAddress);
    dialog.m_pBtnOK->click();
    EXPECT_EQ(ReadText("BrannicCloud/URL"), kNGCloudDefaultAddress);
    EXPECT_FALSE(Store().contains(QStringLiteral("BrannicCloud/UploadId")));
    // Goes through all keys without regard to case, so an id saved under another group or spelling
    // is found too.
    for (const QString& key : Store().allKeys())
        EXPECT_FALSE(key.contains("UploadId", Qt::CaseInsensitive)) << key.toStdString();
}

// A file that cannot be opened gives an empty array, in which no non-empty text is found. A check
// for absence therefore passes for such a file as well.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The id typed goes into the credential store and nowhere in the settings
// file; an id an older program left in the settings is shown, moved into
// the store and gone from the settings; clearing the edit clears the store.
TEST(PreferencesDialog, UploadIdLivesInTheCredentialStoreOnly)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_TRUE(NGGetSettings());
    const QString entry = QStringLiteral("BrannicCloud/UploadId");
    NGCredentialStore ids = NGCredentialStore::ForProgram();
    ASSERT_FALSE(ids.GetFilePath().isEmpty());
    // Starts without an entry, so that the first dialog has no id to show.
    ASSERT_TRUE(ids.Remove(entry));
    {
        Dialog dialog;
        EXPECT_EQ(dialog.m_pUploadIdEdit->text(), "");
        EXPECT_EQ(dialog.m_pUploadIdEdit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.m_pUploadIdLabel->text(), "Upload Id:");
        dialog.m_pUploadIdEdit->setText("typed-id-7731");
        dialog.m_pBtnOK->click();
    }
    // QSettings may hold changes back in memory; sync() writes them out before the bytes of the
    // file are searched.
    Store().sync();
    EXPECT_EQ(ids.Value(entry), "typed-id-7731");
    EXPECT_FALSE(Store().contains(entry));
    // Searches the raw bytes and not one key, so the id would be found wherever in the settings
    // file it stood.
    EXPECT_FALSE(FileBytes(Store().fileName()).contains("typed-id-7731"));
    EXPECT_TRUE(FileBytes(ids.GetFilePath()).contains("typed-id-7731"));

    // An old plain value is taken over while the store holds none.
    ASSERT_TRUE(ids.Remove(entry));
    // Written straight into the settings, past the dialog, to set up what an older program would
    // have left.
    Store().setValue(entry, QStringLiteral("old-plain-id"));
    Store().sync();
    {
        Dialog dialog;
        EXPECT_EQ(dialog.m_pUploadIdEdit->text(), "old-plain-id");
        dialog.m_pBtnOK->click();
    }
    Store().sync();
    EXPECT_EQ(ids.Value(entry), "old-plain-id");
    EXPECT_FALSE(Store().contains(entry));
    EXPECT_FALSE(FileBytes(Store().fileName()).contains("old-plain-id"));

    // The shown id is kept on cancel, and an emptied edit removes it on OK.
    {
        Dialog dialog;
        EXPECT_EQ(dialog.m_pUploadIdEdit->text(), "old-plain-id");
        dialog.m_pUploadIdEdit->setText("not-kept");
        dialog.m_pBtnCancel->click();
    }
    EXPECT_EQ(ids.Value(entry), "old-plain-id");
    {
        Dialog dialog;
        dialog.m_pUploadIdEdit->clear();
        dialog.m_pBtnOK->click();
    }
    // Read() tells whether the entry exists, which an empty text alone would not show; what it
    // found goes into the failure message.
    QString left;
    EXPECT_FALSE(ids.Read(entry, left)) << left.toStdString();
}

TEST(PreferencesDialog, ResetBrowseAndSoftwareRenderer)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_TRUE(NGGetSettings());
    // Both values must be stored before the dialog is made: the reset returns to this 2.5, not to
    // the start-up default of 1.
    Store().WriteFloat(XJString("Preferences/3DConnexion3DMouseRotationSensitivity"), 2.5f);
    Store().WriteBool(XJString("Preferences/UseSoftwareRenderer"), true);
    Dialog dialog;
    dialog.m_p3DConnexion3DMouseRotationSensitivityLineEdit->setText("7");
    // Calls the signal itself, so whatever is connected to pressed runs without a mouse and
    // without a release or click following.
    dialog.m_p3DConnexion3DMouseRotationSensitivityResetBtn->pressed();
    EXPECT_EQ(dialog.m_p3DConnexion3DMouseRotationSensitivityLineEdit->text(), "2.5");
    // Nothing stored: the typed text stays.
    dialog.m_p3DConnexion3DMouseTranslationSensitivityLineEdit->setText("7");
    dialog.m_p3DConnexion3DMouseTranslationSensitivityResetBtn->pressed();
    EXPECT_EQ(dialog.m_p3DConnexion3DMouseTranslationSensitivityLineEdit->text(), "7");
    EXPECT_FALSE(dialog.m_p3DConnexion3DMouseRotationSensitivityResetBtn->icon().isNull());

    dialog.m_pLogoFilenameEdit->setText("/tmp/logo.png");
    // A null answer empties the edit, so calling off the question removes the logo name that was
    // there.
    dialog.logoAnswer = QString();
    dialog.m_pLogoFilenameBrowse->click();
    EXPECT_EQ(dialog.m_pLogoFilenameEdit->text(), "");
    dialog.logoAnswer = "/data/company.png";
    dialog.m_pLogoFilenameBrowse->click();
    EXPECT_EQ(dialog.m_pLogoFilenameEdit->text(), "/data/company.png");

    // The box follows the stored value even though it is disabled when the dialog opens, and OK
    // must write that same value back.
    EXPECT_TRUE(dialog.m_pCheckSoftwareRenderer->isChecked());
    dialog.m_pBtnOK->click();
    bool software = false;
    EXPECT_TRUE(Store().ReadBool(XJString("Preferences/UseSoftwareRenderer"), software));
    EXPECT_TRUE(software);
}

TEST(PreferencesDialog, FormTextsAndTheOdbItemsAfterARepeatedLanguageChange)
{
    APP_TEST_REQUIRE_APP();
    Dialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    // Lower limits only, since fonts and style may make the window larger.
    EXPECT_GE(dialog.width(), 721);
    EXPECT_GE(dialog.height(), 650);
    EXPECT_EQ(dialog.m_pGlobalOptionsGroupBox->title(), "Global options");
    EXPECT_EQ(dialog.m_pSmoothShadingCheckBox->text(), "&Smooth shading");
    EXPECT_EQ(dialog.m_pFoldsPrefsBtn->text(), "Folds Preferences...");
    EXPECT_TRUE(dialog.m_pBtnOK->isDefault());
    // Called twice because the texts of the combo are set again each time: items added without
    // clearing the old ones would raise the count above 3.
    dialog.CallLanguageChange();
    dialog.CallLanguageChange();
    ASSERT_EQ(dialog.m_pAutoConvertODBComboBox->count(), 3);
    EXPECT_EQ(dialog.m_pAutoConvertODBComboBox->itemText(0), "On");
    EXPECT_EQ(dialog.m_pAutoConvertODBComboBox->itemText(2), "Ask");
}

TEST(PreferencesDialog, HelpTableListsTheChoicesOfTheCombos)
{
    APP_TEST_REQUIRE_APP();
    Dialog dialog;
    NGDocInfo info;
    EXPECT_EQ(dialog.FillDocInfo(&info), 1);
    // With a std::string on one side the characters are compared; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(~info.GetKey(), std::string("preferencesdlg"));
    EXPECT_EQ(~dialog.GetHelpPage(), std::string("dialog_NGPreferencesDialog.html"));
    ASSERT_EQ(info.GetNumChildren(), 10);
    // Child 0 of the table is a group and its own child 0 the view direction, whose choices each
    // stand on a line of their own.
    EXPECT_EQ(~info.GetChild(0)->GetChild(0)->GetDescription(),
              std::string("Default view direction used.<BR>Supported view directions:<BR>Auto "
                          "Select Axis,<BR> + X-Axis,<BR> - X-Axis,<BR> + Y-Axis,<BR> - "
                          "Y-Axis,<BR> + Z-Axis,<BR> - Z-Axis"));
    // Formats break the line before every fifth further name.
    QStringList formats;
    // The expected names are taken from the combo, so the test follows whatever formats it offers.
    for (int i = 0; i < dialog.m_pImageFileFormatComboBox->count(); ++i)
        formats << dialog.m_pImageFileFormatComboBox->itemText(i);
    // Guards the use of index 5 below; a list of five or fewer would have no line break to look
    // for.
    ASSERT_GE(formats.size(), 6);
    const std::string text = ~info.GetChild(0)->GetChild(1)->GetDescription();
    // Name 0 opens the list, names 1 to 4 follow on the same line, and name 5 is the fifth further
    // one, so the break stands between 4 and 5.
    EXPECT_NE(text.find((formats[4] + ",<BR> " + formats[5]).toStdString()), std::string::npos);
    EXPECT_NE(text.find((formats[0] + ", " + formats[1]).toStdString()), std::string::npos);
    EXPECT_EQ(~info.GetChild(9)->GetTitle(), std::string("Buttons"));
}
} // namespace test_preferences_dialog
