/*
 * Turns a line of command text into a call on a command module and keeps the command log. Init
 * builds the table that ParseCommand searches; Execute prepares the arguments in a parser and
 * hands the item to ExecuteCommand, a switch over command ids, or to ExecuteObjectClassCommand,
 * for commands the object classes carry out themselves. The status comes back through Execute,
 * which words the not-available answer and acts on exit-on-error. The command-file methods share a
 * depth counter and an ending flag, and the logging methods share one pending navigation entry.
 */
#include "NGCommandHandler.h"

#include "NGCommandItem.h"
#include "NGCommandTable.h"
#include "NGCommandVariables.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGObjectKinds.h"
#include "NGPlotManager.h"
#include "NGGlobals.h"
#include "NGUILink.h"
#include "NGViewCaseOCManager.h"
#include "NGView.h"

#include "XJOFile.h"
#include "XJOGeometryMath.h"
#include "XJOParamParser.h"
#include "XJOPartitionerPlanes.h"
#include "XJOStringArray.h"

#include <cfloat>
#include <cmath>
#include <new>
#include <strings.h>

namespace ng_command_handler
{
// Both ids are also labels in ExecuteCommand, 100036 there as a bare number, so a change of id has
// to be made in both places.
enum
{
    kViewLookat = 100036,
    kTransvalor = 100201
};

// The exit code of a program that a failed command ends.
const int kFailureExitCode = 1;
} // namespace ng_command_handler

// The zeros in m_navigation and the zoom of -1 are only fillers: m_bNavigationPending starts
// false, and FlushPendingNavigationLog tests it before it writes anything.
NGCommandHandler::NGCommandHandler(XJCorvexAPIInstance* instance)
    : XJCommandHandlerBase(instance), m_bInitialised(false),
      m_bParseWithoutAvailabilityFilter(true), m_fPendingZoom(-1.0f), m_bNavigationPending(false),
      m_bSuppressErrorDialog(false), m_bExitOnError(false), m_bEndingOnError(false),
      m_iCommandFileDepth(0)
{
    SetClassName("NGCommandHandler");
    for (float& value : m_navigation)
        value = 0.0f;
    m_bStopOnError = true;
    // FlushPendingNavigationLog writes commas between the groups of its line, so a different
    // separator here would make those logged lines unreadable to Execute.
    m_cArgumentSeparator = ',';
}

NGCommandHandler::~NGCommandHandler() = default;

// Hands the modules the instance and this handler, then fills the table in a fixed order: the
// built-in commands, the commands of the object classes, and Finalize last. A step that fails
// returns before m_bInitialised is set.
bool NGCommandHandler::Init()
{
    NGCommandModule* modules[] = {
        &m_project,    &m_database,  &m_plot,          &m_curve,        &m_view,       &m_viewcase,
        &m_result,     &m_scalar,    &m_vector,        &m_displacement, &m_part,       &m_cutplane,
        &m_isosurface, &m_isovolume, &m_particleTrace, &m_set,          &m_annotation, &m_export,
        &m_import,     &m_global,    &m_selection,     &m_animation,    &m_internal};
    for (NGCommandModule* module : modules)
        module->Init(m_pAPIInstance, this);

    // Deleting the earlier table lets Init run a second time without leaking it. The member is
    // replaced straight away, even by null, so it does not go on pointing at the deleted table;
    // ParseCommand falls back to the base class when it is null.
    delete m_pCommandTable;
    NGCommandTable* table = new (std::nothrow) NGCommandTable(0);
    m_pCommandTable = table;
    if (!table)
        return XJAllocationError("NGCommandHandler::Init", __FILE__, __LINE__);
    if (!table->Build())
        return false;

    // The object classes' own commands (select, rename, properties).
    XJCommandItemArray items;
    // This manager and the one below are locals that serve only to list the classes' commands. The
    // classes that the commands later work on are looked up anew in ExecuteObjectClassCommand.
    NGGlobalOCManager global;
    global.CreateObjectClasses();
    global.GetCommandItems(items, true);
    // Then the classes every view case holds, in the order a case makes them.
    NGViewCaseOCManager inCase;
    inCase.CreateObjectClasses();
    inCase.GetCommandItems(items, true);
    // An empty list is passed over and does not count as a failure; a list the table refuses ends
    // Init.
    if (items.GetNumItems() > 0 && !table->AddCommandItems(items))
        return false;
    if (!table->Finalize())
        return false;
    m_bInitialised = true;
    return true;
}

// The downcast is unchecked and relies on Init, which stores an NGCommandTable in the member. Null
// comes back as null.
NGCommandTable* NGCommandHandler::GetCommandTable() const
{
    return static_cast<NGCommandTable*>(m_pCommandTable);
}

