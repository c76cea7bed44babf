/*
 * Gathers title, name, description and picture options for a capture and sends them to the
 * reporter through the export module. Init has to follow construction: it restores the stored
 * choices, disables the types the active view cannot give and loads the form. View image and plot
 * share one set of size and colour widgets, so a change of type reloads them from separate
 * settings. slotAdd sends the capture, stores the choices, raises the run's capture count and
 * closes.
 */
#include "NGCaptureDialog.h"

#include "NGCMExport.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGImageExporter.h"
#include "NGInfoBoxMacros.h"
#include "NGMainWindowStartup.h"
#include "NGSettings.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJQColorWell.h"
#include "XJQReporterClientInterface.h"
#include "XJReporterTables.h"

#include "XJOBackground.h"
#include "XJODrawSettings.h"
#include "XJOInfoBox.h"
#include "XJONavigationCube.h"
#include "XJOPlot.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace ng_capture_dialog
{
// One count for the whole program run.
int g_captures = 0;

// Puts the settings of this dialog in one group: Key("Type") gives CaptureToReporter/Type.
XJString Key(const char* name)
{
    return XJString("CaptureToReporter/") + name;
}

// Free functions have no tr(), so the context is named here; it must stay the one the dialog's
// texts are translated under.
QString Tr(const char* text)
{
    return QCoreApplication::translate("NGCaptureDialog", text);
}

// Goes through the local 8-bit encoding, and texts coming back are read with fromLocal8Bit. Both
// sides must change together, and characters which that encoding lacks do not survive.
XJString ToXJ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}

XJColor WellColour(const XJQColorWell* well)
{
    unsigned char c[3] = {0, 0, 0};
    well->GetColor(c);
    return XJColor(c[0], c[1], c[2]);
}

void SetWell(XJQColorWell* well, const XJColor& colour)
{
    const unsigned char c[3] = {colour.r, colour.g, colour.b};
    well->SetColor(c);
}

void SetWell(XJQColorWell* well, unsigned char r, unsigned char g, unsigned char b)
{
    const unsigned char c[3] = {r, g, b};
    well->SetColor(c);
}

void StoreWell(NGSettings* settings, const char* name, const XJQColorWell* well)
{
    unsigned char c[3] = {0, 0, 0};
    well->GetColor(c);
    settings->WriteColor(Key(name), c[0], c[1], c[2]);
}

// A text that is not a number counts as 0.
int ToInt(const QString& text)
{
    bool ok = false;
    // A decimal such as "12.5" or a value beyond the range of int fails as well and so counts as
    // 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as an empty one is found at every
// position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace ng_capture_dialog

// The separator is translated once and kept, because UpdateSituationList builds the entries with
// it and slotAdd cuts them at it; both need the very same text.
NGCaptureDialog::NGCaptureDialog(QWidget* parent, const char* name, bool modal,
                                 Qt::WindowFlags flags)
    : NGCaptureDialog_base(parent, name, modal, flags), m_iMode(kModeView),
      m_titleSeparator(ng_capture_dialog::ToXJ(ng_capture_dialog::Tr(" (Title: ")))
{
    // Set before toggled is connected, so slotRatioToggled does not run for it.
    m_pRatioCheckBox->setChecked(true);
    connect(m_pAddBtn, &QPushButton::clicked, this, &NGCaptureDialog::slotAdd);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &QDialog::close);
    // idClicked comes from clicks and not from setChecked, so code that checks a radio button
    // itself has to call slotUpdateGUI afterwards, as Init does.
    connect(m_pCaptureTypeGroup, &QButtonGroup::idClicked, this,
            [this](int) { slotTypeToggled(); });
    connect(m_pGetInfoBtn, &QPushButton::clicked, this, &NGCaptureDialog::slotGetInfoBoxText);
    connect(m_pGetModelSummary, &QPushButton::clicked, this, &NGCaptureDialog::slotGetModelSummary);
    connect(m_pClearDescription, &QPushButton::clicked, this,
            &NGCaptureDialog::slotClearDescription);
    connect(m_pResetBtn, &QPushButton::clicked, this, &NGCaptureDialog::slotResetSettings);
    connect(m_pRatioCheckBox, &QCheckBox::toggled, this, &NGCaptureDialog::slotRatioToggled);
    connect(m_pWidthEdit, &QLineEdit::textChanged, this, &NGCaptureDialog::slotWidthChanged);
    connect(m_pExpandMacros, &QCheckBox::toggled, this, [this](bool) { slotExpandMacros(); });
    // Passes false so that sizes and colours already typed survive this click.
    connect(m_pCaptureModeGroup, &QButtonGroup::idClicked, this,
            [this](int) { slotUpdateGUI(false); });
}

