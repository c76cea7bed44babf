/*
 * Turns the output of the inherited MARC post file parser into the records of the reader
 * interface. Init opens the file and has the parser index its increments; GetMetaData then
 * announces geometry, sets, part names, results and states, and the remaining calls read the data
 * for the ids announced there. Increment 0 supplies the model header and its sets, while
 * increments from 1 on are the states, with the increment index as state id. Model and dies travel
 * as separate records, model first. Buffers allocated by the parser change owner on the way into
 * those records, so the order of adding and releasing matters.
 */
#include "NGMARCReader.h"

#include "NGMARCReaderVdm.h"
#include "NGMARCSwitches.h"
#include "XJFortranFile.h"

#include "XJOError.h"
#include "XJOInfoHandler.h"

#include <memory>
#include <new>

namespace ng_marc_reader
{
XJString MarcWhere(const char* method, int line) { return XJMakeErrorLocation("NGMARCReader", method, line); }

// Appends to an owning record list; the record is freed when that fails.
template <class List, class T> bool MarcAppend(List& list, T* item)
{
    // Lets callers pass the result of a nothrow new without testing it. After success the list
    // owns the item, but the caller's pointer stays usable for filling in the fields.
    if (!item)
        return false;
    if (list.Add(item) < 0)
    {
        delete item;
        return false;
    }
    return true;
}
} // namespace ng_marc_reader


NGMARCReader::NGMARCReader()
{
    // The switches are copied at construction, so changing them later does not affect a reader
    // that already exists.
    m_bElementSetParts = NGGetMARCSwitches().elementSetParts;
    m_bPrioritizeFirstElementSet = NGGetMARCSwitches().firstElementSetPriority;
}

NGMARCReader::~NGMARCReader() { XJMARCFileDataReader::Close(); }

XJFEMReader* NGMARCReader::CreateInstance()
{
    // Here the switch selects this class, and its absence the NGMARCReaderVdm reader.
    if (NGGetMARCSwitches().useLegacyReader)
        return new (std::nothrow) NGMARCReader();
    return new (std::nothrow) NGMARCReaderVdm();
}

bool NGMARCReader::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    if (fileNames.GetNumItems() < 1)
        return false;
    XJString name = fileNames[0];
    const int dot = name.Find(".", -1, false);
    if (dot >= 0)
    {
        // The dot is part of the extension: for job.T16 the dot is at 3 and the length 7, so the
        // last 4 characters give ".T16", in lower case ".t16".
        XJString extension = name.Right(name.GetLength() - dot);
        extension.MakeLower();
        // A matching extension is accepted without opening the file, so a true answer does not
        // mean that the file exists or can be read.
        if (extension == ".t16" || extension == ".t19")
            return true;
    }
    std::unique_ptr<XJFortranFile> file(new (std::nothrow) XJFortranFile(name));
    if (!file || !file->Open())
        return false;
    // A probe of its own, so that an open database's parser stays untouched.
    struct Probe : XJMARCFileDataReader
    {
        // Both progress hooks do nothing, since the probe runs without a progress display.
        void BeginProgress(XJProgress*, const char*) override {}
        void UpdateProgress(XJProgress*, int, const char*) override {}
    } probe;
    // The probe takes over the file here and lets go of it in Close.
    probe.SetFile(file.release());
    // Asks for more than Init does, which is content with layout 1: a file without block marks is
    // recognised by its extension alone. The flag is read before Close so that the answer does not
    // depend on what Close resets.
    const bool known = probe.DetectFileLayout() == 1 && probe.m_bBlockMarked;
    probe.Close();
    return known;
}

bool NGMARCReader::GetReaderInfo(XJFEMReaderInfo* info)
{
    if (!info)
        return false;
    *info = XJFEMReaderInfo();
    info->m_sName = "MARC";
    info->m_sShortName = "marc";
    info->m_sDescription = "MARC Post File";
    info->m_sFileFilter = "*.t16;*.t19";
    info->m_iNumber1 = 0;
    info->m_iNumber2 = 9;
    return true;
}

