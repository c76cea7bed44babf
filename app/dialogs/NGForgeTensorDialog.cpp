/*
 * Lists the tensor results of the active case and loads the chosen one into that case's tensor
 * overlay. Fill() copies the overlay's settings into the widgets and records the result id of each
 * row in m_tensors. Changes in the widgets stay there until slotApply() turns the selected row
 * back into an id, empties the overlay, writes the settings and adds one entry per model. Closing
 * the dialog empties the overlay again. m_shownCase tells whether rows and settings still belong
 * to the active case.
 */
#include "NGForgeTensorDialog.h"

#include "NGDocInfo.h"
#include "NGForgeReader.h"
#include "NGForgeTensorList.h"
#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOGlobals.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJQIconMaps.h"

#include <QColorDialog>
#include <QDoubleValidator>
#include <QEvent>

#include <climits>
#include <memory>

namespace ng_forge_tensor_dialog
{
// Fits QColorDialog::getColor(), which has a further defaulted parameter, to the three-parameter
// chooser type.
QColor PickColor(const QColor& initial, QWidget* parent, const QString& title)
{
    return QColorDialog::getColor(initial, parent, title);
}

NGForgeTensorDialog::ColorChooser g_chooser = nullptr;

void RedrawViews()
{
    if (XJViewManager* views = XJAPIGetViewManager())
        views->RedrawAllViews(false);
}

// Null entries are skipped. Null is returned when no entry has the id, which Fill() takes as a
// result without a parent.
const XJDataResultInfo* FindInfo(const XJDataResultInfoINPArray& infos, int id)
{
    for (int i = 0; i < infos.GetNumItems(); ++i)
        if (infos[i] && infos[i]->m_iID == id)
            return infos[i];
    return nullptr;
}
} // namespace ng_forge_tensor_dialog

void NGForgeTensorDialog::SetColorChooser(ColorChooser chooser)
{
    ng_forge_tensor_dialog::g_chooser = chooser;
}