NGCaptureDialog::~NGCaptureDialog() = default;

int NGCaptureDialog::GetCaptureCount()
{
    return ng_capture_dialog::g_captures;
}

// Escaping comes before the line breaks are turned into tags; the other way round the inserted
// tags would be escaped too.
XJString NGCaptureDialog::DescriptionForSending(const XJString& description)
{
    XJString escaped(description);
    NGEscapeHTML(escaped);
    std::string text(~escaped);
    ng_capture_dialog::ReplaceAll(text, "\n", "<br>");
    return XJString(text.c_str());
}

// Reads m_iMode, so the mode must be set before this call.
void NGCaptureDialog::Init(const XJString& title, const XJString& name)
{
    using namespace ng_capture_dialog;
    m_pTitleEdit->setText(QString::fromLocal8Bit(~title));
    QString fullName = QString::fromLocal8Bit(~name);
    // The first capture of a run keeps the bare name. After one capture "View" becomes "View1",
    // after two "View2".
    if (g_captures > 0)
        fullName += QString::number(g_captures);
    m_pNameEdit->setText(fullName);
    NGSettings* settings = NGGetSettings();
    int type = 0;
    if (settings)
        settings->ReadInt(Key("Type"), type);
    XJString description;
    // A stored description wins over the model summary. It was stored with its macros, so it can
    // be expanded for whatever view is active now.
    if (settings && settings->ReadString(Key("Description"), description))
        m_pDescEdit->setPlainText(QString::fromLocal8Bit(~description));
    else
        slotGetModelSummary();
    if (XJView* view = NGGetActiveView())
    {
        // The static_cast relies on the active view being an NGView; the case behind it may still
        // be missing.
        NGViewCase* viewCase = dynamic_cast<NGViewCase*>(static_cast<NGView*>(view)->GetViewCase());
        // Plots without a database leave nothing to show as image or 3D model, so type 2, the
        // plot, is forced. A view without plots loses that type instead, and a stored 2 falls back
        // to 0. With plots and a database the three types stay open.
        if (view->GetNumPlots() > 0 && (!viewCase || !viewCase->GetDatabase()))
        {
            m_pImageRadio->setEnabled(false);
            m_p3DRadio->setEnabled(false);
            type = 2;
        }
        else if (view->GetNumPlots() < 1)
        {
            m_pPlotRadio->setEnabled(false);
            if (type == 2)
                type = 0;
        }
    }
    // The type and the show options matter only for a view; the other modes fix what is captured.
    m_pCaptureTypeBox->setVisible(m_iMode == kModeView);
    m_pShowGrp->setVisible(m_iMode == kModeView);
    if (m_iMode == kModePlotTable || m_iMode == kModeInfoTable)
    {
        m_pSizeGrp->setVisible(false);
        m_pColorGrp->setVisible(false);
    }
    // The stored id may belong to no button, for instance -1, which checkedId gives when nothing
    // was checked; the form's own choice then stands.
    if (QAbstractButton* button = m_pCaptureTypeGroup->button(type))
        button->setChecked(true);
    m_pNewSitRadio->setChecked(true);
    slotUpdateGUI(true);
    m_pTitleEdit->setFocus();
    m_pTitleEdit->selectAll();
}

// In view mode a plot capture is also assumed when Init has disabled the two other types, whatever
// radio button is checked. The two table modes give false.
bool NGCaptureDialog::IsPlotCapture() const
{
    if (m_iMode == kModePlotImage)
        return true;
    return m_iMode == kModeView &&
           ((!m_pImageRadio->isEnabled() && !m_p3DRadio->isEnabled()) || m_pPlotRadio->isChecked());
}

