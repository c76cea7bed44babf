/*
 * Lets the user choose the file, format, size and format settings of an animation export; the
 * export itself is left to the caller. The choices live in one record shared by all dialogs of the
 * process: ShowSettings copies it into the widgets, and OK copies the widgets back through
 * StoreSettings. File name and format follow each other through signals, and the exchange stops
 * once the two agree. The size proposed is one of two reference sizes, which the caller hands over
 * through SetReferenceSizes after construction.
 */
#include "NGAnimExportDialog.h"

#include "NGExportFileCheck.h"
#include "NGHelpLauncher.h"
#include "NGDocInfo.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>

#include <climits>
#include <cmath>

namespace ng_anim_export_dialog
{

// Indexed by the dialog's format numbers, as is the table of extensions, so both must keep the
// enum's order. The names must also equal the combo box entries, since the format is read back
// from the entry's text.
const char* const kFormatNames[4] = {"", "AVI", "GIF", "MPEG"};
const char* const kExtensions[4] = {"", "avi", "gif", "mpeg"};
// Transparency list index -> engine mode.
const int kModeOfIndex[4] = {1, 2, 3, 0};

// What the dialogs of one run remember, across openings.
struct Remembered
{
    // False until the first dialog has put the defaults in; see InitDialog.
    bool initialised = false;
    NGAnimExportDialog::FileSettings file;
    NGAnimExportDialog::AviSettings avi;
    NGAnimExportDialog::GifSettings gif;
    NGAnimExportDialog::MpegSettings mpeg;
    bool keepAspectRatio = false;
    bool lockSize = false;
    bool allViews = false;
    int format = NGAnimExportDialog::kGif;
};
// Held in memory only, so all of it except the codec, which InitDialog reads from the settings,
// starts from the defaults in a new run.
Remembered g_remembered;

// With FromQ a pair that uses UTF-8 both ways, so that a file name comes back unchanged.
QString ToQ(const XJString& text)
{
    return QString::fromUtf8(~text);
}

XJString FromQ(const QString& text)
{
    return XJString(text.toUtf8().constData());
}

// The inverse of kModeOfIndex: mode 2 is found at index 1, "White". An unknown mode gives index 3,
// "Off".
int IndexOfMode(int mode)
{
    for (int i = 0; i < 4; ++i)
        if (kModeOfIndex[i] == mode)
            return i;
    return 3;
}

// Compares the exact upper-case name; the empty text of a combo box without a selection gives
// kNone.
int FormatOfName(const QString& name)
{
    for (int f = NGAnimExportDialog::kAvi; f <= NGAnimExportDialog::kMpeg; ++f)
        if (name == QLatin1String(kFormatNames[f]))
            return f;
    return NGAnimExportDialog::kNone;
}

} // namespace ng_anim_export_dialog

