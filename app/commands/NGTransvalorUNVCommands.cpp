// The export module's universal-file exports for the forming programs: one
// file per part of the current frame, the geometry first, the current
// results appended to the same files afterwards.
#include "NGCMExport.h"

#include "NGCommandIds.h"
#include "NGGlobals.h"
#include "NGMainWindowStartup.h"
#include "NGOutputFiles.h"
#include "NGTransvalorUNV.h"

#include "XJOAnimation.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayNodes.h"
#include "XJOFile.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOOutputFile.h"
#include "XJOGeometryMath.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOPath.h"
#include "XJOString.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace ng_transvalor_unv_commands
{
// The view's animation held still for the time of one export.
class AnimationHold
{
  public:
    // Remembers whether the animation ran before stopping it, so that an animation already stopped
    // is not started by the destructor. The view is only borrowed and must outlive the hold.
    explicit AnimationHold(XJView* view) : m_pView(view)
    {
        XJAnimationControl* animation = view->GetAnimationControl();
        m_bRunning = animation->IsAnimationRunning();
        animation->SetAnimationRunning(false);
    }
    // Runs on every way out of the export, early error returns included, so none of them has to
    // restore the animation itself.
    ~AnimationHold() { m_pView->GetAnimationControl()->SetAnimationRunning(m_bRunning); }
    AnimationHold(const AnimationHold&) = delete;
    AnimationHold& operator=(const AnimationHold&) = delete;

  private:
    XJView* m_pView;
    bool m_bRunning;
};

bool IsVisible(const XJPart& part)
{
    // A part without attributes counts as visible.
    const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
    return !attributes || attributes->m_draw.m_bVisible;
}

XJString PartName(const XJDatabaseMetaData* metaData, const XJPart& part, int number)
{
    // The metadata is searched by geometry and part ID together. The fallback uses the caller's
    // number, so 7 gives "Part0007". The name goes into the file name, so the geometry and the
    // results step must pass the same number for the same part.
    const XJIdQuad& identity = part.GetPartIdentity();
    const XJDataFEMPartInfo* info =
        metaData ? metaData->FindPartInfo(XJPartKey(identity.geometryID, identity.partID))
                 : nullptr;
    // A part the metadata does not list still gets a file of its own.
    return info ? info->GetName() : XJString::Format("Part%04d", number);
}

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}

XJString VersionLine()
{
    XJString version;
    int build = 0;
    NGGetVersion(nullptr, nullptr, &version, &build);
    return XJString::Format("Program %s version %s-%d for %s by %s %s", ~NGGetApplicationName(),
                            ~version, build, ~NGGetPlatformName(), "Brannic AS", "2021");
}

const float* Coordinates(const XJPart& part, int& count)
{
    const XJDisplayNodes* nodes = part.GetDisplayNodes();
    count = nodes ? nodes->GetNumNodes() : 0;
    const float* xyz = nodes ? nodes->GetCoordinates() : nullptr;
    // Keeps the pair consistent: a positive count implies a usable pointer, so callers need to
    // test the count only.
    if (!xyz)
        count = 0;
    return xyz;
}

// What a part's file needs, for the geometry and the results alike.
struct PartToWrite
{
    // Both pointers are borrowed from the part and are used only while its loop step runs.
    const XJDataFEMElements* elements = nullptr;
    const float* xyz = nullptr;
    int numNodes = 0;
};

// False, with the first thing missing reported, when the part has no
// elements or display nodes or there is no file name to write.
bool GetPartToWrite(NGCMExport& module, const XJPart& part, const XJString& name,
                    const XJString& base, PartToWrite& out)
{
    const XJDataFEMPart* data = part.GetDataFEMPart();
    if (!data)
    {
        module.ReportError("No data part in Part \"%s\"", ~name);
        return false;
    }
    out.elements = data->GetElements();
    if (!out.elements)
    {
        module.ReportError("No data elements in data part in Part \"%s\"", ~name);
        return false;
    }
    // Testing the count also covers missing coordinates, because Coordinates sets it to zero when
    // it returns null.
    out.xyz = Coordinates(part, out.numNodes);
    if (out.numNodes <= 0)
    {
        module.ReportError("No display nodes in Part");
        return false;
    }
    if (base.IsBlank())
    {
        module.ReportError("A file name must be specified");
        return false;
    }
    return true;
}