NGForgeTensorDialog::NGForgeTensorDialog(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : NGForgeTensorDialog_base(parent, name, modal, flags)
{
    QDoubleValidator* validator = new QDoubleValidator(this);
    validator->setBottom(0.0);
    m_pEditScalingFactor->setValidator(validator);
    // A skip value below 1 cannot be entered.
    m_pSpinSkipBy->setRange(1, INT_MAX);
    connect(m_pBtnApply, &QPushButton::clicked, this, &NGForgeTensorDialog::slotApply);
    connect(m_pBtnClose, &QPushButton::clicked, this, &NGForgeTensorDialog::slotClose);
    connect(m_pBtnClear, &QPushButton::clicked, this, &NGForgeTensorDialog::slotClear);
    connect(m_pBtnColor, &QPushButton::clicked, this, &NGForgeTensorDialog::slotSelectColor);
}

NGForgeTensorDialog::~NGForgeTensorDialog()
{
    m_pReader = nullptr;
    m_tensors.Free();
}

void NGForgeTensorDialog::SetSwatch(const QColor& color)
{
    // The palette carries the colour; the style sheet makes every style
    // paint it.
    QPalette palette = m_pBtnColor->palette();
    // slotApply() reads the colour back from this palette role, so the style sheet alone would not
    // be enough.
    palette.setColor(QPalette::Button, color);
    m_pBtnColor->setPalette(palette);
    m_pBtnColor->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

// Without an active case this returns 0, with no reader held and no result ids recorded, so
// slotApply() has no row it would accept.
int NGForgeTensorDialog::Init(NGForgeReader* reader)
{
    m_tensors.Free();
    m_pReader = nullptr;
    if (!NGGetActiveViewCase())
        return 0;
    Fill();
    m_pReader = reader;
    return 1;
}

void NGForgeTensorDialog::Fill()
{
    // Emptied together with the list box below: entry n of m_tensors must always be the result
    // shown in row n.
    m_tensors.Free();
    NGViewCase* viewCase = NGGetActiveViewCase();
    m_shownCase.Remember();
    NGForgeTensorList* overlay = viewCase ? viewCase->GetTensorList() : nullptr;
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    if (overlay)
    {
        m_pEditScalingFactor->setText(
            QString::fromLocal8Bit(~XJString::Format("%g", double(overlay->GetScale()))));
        m_pSpinSkipBy->setValue(overlay->GetSkip());
        m_pCheckSmoothShading->setChecked(overlay->GetSmoothShading());
        m_pCheckColorByScalar->setChecked(overlay->GetColorByScalar());
        const unsigned char* c = overlay->GetColor();
        SetSwatch(QColor(c[0], c[1], c[2]));
    }
    // Cleared even when the case has no metadata, so that no rows of the former case stay behind.
    m_pListBoxTensors->clear();
    if (metaData)
    {
        const XJDataResultInfoINPArray& infos = metaData->m_apTensorInfo;
        for (int i = 0; i < infos.GetNumItems(); ++i)
        {
            const XJDataResultInfo* info = infos[i];
            // Groups get no row of their own, but FindInfo() still searches them to name a parent.
            // For example, a result "Cauchy" whose parent is a group "Stress" is listed as "Cauchy
            // (Stress)".
            if (!info || info->m_bGroup)
                continue;
            XJString shown = info->m_sName;
            if (const XJDataResultInfo* parent =
                    ng_forge_tensor_dialog::FindInfo(infos, info->m_iParentID))
                shown += XJString::Format(" (%s)", ~parent->m_sName);
            // Both lists grow in the same pass, so skipped entries leave no gap: a group followed
            // by two results gives rows 0 and 1.
            m_tensors.Add(info->m_iID, shown);
            m_pListBoxTensors->addItem(QString::fromLocal8Bit(~shown));
        }
    }
}

bool NGForgeTensorDialog::ShowsActiveCase() const
{
    return m_shownCase.IsActive();
}

bool NGForgeTensorDialog::FollowActiveCase()
{
    if (ShowsActiveCase())
        return false;
    Fill();
    return true;
}

bool NGForgeTensorDialog::event(QEvent* event)
{
    const bool handled = NGForgeTensorDialog_base::event(event);
    // Back in the dialog after another case became active elsewhere.
    if (event->type() == QEvent::WindowActivate)
        FollowActiveCase();
    return handled;
}

// The views are redrawn even when there is no overlay to clear.
void NGForgeTensorDialog::ClearTensors()
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (viewCase && viewCase->GetTensorList())
        viewCase->GetTensorList()->Clear();
    ng_forge_tensor_dialog::RedrawViews();
}

void NGForgeTensorDialog::slotApply()
{
    // The row and the settings are the former case's: they name no result
    // of this one.
    if (FollowActiveCase())
        return;
    const int row = m_pListBoxTensors->currentRow();
    // Checked before anything is cleared, so Apply without a selected row leaves the present
    // overlay as it is.
    if (row < 0 || row >= m_tensors.GetNumItems())
        return;
    // The entries of the last Apply go first; otherwise the new ones would be drawn on top of
    // them.
    ClearTensors();
    NGViewCase* viewCase = NGGetActiveViewCase();
    NGForgeTensorList* overlay = viewCase ? viewCase->GetTensorList() : nullptr;
    if (!overlay)
        return;
    const int resultID = m_tensors.GetId(row);
    overlay->SetScale(XJQEditGetFloat(m_pEditScalingFactor, 0.01f));
    overlay->SetSkip(m_pSpinSkipBy->value());
    overlay->SetSmoothShading(m_pCheckSmoothShading->isChecked());
    overlay->SetColorByScalar(m_pCheckColorByScalar->isChecked());
    const QColor color = m_pBtnColor->palette().color(QPalette::Button);
    if (color.isValid())
        overlay->SetColor(static_cast<unsigned char>(color.red()),
                          static_cast<unsigned char>(color.green()),
                          static_cast<unsigned char>(color.blue()));
    // The tensor is read for the state that the active view's current frame shows. Without a view,
    // frame or state the settings are still taken over, but the overlay stays empty.
    XJView* view = NGGetActiveView();
    XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    XJDataState* state = frame ? frame->GetDataState() : nullptr;
    XJDatabase* database = viewCase->GetDatabase();
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    XJDataInterface* source = database ? database->GetInterface() : nullptr;
    if (state && metaData && source)
    {
        const XJDataResultInfoINPArray& infos = metaData->m_apTensorInfo;
        for (int i = 0; i < infos.GetNumItems(); ++i)
        {
            const XJDataResultInfo* info = infos[i];
            if (!info || info->m_bGroup || info->m_iID != resultID)
                continue;
            // An empty model list stands for every model of the state.
            const bool every = info->m_aiModelIDs.GetNumItems() == 0;
            // A model list of 3 and 7 gives two passes that look models up by id; an empty list in
            // a state with four models gives four passes by position.
            const int count = every ? state->GetNumFEMModels() : info->m_aiModelIDs.GetNumItems();
            for (int m = 0; m < count; ++m)
            {
                XJDataFEMModel* model =
                    every ? state->GetFEMModel(m) : state->GetFEMModelByID(info->m_aiModelIDs[m]);
                // A listed model may not exist in this state; it is skipped and the others are
                // still loaded.
                if (!model)
                    continue;
                XJFEMResultSpec request;
                request.SetGeometry(model->GetGeometry());
                request.m_iResultID = resultID;
                request.m_iResultSectionID = -1;
                request.m_iStateID = state->GetID();
                request.m_iFEMModelID = model->GetID();
                // The unique_ptr frees the entry if a call below throws; release() hands it to the
                // overlay at the end.
                std::unique_ptr<NGForgeTensorEntry> entry(new NGForgeTensorEntry);
                XJDataTensorResult* result = new XJDataTensorResult;
                entry->SetTensorResult(result);
                entry->SetModelID(model->GetID());
                // A result that could not be read holds what it has and
                // draws nothing.
                source->GetTensor(request, result, nullptr);
                // These work on the values just read, so they must follow GetTensor(); the
                // principal ranges come after the principals they cover.
                result->ComputePrincipals();
                result->ComputeMatrices();
                result->ComputeComponentRanges();
                result->ComputePrincipalRanges();
                overlay->Add(entry.release());
            }
        }
        // Records which state the entries were read for.
        overlay->SetStateID(state->GetID());
    }
    ng_forge_tensor_dialog::RedrawViews();
}

// Only the button's swatch changes here; the overlay gets the colour on the next Apply.
void NGForgeTensorDialog::slotSelectColor()
{
    // The colour is picked for the active case's settings.
    FollowActiveCase();
    const ColorChooser choose = ng_forge_tensor_dialog::g_chooser
                                    ? ng_forge_tensor_dialog::g_chooser
                                    : &ng_forge_tensor_dialog::PickColor;
    const QColor color = choose(QColor(0, 255, 255), this, QStringLiteral("Ellipsoid Color"));
    // A cancelled QColorDialog returns an invalid colour, which leaves the swatch as it was.
    if (color.isValid())
        SetSwatch(color);
}

void NGForgeTensorDialog::slotClear()
{
    // The active case's overlay goes, whichever case the dialog showed.
    FollowActiveCase();
    ClearTensors();
}

void NGForgeTensorDialog::slotClose()
{
    // Closing a visible QDialog calls reject(), so this button clears the overlay too.
    close();
}

void NGForgeTensorDialog::reject()
{
    // The overlay lives in the view case and would outlast the dialog, so it is emptied here.
    ClearTensors();
    NGForgeReader* reader = m_pReader;
    // Cleared before the reader is called, so that a call back into the dialog cannot notify it
    // again.
    m_pReader = nullptr;
    if (reader)
        reader->ForgetTensorDialog();
    QDialog::reject();
}

// Returns 0 for a null info and 1 otherwise; the entry names come from the labels and boxes of the
// form.
int NGForgeTensorDialog::FillDocInfo(NGDocInfo* info)
{
    if (!info)
        return 0;
    info->SetObject(this);
    info->SetKey(XJString("forgetensordlg"));
    info->SetTitle(windowTitle());
    info->SetDescription(QString());
    NGDocInfo settings(groupBox2->title(), QString());
    settings.AddChild(textLabel1->text(), tr("Specify scaling factor"));
    settings.AddChild(textLabel1_2->text(), tr("Skip by 'n'"));
    settings.AddChild(m_pCheckSmoothShading->text(), tr("Toggle smooth shading"));
    settings.AddChild(textLabel1_3->text(), tr("Specify color"));
    settings.AddChild(m_pCheckColorByScalar->text(), tr("Select color by scalar"));
    info->AddChild(settings);
    return 1;
}