NGAnimExportDialog::NGAnimExportDialog(QWidget* parent, const char* name, XJView* view, bool modal,
                                       Qt::WindowFlags flags)
    : NGAnimExportDialog_base(parent, name, modal, flags), m_pView(view), m_dAspectRatio(1.0),
      m_activeViewportSize(0, 0), m_allViewportsSize(0, 0), m_aviCodec("DIB ")
{
    // Without a view the lists stay unfilled and none of the signals below are connected.
    if (!view)
        return;
    QAction* help = new QAction(this);
    help->setShortcut(QKeySequence(tr("F1")));
    addAction(help);
    connect(help, &QAction::triggered, this, &NGAnimExportDialog::slotHelp);
    connect(m_pFilenameEdit, &QLineEdit::textChanged, this,
            &NGAnimExportDialog::slotFilenameChanged);
    // textActivated comes only from a choice by the user; SelectFormat therefore calls the slot
    // itself.
    connect(m_pAnimFormatComboBox, &QComboBox::textActivated, this,
            &NGAnimExportDialog::slotAnimationFormatChanged);
    connect(m_pWidthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGAnimExportDialog::slotWidthChanged);
    connect(m_pHeightSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGAnimExportDialog::slotHeightChanged);
    connect(m_pKeepAspectRatioCheckBox, &QCheckBox::clicked, this,
            &NGAnimExportDialog::slotKeepAspectRatio);
    // toggled, unlike clicked, also fires when code changes the box, so unchecking it in
    // slotResetResolution is enough to free the size fields.
    connect(m_pLockSizeCheckBox, &QCheckBox::toggled, this, &NGAnimExportDialog::slotLockSize);
    connect(m_pResetResolutionBtn, &QPushButton::clicked, this,
            &NGAnimExportDialog::slotResetResolution);
    connect(m_pGifLoopForeverCheckBox, &QCheckBox::toggled, this,
            &NGAnimExportDialog::slotToogleLoopGifForever);
    connect(m_pViewportButtons, &QButtonGroup::idClicked, this,
            &NGAnimExportDialog::slotViewportsSelectionChanged);
    connect(m_pBrowseBtn, &QPushButton::clicked, this, &NGAnimExportDialog::slotBrowseBtn);
    connect(m_pOkBtn, &QPushButton::clicked, this, &NGAnimExportDialog::slotOkBtn);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &NGAnimExportDialog::slotCancelBtn);
    connect(m_pSetDefaultBtn, &QPushButton::clicked, this, &NGAnimExportDialog::slotSetDefaultBtn);
    connect(m_pBrowseCodecBtn, &QPushButton::clicked, this,
            &NGAnimExportDialog::slotSelectCodecBtn);
    m_dAspectRatio = 1.0;
    // Runs after the connections, so the values it sets already pass through the slots.
    InitDialog();
}

NGAnimExportDialog::~NGAnimExportDialog() = default;

// The next dialog starts from the defaults again; one that is open keeps what its widgets show.
void NGAnimExportDialog::ForgetRememberedSettings()
{
    ng_anim_export_dialog::g_remembered = ng_anim_export_dialog::Remembered();
}

void NGAnimExportDialog::InitDialog()
{
    using namespace ng_anim_export_dialog;
    m_pAnimFormatComboBox->clear();
    // With AVI left out, SelectFormat and SyncFormatToExtension both leave the list as it is when
    // asked for AVI.
    m_pAnimFormatComboBox->addItem(QStringLiteral("GIF"));
    m_pAnimFormatComboBox->addItem(QStringLiteral("MPEG"));
    // The ranges must be set before ShowSettings: a spin box cuts a value to its range, and the
    // default range of 0 to 99 would turn a bit rate or width in the thousands into 99.
    m_pAviFpsSpinBox->setRange(1, INT_MAX);
    m_pGifNoLoopsSpinBox->setRange(1, INT_MAX);
    m_pGifFpsSpinBox->setRange(0, INT_MAX);
    m_pMpegFramesInGopSpinBox->setRange(0, INT_MAX);
    m_pMpegTargetBitRateSpinBox->setRange(0, INT_MAX);
    m_pMpegPFrameDistanceSpinBox->setRange(0, INT_MAX);
    m_pWidthSpinBox->setRange(1, INT_MAX);
    m_pHeightSpinBox->setRange(1, INT_MAX);
    m_pFrameRepetitionSpinBox->setRange(1, INT_MAX);
    m_pGifTransColorModeCombo->clear();
    // The order must match kModeOfIndex: Auto is mode 1, White 2, Black 3 and Off 0.
    m_pGifTransColorModeCombo->addItems({tr("Auto"), tr("White"), tr("Black"), tr("Off")});
    if (!g_remembered.initialised)
    {
        ResetSettings();
        g_remembered.initialised = true;
    }
    QSettings settings;
    // A codec in the user's settings replaces the remembered one at each opening.
    if (settings.contains(QStringLiteral("ExportAVI/Codec")))
        g_remembered.avi.codec =
            FromQ(settings.value(QStringLiteral("ExportAVI/Codec")).toString());
    ShowSettings();
}