// With reload the size and colour widgets are filled again from settings or view; without it their
// contents stay. The situation list comes last because it may overrule the radio button and
// enabled states set at the top.
void NGCaptureDialog::slotUpdateGUI(bool reload)
{
    const bool newSituation = m_pNewSitRadio->isChecked();
    m_pInfoGrp->setEnabled(newSituation);
    m_pSituationComboBox->setEnabled(!newSituation);
    const bool model = m_p3DRadio->isChecked();
    m_pSizeGrp->setEnabled(!model);
    m_pColorGrp->setEnabled(!model);
    m_pResetBtn->setEnabled(!model);
    m_pShowGrp->setEnabled(m_pImageRadio->isChecked());
    if (m_iMode == kModeView || m_iMode == kModePlotImage)
    {
        if (IsPlotCapture())
        {
            if (reload)
            {
                // In kModePlotImage this branch is taken whichever type is checked, so a stored 3D
                // type may just have disabled the groups that the plot image needs.
                m_pSizeGrp->setEnabled(true);
                m_pColorGrp->setEnabled(true);
                LoadPlotSettings(true);
            }
        }
        else if (reload && m_pImageRadio->isChecked())
        {
            m_pSizeGrp->setEnabled(true);
            m_pColorGrp->setEnabled(true);
            LoadViewSettings(true);
        }
    }
    UpdateSituationList();
}

void NGCaptureDialog::UpdateSituationList()
{
    using namespace ng_capture_dialog;
    XJQReporterClientInterface* client = NGGetReporterClient();
    XJStringArray names, titles;
    // Asked without a progress object: the builder is never started here.
    const bool received =
        client && client->RequestSituationList(names, titles, nullptr) && names.GetNumItems() > 0;
    if (received)
    {
        m_pSituationComboBox->clear();
        // The name "S1" with the title "Wing" gives S1 (Title: Wing) when the separator is
        // untranslated. The three texts are filled in by one arg call, so a percent sign with a
        // digit inside a name is not taken for a placeholder.
        for (int i = 0; i < names.GetNumItems(); ++i)
            m_pSituationComboBox->addItem(Tr("%1%2%3)").arg(
                QString::fromLocal8Bit(~names[i]), QString::fromLocal8Bit(~m_titleSeparator),
                QString::fromLocal8Bit(~titles[i])));
    }
    // Replacing needs a received list, view mode and neither image nor plot checked, which leaves
    // the 3D model.
    const bool offer = received && m_iMode == kModeView && !m_pImageRadio->isChecked() &&
                       !m_pPlotRadio->isChecked();
    m_pReplaceSitRadio->setEnabled(offer);
    m_pSituationComboBox->setEnabled(offer && m_pReplaceSitRadio->isChecked());
    // A replace choice made earlier must not outlive the offer. The info group is enabled by hand
    // because setChecked does not bring slotUpdateGUI back.
    if (!offer)
    {
        m_pNewSitRadio->setChecked(true);
        m_pInfoGrp->setEnabled(true);
    }
}

// The stored values count only as a complete set: if a single key cannot be read, the chain stops
// and the whole form is taken from the view. With useStored false the stored set is passed over as
// well, which is how a reset works.
void NGCaptureDialog::LoadViewSettings(bool useStored)
{
    using namespace ng_capture_dialog;
    NGSettings* settings = NGGetSettings();
    int height = 0, width = 0;
    unsigned char bg[3] = {0, 0, 0}, mesh[3] = {0, 0, 0};
    bool ratio = true, legend = false, cube = false, info = false;
    const bool all = settings && settings->ReadInt(Key("Height"), height) &&
                     settings->ReadInt(Key("Width"), width) &&
                     settings->ReadColor(Key("BGColor"), bg[0], bg[1], bg[2]) &&
                     settings->ReadColor(Key("Color"), mesh[0], mesh[1], mesh[2]) &&
                     settings->ReadBool(Key("AspectRatio"), ratio) &&
                     settings->ReadBool(Key("ShowLegend"), legend) &&
                     settings->ReadBool(Key("ShowNavCube"), cube) &&
                     settings->ReadBool(Key("ShowInfo"), info);
    if (useStored && all)
    {
        m_pRatioCheckBox->setChecked(ratio);
        m_pWidthEdit->setText(QString("%1").arg(width));
        // Has to follow the width: with the ratio on, setting the width makes slotWidthChanged
        // write a computed height, which the stored one then replaces.
        m_pHeightEdit->setText(QString("%1").arg(height));
        m_pBGColorWell->SetColor(bg);
        m_pMeshColorWell->SetColor(mesh);
        m_pLegendCheckBox->setChecked(legend);
        m_pNavCubeCheckBox->setChecked(cube);
        m_pInfoCheckBox->setChecked(info);
    }
    else
        SetDefaultsFromView();
    m_pMeshColorLbl->setText(Tr("Mesh:"));
}

