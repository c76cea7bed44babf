// The Result and Set menus of the main window and their tool bars. Every
// entry is a toggle; the slots run the same operations as the typed
// commands, so messages and the command log are theirs, and the refresh
// slots read the state back from the active view case.
#include "NGMainWindow.h"

#include "NGCMPart.h"
#include "NGCMScalar.h"
#include "NGCMSet.h"
#include "NGCMVector.h"
#include "NGCMViewcase.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGViewCase.h"

#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOString.h"

#include "NGIconMaps.h"

#include "XJQIconMaps.h"

#include <QIcon>
#include <QMenuBar>

namespace ng_main_window_menus
{
// Case flags the refresh reads; 0 means the row reads a part flag.
enum CaseFlag
{
    // This must stay 0 and first: RefreshResultAction tests for it to choose between a case flag
    // and a part flag, and ReadCaseFlag has no case for it.
    kNoCaseFlag,
    kNodeAverage,
    kMinMax,
    kMinMaxVisible,
    kLabelResults,
    kOutOfRange,
    kColorContours,
    kAnnotateContours
};

// The slots look the handler up at each use instead of keeping it, and test the result for null
// before they run a command.
NGCommandHandler* MenuHandler()
{
    return NGGetCommandHandler();
}

// A null view case counts as one without parts, so a caller that gets true may use the pointer
// without a further test.
bool CaseHasParts(NGViewCase* viewCase)
{
    return viewCase && viewCase->GetNumPartAttributes() > 0;
}

// The view case must not be null here. RefreshResultAction makes sure of that with CaseHasParts
// before it calls.
bool ReadCaseFlag(NGViewCase* viewCase, int flag)
{
    switch (flag)
    {
    case kNodeAverage:
        return viewCase->GetShowNodeAvgResults();
    case kMinMax:
        return viewCase->GetShowScalarMinMax();
    case kMinMaxVisible:
        return viewCase->GetShowScalarMinMaxFromVisibleItems();
    case kLabelResults:
        return viewCase->GetShowLabelResults();
    case kOutOfRange:
        return viewCase->GetShowOutOfRangeResultsAsGray();
    case kColorContours:
        return viewCase->GetColorContoursByScalar();
    case kAnnotateContours:
        return viewCase->GetAnnotateContourLines();
    // A flag added to the enum without a case of its own lands here, and its entry would then show
    // off whatever the view case holds.
    default:
        return false;
    }
}

// Sets a part property on every part of the active case's part class.
void SetPartPropertyOnAll(int propertyID, bool on)
{
    // Without a part class there is nothing to set, so the toggle does nothing, and the next
    // refresh puts the check mark back to what the view case reports.
    NGObjectClass* parts = NGGetViewCaseObjectClass(8);
    if (!parts)
        return;
    // The property takes its value as text, so the toggle state is turned into "1" or "0" first.
    // Because all parts get the same value, one click also ends a state in which the parts differ.
    parts->SetPropertyFromText(propertyID, XJString(on ? "1" : "0"), 1);
}
} // namespace ng_main_window_menus

namespace nmwm = ng_main_window_menus;

// True when the active case's database lists at least one set. A missing view case, database or
// meta data gives false just as an empty list does, so the Set refresh slots need no null tests of
// their own before they call this.
bool NGMainWindow::HasActiveCaseSets() const
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    return meta && meta->m_apSetInfo.GetNumItems() > 0;
}

