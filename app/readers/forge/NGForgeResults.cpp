// Results: the list the first state's blocks give, and the values of one
// result per file, joined over the domains of a parallel run. Per-element
// lists are averaged on reading; surface values go to the faces of the
// volume elements. Every count a block gives is checked against the room of
// the record and the reals the block holds before anything is written.
#include "NGForgeReader.h"
#include "NGForgeText.h"

#include "XJOElementTypes.h"
#include "XJOError.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace ng_forge_results
{
// Turns the result blocks of the step files into a result list and then into values.
// GetResultMetaData walks the blocks of state 0, numbers the accepted ones and leaves each file a
// position list that ties its block order to those numbers. GetResults picks the part or die
// route, and both end in ReadGroupResult, which counts blocks in the same way to find the one
// requested. The listing therefore has to run before any values are requested, and the acceptance
// tests in both places must stay alike. GetDisplacements reuses GetResults for ordinary vectors
// and reads node coordinates for the geometry displacement.
const char* const kResultBlocks = ".VALNOE|.VALELTVOL|.VALELTSURF";
// Ordinary result ids count up from zero, so this fixed id has to stay above any number of listed
// results. GetResults and GetDisplacements recognise the request by comparing with it.
const int kGeometryDisplacement = 999999;
// Ids of the headings in the result tree. They serve only as parents and carry no components,
// mapping or model ids.
const int kPartGroup = 1000000, kDieGroup = 1000001, kPartAdvanced = 1000002,
          kDieAdvanced = 1000003;

// How a part block is listed: dimension, mapping and label; false when it is no result.
bool Classify(const std::string& block, const XJString& header, const XJString& name, int& dim,
              int& mapping, std::string& label)
{
    // DIM is trimmed so that a blank entry counts as missing, which the tests below treat like a
    // dimension of 1.
    const std::string d = ng_forge_text::Trim(~NGForgeReader::GetHeaderValue(header, "DIM"));
    const std::string type = ~NGForgeReader::GetHeaderValue(header, "TYPE");
    const int n = atoi(d.c_str());
    const std::string base = ~name;
    // The mapping tells where the values sit: 1 on nodes, 2 on volume elements, 4 on surface
    // elements. ReadGroupResult sizes its record and chooses its decoding from this number.
    mapping = block == ".VALNOE" ? 1 : block == ".VALELTVOL" ? 2 : 4;
    // A surface block of any dimension but 3 is listed as a scalar. With DIM=5, for example, dim
    // becomes 1 and ReadGroupResult later reduces each set of five reals to its mean.
    if (mapping == 4 && n != 3)
    {
        dim = 1;
        label = base + " [surface]";
        return true;
    }
    if (d.empty() || n == 1)
    {
        // Nodal scalars must name a plain real type; element blocks are taken whatever their type
        // says.
        if (mapping == 1 && type != "RE4" && type != "RE8")
            return false;
        dim = 1;
        label = base + (mapping == 1 ? " [node]" : " [3D element]");
        return true;
    }
    // Six components are accepted on nodes and volume elements only. Anything left over, such as
    // DIM=2 on nodes, is no result and takes no number.
    if (n == 3 || (n == 6 && mapping != 4))
    {
        dim = n;
        label = base + (mapping == 1 ? " [node]" : " [3D element]");
        return true;
    }
    return false;
}

// Looks for the mark anywhere in the header. Callers combine it with m_bSkipCacheResults, so a
// marked block is passed over only while that flag is set.
bool IsCache(const XJString& header)
{
    return strstr(~header, "CACHE") != nullptr;
}

// The search starts at the second character, so the first one is tested beforehand to keep an
// empty header from being read past its end.
bool IsAdvanced(const XJString& header)
{
    const char* text = ~header;
    return text[0] && strstr(text + 1, ",ADVA") != nullptr;
}

// Gives the first match, or -1. On a file's position list it turns a result id into the ordinal of
// the block that holds it.
int IndexOf(const std::vector<int>& list, int value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : int(it - list.begin());
}

// Faces of a volume element in slot order, as node positions in its connectivity.
const int kTetFaces[4][4] = {{0, 2, 1, -1}, {0, 1, 3, -1}, {1, 2, 3, -1}, {0, 3, 2, -1}};
// Row f is face slot f of its element, so the order of the rows fixes where values land. The order
// of corners within a row has no effect on the matching, because they are sorted first.
const int kHexFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {0, 3, 7, 4}};

