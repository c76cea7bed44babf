// The report-builder commands of the export module: a view captured as an
// image or as an in-memory XJFx archive, a plot as a table, and free text
// for the builder, each sent through the application's report client. Also
// the reader of the situation packages the builder sends back.
#include "NGCMReporter.h"

#include "NGCMExport.h"
#include "NGCommandIds.h"
#include "NGDatabase.h"
#include "NGForgeSensorList.h"
#include "NGForgeTensorList.h"
#include "NGObjectClass.h"
#include "NGExportViewPreparation.h"
#include "NGGlobals.h"
#include "NGInfoBoxMacros.h"
#include "NGImageExporter.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGViewCase.h"

#include "XJQRGBImage.h"
#include "XJQReporterClientInterface.h"
#include "XJQStatusBar.h"
#include "XJReporterCapture.h"
#include "XJReporterTables.h"

#include "XJOAnimation.h"
#include "XJOCommandHandlerBase.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODerivedObjects.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetManager.h"
#include "XJOTolerance.h"
#include "XJOViewManager.h"
#include "XJODatabase.h"
#include "XJODrawSettings.h"
#include "XJOFrameSet.h"
#include "XJOInfoBox.h"
#include "XJONavigationCube.h"
#include "XJONumericArrays.h"
#include "XJOGlobals.h"
#include "XJOParamParser.h"
#include "XJOPlot.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"
#include "XJOViewSettings.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxExport.h"
#include "XJOXmlDocument.h"
#include "XJOZipArchive.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

namespace ng_cm_reporter
{
// Success is a range, not one value: Ok() below accepts 256 to 511, so a status such as 257 still
// counts as done, while 16 and 17 do not.
const unsigned int kDone = 256;
const unsigned int kError = 16;
const unsigned int kNotStarted = 17;
const int kDefaultWidth = 1200;
const int kDefaultHeight = 800;
const char* const kSourceInfoNamespace = "http://www.brannic.no/CorvexPelta/SourceInfo";

// Looked up again for each send and may be null; both users test it before calling through it.
XJReporterClientInterfaceBase* Client()
{
    return NGGetReporterClient();
}

// Hands a situation to the report client under a busy indicator showing
// progress; the command's answer is done, or "Situation capture failed"
// without a client or when it refused.
template <class Send>
unsigned int SendToRepository(XJCommandModuleBase& module, const char* progress, const char* done,
                              Send send)
{
    // Without a client the send functor is never called and sent stays false, so a missing client
    // and a refusal end in the same error.
    XJReporterClientInterfaceBase* client = Client();
    bool sent = false;
    {
        // The inner block ends the busy indicator before the result is reported, so the message
        // does not appear while the operation still counts as running.
        XJQBusyOperation busy(true, true, true, true);
        XJProgress::MessageText(busy.GetProgress(), XJString(progress));
        sent = client && send(*client, busy.GetProgress());
    }
    if (!sent)
        return module.ReportError("Situation capture failed");
    return module.PrintInfo("%s", done);
}

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}

XJString Colour(const XJColor& c)
{
    // The leading comma lets the colour be appended straight to a logged line: red becomes ", 255
    // 0 0".
    return XJString::Format(", %d %d %d", c.r, c.g, c.b);
}

// The "\"title\", \"description\", \"name\"" start of the logged line.
XJString QuotedTexts(const XJString& title, const XJString& description, const XJString& name)
{
    return XJString::Format("\"%s\", \"%s\", \"%s\"", ~title, ~description, ~name);
}

// The size, switches and colours of the image commands, all or none.
XJString ImageLog(const NGReporterImageOptions& o)
{
    // Without a size the capture ran at the default size with none of these settings, so nothing
    // is logged and a replayed line takes the same default path.
    if (!o.hasSize)
        return XJString();
    // The order must match the order ReadImageOptions reads: width, height, cube, legend, info
    // box, background, mesh, text. A full tail looks like ", 800, 600, on, off, on, 255 255 255, 0
    // 0 0, 0 0 0".
    XJString out = XJString::Format(", %d, %d, %s, %s, %s", o.width, o.height,
                                    OnOff(o.navigationCube), OnOff(o.legend), OnOff(o.infoBox));
    return out + Colour(o.background) + Colour(o.mesh) + Colour(o.text);
}

// A view's whole situation in one macro table; empty without an active
// case (the builder then shows the macros as they are).
void FillMacros(XJReporterMacroTable& macros)
{
    NGFillInfoBoxMacros(macros);
}

// Reads the optional size, switches and colours of "rep addimage" and
// "rep updateimage"; a switch or colour left out takes the view's own.
void ReadImageOptions(XJParamParser& parser, XJView* view, bool withSwitches,
                      NGReporterImageOptions& o)
{
    // Continues from the parameter where the caller stopped, so the texts or the name must have
    // been read before this is called.
    int width = 0;
    int height = 0;
    // Reading the width decides hasSize. When it is false, SendImage takes the default size and
    // uses none of the switches and colours gathered below.
    o.hasSize = parser.GetNextParam(width);
    parser.GetNextParam(height);
    o.width = width;
    o.height = height;
    // The view's values go in first and are overwritten only by parameters that were really read.
    // Without a view the constructor's values stay; the command itself reports the missing view
    // later.
    if (view)
    {
        o.navigationCube = view->GetNavigationCube().IsEnabled();
        o.legend = view->GetViewSettings().GetShowLegend();
        o.infoBox = view->GetInfoBox().GetShow();
        o.mesh = view->GetDrawSettings().GetMeshColor();
        o.text = view->GetDrawSettings().GetTextColor();
        o.background = view->GetBackground().GetTopLeftColor();
    }
    if (withSwitches)
    {
        // The order of this list is the order of the parameters on the command line.
        for (bool* flag : {&o.navigationCube, &o.legend, &o.infoBox})
        {
            // 255 stands for "no choice": it is the value before reading, and when it is read the
            // view's own setting is kept. 0 turns the item off and other values turn it on.
            XJTristate on = 255;
            if (parser.GetNextParam(on) && on != 255)
                *flag = on != 0;
        }
    }
    // The order is background, mesh, text. The plot commands pass withSwitches as false and so end
    // after the mesh colour, which they use for the plot's grid.
    XJColor colour;
    if (parser.GetNextParam(colour))
        o.background = colour;
    if (parser.GetNextParam(colour))
        o.mesh = colour;
    if (withSwitches && parser.GetNextParam(colour))
        o.text = colour;
}

// The texts of the add commands: title, then the optional description and
// name.
void ReadTexts(XJParamParser& parser, XJString& title, XJString& description, XJString& name)
{
    // Starts over at the first parameter. Calling this after the image options would read the
    // title again from the start but leave the parser at the wrong place for what follows.
    parser.GetFirstParam(title);
    parser.GetNextParam(description);
    parser.GetNextParam(name);
}

// The running flag of a view's animation, stopped for a capture and put
// back on every way out.
class AnimationPause
{
  public:
    // Notes whether the animation runs and then stops it. A null view, or one without an animation
    // control, makes the whole object do nothing.
    explicit AnimationPause(XJView* view)
        : m_pControl(view ? view->GetAnimationControl() : nullptr),
          m_bRunning(m_pControl && m_pControl->IsAnimationRunning())
    {
        if (m_pControl)
            m_pControl->SetAnimationRunning(false);
    }
    // Puts back the noted flag instead of simply starting the animation, so one that was already
    // stopped stays stopped.
    ~AnimationPause()
    {
        if (m_pControl)
            m_pControl->SetAnimationRunning(m_bRunning);
    }
    // A copy would put the flag back a second time, possibly after somebody else had changed it.
    AnimationPause(const AnimationPause&) = delete;
    AnimationPause& operator=(const AnimationPause&) = delete;

  private:
    // Must stay declared before m_bRunning: members are initialised in the order of declaration,
    // and the running flag is read through this pointer.
    XJAnimationControl* m_pControl;
    bool m_bRunning;
};

