// Meshes: the part's step files joined over the domains of a parallel run,
// the initial mesh, the triangle-mesh text files of dies and marking grids,
// and the geometry requests, metadata and element check built on them.
// Node numbers read from a file are checked against the nodes it has.
#include "NGForgeReader.h"

#include "XJOElementTypes.h"
#include "XJOError.h"
#include "XJOFile.h"

#include <cfloat>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace ng_forge_mesh
{
// The elements of one kind gathered over the blocks and domains of a file.
struct NGForgeElementRun
{
    // Node indices, counted from 0 across the domains already joined, with a fixed number per
    // element and no gaps between elements.
    std::vector<int> connectivity;
    // One entry per element, in the same order as the connectivity: the index of the domain the
    // element was read from.
    std::vector<int> domains;
    int count = 0;
};

// Turns a gathered run into an element group of one type with k nodes per element. An empty run
// counts as success and leaves the group untouched, so the caller has to clear old content first.
// False means that room or the domain array could not be had.
bool FillGroup(XJFRElements& group, const NGForgeElementRun& run, int type, int k)
{
    if (run.count < 1)
        return true;
    if (!group.Allocate(run.count, run.count * k, 1, false, false))
        return false;
    group.m_iCommonType = type;
    memcpy(group.m_piConnectivity, run.connectivity.data(), run.connectivity.size() * sizeof(int));
    // Elements have equal length, so the starts are plain multiples: with k = 4 they are 0, 4, 8
    // and so on.
    int* starts = group.m_piElementStarts;
    for (int e = 0; e < run.count; ++e)
        starts[e] = k * e;
    // The domain numbers travel as user property 0, the one property asked for in Allocate. Its
    // length must equal the element count, because the copy below writes exactly that many ints.
    XJIntArray* domains = group.GetUserPropertyArray(0);
    if (!domains || domains->GetNumItems() != run.count)
        return false;
    memcpy(&(*domains)[0], run.domains.data(), size_t(run.count) * sizeof(int));
    return true;
}

// Cuts a path down to the name after its last slash and, unless the extension is to stay, up to
// its last dot. "runs/a.b/part.x.may" gives "part.x"; the dot in the folder does no harm because
// the folder is removed first.
std::string FileStem(const std::string& path, bool keepExtension)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!keepExtension)
    {
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos)
            name.resize(dot);
    }
    return name;
}
} // namespace ng_forge_mesh

// Only the dimension comes from the block header. Which element shape it means is taken from the
// file's two type fields, which CheckElementType sets for the analysis file, so that check has to
// run before the connections are read.
bool NGForgeReader::GetConnectionType(const XJString& header, const NGForgeFile& file, int& type,
                                      bool& surface, const char* method)
{
    const XJString text = GetHeaderValue(header, "TYPE");
    surface = strcmp(~text, "2D") == 0;
    if (!surface && strcmp(~text, "3D") != 0)
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "Unknown element type.");
    type = surface ? file.m_iSurfaceType : file.m_iVolumeType;
    return true;
}

