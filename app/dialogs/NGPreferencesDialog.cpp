/*
 * Shows the persistent preferences, stores them and carries some of them over to the views already
 * open. The constructor fills the combos and then calls ReadSettings, which puts the stored values
 * into the widgets; from then on the widgets alone hold what the user changes. OK runs
 * WriteSettings, then ApplyToViews, and closes, while Cancel closes without either. The helpers in
 * the namespace translate between stored values and widget states, and each pair must agree on
 * keys and item order. FillDocInfo describes the same widgets for the help, using their current
 * texts.
 */
#include "NGPreferencesDialog.h"

#include "NGHelpLauncher.h"
#include "NGAPIViewWidget.h"
#include "NGCloudUploadSettings.h"
#include "NGCredentialStore.h"
#include "NGDocInfo.h"
#include "NGForgeFoldsPreferences.h"
#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewManager.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOAnimation.h"
#include "XJODrawContext.h"
#include "XJORenderContext.h"
#include "XJORenderTexture.h"
#include "XJOLocator.h"
#include "XJQColorWell.h"
#include "XJQIconMaps.h"
#include "XJQImageSave.h"
#include "XJQMainWindow.h"
#include "XJQValidators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>


namespace ng_preferences_dialog
{
// The order is part of the stored format, because "Preferences/ViewDirection" holds the combo
// index: 0 is "Auto Select Axis" and 5 is "+ Z-Axis". Reordering the texts or inserting one in the
// middle would change the meaning of values already saved.
const char* const kViewFromTexts[7] = {"Auto Select Axis", "+ X-Axis", "- X-Axis", "+ Y-Axis",
                                       "- Y-Axis",         "+ Z-Axis", "- Z-Axis"};
// Shared by reading, writing and the reset buttons, so that the three cannot drift apart on the
// spelling of the key.
const char* const kRotationKey = "Preferences/3DConnexion3DMouseRotationSensitivity";
const char* const kTranslationKey = "Preferences/3DConnexion3DMouseTranslationSensitivity";

XJString Key(const char* key)
{
    return XJString(key);
}

// Text crosses between the two string classes as UTF-8 in both directions, so non-ASCII file names
// and translated texts survive a round trip through FromXJ and ToXJ.
QString FromXJ(const XJString& text)
{
    return QString::fromUtf8(~text);
}

XJString ToXJ(const QString& text)
{
    // The temporary byte array lives until the end of this expression, which is long enough for
    // the string to be built from its data.
    return XJString(text.toUtf8().constData());
}

// When ReadBool reports no value the box keeps its present state, so the state set in the form
// serves as the default.
void ReadCheck(NGSettings& settings, const char* key, QCheckBox* box)
{
    bool on = false;
    if (settings.ReadBool(Key(key), on))
        box->setChecked(on);
}

// A stored index is taken only when the combo has that many items.
void ReadIndex(NGSettings& settings, const char* key, QComboBox* combo, bool checked = true)
{
    int index = 0;
    // A negative index is refused in either case; the upper bound applies unless checked is false.
    // With the seven view directions a stored 6 is taken and a stored 7 leaves the combo alone.
    // The combo must therefore have its items before this is called.
    if (settings.ReadInt(Key(key), index) && index >= 0 &&
        (!checked || index < combo->count()))
        combo->setCurrentIndex(index);
}

void ReadFloatText(NGSettings& settings, const char* key, QLineEdit* edit)
{
    float value = 0.0f;
    // %g prints six significant digits without trailing zeros and with a point as the decimal sign
    // whatever the locale: a stored 0.1f shows as "0.1" although its value as a double is slightly
    // larger.
    if (settings.ReadFloat(Key(key), value))
        edit->setText(QString::asprintf("%g", static_cast<double>(value)));
}

void ReadIntText(NGSettings& settings, const char* key, QLineEdit* edit)
{
    int value = 0;
    if (settings.ReadInt(Key(key), value))
        edit->setText(QString::asprintf("%d", value));
}

void ReadColour(NGSettings& settings, const char* key, XJQColorWell* well)
{
    // The settings take the three channels one by one while the colour well takes them as an
    // array, hence the local buffer here and in WriteColour. Both use the order red, green, blue.
    unsigned char rgb[3] = {0, 0, 0};
    if (settings.ReadColor(Key(key), rgb[0], rgb[1], rgb[2]))
        well->SetColor(rgb);
}

void WriteColour(NGSettings& settings, const char* key, const XJQColorWell* well)
{
    unsigned char rgb[3] = {0, 0, 0};
    well->GetColor(rgb);
    settings.WriteColor(Key(key), rgb[0], rgb[1], rgb[2]);
}

// The tri-state items in their combo order, and back.
unsigned char TriStateOfItem(int item, const unsigned char values[3])
{
    // An index outside 0 to 2, such as the -1 of a combo without a selection, gives the third
    // value. Both tables below hold 255 there, so an unclear choice is stored as "Auto" or its
    // counterpart.
    return values[item >= 0 && item < 3 ? item : 2];
}

int ItemOfTriState(unsigned char value, const unsigned char values[3])
{
    // Only the first two values are compared, since the third item is also the answer for a value
    // that is not in the table. With kOnOffAsk a stored 0 gives item 1, a stored 1 gives item 0,
    // and both 255 and 7 give item 2.
    for (int i = 0; i < 2; ++i)
        if (values[i] == value)
            return i;
    return 2;
}

// Refuses a number above the top while it is typed, not only on OK.
class FrameRateValidator : public QIntValidator
{
  public:
    FrameRateValidator(int bottom, int top, QObject* parent) : QIntValidator(bottom, top, parent)
    {
    }
    // QIntValidator can call a number above the top Intermediate when it has no more digits than
    // the top, and a line edit lets Intermediate text stand. With a top of 60, for example, 75
    // would stay in the field; here it becomes Invalid and the keystroke is refused.
    State validate(QString& text, int& position) const override
    {
        const State state = QIntValidator::validate(text, position);
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        // Only Intermediate is ever tightened. An empty field fails toInt and keeps its state, and
        // a number below the bottom stays Intermediate, so the user can still type on towards a
        // valid one.
        return state == Intermediate && ok && value > top() ? Invalid : state;
    }
};

// The position in each table is the combo item and the entry is the stored value. The two differ
// in their first two entries, so each combo must be read and written with the same table: item 0
// stores 0 for fast drawing but 1 for the ODB conversion.
const unsigned char kNoYesAuto[3] = {0, 1, 255};
const unsigned char kOnOffAsk[3] = {1, 0, 255};

// The parent owns the well, so the caller need not delete it. The size limit keeps the layout from
// stretching it beyond a small swatch.
XJQColorWell* MakeWell(QWidget* parent, const char* name)
{
    XJQColorWell* well = new XJQColorWell(parent, name);
    well->setMaximumSize(40, 20);
    return well;
}

// Item texts of a combo for the help table: "a,<BR> b,<BR> c" or, with a
// break only before every fifth name, "a, b, c, d, e,<BR> f".
QString JoinItems(const QComboBox* combo, int breakEvery)
{
    QString text;
    for (int i = 0; i < combo->count(); ++i)
    {
        // No separator goes before the first item. Testing breakEvery <= 1 first also keeps a zero
        // away from the modulo; with 5 the breaks fall before the items at index 5, 10 and so on.
        if (i > 0)
            text += (breakEvery <= 1 || i % breakEvery == 0) ? QStringLiteral(",<BR> ")
                                                              : QStringLiteral(", ");
        text += combo->itemText(i);
    }
    return text;
}

QString WithItems(const QString& lead, const QString& heading, const QComboBox* combo,
                  int breakEvery)
{
    // With no items the heading would stand over nothing, so the lead text is returned alone.
    if (combo->count() == 0)
        return lead;
    return lead + QStringLiteral("<BR>") + heading + QStringLiteral("<BR>") +
           JoinItems(combo, breakEvery);
}
} // namespace ng_preferences_dialog