// Runs one command that has already been looked up. The order of the steps matters: the "| all"
// tail is cut first, variables are expanded in what remains, and the test for a missing parameter
// then sees the expanded text. The item is used without a null test, so the caller has to supply
// one.
unsigned int NGCommandHandler::Execute(const XJString& line, XJCommandItem* baseItem,
                                       const XJString& argumentText)
{
    (void)line;
    auto* item = static_cast<NGCommandItem*>(baseItem);
    // Quotes let a parameter contain the separator, and they are gone from what the parser
    // returns. Code that must know whether a parameter was quoted has to look at the text before
    // reading it, as "case database" does.
    XJParamParser parser(argumentText);
    parser.SetSeparator(m_cArgumentSeparator);
    parser.SetAllowQuotes(true);
    parser.SetRemoveQuotes(true);
    parser.SetCommand(item);

    // "| all" at the end applies an object-class command to every object.
    // The last bar counts, found from the end of the text.
    bool all = false;
    // For "Part 1 | all" the bar is at 7, the tail trims to "all" and the head to "Part 1". A bar
    // at position 0 has nothing in front of it and is left in the text, as is one followed by any
    // other word.
    const int bar = parser.Find('|', -1, false);
    if (bar >= 1)
    {
        XJString tail = parser.Mid(bar + 1);
        tail.Trim();
        if (tail.ToLower() == "all")
        {
            XJString head = parser.Left(bar);
            head.Trim();
            parser.SetParams(head);
            all = true;
        }
    }

    // An empty result leaves the parser's text as it was, so it cannot be used to clear the
    // arguments.
    const XJString expanded = NGExpandCommandVariables(parser, m_cArgumentSeparator);
    if (!expanded.IsEmpty())
        parser.SetParams(expanded);

    // Only the first parameter is looked at, however many the item asks for; the cases in
    // ExecuteCommand deal with the others.
    if (item->GetMinParams() > 0)
    {
        XJString first;
        if (!parser.GetFirstParam(first, false) || first.IsBlank())
        {
            ReportErrorFormatted("%s - Not enough parameters: %s", ~item->GetToken(),
                                 ~argumentText);
            return kStatusError;
        }
    }

    // The all flag reaches object-class commands only. For the other commands the tail has been
    // cut from the text as well, but nothing tells them of it.
    const unsigned int status = item->IsObjectClassCommand()
                                    ? ExecuteObjectClassCommand(item, parser, all)
                                    : ExecuteCommand(item, parser);
    // Modules return this status without a message, and the message is worded here once for all of
    // them. It is tested as a bit and ahead of the failure test, so a command that is not
    // available does not end the program.
    if (status & kStatusNotAvailable)
    {
        ReportErrorFormatted("%s - Command is not available.", ~item->GetToken());
        return kStatusNotAvailable;
    }
    // Failures are the values below success, such as the 16 and 17 of the plot module against its
    // 256.
    if (status < kStatusSuccess && m_bExitOnError)
    {
        // The rest of a command file must not run on after the program was
        // told to end.
        m_bEndingOnError = true;
        m_global.Exit(ng_command_handler::kFailureExitCode);
    }
    return status;
}