// Appends the positions of the domains in order and records how many nodes each one gave. The
// element reader needs these counts to renumber, so this runs first for the same state. With a
// null nodes pointer only the counts are refreshed, although the positions are still read.
bool NGForgeReader::GetResultFileNodes(NGForgeFile& file, int state, XJFRNodes* nodes,
                                       int fileIndex)
{
    const char* method = "NGForgeReader::GetResultFileNodes";
    file.ResetDomainNodeCounts(state);
    std::vector<float> joined;
    const int domains = file.m_paths.GetNumItems();
    for (int d = 0; d < domains; ++d)
    {
        FILE* in = file.m_eFileType == NGForgeDR3 ? OpenDieResultFile(state)
                                                  : OpenResultFile(state, d, fileIndex);
        if (!in)
            return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen);
        int n = 0;
        XJString header;
        // A domain without a positions block is no error. It goes on with n = 0 and still gets its
        // count recorded below, which keeps the counts lined up with the domain index.
        if (FindBlock(in, ".POSITIONS") && ReadBlockToChar(in, header))
        {
            n = atoi(~GetHeaderValue(header, "NBVAL"));
            if (n > 0)
            {
                // The positions must fit in the file before room is made for them.
                if (3LL * 4 * n > BytesLeft(in))
                {
                    ReleaseFile(in);
                    return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                    "Number of nodes larger than the file holds.");
                }
                // Remembers where this domain begins in the joined array, because resize may move
                // the data and the write address has to be taken afterwards.
                const size_t start = joined.size();
                joined.resize(start + size_t(3) * size_t(n));
                if (!ReadFloatBlockVectors(in, joined.data() + start, n,
                                           GetHeaderValue(header, "TYPE")))
                {
                    ReleaseFile(in);
                    // Keeps a more exact error if the block reader has already set one.
                    if (!HasError())
                        SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
                    return false;
                }
            }
        }
        file.AddDomainNodeCount(state, n);
        ReleaseFile(in);
    }
    if (nodes)
    {
        const int count = int(joined.size() / 3);
        if (count > 0)
        {
            if (!nodes->Allocate(count, false))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            memcpy(nodes->m_pfCoordinates, joined.data(), joined.size() * sizeof(float));
        }
        else
            *nodes = XJFRNodes();
    }
    return true;
}

// Gathers the connections of the domains into one surface and one volume run, then fills the
// file's two groups. Node numbers restart at 1 in each domain, so each is moved up by the nodes of
// the domains before it. It relies on the counts left by GetResultFileNodes for this state.
bool NGForgeReader::GetResultFileElementsIntoGroup(NGForgeFile& file, int state, int fileIndex)
{
    const char* method = "NGForgeReader::GetResultFileElementsIntoGroup";
    ng_forge_mesh::NGForgeElementRun surface, volume;
    long long offset = 0;
    const int domains = file.m_paths.GetNumItems();
    for (int d = 0; d < domains; ++d)
    {
        FILE* in = file.m_eFileType == NGForgeDR3 ? OpenDieResultFile(state)
                                                  : OpenResultFile(state, d, fileIndex);
        if (!in)
            return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen);
        const long long domainNodes = file.GetDomainNodeCount(state, d);
        XJString header;
        // A domain may hold several connection blocks, surface and volume mixed. Each is added to
        // the run its header selects.
        while (FindBlock(in, ".CONNECTIONS"))
        {
            if (!ReadBlockToChar(in, header))
                break;
            int elementType = 0;
            bool isSurface = false;
            if (!GetConnectionType(header, file, elementType, isSurface, method))
            {
                ReleaseFile(in);
                return false;
            }
            const int k = XJElementTypeNumNodes(elementType);
            const int m = atoi(~GetHeaderValue(header, "NBVAL"));
            ng_forge_mesh::NGForgeElementRun& run = isSurface ? surface : volume;
            ReadInt(in); // leading length
            // These limits come before the resize, so a damaged count can't ask for huge memory.
            // Each element takes k + 1 ints of 4 bytes in the file. The other two limits keep the
            // element count times k + 1, and the highest joined node number, within an int.
            if (m < 0 || 4LL * (k + 1) * m > BytesLeft(in) ||
                (long long)run.count + m > (long long)INT32_MAX / (k + 1) ||
                offset + domainNodes > (long long)INT32_MAX)
            {
                ReleaseFile(in);
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Number of elements larger than the file holds.");
            }
            // The record is read straight into the run and compacted in place
            // (each element drops its leading int): one copy of the largest data.
            const size_t at = run.connectivity.size();
            // Room is made for the raw record, including the extra int of each element. With k = 4
            // and m = 10 that is 50 words, of which 40 remain after compaction.
            const size_t words = size_t(m) * size_t(k + 1);
            run.connectivity.resize(at + words);
            int* to = run.connectivity.data() + at;
            if (words && fread(to, 4, words, in) != words)
            {
                ReleaseFile(in);
                return SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
            }
            // The words were read raw, so their byte order has to be put right before a node
            // number is compared with the limit.
            if (m_bByteSwap && words)
                XJSwapBytes(to, 4, words);
            ReadInt(in); // trailing length
            run.domains.resize(run.domains.size() + size_t(m), d);
            // Source and target start at the same word, and the source steps over one int per
            // element before anything is written, so it stays ahead. With k = 4, words 1 to 4 move
            // to 0 to 3, then words 6 to 9 move to 4 to 7. Nothing unread is overwritten.
            const int* from = to;
            // Does two moves at once, from 1-based to 0-based and from domain to joined numbering.
            // With 100 nodes in earlier domains the shift is 99, so node 1 becomes index 100.
            const int shift = int(offset) - 1;
            const int limit = int(domainNodes);
            for (int e = 0; e < m; ++e)
            {
                ++from; // the per-element int the reader skips
                for (int c = 0; c < k; ++c)
                {
                    const int number = *from++;
                    // A node number outside the domain would index past the nodes.
                    if (number < 1 || number > limit)
                    {
                        ReleaseFile(in);
                        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                        "Node number %d of element %d outside the %lld nodes.",
                                        number, e + 1, domainNodes);
                    }
                    *to++ = number + shift;
                }
            }
            // Cuts off the m words left over by the compaction, so that the next block is appended
            // directly behind this one.
            run.connectivity.resize(at + size_t(m) * size_t(k));
            run.count += m;
        }
        ReleaseFile(in);
        // Grows only after the domain's last block, since its blocks share one numbering. A
        // negative count from a damaged header must not pull later domains back onto earlier
        // nodes.
        offset += domainNodes > 0 ? domainNodes : 0;
    }
    // The old groups are dropped only once the domains have been read. A read error above returns
    // before this and leaves them as they were.
    file.ClearElementGroups();
    if (!ng_forge_mesh::FillGroup(file.m_volumeElements, volume, file.m_iVolumeType,
                                  XJElementTypeNumNodes(file.m_iVolumeType)) ||
        !ng_forge_mesh::FillGroup(file.m_surfaceElements, surface, file.m_iSurfaceType,
                                  XJElementTypeNumNodes(file.m_iSurfaceType)))
    {
        file.ClearElementGroups();
        return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    if (volume.count > 0)
        file.m_volumeElements.m_bMergeNodes = true;
    file.SetLoadedState(state);
    return true;
}

