// The part-visibility entries the main window adds to a view's context
// menu; each runs the operation behind the matching part command.
#include "NGMainWindow.h"

#include "NGCMPart.h"
#include "NGCMPlot.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"

#include "XJOString.h"

#include <QFileInfo>
#include <QMenu>

// The result tells whether there are parts to act on, not whether entries were added: with all
// parts visible and none or all of them selected, the menu is left as it was and the result is
// still true.
bool NGMainWindow::AddPartVisibilityItems(NGMainWindow* receiver, QMenu* menu)
{
    NGObjectClass* parts = NGGetViewCaseObjectClass(8);
    const int n = parts ? parts->GetNumPropertiesObjects() : 0;
    if (!menu || !receiver || n == 0)
        return false;
    const int s = parts->GetNumSelectedObjects();
    // The loop ends at the first part that is not visible. An absent object or an absent value 50
    // counts as not visible, so "Show All Parts" is then offered.
    bool allVisible = true;
    for (int i = 0; i < n && allVisible; ++i)
    {
        const NGPropertiesObject* object = parts->GetPropertiesObject(i);
        const NGPropVal* visible = object ? object->FindValue(50) : nullptr;
        allVisible = visible && visible->GetBool();
    }
    if (allVisible)
    {
        // The selection entries are useful for a real subset only. With 5 visible parts, 0 or 5
        // selected ends here, while 1 to 4 goes on to them.
        if (s < 1 || s == n)
            return true;
        menu->addSeparator();
    }
    else
    {
        menu->addSeparator();
        menu->addAction(tr("Show All Parts"), receiver, &NGMainWindow::slotShowAllParts);
        // The same subset test as above, but made after "Show All Parts" has been added.
        if (s == n || s < 1)
            return true;
    }
    menu->addAction(s == 1 ? tr("Show Selected Part Only") : tr("Show Selected Parts Only"),
                    receiver, &NGMainWindow::slotShowSelectedPartsOnly);
    menu->addAction(s == 1 ? tr("Show All Except Selected Part")
                           : tr("Show All Except Selected Parts"),
                    receiver, &NGMainWindow::slotShowAllExceptSelectedParts);
    menu->addAction(tr("Swap Visibility On Selected Part"), receiver,
                    &NGMainWindow::slotSwapVisibilityOfSelectedParts);
    // Only a FORGE analysis names a plot file for a part.
    const NGViewCase* viewCase = NGGetActiveViewCase();
    const XJString plotFile = viewCase ? viewCase->GetSelectedPartPlotFile() : XJString();
    if (!plotFile.IsBlank())
    {
        menu->addSeparator();
        // The label shows the bare file name. The action carries no path; its slot asks the view
        // case again when it runs.
        const QString name = QFileInfo(QString::fromLocal8Bit(~plotFile)).fileName();
        menu->addAction(tr("Create 2D plot for part") + QStringLiteral(" (\"%1\")").arg(name),
                        receiver, &NGMainWindow::slotTransvalorCreate2DPlotForSelectedPart);
    }
    return true;
}

void NGMainWindow::slotTransvalorCreate2DPlotForSelectedPart()
{
    const NGViewCase* viewCase = NGGetActiveViewCase();
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!viewCase || !handler)
        return;
    // Read afresh and tested again, because the slot relies on the state at the click and not on
    // what the menu saw when it was built.
    const XJString plotFile = viewCase->GetSelectedPartPlotFile();
    if (!plotFile.IsBlank())
        handler->GetPlotModule().Newxjf(plotFile);
}

void NGMainWindow::slotShowAllParts()
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->GetPartModule().Showall();
}

void NGMainWindow::slotShowSelectedPartsOnly()
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->GetPartModule().Showselectedonly();
}

void NGMainWindow::slotShowAllExceptSelectedParts()
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
    {
        // The order matters. With part 2 of 4 selected, the first call leaves 2 visible and the
        // second turns that into 1, 3 and 4. Swapped round, the selected part would end up as the
        // visible one.
        handler->GetPartModule().Showselectedonly();
        handler->GetPartModule().SwapvisibilityAll();
    }
}

void NGMainWindow::slotSwapVisibilityOfSelectedParts()
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->GetPartModule().SwapvisibilitySelected();
}