// Takes out what a situation need not carry and a builder should not keep:
// the view's title, description and logo, the navigation cube's face
// images, the cut surfaces' geometry.
void ReduceProperties(XJPropertyGroup& group)
{
    // Walks the tree depth first and edits it in place. Values are removed only from subgroups, so
    // those held directly by the group passed in are left alone.
    for (int i = 0; i < group.GetNumSubGroups(); ++i)
    {
        XJPropertyGroup* sub = group.GetSubGroup(i);
        // A group of the API class tells its type through GetGroupType, another one through
        // GetType. The cast of a null pointer gives null, so it can stand before the test.
        XJPropertyGroupAPI* api = dynamic_cast<XJPropertyGroupAPI*>(sub);
        if (!sub)
            continue;
        const int type = api ? api->GetGroupType() : sub->GetType();
        // The ids belong to the group type they are listed under. A group of another type keeps
        // its values, but its subgroups are still visited below.
        if (type == 101)
            for (int id : {1001, 1018, 1402})
                sub->RemoveValues(id);
        else if (type == 127)
            for (int id = 23021; id <= 23026; ++id)
                sub->RemoveValues(id);
        else if (type == 121)
            for (int id : {18007, 18008})
                sub->RemoveValues(id);
        ReduceProperties(*sub);
    }
}

// Sensor spheres or tensor ellipsoids drawn over the case's model.
bool ShowsOverlays(const NGViewCase* viewCase)
{
    // The two kinds are judged differently: a sensor list counts only with a group visible for
    // this case, a tensor list as soon as it holds tensors. The case must not be null.
    const NGForgeSensorList* sensors = viewCase->GetSensorList();
    const NGForgeTensorList* tensors = viewCase->GetTensorList();
    return (sensors && sensors->HasVisibleGroup(viewCase)) || (tensors && tensors->HasTensors());
}
} // namespace ng_cm_reporter

// The state of a command without options and without a view: default size, switches off, black
// mesh and text on white.
NGReporterImageOptions::NGReporterImageOptions()
    : hasSize(false), width(0), height(0), navigationCube(false), legend(false), infoBox(false),
      background(255, 255, 255), mesh(0, 0, 0), text(0, 0, 0)
{
}

// Turns the parameters of one command into arguments and returns the status of the method called.
// The project and view checks are left to those methods, so the active view passed on here may be
// null.
unsigned int NGCMExport::ExecuteReporter(int commandID, XJParamParser& parser)
{
    using namespace ng_cm_reporter;
    XJString title, description, name;
    switch (commandID)
    {
    case kNGCmdRepAddimage:
    {
        ReadTexts(parser, title, description, name);
        NGReporterImageOptions o;
        ReadImageOptions(parser, NGGetActiveView(), true, o);
        return RepAddimage(title, description, name, o);
    }
    case kNGCmdRepUpdateimage:
    {
        // An update carries no title or description: the name is the first parameter and the size
        // follows directly as the second.
        parser.GetFirstParam(name);
        NGReporterImageOptions o;
        ReadImageOptions(parser, NGGetActiveView(), true, o);
        return RepUpdateimage(name, o);
    }
    case kNGCmdRepAdd3d:
        ReadTexts(parser, title, description, name);
        return RepAdd3d(title, description, name);
    case kNGCmdRepUpdate3d:
        parser.GetFirstParam(name);
        // The typed command waits for the builder's answer; NGUpdateReporterSituation calls
        // RepUpdate3d directly with false instead.
        return RepUpdate3d(name, true);
    case kNGCmdRepAddplottable:
        ReadTexts(parser, title, description, name);
        return RepAddplottable(title, description, name);
    case kNGCmdRepAddviewplot:
    case kNGCmdRepAddplot:
    {
        ReadTexts(parser, title, description, name);
        NGReporterImageOptions o;
        // With false the parameters after the texts are width, height, background and mesh, which
        // is exactly what SendPlotImage writes to the log.
        ReadImageOptions(parser, NGGetActiveView(), false, o);
        return commandID == kNGCmdRepAddviewplot ? RepAddviewplot(title, description, name, o)
                                            : RepAddplot(title, description, name, o);
    }
    case kNGCmdRepAddtable:
        ReadTexts(parser, title, description, name);
        return RepAddtable(title, description, name);
    case kNGCmdReporter:
        // The whole parameter text, as typed.
        return Reporter(XJString(parser));
    default:
        // 0 is neither success nor one of the error statuses, which sets an id that is not handled
        // here apart from a command that failed.
        return 0;
    }
}

// Does the capture, the log line and the send for both image commands. texts holds title,
// description and name in that order; an update uses only texts[2]. The caller has opened the
// command scope and checked the project and the view.
unsigned int NGCMExport::SendImage(int commandID, XJView* view, const XJString* texts,
                                   const NGReporterImageOptions& o, bool update)
{
    using namespace ng_cm_reporter;
    XJQRGBImage image;
    XJString log =
        update ? XJString::Format("\"%s\"", ~texts[2]) : QuotedTexts(texts[0], texts[1], texts[2]);
    bool logged = true;
    // Filled by NGGetViewportViews but not read here, where only its return value matters. Without
    // a main window the layout counts as 1, which leads to the capture of a single view.
    XJView* compact[4] = {nullptr, nullptr, nullptr, nullptr};
    XJView* bySlot[4] = {nullptr, nullptr, nullptr, nullptr};
    const bool window = NGGetMainWindow() != nullptr;
    const int layout = window ? NGGetViewportViews(compact, bySlot) : 1;
    // An update replaces the picture of one situation and so always captures the given view, even
    // when the layout shows several.
    if (!update && layout != 1 && window)
    {
        // Every visible view in one image, at the size of the layout.
        XJIntPair size;
        // The size has to be obtained first, because RenderViewports takes it as input; a negative
        // result from it means failure.
        XJString error;
        if (!NGImageExporter::GetImageSize(true, size) ||
            NGImageExporter::RenderViewports(&image, &size, 0, nullptr, nullptr, &error) < 0)
            return ReportError("Situation capture failed.\n%s", ~error);
        // A capture of the whole layout uses neither the given size nor the colours, and it writes
        // no line to the log.
        logged = false;
    }
    else if (o.hasSize)
    {
        if (!XJReporterCaptureImageWithSettings(view, o.width, o.height, o.navigationCube, o.legend,
                                                o.infoBox, o.background, o.mesh, o.text, &image))
            return ReportError("Error capturing image");
        // Added only on this branch, so a replayed line carries settings exactly when the capture
        // used them.
        log += ImageLog(o);
    }
    else if (!XJReporterCaptureImage(view, kDefaultWidth, kDefaultHeight, &image))
        return ReportError("Error capturing image");
    // Reached only after a successful capture, so a failed one is not replayed. The text is passed
    // as an argument of "%s" because a percent sign in a title would otherwise be taken as a
    // format.
    if (logged)
        LogCommandFormatted("%s", ~log);
    XJReporterMacroTable macros;
    FillMacros(macros);
    (void)commandID;
    return ng_cm_reporter::SendToRepository(
        *this, "Adding situation to repository...", "Situation captured as image",
        [&](XJReporterClientInterfaceBase& client, XJProgress* progress)
        {
            // The lambda refers to the local image, macros and texts. That works because
            // SendToRepository calls it before returning; it must not be stored for later.
            return update ? client.SendImageUpdate(&image, texts[2], macros, progress)
                          : client.SendSituation(&image, texts[0], texts[1], texts[2], macros,
                                                 progress);
        });
}

unsigned int NGCMExport::RepAddimage(const XJString& title, const XJString& description,
                                     const XJString& name, const NGReporterImageOptions& options)
{
    using namespace ng_cm_reporter;
    NGCommandScope scope(this, kNGCmdRepAddimage);
    // Tested first, so a missing project gives 17 rather than the 16 of an ordinary error.
    if (!RequireProject())
        return kNotStarted;
    XJView* view = NGGetActiveView();
    if (!view)
        return ReportError("No view is active");
    const XJString texts[3] = {title, description, name};
    return SendImage(kNGCmdRepAddimage, view, texts, options, false);
}