// Resets the shared record but no widget, so a caller that wants the defaults shown has to call
// ShowSettings next. The record changes at once: Cancel does not bring the former values back.
void NGAnimExportDialog::ResetSettings()
{
    using namespace ng_anim_export_dialog;
    g_remembered.file = FileSettings();
    g_remembered.avi = AviSettings();
    g_remembered.gif = GifSettings();
    g_remembered.mpeg = MpegSettings();
    m_dAspectRatio = 1.0;
    g_remembered.keepAspectRatio = false;
    g_remembered.lockSize = false;
    g_remembered.allViews = false;
    m_aviCodec = XJString("DIB ");
    g_remembered.format = kGif;
}

void NGAnimExportDialog::ShowSettings()
{
    using namespace ng_anim_export_dialog;
    const Remembered& r = g_remembered;
    m_pFrameRepetitionSpinBox->setValue(r.file.frameRepetition);
    m_pKeepAspectRatioCheckBox->setChecked(r.keepAspectRatio);
    m_pLockSizeCheckBox->setChecked(r.lockSize);
    // setChecked emits toggled only if the state changes, so the slot is called directly to bring
    // the fields in line in either case.
    slotLockSize(r.lockSize);
    (r.allViews && m_pAllViewportsRadioBtn->isEnabled() ? m_pAllViewportsRadioBtn
                                                        : m_pActiveViewportRadioBtn)
        ->setChecked(true);
    // The AVI page is filled even though the format is not offered, since StoreSettings reads all
    // pages back. A depth other than 8 or 16 is shown as 24.
    m_pAviFpsSpinBox->setValue(r.avi.framesPerSecond);
    (r.avi.bitsPerPixel == 8    ? m_pAvi8BppRadioBtn
     : r.avi.bitsPerPixel == 16 ? m_pAvi16BppRadioBtn
                                : m_pAvi24BppRadioBtn)
        ->setChecked(true);
    m_aviCodec = r.avi.codec;
    m_pGifTransColorModeCombo->setCurrentIndex(IndexOfMode(r.gif.transparencyMode));
    // The record counts repeats and the field counts plays: 0 repeats are shown as 1, the field's
    // minimum. GetGifSettings takes the 1 off again.
    m_pGifNoLoopsSpinBox->setValue(r.gif.loopCount + 1);
    m_pGifLoopForeverCheckBox->setChecked(r.gif.loopForever);
    slotToogleLoopGifForever(r.gif.loopForever);
    m_pGifFpsSpinBox->setValue(r.gif.framesPerSecond);
    m_pMpegFramesInGopSpinBox->setValue(r.mpeg.framesInGop);
    m_pMpegTargetBitRateSpinBox->setValue(r.mpeg.bitRate);
    m_pMpegPFrameDistanceSpinBox->setValue(r.mpeg.pFrameDistance);
    SelectFormat(r.format);
    // Needed for the case where SelectFormat returned early: the name still has to get the
    // extension of the format the list shows.
    UpdateExtension();
}

// Called only from OK, so a cancelled dialog leaves the record as it was apart from a reset to the
// defaults.
void NGAnimExportDialog::StoreSettings()
{
    using namespace ng_anim_export_dialog;
    g_remembered.file = GetFileSettings();
    g_remembered.avi = GetAviSettings();
    g_remembered.gif = GetGifSettings();
    g_remembered.mpeg = GetMpegSettings();
    g_remembered.keepAspectRatio = m_pKeepAspectRatioCheckBox->isChecked();
    g_remembered.lockSize = m_pLockSizeCheckBox->isChecked();
    g_remembered.allViews = IsAllViews();
    g_remembered.format = GetFormat();
}