// The count of part files the user reads after the geometry went out.
unsigned int PrintPartsWritten(NGCMExport& module, int written, int visible)
{
    // Only the written count decides the grammar: 1 gives "was" and "file", 0 gives "were" and
    // "file", 2 gives "were" and "files".
    return module.PrintInfo("%d of %d visible parts in the current view %s exported to UNV file%s",
                            written, visible, written == 1 ? "was" : "were",
                            written > 1 ? "s" : "");
}

// The file opened with the flags, written through one writer and closed;
// false when the open, a write or the close failed.
template <class Write> bool WriteUNVFile(const XJString& fileName, uint32_t flags, Write write)
{
    XJASCIIFile file(fileName, flags);
    if (!file.Open())
        return false;
    // The inner block ends the writer's life before the file is closed, since the writer works on
    // the file's stream. The Flush result is kept outside the block for the return value.
    bool good = false;
    {
        NGTransvalorUNVWriter writer(file.GetFilePointer());
        write(writer);
        good = writer.Flush();
    }
    // Close stands first so that it runs even when the writes failed; with the operands swapped, a
    // failed write would skip it.
    return file.Close() && good;
}
} // namespace ng_transvalor_unv_commands

// The files one export command has begun but not yet put in place, looked up by their final names.
// Writing goes to each output's temporary name until CommitAll. The pointers handed out survive
// growth of the vector, because it holds owning pointers, but they end with Drop of that output or
// with CommitAll.
class NGCMExport::UNVOutputs
{
  public:
    // The output of the file, or null when it has none yet.
    XJOutputFile* Find(const XJString& fileName)
    {
        for (const std::unique_ptr<XJOutputFile>& out : m_files)
            if (out->GetFileName() == fileName)
                return out.get();
        return nullptr;
    }
    // A new output for the file, begun; null after the reason was reported.
    XJOutputFile* Begin(NGCMExport& module, const XJString& fileName)
    {
        std::unique_ptr<XJOutputFile> out(new XJOutputFile(fileName));
        if (!out->Begin())
        {
            module.ReportError(
                "%s",
                ~NGOutputNotBegunText(*out, XJString::Format("Unable to open UNV export file (%s)",
                                                             ~out->GetFileName())));
            return nullptr;
        }
        m_files.push_back(std::move(out));
        return m_files.back().get();
    }
    // A write into the file failed: what stood there stays.
    void Drop(const XJOutputFile* out)
    {
        // An output is held at most once, so it does no harm that the erase moves the next entry
        // into slot i and the loop steps past it.
        for (size_t i = 0; i < m_files.size(); ++i)
            if (m_files[i].get() == out)
                m_files.erase(m_files.begin() + long(i));
    }
    // Every file whose writes all went in put in place; the number that
    // could not be, each reported.
    int CommitAll(NGCMExport& module)
    {
        int failed = 0;
        // A failed commit does not stop the loop, so the remaining files are still put in place
        // and a command can end with some files replaced and others not.
        for (const std::unique_ptr<XJOutputFile>& out : m_files)
            if (!out->Commit())
            {
                module.ReportError("%s",
                                   ~NGOutputNotBegunText(
                                       *out, XJString::Format("Unable to open UNV export file (%s)",
                                                              ~out->GetFileName())));
                ++failed;
            }
        m_files.clear();
        return failed;
    }

  private:
    std::vector<std::unique_ptr<XJOutputFile>> m_files;
};