// Sorting makes the node list a key that does not depend on the winding or starting corner of a
// face. The index tells both kinds apart by size: with 10 tetrahedra, 0 to 39 are volume faces and
// 40 is surface element 0.
struct Face
{
    std::array<int, 4> nodes; // sorted; -1 after the last of a triangle
    int index;                // volume face slot, or V * faces + surface element
};
} // namespace ng_forge_results

using namespace ng_forge_results;

// Matches surface elements to volume faces by sorting all faces on their node sets and walking the
// runs of equal sets, which avoids comparing every surface element with every face. The result is
// kept in the state's record, where ReadGroupResult uses it to place surface values.
bool NGForgeFile::UpdateSurfaceMapping(int state, int fileIndex)
{
    NGForgeStateMesh& mesh = GetStateMesh(state);
    // A map with entries counts as built and is returned as it stands. A state without surface
    // elements keeps an empty map and passes through the loading again on each call.
    if (!mesh.surfaceToFaceMap.empty())
        return true;
    if (!LoadStateElements(state, fileIndex))
        return false;
    const XJFRElements& surface = m_surfaceElements;
    const XJFRElements& volume = m_volumeElements;
    const int S = surface.m_iNumElements, V = volume.m_iNumElements;
    if (S < 1)
        return true;
    // -1 stays for a surface element that matches no volume face; ReadGroupResult drops the values
    // of such an element.
    mesh.surfaceToFaceMap.assign(size_t(S), -1);
    if (V < 1)
    {
        // Without volume elements the surface elements are themselves the entries, so each maps to
        // itself.
        for (int i = 0; i < S; ++i)
            mesh.surfaceToFaceMap[size_t(i)] = i;
        return true;
    }
    // Every volume type other than 7 is handled as a hexahedron with six faces of four corners.
    const bool tets = m_iVolumeType == 7;
    const int perElement = tets ? 4 : 6, corners = tets ? 3 : 4;
    const int volumeNodes = XJElementTypeNumNodes(m_iVolumeType);
    std::vector<Face> faces;
    faces.reserve(size_t(perElement) * size_t(V) + size_t(S));
    for (int e = 0; e < V; ++e)
    {
        // The start and the full node count are checked against the connectivity before a corner
        // is read, so a bad offset ends in false instead of a read outside the list.
        const int start = volume.GetElementStart(e);
        if (start < 0 || start + volumeNodes > volume.m_iConnectivityLength)
            return false;
        for (int f = 0; f < perElement; ++f)
        {
            // Slots are numbered element by element: face 2 of tetrahedron 5 is 4 * 5 + 2 = 22.
            // ReadGroupResult allocates its face records in this same layout.
            Face face{{-1, -1, -1, -1}, perElement * e + f};
            for (int c = 0; c < corners; ++c)
                face.nodes[size_t(c)] = volume.GetConnectivityEntry(
                    start + (tets ? kTetFaces[f][c] : kHexFaces[f][c]));
            // Only the real corners are sorted. Including the fourth place of a triangle would
            // move its -1 to the front.
            std::sort(face.nodes.begin(), face.nodes.begin() + corners);
            faces.push_back(face);
        }
    }
    // From this index on, entries are surface elements. The value is the border that the walk
    // below uses to tell the two kinds apart.
    const int volumeFaces = int(faces.size());
    for (int j = 0; j < S; ++j)
    {
        const int start = surface.GetElementStart(j);
        if (start < 0 || start + corners > surface.m_iConnectivityLength)
            return false;
        Face face{{-1, -1, -1, -1}, volumeFaces + j};
        for (int c = 0; c < corners; ++c)
            face.nodes[size_t(c)] = surface.GetConnectivityEntry(start + c);
        std::sort(face.nodes.begin(), face.nodes.begin() + corners);
        faces.push_back(face);
    }
    // Equal node sets fall together; within one set the volume faces come first.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face& a, const Face& b) { return a.nodes < b.nodes; });
    for (size_t i = 0; i < faces.size();)
    {
        size_t end = i;
        while (end < faces.size() && faces[end].nodes == faces[i].nodes)
            ++end;
        // The first volume face of a run gives the slot. A face shared by two elements thus goes
        // to the one with the lower index, and several surface elements on the same nodes all get
        // that slot. A run without a volume face changes nothing.
        int slot = -1;
        for (size_t k = i; k < end; ++k)
        {
            if (faces[k].index < volumeFaces)
            {
                if (slot < 0)
                    slot = faces[k].index;
            }
            else if (slot >= 0)
                mesh.surfaceToFaceMap[size_t(faces[k].index - volumeFaces)] = slot;
        }
        i = end;
    }
    return true;
}