unsigned int NGCMExport::RepUpdateimage(const XJString& name, const NGReporterImageOptions& options)
{
    using namespace ng_cm_reporter;
    NGCommandScope scope(this, kNGCmdRepUpdateimage);
    if (!RequireProject())
        return kNotStarted;
    XJView* view = NGGetActiveView();
    if (!view)
        return ReportError("No view is active");
    // The two empty texts keep the name at index 2, where SendImage looks for it in an update.
    const XJString texts[3] = {XJString(), XJString(), name};
    return SendImage(kNGCmdRepUpdateimage, view, texts, options, true);
}

// Fixed settings for each archive sent to the builder: visible parts only, cross sections
// included, a 640 by 480 preview, no encryption, and no animation starting when the archive is
// opened.
void NGCMExport::SetUpReporterExport(XJFxExportSettings& options)
{
    options.PolygonModel = true;
    options.VisiblePartsOnly = true;
    options.StartAnimOnOpen = false;
    options.ExportCrossSections = true;
    options.Signature = false;
    options.EncryptFile = false;
    options.Password = XJString();
    options.SavePreviewImage = true;
    options.PreviewImageWidth = 640;
    options.PreviewImageHeight = 480;
    options.VendorName = "Brannic AS";
    options.VendorID = XJFX_CORVEX_PELTA_VENDOR_ID;
    options.ExportApplication = "Corvex Pelta";
    options.CaseName = "ExpRep";
    options.Description = "Case exported to reporter from Corvex Pelta";
}

// Works in two passes over the same memory file. The exporter first writes the model and closes
// the archive; then the archive is opened again to add the three XML entries that
// NGReadSituationPackage looks for. Any failure returns false, and the caller must then drop the
// file.
bool NGCMExport::ExportViewToMemoryXJFx(XJView* view, XJZipMemFile* file)
{
    using namespace ng_cm_reporter;
    if (!view || !file)
        return false;
    XJFxExport exporter;
    SetUpReporterExport(exporter.GetSettings());
    if (!exporter.Create(file))
    {
        ReportErrorObject(&exporter, "Could not create export file.");
        return false;
    }
    int added = -1;
    bool closed = false;
    {
        // The block limits the busy indicator and the view preparation to the export itself; both
        // have ended before an error is reported or the properties are collected.
        XJQBusyOperation busy;
        NGExportViewPreparation prepared(view);
        XJFloatArray forgeValues;
        // Paired with the call that passes true below, and both share forgeValues. There must be
        // no return between them, which is why the results of AddCase and Close are only stored
        // here and tested after the block.
        ApplyForgeStateValues(view, forgeValues, false);
        // A negative result is a failure; added starts at -1 so that it counts as failed until
        // AddCase says otherwise.
        added = exporter.AddCase(view, busy.GetProgress(), -1, true);
        // Closed whatever the case gave: the archive is not left half open.
        closed = exporter.Close();
        ApplyForgeStateValues(view, forgeValues, true);
    }
    if (added < 0 || !closed)
    {
        ReportErrorObject(&exporter, "Error exporting to XJFx file");
        return false;
    }
    XJFrameSet* frameSet = view->GetCurrentFrameSet();
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    // Without a frame set or a database there is no source to describe, and the archive with the
    // model alone is a valid result. The reader accepts such a package, but
    // NGUpdateReporterSituation refuses it for its missing analysis name.
    if (!database)
        return true;
    XJPropertyGroupAPI properties;
    // The same type is set again on the group before a package is applied to a view and a case.
    properties.SetGroupType(100);
    // The view's and the case's groups end up in one tree, which is why the receiving side applies
    // the whole tree to both of them.
    view->GetAllPropertyGroups(properties);
    frameSet->GetAllPropertyGroups(properties);
    // Has to come after both collections, or the groups added later would keep the values that are
    // to be left out.
    ReduceProperties(properties);

    XJXmlDocument sourceInfo;
    TiXmlElement* root = XJXmlElement::AddChildElement(&sourceInfo, XJString("SourceInfo"), -1,
                                                       XJString(kSourceInfoNamespace));
    // Only the first file name is stored, and FindOrAddDatabase compares with the first name of
    // each database, so the two must change together.
    const XJString fileName =
        database->GetFileNames().GetNumItems() > 0 ? database->GetFileNames()[0] : XJString();
    // The element names are a contract with NGReadSituationPackage, which finds the analysis file
    // by "SourceInfo" and "AnalysisFileName".
    if (!root || !XJXmlElement::AddTextElement(root, XJString("AnalysisFileName"), fileName))
    {
        ReportError("Error opening cache file");
        return false;
    }
    XJXmlDocument metaDocument;
    if (const XJDatabaseMetaData* meta = database->GetMetaData())
        meta->WriteXml(&metaDocument);

    XJFxAccess access;
    // Mode 0 is used here, where entries are added to the finished archive; the reader of packages
    // opens with 1.
    if (!access.Open(file, 0))
    {
        ReportErrorObject(&access, "Error opening cache file");
        return false;
    }
    // The first entry that cannot be written skips the remaining ones.
    const bool written =
        access.WriteXmlFile(XJString("SourceInfo.xml"), &sourceInfo, true) &&
        access.WriteXmlFile(XJString("OriginalMetaData.xml"), &metaDocument, true) &&
        access.WriteDataProperties(XJString("OriginalProperties.xml"), &properties, true);
    // Called before either result is tested, so the archive is closed after a failed write too.
    const bool closedAccess = access.Close();
    if (!written || !closedAccess)
    {
        ReportErrorObject(&access, "Error opening cache file");
        return false;
    }
    return true;
}

// Exports the active view and sends it, as a new situation or as an update of an existing one.
// Title and description matter only for a new one, waitForAnswer only for an update.
unsigned int NGCMExport::Send3DModel(int commandID, const XJString& title,
                                     const XJString& description, const XJString& name, bool update,
                                     bool waitForAnswer)
{
    using namespace ng_cm_reporter;
    NGCommandScope scope(this, commandID);
    if (!RequireProject())
        return kNotStarted;
    XJView* view = NGGetActiveView();
    if (!view)
        return ReportError("No view is active");
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return update ? ReportError("No view is active") : kError;
    XJString situation = name;
    // The name may be left out for a case that came from the builder: after
    // NGOpenReporterSituation for "Beam" the case carries that situation name, so an update
    // without a name goes to "Beam". With neither name there is no target and the command fails.
    if (update && situation.IsBlank())
        situation = viewCase->GetSituationName();
    if (update && situation.IsBlank())
        return ReportError(
            "This case has not been imported from the repository and cannot be updated.");
    // The archive carries the model, not the overlays drawn over it: the
    // user is told, and the model is sent all the same.
    if (!update && ng_cm_reporter::ShowsOverlays(viewCase))
        ReportError("\nWARNING: This view contains Sensors or Tensors. These items are not "
                    "supported by Corvex Report Builder.\nCapture an image to keep the "
                    "sensor/tensor visualization");
    // Holds the archive in memory until the send is over, since the lambda below passes the bare
    // pointer to the client.
    XJRef<XJZipMemFile> file(new XJZipMemFile());
    {
        // The pause covers just the export. The animation's running flag is back in place before
        // the possibly long send begins.
        AnimationPause pause(view);
        if (!ExportViewToMemoryXJFx(view, file.Get()))
            return ReportError("Error creating in-memory XJFx file");
    }
    // The resolved name is logged, not the typed one, so a replay does not depend on which
    // situation the case belongs to at that time.
    if (update)
        LogCommandFormatted("%s", ~situation);
    else
        LogCommandFormatted("%s", ~QuotedTexts(title, description, name));
    XJReporterMacroTable macros;
    FillMacros(macros);
    return ng_cm_reporter::SendToRepository(
        *this, update ? "Updating situation..." : "Adding situation to repository...",
        update ? "Situation updated" : "Situation captured as 3D Model",
        [&](XJReporterClientInterfaceBase& client, XJProgress* progress)
        {
            return update
                       ? client.Send3DUpdate(file.Get(), situation, macros, progress, waitForAnswer)
                       : client.Send3D(file.Get(), title, description, name, macros, progress);
        });
}