// Nodes come first because the element step uses the node counts they record. The result is the
// volume group if it has elements, otherwise the surface group; the two are not combined.
bool NGForgeReader::GetResultFileGeometry(NGForgeFile& file, const XJFRGeometryRequest& request,
                                          XJFRElements& elements, XJFRNodes& nodes, int fileIndex)
{
    if (!GetResultFileNodes(file, request.m_iStateID, &nodes, fileIndex) ||
        !GetResultFileElementsIntoGroup(file, request.m_iStateID, fileIndex))
        return false;
    elements =
        file.m_volumeElements.m_iNumElements > 0 ? file.m_volumeElements : file.m_surfaceElements;
    return true;
}

// Reads the first path of the file only. The nodes are required, while a file without a
// connections block still succeeds with the elements left as they came in.
bool NGForgeReader::GetInitialMeshGeometry(NGForgeFile& file, XJFRElements& elements,
                                           XJFRNodes& nodes)
{
    const char* method = "NGForgeReader::GetInitialMeshGeometry";
    const char* path = file.m_paths.GetNumItems() > 0 ? ~file.m_paths[0] : "";
    FILE* in = OpenBlockFile(path);
    if (!in)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen);
    XJString header;
    if (!FindBlock(in, ".POSITIONS") || !ReadBlockToChar(in, header))
    {
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                        "Could not find nodes in may file.");
    }
    const int n = atoi(~GetHeaderValue(header, "NBVAL"));
    if (n <= 0)
    {
        ReleaseFile(in);
        return false;
    }
    if (12LL * n > BytesLeft(in))
    {
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Number of nodes larger than the file holds.");
    }
    if (!nodes.Allocate(n, false))
    {
        ReleaseFile(in);
        return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    if (!ReadFloatBlockVectors(in, nodes.m_pfCoordinates, n, GetHeaderValue(header, "TYPE")))
    {
        ReleaseFile(in);
        return false;
    }
    // The file is closed and opened afresh so that the search for the connections starts at the
    // top and does not depend on which block comes first.
    ReleaseFile(in);
    in = OpenBlockFile(path);
    if (!in)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen);
    if (!FindBlock(in, ".CONNECTIONS") || !ReadBlockToChar(in, header))
    {
        ReleaseFile(in);
        return true; // nodes only
    }
    int elementType = 0;
    bool isSurface = false;
    if (!GetConnectionType(header, file, elementType, isSurface, method))
    {
        ReleaseFile(in);
        return false;
    }
    const int k = XJElementTypeNumNodes(elementType);
    const int m = atoi(~GetHeaderValue(header, "NBVAL"));
    if ((long long)m * k <= 0)
    {
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "No nodes in initial mesh file");
    }
    // Steps over the record's leading length. Taken as data, it would shift each word after it by
    // one.
    ReadInt(in);
    std::vector<int> raw;
    // The size test stands first, so the record is read only if the file can hold it. Either
    // failure ends in the same branch, which adds an error text only when the reader has left
    // none.
    if (4LL * (k + 1) * m > BytesLeft(in) || !ReadIntRecord(in, raw, m * (k + 1), 0, method))
    {
        ReleaseFile(in);
        if (!HasError())
            SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                     "Number of elements larger than the file holds.");
        return false;
    }
    ReadInt(in);
    ReleaseFile(in);
    if (!elements.Allocate(m, m * k, 0, false, false))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    elements.m_iCommonType = elementType;
    for (int e = 0; e < m; ++e)
    {
        elements.m_piElementStarts[e] = k * e;
        for (int c = 0; c < k; ++c)
        {
            // Each element takes k + 1 words, the first of which is skipped. With k = 4, corner 0
            // of element 2 is at word 2 * 5 + 1 = 11.
            const int number = raw[size_t(e) * size_t(k + 1) + 1 + size_t(c)];
            if (number < 1 || number > n)
            {
                // Empties the elements, so the caller is not left with a half-filled connectivity.
                // The nodes read earlier stay.
                elements = XJFRElements();
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Node number %d of element %d outside the %d nodes.", number, e + 1,
                                n);
            }
            elements.m_piConnectivity[k * e + c] = number - 1;
        }
    }
    return true;
}