void NGAnimExportDialog::EnableAllViews(bool on)
{
    m_pAllViewportsRadioBtn->setEnabled(on);
    // A disabled button could stay checked, and IsAllViews would then go on reporting a choice
    // that is not available.
    if (!on && m_pAllViewportsRadioBtn->isChecked())
        m_pActiveViewportRadioBtn->setChecked(true);
    m_pLockSizeCheckBox->setEnabled(on);
}

// Replaces the folder and keeps the name: "/a/x.gif" with "/b" becomes "/b/x.gif". A blank path
// changes nothing.
void NGAnimExportDialog::SetDirectory(const XJString& path)
{
    if (path.IsBlank())
        return;
    const QString file = QFileInfo(m_pFilenameEdit->text()).fileName();
    QString folder = ng_anim_export_dialog::ToQ(path);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_pFilenameEdit->setText(folder + file);
}

// A path with a slash replaces the whole field; a bare name replaces only the name, so "y.gif"
// turns "/a/x.gif" into "/a/y.gif".
void NGAnimExportDialog::SetFileName(const XJString& path)
{
    if (path.IsBlank())
        return;
    const QString text = ng_anim_export_dialog::ToQ(path);
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    QString folder;
    if (slash >= 0)
        folder = text.left(slash + 1);
    else
    {
        const QString current = m_pFilenameEdit->text();
        const int at = current.lastIndexOf(QLatin1Char('/'));
        folder = at >= 0 ? current.left(at + 1) : QString();
    }
    // Without a slash the index is -1, and mid(0) gives the whole text.
    m_pFilenameEdit->setText(folder + text.mid(slash + 1));
}

XJIntPair NGAnimExportDialog::CurrentReferenceSize() const
{
    return IsAllViews() ? m_allViewportsSize : m_activeViewportSize;
}

void NGAnimExportDialog::SetReferenceSizes(const XJIntPair& activeViewport,
                                           const XJIntPair& allViewports)
{
    m_activeViewportSize = activeViewport;
    m_allViewportsSize = allViewports;
    // A locked size outlives new reference sizes; only the reset button then goes by them.
    if (!m_pLockSizeCheckBox->isChecked())
        ApplySize(CurrentReferenceSize());
    UpdateResetButton();
    // idClicked comes only from a click, so the slot is called here to bring the lock box up to
    // date as well.
    slotViewportsSelectionChanged(m_pViewportButtons->checkedId());
}

void NGAnimExportDialog::SelectFormat(int format)
{
    using namespace ng_anim_export_dialog;
    if (format < kAvi || format > kMpeg)
        return;
    const QString name = QLatin1String(kFormatNames[format]);
    const int index = m_pAnimFormatComboBox->findText(name);
    // AVI is not in the list here: its page would show settings of a format
    // that cannot be chosen, so the list's own format stays.
    if (index < 0)
        return;
    m_pAnimFormatComboBox->setCurrentIndex(index);
    // Setting the index from code does not emit textActivated, so the page and the extension are
    // changed by this call.
    slotAnimationFormatChanged(name);
}

int NGAnimExportDialog::GetFormat() const
{
    return ng_anim_export_dialog::FormatOfName(m_pAnimFormatComboBox->currentText());
}

NGAnimExportDialog::FileSettings NGAnimExportDialog::GetFileSettings() const
{
    FileSettings s;
    s.fileName = ng_anim_export_dialog::FromQ(m_pFilenameEdit->text());
    s.frameRepetition = m_pFrameRepetitionSpinBox->value();
    s.width = m_pWidthSpinBox->value();
    s.height = m_pHeightSpinBox->value();
    return s;
}

NGAnimExportDialog::AviSettings NGAnimExportDialog::GetAviSettings() const
{
    AviSettings s;
    s.framesPerSecond = m_pAviFpsSpinBox->value();
    // 0 means that no depth button is checked.
    s.bitsPerPixel = m_pAvi8BppRadioBtn->isChecked()    ? 8
                     : m_pAvi16BppRadioBtn->isChecked() ? 16
                     : m_pAvi24BppRadioBtn->isChecked() ? 24
                                                        : 0;
    s.codec = m_aviCodec;
    return s;
}