unsigned int NGCMExport::RepAdd3d(const XJString& title, const XJString& description,
                                  const XJString& name)
{
    // The last argument has no effect on an add, as Send3DModel hands it on only for an update.
    return Send3DModel(kNGCmdRepAdd3d, title, description, name, false, true);
}

unsigned int NGCMExport::RepUpdate3d(const XJString& name, bool waitForAnswer)
{
    return Send3DModel(kNGCmdRepUpdate3d, XJString(), XJString(), name, true,
                       waitForAnswer);
}

// Fills a header row and one row per abscissa value, with one column for each curve. Curves on the
// same abscissa are taken as they are; otherwise XJMergeCurves brings them onto a common one.
// After a false return the table may be partly filled and must not be used.
bool NGCMExport::BuildPlotTable(NGPOPlot* plot, XJReporterTableData& table)
{
    const int n = plot->GetNumCurves();
    // A curve that is null keeps empty vectors but also its place, so column numbers stay equal to
    // curve numbers. A plot without curves gives a header row only and still succeeds.
    std::vector<std::vector<float>> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    // Comparing each curve with the one before it is enough, as equality carries along the chain.
    // Abscissas {0, 1, 2} and {0, 1, 2} stay as they are; {0, 1} and {0, 2} have to be merged. A
    // single curve never needs merging.
    bool same = true;
    for (int i = 0; i < n; ++i)
    {
        if (NGPOCurve* curve = plot->GetCurve(i))
        {
            const XJFloatArray& x = curve->GetXValues();
            const XJFloatArray& y = curve->GetYValues();
            xs[size_t(i)].assign(x.GetData(), x.GetData() + x.GetNumItems());
            ys[size_t(i)].assign(y.GetData(), y.GetData() + y.GetNumItems());
        }
        // Element by element, as floats: NaN never matches.
        if (i > 0)
            same = same && xs[size_t(i - 1)] == xs[size_t(i)];
    }
    std::vector<float> abscissa = n > 0 ? xs[0] : std::vector<float>();
    std::vector<std::vector<float>> values = ys;
    if (!same)
    {
        XJOArray<XJVectorArray> curves;
        if (!curves.SetSize(n))
            return false;
        for (int i = 0; i < n; ++i)
        {
            // Only complete points go into the merge: with five x values and four y values the
            // fifth x is dropped.
            const size_t count = std::min(xs[size_t(i)].size(), ys[size_t(i)].size());
            for (size_t j = 0; j < count; ++j)
                curves[i].SetGrow(int(j), XJVector(xs[size_t(i)][j], ys[size_t(i)][j], 0.0f));
        }
        XJFloatArray merged;
        XJOArray<XJFloatArray> mergedValues;
        if (!XJMergeCurves(curves, merged, mergedValues, true))
            return false;
        // From here on the merged abscissa and values replace the originals, so the rows below are
        // built the same way in both cases.
        abscissa.assign(merged.GetData(), merged.GetData() + merged.GetNumItems());
        for (int i = 0; i < n; ++i)
            values[size_t(i)].assign(mergedValues[i].GetData(),
                                     mergedValues[i].GetData() + mergedValues[i].GetNumItems());
    }
    XJStringArray header;
    NGPlot* window = plot->GetPlotWindow();
    // The title the axis shows: the user's, else the one the curves gave it.
    header.Add(window ? window->GetXAxisTitle() : XJString());
    // Adds a cell for a null curve as well, so the header always has one item more than there are
    // curves.
    for (int i = 0; i < n; ++i)
        header.Add(plot->GetCurve(i) ? plot->GetCurve(i)->GetName() : XJString());
    table.AddRow(header);
    char cell[64];
    for (size_t j = 0; j < abscissa.size(); ++j)
    {
        XJStringArray row;
        NGPOPlot::FormatValue(abscissa[j], cell, int(sizeof cell));
        row.Add(XJString(cell));
        for (const std::vector<float>& curve : values)
        {
            // A curve shorter than the abscissa gets FLT_MAX, the mark for "no value". Anything
            // above 2.99e38 is then written as one fixed text, "3.40282e+38", whatever its exact
            // value was.
            const float y = j < curve.size() ? curve[j] : FLT_MAX;
            if (y > 2.99e38f)
                row.Add(XJString::Format("%g", 3.4028234663852886e38));
            else
            {
                NGPOPlot::FormatValue(y, cell, int(sizeof cell));
                row.Add(XJString(cell));
            }
        }
        // The rows are all built alike, one abscissa cell and one cell per curve, so comparing the
        // first with the header covers the rest.
        if (j == 0 && row.GetNumItems() != header.GetNumItems())
            return false;
        table.AddRow(row);
    }
    return true;
}

unsigned int NGCMExport::RepAddplottable(const XJString& title, const XJString& description,
                                         const XJString& name)
{
    using namespace ng_cm_reporter;
    NGCommandScope scope(this, kNGCmdRepAddplottable);
    if (!RequireProject())
        return kNotStarted;
    if (!NGGetProject())
        return ReportError("No project found");
    NGPlotManager* windows = NGGetPlotManager();
    NGPOPlot* plot = windows ? windows->GetActivePlot() : nullptr;
    if (!plot)
        return ReportError("No plot is active");
    XJReporterTableData table;
    // A table that cannot be built is a warning, and nothing is logged or sent.
    if (!BuildPlotTable(plot, table))
        return PrintWarning("Plot table not generated");
    LogCommandFormatted("%s", ~QuotedTexts(title, description, name));
    XJReporterMacroTable macros;
    // A plot window can be sent without any view being active, so the macros are filled only when
    // there is a view to take them from.
    if (NGGetActiveView())
        FillMacros(macros);
    return ng_cm_reporter::SendToRepository(
        *this, "Adding plot data to repository...", "Situation captured as tabular data",
        [&](XJReporterClientInterfaceBase& client, XJProgress* progress)
        { return client.SendTable(table, title, description, name, macros, progress); });
}

// Changes a plot of the active view for the length of one capture and then puts its placement,
// background and grid back. A null which means the view's first plot. It returns false without a
// view, a plot in it or an image to fill.
bool NGCMExport::CapturePlotImage(const NGReporterImageOptions& options, XJRGBImage* image,
                                  XJPlot* which)
{
    using namespace ng_cm_reporter;
    XJView* view = NGGetActiveView();
    if (!view || view->GetNumPlots() < 1 || !image)
        return false;
    XJPlot* plot = which ? which : view->GetPlot(0);
    if (!plot)
        return false;
    // Both viewports are read before anything is changed; which of them is put back depends on the
    // placement the plot had.
    const XJRectF relative = plot->GetRelativeViewport();
    const XJPlotPixelRect pixels = plot->GetPixelViewport();
    const bool wasRelative = plot->IsRelativePlacement();
    const XJColor background = plot->GetBackgroundColor();
    const int alpha = plot->GetBackgroundAlpha();
    const XJColor grid = plot->GetGridColor();
    // The plot fills the view, on an opaque background; another plot the
    // view shows stays out of the picture.
    std::vector<std::pair<XJPlot*, bool>> others;
    for (int i = 0; i < view->GetNumPlots(); ++i)
        if (XJPlot* other = view->GetPlot(i); other && other != plot)
        {
            // The visibility is noted before it is switched off, so that a plot that was already
            // hidden is hidden again afterwards.
            others.emplace_back(other, other->IsVisible());
            other->SetVisible(false);
        }
    plot->SetRelativePlacement(true);
    plot->SetRelativeViewport(XJRectF(-1.0f, -1.0f, 1.0f, 1.0f));
    plot->SetBackgroundAlpha(255);
    // The colours travel with the size: without one, the plot keeps its own background and grid
    // colours.
    if (options.hasSize)
    {
        plot->SetBackgroundColor(options.background);
        plot->SetGridColor(options.mesh);
    }
    // The markers take the background colour (and keep it afterwards).
    for (int i = 0; i < plot->GetNumCurves(); ++i)
        if (XJPlotCurve* curve = plot->GetCurve(i))
            curve->SetMarkerColor(plot->GetBackgroundColor());
    // Placement and colours have changed since the last layout, so it is requested before the
    // capture and once more after the old values are back.
    plot->SetNeedsLayout();
    // The result is kept instead of returned at once, because everything below must be put back
    // after a failed capture too.
    const bool ok =
        XJReporterCaptureImage(view, options.hasSize ? options.width : kDefaultWidth,
                               options.hasSize ? options.height : kDefaultHeight, image);
    // The kind of placement goes back first, then the viewport that belongs to it.
    plot->SetRelativePlacement(wasRelative);
    if (wasRelative)
        plot->SetRelativeViewport(relative);
    else
        plot->SetPixelViewport(pixels);
    plot->SetBackgroundAlpha(alpha);
    plot->SetBackgroundColor(background);
    plot->SetGridColor(grid);
    plot->SetNeedsLayout();
    for (const auto& other : others)
        other.first->SetVisible(other.second);
    view->RequestRedraw(false);
    return ok;
}