void NGMainWindow::CreateSetMenu()
{
    // Ties one entry to the window member that will hold its action, and to its toggle and refresh
    // slots. The member is held by address because the action does not exist yet when the table is
    // built. The position of a row matters: the loops below use the index to place the separator.
    struct Row
    {
        XJQAction** action;
        const char* text;
        const char* menuText;
        QIcon icon;
        void (NGMainWindow::*slot)(bool);
        void (NGMainWindow::*refresh)();
    } rows[] = {{&m_pActionSetShowWholeModel, "Show Whole Model", "Show &Whole Model",
                 XJQMakeIconSet(kNGIconSetWholeModel), &NGMainWindow::slotSetShowWholeModel,
                 &NGMainWindow::slotSetShowWholeModel_R},
                {&m_pActionSetShowVisibleSets, "Show Visible Sets", "Show &Visible Sets",
                 XJQMakeIconSet(kNGIconSetVisibleSets), &NGMainWindow::slotSetShowVisibleSets,
                 &NGMainWindow::slotSetShowVisibleSets_R},
                {&m_pActionSetShowComplement, "Show Complement", "Show &Complement",
                 XJQMakeIconSet(kNGIconSetComplement), &NGMainWindow::slotSetShowComplement,
                 &NGMainWindow::slotSetShowComplement_R},
                {&m_pActionSetShowSetColors, "Show Set Colors", "Show &Set Colors",
                 XJQMakeIconSet(kNGIconSetSetColors), &NGMainWindow::slotSetShowSetColors,
                 &NGMainWindow::slotSetShowSetColors_R}};
    // The actions are created before the connections are made, since the connect loop reads them
    // back through the member addresses.
    for (Row& row : rows)
        *row.action = new XJQAction(tr(row.text), row.icon, tr(row.menuText), QKeySequence(),
                                    this, nullptr, true);
    for (Row& row : rows)
    {
        // QAction::toggled fires on any change of the check state, by the user or by code, not
        // just on a click. That is why the refresh slots set the state through
        // SetOnWithoutSignals.
        connect(*row.action, &QAction::toggled, this, row.slot);
        connect(*row.action, &XJQAction::signalRefreshState, this, row.refresh);
    }
    m_pSetMenu = new XJQPopupMenu(this);
    // The first three rows choose one set mode among them; the separator before index 3 parts them
    // from the set colors, which switch independently. The count must follow the table when a row
    // is added.
    for (int i = 0; i < 4; ++i)
    {
        if (i == 3)
            m_pSetMenu->addSeparator();
        (*rows[i].action)->addTo(m_pSetMenu);
    }
    m_pSetMenu->setTitle(tr("&Set"));
    menuBar()->addMenu(m_pSetMenu);
    m_pSetToolBar = new XJQToolBar(this);
    m_pSetToolBar->setWindowTitle(tr("Set Toolbar"));
    addToolBar(m_pSetToolBar);
    // The tool bar gets the same action objects as the menu, so one refresh updates the enabled
    // and checked state in both places.
    for (int i = 0; i < 4; ++i)
    {
        if (i == 3)
            m_pSetToolBar->addSeparator();
        (*rows[i].action)->addTo(m_pSetToolBar);
    }
}

