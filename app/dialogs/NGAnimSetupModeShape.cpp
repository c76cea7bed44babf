/*
 * Sets up a mode-shape animation of the active view. The constructor shows what the view and its
 * case hold, offers the views that can animate along and sets fixed defaults; Apply passes the
 * choices to the animation module and then sets the speed limit. The view list, load case and
 * speed handling are borrowed from the static helpers of NGAnimSetup, so a change there reaches
 * this dialog too.
 */
#include "NGAnimSetupModeShape.h"

#include "NGHelpLauncher.h"
#include "NGAnimSetup.h"
#include "NGCMAnimation.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJOView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

NGAnimSetupModeShape::NGAnimSetupModeShape(QWidget* parent, const char* name, bool modal,
                                           Qt::WindowFlags flags)
    : NGAnimSetupModeShape_base(parent, name, modal, flags)
{
    // Everything after this point asks the program for its active view and case, which the bare
    // form does without.
    if (!parent)
        return;
    QAction* help = new QAction(this);
    help->setShortcut(QKeySequence(tr("F1")));
    addAction(help);
    connect(help, &QAction::triggered, this, &NGAnimSetupModeShape::slotHelp);
    connect(m_pSelAllVCsButton, &QPushButton::clicked, this, &NGAnimSetupModeShape::SelectAll);
    connect(m_pOkButton, &QPushButton::clicked, this, &NGAnimSetupModeShape::Apply);

    XJView* view = NGGetActiveView();
    NGViewCase* viewCase = NGGetActiveViewCase();
    m_pViewText->setText(view ? QString::fromUtf8(~view->GetTitle()) : QString());
    m_pViewCaseText->setText(viewCase ? QString::fromUtf8(~viewCase->GetName()) : QString());
    // Stays empty when the view manager is not an NGViewManager; FillCompatibleViews then disables
    // the list and its button.
    XJIntArray compatible;
    if (auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager()))
        views->GetModeShapeViews(dynamic_cast<NGView*>(view), compatible);
    NGAnimSetup::FillCompatibleViews(m_pListViewCompatibleViews, m_pSelAllVCsButton, compatible);
    m_pResultsText->setText(viewCase ? QString::fromUtf8(~viewCase->GetLoadedResultNames())
                                     : QString());
    NGAnimSetup::ShowLoadCase(m_pLoadCaseLabel, m_pLoadCaseText, viewCase);
    // Without a case the array stays empty and the count shown is 0.
    XJIntArray occurrences;
    if (viewCase)
        viewCase->GetStateIDs(occurrences, true);
    m_pOccurrenceCountText->setText(QString::number(occurrences.GetNumItems()));
    // These defaults are set anew for each dialog with a parent; the last choice is not
    // remembered.
    m_pStepsSpinBox->setValue(20);
    m_pBounce->setChecked(true);
    m_pOnlyPositive->setChecked(false);
    m_pCheckInterpolateScalars->setChecked(true);
    // A frame delay of 40 ms shows as 25. Left unedited, this number goes back to the view as its
    // maximum speed in Apply.
    m_pMaxFPS->setText(NGAnimSetup::CurrentSpeedText(view));
}

NGAnimSetupModeShape::~NGAnimSetupModeShape() = default;

void NGAnimSetupModeShape::SelectAll()
{
    NGAnimSetup::CheckAllItems(m_pListViewCompatibleViews);
}

// Closes the dialog even when there is no animation module; the view's speed is then left alone
// too.
void NGAnimSetupModeShape::Apply()
{
    NGCMAnimation* animation = NGGetAnimationModule();
    if (animation)
    {
        // The three flags are plain bools in the order only positive, bounce, interpolate.
        // Swapping two of them would still compile and play a different animation.
        animation->Modeshape(
            m_pStepsSpinBox->value(), m_pOnlyPositive->isChecked(), m_pBounce->isChecked(),
            m_pCheckInterpolateScalars->isChecked(),
            NGAnimSetup::CheckedViewList(m_pListViewCompatibleViews));
        NGAnimSetup::ApplyMaxSpeed(m_pMaxFPS);
    }
    accept();
}

void NGAnimSetupModeShape::slotHelp()
{
    NGShowDialogHelp(this);
}

// The group and entry titles come from the form's own labels, so renaming a widget in the form has
// to be followed here, while a new label text is picked up by itself.
int NGAnimSetupModeShape::GetDocInfo(NGDocInfo& info)
{
    info.SetKey(XJString("animsetupmodedlg"));
    info.SetTitle(windowTitle() + QLatin1Char(' ') + tr("Dialog:"));
    info.SetDescription(tr("This dialog controls the mode shape animation settings of the "
                           "program.\nChoose the steps and the views that follow."));
    info.SetObject(this);
    NGDocInfo active(TextLabel4->text(), QString());
    active.AddChild(TextLabel1_2->text(), tr("The view name."));
    active.AddChild(TextLabel8->text(), tr("The case name."));
    active.AddChild(m_pLabel3->text(), tr("Results type."));
    active.AddChild(m_pLabel6->text(), tr("Number of occurrences."));
    info.AddChild(active);
    NGDocInfo views(m_pCompViewsText->text(), QString());
    views.AddChild(m_pSelAllVCsButton->text(), tr("Select all."));
    info.AddChild(views);
    NGDocInfo setup(TextLabel1->text(), QString());
    setup.AddChild(TextLabel2_2->text(), tr("Number of steps."));
    setup.AddChild(m_pBounce->text(), tr("Bounce (back and forth)."));
    setup.AddChild(m_pOnlyPositive->text(), tr("Only positive steps."));
    setup.AddChild(m_pCheckInterpolateScalars->text(), tr("Interpolate scalars."));
    setup.AddChild(textLabel1_2->text(),
                   tr("Set the maximum animation speed Frames Per Second. This can also be "
                      "controlled with the corresponding View property."));
    info.AddChild(setup);
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pOkButton->text(), tr("Export based on the given settings."));
    buttons.AddChild(m_pCancelButton->text(), tr("Close dialog."));
    info.AddChild(buttons);
    return 1;
}