// Logs and sends a captured plot for both plot commands, under the scope the calling command has
// opened. With a size the line reads like "T", "D", "N", 800, 600, 255 255 255, 0 0 0, which
// ReadImageOptions takes back without switches.
unsigned int NGCMExport::SendPlotImage(XJRGBImage* image, const XJString& title,
                                       const XJString& description, const XJString& name,
                                       const NGReporterImageOptions& o)
{
    using namespace ng_cm_reporter;
    XJString log = QuotedTexts(title, description, name);
    if (o.hasSize)
        log +=
            XJString::Format(", %d, %d", o.width, o.height) + Colour(o.background) + Colour(o.mesh);
    LogCommandFormatted("%s", ~log);
    XJReporterMacroTable macros;
    FillMacros(macros);
    return ng_cm_reporter::SendToRepository(
        *this, "Adding plot to repository...", "Situation captured as image",
        [&](XJReporterClientInterfaceBase& client, XJProgress* progress)
        { return client.SendSituation(image, title, description, name, macros, progress); });
}

unsigned int NGCMExport::RepAddviewplot(const XJString& title, const XJString& description,
                                        const XJString& name, const NGReporterImageOptions& options)
{
    using namespace ng_cm_reporter;
    NGCommandScope scope(this, kNGCmdRepAddviewplot);
    if (!RequireProject())
        return kNotStarted;
    XJView* view = NGGetActiveView();
    if (!view)
        return ReportError("No view is active");
    if (view->GetNumPlots() < 1)
        return ReportError("Situation has no plot");
    XJQRGBImage image;
    // No plot is named, so the view's first one is captured.
    if (!CapturePlotImage(options, &image))
        return ReportError("Failed to capture plot as image");
    return SendPlotImage(&image, title, description, name, options);
}

unsigned int NGCMExport::RepAddplot(const XJString& title, const XJString& description,
                                    const XJString& name, const NGReporterImageOptions& options)
{
    using namespace ng_cm_reporter;
    NGCommandScope scope(this, kNGCmdRepAddplot);
    if (!RequireProject())
        return kNotStarted;
    XJView* view = NGGetActiveView();
    if (!view)
        return ReportError("No view is active");
    if (!NGGetProject())
        return ReportError("No project found");
    NGPlotManager* windows = NGGetPlotManager();
    NGPOPlot* current = windows ? windows->GetActivePlot() : nullptr;
    if (!current)
        return ReportError("No plot is active");
    XJPlotManager* plots = XJAPIGetPlotManager();
    if (!plots)
        return ReportError("Allocation error");
    // The view's plot gets the id of the plot window's object. That id finds one that exists
    // already, and it is how the plot is taken out again at the end.
    const int id = current->GetID();
    XJPlot* plot = plots->Find(id);
    if (!plot)
    {
        // The nothrow form gives null when memory runs out, which is reported as an error of the
        // command instead of leaving it as an exception.
        plot = new (std::nothrow) XJPlot();
        if (!plot)
            return ReportError("Allocation error");
        plot->SetID(id);
        if (plots->AddPlot(plot) < 0)
            return ReportError("Allocation error");
    }
    // The plot is shown in the view only for the capture: it goes on
    // every way out.
    struct Temporary
    {
        // The view lets go of the plot before the manager removes it. As a local of the command,
        // this runs after the return expression, so the plot is still in the view while
        // SendPlotImage runs.
        XJView* view;
        XJPlotManager* plots;
        int id;
        ~Temporary()
        {
            view->RemovePlot(id);
            plots->RemoveByID(id);
            view->RequestRedraw(false);
        }
    } temporary{view, plots, id};
    view->AddPlot(plot);
    // Only a positive result means that the settings were carried over; 0 is a failure as well.
    if (current->UpdateSettingsTo3DViewPlot(view->GetID(), plot) <= 0)
        return ReportError("Failed to create 3D view plot");
    XJQRGBImage image;
    // The plot is named because the view may have others, and its first one need not be this one.
    if (!CapturePlotImage(options, &image, plot))
        return ReportError("Failed to capture plot as image");
    return SendPlotImage(&image, title, description, name, options);
}

unsigned int NGCMExport::Reporter(const XJString& text)
{
    using namespace ng_cm_reporter;
    // A scope only for the log: the text goes there once, at top level.
    NGCommandScope scope(this, kNGCmdReporter);
    XJReporterClientInterfaceBase* client = Client();
    bool sent = false;
    {
        XJQBusyOperation busy(true, false, true, true);
        // Sends the text first and logs it only when the client took it, so a replay does not
        // repeat a command that failed.
        sent = client && client->SendCommandResult(text, busy.GetProgress());
    }
    if (!sent)
        return ReportError("Error executing Report Builder command(1): %s", ~text);
    LogCommandFormatted("%s", ~text);
    return PrintInfo("Report Builder command executed: %s", ~text);
}

unsigned int NGCMExport::RepAddtable(const XJString& title, const XJString& description,
                                     const XJString& name)
{
    using namespace ng_cm_reporter;
    NGCommandScope scope(this, kNGCmdRepAddtable);
    if (!RequireProject())
        return kNotStarted;
    XJReporterTableData table;
    if (!BuildSelectionTable(table))
        return PrintWarning("Selection table not generated");
    LogCommandFormatted("%s", ~QuotedTexts(title, description, name));
    XJReporterMacroTable macros;
    // A selection table can exist without an active view, and the macros then stay unfilled.
    if (NGGetActiveView())
        FillMacros(macros);
    return ng_cm_reporter::SendToRepository(
        *this, "Adding tabular data to repository...", "Situation captured as tabular data",
        [&](XJReporterClientInterfaceBase& client, XJProgress* progress)
        { return client.SendTable(table, title, description, name, macros, progress); });
}

// -- Situation packages --------------------------------------------------------

NGSituationPackage::NGSituationPackage() = default;
NGSituationPackage::~NGSituationPackage() = default;