// Reads a text file with a line of two counts, then one line per node, then one line per triangle.
// Either output may be null, but not both. If all triangles have collapsed to points, the elements
// are rebuilt with one node each.
bool NGForgeReader::ReadTriangularMesh(const XJString& path, XJFRNodes* nodes,
                                       XJFRElements* elements, bool withExtraValue)
{
    const char* method = "NGForgeReader::ReadTriangularMesh";
    if (!nodes && !elements)
        return SetError(XJ_ERROR_LOCATION(method), kErrNoData);
    FILE* in = fopen(~path, "rt");
    if (!in)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen, "Error opening file: %s", ~path);
    const int64_t size = XJFileGetStreamSize(in);
    char line[1024];
    int n = -1, t = -1;
    // The size test allows at least two bytes per line: 100 nodes and 200 triangles need a file of
    // 600 bytes or more. It stands before the allocations, so they are bounded by the file size.
    if (!fgets(line, sizeof line, in) || sscanf(line, "%d %d", &n, &t) != 2 || n < 0 || t < 0 ||
        2LL * n + 2LL * t > size)
    {
        // Every node and triangle takes a line: counts beyond the file are damage.
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                        "Invalid specification found in tri-mesh file.");
    }
    if (nodes && n > 0 && !nodes->Allocate(n, false))
    {
        ReleaseFile(in);
        return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    if (elements && t > 0)
    {
        if (!elements->Allocate(t, 3 * t, 0, false, false))
        {
            ReleaseFile(in);
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        elements->m_iCommonType = 2;
    }
    // A node whose line is missing or short keeps the undefined value in
    // what it lacks; no node is left as the allocation found it.
    bool linesLeft = true;
    for (int i = 0; i < n; ++i)
    {
        float xyz[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
        // After the first failed read no further one is tried. The flag stays false and the
        // remaining nodes take the undefined value.
        linesLeft = linesLeft && fgets(line, sizeof line, in) != nullptr;
        // The line has been consumed even when no nodes are wanted, since the triangle lines
        // follow the node lines.
        if (!nodes)
            continue;
        // The scan stops at the first value it can't read: a line "1.5 2" sets x and y and leaves
        // z undefined.
        if (linesLeft)
            sscanf(line, "%e%e%e", &xyz[0], &xyz[1], &xyz[2]);
        nodes->SetNode(i, xyz);
    }
    if (elements && t > 0)
    {
        bool allPoints = true;
        for (int i = 0; i < t; ++i)
        {
            int a = 0, b = 0, c = 0, extra = 0;
            // With the extra value a line must have four integers, otherwise three are enough. The
            // fourth is only required to be present; its value is not stored.
            const int wanted = withExtraValue ? 4 : 3;
            if (!fgets(line, sizeof line, in) ||
                sscanf(line, "%d %d %d %d", &a, &b, &c, &extra) < wanted)
            {
                ReleaseFile(in);
                *elements = XJFRElements();
                return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                                "Invalid specification found in tri-mesh file.");
            }
            // All three corners are checked before any is stored, so the connectivity only
            // receives indices from 0 to n - 1.
            const int corners[3] = {a, b, c};
            for (int j = 0; j < 3; ++j)
                if (corners[j] < 1 || corners[j] > n)
                {
                    ReleaseFile(in);
                    *elements = XJFRElements();
                    return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                    "Node number %d of triangle %d outside the %d nodes.",
                                    corners[j], i + 1, n);
                }
            elements->m_piElementStarts[i] = 3 * i;
            elements->m_piConnectivity[3 * i] = a - 1;
            elements->m_piConnectivity[3 * i + 1] = b - 1;
            elements->m_piConnectivity[3 * i + 2] = c - 1;
            // Stays true only while each triangle names one node three times, as "5 5 5" does. A
            // single real triangle keeps the whole mesh as triangles.
            allPoints = allPoints && a == b && b == c;
        }
        if (allPoints)
        {
            // The node of each point is set aside first, because the elements are allocated anew
            // with one node apiece and the old connectivity can't be relied on after that. A line
            // "5 5 5" ends up as the single index 4.
            std::vector<int> points(static_cast<size_t>(t));
            for (int i = 0; i < t; ++i)
                points[size_t(i)] = elements->m_piConnectivity[3 * i];
            if (!elements->Allocate(t, t, 0, false, false))
            {
                ReleaseFile(in);
                return SetAllocError(XJ_ERROR_LOCATION(method));
            }
            elements->m_iCommonType = 18;
            for (int i = 0; i < t; ++i)
            {
                elements->m_piElementStarts[i] = i;
                elements->m_piConnectivity[i] = points[size_t(i)];
            }
        }
    }
    ReleaseFile(in);
    return true;
}

