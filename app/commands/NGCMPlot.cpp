/*
 * Manages the 2D plots of a project: making, activating, selecting, deleting, reloading and
 * exporting them, and building a plot from an XJF or XJFx file. Plots live as properties objects
 * in the module's object class, while the plot manager holds which one is active by its id.
 * Commands that take a name or an id find the object first and then share one helper for the work,
 * so both ways log and notify alike. Saving, exporting and sizing act on the selected plot, which
 * need not be the active one. User interface messages follow the change they announce.
 */
#include "NGCMPlot.h"

#include "NGCommandIds.h"
#include "NGCMCurve.h"
#include "NGCMDatabase.h"
#include "NGGlobals.h"
#include "NGOCCurve.h"
#include "NGObjectClass.h"
#include "NGObjectNames.h"
#include "NGOutputFiles.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGUILink.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOPath.h"
#include "XJOStringArray.h"
#include "XJOViewManager.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFParser.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxXmlDocument.h"

#include <memory>
#include <new>

namespace ng_cm_plot
{
NGPlotManager* Plots()
{
    return NGGetPlotManager();
}

const char* const kNoSeries =
    "The given XJF file does not contain any 2D series (*2DPLOTSERIES or *2DPLOTDATA).\n"
    "To plot model data from a XJF file, open the file (if not already open) and create either a "
    "time history, cross or length plot.";
} // namespace ng_cm_plot

NGCMPlot::NGCMPlot()
{
    SetClassName("NGCMPlot");
    // Its commands act on the objects of kind 1024 (plots).
    m_iObjectClassType = 1024;
}

NGCMPlot::~NGCMPlot() = default;

// Makes the plot, registers it in the class and gives it to the plot manager. Returns null after
// printing an error; finalName is written only on success. The returned pointer is borrowed, as
// the class keeps the object.
NGPOPlot* NGCMPlot::AddPlot(const XJString& name, XJString* finalName)
{
    NGObjectClass* plots = GetObjectClass();
    NGPlotManager* manager = ng_cm_plot::Plots();
    auto* plot = new (std::nothrow) NGPOPlot;
    // A plot without its curve class counts as a failed allocation too. Everything is tested
    // together before anything is registered, so dropping the plot here is enough; deleting a null
    // pointer does nothing.
    if (!plots || !manager || !plot || !plot->GetCurveClass())
    {
        delete plot;
        ReportError("Error adding new plot, out of memory");
        return nullptr;
    }
    XJString base = name;
    base.Trim();
    // Tested after trimming, so a name of blanks also becomes "Plot".
    if (base.IsEmpty())
        base = "Plot";
    *finalName = plots->GetUniqueObjectName(base);
    // Id, name and class are set before the plot is added and handed to the manager, so both
    // receive it with its identity in place.
    plot->SetID(plots->GetNextFreeObjectID());
    plot->SetName(*finalName);
    plot->SetObjectClass(plots);
    plots->AddPropertiesObject(plot);
    manager->CreatePlot(plot);
    plot->CreateValues();
    plot->ReadValues();
    return plot;
}

unsigned int NGCMPlot::New(const XJString& name)
{
    NGCommandScope scope(this, kNGCmdPlotNew);
    if (!RequireProject())
        return kStatusNotStarted;
    XJString finalName;
    NGPOPlot* plot = AddPlot(name, &finalName);
    if (!plot)
        return kStatusError;
    // The result of the message is kept as the command's return value while selection and
    // notifications follow.
    const unsigned int status = PrintInfo("Added new plot \"%s\"", ~finalName);
    // Logs the unique name the plot received, which can differ from the typed one.
    LogCommandQuoted(finalName);
    GetObjectClass()->SetSelectionByObjectID(plot->GetID(), true, false, false);
    // The active id is set before the messages below, so whoever answers them by asking for the
    // active plot gets the new one.
    ng_cm_plot::Plots()->SetActivePlotID(plot->GetID());
    if (NGUILink* link = GetUILink())
    {
        // 3840 is 256 + 512 + 1024 + 2048, so the plot kind 1024 is one of the bits sent.
        link->ObjectSelectionChanged(3840);
        link->ObjectAddedDeleted(1024);
        link->ActivePlotChanged();
    }
    return status;
}