// Reads the parameters of a command and calls the matching method of its module. The usual pattern
// is to preset a variable and treat a read that gives false as a failure only if HasError is set
// too: a value left out then keeps the preset, while a bad one ends the command. Where a parameter
// is a must, false alone is enough to return.
unsigned int NGCommandHandler::ExecuteCommand(NGCommandItem* item, XJParamParser& parser)
{
    XJString text;
    // 255 is the unset state, which the view switches take as a request to flip. Cases with a firm
    // default overwrite it before reading.
    XJTristate on = 255;
    switch (item->GetID())
    {
    case 100203: // log
        parser.GetFirstParam(text, false);
        return m_global.Log(text);
    case 100204: // nolog
        return m_global.Nolog();
    case 100205: // source
        parser.GetFirstParam(text, false);
        return m_global.Source(text);
    case 100216: // commandfilestoponerror
        // Given without a value this command switches on, whereas the two after it preset 0 and so
        // switch off.
        on = 1;
        if (!parser.GetFirstParam(on, false) && parser.HasError())
            return kStatusError;
        return m_global.Commandfilestoponerror(on);
    case 100217: // suppresserrordialog
        on = 0;
        if (!parser.GetFirstParam(on, false) && parser.HasError())
            return kStatusError;
        return m_global.Suppresserrordialog(on);
    case 100218: // exitonerror
        on = 0;
        if (!parser.GetFirstParam(on, false) && parser.HasError())
            return kStatusError;
        return m_global.Exitonerror(on);
    case 100206: // cd
        parser.GetFirstParam(text, false);
        return m_global.Cd(text);
    case 100207: // pwd
        return m_global.Pwd();
    case 100208: // run
    {
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        // Only the first parameter is required; the list may stay empty.
        XJStringArray arguments;
        parser.GetRemainingParams(arguments);
        return m_global.Run(text, arguments);
    }
    case 100209: // 3DConnexion3DMouseSettings
    {
        // FLT_MAX marks a value that was not given, which keeps 0 usable as a real setting. Both
        // values are optional, so a single test for errors after the two reads is enough.
        float rotation = FLT_MAX;
        float translation = FLT_MAX;
        parser.GetFirstParam(rotation);
        parser.GetNextParam(translation);
        if (parser.HasError())
            return kStatusError;
        return m_global.MouseSettings(rotation, translation);
    }
    case 100210: // exit
        return m_global.Exit(0);
    case 100211: // marc elementsetparts
    case 100212: // marc prioritizefirstelementset
    case 100213: // marc uselegacyreader
    case 100214: // marc mentatlinearextrapolation
    case 100215: // odb autoconvert
    {
        on = 255;
        if (!parser.GetFirstParam(on, false) && parser.HasError())
            return kStatusError;
        // The default branch stands for the last id of the group, 100215. An id added to the outer
        // labels without a branch of its own here would run as odb autoconvert; the other shared
        // cases with an inner switch work the same way.
        switch (item->GetID())
        {
        case 100211:
            return m_global.MarcElementsetparts(on);
        case 100212:
            return m_global.MarcPrioritizefirstelementset(on);
        case 100213:
            return m_global.MarcUselegacyreader(on);
        case 100214:
            return m_global.MarcMentatlinearextrapolation(on);
        default:
            return m_global.OdbAutoconvert(on);
        }
    }
    // The view commands that need no project.
    case 100035: // view syncnav
    case 100050: // view objsel
    case 100051: // view continouspicking
    case 100041: // view spin
        on = 255;
        if (!parser.GetFirstParam(on, false) && parser.HasError())
            return kStatusError;
        // All four default to 255, so a bare "view spin" flips the present state.
        switch (item->GetID())
        {
        case 100035:
            return m_view.Syncnav(on);
        case 100050:
            return m_view.Objsel(on);
        case 100051:
            return m_view.Continouspicking(on);
        default:
            return m_view.Spin(on);
        }
    case 100265: // internal lsdyna legacy
        parser.GetFirstParam(text, false);
        return m_internal.LsdynaLegacy(text);
    case 100049: // view viewportcfg
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_view.Viewportcfg(text);
    case 100202: // import image
        parser.GetFirstParam(text, false, XJParamParser::kReadRest);
        return m_import.Image(text);
    // Projects, databases and cases.
    case 100001: // project new
        // A bare "project new" makes the default cases. NGCMProject::New relies on this, since it
        // logs the command without its argument.
        on = 1;
        if (!parser.GetFirstParam(on, false) && parser.HasError())
            return kStatusError;
        return m_project.New(on != 0);
    case 100002: // project close
        return m_project.Close();
    case 100003: // project open
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_project.Open(text);
    case 100004: // project save
        return m_project.Save();
    case 100005: // project saveas
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_project.Saveas(text);
    case 100006: // database add
    {
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        // Optional: without a second parameter an empty password is passed on.
        XJString password;
        parser.GetNextParam(password, false);
        return m_database.Add(text, password, 0, -1);
    }
    case 100010: // database createphaseresponse
    {
        int steps = 0;
        if (!parser.GetFirstParam(steps, XJParamParser::kRequired))
            return kStatusError;
        XJTristate flags[3] = {255, 255, 255}; // all results, overwrite, auto-load: unset
        // The flags are read strictly in turn, and one that is left out stays 255, so
        // Createphaseresponse can tell "not given" from "off".
        for (XJTristate& flag : flags)
            if (!parser.GetNextParam(flag, false) && parser.HasError())
                return kStatusError;
        XJString output;
        parser.GetNextParam(output, false);
        return m_database.Createphaseresponse(steps, flags[0], flags[1], flags[2], output);
    }
    case 100007: // database opensecondary
    {
        XJString files;
        if (!parser.GetFirstParam(text, true) || !parser.GetNextParam(files, true))
            return kStatusError;
        return m_database.Opensecondary(text, NGSplitFileList(files));
    }
    case 100008: // database delete
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_database.Delete(text, true);
    case 100009: // database reload
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_database.Reload(text, true);
    case 100063: // case activate
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_viewcase.Activate(text, false);
    case 100064: // case activeselect
        return m_viewcase.Activeselect();
    case 100065: // case new
        parser.GetFirstParam(text, false);
        return m_viewcase.New(text, -1);
    case 100066: // case delete
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_viewcase.Delete(text, true);
    case 100067: // case database
    {
        // A quoted name is matched exactly.
        XJString raw(parser);
        // The copy was taken before the first read, because the parser hands the name back without
        // its quotes. For a line that starts with a quote mark, quoted is true and the partial
        // argument of Database becomes false.
        raw.Trim();
        const bool quoted = !raw.IsEmpty() && (~raw)[0] == '"';
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_viewcase.Database(text, !quoted, 0);
    }
    case 100068: // case showlabelresults
        on = 0;
        if (!parser.GetFirstParam(on, true) && parser.HasError())
            return kStatusError;
        // Compared with 1, so a value of 255 counts as off and does not flip anything.
        return m_viewcase.Showlabelresults(on == 1);
    case 100069: // case outofrangeundefined
        on = 0;
        if (!parser.GetFirstParam(on, true) && parser.HasError())
            return kStatusError;
        return m_viewcase.Outofrangeundefined(on == 1);
    case 100070: // case freezenode bynodeid
    case 100071: // case freezenode bynodeindex
    {
        int number = 0;
        if (!parser.GetFirstParam(text, true) ||
            !parser.GetNextParam(number, XJParamParser::kRequired))
            return kStatusError;
        // Both commands read the same two parameters; the id alone decides whether the number is a
        // node id, true for 100070.
        return m_viewcase.Freezenode(text, number, item->GetID() == 100070);
    }
    case 100072: // case freezenode off
        return m_viewcase.FreezenodeOff();
    case 100073: // case copyselections
    {
        int id = 0;
        if (!parser.GetFirstParam(id, XJParamParser::kRequired))
            return kStatusError;
        return m_viewcase.Copyselections(id);
    }
    // The export commands read their own parameters.
    case 100176: // export image save
    case 100177: // export image saveall
    case 100178: // export anim avi
    case 100179: // export anim gif
    case 100180: // export anim mpeg
    case 100181: // export stl
    case 100191: // vrml usetextures
    case 100182: // export xjf
    case 100183: // export xjfx
    case 100184: // export signxjfx
    case 100185: // export datamodelxjf
    case 100192: // rep addimage
    case 100193: // rep add3d
    case 100194: // rep addviewplot
    case 100195: // rep addplot
    case 100196: // rep addplottable
    case 100198: // rep updateimage
    case 100199: // rep update3d
    case 100200: // reporter
        // The parser is handed over unread, but with its variables expanded and an "| all" tail
        // already cut.
        return m_export.Execute(item->GetID(), parser);
    // The animation commands read their own parameters.
    case 100229: // animation setup
    case 100230: // animation setupman
    case 100231: // animation modeshape
    case 100232: // animation particletrace
    case 100233: // animation cutplane
    case 100234: // animation isosurface
    case 100235: // animation start
    case 100236: // animation stop
    case 100237: // animation flipbook
        return m_animation.Execute(item->GetID(), parser);
    // Results and scalars of the active case.
    case 100074: // result state
    case 100077: // result fringes
    case 100078: // result contourlines
    case 100079: // result displacement
    case 100080: // result vector
    case 100081: // result addvector
    case 100082: // result deletevector
    case 100083: // result section
        // Names take the rest of the line: blanks and commas need no quotes.
        if (!parser.GetFirstParam(text, true, XJParamParser::kReadRest))
            return kStatusError;
        text.Trim();
        switch (item->GetID())
        {
        case 100074:
            return m_result.State(text);
        case 100077:
            return m_result.Fringes(text);
        case 100078:
            return m_result.Contourlines(text);
        case 100079:
            return m_result.Displacement(text);
        case 100080:
            return m_result.Vector(text);
        case 100081:
            return m_result.Addvector(text);
        case 100082:
            return m_result.Deletevector(text);
        default:
            return m_result.Section(text);
        }
    case 100075: // result firststate
        return m_result.Firststate();
    case 100076: // result laststate
        return m_result.Laststate();
    case 100084: // result apply
        return m_result.Apply();
    case 100085: // result autoapply
        if (!parser.GetFirstParam(on, true))
            return kStatusError;
        return m_result.Autoapply(on);
    case 100086: // result sample
    {
        // Each read depends on the one before it, so the first missing value ends the chain and
        // the later ones keep their presets. The part is counted from 1 on the command line: 3
        // becomes index 2, and a part left out becomes -1.
        int counts[3] = {10, 10, 10};
        int part = 0;
        if (!parser.GetFirstParam(text, true) || !parser.GetNextParam(counts[0]) ||
            !parser.GetNextParam(counts[1]) || !parser.GetNextParam(counts[2]) ||
            !parser.GetNextParam(part))
            if (parser.HasError())
                return kStatusError;
        return m_result.Sample(text, counts[0], counts[1], counts[2], part - 1);
    }
    case 100103: // scalar nodeaverage
    case 100104: // scalar showminmax
    case 100105: // scalar showminmaxfromvisitems
    case 100106: // scalar colorcontoursbyscalar
    case 100107: // scalar annotatecontourlines
    {
        // These two commands insist on a value. The other three may come bare and then pass 255 on
        // to their module.
        const bool required = item->GetID() == 100104 || item->GetID() == 100105;
        on = 255;
        if (!parser.GetFirstParam(on, required) && parser.HasError())
            return kStatusError;
        switch (item->GetID())
        {
        case 100103:
            return m_scalar.Nodeaverage(on);
        case 100104:
            return m_scalar.Showminmax(on);
        case 100105:
            return m_scalar.Showminmaxfromvisitems(on);
        case 100106:
            return m_scalar.Colorcontoursbyscalar(on);
        default:
            return m_scalar.Annotatecontourlines(on);
        }
    }
    // Views: made, named, given cases, navigated.
    case 100030: // view activate
    case 100032: // view case
    case 100034: // view delete
    case 100052: // view addadditionalcase
    case 100053: // view removeadditionalcase
        // The five commands differ only in the method they call, and without a name none of them
        // is run.
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        switch (item->GetID())
        {
        case 100030:
            return m_view.Activate(text);
        case 100032:
            return m_view.Case(text);
        case 100034:
            return m_view.Delete(text);
        case 100052:
            return m_view.Addadditionalcase(text);
        default:
            return m_view.Removeadditionalcase(text);
        }
    case 100031: // view activeselect
        return m_view.Activeselect();
    case 100033: // view new
        parser.GetFirstParam(text, false);
        return m_view.New(text);
    case 100038: // view walknavigation
        return m_view.Walknavigation();
    case 100039: // view zoomnavigation
        return m_view.Zoomnavigation();
    case 100045: // view reset
        return m_view.Reset();
    case 100046: // view frame
        return m_view.Frame();
    case 100048: // view viewfromactivecut
        return m_view.Viewfromactivecut();
    case 100057: // view logo remove
        return m_view.LogoRemove();
    case 100040: // view moveas
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_view.Moveas(NGCMView::MoveAsStyle(text));
    case 100036: // view lookat
    {
        XJVector eye(0.0f, 0.0f, 0.0f), vrp(0.0f, 0.0f, 0.0f), up(0.0f, 0.0f, 0.0f);
        // FLT_MAX tells Lookat that no zoom was given. The order of eye, reference point, up
        // vector and zoom is also the order in which FlushPendingNavigationLog writes its line,
        // which is what makes a logged navigation replayable.
        float zoom = FLT_MAX;
        if (parser.GetFirstParam(eye) && parser.GetNextParam(vrp) && parser.GetNextParam(up))
            parser.GetNextParam(zoom);
        if (parser.HasError())
            return kStatusError;
        return m_view.Lookat(eye, vrp, up, zoom);
    }
    case 100037: // view perspective
        parser.GetFirstParam(text, false, XJParamParser::kReadRest);
        text.Trim();
        return m_view.Perspective(text);
    case 100042: // view autorotpoint
    case 100044: // view showrotpoint
        on = 255;
        if (!parser.GetFirstParam(on, false) && parser.HasError())
            return kStatusError;
        return item->GetID() == 100042 ? m_view.Autorotpoint(on) : m_view.Showrotpoint(on);
    case 100043: // view setrotpoint
    case 100047: // view viewfrom
    {
        XJVector vector(0.0f, 0.0f, 0.0f);
        if (!parser.GetFirstParam(vector, true))
            return kStatusError;
        return item->GetID() == 100043 ? m_view.Setrotpoint(vector) : m_view.Viewfrom(vector);
    }
    case 100056: // view logo draw
    {
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        XJString where;
        float scale[2] = {1.0f, 1.0f};
        int offset[2] = {5, 5};
        const bool placed = parser.GetNextParam(where, false);
        // Judged before the scales are read, so that a wrong word gets its own message. With no
        // word at all, LogoPosition is asked about an empty text, and a negative answer means the
        // word is not known.
        const int position = NGCMView::LogoPosition(placed ? where : XJString(""));
        if (position < 0)
        {
            ReportErrorFormatted("%s: Illegal parameter.", ~where);
            return kStatusError;
        }
        // The optional numbers are read in turn and only after a position word, so leaving one out
        // leaves out those behind it: these keep a scale of 1 and an offset of 5.
        if (placed && parser.GetNextParam(scale[0]) && parser.GetNextParam(scale[1]) &&
            parser.GetNextParam(offset[0]))
            parser.GetNextParam(offset[1]);
        if (parser.HasError())
            return kStatusError;
        // The sign of a scale is dropped, so -0.5 draws like 0.5.
        return m_view.LogoDraw(text, position, offset[0], offset[1], std::fabs(scale[0]),
                               std::fabs(scale[1]));
    }
    case 100058: // view stereo enable
    case 100059: // view sbs enable
        on = 255;
        parser.GetFirstParam(on, false);
        // No flipping here: the two methods take a plain bool, so a value that is missing or unset
        // is refused instead of being turned into "on" by the test against 0.
        if (on == 255)
        {
            ReportErrorFormatted("Illegal parameter");
            return kStatusError;
        }
        return item->GetID() == 100058 ? m_view.StereoEnable(on != 0) : m_view.SbsEnable(on != 0);
    case 100060: // view copysettings
    {
        parser.GetFirstParam(text, false);
        NGCopyViewItems items(true);
        // The order of this array is the order of the parameters after the view's name, thirteen
        // in all. Moving an entry changes the meaning of existing command files and logs.
        bool* flags[] = {
            &items.viewSettings,     &items.navigation,      &items.animation,
            &items.caseSettings,     &items.resultSelection, &items.resultSettings,
            &items.setAttributes,    &items.partAttributes,  &items.cutplaneSpecification,
            &items.cutplaneSettings, &items.isoSurfaces,     &items.particleTraces,
            &items.annotations};
        for (bool* flag : flags)
        {
            XJTristate value = 255;
            // Only a value of on or off overrides what NGCopyViewItems was built with; one left
            // out or unset keeps it. A bad value ends the command before Copysettings is called,
            // so nothing is copied by halves.
            if (parser.GetNextParam(value, false) && value != 255)
                *flag = value != 0;
            else if (parser.HasError())
                return kStatusError;
        }
        return m_view.Copysettings(text, items);
    }
    // The selection of the active case.
    case 100219: // selection element
    case 100220: // selection elementindex
    case 100221: // selection node
    case 100222: // selection nodeindex
    {
        int number = 0;
        // The part is optional, and -1 is passed on when it is left out.
        int partID = -1;
        if (!parser.GetFirstParam(number, XJParamParser::kRequired))
            return kStatusError;
        if (!parser.GetNextParam(partID) && parser.HasError())
            return kStatusError;
        switch (item->GetID())
        {
        case 100219:
            return m_selection.Element(number, partID);
        case 100220:
            // Indices are typed from 1 and passed from 0, so 5 becomes 4. The ids of "selection
            // element" and "selection node" go through unchanged.
            return m_selection.Elementindex(number - 1, partID);
        case 100221:
            return m_selection.Node(number, partID);
        default:
            return m_selection.Nodeindex(number - 1, partID);
        }
    }
    case 100223: // selection pick
    {
        XJVector point, direction;
        if (!parser.GetFirstParam(point, true) || !parser.GetNextParam(direction, true))
            return kStatusError;
        return m_selection.Pick(point, direction);
    }
    case 100224: // selection mode
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        text.Trim();
        text.MakeLower();
        return m_selection.Mode(text);
    case 100225: // selection multiselect
    case 100226: // selection toggleselect
        on = 255;
        if (!parser.GetFirstParam(on, false) && parser.HasError())
            return kStatusError;
        return item->GetID() == 100225 ? m_selection.Multiselect(on)
                                       : m_selection.Toggleselect(on);
    case 100227: // selection deleteitem
    {
        int number = 0;
        if (!parser.GetFirstParam(number) && parser.HasError())
            return kStatusError;
        // Items are numbered from 1. Without a number the preset 0 becomes -1, which cannot be
        // confused with the first item, index 0.
        return m_selection.Deleteitem(number - 1);
    }
    case 100228: // selection clear
        return m_selection.Clear();
    // Cut planes, iso-surfaces and iso-volumes of the active case.
    case 100119: // cutplane new
    case 100120: // cutplane delete
    case 100128: // isosurface new
    case 100129: // isosurface delete
    case 100134: // isovolume new
    case 100135: // isovolume delete
    {
        parser.GetFirstParam(text, false, XJParamParser::kReadRest);
        // Trimmed first, so that quotes end up as the first and last characters. The length test
        // below matters for a lone quote mark, which is first and last at once: without it the
        // text would be cut to a length of -1.
        text.Trim();
        // The whole text is the name; quotes around it are no part of it.
        if (text.GetLength() >= 2 && (~text)[0] == '"' && (~text)[text.GetLength() - 1] == '"')
            text = text.Mid(1, text.GetLength() - 2);
        switch (item->GetID())
        {
        case 100119:
            return m_cutplane.New(text);
        case 100120:
            return m_cutplane.Delete(text, true);
        case 100128:
            return m_isosurface.New(text);
        case 100129:
            return m_isosurface.Delete(text, true);
        case 100134:
            return m_isovolume.New(text);
        default:
            return m_isovolume.Delete(text, true);
        }
    }
    case 100121: // cutplane exportslices
    {
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        // Six optional numbers follow the required text, and one left out keeps its preset. The
        // fourth is turned from counting from 1 to counting from 0 in the call, so its preset 0
        // arrives as -1.
        int numbers[6] = {10, 10, 10, 0, 800, 600};
        for (int& number : numbers)
            if (!parser.GetNextParam(number) && parser.HasError())
                return kStatusError;
        return m_cutplane.Exportslices(text, numbers[0], numbers[1], numbers[2], numbers[3] - 1,
                                       numbers[4], numbers[5]);
    }
    case 100122: // cutplane info
        return m_cutplane.Info();
    case 100123: // cutplane clipview
        parser.GetFirstParam(text, false, XJParamParser::kReadRest);
        text.Trim();
        text.MakeLower();
        // Only "off", in either case, switches clipping off; any other text and none at all switch
        // it on.
        return m_cutplane.Clipview(text != "off");
    // Annotations of the active case.
    case 100173: // annotation new
    {
        XJString name, word;
        parser.GetFirstParam(name, false, XJParamParser::kReadNextQuoted);
        parser.GetNextParam(word, false);
        word.Trim();
        word.MakeLower();
        // Zero means that the word names no type. The type is a must, although it comes after a
        // name that may be left out.
        const int type = NGCMAnnotation::TypeOfWord(word);
        if (!type)
        {
            ReportErrorFormatted("Illegal or no annotation type specified");
            return kStatusError;
        }
        return m_annotation.New(name, type);
    }
    case 100174: // annotation delete
        parser.GetFirstParam(text, false, XJParamParser::kReadRest);
        text.Trim();
        return m_annotation.Delete(text, true);
    case 100175: // annotation addselecteditems
    {
        parser.GetFirstParam(text, false, XJParamParser::kReadRest);
        text.Trim();
        text.MakeLower();
        const int type = NGCMAnnotation::TypeOfWord(text);
        // Types 1 and 3 are known words that this command cannot serve, so they get a message of
        // their own. Types 2 and 5 go on, and every other value, including the 0 of an unknown
        // word, is answered as illegal.
        if (type == 1 || type == 3)
        {
            ReportErrorFormatted("No selected items of type \"%s\"", ~text);
            return kStatusError;
        }
        if (type != 2 && type != 5)
        {
            ReportErrorFormatted("Illegal or no annotation type specified");
            return kStatusError;
        }
        return m_annotation.AddSelectedItems(type);
    }
    // Particle traces of the active case: the name first, then the type.
    case 100140: // particletrace new
    {
        XJString name, word;
        parser.GetFirstParam(name, false, XJParamParser::kReadNextQuoted);
        parser.GetNextParam(word, false);
        word.Trim();
        word.MakeLower();
        // The type goes to New as TypeOfWord gives it, so this case reports nothing about a word
        // that is not known.
        return m_particleTrace.New(name, NGCMParticleTrace::TypeOfWord(word));
    }
    case 100141: // particletrace delete
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        text.Trim();
        return m_particleTrace.Delete(text, true);
    case 100142: // particletrace exportdata
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_particleTrace.Exportdata(text);
    // Parts of the active case.
    case 100091: // part showall
        return m_part.Showall();
    case 100092: // part hideall
        return m_part.Hideall();
    case 100093: // part swapvisibility all
        return m_part.SwapvisibilityAll();
    case 100094: // part swapvisibility selected
        return m_part.SwapvisibilitySelected();
    case 100095: // part showselectedonly
        return m_part.Showselectedonly();
    case 100096: // part showallexceptselected
        return m_part.Showallexceptselected();
    case 100097: // part setpartvisible
        // Both the part and the state are required here, so this command does not flip the
        // visibility when the state is left out.
        if (!parser.GetFirstParam(text, true) || !parser.GetNextParam(on, true))
            return kStatusError;
        return m_part.Setpartvisible(text, on);
    case 100098: // part rotatecenter
    {
        XJVector axis;
        float angle = 0.0f;
        if (!parser.GetFirstParam(axis, true) ||
            !parser.GetNextParam(angle, XJParamParser::kRequired))
            return kStatusError;
        return m_part.Rotatecenter(axis, angle);
    }
    case 100099: // part info
        return m_part.Info();
    case 100111: // vector nodeaverage
        on = 255;
        if (!parser.GetFirstParam(on, false) && parser.HasError())
            return kStatusError;
        return m_vector.Nodeaverage(on);
    // Sets of the active case.
    case 100147: // set showsetcolors
    {
        if (!parser.GetFirstParam(text, true, XJParamParser::kReadRest))
            return kStatusError;
        XJString word = text;
        word.Trim();
        // strcasecmp gives 0 for equal texts whatever their case, so "Off" and "OFF" switch the
        // colors off and any other text switches them on.
        return m_set.Showsetcolors(strcasecmp(~word, "off") != 0);
    }
    case 100148: // set mode
        if (!parser.GetFirstParam(text, true, XJParamParser::kReadRest))
            return kStatusError;
        return m_set.Mode(text);
    case 100149: // set list
        return m_set.List();
    case 100150: // set showall
        return m_set.Showall();
    case 100151: // set hideall
        return m_set.Hideall();
    case 100152: // set swapvisibility all
        return m_set.SwapvisibilityAll();
    case 100153: // set swapvisibility selected
        return m_set.SwapvisibilitySelected();
    case 100154: // set showselectedonly
        return m_set.Showselectedonly();
    case 100155: // set showallexceptselected
        return m_set.Showallexceptselected();
    case 100156: // set new
        parser.GetFirstParam(text, false);
        if (parser.HasError())
            return kStatusError;
        return m_set.New(text);
    case 100157: // set delete
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        return m_set.Delete(text, true);
    case 100158: // set clear
        return m_set.Clear();
    case 100159: // set addpart
    case 100160: // set removepart
    {
        XJString partName;
        if (!parser.GetFirstParam(text, true) || !parser.GetNextParam(partName, true))
            return kStatusError;
        return item->GetID() == 100159 ? m_set.Addpart(text, partName)
                                       : m_set.Removepart(text, partName);
    }
    case 100161: // set addelements
        return m_set.Addelements();
    case 100162: // set removeelements
        return m_set.Removeelements();
    case 100163: // set addregion
    case 100164: // set removeregion
    {
        // All four planes are read before anything changes.
        XJPartitionerPlanes planes;
        // Only the first round may call GetFirstParam, which starts at the head of the text; the
        // other three have to go on from where it stopped. A plane that cannot be read returns
        // from inside the loop, with the set not yet touched.
        for (int i = 0; i < 4; ++i)
        {
            XJVector4 abcd;
            const bool read = i == 0 ? parser.GetFirstParam(abcd, true) : parser.GetNextParam(abcd, true);
            if (!read)
                return kStatusError;
            XJPartitionPlane plane;
            plane.SetPlane(abcd.x, abcd.y, abcd.z, abcd.w);
            // Inside is the positive side of every plane, as for the view's
            // rubber band and frustum.
            plane.SetSideMask(XJPartitionPlane::kPositiveSide | XJPartitionPlane::kOnPlane);
            plane.SetRequired(true);
            planes.AddPlane(plane);
        }
        return item->GetID() == 100163 ? m_set.Addregion(planes) : m_set.Removeregion(planes);
    }
    case 100165: // set addallinview
        return m_set.Addallinview();
    case 100166: // set removeallinview
        return m_set.Removeallinview();
    case 100167: // set addelementsinscalarregion
    case 100168: // set removeelementsinscalarregion
    {
        float from = 0.0f;
        float to = 0.0f;
        // The parser is silenced so that a missing limit gives the plain message below and not a
        // second one from the parser. Reporting is switched back on before either error return.
        parser.SetReportErrors(false);
        const bool haveFrom = parser.GetFirstParam(from, XJParamParser::kRequired);
        // Not tried without a "from", since what it read would then not be the second value. If
        // both are missing, only the first is reported.
        const bool haveTo = haveFrom && parser.GetNextParam(to, XJParamParser::kRequired);
        parser.SetReportErrors(true);
        if (!haveFrom)
        {
            ReportErrorFormatted("No \"from\"-value specified");
            return kStatusError;
        }
        if (!haveTo)
        {
            ReportErrorFormatted("No \"to\"-value specified");
            return kStatusError;
        }
        return item->GetID() == 100167 ? m_set.Addelementsinscalarregion(from, to)
                                       : m_set.Removeelementsinscalarregion(from, to);
    }
    // Plots and their curves.
    case 100016: // plot new
        parser.GetFirstParam(text, false);
        return m_plot.New(text);
    case 100014: // plot activate
        // The whole rest of the line is the name, so it needs no quotes. An empty one is passed
        // on, and Activate does the matching.
        parser.GetFirstParam(text, false, XJParamParser::kReadRest);
        text.Trim();
        return m_plot.Activate(text);
    case 100020: // plot saveimage
    {
        XJString format;
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        // Optional: a blank format makes Saveimage take it from the ending of the file name.
        parser.GetNextParam(format, false, XJParamParser::kReadRest);
        return m_plot.Saveimage(text, format);
    }
    case 100015: // plot activeselect
        return m_plot.Activeselect();
    case 100017: // plot delete
        parser.GetFirstParam(text, false, XJParamParser::kReadRest);
        text.Trim();
        return m_plot.Delete(text);
    case 100018: // plot newxjf
        if (!parser.GetFirstParam(text, true, XJParamParser::kReadRest))
            return kStatusError;
        return m_plot.Newxjf(text);
    case 100019: // plot reload
        return m_plot.Reload();
    case 100021: // plot exportdata
    {
        XJString curves, format, separator, header;
        if (!parser.GetFirstParam(text, true))
            return kStatusError;
        parser.GetNextParam(curves, false);
        parser.GetNextParam(format, false);
        parser.GetNextParam(separator, false);
        // The header is the last parameter and takes everything that is left, so it may contain
        // the separator itself.
        parser.GetNextParam(header, false, XJParamParser::kReadRest);
        // The rest of the line starts after the comma's blank.
        header.TrimLeft();
        if (parser.HasError())
            return kStatusError;
        return m_plot.Exportdata(text, curves, format, separator, header);
    }
    case 100022: // plot setsize
    {
        // The range starts at 1, so zero and negative sizes are refused before Setsize sees them.
        // The upper end is the largest 32-bit int.
        int width = 0, height = 0;
        if (!parser.GetFirstParam(width, XJParamParser::kRequired, 1, 2147483647) ||
            !parser.GetNextParam(height, XJParamParser::kRequired, 1, 2147483647))
            return kStatusError;
        return m_plot.Setsize(width, height);
    }
    case 100026: // curve new
    {
        XJString type;
        parser.GetFirstParam(text, false);
        // A type that is missing and one made of blanks get the same message. The name in front of
        // it is optional and may arrive empty.
        if (!parser.GetNextParam(type, false) || type.IsBlank())
        {
            ReportErrorFormatted("No curve type specified");
            return kStatusError;
        }
        return m_curve.New(text, type);
    }
    case 100027: // curve delete
        parser.GetFirstParam(text, false, XJParamParser::kReadRest);
        text.Trim();
        return m_curve.Delete(text);
    case ng_command_handler::kTransvalor:
        // Only a FORGE database in the active view takes these; there is
        // no view case to hold one yet.
        ReportErrorFormatted("No Transvalor file loaded in active view");
        return kStatusError;
    // An id without a case ends here, and Execute turns the status into its message. A new entry
    // in the command table therefore does nothing until it has a case above, unless it is an
    // object-class command.
    default:
        return kStatusNotAvailable;
    }
}