// Without an active view the widgets keep what they show.
void NGCaptureDialog::SetDefaultsFromView()
{
    using namespace ng_capture_dialog;
    XJView* view = NGGetActiveView();
    if (!view)
        return;
    // Starts as the size of the active viewport. If there is a main window and the number of
    // viewport views is not 1, the exporter gets the chance to set another size.
    XJIntPair size(view->GetViewportSize()[0], view->GetViewportSize()[1]);
    XJView* compact[4] = {nullptr, nullptr, nullptr, nullptr};
    XJView* bySlot[4] = {nullptr, nullptr, nullptr, nullptr};
    if (NGGetMainWindow() && NGGetViewportViews(compact, bySlot) != 1)
        NGImageExporter::GetImageSize(true, size);
    m_pRatioCheckBox->setChecked(true);
    m_pWidthEdit->setText(QString("%1").arg(size.first));
    m_pHeightEdit->setText(QString("%1").arg(size.second));
    SetWell(m_pBGColorWell, view->GetBackground().GetTopLeftColor());
    SetWell(m_pMeshColorWell, view->GetDrawSettings().GetMeshColor());
    m_pNavCubeCheckBox->setChecked(view->GetNavigationCube().IsEnabled());
    m_pLegendCheckBox->setChecked(view->GetViewSettings().GetShowLegend());
    m_pInfoCheckBox->setChecked(view->GetInfoBox().GetShow());
}

// Uses keys of its own, starting with Plot, so plot and image sizes do not overwrite each other.
// The mesh colour well holds the text and grid colour here, and its label is changed to match.
// Without an active view nothing is loaded, not even a stored set.
void NGCaptureDialog::LoadPlotSettings(bool useStored)
{
    using namespace ng_capture_dialog;
    XJView* view = NGGetActiveView();
    if (!view)
        return;
    NGSettings* settings = NGGetSettings();
    int height = 0, width = 0;
    unsigned char bg[3] = {0, 0, 0}, text[3] = {0, 0, 0};
    bool ratio = true;
    const bool all = settings && settings->ReadInt(Key("PlotHeight"), height) &&
                     settings->ReadInt(Key("PlotWidth"), width) &&
                     settings->ReadColor(Key("PlotBGColor"), bg[0], bg[1], bg[2]) &&
                     settings->ReadColor(Key("PlotTextColor"), text[0], text[1], text[2]) &&
                     settings->ReadBool(Key("PlotAspectRatio"), ratio);
    if (useStored && all)
    {
        m_pRatioCheckBox->setChecked(ratio);
        m_pWidthEdit->setText(QString("%1").arg(width));
        m_pHeightEdit->setText(QString("%1").arg(height));
        m_pBGColorWell->SetColor(bg);
        m_pMeshColorWell->SetColor(text);
    }
    else
    {
        // The colours come from the first plot; without one they are black on white.
        if (view->GetNumPlots() > 0 && view->GetPlot(0))
        {
            SetWell(m_pBGColorWell, view->GetPlot(0)->GetBackgroundColor());
            SetWell(m_pMeshColorWell, view->GetPlot(0)->GetTextColor());
        }
        else
        {
            SetWell(m_pBGColorWell, 255, 255, 255);
            SetWell(m_pMeshColorWell, 0, 0, 0);
        }
        m_pWidthEdit->setText(QString("%1").arg(view->GetViewportSize()[0]));
        m_pHeightEdit->setText(QString("%1").arg(view->GetViewportSize()[1]));
        // If the box was off, this toggles it, and slotRatioToggled then replaces the height just
        // written with the one computed from the width.
        m_pRatioCheckBox->setChecked(true);
    }
    m_pMeshColorLbl->setText(Tr("Text and grid:"));
}

// While the ratio is kept the height follows the width and is locked. A width of 1000 at a ratio
// of 1.5 gives 666, as the fraction is cut off. A text that is no number, or a ratio of 0 or less,
// gives height 0.
void NGCaptureDialog::slotWidthChanged(const QString& text)
{
    XJView* view = NGGetActiveView();
    if (!view || !m_pRatioCheckBox->isChecked())
        return;
    m_pHeightEdit->setEnabled(false);
    m_pHeightLbl->setEnabled(false);
    const float ratio = view->GetAspectRatio();
    const int width = ng_capture_dialog::ToInt(text);
    const int height = ratio > 0.0f ? int(float(width) / ratio) : 0;
    m_pHeightEdit->setText(QString("%1").arg(height));
}