XJString NGCMExport::PlainResultName(const XJDatabaseMetaData* metaData, int resultID, bool vector)
{
    // Vector and scalar results have separate lists, so the flag must match the kind of result the
    // ID came from; it also picks the fallback name.
    const XJDataResultInfo* info =
        metaData ? (vector ? metaData->m_apVectorInfo : metaData->m_apScalarInfo).FindByID(resultID)
                 : nullptr;
    if (!info)
        return XJString(vector ? "Vector Result" : "Scalar Result");
    XJString name(info->GetName());
    // Everything from " (ID" on is cut. "Effective Stress (ID 12)" has the mark at position 16,
    // and the first 16 characters, "Effective Stress", remain.
    const int cut = name.Find(XJString(" (ID"));
    if (cut >= 0)
        name = name.Left(cut);
    // Tabs become blanks before the trim, so that a tab at either end is removed as well.
    name.ReplaceChar('\t', ' ');
    name.Trim();
    return name;
}

unsigned int NGCMExport::CheckUNVPreconditions(XJView* view, XJFrame*& frame,
                                               XJDatabaseMetaData*& metaData)
{
    // Each step needs the pointer the one before it fetched, so the order is fixed. Callers test
    // the result only for non-zero and may use frame and metaData only after a return of 0, since
    // a failure can leave either of them unset.
    XJFrameSet* frameSet = view->GetCurrentFrameSet();
    if (!frameSet)
        return ReportError("No current FrameSet in View");
    XJDatabase* database = frameSet->GetDatabase();
    if (!database)
        return ReportError("No Database in FrameSet");
    metaData = database->GetMetaData();
    if (!metaData)
        return ReportError("No Metadata in Database");
    frame = view->GetCurrentFrame();
    if (!frame)
        return ReportError("No current Frame in View");
    if (frame->GetNumParts() <= 0)
        return ReportError("No Parts in Frame");
    if (frame->GetNumNodes() <= 0)
        return ReportError("No Nodes in Frame");
    if (frame->GetNumElements() <= 0)
        return ReportError("No Elements in Frame");
    return 0;
}

int NGCMExport::WriteUNVParts(const XJString& base, bool visiblePartsOnly, bool overwrite,
                              UNVOutputs& outputs, int& visible, int& failed)
{
    using namespace ng_transvalor_unv_commands;
    // Writes the geometry into temporaries and puts nothing in place; that is left to the caller's
    // CommitAll. Returns -1 when the export could not start, with the reason reported, else the
    // number of parts written. The counters visible and failed are added to, not reset, so the
    // caller must start them at zero.
    XJView* view = NGGetActiveView();
    XJFrame* frame = nullptr;
    XJDatabaseMetaData* metaData = nullptr;
    if (!view)
        return ReportError("No view is active"), -1;
    // Held from here on, so that the frame checked is the frame written.
    AnimationHold hold(view);
    if (CheckUNVPreconditions(view, frame, metaData))
        return -1;

    const XJString versionLine = VersionLine();
    // Taken once before the loop, so all files of one command carry the same time in their
    // headers.
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    int written = 0;
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        const XJPart* part = frame->GetPart(i);
        if (!part)
            continue;
        // Counts frame positions from 1, skipped parts included: with the second of three parts
        // hidden and left out, the others keep the numbers 1 and 3. It serves the fallback name
        // and goes to WriteElements too.
        const int number = i + 1;
        const bool shown = IsVisible(*part);
        // Counted before the checks below, so a visible part that fails still appears in the total
        // the user reads.
        if (shown)
            ++visible;
        else if (visiblePartsOnly)
            continue;
        const XJString name = PartName(metaData, *part, number);
        const XJString fileName = NGTransvalorUNVWriter::PartFileName(base, name);
        PartToWrite what;
        if (!GetPartToWrite(*this, *part, name, base, what))
        {
            ++failed;
            continue;
        }
        // Refused even with overwrite on: the database would read the new file.
        XJOutputFile* out = outputs.Begin(*this, fileName);
        if (!out)
        {
            ++failed;
            continue;
        }
        // The output is already begun here, so refusing to overwrite must also drop it; otherwise
        // CommitAll would put it in place of the existing file. The refusal concerns this part
        // alone and the loop goes on.
        if (XJFileCheckAccess(fileName, 3))
        {
            if (!overwrite)
            {
                ReportError("Unable to export file (%s). Already exist", ~fileName);
                outputs.Drop(out);
                ++failed;
                continue;
            }
            PrintWarning("Replacing existing file (%s)", ~fileName);
        }
        XJMatrix4 matrix;
        // Without an effective transformation the writer gets a null matrix instead of the
        // untouched local one.
        const bool moved = part->GetEffectiveTransformationMatrix(matrix);
        // The bytes go to the temporary name, while the header is given the final file name,
        // because that is where the file ends up.
        const bool good = WriteUNVFile(
            out->GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT | XJ_FILE_CREATE,
            [&](NGTransvalorUNVWriter& writer)
            {
                writer.WriteHeader(fileName, NGGetApplicationName(), versionLine, when);
                writer.WriteUnits();
                writer.WriteNodes(what.xyz, what.numNodes, moved ? &matrix : nullptr);
                writer.WriteElements(*what.elements, what.numNodes, number);
            });
        if (!good)
        {
            ReportError("Unable to open UNV export file (%s)", ~fileName);
            // Dropping the output keeps an incomplete temporary out of the later commit.
            outputs.Drop(out);
            ++failed;
            continue;
        }
        ++written;
    }
    view->RequestRedraw(false);
    return written;
}