NGAnimExportDialog::GifSettings NGAnimExportDialog::GetGifSettings() const
{
    GifSettings s;
    const int index = m_pGifTransColorModeCombo->currentIndex();
    // With nothing selected the index is -1, which gives mode 0, the same as "Off".
    s.transparencyMode = index >= 0 && index < 4 ? ng_anim_export_dialog::kModeOfIndex[index] : 0;
    s.loopCount = m_pGifNoLoopsSpinBox->value() - 1;
    s.loopForever = m_pGifLoopForeverCheckBox->isChecked();
    s.framesPerSecond = m_pGifFpsSpinBox->value();
    return s;
}

NGAnimExportDialog::MpegSettings NGAnimExportDialog::GetMpegSettings() const
{
    MpegSettings s;
    s.framesInGop = m_pMpegFramesInGopSpinBox->value();
    s.bitRate = m_pMpegTargetBitRateSpinBox->value();
    s.pFrameDistance = m_pMpegPFrameDistanceSpinBox->value();
    return s;
}

XJIntPair NGAnimExportDialog::GetSize() const
{
    return XJIntPair(m_pWidthSpinBox->value(), m_pHeightSpinBox->value());
}

bool NGAnimExportDialog::IsAllViews() const
{
    return m_pAllViewportsRadioBtn->isChecked();
}

// The closing slash is kept: "/a/x.gif" gives "/a/". A name without a folder gives an empty
// string.
XJString NGAnimExportDialog::GetDirectory() const
{
    const QString text = m_pFilenameEdit->text();
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    return ng_anim_export_dialog::FromQ(slash >= 0 ? text.left(slash + 1) : QString());
}

void NGAnimExportDialog::ApplySize(const XJIntPair& size)
{
    // A reference size is shown as it is, also with keep aspect ratio
    // checked: the height following the width at the ratio held until now
    // (1.0 in a reopened dialog) would propose a size nobody chose. The
    // ratio kept from here on is the reference's own.
    {
        const QSignalBlocker blockWidth(m_pWidthSpinBox);
        const QSignalBlocker blockHeight(m_pHeightSpinBox);
        m_pWidthSpinBox->setValue(size.first);
        m_pHeightSpinBox->setValue(size.second);
    }
    // Reads the fields back instead of using size, since they may have cut it to their range: a
    // reference of 0 by 0 is shown as 1 by 1 and gives the ratio 1.0. The ratio is height over
    // width, so 800 by 600 gives 0.75.
    const int w = m_pWidthSpinBox->value();
    m_dAspectRatio = w > 0 ? double(m_pHeightSpinBox->value()) / w : 1.0;
    UpdateResetButton();
}

// The button is on while a reset would change the size or the lock. It has to be worked out again
// after each change of the size, the lock or the reference.
void NGAnimExportDialog::UpdateResetButton()
{
    const XJIntPair reference = CurrentReferenceSize();
    m_pResetResolutionBtn->setEnabled(m_pLockSizeCheckBox->isChecked() ||
                                      m_pWidthSpinBox->value() != reference.first ||
                                      m_pHeightSpinBox->value() != reference.second);
}

void NGAnimExportDialog::slotWidthChanged(int width)
{
    if (m_pLockSizeCheckBox->isChecked())
        return;
    if (m_pKeepAspectRatioCheckBox->isChecked())
    {
        // Without the blocker the new height would call slotHeightChanged, which would set the
        // width in turn and could alter what the user is typing.
        const QSignalBlocker block(m_pHeightSpinBox);
        // Rounds to the nearest pixel: at 0.75 a width of 1001 gives 750.75, so 751. The ratio is
        // not taken again from the rounded height, so rounding errors do not add up while the
        // width is being changed.
        m_pHeightSpinBox->setValue(int(std::floor(width * m_dAspectRatio + 0.5)));
    }
    else if (width > 0)
        m_dAspectRatio = double(m_pHeightSpinBox->value()) / width;
    UpdateResetButton();
}

