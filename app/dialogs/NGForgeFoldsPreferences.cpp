/*
 * Fills the fold preferences form with three colour wells and starting values, then lays the
 * stored settings over them. LoadSettings() and SaveSettings() share one set of nine keys, so each
 * value is read back the way it was written. OK saves and accepts the dialog, while Cancel closes
 * it with nothing written. The wells must exist before LoadSettings() runs, because it writes to
 * them.
 */
#include "NGForgeFoldsPreferences.h"

#include "NGGlobals.h"
#include "NGSettings.h"

#include "XJQColorWell.h"

namespace ng_forge_folds_preferences
{
// Loading and saving both go through these names; a changed string leaves the value stored under
// the old one unread.
const char* const kShowDefault = "Preferences/Transvalor/FoldsShowDefault";
const char* const kPointSize = "Preferences/Transvalor/FoldsPointSize";
const char* const kColor = "Preferences/Transvalor/FoldsColor";
const char* const kPartTransparent = "Preferences/Transvalor/FoldsPartTransparent";
const char* const kPartColor = "Preferences/Transvalor/FoldsPartColor";
const char* const kPartDrawStyle = "Preferences/Transvalor/FoldsPartDrawStyle";
const char* const kDieTransparent = "Preferences/Transvalor/FoldsDieTransparent";
const char* const kDieColor = "Preferences/Transvalor/FoldsDieColor";
const char* const kDieDrawStyle = "Preferences/Transvalor/FoldsDieDrawStyle";

// Appends a colour well of at most 40 by 20 pixels to the layout and returns it, so that the
// dialog can load and save through it.
XJQColorWell* AddWell(QWidget* box, QLayout* layout, const char* name, unsigned char r,
                      unsigned char g, unsigned char b)
{
    const unsigned char color[3] = {r, g, b};
    XJQColorWell* well = new XJQColorWell(box, color, name);
    well->setMaximumSize(40, 20);
    layout->addWidget(well);
    return well;
}

// The box changes only when the read succeeds, so a missing key keeps the starting value.
void LoadCheck(NGSettings& settings, const char* key, QCheckBox* box)
{
    bool on = false;
    if (settings.ReadBool(key, on))
        box->setChecked(on);
}

void LoadColor(NGSettings& settings, const char* key, XJQColorWell* well)
{
    unsigned char c[3] = {0, 0, 0};
    if (settings.ReadColor(key, c[0], c[1], c[2]))
        well->SetColor(c);
}

// The offset is the number stored for the first entry. With offset 1, a stored 10 selects index 9,
// and a stored 0 gives -1 and is ignored, as is an index past the last entry.
void LoadIndex(NGSettings& settings, const char* key, QComboBox* combo, int offset)
{
    int n = 0;
    if (!settings.ReadInt(key, n))
        return;
    const int index = n - offset;
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

void SaveColor(NGSettings& settings, const char* key, const XJQColorWell* well)
{
    unsigned char c[3] = {0, 0, 0};
    well->GetColor(c);
    settings.WriteColor(key, c[0], c[1], c[2]);
}
} // namespace ng_forge_folds_preferences

NGTrFoldsPreferencesDialog::NGTrFoldsPreferencesDialog(QWidget* parent, const char* name,
                                                       bool modal, Qt::WindowFlags flags)
    : NGTrFoldsPreferencesDialog_base(parent, name, modal, flags)
{
    using namespace ng_forge_folds_preferences;
    m_pFoldsColorWell =
        AddWell(m_pFoldsSettingsGroupBox, m_pFoldsDataLayout, "foldscolorwell", 255, 0, 0);
    m_pPartColorWell =
        AddWell(m_pPartSettingsGroupBox, m_pPartDataLayout, "partcolorwell", 128, 128, 128);
    m_pDieColorWell =
        AddWell(m_pDieSettingsGroupBox, m_pDieDataLayout, "diecolorwell", 128, 128, 128);
    // Starting values for keys that have never been stored; they must come before LoadSettings(),
    // which would otherwise be overwritten.
    m_pFoldsShowDefault->setChecked(false);
    // Index 9 is saved as point size 10.
    m_pFoldsPointSizeComboBox->setCurrentIndex(9);
    m_pPartDrawStyleComboBox->setCurrentIndex(0);
    m_pPartTransparentCheckBox->setChecked(false);
    m_pDieDrawStyleComboBox->setCurrentIndex(3);
    m_pDieTransparentCheckBox->setChecked(false);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pBtnOK, &QPushButton::clicked, this, &NGTrFoldsPreferencesDialog::slotOK);
    LoadSettings(NGGetSettings());
}

NGTrFoldsPreferencesDialog::~NGTrFoldsPreferencesDialog() = default;

void NGTrFoldsPreferencesDialog::LoadSettings(NGSettings* settings)
{
    using namespace ng_forge_folds_preferences;
    if (!settings)
        return;
    LoadCheck(*settings, kShowDefault, m_pFoldsShowDefault);
    LoadColor(*settings, kColor, m_pFoldsColorWell);
    // The point size is stored one higher than its index, hence the offset of 1; the draw styles
    // are stored as plain indexes.
    LoadIndex(*settings, kPointSize, m_pFoldsPointSizeComboBox, 1);
    LoadCheck(*settings, kPartTransparent, m_pPartTransparentCheckBox);
    LoadColor(*settings, kPartColor, m_pPartColorWell);
    LoadIndex(*settings, kPartDrawStyle, m_pPartDrawStyleComboBox, 0);
    LoadCheck(*settings, kDieTransparent, m_pDieTransparentCheckBox);
    LoadColor(*settings, kDieColor, m_pDieColorWell);
    LoadIndex(*settings, kDieDrawStyle, m_pDieDrawStyleComboBox, 0);
}

void NGTrFoldsPreferencesDialog::SaveSettings(NGSettings* settings)
{
    using namespace ng_forge_folds_preferences;
    if (!settings)
        return;
    settings->WriteBool(kShowDefault, m_pFoldsShowDefault->isChecked());
    SaveColor(*settings, kColor, m_pFoldsColorWell);
    // With no entry selected the index is -1 and 0 is written, which LoadIndex() then ignores.
    settings->WriteInt(kPointSize, m_pFoldsPointSizeComboBox->currentIndex() + 1);
    SaveColor(*settings, kPartColor, m_pPartColorWell);
    settings->WriteBool(kPartTransparent, m_pPartTransparentCheckBox->isChecked());
    settings->WriteInt(kPartDrawStyle, m_pPartDrawStyleComboBox->currentIndex());
    SaveColor(*settings, kDieColor, m_pDieColorWell);
    settings->WriteBool(kDieTransparent, m_pDieTransparentCheckBox->isChecked());
    settings->WriteInt(kDieDrawStyle, m_pDieDrawStyleComboBox->currentIndex());
}

void NGTrFoldsPreferencesDialog::slotOK()
{
    // Saved before accept(), so that whoever reacts to the accepted signal already finds the new
    // values. Without settings nothing is written and the dialog still closes.
    SaveSettings(NGGetSettings());
    accept();
}