// Unpacks a package in memory: the bytes become an archive, its directory is checked against the
// limits, and then the entries are read. Each entry is optional, but one that is present and
// unreadable fails the whole package. Early failures return before the package is touched.
bool NGReadSituationPackage(const XJUbyteArray& bytes, bool withMetaData,
                            NGSituationPackage& package)
{
    if (bytes.GetNumItems() <= 0)
        return false;
    XJRef<XJZipMemFile> file(new XJZipMemFile());
    // The incoming array is const, so WriteArray is given a pointer to a copy.
    XJUbyteArray copy(bytes);
    if (!file->WriteArray(&copy))
        return false;
    XJFxAccess archive;
    // Set before Open so that the limit applies from the first access to the archive.
    archive.SetMaxEntrySize(kSituationMaxEntryBytes);
    if (!archive.Open(file.Get(), 1))
        return false;
    // Sizes come from the archive's directory: checked whole before any
    // entry is inflated.
    unsigned long long total = 0;
    const int count = archive.GetNumEntries();
    for (int i = 0; i < count; ++i)
    {
        uint64_t compressed = 0, uncompressed = 0;
        // An entry whose sizes cannot be read is refused like one that is too large.
        if (!archive.GetEntrySizes(i, &compressed, &uncompressed) ||
            uncompressed > kSituationMaxEntryBytes)
        {
            archive.Close();
            return false;
        }
        // The sum counts inflated sizes, so a package of many entries that each keep to the entry
        // limit can still be refused for its total.
        total += uncompressed;
    }
    // A negative count skips the loop above and is caught here.
    if (count < 0 || total > kSituationMaxTotalBytes)
    {
        archive.Close();
        return false;
    }
    bool ok = true;
    XJXmlDocument sourceInfo;
    // A negative index means that the entry is not there. That is no failure: the analysis name
    // then stays blank, and the caller decides whether it can go on.
    if (archive.FindFile(XJString("SourceInfo.xml")) >= 0)
    {
        ok = archive.ReadXmlFile(XJString("SourceInfo.xml"), &sourceInfo);
        if (ok)
        {
            package.hasSourceInfo = true;
            TiXmlElement* root = sourceInfo.RootElement();
            // The name is taken only from a root element called "SourceInfo"; with another root,
            // or an element without text, it stays blank although the entry was read.
            TiXmlElement* name = root && XJString(root->Value()) == XJString("SourceInfo")
                                     ? root->FirstChildElement("AnalysisFileName")
                                     : nullptr;
            if (name && name->GetText())
                package.analysisFileName = XJString(name->GetText());
        }
    }
    if (ok && archive.FindFile(XJString("OriginalProperties.xml")) >= 0)
        ok = archive.ReadDataProperties(XJString("OriginalProperties.xml"), &package.properties);
    // Only the update asks for the meta data, which it needs to translate ids between two
    // analyses. Opening a situation passes false and gets a package without it.
    if (ok && withMetaData && archive.FindFile(XJString("OriginalMetaData.xml")) >= 0)
    {
        XJXmlDocument metaDocument;
        ok = archive.ReadXmlFile(XJString("OriginalMetaData.xml"), &metaDocument);
        if (ok)
        {
            package.metaData.reset(new XJDatabaseMetaData(nullptr));
            ok = package.metaData->ReadXml(&metaDocument);
        }
    }
    archive.Close();
    // All or nothing: a failure in a later entry also takes back what the earlier ones filled in,
    // so no caller sees half a package.
    if (!ok)
    {
        package.analysisFileName = XJString();
        package.properties.RemoveAllSubGroups();
        package.properties.RemoveAllValues();
        package.metaData.reset();
        package.hasSourceInfo = false;
    }
    return ok;
}

// -- Situations sent back by the builder -----------------------------------------

namespace ng_cm_reporter
{
// Runs one command as if typed and returns its status. Without a command handler it answers with
// the error status, so callers need only Ok().
unsigned int RunLine(const XJString& line)
{
    XJCommandHandlerBase* handler = NGGetCommandHandlerBase();
    if (!handler)
        return kError;
    XJString text(line);
    return handler->ExecuteCommandLine(text);
}

bool Ok(unsigned int status)
{
    // 256 and 257 pass; 0, 16, 17 and 512 do not.
    return status >= kDone && status < 512;
}

XJString Quoted(const XJString& text)
{
    // Works on a copy, so the caller's name stays without quotes for later lookups.
    XJString out(text);
    out.EncloseIn('"');
    return out;
}

// The application database of the file, added when there is none; null
// when adding fails (the command has reported why). added tells whether
// it was added here.
NGDatabase* FindOrAddDatabase(const XJString& fileName, bool* added)
{
    *added = false;
    XJDataManager* data = NGGetDataManager();
    if (!data)
        return nullptr;
    // A reference to the manager's own list, not a copy: that is why its count can be compared
    // before and after the "database add" below.
    const XJDatabaseINPArray& databases = data->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
    {
        XJDatabase* database = databases[i];
        if (!database)
            continue;
        const XJString name =
            database->GetFileNames().GetNumItems() > 0 ? database->GetFileNames()[0] : XJString();
        // Names are compared as plain text, so the same file under another spelling of its path
        // counts as a different one. Two blank names match, which pairs a package that names no
        // analysis with a database without files.
        const bool same = (name.IsBlank() && fileName.IsBlank()) || name == fileName;
        if (!same)
            continue;
        // A match of another database class cannot be used. The search stops there and the file is
        // added again as an application database.
        if (NGDatabase* ours = dynamic_cast<NGDatabase*>(database))
            return ours;
        break;
    }
    const int before = databases.GetNumItems();
    if (!Ok(RunLine(XJString("database add ") + Quoted(fileName))))
        return nullptr;
    // A good status alone is not enough: the list must also have grown, otherwise its last item
    // would be some older database.
    if (databases.GetNumItems() <= before)
        return nullptr;
    *added = true;
    return dynamic_cast<NGDatabase*>(databases[databases.GetNumItems() - 1]);
}

NGViewCase* FindCase(const XJString& name)
{
    // 512 is the class id used for cases throughout this code, and 256 the one for views.
    NGObjectClass* cases = NGGetGlobalObjectClass(512);
    XJFrameSetManager* frameSets = NGGetFrameSetManager();
    if (!cases || !frameSets)
        return nullptr;
    XJIntArray ids;
    cases->GetObjectIDs(ids);
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        NGViewCase* viewCase = dynamic_cast<NGViewCase*>(frameSets->FindFrameSet(ids[i]));
        // An empty name asks for something else than a name: the first case that has no database
        // yet. Otherwise the name must match exactly.
        if (viewCase &&
            (name.IsEmpty() ? viewCase->GetDatabase() == nullptr : viewCase->GetName() == name))
            return viewCase;
    }
    return nullptr;
}

XJView* FindViewShowing(const XJFrameSet* frameSet)
{
    XJViewManager* views = NGGetViewManager();
    // A missing view manager ends the loop at once and gives null. If several views show the frame
    // set, the first one is returned.
    for (int i = 0; views && i < views->GetNumViews(); ++i)
        if (XJView* view = views->GetView(i))
            for (int j = 0; j < view->GetNumFrameSets(); ++j)
                if (view->GetFrameSet(j) == frameSet)
                    return view;
    return nullptr;
}

// A new case named after the situation and a new view showing it, made
// active; null after a failed command.
NGViewCase* NewCaseInNewView(const XJString& situation, XJView** view)
{
    NGObjectClass* cases = NGGetGlobalObjectClass(512);
    NGObjectClass* viewClass = NGGetGlobalObjectClass(256);
    if (!cases || !viewClass)
        return nullptr;
    // The unique name is kept in a variable because the commands, the lookup and the selection
    // below all find the case by it.
    const XJString caseName = cases->GetUniqueObjectName(situation + " [Rep]");
    if (!Ok(RunLine(XJString("case new ") + Quoted(caseName))))
        return nullptr;
    NGViewCase* viewCase = FindCase(caseName);
    const XJString viewName =
        viewClass->GetUniqueObjectName(XJString::Format("Reporter View [%s]", ~situation));
    // The commands run in this order and stop at the first failure: the view must exist before the
    // case can be put into it.
    if (!viewCase || !Ok(RunLine(XJString("view new ") + Quoted(viewName))) ||
        !Ok(RunLine(XJString("view case ") + Quoted(caseName))))
        return nullptr;
    // The case commands that follow act on the selected cases.
    XJStringArray names;
    names.Add(caseName);
    cases->SelectObjectsByNames(names, false, false);
    if (!Ok(RunLine(XJString("view activate ") + Quoted(viewName))))
        return nullptr;
    *view = NGGetActiveView();
    return viewCase;
}

