/*
 * Creates, deletes and exports particle traces. A new trace is first registered as a properties
 * object in the case's trace class, then given its values and engine traces, and after that the
 * display model is generated and the traces computed for the frames. Deleting goes the opposite
 * way, engine traces before the object. Export does not read the properties objects: it writes the
 * display traces of the active view's current frame through an output file that is committed only
 * at the end.
 */
#include "NGCMParticleTrace.h"

#include "NGCommandIds.h"
#include "NGCMDerivedObjects.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectNames.h"
#include "NGOutputFiles.h"
#include "NGPOParticleTrace.h"
#include "NGPropVal.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGViewCase.h"

#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOOutputFile.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <cstdio>
#include <memory>
#include <new>

namespace ng_cm_particle_trace
{
constexpr int kTraceKind = 4096;

// One trace's block of the export; false when a write failed.
bool WriteTrace(FILE* file, int position, const XJDisplayParticleTrace& trace)
{
    if (std::fprintf(file, "#TRACE %d\n", position) < 0)
        return false;
    for (int i = 0; i < trace.GetNumPoints(); ++i)
    {
        const XJVector& p = trace.GetPoint(i);
        // A point is one line: time, position, then scalar and vector if the trace has them. Time
        // 0.5 at (1, 2, 3) with scalar 7 gives "     0.5   <1 2 3>  7", the time padded to eight
        // characters. Each write is checked, so the first failure ends the block.
        if (std::fprintf(file, "%8g   <%g %g %g>", trace.GetPointTime(i), p.x, p.y, p.z) < 0)
            return false;
        if (trace.HasScalars() && std::fprintf(file, "  %g", trace.GetPointScalar(i)) < 0)
            return false;
        if (trace.HasVectors())
        {
            const XJVector v = trace.GetPointVector(i);
            if (std::fprintf(file, "  <%g %g %g>", v.x, v.y, v.z) < 0)
                return false;
        }
        if (std::fputc('\n', file) == EOF)
            return false;
    }
    return true;
}

} // namespace ng_cm_particle_trace

NGCMParticleTrace::NGCMParticleTrace()
{
    SetClassName("NGCMParticleTrace");
    // Its commands act on the objects of kind 4096 (particle traces).
    m_iObjectClassType = 4096;
}

NGCMParticleTrace::~NGCMParticleTrace() = default;

int NGCMParticleTrace::TypeOfWord(const XJString& word)
{
    // The words are compared in the current translation and in lower case. The argument itself is
    // not lower-cased here, so the caller passes it that way.
    const XJString basic = NGTr("Basic").ToLower();
    const XJString single = NGTr("Single").ToLower();
    const XJString rectangle = NGTr("Rectangle").ToLower();
    const XJString box = NGTr("Box").ToLower();
    if (word == basic || word == single)
        return NGPOParticleTrace::kSinglePoint;
    if (word == rectangle)
        return NGPOParticleTrace::kRectangle;
    if (word == box)
        return NGPOParticleTrace::kBox;
    return NGPOParticleTrace::kSinglePoint;
}

unsigned int NGCMParticleTrace::New(const XJString& name, int type)
{
    using namespace ng_cm_particle_trace;
    NGCommandScope scope(this, kNGCmdParticletraceNew);
    if (!RequireProject())
        return kStatusNotStarted;
    // Refused before anything is created, so the class and the case stay as they were.
    if (type == NGPOParticleTrace::kRectangle)
        return ReportError("Error adding new rectangle particle trace, not yet supported type");
    // Any other unknown number falls back to a single trace: 7 is treated as 1.
    if (type != NGPOParticleTrace::kBox)
        type = NGPOParticleTrace::kSinglePoint;
    NGViewCase* viewCase = GetActiveCase(true);
    NGObjectClass* traces = viewCase ? GetCaseObjectClass(false) : nullptr;
    if (!traces)
        return kStatusNotStarted;
    // The nothrow form gives null instead of an exception, so running out of memory ends in the
    // command's own message.
    std::unique_ptr<NGPOParticleTrace> made(new (std::nothrow) NGPOParticleTrace);
    if (!made)
        return ReportError("Error adding new particle trace, out of memory");
    NGPOParticleTrace* object = made.get();
    object->SetObjectClass(traces);
    // The free id is asked for before the object joins the class. From release() on the class
    // holds the object, and the plain pointer is only borrowed for the steps below.
    object->SetID(traces->GetNextFreeObjectID());
    traces->AddPropertiesObject(made.release());

    const XJString typeName = NGGetParticleTraceTypeName(type);
    XJString wanted = name.Trimmed();
    // A blank name is replaced before the unique name is made, so several unnamed traces of one
    // type still get different names.
    if (wanted.IsBlank())
        wanted = typeName;
    const XJString unique = traces->GetUniqueObjectName(wanted);
    object->SetName(unique);
    // The subtype is set before Init and CreateValues, so the object already knows its type when
    // its values are set up.
    object->SetClassSubType(type);
    object->Init(-1);
    object->CreateValues();
    object->ReadValues();
    // A single trace gets its engine trace at once, so that it shows; a
    // box has had its traces made with the box.
    if (type == NGPOParticleTrace::kSinglePoint)
        object->UpdateSingleTrace(true, true);

    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    if (!generator || !generator->GenerateDisplayModel(nullptr, -1, true, false))
        return ReportError("Error generating display model");
    // The frames are new: their traces are computed again.
    if (viewCase->GetNumFrames() > 0 && object->GetNumTraces() > 0)
        viewCase->ComputeParticleTraces(nullptr, false, nullptr);

    const int mask = traces->SetSelectionByObjectID(object->GetID(), true, false, false);
    if (NGUILink* link = GetUILink())
    {
        // The trace kind is added to the mask from the selection change, so traces are always
        // among the kinds announced.
        link->ObjectSelectionChanged(mask | kTraceKind);
        link->ObjectAddedDeleted(kTraceKind);
    }
    // The unique name is logged, not the typed one, because that is the name the object really
    // has.
    LogCommandFormatted("\"%s\", %s", ~unique, ~typeName);

    bool outline = false;
    NGSettings* settings = NGGetSettings();
    // Parts are switched to outline only if there are settings, the key can be read and its value
    // is true. In every other case the parts keep their look.
    if (settings &&
        settings->ReadBool(XJString("Preferences/NewParticleTraceShowAsOutline"), outline) &&
        outline)
        ng_cm_derived::OutlineParts(*viewCase);
    RedrawViewsOfActiveCase(false);
    return PrintInfo("Created new particle trace \"%s\"", ~unique);
}

