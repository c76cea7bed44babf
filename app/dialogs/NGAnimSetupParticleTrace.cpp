/*
 * Sets up a particle-trace animation from a number of steps and a choice of views that animate
 * along. The constructor asks the view manager which views are compatible with the active one, and
 * Apply sends the steps with the titles of the checked views to the animation module. The list
 * handling is shared through the static helpers of NGAnimSetup.
 */
#include "NGAnimSetupParticleTrace.h"

#include "NGHelpLauncher.h"
#include "NGAnimSetup.h"
#include "NGCMAnimation.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGView.h"
#include "NGViewManager.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

NGAnimSetupParticleTrace::NGAnimSetupParticleTrace(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : NGAnimSetupParticleTrace_base(parent, name, modal, flags)
{
    // Without a parent the buttons stay unconnected and the list keeps the blank rows the form
    // gave it.
    if (!parent)
        return;
    QAction* help = new QAction(this);
    help->setShortcut(QKeySequence(tr("F1")));
    addAction(help);
    connect(help, &QAction::triggered, this, &NGAnimSetupParticleTrace::slotHelp);
    connect(m_pSelAllVCsButton, &QPushButton::clicked, this, &NGAnimSetupParticleTrace::SelectAll);
    connect(m_pOkButton, &QPushButton::clicked, this, &NGAnimSetupParticleTrace::Apply);
    // Filled only if the view manager really is an NGViewManager; an empty array leaves the list
    // and the select-all button disabled.
    XJIntArray compatible;
    if (auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager()))
        views->GetParticleTraceViews(dynamic_cast<NGView*>(NGGetActiveView()), compatible);
    NGAnimSetup::FillCompatibleViews(m_pListViewCompatibleViews, m_pSelAllVCsButton, compatible);
    m_pStepsSpinBox->setValue(100);
}

NGAnimSetupParticleTrace::~NGAnimSetupParticleTrace() = default;

void NGAnimSetupParticleTrace::SelectAll()
{
    NGAnimSetup::CheckAllItems(m_pListViewCompatibleViews);
}

// CheckedViewList joins the titles into one text, so two checked views A and B arrive as "A" "B".
// The dialog closes whether or not there is a module to take the command.
void NGAnimSetupParticleTrace::Apply()
{
    if (NGCMAnimation* animation = NGGetAnimationModule())
        animation->Particletrace(
            m_pStepsSpinBox->value(), NGAnimSetup::CheckedViewList(m_pListViewCompatibleViews));
    accept();
}

void NGAnimSetupParticleTrace::slotHelp()
{
    NGShowDialogHelp(this);
}

// Uses only the form's texts, so the entry can also be had from a dialog built without a parent.
int NGAnimSetupParticleTrace::GetDocInfo(NGDocInfo& info)
{
    info.SetKey(XJString("animsetupparticletracedlg"));
    info.SetTitle(windowTitle() + QLatin1Char(' ') + tr("Dialog:"));
    info.SetDescription(tr("This dialog allows the user to setup a particle trace animation\n"));
    info.SetObject(this);
    NGDocInfo setup(TextLabel1->text(), QString());
    setup.AddChild(TextLabel2_2->text(),
                   tr("Specify the number of animation steps for the particle. For animations, "
                      "this is the number of particle sub-steps in each frame."));
    setup.AddChild(m_pSelAllVCsButton->text(), tr("Select all."));
    info.AddChild(setup);
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pOkButton->text(), tr("Export based on the given settings."));
    buttons.AddChild(m_pCancelButton->text(), tr("Close dialog."));
    info.AddChild(buttons);
    return 1;
}