void NGAnimExportDialog::slotHeightChanged(int height)
{
    if (m_pLockSizeCheckBox->isChecked())
        return;
    if (m_pKeepAspectRatioCheckBox->isChecked())
    {
        // Guards the division below. At 0.75 a height of 300 gives a width of 400.
        if (m_dAspectRatio > 0.0)
        {
            const QSignalBlocker block(m_pWidthSpinBox);
            m_pWidthSpinBox->setValue(int(std::floor(height / m_dAspectRatio + 0.5)));
        }
    }
    else if (m_pWidthSpinBox->value() > 0)
        m_dAspectRatio = double(height) / m_pWidthSpinBox->value();
    UpdateResetButton();
}

// Nothing to do on a click: while the box is unchecked the size slots keep the ratio up to date,
// so the ratio to hold is already known when it is checked.
void NGAnimExportDialog::slotKeepAspectRatio() {}

// Only enables or disables the fields; the size in them stays.
void NGAnimExportDialog::slotLockSize(bool on)
{
    m_pKeepAspectRatioCheckBox->setEnabled(!on);
    m_pWidthSpinBox->setEnabled(!on);
    m_pHeightSpinBox->setEnabled(!on);
}

void NGAnimExportDialog::slotResetResolution()
{
    // The lock has to go before the button is worked out again, as a locked size alone keeps it
    // enabled.
    m_pLockSizeCheckBox->setChecked(false);
    m_pKeepAspectRatioCheckBox->setChecked(false);
    ApplySize(CurrentReferenceSize());
    UpdateResetButton();
}

// The count keeps its value while disabled, so GetGifSettings returns it along with loopForever,
// and it is back when the box is unchecked.
void NGAnimExportDialog::slotToogleLoopGifForever(bool on)
{
    m_pGifNoLoopsSpinBox->setEnabled(!on);
}

// Ignores the button's id and reads the radio buttons instead, so it can also be called from code.
// A locked size stays when the user changes between active and all viewports.
void NGAnimExportDialog::slotViewportsSelectionChanged(int)
{
    m_pLockSizeCheckBox->setEnabled(m_pAllViewportsRadioBtn->isEnabled());
    if (!m_pLockSizeCheckBox->isChecked())
        ApplySize(CurrentReferenceSize());
    UpdateResetButton();
}

// Gives the file name the extension of the chosen format, replacing only what follows the last
// dot: for MPEG "a.b.gif" becomes "a.b.mpeg", and "movie" becomes "movie.mpeg".
void NGAnimExportDialog::UpdateExtension()
{
    using namespace ng_anim_export_dialog;
    const int format = GetFormat();
    if (format == kNone)
        return;
    const QString text = m_pFilenameEdit->text();
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    // The dot is looked for in the name alone, so that a folder such as "v1.2" is not cut.
    QString file = text.mid(slash + 1);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        file = file.left(dot);
    // No name yet: an extension alone names nothing.
    if (file.isEmpty())
        return;
    // The bare name makes SetFileName keep the folder. The change of text leads back to
    // SyncFormatToExtension, which finds the format already right and stops.
    SetFileName(FromQ(file + QLatin1Char('.') + QLatin1String(kExtensions[format])));
}