unsigned int NGCMParticleTrace::Delete(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdParticletraceDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    NGObjectClass* traces = GetCaseObjectClass(true);
    if (!traces)
        return kStatusNotStarted;
    XJStringArray names;
    traces->GetObjectNames(names);
    XJIntArray matches;
    // The matches are positions in the list of names, and the same positions are used below to
    // reach the objects in the class.
    if (NGFindObjectNames(names, name, partial, matches) == 0)
        return ReportError("Couldn't find any particle traces matching name \"%s\"", ~name);
    if (matches.GetNumItems() > 1)
        PrintWarning("Multiple (%d) particle traces matching name, selecting first match",
                     matches.GetNumItems());
    // Fetched before the removal for the message and the log. If a partial name such as "Tr" found
    // "Trace 1", the log holds "Trace 1".
    const XJString fullName = names[matches[0]];
    // The engine traces go first, while the object that leads to them is still in the class.
    if (auto* object = dynamic_cast<NGPOParticleTrace*>(traces->GetPropertiesObject(matches[0])))
        object->DeleteTraces();
    traces->RemovePropertiesObject(matches[0]);
    if (NGUILink* link = GetUILink())
    {
        link->ObjectAddedDeleted(ng_cm_particle_trace::kTraceKind);
        link->ObjectSelectionChanged(ng_cm_particle_trace::kTraceKind);
    }
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);
    PrintInfo("Particle trace \"%s\" deleted.", ~fullName);
    LogCommandQuoted(fullName);
    return kStatusSuccess;
}

unsigned int NGCMParticleTrace::Exportdata(const XJString& fileName)
{
    using namespace ng_cm_particle_trace;
    NGCommandScope scope(this, kNGCmdParticletraceExportdata);
    if (!RequireProject())
        return kStatusNotStarted;
    // Asked first: a refused file is refused whatever the view holds. The
    // traces go beside the file until all went in (a full disk shows at the
    // latest when the stream closes): a failure leaves what stood there.
    XJOutputFile out(fileName);
    if (!out.Begin())
        return ReportError(
            "%s",
            ~NGOutputNotBegunText(out, XJString::Format("Cannot create file \"%s\"", ~fileName)));
    XJView* view = GetActiveView(true);
    if (!view)
        return kStatusNotStarted;
    XJFrame* frame = view->GetCurrentFrame();
    if (!frame)
        return kStatusNotStarted;
    // Traces are computed on demand: what the frame shows is brought up to
    // date before it is written.
    if (XJFrameSet* frameSet = frame->GetFrameSet())
        if (frameSet->GetParticleTraceManager() &&
            frameSet->GetParticleTraceManager()->GetNumParticleTraces() > 0)
            frameSet->ComputeParticleTraces(nullptr, false, nullptr);
    const int count = frame->GetNumDisplayParticleTraces();
    if (count == 0)
        return ReportError("No traces found in current frame");
    FILE* file = out.GetStream();
    if (!file)
        return ReportError("Cannot create file \"%s\"", ~fileName);
    bool written = true;
    // Numbers in the file start at 1 and follow the position in the frame. An empty position is
    // skipped but keeps its number: with the second of three traces missing, the headers read 1
    // and 3.
    for (int i = 1; i <= count && written; ++i)
        if (const XJDisplayParticleTrace* trace = frame->GetDisplayParticleTrace(i - 1))
            written = WriteTrace(file, i, *trace);
    // The write result is handed to Commit, so a failed write and a failed close end in the same
    // error. Success is printed and logged only after this.
    if (!out.Commit(written))
        return ReportError("Error writing file \"%s\"", ~fileName);
    PrintInfo("Particle trace data exported to file \"%s\".", ~fileName);
    LogCommandQuoted(fileName);
    return kStatusSuccess;
}