bool NGMARCReader::Init(const XJStringArray& fileNames, XJProgress* progress)
{
    // Comes before any check, so even a call with an empty list leaves no earlier database open.
    Close();
    if (fileNames.GetNumItems() < 1)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::Init", __LINE__), kErrFileOpen);
    XJFortranFile* file = new (std::nothrow) XJFortranFile(fileNames[0]);
    if (!file)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::Init", __LINE__),
                        kErrAllocationFailed);
    // The parser holds the file from here on, which is why the error returns below do not delete
    // it.
    SetFile(file);
    if (!file->Open())
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::Init", __LINE__), kErrFileOpen);
    // The layout has to be known before Open reads the increments.
    if (DetectFileLayout() != 1)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::Init", __LINE__), kErrFileRead);
    XJString message;
    if (Open(&message, progress) == 1)
    {
        // A truncated file still opens with what is complete: a cut inside increment 5 reports 4
        // complete increments. The message is for information and does not change the result.
        if (m_iCutIncrement > 0)
            PostInfoMessage(XJString::Format(
                "The MARC post file \"%s\" was cut short inside increment %d; complete increments opened: %d",
                ~fileNames[0], m_iCutIncrement, m_iCutIncrement - 1));
        return true;
    }
    // The text of the failure is in a local string, so it outlives the closing of the parser.
    Close();
    return SetErrorText(ng_marc_reader::MarcWhere("NGMARCReader::Init", __LINE__), kErrFileRead,
                        message);
}

bool NGMARCReader::Close()
{
    XJMARCFileDataReader::Close();
    return true;
}

void NGMARCReader::BeginProgress(XJProgress* progress, const char* text)
{
    // Progress is optional; Init passes on whatever it was given, null included.
    if (!progress)
        return;
    XJProgress::PushRange(progress, 0, 100);
    XJProgress::MessageText(progress, text);
}

// Percentages of 100 or more are shown as 99, others as they are: 57 stays 57.
void NGMARCReader::UpdateProgress(XJProgress* progress, int percent, const char*)
{
    if (!progress)
        return;
    // A finished scan still has the rest of the opening ahead.
    XJProgress::SetPercent(progress, percent >= 100 ? 99 : percent);
}

bool NGMARCReader::GetGeometryInfo(XJFRMetaData* metaData)
{
    XJFRGeometryInfo* model = new (std::nothrow) XJFRGeometryInfo;
    if (!ng_marc_reader::MarcAppend(metaData->m_apGeometryInfo, model))
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetGeometryInfo", __LINE__),
                        kErrAllocationFailed);
    // Geometry id 1 is the single model of the file; sets, states and set items refer to it by
    // this number.
    model->m_iID = 1;
    // 0 is the index of the "Element set parts" property that GetElementPropertyInfo announces, so
    // the groups are split by it; -1 leaves them whole.
    const int split = m_bElementSetParts ? 0 : -1;
    XJFRGroupInfo* group = new (std::nothrow) XJFRGroupInfo;
    if (!ng_marc_reader::MarcAppend(model->m_apGroupInfo, group))
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetGeometryInfo", __LINE__),
                        kErrAllocationFailed);
    group->m_iID = 1;
    group->m_sName = "Model";
    group->m_iGroupByIndex = split;
    // The dies form a second group only if the file has any, in the same order as the node and
    // element records: model first, then dies.
    if (m_iDieCount > 0)
    {
        XJFRGroupInfo* dies = new (std::nothrow) XJFRGroupInfo;
        if (!ng_marc_reader::MarcAppend(model->m_apGroupInfo, dies))
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetGeometryInfo", __LINE__),
                            kErrAllocationFailed);
        dies->m_iID = 2;
        dies->m_sName = "Dies";
        dies->m_iGroupByIndex = split;
    }
    return true;
}

bool NGMARCReader::GetSetInfo(XJFRMetaData* metaData)
{
    if (GetNumIncrements() < 1)
        return true;
    // Sets are taken from the model header alone, and GetSet checks its id against the same list.
    const XJMARCSetList& sets = GetIncrement(0).m_sets;
    for (int i = 0; i < sets.GetCount(); ++i)
    {
        XJFRSetInfo* info = new (std::nothrow) XJFRSetInfo;
        if (!ng_marc_reader::MarcAppend(metaData->m_apSetInfo, info))
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetSetInfo", __LINE__),
                            kErrAllocationFailed);
        const XJMARCSet* set = sets.Get(i);
        info->m_iID = set->m_iId;
        info->m_sName = set->m_sName;
        // Id and key must be the same as those GetSet writes into each item.
        info->m_iGeometryID = 1;
        info->m_iGeometryKey = 1;
        info->m_iType = 4;
        info->m_iNumItems = set->m_iNumItems;
    }
    return true;
}