// Builds the path from the base path, the step number of the state and the extension. For step 40
// a base "grid_" gives "grid_00040.mrk" with zero padding and "grid_40.mrk" without. A state
// outside the step list gives an empty name.
XJString NGForgeReader::GetMarkingGridFileName(int state, const XJString& basePath) const
{
    if (state < 0 || size_t(state) >= m_steps.size())
        return "";
    char digits[32];
    snprintf(digits, sizeof digits, m_bZeroPaddedSteps ? "%05d" : "%d", m_steps[size_t(state)]);
    return (std::string(~basePath) + digits + ".mrk").c_str();
}

bool NGForgeReader::AddMarkingGridGeometries()
{
    for (int i = 0; i < m_markingGrids.GetNumItems(); ++i)
    {
        // The entry is a base path to which GetMarkingGridFileName later adds step and extension.
        // A dot in it therefore belongs to the name and is kept.
        std::string name = ng_forge_mesh::FileStem(~m_markingGrids[i], true);
        name = ~XJString(name.c_str()).Trimmed();
        // Only the part from the last underscore on is dropped for the display name:
        // "out/top_left_" becomes "top_left". The geometry itself still gets the full base path.
        const size_t bar = name.find_last_of('_');
        if (bar != std::string::npos)
            name.resize(bar);
        if (!AddGeometry(5, m_markingGrids[i], ("Marking Grid (" + name + ")").c_str()))
            return false;
    }
    return true;
}