// Finds the object class for the item's kind and lets it run the command on the parser's text.
// Kind 2048 is tested ahead of the mask, so curves go to the active plot whatever
// kNGProjectObjectKinds contains. The all flag is passed through for the class to apply.
unsigned int NGCommandHandler::ExecuteObjectClassCommand(NGCommandItem* item, XJParamParser& parser,
                                                         bool all)
{
    if (!RequireProject())
        return 17;
    // Project-wide kinds live in the global manager, the others in the
    // active view case's.
    const int kind = item->GetObjectClassType();
    // Curve classes belong to the plots: the active plot's takes them.
    NGObjectClass* objectClass = kind == 2048                      ? NGGetActiveCurveClass()
                                 : (kind & kNGProjectObjectKinds) ? NGGetGlobalObjectClass(kind)
                                                                  : NGGetViewCaseObjectClass(kind);
    // A lookup that finds no class gives 17, the same status as having no project, and prints
    // nothing here.
    if (!objectClass)
        return 17;
    return static_cast<unsigned int>(
        objectClass->ExecuteClassCommand(item->GetID(), XJString(parser), all));
}

// Runs a command file and counts how deep files are nested. The refusal comes before the counter
// is raised, so each increase is matched by the decrease after the base class returns. With a
// limit of N, N files can be inside one another and the next one is refused.
unsigned int NGCommandHandler::ExecuteCommandFile(const XJString& fileName, int passCount)
{
    // A file that starts itself, directly or through others, stops here
    // instead of running out of stack.
    if (m_iCommandFileDepth >= kMaxCommandFileDepth)
    {
        ReportErrorFormatted("Command files nested more than %d deep: %s",
                             int(kMaxCommandFileDepth), ~fileName);
        return kStatusError;
    }
    ++m_iCommandFileDepth;
    const unsigned int status = XJCommandHandlerBase::ExecuteCommandFile(fileName, passCount);
    // Only the outermost file clears the flag. If an inner one did, the files around it would go
    // on with their remaining lines after the program was told to end.
    if (--m_iCommandFileDepth == 0)
        m_bEndingOnError = false;
    return status;
}

