// The reader's menu ("TRA&NSVALOR"), the state of its items, what an item
// does, the sub-commands of the "transvalor" command and the sensor and
// tensor dialogs the menu opens.
#include "NGForgeReader.h"

#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGForgeSensorDialog.h"
#include "NGForgeTensorDialog.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGViewCase.h"

#include "XJOAnimation.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOIdArrays.h"
#include "XJOSelection.h"
#include "XJOView.h"

namespace ng_forge_menu
{
// One row of the menu table. A negative id marks a separator, whose text is passed on
// untranslated; the other texts are source strings that go through Translate each time the menu is
// built.
struct MenuEntry
{
    int id;
    const char* text;
};

// The rows appear in this order. kMenuExportUNV has no row here, although GetMenuItemState and
// MenuItemActivated both answer for it, so a new item needs a row here as well as a case in each
// of those two switches.
const MenuEntry kMenu[] = {
    {NGForgeReader::kMenuAddMarkingGrid, "Add Marking Grid..."},
    {NGForgeReader::kMenuDeleteMarkingGrid, "Delete Marking Grid..."},
    {-1, "Separator"},
    {NGForgeReader::kMenuShowFolds, "Display Folds Tracking"},
    {-1, "Separator"},
    {NGForgeReader::kMenuExportNodeList, "Export Node List..."},
    {NGForgeReader::kMenuExportCutplaneBoundaries, "Export Cutplane Boundaries..."},
    {NGForgeReader::kMenuExportIsoSurface, "Export Iso Surface..."},
    {NGForgeReader::kMenuExportIsoVolume, "Export Iso Volume..."},
    {-1, "Separator"},
    {NGForgeReader::kMenuVisualizeTensors, "Visualize Tensors..."},
    {NGForgeReader::kMenuVisualizeSensors, "Visualize Sensors..."}};

// The index of a word is the number RunSubCommand switches on, so the order must follow the kSub
// constants. The word "exportnodelist" stands at index 3, for example, which has to be the value
// of kSubExportNodeList.
const char* const kSubCommands[NGForgeReader::kNumSubCommands] = {
    "showfolds",      "addmarkinggrid",           "deletemarkinggrid",
    "exportnodelist", "exportcutplaneboundaries", "exportisosurface",
    "exportisovolume"};

// The result kinds the marking grids and folds need: .fg3, .fr3, .fg2.
bool IsResultKindOpen(int kind)
{
    return kind == NGForgeFG3 || kind == NGForgeFR3 || kind == NGForgeFG2;
}

// A view to act in: active and not animating.
bool IsViewAtRest(XJView* view)
{
    return view && !view->GetAnimationControl()->IsAnimationRunning();
}

// CustomizeWindowHint turns off the default title bar hints, so the dialogs get just the title,
// the system menu and the close button named here.
const Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Hands the main window on as a plain widget. Without a main window this is null, and the dialog
// becomes a top-level window without a parent.
QWidget* DialogParent()
{
    return NGGetMainWindow();
}

// show() covers a dialog that was hidden, raise() puts it above its siblings and activateWindow()
// asks for the keyboard focus; no one of them does the work of the other two.
void Raise(QWidget* dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
// The reader of the open database of that id; null when no database of
// that id is open (a reload that failed let it go) or it has no such
// reader.
NGForgeReader* ReaderOfOpenDatabase(int databaseID)
{
    // Without a data manager the loop condition fails before the first pass and the result is
    // null. The search goes by id because a pointer kept from before a reload may no longer be
    // valid.
    XJDataManager* manager = NGGetDataManager();
    for (int i = 0; manager && i < manager->GetDatabases().GetNumItems(); ++i)
    {
        XJDatabase* database = manager->GetDatabases()[i];
        if (database && database->GetID() == databaseID)
            return dynamic_cast<NGForgeReader*>(NGGetFEMReader(database));
    }
    return nullptr;
}
} // namespace ng_forge_menu

bool NGForgeReader::HasReaderMenu()
{
    return true;
}

// Items are appended to whatever the caller's array already holds, and the title is set anew. The
// texts are translated on every call, so a menu built after a change of language gets the new
// texts.
bool NGForgeReader::GetReaderMenu(XJString& title, XJIdNameArray& items)
{
    title = Translate("TRA&NSVALOR", "");
    for (const ng_forge_menu::MenuEntry& entry : ng_forge_menu::kMenu)
        items.Add(entry.id, entry.id < 0 ? XJString(entry.text) : Translate(entry.text, ""));
    return true;
}

// Bits are only added to state, never cleared, so the caller has to pass in a start value. An
// unknown id comes out disabled. The two bits are independent: folds that are shown while their
// files are gone give kItemChecked and kItemDisabled together.
bool NGForgeReader::GetMenuItemState(int itemID, unsigned char& state,
                                     const NGFEMReaderContext& context)
{
    // Without an application both the view and the case are null, and the items that depend on
    // them end up disabled through their own null checks.
    NGApplication* application = context.m_pApplication;
    XJView* view = application ? application->GetActiveView() : nullptr;
    NGViewCase* viewCase = application ? application->GetActiveViewCase() : nullptr;
    const bool results = ng_forge_menu::IsResultKindOpen(GetAnalysisKind());
    bool enabled = false;
    switch (itemID)
    {
    case kMenuAddMarkingGrid:
        enabled = results;
        break;
    case kMenuDeleteMarkingGrid:
        enabled = results && GetMarkingGrids().GetNumItems() > 0;
        break;
    case kMenuShowFolds:
        enabled = results && HasFoldFiles();
        // The mark shows the display's state also when the files are gone.
        if (m_bFoldsShown)
            state |= kItemChecked;
        break;
    case kMenuExportNodeList:
    {
        // The selection export works on a non-empty selection whose item type is 1; a selection of
        // another type leaves the item disabled however many items it holds.
        const XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
        enabled = selection && selection->GetNumItems() > 0 && selection->GetItemType() == 1;
        break;
    }
    case kMenuExportCutplaneBoundaries:
        // An id of -1 stands for no current cut plane. The iso surface and iso volume items below
        // follow the same pattern with their own managers.
        enabled = viewCase && viewCase->GetCutPlaneManager() &&
                  viewCase->GetCutPlaneManager()->GetCurrentCutPlaneID() != -1;
        break;
    case kMenuExportIsoSurface:
        enabled = viewCase && viewCase->GetIsoSurfaceManager() &&
                  viewCase->GetIsoSurfaceManager()->GetCurrentIsoSurfaceID() != -1;
        break;
    case kMenuExportIsoVolume:
        enabled = viewCase && viewCase->GetIsoVolumeManager() &&
                  viewCase->GetIsoVolumeManager()->GetCurrentIsoVolumeID() != -1;
        break;
    case kMenuVisualizeTensors:
    case kMenuVisualizeSensors:
        enabled = ng_forge_menu::IsViewAtRest(view);
        break;
    case kMenuExportUNV:
    {
        // Starts out disabled, so the item stays off unless GetUNVExportState clears that bit.
        unsigned char unv = kItemDisabled;
        GetUNVExportState(unv, context);
        enabled = (unv & kItemDisabled) == 0;
        break;
    }
    default:
        break;
    }
    if (!enabled)
        state |= kItemDisabled;
    return true;
}

// Runs the handler of an item without asking GetMenuItemState again. An unknown id counts as
// handled and returns true, unlike RunSubCommand, which returns false for an unknown number. The
// folds item has no menu handler of its own and shares CmdShowFolds with the command.
bool NGForgeReader::MenuItemActivated(int itemID, const NGFEMReaderContext& context,
                                      NGFEMReaderActionResult& result)
{
    switch (itemID)
    {
    case kMenuAddMarkingGrid:
        return MenuAddMarkingGrid(context, result);
    case kMenuExportNodeList:
        return MenuExportNodeList(context);
    case kMenuExportCutplaneBoundaries:
        return MenuExportCutplaneBoundaries(context);
    case kMenuVisualizeTensors:
        return MenuVisualizeTensors(context);
    case kMenuDeleteMarkingGrid:
        return MenuDeleteMarkingGrid(context, result);
    case kMenuVisualizeSensors:
        return MenuVisualizeSensors(context);
    case kMenuExportUNV:
        return MenuExportUNV(context, result);
    case kMenuShowFolds:
        return CmdShowFolds(context, result);
    case kMenuExportIsoSurface:
        return MenuExportIsoSurface(context);
    case kMenuExportIsoVolume:
        return MenuExportIsoVolume(context);
    default:
        return true;
    }
}

// An index outside the table gives an empty string instead of reading past the array.
const char* NGForgeReader::GetSubCommandName(int which)
{
    return which >= 0 && which < kNumSubCommands ? ng_forge_menu::kSubCommands[which] : "";
}

int NGForgeReader::FindSubCommand(const XJString& word)
{
    for (int i = 0; i < kNumSubCommands; ++i)
        if (word == XJString(ng_forge_menu::kSubCommands[i]))
            return i;
    return -1;
}

// Splits the text into a sub-command word and its parameters. For "exportnodelist nodes.txt" the
// word is found at index 3 and the rest of the line goes to CmdExportNodeList. An empty or unknown
// word returns false without setting an error on the reader.
bool NGForgeReader::ExecuteCommand(const XJString& text, const NGFEMReaderContext& context,
                                   NGFEMReaderActionResult& result)
{
    XJString line = text;
    XJString word = line.GetFirstWord();
    word.Trim();
    const XJString remainder = line.GetRemainder();
    const int which = FindSubCommand(word);
    if (word.IsEmpty() || which < 0)
        return false;
    return RunSubCommand(which, remainder, context, result);
}

// The parameters go to each sub-command except showfolds, which takes none, so text typed after
// that word has no effect.
bool NGForgeReader::RunSubCommand(int which, const XJString& parameters,
                                  const NGFEMReaderContext& context,
                                  NGFEMReaderActionResult& result)
{
    switch (which)
    {
    case kSubShowFolds:
        return CmdShowFolds(context, result);
    case kSubAddMarkingGrid:
        return CmdAddMarkingGrid(parameters, context, result);
    case kSubDeleteMarkingGrid:
        return CmdDeleteMarkingGrid(parameters, context, result);
    case kSubExportNodeList:
        return CmdExportNodeList(parameters, context);
    case kSubExportCutplaneBoundaries:
        return CmdExportCutplaneBoundaries(parameters, context);
    case kSubExportIsoSurface:
        return CmdExportIsoSurface(parameters, context);
    case kSubExportIsoVolume:
        return CmdExportIsoVolume(parameters, context);
    default:
        return false;
    }
}

// Keeps at most one sensor dialog per reader: a second request brings the open one to the front
// instead of building another.
bool NGForgeReader::MenuVisualizeSensors(const NGFEMReaderContext&)
{
    if (NGForgeSensorDialog* open = qobject_cast<NGForgeSensorDialog*>(GetSensorDialog()))
    {
        ng_forge_menu::Raise(open);
        return true;
    }
    NGForgeSensorDialog* dialog = new NGForgeSensorDialog(
        ng_forge_menu::DialogParent(), "SensorDialog", false, ng_forge_menu::kDialogFlags);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is registered before Init runs, so a failed Init has to take the entry back
    // before the delete; otherwise the reader would keep an entry for a dialog that no longer
    // exists.
    SetSensorDialog(dialog);
    if (!dialog->Init(this))
    {
        SetSensorDialog(nullptr);
        delete dialog;
        return false;
    }
    dialog->show();
    return true;
}

// Works like MenuVisualizeSensors but with an entry of its own in the reader, so one dialog of
// each kind can be open at the same time.
bool NGForgeReader::MenuVisualizeTensors(const NGFEMReaderContext&)
{
    if (NGForgeTensorDialog* open = qobject_cast<NGForgeTensorDialog*>(GetTensorDialog()))
    {
        ng_forge_menu::Raise(open);
        return true;
    }
    NGForgeTensorDialog* dialog = new NGForgeTensorDialog(
        ng_forge_menu::DialogParent(), "TensorDialog", false, ng_forge_menu::kDialogFlags);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    SetTensorDialog(dialog);
    if (!dialog->Init(this))
    {
        SetTensorDialog(nullptr);
        delete dialog;
        return false;
    }
    dialog->show();
    return true;
}

void NGForgeReader::CloseDialogs()
{
    // Detached first: closing runs the dialogs' reject, which would tell
    // this reader again.
    if (NGForgeSensorDialog* sensors = qobject_cast<NGForgeSensorDialog*>(GetSensorDialog()))
    {
        // The entry is cleared and the dialog detached before close(), which through
        // WA_DeleteOnClose also leads to the deletion of the dialog. The pointer must not be used
        // after that call.
        SetSensorDialog(nullptr);
        sensors->DetachReader();
        sensors->close();
    }
    if (NGForgeTensorDialog* tensors = qobject_cast<NGForgeTensorDialog*>(GetTensorDialog()))
    {
        SetTensorDialog(nullptr);
        tensors->DetachReader();
        tensors->close();
    }
}

// The "transvalor" command: the FORGE reader of the active case's database
// runs the sub-command its text names.
unsigned int NGForgeRunTransvalorCommand(NGCommandHandler& handler, const XJString& text)
{
    NGApplication* application = NGGetApplication();
    NGViewCase* viewCase = application ? application->GetActiveViewCase() : nullptr;
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    NGForgeReader* reader =
        database ? dynamic_cast<NGForgeReader*>(NGGetFEMReader(database)) : nullptr;
    if (!reader)
    {
        handler.ReportErrorFormatted("No Transvalor file loaded in active view");
        return XJCommandHandlerBase::kStatusError;
    }
    // The id is taken before the command runs, because afterwards the database pointer may point
    // to an object that is gone.
    const int databaseID = database->GetID();
    NGFEMReaderContext context;
    context.m_pApplication = application;
    context.m_pDatabase = database;
    // The command path acts on no reload or redraw request: the result is
    // dropped.
    NGFEMReaderActionResult result;
    // What the sub-command leaves in the reader is its own reason (a file
    // that could not be written, and why), not one an earlier one left.
    reader->ClearError();
    if (reader->ExecuteCommand(text, context, result))
        return XJCommandHandlerBase::kStatusSuccess;
    // Built from the command text alone, so it needs neither the reader nor the database, which
    // the command may have removed.
    const XJString failed = XJString::Format("Error executing transvalor command: %s", ~text);
    // A sub-command that reloads may have lost the database, and its reader
    // with it: the reader is asked only while its database is still open.
    if (NGForgeReader* kept = ng_forge_menu::ReaderOfOpenDatabase(databaseID))
        if (kept->HasError())
        {
            // The reader's own reason goes out together with the general message; without such a
            // reason the general message stands alone below.
            handler.ReportErrorObject(kept, failed);
            return XJCommandHandlerBase::kStatusError;
        }
    // The message holds text typed by the user, so it is passed as an argument and not as the
    // format: a "%" in the command is then printed as it stands.
    handler.ReportErrorFormatted("%s", ~failed);
    return XJCommandHandlerBase::kStatusError;
}