// Switching on recomputes the height from the present width at once; switching off keeps the
// number and only unlocks the field.
void NGCaptureDialog::slotRatioToggled(bool on)
{
    if (on)
        slotWidthChanged(m_pWidthEdit->text());
    else
    {
        m_pHeightEdit->setEnabled(true);
        m_pHeightLbl->setEnabled(true);
    }
}

// Puts in the macro and not its present value, so the text stays valid for other views.
void NGCaptureDialog::slotGetInfoBoxText()
{
    m_pDescEdit->clear();
    m_pDescEdit->append("$(INFO_BOX_CONTENT)");
}

void NGCaptureDialog::slotClearDescription()
{
    m_pDescEdit->clear();
}

// Writes macros for the values, so the stored summary describes the model active at the next
// capture and not this one. Only the captions are translated; the macro names must stay as they
// are.
void NGCaptureDialog::slotGetModelSummary()
{
    using ng_capture_dialog::Tr;
    m_pDescEdit->clear();
    m_pDescEdit->append(Tr("Title:") + " $(DATABASE_TITLE)");
    m_pDescEdit->append(Tr("Description:") + " $(DATABASE_DESCRIPTION)");
    m_pDescEdit->append(Tr("Path:") + " $(DATABASE_PATH)");
    m_pDescEdit->append("\n");
    m_pDescEdit->append(Tr("Time step:") + " $(FRAME_TIMESTEP)");
    m_pDescEdit->append(Tr("Num. elements:") + " $(FRAME_NUM_ELEMENTS)");
    m_pDescEdit->append(Tr("Scalar result:") + " $(SCALAR_RESULT_NAME) [$(SCALAR_RESULT_UNIT)] " +
                        Tr("Min:") + " $(SCALAR_RESULT_MIN) " + Tr("Max:") +
                        " $(SCALAR_RESULT_MAX)");
}

// Switches the description between the text as written and a preview with the macros filled in.
// The edit and its buttons are disabled during the preview, because switching back restores the
// saved text and changes made meanwhile would be lost.
void NGCaptureDialog::slotExpandMacros()
{
    const bool expand = m_pExpandMacros->isChecked();
    // The casts give the list one element type, which the loop needs to deduce it from differing
    // widget classes.
    for (QWidget* w :
         {static_cast<QWidget*>(m_pDescEdit), static_cast<QWidget*>(m_pGetInfoBtn),
          static_cast<QWidget*>(m_pGetModelSummary), static_cast<QWidget*>(m_pClearDescription)})
        w->setEnabled(!expand);
    if (expand)
    {
        // Must be saved before the preview overwrites the edit. It is saved even without an active
        // view, since slotAdd reads it whenever the box is checked.
        m_savedDescription = m_pDescEdit->toPlainText();
        if (NGGetActiveView())
        {
            XJReporterMacroTable macros;
            NGFillInfoBoxMacros(macros);
            XJString text(m_savedDescription.toLocal8Bit().constData());
            XJReporterEscapeHTML(macros, text);
            m_pDescEdit->setPlainText(QString::fromLocal8Bit(~text));
        }
    }
    else
        m_pDescEdit->setPlainText(m_savedDescription);
}

// Changes only the form; the stored settings stay as they are until a capture is added.
void NGCaptureDialog::slotResetSettings()
{
    XJView* view = NGGetActiveView();
    if (!view)
        return;
    if (view->GetNumPlots() > 0 && m_pPlotRadio->isChecked())
    {
        LoadPlotSettings(false);
        if (m_pImageRadio->isEnabled() || m_p3DRadio->isEnabled())
            SetDefaultsFromView();
    }
    else
        LoadViewSettings(false);
}

// The types share their size and colour widgets, so the values of the new type are loaded over
// those of the previous one.
void NGCaptureDialog::slotTypeToggled()
{
    slotUpdateGUI(true);
}