// Passes over the remaining lines of running command files once a failure has begun to end the
// program. A skipped line answers success, so it adds no failure of its own. At depth 0, outside
// any file, lines are still executed.
unsigned int NGCommandHandler::ExecuteCommandLine(XJString& line)
{
    if (m_bEndingOnError && m_iCommandFileDepth > 0)
        return kStatusSuccess;
    return XJCommandHandlerBase::ExecuteCommandLine(line);
}

// Looks the command up in the table, or in the base class as long as Init has not made one. The
// member is phrased the other way round from the table's argument, hence the negation: its
// starting value true passes false.
int NGCommandHandler::ParseCommand(const XJString& text, XJString& commandWord,
                                   XJString* argumentText)
{
    if (!m_pCommandTable)
        return XJCommandHandlerBase::ParseCommand(text, commandWord, argumentText);
    return m_pCommandTable->ParseCommand(text, commandWord, argumentText,
                                         !m_bParseWithoutAvailabilityFilter);
}

// The pending navigation has to be written while the log file is still open; after the base class
// has closed it, that last camera position could no longer be recorded.
bool NGCommandHandler::CloseLogFile()
{
    FlushPendingNavigationLog();
    return XJCommandHandlerBase::CloseLogFile();
}

// The pending navigation goes out first, so that a replay sets the camera before it runs the
// command that was given from there.
void NGCommandHandler::LogCommand(const XJString& argumentText)
{
    FlushPendingNavigationLog();
    XJCommandHandlerBase::LogCommand(argumentText);
}