bool NGMARCReader::GetElementPropertyInfo(XJFRMetaData* metaData)
{
    XJFRElementPropertyInfo* property = new (std::nothrow) XJFRElementPropertyInfo;
    if (!ng_marc_reader::MarcAppend(metaData->m_apElementPropertyInfo, property))
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetElementPropertyInfo", __LINE__),
                        kErrAllocationFailed);
    property->m_iIndex = 0;
    property->m_sName = "Element set parts";
    // Part values run through the element sets first and then the dies: with a first die part of 3
    // and 2 dies there are values 0 to 4, of which 3 and 4 are dies.
    const int last = m_iFirstDiePart + m_iDieCount;
    for (int i = 0; i < last; ++i)
    {
        XJFRElementPropertyName* value = new (std::nothrow) XJFRElementPropertyName;
        if (!ng_marc_reader::MarcAppend(property->m_apNames, value))
            return SetError(
                ng_marc_reader::MarcWhere("NGMARCReader::GetElementPropertyInfo", __LINE__),
                kErrAllocationFailed);
        // This is the number MakeElements stores for each element, so the names are matched by
        // value. A generated name counts over all parts, not over the dies: value 4 without a name
        // becomes "Die 5".
        value->m_iID = i;
        // Dies past the names the file gave are numbered.
        if ((i < m_iFirstDiePart || m_bBlockMarked) && i < m_partNames.GetNumItems())
            value->m_sName = m_partNames[i];
        else
            value->m_sName = XJString::Format("Die %d", i + 1);
    }
    return true;
}

bool NGMARCReader::GetResultInfo(XJFRMetaData* metaData)
{
    // Numbers the nameless results so that they can be told apart in a list: "UNKNOWN 1", "UNKNOWN
    // 2" and so on.
    int unknown = 0;
    for (int i = 0; i < m_resultList.GetCount(); ++i)
    {
        const XJMARCResultVariable& v = m_resultList.Get(i);
        // Variables of another kind or location are left out of the list without an error.
        if ((v.m_iKind != 1 && v.m_iKind != 2) || (v.m_iLocation != 1 && v.m_iLocation != 2))
            continue;
        XJFRResultInfo* info = new (std::nothrow) XJFRResultInfo;
        if (!ng_marc_reader::MarcAppend(metaData->m_apResultInfo, info))
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResultInfo", __LINE__),
                            kErrAllocationFailed);
        // The id comes back in a request, where GetResults and GetDisplacements look the variable
        // up by it.
        info->m_iID = v.m_iId;
        info->m_sName = v.GetName(m_bBlockMarked);
        if (info->m_sName == "UNKNOWN")
            info->m_sName = XJString::Format("UNKNOWN %d", ++unknown);
        info->m_iMapping = v.m_iLocation == 2 ? 2 : 1;
        // The component counts must match what GetResults delivers: one value per item for kind 1,
        // three for kind 2. Vectors with post code 1 get a result kind of their own, and
        // GetResults treats their die values differently too.
        if (v.m_iKind == 1)
            info->m_iKind = 1, info->m_iNumComponents = 1;
        else
            info->m_iKind = v.m_iPostCode == 1 ? 3 : 2, info->m_iNumComponents = 3;
    }
    return true;
}

bool NGMARCReader::GetResultCaseInfo(XJFRMetaData* metaData)
{
    int geometry = 1;
    // Starts at 1 because increment 0 is the model header; a file with nothing else has no states
    // and still succeeds.
    for (int i = 1; i < GetNumIncrements(); ++i)
    {
        const XJMARCIncrement& inc = GetIncrement(i);
        // The key is the latest increment that brought a new model, and later states keep it until
        // the next one. With five increments and a nonzero entry at increment 3, the keys are 1,
        // 1, 3, 3, 3. Without any new model all states share key 1, so the mesh counts as
        // unchanged.
        if (m_bAnyNewModel && (i == 1 || inc.m_header[33] != 0))
            geometry = i;
        XJFRStateInfo* state = new (std::nothrow) XJFRStateInfo;
        if (!ng_marc_reader::MarcAppend(metaData->m_apStateInfo, state))
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResultCaseInfo", __LINE__),
                            kErrAllocationFailed);
        // The increment index serves as state id and is passed unchanged to the parser's read
        // calls.
        state->m_iID = i;
        state->m_sName = XJString::Format("%s: %g", ~inc.GetStepTypeName(), double(inc.m_fStepValue));
        state->m_iReferenceType = -99;
        XJIntArray ids, keys;
        if (!ids.Add(1) || !keys.Add(geometry))
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResultCaseInfo", __LINE__),
                            kErrAllocationFailed);
        state->SetGeometries(&ids, &keys);
    }
    return true;
}

