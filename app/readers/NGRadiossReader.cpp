/*
 * Serves Radioss animation files to the engine by turning the parser's arrays into the engine's
 * structures. Init opens one file and the parser finds the family of states around it. GetMetaData
 * then lists the states and results whose IDs come back in later requests. The parser is the
 * shared state: before a successful Init and after Close it is absent, and the data methods then
 * fail. Blocks are built under a smart pointer and released once a list has accepted them. A mesh
 * that changes within the family affects Init, GetResults and GetDisplacements.
 */
#include "NGRadiossReader.h"
#include "NGFamilyNames.h"

#include "XJRadiossParser.h"

#include "XJOError.h"

#include <new>
#include <string>

namespace ng_radioss_reader
{
XJString Where(const char* method, int line)
{
    return XJMakeErrorLocation("NGRadiossReader", method, line);
}

// The state where the family's mesh changes, as a user finds it: its
// title and its file.
XJString ChangeAt(const XJRadiossParser& parser, int c)
{
    // The state number also indexes the file names, so c must be a valid state. "/run/modA003" is
    // shortened to "modA003", and a name without a slash is used whole.
    const XJString& file = parser.GetFileNames()[c];
    const int slash = file.Find('/', -1, false);
    return XJString::Format("state \"%s\" (file %s)", ~parser.GetStateTitle(c),
                            ~(slash >= 0 ? file.Mid(slash + 1) : file));
}
} // namespace ng_radioss_reader

using ng_radioss_reader::ChangeAt;
using ng_radioss_reader::Where;

NGRadiossReader::NGRadiossReader() = default;

NGRadiossReader::~NGRadiossReader() = default;

XJFEMReader* NGRadiossReader::CreateInstance()
{
    return new (std::nothrow) NGRadiossReader();
}

// Works without an open parser, so it can be asked before Init.
bool NGRadiossReader::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    return XJRadiossParser::AreAnimationFiles(fileNames);
}

// The whole structure is reset first so that nothing from an earlier use remains. The filter
// admits any name, which leaves recognition to the check of the files themselves.
bool NGRadiossReader::GetReaderInfo(XJFEMReaderInfo* info)
{
    if (!info)
        return false;
    *info = XJFEMReaderInfo();
    info->m_sName = "Radioss";
    info->m_sShortName = "rad";
    info->m_sDescription = "Radioss ModAnim File";
    info->m_sFileFilter = "*.*";
    info->m_iNumber1 = 1;
    info->m_iNumber2 = 0;
    return true;
}

// Opens the first name alone; further names are not looked at, since the parser gathers the family
// itself. A parser left from an earlier Init is used again.
bool NGRadiossReader::Init(const XJStringArray& fileNames, XJProgress*)
{
    if (fileNames.GetNumItems() < 1)
        return SetError(Where("NGRadiossReader::Init", __LINE__), kErrIllegalParameters);
    if (!m_pParser)
    {
        m_pParser.reset(new (std::nothrow) XJRadiossParser);
        if (!m_pParser)
            return SetError(Where("NGRadiossReader::Init", __LINE__), kErrAllocationFailed);
    }
    // A family whose opened member has no readable header is no database.
    if (!m_pParser->Open(fileNames[0]))
    {
        // Must be worked out before the reset, because it asks the parser for its states. The
        // reset then makes later calls fail cleanly instead of reading a half-opened family.
        const bool opened =
            m_pParser->GetNumStates() > 0 && XJRadiossParser::IsAnimationFile(fileNames[0]);
        m_pParser.reset();
        return SetError(Where("NGRadiossReader::Init", __LINE__), opened ? 1105 : 1104);
    }
    // The model has one geometry, the first state's: the states from a
    // change of mesh on are drawn on it, and the user hears of it.
    const int change = m_pParser->GetGeometryState(m_pParser->GetNumStates() - 1);
    // State 0 carries the model, so 0 means that the mesh is unchanged and nothing is posted. If
    // the last state answers 6, the message names state 6 and its file.
    if (change > 0)
        PostInfoMessage(XJString("The mesh changes at ") + ChangeAt(*m_pParser, change) +
                        ": it and the later states are shown on the first state's mesh");
    return true;
}

// Calling it twice does no harm, and Init can follow it, as it creates a new parser.
bool NGRadiossReader::Close()
{
    m_pParser.reset();
    return true;
}