// The plot must not be null; both callers check that. A plot that is already active gives just a
// message, with no notification and no log line. Otherwise the id is set first and the change
// announced after it. The text to log comes from the caller: the typed name in one case, the
// plot's own name in the other.
unsigned int NGCMPlot::ActivatePlot(NGPropertiesObject* plot, const XJString& typedName)
{
    NGPlotManager* manager = ng_cm_plot::Plots();
    if (!manager)
        return kStatusNotStarted;
    if (manager->GetActivePlotID() == plot->GetID())
        return PrintInfo("Plot \"%s\" already active", ~plot->GetName());
    manager->SetActivePlotID(plot->GetID());
    // The curve class commands and panes reach is the active plot's: it
    // follows by itself.
    if (NGUILink* link = GetUILink())
        link->ActivePlotChanged();
    LogCommandQuoted(typedName);
    return PrintInfo("Plot \"%s\" set active", ~plot->GetName());
}

unsigned int NGCMPlot::Activate(const XJString& name)
{
    NGCommandScope scope(this, kNGCmdPlotActivate);
    if (!RequireProject())
        return kStatusNotStarted;
    NGObjectClass* plots = GetObjectClass();
    if (!plots || !ng_cm_plot::Plots())
        return kStatusNotStarted;
    XJStringArray names;
    plots->GetObjectNames(names);
    XJIntArray matches;
    // Partial names are accepted here, unlike in Delete, which wants the whole name.
    const int index = NGMatchObjectNames(names, name, true, matches);
    NGPropertiesObject* plot = plots->GetPropertiesObject(index);
    if (!plot)
        return ReportError("Couldn't find any plots matching name \"%s\"", ~name);
    // The first match is still used; the warning only tells that the name was not unique.
    if (matches.GetNumItems() > 1)
        PrintWarning("Multiple (%d) plots matching name, selecting first match",
                     matches.GetNumItems());
    return ActivatePlot(plot, name);
}

// Finds the plot by id, so plots that share part of a name cannot be mixed up. It runs under the
// same command id as Activate and logs the plot's name, since the command itself takes a name.
unsigned int NGCMPlot::ActivateByID(int id)
{
    NGCommandScope scope(this, kNGCmdPlotActivate);
    if (!RequireProject())
        return kStatusNotStarted;
    NGObjectClass* plots = GetObjectClass();
    NGPropertiesObject* plot = plots ? plots->FindPropertiesObject(id) : nullptr;
    if (!plot)
        return ReportError("Couldn't find any plots matching name \"%s\"", "");
    return ActivatePlot(plot, plot->GetName());
}

unsigned int NGCMPlot::Activeselect()
{
    NGCommandScope scope(this, kNGCmdPlotActiveselect);
    if (!RequireProject())
        return kStatusNotStarted;
    NGPlotManager* manager = ng_cm_plot::Plots();
    NGObjectClass* plots = GetObjectClass();
    // The manager knows only the id, so the object is looked up in the class. Null covers a
    // missing manager, a missing class and an id that no plot has.
    NGPropertiesObject* active =
        manager && plots ? plots->FindPropertiesObject(manager->GetActivePlotID()) : nullptr;
    if (!active)
    {
        ReportError("No plot is currently active");
        // The error is printed, but the status returned is "not started" instead of the one
        // ReportError gives.
        return kStatusNotStarted;
    }
    const int index = plots->FindPropertiesObjectIndex(active->GetID());
    if (index < 0)
        return kStatusNotStarted;
    const int changed = plots->SetSelection(index, true, false, false);
    LogCommand();
    // The command is logged even if the plot was already selected; only the notification is left
    // out then.
    if (!changed)
        return kStatusUnchanged;
    if (NGUILink* link = GetUILink())
        link->ObjectSelectionChanged(3840);
    return kStatusSuccess;
}

// Shared end of both delete commands. The plot must not be null, and the pointer must not be used
// after this call, so callers take the name for the log beforehand.
unsigned int NGCMPlot::DeletePlot(NGPropertiesObject* plot)
{
    NGObjectClass* plots = GetObjectClass();
    // Removal works by position, so the position is looked up from the id now. A plot that is not
    // in the class gives an error status and nothing is removed.
    const int index = plots ? plots->FindPropertiesObjectIndex(plot->GetID()) : -1;
    if (index < 0)
        return kStatusError;
    plots->RemovePropertiesObject(index);
    if (NGUILink* link = GetUILink())
        link->ObjectAddedDeleted(1024);
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);
    return kStatusSuccess;
}