void NGCaptureDialog::slotAdd()
{
    using namespace ng_capture_dialog;
    const XJString title = ToXJ(m_pTitleEdit->text());
    const XJString name = ToXJ(m_pNameEdit->text());
    // During the preview the edit holds expanded text, so the saved one is sent and stored, with
    // its macros.
    const QString written =
        m_pExpandMacros->isChecked() ? m_savedDescription : m_pDescEdit->toPlainText();
    const XJString description = DescriptionForSending(ToXJ(written));
    NGReporterImageOptions o;
    o.hasSize = true;
    o.width = ToInt(m_pWidthEdit->text());
    o.height = ToInt(m_pHeightEdit->text());
    o.navigationCube = m_pNavCubeCheckBox->isChecked();
    o.legend = m_pLegendCheckBox->isChecked();
    o.infoBox = m_pInfoCheckBox->isChecked();
    o.background = WellColour(m_pBGColorWell);
    // For a plot this well holds the text and grid colour, so o.mesh carries that colour then.
    o.mesh = WellColour(m_pMeshColorWell);
    if (XJView* view = NGGetActiveView())
        o.text = view->GetDrawSettings().GetTextColor();
    const bool newSituation = m_pNewSitRadio->isChecked();
    const bool plotCapture = IsPlotCapture();
    // False for a 3D model, which has no size or colours; only the type and the description are
    // then stored below.
    const bool imageCapture = m_iMode == kModeView && !plotCapture && m_pImageRadio->isChecked();

    NGCommandHandler* handler = NGGetCommandHandler();
    if (handler)
    {
        // The mode is tested before plotCapture because that flag is also true in kModePlotImage,
        // which has an operation of its own.
        NGCMExport& exporter = handler->GetExportModule();
        // The operations take title, description and name, in this order.
        if (m_iMode == kModePlotImage)
            exporter.RepAddplot(title, description, name, o);
        else if (m_iMode == kModePlotTable)
            exporter.RepAddplottable(title, description, name);
        else if (m_iMode == kModeInfoTable)
            exporter.RepAddtable(title, description, name);
        else if (plotCapture)
            exporter.RepAddviewplot(title, description, name, o);
        else
        {
            // The situation replaced is the entry's name, before its title.
            std::string entry(~ToXJ(m_pSituationComboBox->currentText()));
            // "S1 (Title: Wing)" is cut at position 2 and leaves "S1". The first separator counts,
            // and an entry without one is used whole.
            const size_t cut = entry.find(~m_titleSeparator);
            const XJString situation(entry.substr(0, cut).c_str());
            if (m_pImageRadio->isChecked())
                newSituation ? exporter.RepAddimage(title, description, name, o)
                             : exporter.RepUpdateimage(situation, o);
            else
                newSituation ? exporter.RepAdd3d(title, description, name)
                             : exporter.RepUpdate3d(situation, true);
        }
    }
    // Runs without a command handler too, so the choices are kept even if nothing was sent. Each
    // kind writes the key set its loader reads; a key left out here would make that loader ignore
    // the whole set.
    if (NGSettings* settings = NGGetSettings())
    {
        if (imageCapture)
        {
            settings->WriteInt(Key("Height"), o.height);
            settings->WriteInt(Key("Width"), o.width);
            StoreWell(settings, "BGColor", m_pBGColorWell);
            StoreWell(settings, "Color", m_pMeshColorWell);
            settings->WriteBool(Key("AspectRatio"), m_pRatioCheckBox->isChecked());
            settings->WriteBool(Key("ShowLegend"), o.legend);
            settings->WriteBool(Key("ShowInfo"), o.infoBox);
            settings->WriteBool(Key("ShowNavCube"), o.navigationCube);
        }
        else if (plotCapture)
        {
            settings->WriteInt(Key("PlotHeight"), o.height);
            settings->WriteInt(Key("PlotWidth"), o.width);
            StoreWell(settings, "PlotBGColor", m_pBGColorWell);
            StoreWell(settings, "PlotTextColor", m_pMeshColorWell);
            settings->WriteBool(Key("PlotAspectRatio"), m_pRatioCheckBox->isChecked());
        }
        settings->WriteInt(Key("Type"), m_pCaptureTypeGroup->checkedId());
        // As written: macros and line breaks kept.
        settings->WriteString(Key("Description"), ToXJ(written));
    }
    // The next Init appends this count to the name, which keeps the proposed names of one run
    // apart.
    ++g_captures;
    // Ends the dialog the same way as the cancel button, so the dialog result does not tell the
    // two apart; the capture count does.
    close();
}