bool NGMARCReader::GetMetaData(XJFRMetaData* metaData, XJProgress*)
{
    // The builders append to the lists of this object, so it should arrive empty; a second call on
    // the same object would add every record again.
    if (!metaData)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetMetaData", __LINE__),
                        kErrIllegalParameters);
    metaData->m_iAnalysisType = 4;
    metaData->m_sAnalysisTitle = m_sTitle;
    metaData->m_sAnalysisDescription = "";
    // Each builder raises its own error; the first failure is the answer.
    return GetGeometryInfo(metaData) && GetSetInfo(metaData) && GetElementPropertyInfo(metaData) &&
           GetResultInfo(metaData) && GetResultCaseInfo(metaData);
}

bool NGMARCReader::GetNodes(int state, XJFRGeometry* geometry)
{
    // On success the parser leaves up to four arrays to this method, which must hand each to a
    // record or delete it.
    float *xyz = nullptr, *dieXyz = nullptr;
    int *ids = nullptr, *dieIds = nullptr, n = 0, dn = 0;
    if (ReadNodes(state, xyz, ids, n, dieXyz, dieIds, dn) != 1)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetNodes", __LINE__), kErrNoData);
    std::unique_ptr<XJFRNodes> model(new (std::nothrow) XJFRNodes);
    std::unique_ptr<XJFRNodes> dies(dn > 0 ? new (std::nothrow) XJFRNodes : nullptr);
    if (!model || (dn > 0 && !dies))
    {
        // No record owns the arrays yet, so all four are freed by hand; deleting a null pointer
        // does nothing.
        delete[] xyz, delete[] ids, delete[] dieXyz, delete[] dieIds;
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetNodes", __LINE__),
                        kErrAllocationFailed);
    }
    model->m_iNumNodes = n;
    model->SetCoordinates(xyz);
    model->SetIDs(ids);
    // Without a die record its arrays have no owner and are deleted in the other branch, which
    // covers arrays delivered with a count of 0.
    if (dies)
    {
        dies->m_iNumNodes = dn;
        dies->SetCoordinates(dieXyz);
        dies->SetIDs(dieIds);
    }
    else
        delete[] dieXyz, delete[] dieIds;
    // Added first and released afterwards: if the list cannot grow, the unique_ptr still owns the
    // record and frees it with its arrays.
    if (geometry->m_apNodes.Add(model.get()) < 0)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetNodes", __LINE__),
                        kErrAllocationFailed);
    model.release();
    if (dies)
    {
        // The dies become the second node record; GetElements relies on this when it passes record
        // index 1 for their elements.
        if (geometry->m_apNodes.Add(dies.get()) < 0)
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetNodes", __LINE__),
                            kErrAllocationFailed);
        dies.release();
    }
    return true;
}

namespace ng_marc_reader
{
// An element record that takes over the chunk's buffers.
XJFRElements* MakeElements(XJMARCMeshChunk& chunk, int nodeRecord)
{
    std::unique_ptr<XJFRElements> e(new (std::nothrow) XJFRElements);
    std::unique_ptr<XJIntArray> parts(new (std::nothrow) XJIntArray);
    // Everything that can fail comes before the Take calls, so on a null return the chunk still
    // owns its buffers.
    if (!e || !parts || !parts->SetSize(chunk.m_iNumElements, -1, true))
        return nullptr;
    for (int i = 0; i < chunk.m_iNumElements; ++i)
        (*parts)[i] = chunk.m_setIndex[static_cast<size_t>(i)];
    // Names the node record these elements refer to: 0 for the model, 1 for the dies, in the order
    // GetNodes added them.
    e->m_iNodeRecordIndex = nodeRecord;
    // Tells the consumer that the connectivity lists node ids, not positions in the node arrays.
    e->m_bConnectivityIDs = true;
    e->m_iNumElements = chunk.m_iNumElements;
    e->m_iConnectivityLength = chunk.m_iConnectivityLength;
    // Each Take call moves a buffer from the chunk to the record, so the chunk must not be used
    // for these data afterwards.
    e->SetTypes(chunk.TakeTypes());
    e->SetIDs(chunk.TakeIds());
    e->SetElementStarts(chunk.TakeStarts());
    e->SetConnectivity(chunk.TakeConnectivity());
    e->m_iNumUserProperties = 1;
    // Property 0 is "Element set parts"; the array gives the part value of each element.
    e->SetUserPropertyArray(0, parts.release());
    return e.release();
}
} // namespace ng_marc_reader