// Builds the eleven Result toggles from one table, then the menu with all of them and a tool bar
// with the first three. Rows are addressed by index below, so inserting or moving one shifts the
// separators and may change what the tool bar shows.
void NGMainWindow::CreateResultMenu()
{
    struct Row
    {
        XJQAction** action;
        const char* text;
        const char* menuText;
        QIcon icon;
        void (NGMainWindow::*slot)(bool);
        void (NGMainWindow::*refresh)();
    } rows[] = {
        {&m_pActionResultFringes, "Filled Contours", "Show &Filled Contours",
         XJQMakeIconSet(kNGIconResultFringes), &NGMainWindow::slotResultFringes,
         &NGMainWindow::slotResultFringes_R},
        {&m_pActionResultVectors, "Vectors", "Show &Vectors", XJQMakeIconSet(kNGIconResultVectors),
         &NGMainWindow::slotResultVectors, &NGMainWindow::slotResultVectors_R},
        {&m_pActionResultDisplacements, "Displacements", "Show &Displacements",
         XJQMakeIconSet(kNGIconResultDisplacements), &NGMainWindow::slotResultDisplacements,
         &NGMainWindow::slotResultDisplacements_R},
        {&m_pActionResultScalarNodeAverage, "Node Average Results", "Scalar Node &Average Results",
         QIcon(), &NGMainWindow::slotResultScalarNodeAverage,
         &NGMainWindow::slotResultScalarNodeAverage_R},
        {&m_pActionResultVectorNodeAverage, "Node Average Results", "Vector Node Av&erage Results",
         QIcon(), &NGMainWindow::slotResultVectorNodeAverage,
         &NGMainWindow::slotResultVectorNodeAverage_R},
        {&m_pActionResultShowMinMax, "Scalar Min/Max Values", "Show Scalar &Min/Max Values",
         QIcon(), &NGMainWindow::slotResultShowMinMax, &NGMainWindow::slotResultShowMinMax_R},
        {&m_pActionResultShowMinMaxFromVisibleItems,
         "Show Scalar Min/Max Values From Visible Items",
         "Show Scalar Min/Max Values From &Visible Items", QIcon(),
         &NGMainWindow::slotResultShowMinMaxFromVisibleItems,
         &NGMainWindow::slotResultShowMinMaxFromVisibleItems_R},
        {&m_pActionResultShowLabelResults, "Show Scalar Results In Label",
         "Show Scalar Results In Label", QIcon(), &NGMainWindow::slotResultShowLabelResults,
         &NGMainWindow::slotResultShowLabelResults_R},
        {&m_pActionResultOutOfRangeUndefined, "Show Out Of Range Results As Undefined",
         "Show Out Of Range Results As Undefined", QIcon(),
         &NGMainWindow::slotResultOutOfRangeUndefined,
         &NGMainWindow::slotResultOutOfRangeUndefined_R},
        {&m_pActionResultColorContoursByScalar, "Color Contour Lines By Scalar",
         "&Color Contour Lines By Scalar", QIcon(), &NGMainWindow::slotResultColorContoursByScalar,
         &NGMainWindow::slotResultColorContoursByScalar_R},
        {&m_pActionResultContoursAnnotate, "Annotate Contour Lines", "&Annotate Contour Lines",
         QIcon(), &NGMainWindow::slotResultContoursAnnotate,
         &NGMainWindow::slotResultContoursAnnotate_R}};
    for (Row& row : rows)
        *row.action = new XJQAction(tr(row.text), row.icon, tr(row.menuText), QKeySequence(),
                                    this, nullptr, true);
    for (Row& row : rows)
    {
        // The slot runs a command or writes a part property, so it must hear of user toggles
        // alone; the refresh keeps quiet for that reason.
        connect(*row.action, &QAction::toggled, this, row.slot);
        connect(*row.action, &XJQAction::signalRefreshState, this, row.refresh);
    }
    m_pResultMenu = new XJQPopupMenu(this);
    // The bound is the number of rows: a twelfth row would be created and connected but would not
    // reach the menu until this is raised.
    for (int i = 0; i < 11; ++i)
    {
        (*rows[i].action)->addTo(m_pResultMenu);
        // After displacements, vector averaging and min/max from visible items.
        if (i == 2 || i == 4 || i == 6)
            m_pResultMenu->addSeparator();
    }
    m_pResultMenu->setTitle(tr("&Result"));
    menuBar()->addMenu(m_pResultMenu);
    m_pResultToolBar = new XJQToolBar(this);
    m_pResultToolBar->setWindowTitle(tr("Result Toolbar"));
    addToolBar(m_pResultToolBar);
    // These three are the rows that have an icon; the others carry an empty QIcon and stay in the
    // menu.
    for (int i = 0; i < 3; ++i)
        (*rows[i].action)->addTo(m_pResultToolBar);
}

// Shared by the Result refresh slots. A caseFlag other than kNoCaseFlag decides the check mark
// alone and partFlag is then ignored, which is why those callers pass 0 for it. With kNoCaseFlag
// the state is read from the parts.
void NGMainWindow::RefreshResultAction(XJQAction* action, int partFlag, int caseFlag)
{
    if (!action)
        return;
    NGViewCase* viewCase = NGGetActiveViewCase();
    // This also guards the reads below, which use viewCase without testing it again.
    if (!nmwm::CaseHasParts(viewCase))
    {
        // A disabled entry keeps the check it had.
        action->setEnabled(false);
        return;
    }
    action->setEnabled(true);
    bool on = false;
    if (caseFlag != nmwm::kNoCaseFlag)
        on = nmwm::ReadCaseFlag(viewCase, caseFlag);
    else
    {
        // The entry shows on when the read succeeds and also yields true. If the call returns
        // false, value does not matter and the entry shows off.
        bool value = false;
        // Parts that differ show the entry off.
        on = viewCase->GetPartAttributeBool(partFlag, value, 0, -1) && value;
    }
    // A signal here would turn a display update into an edit. Say Filled Contours is on and one
    // part then loses its fringes: the refresh shows the entry off, and a toggled signal would run
    // slotResultFringes(false), writing "0" to all the parts.
    action->SetOnWithoutSignals(on);
}