// The other direction: the extension typed chooses the format. It returns true only if the format
// changed; a missing or unknown extension leaves it alone.
bool NGAnimExportDialog::SyncFormatToExtension()
{
    const QString file = QFileInfo(m_pFilenameEdit->text()).fileName();
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // Lower case lets "CLIP.MPG" choose MPEG too; UpdateExtension then rewrites the name to
    // "CLIP.mpeg".
    const QString extension = file.mid(dot + 1).toLower();
    int format = kNone;
    if (extension == QLatin1String("avi"))
        format = kAvi;
    else if (extension == QLatin1String("gif"))
        format = kGif;
    else if (extension == QLatin1String("mpg") || extension == QLatin1String("mpeg"))
        format = kMpeg;
    // This test ends the exchange between name and format.
    if (format == kNone || format == GetFormat())
        return false;
    // A format the list does not hold (AVI here) changes nothing.
    if (m_pAnimFormatComboBox->findText(
            QLatin1String(ng_anim_export_dialog::kFormatNames[format])) < 0)
        return false;
    SelectFormat(format);
    return true;
}

void NGAnimExportDialog::slotFilenameChanged(const QString& text)
{
    // May change the text again and so run this slot a second time from within; the name part is
    // never emptied by that, so the test of text below still holds.
    SyncFormatToExtension();
    m_pOkBtn->setEnabled(!text.isEmpty());
}

void NGAnimExportDialog::slotAnimationFormatChanged(const QString& name)
{
    switch (ng_anim_export_dialog::FormatOfName(name))
    {
    case kAvi:
        m_pAnimTypeWidgetStack->setCurrentWidget(m_pAviSettingsPage);
        break;
    case kGif:
        m_pAnimTypeWidgetStack->setCurrentWidget(m_pGifSettingsPage);
        break;
    case kMpeg:
        m_pAnimTypeWidgetStack->setCurrentWidget(m_pMpegSettingsPage);
        break;
    default:
        break;
    }
    // Works from the combo box, not from name, so the box must already show the new format when
    // this slot is called.
    UpdateExtension();
}