bool NGMARCReader::GetElements(int state, XJFRGeometry* geometry)
{
    XJMARCMeshChunk model, dies;
    // A state without model elements is an error, while one without dies is normal.
    if (ReadElements(state, model, dies) != 1 || model.m_iNumElements < 1)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetElements", __LINE__),
                        kErrNoData);
    std::unique_ptr<XJFRElements> a(ng_marc_reader::MakeElements(model, 0));
    std::unique_ptr<XJFRElements> b(dies.m_iNumElements > 0 ? ng_marc_reader::MakeElements(dies, 1) : nullptr);
    // A null die record is a failure only when there were die elements to convert.
    if (!a || (dies.m_iNumElements > 0 && !b))
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetElements", __LINE__),
                        kErrAllocationFailed);
    if (geometry->m_apElements.Add(a.get()) < 0)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetElements", __LINE__),
                        kErrAllocationFailed);
    a.release();
    if (b)
    {
        if (geometry->m_apElements.Add(b.get()) < 0)
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetElements", __LINE__),
                            kErrAllocationFailed);
        b.release();
    }
    return true;
}

bool NGMARCReader::GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry, XJProgress*)
{
    if (!geometry)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetNodes", __LINE__),
                        kErrIllegalParameters);
    // Nodes go first because the element records point to them by index. Both are read by state
    // id; if the elements fail, the nodes already added stay in the geometry.
    return GetNodes(request.m_iStateID, geometry) && GetElements(request.m_iStateID, geometry);
}

namespace ng_marc_reader
{
bool AddBlock(XJFRResults* results, float* values, int count, int components)
{
    // Takes ownership at once, so the values are freed on every failure path and the caller must
    // not delete them after the call.
    std::unique_ptr<float[]> owned(values);
    std::unique_ptr<XJFRResultBlock> block(new (std::nothrow) XJFRResultBlock);
    if (!block)
        return false;
    block->m_iNumItems = count;
    block->m_iNumComponents = components;
    block->SetValues(owned.release());
    // The block is released only after the list has accepted it; until then a failure frees block
    // and values together.
    if (results->m_apBlocks.Add(block.get()) < 0)
        return false;
    block.release();
    return true;
}

bool AddDisplacement(XJFRDisplacements* out, float* values, int count)
{
    // Ownership works as in AddBlock. The block's absolute flag is not touched, so the vectors go
    // out with its default.
    std::unique_ptr<float[]> owned(values);
    std::unique_ptr<XJFRDisplacementBlock> block(new (std::nothrow) XJFRDisplacementBlock);
    if (!block)
        return false;
    block->m_iNumItems = count;
    block->SetVectors(owned.release());
    if (out->m_apBlocks.Add(block.get()) < 0)
        return false;
    block.release();
    return true;
}
} // namespace ng_marc_reader

bool NGMARCReader::GetResults(const XJFRResultRequest& request, XJFRResults* results, XJProgress*)
{
    if (!results)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResults", __LINE__),
                        kErrIllegalParameters);
    const XJMARCResultVariable* v = m_resultList.FindById(request.m_iResultID);
    if (!v)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResults", __LINE__),
                        kErrIllegalParameters);
    if (v->m_iKind == 1)
    {
        float* values = nullptr;
        int count = 0;
        if (ReadScalarResult(*v, request.m_iStateID, values, count) != 1)
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResults", __LINE__),
                            kErrNoData);
        // A variable without values in this state is no error: the call succeeds and adds no
        // block. The array is deleted here because AddBlock, which would have taken it over, is
        // not reached.
        if (!values || count < 1)
        {
            delete[] values;
            return true;
        }
        if (!ng_marc_reader::AddBlock(results, values, count, 1))
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResults", __LINE__),
                            kErrAllocationFailed);
        return true;
    }
    if (v->m_iKind == 2)
    {
        float *values = nullptr, *dieValues = nullptr;
        int count = 0, dieCount = 0;
        if (ReadNodalVector(*v, request.m_iStateID, values, count, &dieValues, &dieCount) != 1)
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResults", __LINE__),
                            kErrNoData);
        // Owned from here on, so the die values are freed whenever they are not passed on below.
        std::unique_ptr<float[]> dies(dieValues);
        if (values && count >= 1 && !ng_marc_reader::AddBlock(results, values, count, 3))
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResults", __LINE__),
                            kErrAllocationFailed);
        // Die values form a second block behind the model's. For post code 1 they are left out
        // here, whereas GetDisplacements delivers them.
        if (dies && dieCount >= 1 && v->m_iPostCode != 1 &&
            !ng_marc_reader::AddBlock(results, dies.release(), dieCount, 3))
            return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetResults", __LINE__),
                            kErrAllocationFailed);
        return true;
    }
    // Kinds other than 1 and 2 succeed without data; GetResultInfo does not list them either.
    return true;
}