// The number is a property ID of the part class, while slotResultFringes_R reads the state through
// a part attribute flag. The two come from different numberings and have to be kept as a pair; the
// same holds for vectors and displacements.
void NGMainWindow::slotResultFringes(bool on)
{
    nmwm::SetPartPropertyOnAll(52, on);
}

void NGMainWindow::slotResultVectors(bool on)
{
    nmwm::SetPartPropertyOnAll(55, on);
}

void NGMainWindow::slotResultDisplacements(bool on)
{
    nmwm::SetPartPropertyOnAll(57, on);
}

// Runs the scalar command, which takes 1 or 0 instead of a bool. Without an active view case no
// command is run, so none reaches the handler from here.
void NGMainWindow::slotResultScalarNodeAverage(bool on)
{
    if (NGGetActiveViewCase() && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetScalarModule().Nodeaverage(on ? 1 : 0);
}

// Same command name as the scalar slot but in the vector module. Its state is read back from the
// parts, not from a case flag.
void NGMainWindow::slotResultVectorNodeAverage(bool on)
{
    if (NGGetActiveViewCase() && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetVectorModule().Nodeaverage(on ? 1 : 0);
}

void NGMainWindow::slotResultShowMinMax(bool on)
{
    if (NGGetActiveViewCase() && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetScalarModule().Showminmax(on ? 1 : 0);
}

void NGMainWindow::slotResultShowMinMaxFromVisibleItems(bool on)
{
    if (NGGetActiveViewCase() && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetScalarModule().Showminmaxfromvisitems(on ? 1 : 0);
}

// This and the out of range toggle belong to the view case module, whose operations are given the
// bool as it is.
void NGMainWindow::slotResultShowLabelResults(bool on)
{
    if (NGGetActiveViewCase() && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetViewcaseModule().Showlabelresults(on);
}

// The refresh reads this state back through GetShowOutOfRangeResultsAsGray: undefined in the menu
// text and gray in the view case are one setting.
void NGMainWindow::slotResultOutOfRangeUndefined(bool on)
{
    if (NGGetActiveViewCase() && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetViewcaseModule().Outofrangeundefined(on);
}

void NGMainWindow::slotResultColorContoursByScalar(bool on)
{
    if (NGGetActiveViewCase() && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetScalarModule().Colorcontoursbyscalar(on ? 1 : 0);
}

void NGMainWindow::slotResultContoursAnnotate(bool on)
{
    if (NGGetActiveViewCase() && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetScalarModule().Annotatecontourlines(on ? 1 : 0);
}

void NGMainWindow::slotResultFringes_R()
{
    RefreshResultAction(m_pActionResultFringes, XJ_PB_PA_DRAW_FRINGE_COLORS, nmwm::kNoCaseFlag);
}

void NGMainWindow::slotResultVectors_R()
{
    RefreshResultAction(m_pActionResultVectors, XJ_PB_PA_DRAW_VECTORS, nmwm::kNoCaseFlag);
}

void NGMainWindow::slotResultDisplacements_R()
{
    RefreshResultAction(m_pActionResultDisplacements, XJ_PB_PA_DISPLACEMENTS, nmwm::kNoCaseFlag);
}

// Scalar averaging is a flag of the view case, so the part flag is 0 and unused.
void NGMainWindow::slotResultScalarNodeAverage_R()
{
    RefreshResultAction(m_pActionResultScalarNodeAverage, 0, nmwm::kNodeAverage);
}

// Vector averaging is a part attribute, so parts that disagree show this entry off, which cannot
// happen to the scalar one.
void NGMainWindow::slotResultVectorNodeAverage_R()
{
    RefreshResultAction(m_pActionResultVectorNodeAverage, XJ_PB_PA_VECTORS_NODE_AVERAGE,
                        nmwm::kNoCaseFlag);
}

void NGMainWindow::slotResultShowMinMax_R()
{
    RefreshResultAction(m_pActionResultShowMinMax, 0, nmwm::kMinMax);
}

void NGMainWindow::slotResultShowMinMaxFromVisibleItems_R()
{
    RefreshResultAction(m_pActionResultShowMinMaxFromVisibleItems, 0, nmwm::kMinMaxVisible);
}

void NGMainWindow::slotResultShowLabelResults_R()
{
    RefreshResultAction(m_pActionResultShowLabelResults, 0, nmwm::kLabelResults);
}

void NGMainWindow::slotResultOutOfRangeUndefined_R()
{
    RefreshResultAction(m_pActionResultOutOfRangeUndefined, 0, nmwm::kOutOfRange);
}

void NGMainWindow::slotResultColorContoursByScalar_R()
{
    RefreshResultAction(m_pActionResultColorContoursByScalar, 0, nmwm::kColorContours);
}

void NGMainWindow::slotResultContoursAnnotate_R()
{
    RefreshResultAction(m_pActionResultContoursAnnotate, 0, nmwm::kAnnotateContours);
}

void NGMainWindow::slotSetShowWholeModel(bool on)
{
    // Choosing the entry that is on changes nothing; the refresh turns it
    // on again.
    if (on && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetSetModule().Mode(XJString("wholemodel"));
}

// Switching the entry off is ignored, because a mode is left by choosing another one. The name
// sent here has to match the mode number 1 that the refresh slot compares with.
void NGMainWindow::slotSetShowVisibleSets(bool on)
{
    if (on && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetSetModule().Mode(XJString("visible"));
}

void NGMainWindow::slotSetShowComplement(bool on)
{
    if (on && nmwm::MenuHandler())
        nmwm::MenuHandler()->GetSetModule().Mode(XJString("complement"));
}

// Unlike the three modes this is a plain switch, so off is passed on as well as on.
void NGMainWindow::slotSetShowSetColors(bool on)
{
    if (nmwm::MenuHandler())
        nmwm::MenuHandler()->GetSetModule().Showsetcolors(on);
}

namespace ng_main_window_menus
{
// Shared by the four Set refresh slots. A mode of 0 or more is compared with the frame generator's
// set mode; a negative mode reads the set color switch instead. The namespace is reopened here,
// and the nmwm alias above covers this addition too.
void RefreshSetAction(XJQAction* action, bool available, int mode)
{
    if (!action)
        return;
    // An entry that is not available is also shown off below, whereas a disabled Result entry
    // keeps its check mark.
    action->setEnabled(available);
    bool on = false;
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (available && viewCase)
    {
        // The generator holds one mode, so at most one of the three mode entries matches. With
        // mode 2 set, Complement shows on and the other two show off. Without a generator all
        // three show off.
        if (mode < 0)
            on = viewCase->GetShowSetColors();
        else if (XJFrameGenerator* generator = viewCase->GetFrameGenerator())
            on = generator->GetSetMode() == mode;
    }
    // Silent for the same reason as in the Result menu: turning an entry on here with signals
    // would send its Mode command again.
    action->SetOnWithoutSignals(on);
}
} // namespace ng_main_window_menus

void NGMainWindow::slotSetShowWholeModel_R()
{
    nmwm::RefreshSetAction(m_pActionSetShowWholeModel, HasActiveCaseSets(), 0);
}

void NGMainWindow::slotSetShowVisibleSets_R()
{
    nmwm::RefreshSetAction(m_pActionSetShowVisibleSets, HasActiveCaseSets(), 1);
}

void NGMainWindow::slotSetShowComplement_R()
{
    nmwm::RefreshSetAction(m_pActionSetShowComplement, HasActiveCaseSets(), 2);
}

// The -1 is no set mode; it makes RefreshSetAction read the set color switch.
void NGMainWindow::slotSetShowSetColors_R()
{
    nmwm::RefreshSetAction(m_pActionSetShowSetColors, HasActiveCaseSets(), -1);
}