// Messages go to the user interface if there is one, and to the base class otherwise, never to
// both.
void NGCommandHandler::PostMessage(int type, const XJString& text)
{
    if (NGUILink* link = NGGetUILink())
        link->ShowMessage(type, text, false);
    else
        XJCommandHandlerBase::PostMessage(type, text);
}

// Shows an error through the user interface, or through the base class when there is none. For the
// length of the report the link may be made non-interactive, and its earlier state is put back at
// the end.
void NGCommandHandler::ReportCommandError(const XJString& text, const XJString& details,
                                          const XJError* error)
{
    NGUILink* link = NGGetUILink();
    if (!link)
    {
        XJCommandHandlerBase::ReportCommandError(text, details, error);
        return;
    }
    // Remembered before it is changed: a link that was already non-interactive must not come out
    // of an error report as interactive.
    const bool interactive = link->IsInteractive();
    // A box would hold a program that exit-on-error is about to end until
    // someone clicks it, which nobody does in a batch run.
    if (m_bSuppressErrorDialog || m_bExitOnError)
        link->SetInteractive(false);
    // The handler is passed along only while the current command id is 0 or more; otherwise the
    // link receives null in its place.
    link->ReportError(text, details, error, m_iCurrentCommandID >= 0 ? this : nullptr);
    link->SetInteractive(interactive);
}