// Describes each geometry with one group per file. On failure the entries already added stay in
// the metadata.
bool NGForgeReader::GetGeometryMetaData(XJFRMetaData* metaData)
{
    if (!metaData)
        return false;
    for (int g = 0; g < GetNumGeometries(); ++g)
    {
        // Held here until the metadata has taken it, so an early return frees it together with the
        // groups it owns.
        std::unique_ptr<XJFRGeometryInfo> info(new (std::nothrow) XJFRGeometryInfo);
        if (!info)
            return SetAllocError(XJ_ERROR_LOCATION("NGForgeReader::GetGeometryMetaData"));
        const NGForgeGeometry& geometry = *m_geometries[size_t(g)];
        for (int j = 0; j < geometry.GetNumFiles(); ++j)
        {
            const NGForgeFile& file = *geometry.GetFile(j);
            XJFRGroupInfo* part = new (std::nothrow) XJFRGroupInfo;
            // Until Add succeeds the group belongs to this function, hence the delete on failure,
            // which does nothing for a null pointer.
            if (!part || info->m_apGroupInfo.Add(part) < 0)
            {
                delete part;
                return SetAllocError(XJ_ERROR_LOCATION("NGForgeReader::GetGeometryMetaData"));
            }
            // The position of the file in the geometry, the same number GetGeometry stores as the
            // node record index of that file's elements.
            part->m_iID = j;
            // A blank name falls back to the file name of the first path, without folder and
            // extension.
            part->m_sName =
                !file.m_sName.IsBlank()
                    ? file.m_sName
                    : XJString(ng_forge_mesh::FileStem(
                                   file.m_paths.GetNumItems() > 0 ? ~file.m_paths[0] : "", false)
                                   .c_str());
        }
        info->m_iID = g;
        info->m_sDescription.SetFormat("Geo ID %d", g);
        if (metaData->m_apGeometryInfo.Add(info.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION("NGForgeReader::GetGeometryMetaData"));
        // Add has stored the pointer, so ownership is given up here; otherwise the entry would be
        // freed while the metadata still points to it.
        info.release();
    }
    return true;
}

// Two geometry types go whole to their own die functions. For the others each file adds one
// element record and one node record, in file order. A geometry without files succeeds and adds
// nothing.
bool NGForgeReader::GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry,
                                XJProgress*)
{
    const char* method = "NGForgeReader::GetGeometry";
    NGForgeGeometry* source = GetGeometryAt(request.m_iGeometryID);
    if (!geometry || !source)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    if (source->GetNumFiles() == 0)
        return true;
    const int type = source->GetType();
    if (type == NGForgeOUT)
        return Get_OUT_DieGeometry(*source, geometry);
    if (type == NGForgeDR3)
        return Get_DR3_DieGeometry(*source, request, geometry);
    for (int j = 0; j < source->GetNumFiles(); ++j)
    {
        NGForgeFile& file = *source->GetFile(j);
        std::unique_ptr<XJFRElements> elements(new (std::nothrow) XJFRElements);
        std::unique_ptr<XJFRNodes> nodes(new (std::nothrow) XJFRNodes);
        if (!elements || !nodes)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        bool ok = false;
        switch (file.m_eFileType)
        {
        case NGForgeDIE:
            // Triangle lines of this type must have a fourth integer; those of marking grids below
            // need only three.
            ok = ReadTriangularMesh(file.m_paths.GetNumItems() > 0 ? file.m_paths[0] : XJString(""),
                                    nodes.get(), elements.get(), true);
            break;
        case NGForgeMRK:
            // The stored path is only a base here; the requested state selects the file of its
            // step. A state out of range gives an empty path, which then fails to open.
            ok = ReadTriangularMesh(
                GetMarkingGridFileName(request.m_iStateID, file.m_paths.GetNumItems() > 0
                                                               ? file.m_paths[0]
                                                               : XJString("")),
                nodes.get(), elements.get(), false);
            break;
        case NGForgeMAY:
            ok = GetInitialMeshGeometry(file, *elements, *nodes);
            break;
        case NGForgeFG3:
        case NGForgeFR3:
        case NGForgeIN3:
        case NGForgeTH3:
        case NGForgeFG2:
            ok = GetResultFileGeometry(file, request, *elements, *nodes, j);
            break;
        default:
            return SetErrorText(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                                Translate("Illegal file type found", ""));
        }
        if (!ok)
            return false;
        // Ties the elements to the node record of the same file. This holds because both records
        // are added once per file, in the order of j, to arrays that are expected to start empty.
        elements->m_iNodeRecordIndex = j;
        // The IDs count from 1, while the connectivity counts from 0. Empty records are passed
        // over, so that having nothing to number is not taken for a failed allocation.
        if ((nodes->m_iNumNodes > 0 && !nodes->SetConsecutiveIDs(1)) ||
            (elements->m_iNumElements > 0 && !elements->SetConsecutiveIDs(1)))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (geometry->m_apElements.Add(elements.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // Released only after a successful Add. If adding the nodes then fails, the elements
        // already belong to the geometry and are not freed here.
        elements.release();
        if (geometry->m_apNodes.Add(nodes.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        nodes.release();
    }
    return true;
}

// Looks through the element descriptions in the first domain of the first state and sets the
// element types of the analysis file. GetConnectionType hands these on, and they fix how many ints
// each element takes in the connections.
bool NGForgeReader::CheckElementType()
{
    FILE* in = OpenResultFile(0, 0, 0);
    if (!in)
        return false;
    bool simplex = false, brick = false;
    XJString header;
    while (FindBlock(in, ".DESCRIPTION_ELT") && ReadBlockToChar(in, header))
    {
        const int dim = atoi(~GetHeaderValue(header, "DIM"));
        const int nel = atoi(~GetHeaderValue(header, "NEL"));
        // The node count alone is not enough: NEL = 4 is a tetrahedron with DIM = 3 but a quad
        // with DIM = 2. Other combinations are ignored.
        if ((dim == 3 && nel == 4) || (dim == 2 && nel == 3))
            simplex = true;
        if ((dim == 3 && nel == 8) || (dim == 2 && nel == 4))
            brick = true;
        SkipRecord(in);
    }
    ReleaseFile(in);
    // A file has only one surface and one volume type, so a mix of both families could not be read
    // with the right element length.
    if (simplex && brick)
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::CheckElementType"), kErrFEMInterface,
                        "Both tetrahedrons/triangles and hexahedrons/quads not allowed.");
    NGForgeFile* main = GetAnalysisFile();
    if (main)
    {
        // Without a matching description the triangle and tetrahedron types are taken, since only
        // a found brick or quad selects the others.
        main->m_iSurfaceType = brick ? 4 : 2;
        main->m_iVolumeType = brick ? 9 : 7;
    }
    return true;
}