unsigned int NGCMPlot::Delete(const XJString& name)
{
    NGCommandScope scope(this, kNGCmdPlotDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    NGObjectClass* plots = GetObjectClass();
    if (!plots)
        return kStatusNotStarted;
    XJString wanted = name;
    wanted.Trim();
    NGPropertiesObject* plot = nullptr;
    int count = 0;
    // The names are compared whole. The loop keeps the first match but goes on to count the rest:
    // with three plots named "A" the first is deleted and the warning says 3.
    for (int i = 0; i < plots->GetNumPropertiesObjects(); ++i)
        if (NGPropertiesObject* p = plots->GetPropertiesObject(i); p && p->GetName() == wanted)
        {
            if (!plot)
                plot = p;
            ++count;
        }
    if (!plot)
        return ReportError("Couldn't find any plots matching name \"%s\"", ~name);
    if (count > 1)
        PrintWarning("Multiple (%d) plots matching name, selecting first match", count);
    LogCommandQuoted(wanted);
    return DeletePlot(plot);
}

unsigned int NGCMPlot::DeleteByID(int id)
{
    NGCommandScope scope(this, kNGCmdPlotDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    NGObjectClass* plots = GetObjectClass();
    NGPropertiesObject* plot = plots ? plots->FindPropertiesObject(id) : nullptr;
    if (!plot)
        return ReportError("Couldn't find any plots matching name \"%s\"", "");
    // Logged before the deletion, because the name is read from the object that is about to go.
    LogCommandQuoted(plot->GetName());
    return DeletePlot(plot);
}

// Works in stages: check that the file has 2D series, add it as a database, make and activate a
// plot, add a curve, and point the curve's source at the new database. Each stage needs the one
// before it, and the first failure ends the command with its own message.
unsigned int NGCMPlot::Newxjf(const XJString& fileNameText)
{
    NGCommandScope scope(this, kNGCmdPlotNewxjf);
    if (!RequireProject())
        return kStatusNotStarted;
    XJString fileName = fileNameText;
    // Blanks go first, so that quotes around the path really are the outermost characters when
    // they are stripped.
    fileName.Trim();
    fileName.StripEnclosing('"');
    if (XJFxAccess::IsXJFxFile(fileName))
    {
        // Counted before the archive becomes a database, so a file without
        // series leaves nothing behind in the project.
        XJFxAccess access;
        if (!access.Open(fileName, 1))
            return ReportErrorObject(&access, "Error opening the XJFx file");
        XJFxDatabaseInfo info;
        // Only the first database of the archive is looked at, and its XML file is what gets
        // parsed for plot blocks.
        if (access.GetNumDatabases() < 1 || !access.GetDatabase(0, &info))
            return ReportError("No databases in XJFx file");
        // Built on the open archive, so it is declared after it and is destroyed before it. Both
        // are gone when the block ends, before the file is added as a database.
        XJFxDatabase contents(&access);
        if (!contents.Parse(info.XmlFile, nullptr))
            return ReportErrorObject(&contents, "Error parsing database");
        if (contents.GetNumBlocks(XJFX_BLOCK_PLOT2D) < 1)
            return ReportError("%s", ng_cm_plot::kNoSeries);
    }
    else
    {
        std::unique_ptr<XJFParser> parser(new (std::nothrow) XJFParser(nullptr, fileName));
        if (!parser)
            return ReportError("Out of memory");
        // Set before parsing starts, as it governs how ParseFile reads the file.
        parser->SetQuickScan(true);
        if (!parser->ParseFile(nullptr))
            return ReportErrorObject(parser.get(), "Error parsing the given XJF file");
        // The two kinds of block are added up, so one of either kind is enough: 0 series and 1
        // data block pass, 0 and 0 are refused.
        if (parser->GetNumBlocks(XJF_BLOCK_2DPLOTSERIES) +
                parser->GetNumBlocks(XJF_BLOCK_2DPLOTDATA) <
            1)
            return ReportError("%s", ng_cm_plot::kNoSeries);
    }
    // The sibling modules are the application's handler's.
    NGCMDatabase* databaseModule = GetCommandHandler() ? NGGetDatabaseModule() : nullptr;
    NGCMCurve* curveModule = GetCommandHandler() ? NGGetCurveModule() : nullptr;
    XJDataManager* data = GetDataManager();
    // Checked before the project is changed, so a missing module or data manager leaves it as it
    // was.
    if (!databaseModule || !curveModule || !data)
        return kStatusNotStarted;
    // Results below 256 are treated as failure; the curve step further down tests the same limit
    // as "<= 255".
    if (databaseModule->Add(fileName, "", 0, -1) < 256)
        return ReportError("Error opening XJF plot file %s", ~fileName);
    const XJDatabaseINPArray& databases = data->GetDatabases();
    // The database just added is taken to be the last in the list. An empty list gives null, which
    // ends in the source error below.
    XJDatabase* database =
        databases.GetNumItems() > 0 ? databases[databases.GetNumItems() - 1] : nullptr;

    const XJString base = XJFileGetFileName(fileName, false);
    XJString finalName;
    NGPOPlot* plot = AddPlot(base, &finalName);
    // AddPlot has already printed the reason, so only the status is passed on.
    if (!plot)
        return kStatusError;
    PrintInfo("Added new plot \"%s\"", ~finalName);
    LogCommandQuoted(fileName);
    GetObjectClass()->SetSelectionByObjectID(plot->GetID(), true, false, false);
    // Has to come before the curve is made: the curve module works on the active plot, and the new
    // curve is looked for in this one.
    ng_cm_plot::Plots()->SetActivePlotID(plot->GetID());
    if (NGUILink* link = GetUILink())
    {
        link->ObjectSelectionChanged(3840);
        link->ObjectAddedDeleted(1024);
        link->ActivePlotChanged();
    }
    if (curveModule->New("Curve 1", "xjf") <= 255)
        return ReportError("Error creating XJF Plot curve from file %s", ~fileName);
    // The new curve is taken to be the last one: after one curve was added to an empty plot, that
    // is index 1 - 1 = 0.
    NGPOCurve* curve = plot->GetCurve(plot->GetNumCurves() - 1);
    NGPropVal* source = curve ? curve->FindValue(NGPOCurve::kSource) : nullptr;
    const int sourceIndex = curve ? curve->FindValueIndex(NGPOCurve::kSource) : -1;
    int applied = 0;
    if (source && database)
    {
        // The source value is read first, then set to the database's name, then applied to the
        // curve. Setting changes the property value only, so applied becomes 1 just when both
        // steps succeed.
        curve->ReadValue(sourceIndex, nullptr);
        if (source->SetFromText(database->GetName(), nullptr) &&
            curve->ApplyValue(sourceIndex, nullptr, nullptr))
            applied = 1;
    }
    if (!applied)
        return ReportError("Error setting the new XJF file as database for the curve. DB name: %s",
                           database ? ~database->GetName() : "");
    // The other values are read again now that the source has changed, so the properties show what
    // belongs to the new database.
    curve->ReadValues();
    if (NGUILink* link = GetUILink())
        link->ShowProjectWorkspacePage(2);
    return kStatusSuccess;
}

unsigned int NGCMPlot::Reload()
{
    NGCommandScope scope(this, kNGCmdPlotReload);
    if (!RequireProject())
        return kStatusNotStarted;
    // Goes through the curves of every plot, not just the active or selected one. Objects of
    // another class and empty curve positions are passed over.
    if (NGObjectClass* plots = GetObjectClass())
        for (int i = 0; i < plots->GetNumPropertiesObjects(); ++i)
            if (auto* plot = dynamic_cast<NGPOPlot*>(plots->GetPropertiesObject(i)))
                for (int c = 0; c < plot->GetNumCurves(); ++c)
                    if (NGPOCurve* curve = plot->GetCurve(c))
                        curve->Reload();
    return PrintInfo("All plots reloaded");
}

NGPOPlot* NGCMPlot::SelectedPlot()
{
    NGObjectClass* plots = GetObjectClass();
    bool one = false;
    // The class must report a selection and also set the flag one; otherwise no plot is taken.
    // Null always comes after a printed error, so callers return a status without a message of
    // their own.
    if (!plots || !plots->HasSelectedObjects(&one) || !one)
    {
        ReportError("No plot selected");
        return nullptr;
    }
    auto* plot =
        dynamic_cast<NGPOPlot*>(plots->GetPropertiesObject(plots->FindNextSelectedObject(0)));
    if (!plot)
        ReportError("No plot selected");
    return plot;
}

unsigned int NGCMPlot::Saveimage(const XJString& fileName, const XJString& formatText)
{
    NGCommandScope scope(this, kNGCmdPlotSaveimage);
    if (!RequireProject())
        return kStatusNotStarted;
    XJString format = formatText;
    format.Trim();
    format.MakeUpper();
    // Without a format the file name's ending decides. For "plot.jpg" the dot is at 4, the text
    // from 5 on is "jpg", and it leaves here as "JPG". A name without a dot leaves the format
    // empty, and SaveImage gets it like that.
    if (format.IsBlank())
    {
        const int dot = fileName.Find('.', -1, false);
        format = dot >= 0 ? fileName.Mid(dot + 1) : XJString("");
        format.Trim();
        format.MakeUpper();
    }
    // Both spellings end up as one, so SaveImage and the log see "JPEG" whichever was typed.
    if (format == "JPG")
        format = "JPEG";
    NGPOPlot* plot = SelectedPlot();
    if (!plot)
        return kStatusError;
    // A refusal (an open database reads the file the image would go to)
    // is reported as it is; any other failure has the command's message.
    XJString refused;
    // The failure count is taken before saving, so the reason added to the message comes from this
    // attempt and not from an earlier one.
    const unsigned long failedBefore = XJOutputFailureCount();
    if (!plot->SaveImage(fileName, format, &refused))
        return refused.IsBlank()
                   ? ReportError(
                         "%s", ~NGOutputFailureText(
                                   XJString::Format("Error saving 2D plot to file: %s", ~fileName),
                                   NGOutputReasonSince(failedBefore)))
                   : ReportError("%s", ~refused);
    // Logs the worked-out format, so the line names it even when it was taken from the file name.
    LogCommandFormatted("\"%s\", %s", ~fileName, ~format);
    return PrintInfo("Plot image exported to file %s", ~fileName);
}

unsigned int NGCMPlot::Exportdata(const XJString& fileName, const XJString& curves,
                                  const XJString& format, const XJString& separator,
                                  const XJString& header)
{
    NGCommandScope scope(this, kNGCmdPlotExportdata);
    if (!RequireProject())
        return kStatusNotStarted;
    NGPOPlot* plot = SelectedPlot();
    if (!plot)
        return kStatusError;
    XJString refused;
    // Has to be read before the export starts, as in Saveimage, since the reason is looked up from
    // this count on.
    const unsigned long failedBefore = XJOutputFailureCount();
    // The texts for curves, format, separator and header are passed on as typed; nothing is
    // checked or normalised here. A filled refusal text replaces the general message.
    if (!plot->ExportData(fileName, curves, format, separator, header, &refused))
        return refused.IsBlank()
                   ? ReportError("%s",
                                 ~NGOutputFailureText(
                                     XJString::Format("Error exporting 2D plot data to file: %s",
                                                      ~fileName),
                                     NGOutputReasonSince(failedBefore)))
                   : ReportError("%s", ~refused);
    // The values are logged in the order of the parameters, with only the file name in quotes.
    LogCommandFormatted("\"%s\", %s, %s, %s, %s", ~fileName, ~curves, ~format, ~separator, ~header);
    return PrintInfo("2D plot data exported to file %s", ~fileName);
}

unsigned int NGCMPlot::Setsize(int width, int height)
{
    NGCommandScope scope(this, kNGCmdPlotSetsize);
    if (!RequireProject())
        return kStatusNotStarted;
    NGPOPlot* plot = SelectedPlot();
    if (!plot)
        return kStatusError;
    // The plot itself decides whether the size is acceptable. A refused size is reported and not
    // logged.
    if (!plot->SetWindowSize(width, height))
        return ReportError("Error setting 2D plot size to %d x %d", width, height);
    LogCommandFormatted("%d, %d", width, height);
    return PrintInfo("2D plot size set to %d x %d", width, height);
}