// The captured view's and case's properties onto the new ones, and the
// case's frames built again.
void ApplyProperties(NGSituationPackage& package, XJView* view, NGViewCase* viewCase)
{
    package.properties.SetGroupType(100);
    // The view is optional, the case is not. Both get the same tree, since the exporter collected
    // the two into one.
    if (view)
        view->ApplyAllPropertyGroups(package.properties);
    viewCase->ApplyAllPropertyGroups(package.properties);
    // Comes last, so that the frames are built with the properties just applied.
    if (XJFrameGenerator* generator = viewCase->GetFrameGenerator())
        generator->GenerateDisplayModel(nullptr, -1, true, true);
}

// Begin and end of the command that the slot's commands nest in.
class NestedCommands
{
  public:
    // The handler is remembered so that the end goes to the same one as the begin, even if the
    // commands in between change what the global lookup returns.
    NestedCommands() : m_pHandler(NGGetCommandHandlerBase())
    {
        if (m_pHandler)
            m_pHandler->BeginCommand();
    }
    // Runs on each return of the function that holds the object, which keeps begin and end in
    // balance after a failed command as well.
    ~NestedCommands()
    {
        if (m_pHandler)
            m_pHandler->EndCommand();
    }
    // A copy would end the same command twice.
    NestedCommands(const NestedCommands&) = delete;
    NestedCommands& operator=(const NestedCommands&) = delete;

  private:
    XJCommandHandlerBase* m_pHandler;
};
} // namespace ng_cm_reporter

// Rebuilds a situation in the current project, mostly by running the same commands a user could
// type. It stops with false at the first step that fails, and what the earlier steps made stays in
// the project.
bool NGOpenReporterSituation(const XJString& situation, const XJUbyteArray& bytes)
{
    using namespace ng_cm_reporter;
    NestedCommands nested;
    if (!NGGetProject() && !Ok(RunLine(XJString("project new"))))
        return false;
    NGSituationPackage package;
    // A package that is no archive, or one past its limits, opens nothing.
    if (!NGReadSituationPackage(bytes, false, package))
        return false;
    // Required by FindOrAddDatabase but not used afterwards: an opened situation keeps its
    // database, while the update removes one it added.
    bool added = false;
    NGDatabase* database = FindOrAddDatabase(package.analysisFileName, &added);
    if (!database)
        return false;
    // A case without a database is filled before a new one is made, so opening a situation in a
    // project with such a case leaves no unused one beside it.
    NGViewCase* viewCase = FindCase(XJString());
    if (!viewCase)
    {
        NGObjectClass* cases = NGGetGlobalObjectClass(512);
        const XJString caseName =
            cases ? cases->GetUniqueObjectName(situation + " [Rep]") : situation + " [Rep]";
        if (!Ok(RunLine(XJString("case new ") + Quoted(caseName))))
            return false;
        viewCase = FindCase(caseName);
        if (!viewCase)
            return false;
    }
    // Ties the case to the builder's situation: "rep update3d" without a name sends to the one
    // noted here.
    viewCase->SetSituationName(situation);
    // A view that already shows the case is reused and only activated; a new one is made just when
    // there is none.
    XJView* view = FindViewShowing(viewCase);
    if (view)
    {
        if (!Ok(RunLine(XJString("view activate ") + Quoted(view->GetTitle()))))
            return false;
    }
    else
    {
        NGObjectClass* viewClass = NGGetGlobalObjectClass(256);
        const XJString viewName =
            viewClass
                ? viewClass->GetUniqueObjectName(XJString::Format("Reporter View [%s]", ~situation))
                : XJString::Format("Reporter View [%s]", ~situation);
        if (!Ok(RunLine(XJString("view new ") + Quoted(viewName))) ||
            !Ok(RunLine(XJString("view case ") + Quoted(viewCase->GetName()))) ||
            !Ok(RunLine(XJString("view activate ") + Quoted(viewName))))
            return false;
        view = NGGetActiveView();
    }
    // The command below acts on the selected cases, so this one has to be selected first.
    if (NGObjectClass* cases = NGGetGlobalObjectClass(512))
    {
        XJStringArray names;
        names.Add(viewCase->GetName());
        cases->SelectObjectsByNames(names, false, false);
    }
    if (!Ok(RunLine(XJString("case database ") + Quoted(database->GetName()))))
        return false;
    // Comes after the database is set, because this also builds the frames. The captured ids are
    // applied unchanged, unlike in the update, which maps them by name and time first.
    ApplyProperties(package, view, viewCase);
    return true;
}

std::vector<int> NGMapSituationStates(const std::vector<std::pair<int, float>>& captured,
                                      const std::vector<int>& generatorStates,
                                      const std::vector<std::pair<int, float>>& current)
{
    std::vector<int> out;
    for (size_t i = 0; i < generatorStates.size(); ++i)
    {
        const int id = generatorStates[i];
        int found = -1;
        for (const auto& state : captured)
        {
            if (state.first != id)
                continue;
            const float time = state.second;
            // Larger values mean that the state has no time. The search is skipped for them and
            // the fallback by position takes over.
            if (time <= 2.99e38f)
            {
                // A state of equal time wins over the search by distance, and the first in the
                // list is taken.
                for (const auto& now : current)
                    if (XJFloatEqual(now.second, time))
                    {
                        found = now.first;
                        break;
                    }
                float best = FLT_MAX;
                for (const auto& now : current)
                {
                    if (found >= 0)
                        break;
                    const float distance = std::fabs(now.second - time);
                    if (distance < best)
                        best = distance;
                }
                // The second pass repeats the same calculation, so the exact comparison finds the
                // distance noted before. On a tie the first state wins: for time 1.0, a state at
                // 0.5 is taken before a later one at 1.5.
                if (found < 0)
                    for (const auto& now : current)
                        if (std::fabs(now.second - time) == best)
                        {
                            found = now.first;
                            break;
                        }
            }
            break;
        }
        // The ends map to the ends, whatever the times say: in the example above state 3 becomes
        // 13, so a view of the last step still shows the last step of a longer run. With a single
        // captured state the first branch applies.
        if (!current.empty() && !captured.empty())
        {
            if (id == captured.front().first)
                found = current.front().first;
            else if (id == captured.back().first)
                found = current.back().first;
        }
        // For a state the capture does not list or that has no time. The index is limited to the
        // list: the sixth entry with three current states gives the third.
        if (found < 0 && !current.empty())
            found = i < current.size() ? current[i].first : current.back().first;
        if (found >= 0)
            out.push_back(found);
    }
    // Covers an empty list of generator states. The result is empty only when the current analysis
    // has no states at all.
    if (out.empty() && !current.empty())
        out.push_back(current.front().first);
    return out;
}

// Translates an id by way of the result's name: id 3 called "Stress" in the captured analysis
// becomes id 7 if the current one lists "Stress" as 7. An unknown id or a name that is gone gives
// (-1, -1). Both lists must be of the same kind of result.
XJResultID NGMapSituationResult(const XJDataResultInfoINPArray& captured, const XJResultID& id,
                                const XJDataResultInfoINPArray& current,
                                const XJDataResultSectionInfoINPArray* currentSections)
{
    XJString name;
    bool found = false;
    for (int i = 0; i < captured.GetNumItems(); ++i)
        if (captured[i] && captured[i]->GetID() == id.resultID)
        {
            name = captured[i]->GetName();
            found = true;
            break;
        }
    if (!found)
        return XJResultID(-1, -1);
    for (int i = 0; i < current.GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = current[i];
        if (!info)
            continue;
        const XJString& other = info->GetName();
        // Two blank names count as equal even if their text differs. The first entry that matches
        // is used.
        if (other != name && !(other.IsBlank() && name.IsBlank()))
            continue;
        int section = -1;
        // Sections are handled only when the caller passes their list and the id names one;
        // otherwise the section becomes -1.
        if (currentSections && id.secondID >= 0)
        {
            int first = -1;
            for (int k = 0; k < currentSections->GetNumItems(); ++k)
            {
                const XJDataResultSectionInfo* s = (*currentSections)[k];
                if (!s)
                    continue;
                if (first < 0)
                    first = s->GetID();
                if (s->GetID() == id.secondID)
                {
                    section = id.secondID;
                    break;
                }
            }
            // A section that no longer exists is replaced by the first in the list, so the result
            // is kept with another section instead of being lost. With no sections this stays -1.
            if (section < 0)
                section = first;
        }
        return XJResultID(info->GetID(), section);
    }
    return XJResultID(-1, -1);
}