// Appends the whole family, not just the file given to Init. The array is not cleared, so names
// already in it stay.
bool NGRadiossReader::GetReadFileNames(XJStringArray* fileNames) const
{
    if (!fileNames || !m_pParser)
        return false;
    const XJStringArray& family = m_pParser->GetFileNames();
    for (int i = 0; i < family.GetNumItems(); ++i)
        fileNames->Add(family[i]);
    return true;
}

// Tells whether a name belongs to the open family and comes after the number the parser reports.
// The suffix must begin with three digits, and what follows them is ignored. With number 12, the
// suffix "013" is accepted, while "012" and "13" are refused.
bool NGRadiossReader::IsFamilyMemberName(const XJString& fileName) const
{
    XJString stem;
    int number = 0;
    std::string suffix;
    if (!m_pParser || !m_pParser->GetNumberedStem(stem, number) ||
        !NGFamilySuffix(stem, fileName, suffix) || suffix.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (suffix[size_t(i)] < '0' || suffix[size_t(i)] > '9')
            return false;
    // Three checked digits are at most 999, so the conversion can neither throw nor overflow.
    return std::stoi(suffix.substr(0, 3)) > number;
}

// Describes one model with one group, the part names, the states and the results. Entries added
// before a failure stay in metaData, so a caller should not use it after false.
bool NGRadiossReader::GetMetaData(XJFRMetaData* metaData, XJProgress*)
{
    if (!m_pParser || !metaData)
        return SetError(Where("NGRadiossReader::GetMetaData", __LINE__), kErrIllegalParameters);
    XJRadiossParser& parser = *m_pParser;
    metaData->m_iAnalysisType = 1;
    metaData->m_sAnalysisTitle = "Radioss ModAnim";
    metaData->m_sAnalysisDescription = "Radioss ModAnim";
    metaData->m_sOccurrenceHeading = "Time";

    XJFRGeometryInfo* model = new (std::nothrow) XJFRGeometryInfo;
    XJFRGroupInfo* group = new (std::nothrow) XJFRGroupInfo;
    if (!model || !group)
    {
        delete model;
        delete group;
        return SetError(Where("NGRadiossReader::GetMetaData", __LINE__), kErrAllocationFailed);
    }
    model->m_iID = 1;
    model->m_sName = "Radioss ModAnim";
    group->m_iID = 1;
    group->m_sName = "One and only group";
    // The engine refuses a split by a property without values: a file that
    // lists no parts is one part.
    const int numParts = parser.GetNumParts(0);
    // The 0 is the index of the "Part ID" property set up below, and GetGeometry stores the part
    // of an element under the same index. The three places must agree.
    group->m_iGroupByIndex = numParts > 0 ? 0 : -1;
    if (model->m_apGroupInfo.Add(group) < 0)
    {
        delete group;
        delete model;
        return SetError(Where("NGRadiossReader::GetMetaData", __LINE__), kErrAllocationFailed);
    }
    // The group now belongs to the model, so on failure the model alone is deleted here.
    if (metaData->m_apGeometryInfo.Add(model) < 0)
    {
        delete model;
        return SetError(Where("NGRadiossReader::GetMetaData", __LINE__), kErrAllocationFailed);
    }

    XJStringArray names;
    XJIntArray indices;
    parser.GetPartNames(0, names, indices); // names not read stay empty
    XJFRElementPropertyInfo* property = new (std::nothrow) XJFRElementPropertyInfo;
    if (!property)
        return SetError(Where("NGRadiossReader::GetMetaData", __LINE__), kErrAllocationFailed);
    property->m_iIndex = 0;
    property->m_sName = "Part ID";
    // Value IDs run from 0 to numParts - 1 and must match the part numbers that GetGeometry stores
    // with the elements. A part beyond the names read gets an empty name, so it still exists as a
    // value.
    for (int i = 0; i < numParts; ++i)
    {
        XJFRElementPropertyName* value = new (std::nothrow) XJFRElementPropertyName;
        if (!value || property->m_apNames.Add(value) < 0)
        {
            // Deleting a null value is harmless, so one branch serves both a failed allocation and
            // a failed Add.
            delete value;
            delete property;
            return SetError(Where("NGRadiossReader::GetMetaData", __LINE__), kErrAllocationFailed);
        }
        value->m_iID = i;
        value->m_sName = i < names.GetNumItems() ? names[i] : XJString("");
    }
    if (metaData->m_apElementPropertyInfo.Add(property) < 0)
    {
        delete property;
        return SetError(Where("NGRadiossReader::GetMetaData", __LINE__), kErrAllocationFailed);
    }

    for (int i = 0; i < parser.GetNumStates(); ++i)
    {
        XJFRStateInfo* state = new (std::nothrow) XJFRStateInfo;
        if (!state || metaData->m_apStateInfo.Add(state) < 0)
        {
            delete state;
            return SetError(Where("NGRadiossReader::GetMetaData", __LINE__), kErrAllocationFailed);
        }
        // The ID is the parser's own state index. It returns as m_iStateID in requests and goes to
        // the parser unconverted, so renumbering here would break those calls.
        state->m_iID = i;
        state->m_sName = parser.GetStateTitle(i);
    }
    // A state whose list ended early offers what was read before.
    parser.ReadResultInfos(metaData->m_apResultInfo, -1);
    return true;
}

// Fills one node block and, when the state has elements, one element block. A state without nodes
// is an error, but one without elements gives nodes alone.
bool NGRadiossReader::GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry,
                                  XJProgress*)
{
    if (!m_pParser || !geometry)
        return SetError(Where("NGRadiossReader::GetGeometry", __LINE__), kErrIllegalParameters);
    XJRadiossParser& parser = *m_pParser;
    const int s = request.m_iStateID;
    const int n = parser.GetNumNodes(s);
    const int m = parser.GetNumElements(s);
    const int c = parser.GetConnectivitySize(s);
    if (n < 1)
        return SetError(Where("NGRadiossReader::GetGeometry", __LINE__), kErrNoData);

    std::unique_ptr<XJFRNodes> nodes(new (std::nothrow) XJFRNodes);
    if (!nodes || !nodes->Allocate(n, true))
        return SetError(Where("NGRadiossReader::GetGeometry", __LINE__), kErrAllocationFailed);
    const float* xyz = parser.GetNodeCoordinates(s);
    if (!xyz)
        return SetError(Where("NGRadiossReader::GetGeometry", __LINE__), kErrFEMInterface);
    const int* ids = parser.GetNodeIds(s);
    for (int i = 0; i < n; ++i)
    {
        // Without IDs in the file a node is known by its index, counted from 0.
        nodes->SetID(i, ids ? ids[i] : i);
        // Coordinates lie three floats to a node, so node 2 starts at float 6. The long long
        // factor keeps the offset from overflowing int in very large models.
        nodes->SetNode(i, xyz + 3LL * i);
    }

    std::unique_ptr<XJFRElements> elements;
    if (m > 0)
    {
        elements.reset(new (std::nothrow) XJFRElements);
        // A scratch array for the parser's part numbers, which are copied into the property values
        // below and freed on return.
        std::unique_ptr<int[]> parts(new (std::nothrow) int[size_t(m)]);
        if (!elements || !parts || !elements->Allocate(m, c, 1, true, true))
            return SetError(Where("NGRadiossReader::GetGeometry", __LINE__), kErrAllocationFailed);
        elements->m_iNodeRecordIndex = 0;
        elements->m_bConnectivityIDs = true;
        if (!parser.GetElements(s, elements->m_piConnectivity, elements->m_piIDs, parts.get(),
                                elements->m_piElementStarts, elements->m_piTypes))
            return SetError(Where("NGRadiossReader::GetGeometry", __LINE__), kErrFEMInterface);
        for (int i = 0; i < m; ++i)
            elements->SetUserPropertyValue(0, i, parts[size_t(i)]);
    }

    // The pointer is released after Add has succeeded; if Add fails, the smart pointer still frees
    // the block. If adding the elements fails later, the nodes stay in the geometry.
    if (geometry->m_apNodes.Add(nodes.get()) < 0)
        return SetError(Where("NGRadiossReader::GetGeometry", __LINE__), kErrAllocationFailed);
    nodes.release();
    if (elements)
    {
        if (geometry->m_apElements.Add(elements.get()) < 0)
            return SetError(Where("NGRadiossReader::GetGeometry", __LINE__), kErrAllocationFailed);
        elements.release();
    }
    return true;
}