// Result ids are indices into m_resultNames: part results take 0 to P-1, die results P to P+D-1,
// and the die motion P+D. With 12 part and 3 die results, the first die result is 12 and the
// motion 15. The names, dimensions, mappings, units and positions are rebuilt together on each
// call, since requests are later resolved through all of them.
bool NGForgeReader::GetResultMetaData(XJFRList<XJFRResultInfo>& results)
{
    const char* method = "NGForgeReader::GetResultMetaData";
    m_resultNames.clear();
    m_resultAdvanced.clear();
    m_stateVariableResults.clear();
    int gP = -1, gD = -1;
    NGForgeGeometry* part = GetAnalysisGeometry(&gP);
    NGForgeGeometry* die = GetDieResultGeometry(&gD);
    bool partAdvanced = false, dieAdvanced = false, motion = false;
    int P = 0;
    if (part)
    {
        part->m_resultDims.clear();
        part->m_resultMappings.clear();
        part->m_resultUnits = XJStringArray();
        for (int L = 0; L < part->GetNumFiles(); ++L)
        {
            NGForgeFile& file = *part->GetFile(L);
            // Entry p of this list is the id of the file's p-th accepted block. It must get
            // exactly one entry per accepted block, or ReadGroupResult would stop at the wrong
            // one.
            file.m_resultPositions.clear();
            int domain = 0;
            FILE* in = OpenResultFile(0, domain, L);
            if (!in)
                return SetError(XJ_ERROR_LOCATION(method), kErrFileNotFound);
            XJString name, header;
            bool firstBlock = true;
            while (FindBlock(in, ".VALNOE|.VALELTVOL|.VALELTSURF|.POS_OUTILS", &name) &&
                   ReadBlockToChar(in, header))
            {
                // A processor that holds no entities of the part writes empty
                // blocks; list from the first one that has values.
                if (firstBlock && atoi(~GetHeaderValue(header, "NBVAL")) < 1 &&
                    domain + 1 < file.m_paths.GetNumItems())
                {
                    // The search restarts at the beginning of the next domain's file. firstBlock
                    // stays true, so that domain is judged by its own first block as well; the
                    // last domain is taken even when it is empty.
                    ReleaseFile(in);
                    in = OpenResultFile(0, ++domain, L);
                    if (!in)
                        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotFound);
                    continue;
                }
                firstBlock = false;
                const bool advanced = IsAdvanced(header);
                partAdvanced = partAdvanced || advanced;
                int dim = 0, mapping = 0;
                std::string label;
                // This block gives no entry in the list by itself; it only records that the dies
                // move, which leads to the transformation result further down.
                if (strcmp(~name, ".POS_OUTILS") == 0)
                    motion = true;
                else if (!(m_bSkipCacheResults && IsCache(header)) &&
                         Classify(~name, header, GetResultName(header), dim, mapping, label))
                {
                    // The first file defines the list. Later files are only matched to it by
                    // label, so a result that exists in a later file alone is not offered.
                    if (L == 0)
                    {
                        part->m_resultDims.push_back(dim);
                        part->m_resultMappings.push_back(mapping);
                        part->m_resultUnits.Add(
                            ng_forge_text::Trim(~GetHeaderValue(header, "UNIT")).c_str());
                        m_resultNames.push_back(label);
                        m_resultAdvanced.push_back(advanced);
                        file.m_resultPositions.push_back(int(m_resultNames.size()) - 1);
                        // Cache blocks are excluded here by a test of their own, because they
                        // reach this point when m_bSkipCacheResults is off.
                        if (dim == 1 && mapping != 4 && strstr(~header, "VETAT") &&
                            !IsCache(header))
                            m_stateVariableResults.push_back(label);
                    }
                    else
                    {
                        const auto it =
                            std::find(m_resultNames.begin(), m_resultNames.end(), label);
                        // A label unknown to the first file is entered as -1 and not left out, so
                        // that the following entries keep in step with the blocks.
                        file.m_resultPositions.push_back(
                            it == m_resultNames.end() ? -1 : int(it - m_resultNames.begin()));
                    }
                }
                // Reached for accepted and rejected blocks alike, so the next search starts behind
                // this block's values.
                SkipRecord(in);
            }
            ReleaseFile(in);
        }
        // Taken before the die names are appended to the same list, so it is both the number of
        // part results and the id of the first die result.
        P = int(m_resultNames.size());
    }
    int D = 0;
    if (die)
    {
        die->m_resultDims.clear();
        die->m_resultMappings.clear();
        die->m_resultUnits = XJStringArray();
        NGForgeFile* first = die->GetFile(0);
        if (first)
            first->m_resultPositions.clear();
        FILE* in = OpenDieResultFile(0);
        if (!in)
            return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen);
        XJString header;
        while (FindBlock(in, ".VALNOE") && ReadBlockToChar(in, header))
        {
            const bool advanced = IsAdvanced(header);
            dieAdvanced = dieAdvanced || advanced;
            const int dim = atoi(~GetHeaderValue(header, "DIM"));
            // A die block needs an explicit DIM of 1, 3 or 6; a missing one reads as 0 and is
            // passed over, unlike in part blocks. ReadGroupResult repeats this test when it
            // counts, so a change here has to be made there too.
            if (!(m_bSkipCacheResults && IsCache(header)) && (dim == 1 || dim == 3 || dim == 6))
            {
                die->m_resultDims.push_back(dim);
                die->m_resultMappings.push_back(1);
                die->m_resultUnits.Add(ng_forge_text::Trim(~GetHeaderValue(header, "UNIT")).c_str());
                m_resultNames.push_back(std::string(~GetResultName(header)) + " [die node]");
                m_resultAdvanced.push_back(advanced);
                // The position entry is the id in the common list, part results included, because
                // that is the id a request carries.
                if (first)
                    first->m_resultPositions.push_back(int(m_resultNames.size()) - 1);
                ++D;
            }
            SkipRecord(in);
        }
        ReleaseFile(in);
    }
    // Builds one entry and hands it to the list. The pointer is released only after Add succeeded,
    // so a failed Add still frees the entry. A group entry gets its id, name and parent and
    // nothing else.
    auto add = [&](int id, const XJString& name, int parent, bool group, int dim, int kind,
                   int mapping, bool load, const std::vector<int>& geometries) -> bool
    {
        std::unique_ptr<XJFRResultInfo> info(new (std::nothrow) XJFRResultInfo);
        if (!info)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        info->m_iID = id;
        info->m_sName = name;
        info->m_iParentID = parent;
        info->m_bGroup = group;
        if (!group)
        {
            info->m_iNumComponents = dim;
            info->m_iKind = kind;
            // A mapping of 0, as the die transformation passes, leaves the entry's default in
            // place.
            if (mapping > 0)
                info->m_iMapping = mapping;
            info->m_uLoadDefault = load ? 1 : 0;
            XJIntArray ids;
            for (int g : geometries)
                ids.Add(g);
            info->SetModelIDs(&ids);
        }
        if (results.Add(info.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        info.release();
        return true;
    };
    // Scalars give 1 and six components 4; three components give 3 on nodes and 2 on elements.
    auto kindOf = [](int dim, int mapping)
    { return dim == 1 ? 1 : dim == 6 ? 4 : mapping == 1 ? 3 : 2; };
    if (part)
    {
        if (!add(kPartGroup, Translate("Part results", ""), -1, true, 0, 0, 0, false, {}) ||
            (partAdvanced && !add(kPartAdvanced, Translate("Part results (Advanced)", ""), -1,
                                  true, 0, 0, 0, false, {})))
            return false;
        // The loop index is the id, so the order must remain that of m_resultNames.
        for (int i = 0; i < P; ++i)
        {
            const int dim = part->m_resultDims[size_t(i)], mapping = part->m_resultMappings[size_t(i)];
            if (!add(i, m_resultNames[size_t(i)].c_str(),
                     m_resultAdvanced[size_t(i)] ? kPartAdvanced : kPartGroup, false, dim,
                     kindOf(dim, mapping), mapping, false, {gP}))
                return false;
            // The entry just added is the last one in the list, which is how the unit reaches it
            // without passing through the helper.
            results[results.GetNumItems() - 1]->m_sUnit = part->m_resultUnits[i];
        }
    }
    if (die)
    {
        if (!add(kDieGroup, Translate("Die results", ""), -1, true, 0, 0, 0, false, {}) ||
            (dieAdvanced && !add(kDieAdvanced, Translate("Die results (Advanced)", ""), -1, true,
                                 0, 0, 0, false, {})))
            return false;
        for (int j = 0; j < D; ++j)
        {
            const int dim = die->m_resultDims[size_t(j)];
            if (!add(P + j, m_resultNames[size_t(P + j)].c_str(),
                     m_resultAdvanced[size_t(P + j)] ? kDieAdvanced : kDieGroup, false, dim,
                     kindOf(dim, 1), 1, false, {gD}))
                return false;
            results[results.GetNumItems() - 1]->m_sUnit = die->m_resultUnits[j];
        }
    }
    // Offered only when a part file holds tool positions and there are die files to move. Its id
    // follows the last die result, so it cannot collide with an entry of the name list.
    if (motion && GetNumberOfDieFiles() > 0 &&
        !add(P + D, "Rigid body transformation result for dies", -1, false, 16, 6, 0, true,
             GetDieGeometryIDs()))
        return false;
    // Added when the part does not have a mesh per state. GetDisplacements then answers it with
    // the node coordinates read for the requested state.
    if (part && !part->m_bPerStateMeshes)
    {
        if (!add(kGeometryDisplacement, "Geometry Displacement", kPartGroup, false, 3, 3, 1, true,
                 {gP}))
            return false;
        results[results.GetNumItems() - 1]->m_bNoComponents = true;
    }
    return true;
}

// An unknown geometry, one without files or one of another kind gives true with no blocks, so
// callers must be ready for an empty answer. The geometry displacement is refused because only
// GetDisplacements can deliver it.
bool NGForgeReader::GetResults(const XJFRResultRequest& request, XJFRResults* results,
                               XJProgress*)
{
    const char* method = "NGForgeReader::GetResults";
    if (!results)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    if (request.m_iResultID == kGeometryDisplacement)
        return SetError(XJ_ERROR_LOCATION(method), kErrNotImplemented, "%s",
                        ~Translate("Geometry displacements are currently not available as "
                                   "scalars or vectors",
                                   ""));
    NGForgeGeometry* geometry = GetGeometryAt(request.m_iGeometryID);
    if (!geometry || geometry->GetNumFiles() == 0)
        return true;
    if (IsAnalysisKind(geometry->GetType()))
        return GetPartResults(*geometry, request, *results);
    if (geometry->GetType() == NGForgeDR3)
        return GetDieResults(*geometry, request, *results);
    return true;
}

// Adds one block per file in file order. A file without elements still contributes an empty block,
// which keeps block j belonging to file j.
bool NGForgeReader::GetPartResults(NGForgeGeometry& geometry, const XJFRResultRequest& request,
                                   XJFRResults& results)
{
    const char* method = "NGForgeReader::GetPartResults";
    const int s = request.m_iStateID;
    for (int j = 0; j < geometry.GetNumFiles(); ++j)
    {
        NGForgeFile& file = *geometry.GetFile(j);
        // Both conditions are needed. The record of a state stays filled after the element lists
        // have moved on to another state, and ReadGroupResult uses the record and the lists
        // together.
        if (!file.IsStateMeshFilled(s) || file.m_iLoadedState != s)
        {
            if (!GetResultFileNodes(file, s, nullptr, j))
                return false;
            if (!file.LoadStateElements(s, j))
                return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                                ~Translate("Error reading elements before getting results", ""));
        }
        std::unique_ptr<XJFRResultBlock> record(new (std::nothrow) XJFRResultBlock);
        if (!record)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (!ReadGroupResult(geometry, file, request, *record, j))
            return false;
        if (results.m_apBlocks.Add(record.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        record.release();
    }
    return true;
}

// Reads file 0 only and loads no mesh first, because the record is sized from the block itself.
// The caller has already made sure that the geometry has a file.
bool NGForgeReader::GetDieResults(NGForgeGeometry& geometry, const XJFRResultRequest& request,
                                  XJFRResults& results)
{
    const char* method = "NGForgeReader::GetDieResults";
    NGForgeFile& file = *geometry.GetFile(0);
    const int k = IndexOf(file.m_resultPositions, request.m_iResultID);
    if (k < 0 || size_t(k) >= geometry.m_resultMappings.size())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
    if (geometry.m_resultMappings[size_t(k)] != 1)
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                        ~Translate("Invalid result mapping. Only per-node result allowed for "
                                   ".dr3 die results",
                                   ""));
    std::unique_ptr<XJFRResultBlock> record(new (std::nothrow) XJFRResultBlock);
    if (!record)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!ReadGroupResult(geometry, file, request, *record, 0))
        return false;
    if (results.m_apBlocks.Add(record.get()) < 0)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    record.release();
    return true;
}

