/*
 * Lets the user pick a cut plane of the active case, a frame count and a distance per frame, and
 * hands them to the animation module. The constructor fills the form from the case and from two
 * values kept in file scope; OK reads the form back, runs the command and overwrites those values,
 * so the next dialog starts from the last accepted input. The default distance is worked out from
 * the case's bounding box while no distance is chosen yet.
 */
#include "NGAnimSetupCutplane.h"

#include "NGHelpLauncher.h"
#include "NGCMAnimation.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOBoundingBox.h"
#include "XJOClock.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cfloat>

namespace ng_anim_setup_cutplane
{
enum
{
    kCutPlaneKind = 32
};
// For the life of the process, never in the settings.
int g_lastNumFrames = 10;
// FLT_MAX, about 3.4e38, lies above the 2.99e38 limit the constructor tests, so it stands for "not
// chosen". A new marker value would have to stay above that limit.
float g_lastDistance = FLT_MAX;
} // namespace ng_anim_setup_cutplane

NGAnimSetupCutplane::NGAnimSetupCutplane(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : NGAnimSetupCutplane_base(parent, name, modal, flags)
{
    using namespace ng_anim_setup_cutplane;
    // Leaving here keeps the slots unconnected and the remembered values untouched; the texts
    // GetDocInfo reads are already in place.
    if (!parent)
        return;
    // A shortcut works only once its action belongs to a widget, hence addAction below. The dialog
    // owns the action.
    QAction* help = new QAction(this);
    help->setShortcut(QKeySequence(tr("F1")));
    addAction(help);
    connect(help, &QAction::triggered, this, &NGAnimSetupCutplane::slotHelp);
    connect(m_pOkButton, &QPushButton::clicked, this, &NGAnimSetupCutplane::OK);

    NGViewCase* viewCase = NGGetActiveViewCase();
    NGViewCaseOCManager* classes = viewCase ? viewCase->GetOCManager() : nullptr;
    NGObjectClass* planes = classes ? classes->GetObjectClassByType(kCutPlaneKind) : nullptr;
    // Stays -1 without a selection. Otherwise it is the index of the first selected plane, used
    // below as a combo box row, so the names must be added in the order the class lists them.
    int selected = -1;
    XJStringArray names;
    if (planes)
    {
        XJIntArray ids;
        if (planes->GetSelectedObjectIDs(ids) > 0 && ids.GetNumItems() > 0)
            selected = planes->FindPropertiesObjectIndex(ids[0]);
        planes->GetObjectNames(names);
    }
    m_pCutplaneComboBox->clear();
    for (int i = 0; i < names.GetNumItems(); ++i)
        m_pCutplaneComboBox->addItem(QString::fromUtf8(~names[i]));
    if (selected >= 0 && selected < m_pCutplaneComboBox->count())
        m_pCutplaneComboBox->setCurrentIndex(selected);

    m_pNumAnimationFramesSpinBox->setValue(g_lastNumFrames);
    // Runs until a distance is set. The result goes into the remembered value at once, so even a
    // cancelled dialog fixes the default for the next one. Without a bounding box the side stays 0
    // and so does the distance.
    if (g_lastDistance > 2.99e38f && viewCase)
    {
        XJBoundingBox box;
        float side = 0.0f;
        if (viewCase->GetBoundingBox(box, 0, false, true, false))
        {
            const XJVector& lo = box.GetMin();
            const XJVector& hi = box.GetMax();
            side = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        }
        g_lastDistance = DefaultDistance(side, g_lastNumFrames);
    }
    m_pDeltaEdit->setText(QString::asprintf("%g", double(g_lastDistance)));
}

NGAnimSetupCutplane::~NGAnimSetupCutplane() = default;

int NGAnimSetupCutplane::GetLastNumFrames()
{
    return ng_anim_setup_cutplane::g_lastNumFrames;
}

float NGAnimSetupCutplane::GetLastDistance()
{
    return ng_anim_setup_cutplane::g_lastDistance;
}

void NGAnimSetupCutplane::ForgetLastValues()
{
    ng_anim_setup_cutplane::g_lastNumFrames = 10;
    ng_anim_setup_cutplane::g_lastDistance = FLT_MAX;
}

// With a largest side of 8 and 10 frames, half the side is 4, per frame 0.4, rounded up to 0.5.
// Zero or fewer frames skip the division, and a distance below 1e-30 gives 0 and never reaches the
// rounding.
float NGAnimSetupCutplane::DefaultDistance(float largestSide, int frames)
{
    float distance = largestSide * 0.5f;
    if (frames > 0)
        distance /= float(frames);
    return distance < 1e-30f ? 0.0f : XJNiceNumberUp(distance);
}

void NGAnimSetupCutplane::OK()
{
    using namespace ng_anim_setup_cutplane;
    bool ok = false;
    // QString::toFloat reads in the C locale, so "0.5" is a number but "0,5" is not and counts as
    // distance 0.
    float distance = m_pDeltaEdit->text().trimmed().toFloat(&ok);
    if (!ok)
        distance = 0.0f;
    const int frames = m_pNumAnimationFramesSpinBox->value();
    const XJString name(m_pCutplaneComboBox->currentText().toUtf8().constData());
    if (NGCMAnimation* animation = NGGetAnimationModule())
        animation->Cutplane(name, frames, distance);
    // Kept whether or not the command took them.
    g_lastNumFrames = frames;
    g_lastDistance = distance;
    accept();
}

void NGAnimSetupCutplane::slotHelp()
{
    NGShowDialogHelp(this);
}

// Reads only texts of the form, so it needs no active case. Labels and buttons supply the entry
// titles, which therefore match what the dialog shows.
int NGAnimSetupCutplane::GetDocInfo(NGDocInfo& info)
{
    info.SetKey(XJString("animsetupcutplanedlg"));
    info.SetTitle(windowTitle() + QLatin1Char(' ') + tr("Dialog:"));
    info.SetDescription(
        tr("This dialog allows the user to setup a cutplane animation.\nThe current position of "
           "the cutplane will be used as a starting position. Then the given number of animation "
           "frames will be created where the cutplane is moved the given distance in the "
           "direction of the cutplane normal for each frame."));
    info.SetObject(this);
    NGDocInfo settings(tr("Settings"), QString());
    settings.AddChild(m_pCutplaneLabel->text(),
                      tr("Select the cutplane to animate. Default is the (first) selected "
                         "cutplane."));
    settings.AddChild(m_pDeltaLabel->text(),
                      tr("Specify the distance length (delta) between each frame in the animation "
                         "(in the direction of the cutplane normal)"));
    settings.AddChild(m_pNumAnimFramesLabel->text(),
                      tr("Specify the number of frames to include in the animation."));
    info.AddChild(settings);
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pOkButton->text(), tr("Setup the animation with the given parameters."));
    buttons.AddChild(m_pCancelButton->text(), tr("Close the dialog."));
    info.AddChild(buttons);
    return 1;
}