// Tests and reports in one step, so that a caller only has to return its own status on false.
bool NGCommandHandler::RequireProject()
{
    if (NGGetProject())
        return true;
    ReportErrorFormatted("Cannot execute command, no project loaded");
    return false;
}

// Keeps a camera position to be logged later. Each call overwrites the one before, so a drag that
// reports a hundred positions leaves a single line, the last. The values are copied, but the array
// must really hold nine floats: in a parameter the [9] is only a pointer and is not checked.
void NGCommandHandler::SetPendingNavigationLog(const float navigation[9], float zoom)
{
    for (int i = 0; i < 9; ++i)
        m_navigation[i] = navigation[i];
    m_fPendingZoom = zoom;
    m_bNavigationPending = true;
}

// Writes the kept position as a "view lookat" command. Without an open log, at a nesting level
// other than 1, or without an active view nothing is written, and the entry stays pending for a
// later call.
void NGCommandHandler::FlushPendingNavigationLog()
{
    if (!m_pLogFile || !m_bNavigationPending || m_iNestingLevel != 1 || !NGGetActiveView())
        return;
    const float* n = m_navigation;
    // The word comes from the table, so the log uses the command's present token; the fixed text
    // serves when there is no table.
    const XJString token = m_pCommandTable
                               ? m_pCommandTable->GetTokenByID(ng_command_handler::kViewLookat,
                                                               XJString("view lookat"))
                               : XJString("view lookat");
    // Three groups of three numbers and the zoom, split by commas as "view lookat" reads them. %f
    // gives six decimals, so 1.5 is logged as 1.500000. It is written directly and not through
    // LogCommand, which would call this method again.
    WriteLogText(token + " " +
                 XJString::Format("%f %f %f, %f %f %f, %f %f %f, %f\n", n[0], n[1], n[2], n[3],
                                  n[4], n[5], n[6], n[7], n[8], m_fPendingZoom));
    // Cleared only after the write, so the same position is not logged a second time by the next
    // command.
    m_bNavigationPending = false;
}

void NGCommandHandler::LogReporterCommand(const XJString& text)
{
    // Ended with a line feed (unless the text brings one), so that the
    // next logged command starts a line of its own.
    XJString line = XJString("reporter ") + text;
    // The prefix keeps the line from ever being empty, so there is a last character to test even
    // for an empty text.
    if (!line.Right(1).StartsWith(XJString("\n")))
        line += "\n";
    WriteLogText(line);
}

// A line feed is added in every case, so the text has to come without one; LogReporterCommand
// looks for it first.
void NGCommandHandler::LogTransvalorCommand(const XJString& text)
{
    WriteLogText(XJString("transvalor ") + text + "\n");
}

// Does nothing without a log file, so callers need no test of their own. Each text is flushed at
// once, so what was logged before the program ends does not wait in a buffer.
void NGCommandHandler::WriteLogText(const XJString& text)
{
    if (!m_pLogFile)
        return;
    m_pLogFile->WriteString(text);
    m_pLogFile->Flush();
}