unsigned int NGCMExport::Partstransvalorunv(const XJString& base, bool visiblePartsOnly,
                                            bool overwrite)
{
    using namespace ng_transvalor_unv_commands;
    // Writes geometry only: the parts go into temporaries first and are put in place together by
    // CommitAll. The command is logged only when it did not fail.
    NGCommandScope scope(this, kNGCmdExportPartstransvalorunv);
    if (!RequireProject())
        return kStatusNotStarted;
    UNVOutputs outputs;
    int visible = 0;
    int failed = 0;
    int written = WriteUNVParts(base, visiblePartsOnly, overwrite, outputs, visible, failed);
    // Negative means the export never started; the reason is already reported, so only the status
    // is passed on.
    if (written < 0)
        return kStatusError;
    // Parts whose file could not be put in place move from written to failed. With 3 written and 1
    // lost, 2 remain and the command succeeds; with all 3 lost, written is 0 and failed is 3,
    // which is an error.
    const int lost = outputs.CommitAll(*this);
    written -= lost;
    failed += lost;
    // Every part failing is a failed export, not a success with nothing in
    // it: the caller (and a command file stopping on errors) must see it.
    if (written == 0 && failed > 0)
        return kStatusError;
    LogCommandFormatted("\"%s\", %s, %s", ~base, OnOff(visiblePartsOnly), OnOff(overwrite));
    return PrintPartsWritten(*this, written, visible);
}