// Finds the requested block in every domain file by its ordinal and writes the values one domain
// behind the other into a single record. Nodal and six-component values are read straight into
// place, while element values arrive as lists with a leading count and are averaged.
bool NGForgeReader::ReadGroupResult(NGForgeGeometry& geometry, NGForgeFile& file,
                                    const XJFRResultRequest& request, XJFRResultBlock& record,
                                    int fileIndex)
{
    const char* method = "NGForgeReader::ReadGroupResult";
    const int s = request.m_iStateID;
    if (s < 0 || size_t(s) >= m_steps.size())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
    // Dimension and mapping are stored in the order of the first file, so its position k looks
    // them up. The file's own position p, found below, may differ and only serves to count blocks.
    const NGForgeFile* first = geometry.GetFile(0);
    const int k = first ? IndexOf(first->m_resultPositions, request.m_iResultID) : -1;
    if (k < 0 || size_t(k) >= geometry.m_resultDims.size() ||
        size_t(k) >= geometry.m_resultMappings.size())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
    const int mapping = geometry.m_resultMappings[size_t(k)];
    const int dim = geometry.m_resultDims[size_t(k)];
    const bool die = file.m_eFileType == NGForgeDR3;
    const NGForgeStateMesh* mesh = file.FindStateMesh(s);
    const int E = mesh ? mesh->elementCount : 0;
    if (!die && E < 1)
        return true;
    // Surface values are spread over volume faces only if the file has both kinds of elements;
    // otherwise they are stored one per element.
    const bool faces = mapping == 4 && file.m_volumeElements.m_iNumElements > 0 &&
                       file.m_surfaceElements.m_iNumElements > 0;
    long long entries = 0;
    if (!die)
    {
        // The record covers all domains at once. For 100 tetrahedra a surface result needs 4 * 100
        // = 400 entries, one for each face slot, whether or not a surface element lies on it.
        entries = mapping == 1 ? file.GetTotalNodeCount(s)
                  : faces      ? (long long)(file.m_iVolumeType == 7 ? 4 : 6) * E
                               : E;
        if (entries < 1)
            return true;
        if (entries > INT_MAX || !record.Allocate(int(entries), dim, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    // A file that does not hold this result is no error; its record keeps its full size without
    // values being read into it.
    const int p = IndexOf(file.m_resultPositions, request.m_iResultID);
    if (p < 0)
        return true;
    if (size_t(p) >= geometry.m_resultDims.size())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
    // Carried over from domain to domain, so each one continues where the previous one ended.
    long long position = 0; // in entries
    const int domains = die ? 1 : file.m_paths.GetNumItems();
    std::vector<float> reals;
    for (int d = 0; d < domains; ++d)
    {
        FILE* in = die ? OpenDieResultFile(s) : OpenResultFile(s, d, fileIndex);
        if (!in)
            return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen);
        // Each failure after the opening goes through here so that the file is released. Without a
        // text, an error already set by a reading method is kept, as it is closer to the cause.
        auto fail = [&](int code, const char* text) -> bool
        {
            if (text)
                SetError(XJ_ERROR_LOCATION(method), code, "%s", ~Translate(text, ""));
            else if (!HasError())
                SetError(XJ_ERROR_LOCATION(method), code);
            ReleaseFile(in);
            return false;
        };
        XJString name, header;
        int accepted = -1;
        bool found = false;
        while (FindBlock(in, die ? ".VALNOE" : kResultBlocks, &name) && ReadBlockToChar(in, header))
        {
            int bd = 0, bm = 0;
            std::string label;
            // Must accept exactly the blocks that GetResultMetaData accepted. The label is not
            // needed, so an empty name is passed.
            const bool counted =
                !(m_bSkipCacheResults && IsCache(header)) &&
                (die ? (atoi(~GetHeaderValue(header, "DIM")) == 1 ||
                        atoi(~GetHeaderValue(header, "DIM")) == 3 ||
                        atoi(~GetHeaderValue(header, "DIM")) == 6)
                     : Classify(~name, header, "", bd, bm, label));
            // Rejected blocks do not raise the counter: for p = 2 the search stops at the third
            // accepted block, however many cache blocks lie between.
            if (counted && ++accepted == p)
            {
                found = true;
                break;
            }
            SkipRecord(in);
        }
        if (!found)
        {
            ReleaseFile(in);
            continue;
        }
        const long long n = atoll(~GetHeaderValue(header, "NBVAL"));
        XJString type = GetHeaderValue(header, "TYPE");
        // Scalars and vectors fall back to four-byte reals. A blank type of a six-component block
        // is passed on as it is.
        if (type.IsBlank() && dim != 6)
            type = "RE4";
        const int blockDim = atoi(~GetHeaderValue(header, "DIM"));
        if (n <= 0)
        {
            ReleaseFile(in);
            continue;
        }
        // A count is worth no more than the reals the rest of the file can hold.
        if (n > BytesLeft(in) / 4)
            return fail(1007, nullptr);
        if (die)
        {
            // Die files have no element record to give a size, so the block's count does; a part
            // record was allocated before the loop.
            if (!record.Allocate(int(n), dim, true))
                return fail(1002, nullptr);
            entries = n;
        }
        // Reals still free behind the current position, the limit for what this domain may write.
        const long long left = (long long)record.m_iNumItems * dim - position * dim;
        if (dim == 6)
        {
            // Room is required for all n items, although the packed block may decode to fewer. The
            // position then moves by the number really decoded.
            if (6 * n > left)
                return fail(1007, nullptr);
            int m = 0;
            if (!ReadFloatBlockPacked(in, record.m_pfValues + position * 6, int(n), m, type))
                return fail(1105, nullptr);
            position += m;
        }
        else if (mapping == 1)
        {
            // The product is formed in 64 bits and compared with INT_MAX as well, because the
            // reading method takes its length as an int.
            if ((long long)dim * n > left || (long long)dim * n > INT_MAX)
                return fail(1007, nullptr);
            if (!ReadFloatBlock(in, record.m_pfValues + position * dim, int(dim * n), type))
                return fail(1105, nullptr);
            // Moves on by the nodes of the domain and not by the values read. If a domain of 500
            // nodes gives only 480 values, the next one still starts at entry 500.
            position += die ? n : file.GetDomainNodeCount(s, d);
        }
        else
        {
            if (faces && !file.UpdateSurfaceMapping(s, fileIndex))
                return fail(1400, "Update of 2D -> 3D mapping FAILED");
            // Here n counts all reals of the block, the leading counts included. For one real per
            // set, 2, 10, 30, 1, 5 describes two elements with the averages 20 and 5.
            reals.resize(size_t(n));
            if (!ReadFloatBlock(in, reals.data(), int(n), type))
                return fail(1105, nullptr);
            const std::vector<int>* map =
                faces ? &file.GetStateMesh(s).surfaceToFaceMap : nullptr;
            // A scalar result may still have several reals per set, so the block's own DIM gives
            // the stride; a missing one means a single real.
            const int setSize = dim == 3 ? 3 : (blockDim > 0 ? blockDim : 1);
            size_t r = 0;
            long long element = position; // surface element or entry index
            while (r < reals.size())
            {
                const float raw = reals[r++];
                // The count is checked against the block before it becomes an
                // integer: a damaged one may lie beyond every integer type.
                const double most = double(reals.size()) + 1.0;
                // Negative and non-finite counts become -1. One that is too large becomes the
                // block's size plus one, which the check on the remaining reals is bound to
                // reject.
                const long long c = !std::isfinite(raw) || raw < 0.0f ? -1
                                    : double(raw) >= most         ? (long long)most
                                                                  : (long long)raw;
                if (dim == 3 && mapping == 2 && (c > 19 || c < 0))
                    return fail(1105, "Illegal number-of-values in reading vector results");
                // The sets an element announces must be in the block.
                if (c > 0 && (long long)(reals.size() - r) < c * setSize)
                    return fail(1007, nullptr);
                double sum[3] = {0, 0, 0};
                // The position advances by a whole set per turn, so it ends at the next element's
                // count. A count of 0 or -1 reads no sets.
                for (long long v = 0; v < (c > 0 ? c : 0); ++v, r += size_t(setSize))
                {
                    const float* set = &reals[r];
                    if (dim == 3)
                        for (int q = 0; q < 3; ++q)
                            sum[q] += set[q];
                    else if (setSize == 1)
                        sum[0] += set[0];
                    else if (setSize == 3)
                        sum[0] += std::sqrt(double(set[0]) * set[0] + double(set[1]) * set[1] +
                                            double(set[2]) * set[2]);
                    else
                    {
                        // Reduces a set of other length to its mean, so 1, 2, 3, 6 counts as 3
                        // before the averaging over the sets.
                        double mean = 0;
                        for (int q = 0; q < setSize; ++q)
                            mean += set[q];
                        sum[0] += mean / setSize;
                    }
                }
                long long slot = element;
                if (map)
                {
                    // A surface element beyond the map has no face to land on.
                    slot = element >= 0 && element < (long long)map->size()
                               ? (*map)[size_t(element)]
                               : -1;
                }
                else if (slot >= entries)
                    return fail(1007, nullptr);
                // Counted before the jump below, so that an element without a face does not shift
                // those after it.
                ++element;
                if (slot < 0 || slot >= entries)
                    continue;
                float* out = record.m_pfValues + slot * dim;
                // The sums are divided by the number of sets. A mapped surface scalar with a count
                // of 0 gets FLT_MAX, which keeps it apart from a true zero; vectors and unmapped
                // scalars get 0.
                if (dim == 3)
                    for (int q = 0; q < 3; ++q)
                        out[q] = c > 0 ? float(sum[q] / double(c)) : 0.0f;
                else if (c == 0 && map)
                    out[0] = FLT_MAX;
                else
                    out[0] = c > 0 ? float(sum[0] / double(c)) : 0.0f;
            }
            // With a face map this is the number of surface elements passed so far, not a face
            // slot, since the map is indexed over the surface elements of all domains in turn.
            position = element;
        }
        ReleaseFile(in);
    }
    return true;
}

// The geometry displacement is answered with coordinates read from the mesh. Any other id is read
// through GetResults, and the first three components of its values become the vectors.
bool NGForgeReader::GetDisplacements(const XJFRResultRequest& request,
                                     XJFRDisplacements* displacements, XJProgress* progress)
{
    const char* method = "NGForgeReader::GetDisplacements";
    if (!displacements)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    if (request.m_iResultID == kGeometryDisplacement)
    {
        NGForgeGeometry* geometry = GetGeometryAt(request.m_iGeometryID);
        if (!geometry || geometry->GetNumFiles() == 0)
            return true;
        if (!IsAnalysisKind(geometry->GetType()))
            return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s: %d",
                            ~Translate("No remeshing not supported for this file type", ""),
                            geometry->GetType());
        for (int j = 0; j < geometry->GetNumFiles(); ++j)
        {
            XJFRNodes nodes;
            if (!GetResultFileNodes(*geometry->GetFile(j), request.m_iStateID, &nodes, j))
                return false;
            std::unique_ptr<XJFRDisplacementBlock> block(new (std::nothrow) XJFRDisplacementBlock);
            if (!block || (nodes.m_iNumNodes > 0 && !block->Allocate(nodes.m_iNumNodes)))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            // Marks the vectors as positions, because the node coordinates are copied without
            // subtracting those of another state.
            block->m_bAbsolute = true;
            // A file without nodes still adds its block, but nothing was allocated for it, so the
            // copy must be skipped.
            if (nodes.m_iNumNodes > 0)
                memcpy(block->m_pfVectors, nodes.m_pfCoordinates,
                       sizeof(float) * 3 * size_t(nodes.m_iNumNodes));
            if (displacements->m_apBlocks.Add(block.get()) < 0)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            block.release();
        }
        return true;
    }
    XJFRResults results;
    if (!GetResults(request, &results, progress))
        return false;
    // Makes one displacement block for every result block, empty ones included, so the order by
    // file is kept.
    for (int i = 0; i < results.m_apBlocks.GetNumItems(); ++i)
    {
        const XJFRResultBlock& values = *results.m_apBlocks[i];
        std::unique_ptr<XJFRDisplacementBlock> block(new (std::nothrow) XJFRDisplacementBlock);
        if (!block || (values.m_iNumItems > 0 && !block->Allocate(values.m_iNumItems)))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (values.m_iNumItems > 0 && values.m_iNumComponents >= 3)
            for (int n = 0; n < values.m_iNumItems; ++n)
                for (int q = 0; q < 3; ++q)
                    block->m_pfVectors[3 * n + q] =
                        values.m_pfValues[(long long)n * values.m_iNumComponents + q];
        if (displacements->m_apBlocks.Add(block.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // The list has taken over the block at this point; releasing it earlier would leak it if
        // Add failed.
        block.release();
    }
    return true;
}