NGPreferencesDialog::NGPreferencesDialog(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : NGPreferencesDialog_base(parent, name, modal, flags)
{
    using namespace ng_preferences_dialog;
    // The colour wells are not part of the generated form, so they are made here and added to its
    // layout. They must exist before ReadSettings, which sets their colours.
    m_pBackgroundWell = MakeWell(m_pDefaultColorsGroupBox, "bgrcolorwell");
    m_pTextWell = MakeWell(m_pDefaultColorsGroupBox, "textcolorwell");
    m_pMeshWell = MakeWell(m_pDefaultColorsGroupBox, "meshcolorwell");
    m_pDefColorsWellLayout->addWidget(m_pBackgroundWell);
    m_pDefColorsWellLayout->addWidget(m_pTextWell);
    m_pDefColorsWellLayout->addWidget(m_pMeshWell);

    connect(m_pLogoFilenameBrowse, &QPushButton::clicked, this,
            &NGPreferencesDialog::slotLogoFilenameBrowse);
    connect(m_pBtnOK, &QPushButton::clicked, this, &NGPreferencesDialog::slotOK);
    // Nothing has been written by the time Cancel is pressed, so closing is enough to drop the
    // edits; there is no state to roll back.
    connect(m_pBtnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pBtnDefaultCloudUrl, &QPushButton::clicked, this,
            &NGPreferencesDialog::slotSetDefaultCloudUrl);
    XJQAction* help = new XJQAction(QString(), QString(), QKeySequence(tr("F1")), this);
    // The shortcut takes effect only once the action belongs to a widget, so being a child of the
    // dialog is not sufficient.
    addAction(help);
    connect(help, &QAction::triggered, this, &NGPreferencesDialog::slotHelp);

    m_pMaxFpsEdit->setValidator(new FrameRateValidator(m_iMinFps, m_iMaxFps, this));
    // This is what the field shows when the store holds no frame rate or one outside the limits,
    // because ReadSettings then leaves the text alone.
    m_pMaxFpsEdit->setText(QStringLiteral("1"));

    // The main window's "View From" texts, translated as its actions are.
    for (const char* text : kViewFromTexts)
    {
        // The lookup uses the main window's translation context, not this dialog's. With tr() the
        // texts would be searched under the dialog's own context and would stay untranslated
        // unless they were repeated there.
        const QString shown = QCoreApplication::translate("NGMainWindow", text);
        m_viewDirections.Add(ToXJ(shown));
        m_pViewDirectionComboBox->addItem(shown);
    }
    // Filled before ReadSettings because the stored format is looked up by its text in this combo.
    // Since the text and not the index is stored, this list may change order without affecting
    // saved settings.
    m_imageFormats = XJQImageFormatList();
    for (int i = 0; i < m_imageFormats.GetNumItems(); ++i)
        m_pImageFileFormatComboBox->addItem(FromXJ(m_imageFormats[i]));
    // The index of this combo is stored and is also copied into the frame sets as
    // m_iPartHighlightMode, so the order of the items must match the values of that attribute.
    m_pPartHighlightModeComboBox->addItems(
        {tr("None"), tr("Bounding boxes"), tr("Transparent/outline")});
    // The user cannot change this box, yet it is still read and written, so a stored choice passes
    // through the dialog unchanged.
    m_pCheckSoftwareRenderer->setEnabled(false);
    m_pProjectionComboBox->addItems({tr("Parallel"), tr("Perspective")});
    // The order must match kNoYesAuto, through which the item is turned into the stored value.
    m_pComboFastSingleFrameDrawing->addItems({tr("No"), tr("Yes"), tr("Auto")});
    m_pLogoPositionCB->addItems({tr("Top left"), tr("Bottom left"), tr("Top right"),
                                 tr("Bottom right"), tr("Full screen (background)")});

    m_pRotationValidator = new XJQDoubleValidator(this);
    // The lower limit is just above zero, so that a sensitivity of zero or less is not accepted as
    // input. Both validators are children of the dialog and are deleted with it.
    m_pRotationValidator->SetRange(1e-8f, 1000.0f);
    m_p3DConnexion3DMouseRotationSensitivityLineEdit->setValidator(m_pRotationValidator);
    m_pTranslationValidator = new XJQDoubleValidator(this);
    m_pTranslationValidator->SetRange(1e-8f, 1000.0f);
    m_p3DConnexion3DMouseTranslationSensitivityLineEdit->setValidator(m_pTranslationValidator);
    connect(m_p3DConnexion3DMouseRotationSensitivityResetBtn, &QToolButton::pressed, this,
            &NGPreferencesDialog::slot3DConnexion3DMouseRotSensReset);
    connect(m_p3DConnexion3DMouseTranslationSensitivityResetBtn, &QToolButton::pressed, this,
            &NGPreferencesDialog::slot3DConnexion3DMouseTransSensReset);

    // The forming reader's fold styles have a dialog of their own; its
    // button stays hidden as designed, the slot opens it.
    connect(m_pFoldsPrefsBtn, &QPushButton::clicked, this,
            &NGPreferencesDialog::slotFoldsPreferences);
    m_pFoldsPrefsBtn->hide();
    // Has to come last: ReadIndex compares a stored index with the item count and the image format
    // is searched among the items, so a combo filled after this call would ignore its stored
    // value.
    ReadSettings();
}

NGPreferencesDialog::~NGPreferencesDialog() = default;

// Loads the widgets from the settings and the credential store. It only overwrites what it finds a
// usable value for, with the ODB conversion, the cloud address and the upload id as the entries
// that are set in any case.
void NGPreferencesDialog::ReadSettings()
{
    using namespace ng_preferences_dialog;
    NGSettings* store = NGGetSettings();
    if (!store)
    {
        // Without a settings store the two tri-state combos go to their third item, the one that
        // stands for 255, and the address gets its default. The other widgets keep what the form
        // and the constructor gave them, and the upload id is not looked up.
        m_pComboFastSingleFrameDrawing->setCurrentIndex(2);
        m_pAutoConvertODBComboBox->setCurrentIndex(2);
        m_pCloudUrlEdit->setText(QString::fromLatin1(kNGCloudDefaultAddress));
        return;
    }
    NGSettings& settings = *store;
    ReadColour(settings, "Preferences/BackgroundColor", m_pBackgroundWell);
    ReadColour(settings, "Preferences/TextColor", m_pTextWell);
    ReadColour(settings, "Preferences/MeshColor", m_pMeshWell);
    ReadCheck(settings, "Preferences/SmoothShading", m_pSmoothShadingCheckBox);
    ReadCheck(settings, "Preferences/NodalAveragingScalar", m_pNodalAveragingCheckBox);
    ReadCheck(settings, "Preferences/ShowOutOfRangeAsUndefined", m_pOutOfRangeAsUndefined);
    ReadCheck(settings, "Preferences/AutoRotationPoint", m_pAutoRotPntCheckBox);
    int fps = 0;
    // The limits are checked here as well because a stored number does not come through the
    // validator.
    if (settings.ReadInt(Key("Preferences/MaxFPS"), fps) && fps >= m_iMinFps && fps <= m_iMaxFps)
        m_pMaxFpsEdit->setText(QString::number(fps));
    ReadIndex(settings, "Preferences/ViewDirection", m_pViewDirectionComboBox);
    ReadIndex(settings, "Preferences/PartHighlightMode", m_pPartHighlightModeComboBox);
    int radius = 0;
    // The spin box would clamp a number outside its range to the nearest limit; the check ignores
    // such a value instead and keeps the preset radius.
    if (settings.ReadInt(Key("Preferences/BoxLocatorPickRadius"), radius) &&
        radius >= m_pBoxLocatorPickRadiusSpinBox->minimum() &&
        radius <= m_pBoxLocatorPickRadiusSpinBox->maximum())
        m_pBoxLocatorPickRadiusSpinBox->setValue(radius);
    XJString format;
    if (settings.ReadString(Key("Preferences/ImageFileFormat"), format))
    {
        // Qt::MatchFixedString ignores case, so a stored "PNG" also finds an item written "png". A
        // format that is no longer offered gives -1 and the current item stays.
        const int item = m_pImageFileFormatComboBox->findText(FromXJ(format), Qt::MatchFixedString);
        if (item >= 0)
            m_pImageFileFormatComboBox->setCurrentIndex(item);
    }
    ReadCheck(settings, "Preferences/HideToolbarsInFullScreen", m_pCheckHideToolbarsInFullScreen);
    ReadCheck(settings, "Preferences/UseSoftwareRenderer", m_pCheckSoftwareRenderer);
    ReadCheck(settings, "Preferences/MouseWheelZoomToCursor", m_pMouseWheelZoomToCursor);
    ReadIndex(settings, "Preferences/Projection", m_pProjectionComboBox);
    unsigned char fast = 255;
    // The combo is set only when a value was read, and ItemOfTriState turns anything other than 0
    // or 1 into "Auto".
    if (settings.ReadTriState(Key("Preferences/FastSingleFrameDrawing"), fast))
        m_pComboFastSingleFrameDrawing->setCurrentIndex(ItemOfTriState(fast, kNoYesAuto));
    ReadCheck(settings, "Preferences/FlipbookAnimation", m_pFlipbookAnimCheckBox);
    ReadCheck(settings, "Preferences/NewCutPlaneShowAsOutline",
              m_pNewCutPlaneShowAsOutlineCheckBox);
    ReadCheck(settings, "Preferences/NewCutPlaneClip", m_pNewCutPlaneClipCheckBox);
    ReadCheck(settings, "Preferences/NewIsoSurfaceShowAsOutline",
              m_pNewIsoSurfaceShowAsOutlineCheckBox);
    ReadCheck(settings, "Preferences/NewParticleTraceShowAsOutline",
              m_pNewParticleTraceShowAsOutlineCheckBox);
    XJString logo;
    if (settings.ReadString(Key("Preferences/LogoFilename"), logo))
        m_pLogoFilenameEdit->setText(FromXJ(logo));
    ReadIndex(settings, "Preferences/LogoPosition", m_pLogoPositionCB, false);
    ReadFloatText(settings, "Preferences/LogoXScale", m_pLogoScalingXEdit);
    ReadFloatText(settings, "Preferences/LogoYScale", m_pLogoScalingYEdit);
    ReadIntText(settings, "Preferences/LogoXOffset", m_pLogoOffsetXEdit);
    ReadIntText(settings, "Preferences/LogoYOffset", m_pLogoOffsetYEdit);
    // The result of the read is not tested; starting from 255 makes the third item the choice when
    // the read supplies no value.
    unsigned char convert = 255;
    settings.ReadTriState(Key("AbaqusODB/AutoConvert"), convert);
    m_pAutoConvertODBComboBox->setCurrentIndex(ItemOfTriState(convert, kOnOffAsk));
    ReadCheck(settings, "Marc/MentatLinearExpansion", m_pMarcUseMentatLinearExtrapolation);
    ReadFloatText(settings, kRotationKey, m_p3DConnexion3DMouseRotationSensitivityLineEdit);
    ReadFloatText(settings, kTranslationKey, m_p3DConnexion3DMouseTranslationSensitivityLineEdit);
    XJString url;
    // A stored address wins even if it is empty; the default is used only when the read fails.
    if (settings.ReadString(Key("BrannicCloud/URL"), url))
        m_pCloudUrlEdit->setText(FromXJ(url));
    else
        m_pCloudUrlEdit->setText(QString::fromLatin1(kNGCloudDefaultAddress));
    // Getting the store moves an id an older program left in the settings.
    m_pUploadIdEdit->setText(
        NGGetCloudCredentialStore().Value(QString::fromLatin1(kNGCloudUploadIdEntry)));
}

// Stores the state of every widget that ReadSettings loads, under the same keys. Without a
// settings store it returns at once, and then the upload id is not saved either.
void NGPreferencesDialog::WriteSettings()
{
    using namespace ng_preferences_dialog;
    NGSettings* store = NGGetSettings();
    if (!store)
        return;
    NGSettings& settings = *store;
    WriteColour(settings, "Preferences/BackgroundColor", m_pBackgroundWell);
    WriteColour(settings, "Preferences/TextColor", m_pTextWell);
    WriteColour(settings, "Preferences/MeshColor", m_pMeshWell);
    settings.WriteBool(Key("Preferences/SmoothShading"), m_pSmoothShadingCheckBox->isChecked());
    settings.WriteBool(Key("Preferences/NodalAveragingScalar"),
                       m_pNodalAveragingCheckBox->isChecked());
    settings.WriteBool(Key("Preferences/ShowOutOfRangeAsUndefined"),
                       m_pOutOfRangeAsUndefined->isChecked());
    settings.WriteBool(Key("Preferences/AutoRotationPoint"), m_pAutoRotPntCheckBox->isChecked());
    // Checked again because the validator lets unfinished text stand, an empty field for instance.
    // Such input is not written, so the frame rate stored earlier remains.
    const int fps = XJQEditGetInt(m_pMaxFpsEdit, -1);
    if (fps >= m_iMinFps && fps <= m_iMaxFps)
        settings.WriteInt(Key("Preferences/MaxFPS"), fps);
    settings.WriteInt(Key("Preferences/ViewDirection"), m_pViewDirectionComboBox->currentIndex());
    settings.WriteInt(Key("Preferences/PartHighlightMode"),
                      m_pPartHighlightModeComboBox->currentIndex());
    settings.WriteInt(Key("Preferences/BoxLocatorPickRadius"),
                      m_pBoxLocatorPickRadiusSpinBox->value());
    // Stored in upper case whatever the case of the item; the search in ReadSettings ignores case
    // and finds it again.
    settings.WriteString(Key("Preferences/ImageFileFormat"),
                         ToXJ(m_pImageFileFormatComboBox->currentText().toUpper()));
    settings.WriteBool(Key("Preferences/HideToolbarsInFullScreen"),
                       m_pCheckHideToolbarsInFullScreen->isChecked());
    settings.WriteBool(Key("Preferences/UseSoftwareRenderer"),
                       m_pCheckSoftwareRenderer->isChecked());
    settings.WriteBool(Key("Preferences/MouseWheelZoomToCursor"),
                       m_pMouseWheelZoomToCursor->isChecked());
    settings.WriteInt(Key("Preferences/Projection"), m_pProjectionComboBox->currentIndex());
    // Goes through the same table as the read: item 0 is stored as 0, item 1 as 1 and item 2 as
    // 255.
    settings.WriteTriState(
        Key("Preferences/FastSingleFrameDrawing"),
        TriStateOfItem(m_pComboFastSingleFrameDrawing->currentIndex(), kNoYesAuto));
    settings.WriteBool(Key("Preferences/FlipbookAnimation"), m_pFlipbookAnimCheckBox->isChecked());
    settings.WriteBool(Key("Preferences/NewCutPlaneShowAsOutline"),
                       m_pNewCutPlaneShowAsOutlineCheckBox->isChecked());
    settings.WriteBool(Key("Preferences/NewCutPlaneClip"), m_pNewCutPlaneClipCheckBox->isChecked());
    settings.WriteBool(Key("Preferences/NewIsoSurfaceShowAsOutline"),
                       m_pNewIsoSurfaceShowAsOutlineCheckBox->isChecked());
    settings.WriteBool(Key("Preferences/NewParticleTraceShowAsOutline"),
                       m_pNewParticleTraceShowAsOutlineCheckBox->isChecked());
    settings.WriteString(Key("Preferences/LogoFilename"), ToXJ(m_pLogoFilenameEdit->text()));
    settings.WriteInt(Key("Preferences/LogoPosition"), m_pLogoPositionCB->currentIndex());
    settings.WriteFloat(Key("Preferences/LogoXScale"), XJQEditGetFloat(m_pLogoScalingXEdit, 0.0f));
    settings.WriteFloat(Key("Preferences/LogoYScale"), XJQEditGetFloat(m_pLogoScalingYEdit, 0.0f));
    settings.WriteInt(Key("Preferences/LogoXOffset"), XJQEditGetInt(m_pLogoOffsetXEdit, 0));
    settings.WriteInt(Key("Preferences/LogoYOffset"), XJQEditGetInt(m_pLogoOffsetYEdit, 0));
    // This table runs the other way round for the first two items: item 0 is stored as 1 and item
    // 1 as 0.
    settings.WriteTriState(Key("AbaqusODB/AutoConvert"),
                           TriStateOfItem(m_pAutoConvertODBComboBox->currentIndex(), kOnOffAsk));
    settings.WriteBool(Key("Marc/MentatLinearExpansion"),
                       m_pMarcUseMentatLinearExtrapolation->isChecked());
    settings.WriteFloat(Key(kRotationKey),
                        XJQEditGetFloat(m_p3DConnexion3DMouseRotationSensitivityLineEdit, 0.0f));
    settings.WriteFloat(Key(kTranslationKey),
                        XJQEditGetFloat(m_p3DConnexion3DMouseTranslationSensitivityLineEdit, 0.0f));
    settings.WriteString(Key("BrannicCloud/URL"), ToXJ(m_pCloudUrlEdit->text()));
    // Comes after the last write to the settings; a new preference has to be written above this
    // call to be included.
    settings.sync();
    NGCredentialStore ids = NGGetCloudCredentialStore();
    const QString idEntry = QString::fromLatin1(kNGCloudUploadIdEntry);
    const QString id = m_pUploadIdEdit->text();
    // An emptied field removes the entry instead of storing an empty id, and an id that is already
    // stored is not written again. With "abc" stored, leaving "abc" in the field does nothing,
    // "abd" replaces it and clearing the field deletes it.
    if (id.isEmpty())
        ids.Remove(idEntry);
    else if (id != ids.Value(idEntry))
        ids.Write(idEntry, id);
}

// Brings the open views into line with the dialog without a restart. It covers the highlight mode,
// pick radius, flipbook, wheel zoom and logo; the other preferences are only stored here. The
// values come from the widgets, not from the settings, except for the logo.
void NGPreferencesDialog::ApplyToViews()
{
    // Frame sets do not depend on the view manager, so the highlight mode is set before the check
    // below can end the method.
    if (XJFrameSetManager* frameSets = NGGetFrameSetManager())
        for (int i = 0; i < frameSets->m_apFrameSets.GetNumItems(); ++i)
            if (XJFrameSet* frameSet = frameSets->m_apFrameSets[i])
                frameSet->GetAttributes().m_iPartHighlightMode =
                    m_pPartHighlightModeComboBox->currentIndex();
    // If there is no view manager of this type, the logo is not reloaded and nothing is redrawn.
    NGViewManager* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    if (!views)
        return;
    for (int i = 0; i < views->GetNumViews(); ++i)
    {
        NGView* view = views->GetView(i);
        if (!view)
            continue;
        // A view may be without a box locator, in which case there is no radius to set. The cast
        // to unsigned relies on the spin box not allowing negative values.
        if (XJBoxLocator* box = view->GetBoxLocator())
            box->SetPickRadius(static_cast<uint32_t>(m_pBoxLocatorPickRadiusSpinBox->value()));
        const bool flipbook = m_pFlipbookAnimCheckBox->isChecked();
        // Set for every view, even one whose context cannot take the switch below, so the view's
        // own flag follows the dialog.
        view->SetFlipbookEnabled(flipbook);
        // An open view switches at once where its context can hold the
        // frames; one that cannot keeps drawing as before.
        XJDrawContext* dc = view->GetDrawContext();
        // Either pointer stays null when the view has no draw context, and the condition below
        // then skips the switch.
        XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
        XJFlipbookAnimation* frames = dc ? dc->GetFlipbookAnimation() : nullptr;
        // Switches only when the state really changes, so pressing OK with the same choice keeps
        // the frames already recorded. Support is asked for only when turning on; turning off must
        // also work where flipbooks are not supported.
        if (rc && frames && frames->IsActive() != flipbook &&
            (!flipbook || XJFlipbookAnimation::IsSupported(rc)))
        {
            // The frames are cleared while the flipbook is still active, and with the render
            // context they belong to. SetActive follows for both directions.
            if (!flipbook)
                frames->Clear(rc);
            // The animation control is told only after a switch that succeeded, since its flipbook
            // state is otherwise still valid.
            if (frames->SetActive(rc, flipbook))
                view->GetAnimationControl()->InvalidateFlipbook();
        }
        if (NGAPIViewWidget* widget = view->GetWidget())
            widget->SetMouseWheelZoomToCursor(m_pMouseWheelZoomToCursor->isChecked());
    }
    // One call handles the logos of all views, so a bad image gives a single message and not one
    // for each view. The failure does not stop the redraw or keep the dialog open.
    if (!views->LoadAllLogoSettings())
        if (NGUILink* link = NGGetUILink())
            link->ReportErrorText(XJString("Unable to load logo image"));
    // Done once at the end, so that each view is drawn with all of its new values together.
    views->RedrawAllViews(false);
}

void NGPreferencesDialog::slotFoldsPreferences()
{
    // exec() makes the dialog modal although false is passed here. Qt::CustomizeWindowHint turns
    // off the default title bar buttons, and only the hints listed after it are added back.
    NGTrFoldsPreferencesDialog dialog(this, nullptr, false,
                                      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint);
    dialog.exec();
}

void NGPreferencesDialog::slotOK()
{
    // Stored before the views are updated because ApplyToViews passes no values to the logo
    // loading, which has to find the new file name, position and scaling elsewhere.
    WriteSettings();
    ApplyToViews();
    accept();
}

// Returns an empty string when the user cancels the file dialog. The filter limits the choice to
// the image types listed by XJQImageFileFilter.
QString NGPreferencesDialog::AskLogoFile()
{
    return QFileDialog::getOpenFileName(this, tr("Select file to use as user logo"), QString(),
                                        QString::fromUtf8(~XJQImageFileFilter()));
}

void NGPreferencesDialog::slotLogoFilenameBrowse()
{
    // Changes only the text field; the file is neither opened nor stored until OK.
    m_pLogoFilenameEdit->setText(AskLogoFile());
}

// Goes back to the last stored value, not to a built-in one: with 2.5 stored and 7 typed in, the
// field shows 2.5 again. If there is no store or no stored value, the typed text stays.
void NGPreferencesDialog::ResetSensitivity(const char* key, QLineEdit* edit)
{
    if (NGSettings* settings = NGGetSettings())
        ng_preferences_dialog::ReadFloatText(*settings, key, edit);
}

void NGPreferencesDialog::slot3DConnexion3DMouseRotSensReset()
{
    ResetSensitivity(ng_preferences_dialog::kRotationKey,
                     m_p3DConnexion3DMouseRotationSensitivityLineEdit);
}

void NGPreferencesDialog::slot3DConnexion3DMouseTransSensReset()
{
    ResetSensitivity(ng_preferences_dialog::kTranslationKey,
                     m_p3DConnexion3DMouseTranslationSensitivityLineEdit);
}

void NGPreferencesDialog::slotSetDefaultCloudUrl()
{
    // Only fills in the field, so the default address replaces the stored one when OK is pressed
    // and is forgotten on Cancel.
    m_pCloudUrlEdit->setText(QString::fromLatin1(kNGCloudDefaultAddress));
}

XJString NGPreferencesDialog::GetHelpPage() const
{
    // The page name follows the class name, for instance "dialog_NGPreferencesDialog.html", so
    // renaming the class requires renaming its help page too.
    return XJString("dialog_") + metaObject()->className() + ".html";
}

void NGPreferencesDialog::slotHelp()
{
    NGShowDialogHelp(this);
}

// Describes the dialog for the help, one child for each group box and one for the buttons, and
// returns 1, or 0 when info is null. Titles and labels are taken from the widgets themselves, so
// the help uses the same wording and language as the dialog. A new preference needs an entry here
// as well.
int NGPreferencesDialog::FillDocInfo(NGDocInfo* info)
{
    using namespace ng_preferences_dialog;
    if (!info)
        return 0;
    // The key is a fixed text and does not go through tr(), so it stays the same in every
    // language.
    info->SetKey(XJString("preferencesdlg"));
    info->SetTitle(QStringLiteral("Preferences Dialog:"));
    info->SetDescription(
        tr("This dialog allows the user to\ncontrol persistent settings for Corvex Pelta\n"));
    info->SetObject(this);

    // Each group is filled completely before it is added to info; entries for a group belong
    // between these two steps.
    NGDocInfo global(m_pGlobalOptionsGroupBox->title(), QString());
    // The choices are listed from the combo, so this relies on the constructor having filled it.
    // The directions get one line each, while the image formats below break after every five names
    // to keep the table short.
    global.AddChild(m_pViewDirectionLabel->text(),
                    WithItems(tr("Default view direction used."),
                              tr("Supported view directions:"), m_pViewDirectionComboBox, 1));
    global.AddChild(m_pImageFileFormatLabel->text(),
                    WithItems(tr("Image format used when exporting."), tr("Supported formats:"),
                              m_pImageFileFormatComboBox, 5));
    global.AddChild(
        m_pPartHightlightLabel->text(),
        QStringLiteral("Specify the way the selected parts are visualized. Available options: "
                       "<BR> \"None\" - No changes in the 3D window when a part is selected. "
                       "<BR>\"Bounding Boxes\" - Draw a bounding box around all selected parts "
                       "<BR>\"Transparent/Outline\" - Draw a thick outline around the selected "
                       "parts. Draw all non-selected parts as transparent (default)"));
    global.AddChild(m_pBoxLocatorPickRadiusLabel->text(),
                    tr("Radius used when selecting a corner sphere of the box locator (e.g. a "
                       "Particle Trace Box). A percent value compared to the radius of the "
                       "corner sphere about to be picked."));
    global.AddChild(m_pCheckHideToolbarsInFullScreen->text(),
                    tr("Determines if application toolbars are displayed when switching to full "
                       "screen mode."));
    global.AddChild(m_pCheckSoftwareRenderer->text(),
                    tr("Check to force usage of software OpenGL rendering. (Windows only)."));
    global.AddChild(m_pMouseWheelZoomToCursor->text(),
                    tr("If checked, the view will zoom into the point right under the cursor "
                       "when using the mouse wheel. If not, it will just zoom straight in."));
    info->AddChild(global);

    NGDocInfo startup(m_pDefaultStartupOptionsGroupBox->title(), QString());
    startup.AddChild(m_pSmoothShadingCheckBox->text(), tr("Smooth shading on/off."));
    startup.AddChild(m_pNodalAveragingCheckBox->text(), tr("Nodal averaging of scalars on/off."));
    startup.AddChild(m_pOutOfRangeAsUndefined->text(),
                     tr("Show out of range values as undefined on/off."));
    startup.AddChild(m_pAutoRotPntCheckBox->text(), tr("Automatic rotation point on/off."));
    startup.AddChild(m_pFlipbookAnimCheckBox->text(), tr("Flipbook animation on/off."));
    // A combo has no caption of its own, so its entry is named after the label beside it, while a
    // check box supplies its own text.
    startup.AddChild(m_pProjectionLabel->text(),
                     WithItems(tr("Default projection used."), tr("Supported projections:"),
                               m_pProjectionComboBox, 1));
    startup.AddChild(
        m_pFastSingleFrameLabel->text(),
        tr("Fast single frame drawing uses the graphics hardware to draw single frames (when no "
           "animation is running) faster. How much faster depends on the model and the "
           "graphics hardware. It is switched on and off in the 'Advanced' tab of the 'View "
           "properties' pane. It is on by default, but can be switched off permanently by "
           "setting 'Fast single frame drawing' to 'No'."));
    startup.AddChild(m_pMaxFpsLabel->text(), tr("Max frames per second."));
    info->AddChild(startup);

    NGDocInfo colours(m_pDefaultColorsGroupBox->title(), QString());
    colours.AddChild(m_pLabelColor->text(), tr("Default background color."));
    colours.AddChild(m_pLabelColor_2_2->text(), tr("Default text color."));
    colours.AddChild(m_pLabelColor_2->text(), tr("Default mesh color."));
    info->AddChild(colours);

    NGDocInfo formats(m_pFileFormatOptionsGroupBox->title(), QString());
    formats.AddChild(m_pAutoConvertODBLabel->text(),
                     tr("Specify what should happen if an old .odb file is opened (old files "
                        "needs to be converted before use). If set to Automatic a new odb file "
                        "will be created. If set to Ask, Pelta will prompt with a question if to "
                        "convert the file or not."));
    info->AddChild(formats);

    NGDocInfo logo(m_pLogoSettingsGroup->title(), QString());
    logo.AddChild(m_pLogoFilenameEditLabel->text(),
                  tr("Specify an image file to use as a user logo. A user logo is a 2D image "
                     "(typically a company logo) that is always visible in the 3D scene at the "
                     "given position."));
    logo.AddChild(m_pLogoPositionLabel->text(),
                  tr("Specify the position of the logo. The given corner (top left, bottom left, "
                     "top right, bottom right) together with the offsets will determine the logo "
                     "position."));
    logo.AddChild(m_pLogoScalingLabel->text(),
                  tr("Specify the scaling (in x and y direction) of the logo. A scaling of (1,1) "
                     "will give the same size as the original image."));
    logo.AddChild(m_pLogoOffsetLabel->text(),
                  tr("Specify an offset (or margin) in pixels from the given corner."));
    info->AddChild(logo);

    NGDocInfo cut(m_pNewCutPlaneActionsGroupBox->title(), QString());
    cut.AddChild(m_pNewCutPlaneShowAsOutlineCheckBox->text(),
                 tr("Set all parts to outline draw style when a cutplane is created to make the "
                    "new cutplane visible."));
    cut.AddChild(m_pNewCutPlaneClipCheckBox->text(),
                 tr("Default enable clipping for new cutting planes"));
    info->AddChild(cut);
    NGDocInfo iso(m_pNewIsoSurfaceActionsGroupBox->title(), QString());
    iso.AddChild(m_pNewIsoSurfaceShowAsOutlineCheckBox->text(),
                 tr("Set all parts to outline draw style when an iso surface is created to make "
                    "the new iso surface visible."));
    info->AddChild(iso);
    NGDocInfo trace(m_pNewParticleTraceActionsGroupBox->title(), QString());
    trace.AddChild(m_pNewParticleTraceShowAsOutlineCheckBox->text(),
                   tr("Set all parts to outline draw style when a particle trace is created to "
                      "make the new particle trace visible."));
    info->AddChild(trace);
    NGDocInfo mouse(m_p3DConnexion3DMouseGroupBox->title(), QString());
    mouse.AddChild(m_p3DConnexion3DMouseRotationSensitivityLabel->text(),
                   tr("Lower value will decrease how fast the objects rotates when a 3Dconnexion "
                      "3D Mouse device is used"));
    mouse.AddChild(m_p3DConnexion3DMouseTranslationSensitivityLabel->text(),
                   tr("Lower value will decrease how fast the objects translates when a "
                      "3Dconnexion 3D Mouse device is used"));
    info->AddChild(mouse);
    // The buttons are not inside a group box, so this heading is the only one that is not read
    // from a widget.
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pBtnOK->text(), tr("Export based on the given settings."));
    buttons.AddChild(m_pBtnCancel->text(), tr("Close dialog."));
    info->AddChild(buttons);
    return 1;
}