void NGAnimExportDialog::slotBrowseBtn()
{
    const int format = GetFormat();
    const QString filter = format == kGif    ? tr("Animated GIF Files (*.gif)")
                           : format == kMpeg ? tr("MPEG Files (*.mpg)")
                                             : tr("AVI Files (*.avi)");
    // The question whether to replace a file comes at OK, about the name
    // in the field, whose extension follows the format.
    QString name =
        QFileDialog::getSaveFileName(this, tr("Specify filename"), m_pFilenameEdit->text(), filter,
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return;
    // The rest of the dialog splits paths at "/" only.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Setting the text may switch the format through slotFilenameChanged. If it did, the extension
    // has been dealt with; if not, a name such as "clip" or "clip.xyz" still needs the extension
    // of the present format.
    const int before = GetFormat();
    m_pFilenameEdit->setText(name);
    if (GetFormat() == before)
        UpdateExtension();
}

// Each refusal returns with the dialog still open and nothing stored, so the user can choose
// another name. The settings are remembered only after both checks are passed.
void NGAnimExportDialog::slotOkBtn()
{
    const QString file = m_pFilenameEdit->text();
    if (NGRefuseFileInUse(this, XJString(file.toLocal8Bit().constData())))
        return;
    if (QFileInfo::exists(file))
    {
        const QString text =
            tr("A file named '%1' already exists.\n").arg(file) +
            tr("If you continue it will be overwritten. Are you sure you want to do this?");
        // No is the default button, and closing the question counts as No, so a file is replaced
        // only after an explicit Yes.
        if (QMessageBox::warning(this, tr("Animation Export Warning"), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    StoreSettings();
    accept();
}

void NGAnimExportDialog::slotCancelBtn()
{
    reject();
}

void NGAnimExportDialog::slotSetDefaultBtn()
{
    // The record must be reset first, as ShowSettings reads the widgets' values from it.
    ResetSettings();
    ShowSettings();
}

void NGAnimExportDialog::slotSelectCodecBtn() {}

void NGAnimExportDialog::slotHelp()
{
    NGShowDialogHelp(this);
}

// Builds the help for this dialog as a tree, one branch for each group of the form. Titles are
// mostly read from the widgets, so the help uses the same, translated words as the form; a label
// changed there changes here as well.
int NGAnimExportDialog::GetDocInfo(NGDocInfo& info)
{
    info.SetKey(XJString("animationexportdlg"));
    info.SetTitle(tr("Animation Export Dialog:"));
    info.SetDescription(
        tr("This dialog allows the user to export current animation. The dialog will only show "
           "the settings for the currently selected animation type. All types are shown here for "
           "reference."));
    info.SetObject(this);
    NGDocInfo file(m_pFilenameGroup->title(), QString());
    file.AddChild(m_pFilenameGroup->title(), tr("Name of the file to be exported."));
    info.AddChild(file);
    NGDocInfo format(m_pAnimFormatGroupBox->title(), QString());
    // The format names are fixed strings like the entries of the combo box, not translated.
    format.AddChild(QStringLiteral("AVI"),
                    tr("AVI export file format. (Only supported on Windows)"));
    format.AddChild(QStringLiteral("GIF"), tr("GIF export file format."));
    format.AddChild(QStringLiteral("MPEG"), tr("MPEG export file format."));
    info.AddChild(format);
    NGDocInfo avi(m_pAviSettingsGroup->title(), QString());
    avi.AddChild(m_pAviFpsLabel->text(), tr("Frames per seconds."));
    avi.AddChild(m_pAviBitsPerPixelGroup->title(), tr("8, 16 or 24 bits per pixel."));
    info.AddChild(avi);
    NGDocInfo mpeg(m_pMpegSettingsGroup->title(), QString());
    mpeg.AddChild(m_pMpegFramesInGopLabel->text(), tr("Number of frames in GOP."));
    mpeg.AddChild(m_pMpegTargetBitRateLabel->text(), tr("Target bit rate (bits per second)."));
    mpeg.AddChild(m_pMpegPFrameDistanceLabel->text(), tr("P-frame distance."));
    info.AddChild(mpeg);
    NGDocInfo gif(m_pGifSettingsGroup->title(), QString());
    gif.AddChild(m_pGifTransColorModeLabel->text(), tr("Transparency color."));
    gif.AddChild(m_pGifFpsLabel->text(), tr("Frames per seconds."));
    gif.AddChild(m_pGifNoLoopsLabel->text(), tr("How many times the animation shall be played."));
    gif.AddChild(m_pGifLoopForeverCheckBox->text(),
                 tr("Loop forever. This will override \"Loop # times\" above."));
    info.AddChild(gif);
    NGDocInfo views(m_pViewportBtnBox->title(), QString());
    views.AddChild(m_pActiveViewportRadioBtn->text(), tr("Export active viewport."));
    views.AddChild(m_pAllViewportsRadioBtn->text(), tr("Export all visible viewports."));
    info.AddChild(views);
    NGDocInfo resolution(m_pResolutionSettingsGroup->title(), QString());
    resolution.AddChild(m_pFrameRepetitionLabel->text(),
                        tr("How many times each frame should be repeated before continuing to "
                           "the next one. This will cause the animation to look like it's "
                           "running slower."));
    resolution.AddChild(m_pWidthLabel->text(), tr("The width of the animation, in pixels."));
    resolution.AddChild(m_pHeightLabel->text(), tr("The height of the animation, in pixels."));
    resolution.AddChild(m_pKeepAspectRatioCheckBox->text(),
                        tr("Keep aspect ratio when changing the animation size."));
    resolution.AddChild(m_pLockSizeCheckBox->text(),
                        tr("Lock size to the current one. This may be useful if going form "
                           "\"Active view\" to \"All views\" and want to keep the original size "
                           "without manually reentering it."));
    resolution.AddChild(m_pResetResolutionBtn->text(),
                        tr("Reset to initial resolution based on if all views are to be "
                           "exported or not."));
    info.AddChild(resolution);
    // Written out here, while the other branches take their title from a group box.
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pOkBtn->text(), tr("Export based on the given settings."));
    buttons.AddChild(m_pCancelBtn->text(), tr("Close dialog."));
    info.AddChild(buttons);
    return 1;
}