int NGCMExport::AppendUNVResults(const XJString& base, bool visiblePartsOnly, bool ownGeometry,
                                 UNVOutputs& outputs, int& failed)
{
    using namespace ng_transvalor_unv_commands;
    // Appends the current results of each part behind the geometry in its temporary. With
    // ownGeometry the outputs must already hold what WriteUNVParts wrote in this command; without
    // it, the file on disk is copied and extended. Returns -1 when it could not start, else the
    // number of parts appended, and adds to failed.
    XJView* view = NGGetActiveView();
    XJFrame* frame = nullptr;
    XJDatabaseMetaData* metaData = nullptr;
    if (!view)
        return ReportError("No view is active"), -1;
    AnimationHold hold(view);
    if (CheckUNVPreconditions(view, frame, metaData))
        return -1;

    int appended = 0;
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        const XJPart* part = frame->GetPart(i);
        if (!part || (visiblePartsOnly && !IsVisible(*part)))
            continue;
        // The number must be formed as in WriteUNVParts, i + 1 over all frame positions, or an
        // unlisted part would get another file name and its geometry would not be found.
        const XJString name = PartName(metaData, *part, i + 1);
        const XJString fileName = NGTransvalorUNVWriter::PartFileName(base, name);
        PartToWrite what;
        if (!GetPartToWrite(*this, *part, name, base, what))
        {
            ++failed;
            continue;
        }
        const XJDataFEMElements* elements = what.elements;
        // The geometry written by this command already, else the file on
        // disk, copied: a failed append leaves it as it was.
        XJOutputFile* out = outputs.Find(fileName);
        // A part whose geometry failed in this run keeps its old file whole.
        if (!out && ownGeometry)
            continue;
        // Reached without an output only when results are exported on their own, since the
        // combined command has skipped such parts above.
        if (!out)
        {
            if (!XJFileCheckAccess(fileName, 3))
            {
                // Asked first: an open database's file is refused, not
                // reported missing.
                const XJString refusal = XJOutputRefusal(fileName);
                if (!refusal.IsBlank())
                    ReportError("%s", ~refusal);
                else
                    ReportError("File (%s) don't exist. Unable to append result.", ~fileName);
                ++failed;
                continue;
            }
            // Begun before the copy, because the copy's target is the output's temporary name.
            out = outputs.Begin(*this, fileName);
            if (!out)
            {
                ++failed;
                continue;
            }
            std::error_code copyFailed;
            // The writer below opens the temporary for appending, so without this copy the new
            // file would hold the results and lose the geometry. Passing an error code makes a
            // failure come back in copyFailed instead of as an exception, and overwrite_existing
            // lets the copy replace a file already standing under the temporary name.
            std::filesystem::copy_file(
                std::filesystem::path(~fileName), std::filesystem::path(~out->GetTempName()),
                std::filesystem::copy_options::overwrite_existing, copyFailed);
            if (copyFailed)
            {
                ReportError("Unable to open UNV export file (%s)", ~fileName);
                outputs.Drop(out);
                ++failed;
                continue;
            }
        }
        const auto appendResults = [&](NGTransvalorUNVWriter& writer)
        {
            // A part without a scalar result goes straight on to its vectors. A result whose value
            // array is missing still reaches the writer, as null with a count of 0.
            if (const XJPartScalarResult* scalar = part->GetScalarResult())
            {
                const XJResultMapping mapping = scalar->GetMapping();
                const XJDataPartScalarResult* values = scalar->GetDataPartResult();
                const XJFloatArray* array = values ? values->GetValues() : nullptr;
                // Universal-file dataset 55 holds data at nodes and 56 data at elements. Any other
                // mapping gives 0, and the scalar is left out without an error.
                const int dataset = mapping == XJ_RM_PER_NODE      ? 55
                                    : mapping == XJ_RM_PER_ELEMENT ? 56
                                                                   : 0;
                if (dataset)
                {
                    const XJString plain =
                        PlainResultName(metaData, scalar->GetResultID().resultID, false);
                    writer.WriteScalarDataset(
                        dataset, plain, NGTransvalorUNVWriter::SpecificDataType(plain),
                        array ? array->GetData() : nullptr, array ? array->GetNumItems() : 0);
                }
            }
            // The type of the first element stands for the whole part when deciding whether
            // per-element vectors can be written; a part without elements passes -1. Only the
            // return value of MapElementType is used, the two output arguments are just required
            // by the call.
            const int firstType = elements->GetNumElements() > 0 ? elements->GetElementType(0) : -1;
            int descriptor = 0;
            int unvNodes = 0;
            const bool perElementVectors =
                NGTransvalorUNVWriter::MapElementType(firstType, descriptor, unvNodes);
            for (int v = 0; v < part->GetNumVectorResults(); ++v)
            {
                const XJPartVectorResult* vector = part->GetVectorResult(v);
                if (!vector)
                    continue;
                const XJResultMapping mapping = vector->GetMapping();
                const XJDataPartVectorResult* values = vector->GetDataPartResult();
                const XJVectorArray* array = values ? values->GetVectors() : nullptr;
                const int have = array ? array->GetNumItems() : 0;
                int dataset = 0;
                // Per-node vectors are all passed on; only the per-element case below limits the
                // count.
                int count = have;
                if (mapping == XJ_RM_PER_NODE)
                    dataset = 55;
                else if (mapping == XJ_RM_PER_ELEMENT && perElementVectors)
                {
                    dataset = 56;
                    // One vector per element, as far as the array holds them.
                    count = std::min(have, elements->GetNumElements());
                }
                // Other mappings, and per-element vectors on an element type the writer cannot
                // map, are skipped before a dataset is opened for them.
                if (!dataset)
                    continue;
                // The first usable vector result opens the dataset and gives it its name and data
                // type. Later ones find it open and add their vectors to the same dataset.
                if (!writer.IsVectorDatasetOpen())
                {
                    const XJString plain =
                        PlainResultName(metaData, vector->GetResultID().resultID, true);
                    writer.BeginVectorDataset(dataset, plain,
                                              NGTransvalorUNVWriter::SpecificDataType(plain));
                }
                writer.AddVectors(array ? array->GetData() : nullptr, count, dataset == 56);
            }
            // Closes the dataset after the last vector result, since any of them may have been
            // skipped. The call is also made when none was opened.
            writer.EndVectorDataset();
        };
        if (!WriteUNVFile(out->GetTempName(), XJ_FILE_APPEND | XJ_FILE_TEXT, appendResults))
        {
            ReportError("Unable to open UNV export file (%s)", ~fileName);
            // In the combined command this output holds the geometry too, so the whole part is
            // left out of the commit and its old file stays.
            outputs.Drop(out);
            ++failed;
            continue;
        }
        // Counts parts, not results: a part that has neither scalar nor vector results is counted
        // as well.
        ++appended;
    }
    view->RequestRedraw(false);
    return appended;
}