bool NGMARCReader::GetDisplacements(const XJFRResultRequest& request, XJFRDisplacements* displacements,
                                    XJProgress*)
{
    if (!displacements)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetDisplacements", __LINE__),
                        kErrIllegalParameters);
    const XJMARCResultVariable* v = m_resultList.FindById(request.m_iResultID);
    if (!v)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetDisplacements", __LINE__),
                        kErrIllegalParameters);
    float *values = nullptr, *dieValues = nullptr;
    int count = 0, dieCount = 0;
    if (ReadNodalVector(*v, request.m_iStateID, values, count, &dieValues, &dieCount) != 1)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetDisplacements", __LINE__),
                        kErrNoData);
    // Guards the die values if adding the model's vectors fails first.
    std::unique_ptr<float[]> dies(dieValues);
    if (values && count >= 1 && !ng_marc_reader::AddDisplacement(displacements, values, count))
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetDisplacements", __LINE__),
                        kErrAllocationFailed);
    // Model and die vectors are separate blocks in the same order as the node records, so each
    // block lines up with its own nodes.
    if (dies && dieCount >= 1 && !ng_marc_reader::AddDisplacement(displacements, dies.release(), dieCount))
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetDisplacements", __LINE__),
                        kErrAllocationFailed);
    return true;
}

bool NGMARCReader::GetSet(int setID, XJFRSet* set, XJProgress*)
{
    // A file of the model header alone lists that header's sets, and they
    // read: no opened file has no sets.
    if (GetNumIncrements() < 1)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetSet", __LINE__),
                        kErrFEMInterface);
    // A negative index means that the header has no set with this id; a missing output object is
    // reported the same way.
    if (!set || GetIncrement(0).m_sets.FindById(setID) < 0)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetSet", __LINE__),
                        kErrIllegalParameters);
    std::vector<int> items;
    if (ReadSet(setID, items) != 1)
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetSet", __LINE__), kErrFileRead);
    // A set without members is valid and comes back empty, not as an error.
    if (items.empty())
    {
        set->Allocate(0);
        return true;
    }
    if (!set->Allocate(static_cast<int>(items.size())))
        return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetSet", __LINE__),
                        kErrAllocationFailed);
    for (int i = 0; i < set->GetNumItems(); ++i)
    {
        XJFRSetItem& item = set->GetItem(i);
        item.m_iGeometryID = 1;
        item.m_iGeometryKey = 1;
        item.m_iGroupIndex = 0;
        // The value is an id taken from the file, not a position; m_bIDs below says so for the
        // whole set, and the two belong together.
        item.m_iValue = items[static_cast<size_t>(i)];
        item.m_uSubIndex = 255;
    }
    set->m_bIDs = true;
    return true;
}

// Visibility, transformations and queries are refused with the same error, and the output objects
// are left untouched.
bool NGMARCReader::GetVisibility(const XJFRResultRequest&, XJFRVisibility*, XJProgress*)
{
    return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetVisibility", __LINE__),
                    kErrNotImplemented);
}

bool NGMARCReader::GetTransformations(const XJFRResultRequest&, XJMatrix4Array*, XJProgress*)
{
    return SetError(ng_marc_reader::MarcWhere("NGMARCReader::GetTransformations", __LINE__),
                    kErrNotImplemented);
}

bool NGMARCReader::QueryResult(const XJFRQueryRequest&, XJFRDataValueCollection*, XJProgress*)
{
    return SetError(ng_marc_reader::MarcWhere("NGMARCReader::QueryResult", __LINE__),
                    kErrNotImplemented);
}