// Fetches one result at one state and hands it over as a single block. Computed displacements are
// refused with an explanatory text from a mesh change on, while other results go through.
bool NGRadiossReader::GetResults(const XJFRResultRequest& request, XJFRResults* results,
                                 XJProgress*)
{
    if (!m_pParser || !results)
        return SetError(Where("NGRadiossReader::GetResults", __LINE__), kErrIllegalParameters);
    // From a change of mesh on, the coordinates no longer match the first
    // state's nodes, on which the model is drawn: no displacement from them.
    const int change = m_pParser->GetGeometryState(request.m_iStateID);
    if (change > 0 && m_pParser->IsComputedDisplacement(request.m_iResultID))
        return SetErrorText(Where("NGRadiossReader::GetResults", __LINE__), kErrFEMInterface,
                            XJString::Format("No computed Displacement at state \"%s\": the "
                                             "mesh changes at %s",
                                             ~m_pParser->GetStateTitle(request.m_iStateID),
                                             ~ChangeAt(*m_pParser, change)));
    int components = 0;
    int64_t count = 0;
    std::unique_ptr<float[]> values =
        m_pParser->GetResult(request.m_iResultID, request.m_iStateID, components, count);
    // Rejecting components below 1 here protects the division below, and the last test demands at
    // least one full item. A count of 300 floats with 3 components becomes 100 items.
    if (!values || components < 1 || count < components)
        return SetError(Where("NGRadiossReader::GetResults", __LINE__), kErrFEMInterface);
    std::unique_ptr<XJFRResultBlock> block(new (std::nothrow) XJFRResultBlock);
    if (!block)
        return SetError(Where("NGRadiossReader::GetResults", __LINE__), kErrAllocationFailed);
    // Items, not values: the engine reads items times components floats.
    block->m_iNumItems = int(count / components);
    block->m_iNumComponents = components;
    // The block takes the array over at this point, and the smart pointer no longer holds it.
    block->SetValues(values.release());
    if (results->m_apBlocks.Add(block.get()) < 0)
        return SetError(Where("NGRadiossReader::GetResults", __LINE__), kErrAllocationFailed);
    block.release();
    return true;
}