unsigned int NGCMExport::Resultstransvalorunv(const XJString& base, bool visiblePartsOnly)
{
    using namespace ng_transvalor_unv_commands;
    NGCommandScope scope(this, kNGCmdExportResultstransvalorunv);
    if (!RequireProject())
        return kStatusNotStarted;
    UNVOutputs outputs;
    int failed = 0;
    // Passing false makes the files on disk the starting point, so each part must have been
    // exported before.
    int appended = AppendUNVResults(base, visiblePartsOnly, false, outputs, failed);
    if (appended < 0)
        return kStatusError;
    const int lost = outputs.CommitAll(*this);
    // As with the geometry, a file that cannot be put in place no longer counts as done, and the
    // command fails only when nothing succeeded and something failed.
    appended -= lost;
    failed += lost;
    if (appended == 0 && failed > 0)
        return kStatusError;
    LogCommandFormatted("\"%s\", %s", ~base, OnOff(visiblePartsOnly));
    return PrintInfo("Result(s) exported");
}

unsigned int NGCMExport::Transvalorunv(const XJString& base, bool visiblePartsOnly, bool overwrite)
{
    using namespace ng_transvalor_unv_commands;
    NGCommandScope scope(this, kNGCmdExportTransvalorunv);
    if (!RequireProject())
        return kStatusNotStarted;
    // The geometry and the results go into the same temporaries: a file is
    // replaced only with both in it, and a failure leaves the old one.
    UNVOutputs outputs;
    int visible = 0;
    int failed = 0;
    const int parts = WriteUNVParts(base, visiblePartsOnly, overwrite, outputs, visible, failed);
    // No part written and none failed is not an error: with every part hidden and only visible
    // ones wanted, the command runs on and reports 0 of 0.
    if (parts < 0 || (parts == 0 && failed > 0))
        return ReportError("UNV Export failed: no part file was written");
    // Reset so that the next test sees append failures only. A part that already failed in the
    // geometry step is skipped there without being counted again.
    failed = 0;
    const int results = AppendUNVResults(base, visiblePartsOnly, true, outputs, failed);
    if (results < 0 || (results == 0 && failed > 0))
        return ReportError("UNV Export failed: the results were not appended");
    // The only commit of the command, made after both steps; the error returns above leave before
    // it, so they put no file in place.
    const int lost = outputs.CommitAll(*this);
    // The test for lost > 0 is needed because parts may be 0, and then lost >= parts would hold
    // although nothing went wrong.
    if (lost > 0 && lost >= parts)
        return ReportError("UNV Export failed: no part file was written");
    PrintPartsWritten(*this, parts - lost, visible);
    PrintInfo("Result(s) exported");
    LogCommandFormatted("\"%s\", %s, %s", ~base, OnOff(visiblePartsOnly), OnOff(overwrite));
    return PrintInfo("UNV Export done!");
}