namespace ng_cm_reporter
{
std::vector<std::pair<int, float>> StateTimes(const XJDatabaseMetaData& meta)
{
    std::vector<std::pair<int, float>> out;
    for (int i = 0; i < meta.m_apStateInfo.GetNumItems(); ++i)
        if (const XJDataStateInfo* state = meta.m_apStateInfo[i])
            if (!state->m_bGroup)
                out.emplace_back(state->m_iID, state->m_fReferenceValue);
    return out;
}

// The case's references from the captured analysis onto the current one:
// results by name (each in the list of its own kind, scalars with their
// section), states by time; what no longer exists is left out or undefined.
class SituationMapper
{
  public:
    SituationMapper(const XJDatabaseMetaData& captured, const XJDatabaseMetaData& current)
        : m_captured(captured), m_current(current)
    {
    }
    XJResultID Scalar(const XJResultID& id) const
    {
        return NGMapSituationResult(m_captured.m_apScalarInfo, id, m_current.m_apScalarInfo,
                                    &m_current.m_apResultSectionInfo);
    }
    XJResultID Vector(const XJResultID& id) const
    {
        return NGMapSituationResult(m_captured.m_apVectorInfo, id, m_current.m_apVectorInfo);
    }
    int Displacement(int id) const
    {
        return NGMapSituationResult(m_captured.m_apDisplacementInfo, XJResultID(id, -1),
                                    m_current.m_apDisplacementInfo)
            .resultID;
    }
    int Visibility(int id) const
    {
        return NGMapSituationResult(m_captured.m_apVisibilityResultInfo, XJResultID(id, -1),
                                    m_current.m_apVisibilityResultInfo)
            .resultID;
    }
    // A list of one kind; entries whose result is gone are dropped.
    XJResultIDArray List(const XJResultIDArray& ids, const XJDataResultInfoINPArray& captured,
                         const XJDataResultInfoINPArray& current) const
    {
        XJResultIDArray out;
        for (int i = 0; i < ids.GetNumItems(); ++i)
        {
            const XJResultID mapped = NGMapSituationResult(captured, ids.Get(i), current);
            if (mapped.resultID >= 0)
                out.Add(mapped);
        }
        return out;
    }
    XJIntArray States(const XJIntArray& ids) const
    {
        const std::vector<int> states(ids.GetData(), ids.GetData() + ids.GetNumItems());
        const std::vector<int> mapped =
            NGMapSituationStates(StateTimes(m_captured), states, StateTimes(m_current));
        XJIntArray out;
        for (size_t i = 0; i < mapped.size(); ++i)
            out.SetGrow(int(i), mapped[i]);
        return out;
    }

    void MapGenerator(XJFrameGenerator& generator) const
    {
        generator.SetFringeResultID(Scalar(generator.GetFringeResultID()));
        generator.SetContourResultID(Scalar(generator.GetContourResultID()));
        generator.SetDisplacementResultID(Displacement(generator.GetDisplacementResultID()));
        generator.SetVisibilityResultID(Visibility(generator.GetVisibilityResultID()));
        generator.SetVectorResultIDs(List(generator.GetVectorResultIDs(), m_captured.m_apVectorInfo,
                                          m_current.m_apVectorInfo));
        generator.SetElementResultIDs(List(generator.GetElementResultIDs(),
                                           m_captured.m_apElementResultInfo,
                                           m_current.m_apElementResultInfo));
        generator.SetStateIDs(States(generator.GetStateIDs()));
    }
    void MapDerivedObjects(XJFrameSet& frameSet) const
    {
        if (XJCutPlaneManager* planes = frameSet.GetCutPlaneManager())
            for (int i = 0; i < planes->GetNumCutPlanes(); ++i)
            {
                planes->SetMapScalarResultID(i, Scalar(planes->GetMapScalarResultID(i)));
                planes->SetContourLinesResultID(i, Scalar(planes->GetContourLinesResultID(i)));
                planes->SetMapVectorResultID(i, Vector(planes->GetMapVectorResultID(i)));
            }
        if (XJIsoSurfaceManager* isos = frameSet.GetIsoSurfaceManager())
            for (int i = 0; i < isos->GetNumIsoSurfaces(); ++i)
            {
                isos->SetIsoScalarResultID(i, Scalar(isos->GetIsoScalarResultID(i)));
                isos->SetMapScalarResultID(i, Scalar(isos->GetMapScalarResultID(i)));
                isos->SetContourLinesResultID(i, Scalar(isos->GetContourLinesResultID(i)));
                isos->SetMapVectorResultID(i, Vector(isos->GetMapVectorResultID(i)));
            }
        if (XJParticleTraceManager* traces = frameSet.GetParticleTraceManager())
            for (int i = 0; i < traces->GetNumParticleTraces(); ++i)
            {
                traces->SetTraceVectorID(i, Vector(traces->GetTraceVectorID(i)));
                traces->SetMapScalarID(i, Scalar(traces->GetMapScalarID(i)));
                traces->SetMapVectorID(i, Vector(traces->GetMapVectorID(i)));
            }
    }

  private:
    const XJDatabaseMetaData& m_captured;
    const XJDatabaseMetaData& m_current;
};
} // namespace ng_cm_reporter

void NGMapSituationCase(XJFrameSet& viewCase, const XJDatabaseMetaData& captured,
                        const XJDatabaseMetaData& current)
{
    const ng_cm_reporter::SituationMapper mapper(captured, current);
    if (XJFrameGenerator* generator = viewCase.GetFrameGenerator())
        mapper.MapGenerator(*generator);
    mapper.MapDerivedObjects(viewCase);
}

bool NGUpdateReporterSituation(const XJString& situation, const XJUbyteArray& bytes)
{
    using namespace ng_cm_reporter;
    NestedCommands nested;
    if (!NGGetProject() && !Ok(RunLine(XJString("project new"))))
        return false;
    NGSituationPackage package;
    if (!NGReadSituationPackage(bytes, true, package) || package.analysisFileName.IsBlank())
        return false;
    XJView* active = NGGetActiveView();
    const XJString activeTitle = active ? active->GetTitle() : XJString();
    bool added = false;
    NGDatabase* database = FindOrAddDatabase(package.analysisFileName, &added);
    if (!database)
        return false;
    XJView* view = nullptr;
    NGViewCase* viewCase = NewCaseInNewView(situation, &view);
    if (!viewCase)
        return false;
    viewCase->SetSituationName(situation);
    if (!Ok(RunLine(XJString("case database ") + Quoted(database->GetName()))))
        return false;
    package.properties.SetGroupType(100);
    if (view)
        view->ApplyAllPropertyGroups(package.properties);
    viewCase->ApplyAllPropertyGroups(package.properties);
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    if (generator && package.metaData && database->GetMetaData())
    {
        NGMapSituationCase(*viewCase, *package.metaData, *database->GetMetaData());
        // What the current analysis does not have goes.
        generator->ValidateIDs();
    }
    if (generator)
        generator->GenerateDisplayModel(nullptr, -1, true, true);
    // The builder asked for this update and waits for nothing more: the
    // model goes without waiting for its acknowledgement.
    NGCMExport* exporter = NGGetExportModule();
    if (!exporter || !Ok(exporter->RepUpdate3d(situation, false)))
        return false;
    const XJString viewName = view ? view->GetTitle() : XJString();
    RunLine(XJString("case delete ") + Quoted(viewCase->GetName()));
    if (!viewName.IsEmpty())
        RunLine(XJString("view delete ") + Quoted(viewName));
    if (added)
        RunLine(XJString("database delete ") + Quoted(database->GetName()));
    if (!activeTitle.IsEmpty())
        RunLine(XJString("view activate ") + Quoted(activeTitle));
    return true;
}