// Uses the displacement vector stored in the file when the state has one. Otherwise it subtracts
// the coordinates of the state that GetGeometryState names from those of this state.
bool NGRadiossReader::GetDisplacements(const XJFRResultRequest& request,
                                       XJFRDisplacements* displacements, XJProgress*)
{
    if (!m_pParser || !displacements)
        return SetError(Where("NGRadiossReader::GetDisplacements", __LINE__),
                        kErrIllegalParameters);
    XJRadiossParser& parser = *m_pParser;
    const int s = request.m_iStateID;
    std::unique_ptr<float[]> values;
    if (parser.HasDisplacementVector(s))
    {
        const int r = parser.FindDisplacementResult(s);
        // A missing displacement result returns false without setting an error, unlike a failure
        // to read one.
        if (r == -1)
            return false;
        values = parser.GetVector(r, s);
    }
    else
    {
        const int g = parser.GetGeometryState(s);
        if (g == -1)
            return false;
        // The reference comes from state g, not always from state 0, so the difference is taken
        // within one mesh. Its length is given in floats: 1000 nodes make 3000. Without reference
        // coordinates, values stays empty and the check below reports it.
        const float* reference = parser.GetNodeCoordinates(g);
        if (reference)
            values = parser.GetCoordinateDifference(reference, 3LL * parser.GetNumNodes(g), s);
    }
    if (!values)
        return SetError(Where("NGRadiossReader::GetDisplacements", __LINE__), kErrFEMInterface);
    std::unique_ptr<XJFRDisplacementBlock> block(new (std::nothrow) XJFRDisplacementBlock);
    if (!block)
        return SetError(Where("NGRadiossReader::GetDisplacements", __LINE__), kErrAllocationFailed);
    // Items are nodes of the requested state, with three floats for each in the vector array.
    block->m_iNumItems = parser.GetNumNodes(s);
    block->SetVectors(values.release());
    if (displacements->m_apBlocks.Add(block.get()) < 0)
        return SetError(Where("NGRadiossReader::GetDisplacements", __LINE__), kErrAllocationFailed);
    block.release();
    return true;
}
