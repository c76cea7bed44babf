// Dies: numbered die result files with their node separators, the binary
// .out form holding all dies of an analysis, and the rigid motion of every
// die at a state as one 4x4 matrix per die.
#include "NGForgeReader.h"

#include "XJOElementTypes.h"
#include "XJOError.h"
#include "XJOGeometryMath.h"
#include "XJOVectorArrays.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace ng_forge_dies
{
// The directory is cut off first, so a dot in a directory name plays no part. Only the last
// extension goes: "dir/tool.v2.out" gives "tool.v2".
std::string Stem(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

// i counts from 0 and the shown number from 1: "dir/tool.out" with i = 0 gives "tool - 1".
XJString DieName(const XJString& path, int i)
{
    XJString name;
    name.SetFormat("%s - %d", Stem(~path).c_str(), i + 1);
    return name;
}

// Column-major 4x4 products in double.
struct NGForgeMatrix
{
    // The element in a given row and column is m[col * 4 + row], so the translation occupies
    // entries 12 to 14.
    double m[16];
    static NGForgeMatrix Identity()
    {
        NGForgeMatrix r{};
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0;
        return r;
    }
    // A sign of -1 gives the inverse shift, used to bring a rotation centre to the origin before
    // turning about it.
    static NGForgeMatrix Translation(const double* t, double sign)
    {
        NGForgeMatrix r = Identity();
        r.m[12] = sign * t[0];
        r.m[13] = sign * t[1];
        r.m[14] = sign * t[2];
        return r;
    }
    // Right-handed rotation by the vector's length about its direction.
    static NGForgeMatrix Rotation(const double* a)
    {
        // The axis-angle formula, with the length of the vector as the angle in radians. For (0,
        // 0, pi/2) the first column becomes (0, 1, 0), so the x axis turns onto the y axis.
        const double squared = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
        NGForgeMatrix r = Identity();
        // A length under about 1e-30 counts as no rotation, which avoids dividing by zero. Written
        // as a negated comparison so that a NaN also ends up as the identity.
        if (!(squared > 1e-60))
            return r;
        const double angle = std::sqrt(squared);
        const double x = a[0] / angle, y = a[1] / angle, z = a[2] / angle;
        const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
        r.m[0] = t * x * x + c;
        r.m[1] = t * x * y + s * z;
        r.m[2] = t * x * z - s * y;
        r.m[4] = t * x * y - s * z;
        r.m[5] = t * y * y + c;
        r.m[6] = t * y * z + s * x;
        r.m[8] = t * x * z + s * y;
        r.m[9] = t * y * z - s * x;
        r.m[10] = t * z * z + c;
        return r;
    }
    // This applied after other.
    NGForgeMatrix After(const NGForgeMatrix& other) const
    {
        // The product of this matrix with other, so a point goes through other first. The order
        // matters: turning and then shifting is not the same as shifting and then turning.
        NGForgeMatrix r{};
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
            {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += m[k * 4 + row] * other.m[col * 4 + k];
                r.m[col * 4 + row] = sum;
            }
        return r;
    }
};
} // namespace ng_forge_dies

// values holds n dies of v floats each, laid out as up to five triples: translation, first
// rotation vector, its centre, second rotation vector, its centre. Each die gets one matrix that
// combines these motions.
bool NGForgeReader::CreateDieMatrix(XJMatrix4Array& matrices, const float* values, int v, int n)
{
    using ng_forge_dies::NGForgeMatrix;
    if (n < 0 || !matrices.SetSize(n, -1, true) || matrices.GetNumItems() != n)
        return SetAllocError(XJ_ERROR_LOCATION("NGForgeReader::CreateDieMatrix"));
    // Values a die does not give keep those of the die before.
    double t[3] = {0, 0, 0}, a1[3] = {0, 0, 0}, c1[3] = {0, 0, 0}, a2[3] = {0, 0, 0},
           c2[3] = {0, 0, 0};
    double* parts[5] = {t, a1, c1, a2, c2};
    for (int i = 0; i < n; ++i)
    {
        // The offset is computed in long long so that the product of die index and v does not
        // overflow an int.
        const float* die = values + (long long)i * v;
        // A triple is read only when v covers all of it. With v = 6 the translation and first
        // rotation are read (6 > 2 and 6 > 5) but not the centre (6 > 8 fails), which then stays
        // at the origin.
        for (int p = 0; p < 5; ++p)
            if (v > 3 * p + 2)
                for (int c = 0; c < 3; ++c)
                    parts[p][c] = die[3 * p + c];
        // Moves the centre to the origin, turns, moves back, and then applies the translation.
        // With the centre at (1, 0, 0) and any turn, the point (1, 0, 0) stays in place until the
        // translation is applied.
        NGForgeMatrix m = NGForgeMatrix::Translation(c1, -1.0);
        m = NGForgeMatrix::Rotation(a1).After(m);
        m = NGForgeMatrix::Translation(c1, 1.0).After(m);
        m = NGForgeMatrix::Translation(t, 1.0).After(m);
        // The second rotation needs all fifteen values. It follows the first motion, so its centre
        // is a position in the already moved frame.
        if (v == 15)
        {
            m = NGForgeMatrix::Translation(c2, -1.0).After(m);
            m = NGForgeMatrix::Rotation(a2).After(m);
            m = NGForgeMatrix::Translation(c2, 1.0).After(m);
        }
        // The products are formed in double and narrowed once at the end, which keeps rounding
        // from building up over the chain.
        for (int k = 0; k < 16; ++k)
            matrices[i].m[k] = float(m.m[k]);
    }
    return true;
}

// Reads the die positions of one state and appends a matrix to matrices for each die file of the
// requested geometry; entries already there are kept.
bool NGForgeReader::GetTransformations(const XJFRResultRequest& request, XJMatrix4Array* matrices,
                                       XJProgress*)
{
    const char* method = "NGForgeReader::GetTransformations";
    if (!matrices)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    FILE* in = OpenResultFile(request.m_iStateID, 0, 0);
    if (!in)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotFound);
    XJString header;
    // A state without this block has no die motion to report: the call succeeds and appends
    // nothing.
    if (!FindBlock(in, ".POS_OUTILS") || !ReadBlockToChar(in, header))
    {
        ReleaseFile(in);
        return true;
    }
    const int n = atoi(~GetHeaderValue(header, "NBVAL"));
    const int v = atoi(~GetHeaderValue(header, "DIM"));
    if (n <= 0 || v <= 0)
    {
        ReleaseFile(in);
        return true;
    }
    // Each value takes at least 4 bytes, so 3 dies of 15 values need 180. The test comes before
    // the vector is sized, so that a damaged count cannot ask for a huge allocation.
    if ((long long)n * v * 4 > BytesLeft(in))
    {
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Number of dies larger than the file holds.");
    }
    std::vector<float> values(size_t(n) * size_t(v));
    if (!ReadFloatBlock(in, values.data(), n * v, GetHeaderValue(header, "TYPE")))
    {
        ReleaseFile(in);
        // Sets the general read error only if the block reader left none, so a more specific one
        // is kept.
        if (!HasError())
            SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
        return false;
    }
    XJMatrix4Array all;
    if (!CreateDieMatrix(all, values.data(), v, n))
    {
        ReleaseFile(in);
        return SetErrorText(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                            Translate("Error creating transformation matrices for die.", ""));
    }
    // Position of the current die among the dies of all geometries, which is how the block numbers
    // them. If the first geometry has 2 dies, the first die of the next one takes all[2].
    int r = 0;
    for (int g = 0; g < GetNumGeometries(); ++g)
        for (const auto& file : m_geometries[size_t(g)]->m_files)
        {
            if (!IsDieKind(file->m_eFileType))
                continue;
            // A block with fewer dies than the analysis leaves the later ones unmoved.
            if (g == request.m_iGeometryID)
            {
                XJMatrix4 identity;
                for (int k = 0; k < 16; ++k)
                    identity.m[k] = (k % 5) == 0 ? 1.0f : 0.0f;
                if (!matrices->SetGrow(matrices->GetNumItems(), r < n ? all[r] : identity))
                {
                    ReleaseFile(in);
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                }
            }
            // Counted for dies of other geometries too; otherwise the requested one would start at
            // the wrong matrix.
            ++r;
        }
    ReleaseFile(in);
    return true;
}

// Loads the separators GetDieIndex needs to tell which die a node belongs to. A file without the
// block, or with a count of 0, leaves the geometry's separators unchanged and still succeeds.
bool NGForgeReader::ReadDieSeparators(NGForgeGeometry& geometry, int state)
{
    const char* method = "NGForgeReader::ReadDieSeparators";
    FILE* in = OpenDieResultFile(state);
    // The state is checked before it indexes m_steps, so an invalid one reports the file name of
    // step 0 instead of reading outside the list.
    if (!in)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotFound, "Cannot open .dr3 file: %s",
                        ~GetDieResultFileName(state >= 0 && size_t(state) < m_steps.size()
                                                  ? m_steps[size_t(state)]
                                                  : 0));
    XJString header;
    if (FindBlock(in, ".UTIL_OUTIL") && ReadBlockToChar(in, header))
    {
        const int n = atoi(~GetHeaderValue(header, "NBVAL"));
        if (n > 0)
        {
            // One int precedes the values and has to be read past.
            ReadInt(in);
            std::vector<int> separators;
            // Read into a local list first, so that a failed read leaves the geometry's own
            // separators alone.
            if (!ReadIntRecord(in, separators, n, 1, method))
            {
                ReleaseFile(in);
                return false;
            }
            geometry.m_dieSeparators = separators;
        }
    }
    ReleaseFile(in);
    return true;
}

// Looks for a die result file at the first step and, if there is one, replaces the .out dies with
// it. Most ways of returning false mean that the dies stay as they are, and FindAnalysisFiles does
// not look at the result.
bool NGForgeReader::Find_DR3_Die()
{
    const char* method = "NGForgeReader::Find_DR3_Die";
    const XJString root = GetAnalysisRootName();
    if (m_steps.empty())
        return false;
    char digits[32];
    // The number must be written as on disk: step 10 becomes "00010" in a padded analysis and "10"
    // otherwise.
    snprintf(digits, sizeof digits, m_bZeroPaddedSteps ? "%05d" : "%d", m_steps[0]);
    const std::string name = std::string(~root) + digits + ~GetExtension(4);
    // The result may be present as itself or through a ".lnk" file beside it; either is enough to
    // try opening it.
    if (access(name.c_str(), R_OK) != 0 && access((name + ".lnk").c_str(), R_OK) != 0)
        return false;
    // The .out dies stand in until a die result file that opens replaces them
    // (a lone link leaves them in place).
    FILE* in = OpenBlockFile(name.c_str());
    if (!in)
        return false;
    XJStringArray names;
    // The names of the removed dies are collected to be given to the new ones by position.
    RemoveGeometriesOfKind(NGForgeOUT, &names);
    if (!AddGeometry(4, root, ""))
    {
        ReleaseFile(in);
        return false;
    }
    // Relies on AddGeometry having put the new geometry at the end of the list.
    NGForgeGeometry* geometry = m_geometries.back().get();
    int dies = 1;
    XJString header;
    if (FindBlock(in, ".UTIL_OUTIL") && ReadBlockToChar(in, header))
    {
        // One file record per die: a count the block's record cannot hold is damage.
        const long long listed = atoll(~GetHeaderValue(header, "NBVAL"));
        // The block lists one separator more than there are dies: 4 separators stand for 3 dies. A
        // count that is missing, too small or too large for the file leaves a single die.
        if (listed > 1 && 4 * listed <= BytesLeft(in))
            dies = int(listed - 1);
    }
    ReleaseFile(in);
    // AddGeometry made the first file. The loop below adds one per further die with the same
    // paths, since all dies share one result file and are told apart by the separators.
    NGForgeFile* first = geometry->GetFile(0);
    if (names.GetNumItems() > 0)
        first->m_sName = names[0];
    for (int i = 1; i < dies; ++i)
    {
        NGForgeFile* file = new (std::nothrow) NGForgeFile(this);
        if (!file)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        file->m_eFileType = NGForgeDR3;
        file->m_paths = first->m_paths;
        // Dies beyond the collected names get a generated one: two names, three dies and the root
        // "dir/run" make the third "run - 3".
        file->m_sName = i < names.GetNumItems() ? names[i] : ng_forge_dies::DieName(root, i);
        geometry->AddFile(file);
    }
    return true;
}

// Reads no more than the header, to learn how many parts there are, and adds one file per part,
// each with the same path. The mesh itself is read later by Get_OUT_DieGeometry.
bool NGForgeReader::Add_OUT_DieGeometry(const XJString& path, const XJStringArray* names)
{
    const char* method = "NGForgeReader::Add_OUT_DieGeometry";
    FILE* in = OpenBlockFile(~path);
    if (!in)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileRead,
                        "*.die file exists, but not readable.");
    // The int that opens the record; Get_OUT_DieGeometry compares it with the one that closes it.
    ReadInt(in);
    ReadInt(in); // polygons
    ReadInt(in); // nodes
    const int parts = ReadInt(in);
    // The short-read flag and the bytes left are taken while the file is still open.
    const bool shortRead = m_bShortRead;
    const long long left = BytesLeft(in);
    ReleaseFile(in);
    // Every part takes two ints of the header.
    if (shortRead || parts < 1 || 8LL * parts > left)
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                        "Error in .out file: Num Nodes, polygons or parts <= 0.");
    std::unique_ptr<NGForgeGeometry> geometry(new (std::nothrow) NGForgeGeometry);
    if (!geometry)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (int i = 0; i < parts; ++i)
    {
        NGForgeFile* file = new (std::nothrow) NGForgeFile(this);
        if (!file)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        file->m_eFileType = NGForgeOUT;
        file->m_paths.Add(path);
        // Given names are used by position; parts beyond them are named after the file and their
        // number.
        file->m_sName =
            names && i < names->GetNumItems() ? (*names)[i] : ng_forge_dies::DieName(path, i);
        geometry->AddFile(file);
    }
    AddGeometryToList(geometry.release());
    return true;
}

// Reads the whole file, checks that its tables agree with each other, and then cuts the mesh into
// parts. Part i becomes node record i and element record i of output.
bool NGForgeReader::Get_OUT_DieGeometry(NGForgeGeometry& geometry, XJFRGeometry* output)
{
    const char* method = "NGForgeReader::Get_OUT_DieGeometry";
    const NGForgeFile* first = geometry.GetFile(0);
    FILE* in =
        first && first->m_paths.GetNumItems() > 0 ? OpenBlockFile(~first->m_paths[0]) : nullptr;
    if (!in)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotFound);
    const int lead = ReadInt(in);
    const int p = ReadInt(in);
    const int n = ReadInt(in);
    const int q = ReadInt(in);
    if (p < 1 || n < 1 || q < 1 || m_bShortRead)
    {
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                        "Error in .out file: Num Nodes, polygons or parts <= 0.");
    }
    // Header ints, positions and triangles must all fit in the file.
    const long long needed = 4LL * (2 * q + 2) + 24LL * n + 8 + 12LL * p + 8;
    // 24 bytes per node are three 8-byte reals and 12 per triangle are three ints. One part with 4
    // nodes and 2 triangles needs 16 + 96 + 8 + 24 + 8 = 152 bytes. The test comes before the
    // lists are sized by these counts.
    if (needed > BytesLeft(in))
    {
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Counts larger than the file holds.");
    }
    ReadInt(in);
    std::vector<int> ends, starts;
    // ends[i] is one past the last triangle of part i; starts[i] is its first node, with the node
    // total as an extra last entry. Parts of 4 and 3 nodes with 2 and 1 triangles have starts 0,
    // 4, 7 and ends 2, 3.
    if (!ReadIntRecord(in, ends, q, 1, method) || !ReadIntRecord(in, starts, q + 1, 1, method))
    {
        ReleaseFile(in);
        return false;
    }
    const int trail = ReadInt(in);
    // The record carries the same int at both ends; a difference means the tables between were not
    // read where they lie.
    if (trail != lead)
    {
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                        "Header start/end does not match.");
    }
    // This test, the next one and the ascending test together keep each part's range inside the
    // position and triangle lists, which the copying below relies on.
    if (starts[size_t(q)] != n)
    {
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Last node part does not match number of nodes.");
    }
    if (ends[size_t(q) - 1] != p)
    {
        ReleaseFile(in);
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Last connect does not match number of connects.");
    }
    // Parts must take ascending, non-empty-safe ranges of nodes and polygons.
    for (int i = 0; i < q; ++i)
        if (starts[size_t(i)] < 0 || starts[size_t(i)] > starts[size_t(i) + 1] ||
            ends[size_t(i)] < (i ? ends[size_t(i) - 1] : 0))
        {
            ReleaseFile(in);
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Part %d: node starts or polygon ends not ascending.", i + 1);
        }
    // Stored only after the checks, so a file refused by them leaves the old separators in place.
    geometry.m_dieSeparators = starts;
    std::vector<float> positions(size_t(n) * 3);
    // The file holds 8-byte reals, as the RE8 tag says; they are stored as floats.
    if (!ReadFloatBlockVectors(in, positions.data(), n, "RE8"))
    {
        ReleaseFile(in);
        if (!HasError())
            SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
        return false;
    }
    const int connectLead = ReadInt(in);
    std::vector<int> triangles;
    if (!ReadIntRecord(in, triangles, 3 * p, 1, method))
    {
        ReleaseFile(in);
        return false;
    }
    const int connectTrail = ReadInt(in);
    // Nothing more is read, so the returns below need not release the file.
    ReleaseFile(in);
    if (connectLead != connectTrail)
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                        "Header start/end does not match.");
    for (int part = 0; part < q; ++part)
    {
        const int nodeStart = starts[size_t(part)];
        const int nodeCount = starts[size_t(part) + 1] - nodeStart;
        // A part's triangles begin where those of the part before end: with ends 2, 3 the second
        // part starts at triangle 2 and has 1.
        const int triStart = part ? ends[size_t(part) - 1] : 0;
        const int triCount = ends[size_t(part)] - triStart;
        std::unique_ptr<XJFRNodes> nodes(new (std::nothrow) XJFRNodes);
        std::unique_ptr<XJFRElements> elements(new (std::nothrow) XJFRElements);
        if (!nodes || !elements)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // A part without nodes or triangles skips the allocation but still yields both records, so
        // record numbers keep matching part numbers.
        if (nodeCount > 0)
        {
            if (!nodes->Allocate(nodeCount, false))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            memcpy(nodes->m_pfCoordinates, positions.data() + 3LL * nodeStart,
                   size_t(nodeCount) * 3 * sizeof(float));
        }
        if (triCount > 0)
        {
            if (!elements->Allocate(triCount, 3 * triCount, 0, false, false))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            for (int l = 0; l < triCount; ++l)
            {
                elements->m_piElementStarts[l] = 3 * l;
                for (int c = 0; c < 3; ++c)
                {
                    const long long named = triangles[size_t(3 * (triStart + l) + c)];
                    // A triangle must name nodes of its own part; the file's
                    // number may be any int, so no sum of it stays in int.
                    const long long node = named - nodeStart;
                    // Node numbers become local to the part. In a part of 3 nodes that starts at
                    // node 4, number 5 becomes 1, while 3 gives -1 and 7 gives 3, both of which
                    // are refused.
                    if (node < 0 || node >= nodeCount)
                        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                        "Triangle %d names node %lld outside its part.",
                                        triStart + l + 1, named + 1);
                    elements->m_piConnectivity[3 * l + c] = int(node);
                }
            }
        }
        elements->m_iCommonType = 2;
        // Ties the triangles to the node record of their own part, which the local numbers count
        // in.
        elements->m_iNodeRecordIndex = part;
        if ((triCount > 0 && !elements->SetConsecutiveIDs(1)) ||
            (nodeCount > 0 && !nodes->SetConsecutiveIDs(1)))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (output->m_apElements.Add(elements.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // Released only once output has accepted the pointer: a failed Add still frees the object
        // here, and a successful one leaves output as its owner.
        elements.release();
        if (output->m_apNodes.Add(nodes.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        nodes.release();
    }
    return true;
}

// All dies share one node record, and each die gets an element record of its own, picked from the
// common mesh by the separators. This differs from the .out form, where each part has its own
// nodes.
bool NGForgeReader::Get_DR3_DieGeometry(NGForgeGeometry& geometry,
                                        const XJFRGeometryRequest& request, XJFRGeometry* output)
{
    const char* method = "NGForgeReader::Get_DR3_DieGeometry";
    const int s = request.m_iStateID;
    // Read again for the requested state, and before GetDieIndex is used below.
    if (!ReadDieSeparators(geometry, s))
        return false;
    NGForgeFile* first = geometry.GetFile(0);
    std::unique_ptr<XJFRNodes> nodes(new (std::nothrow) XJFRNodes);
    if (!nodes)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!GetResultFileNodes(*first, s, nodes.get(), 0))
        return false;
    if (nodes->m_iNumNodes > 0 && !nodes->SetConsecutiveIDs(1))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (output->m_apNodes.Add(nodes.get()) < 0)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    nodes.release();
    // Loads the elements into the file's own groups, from which the loop below copies.
    if (!GetResultFileElementsIntoGroup(*first, s, 0))
        return false;
    // Volume elements are used when there are any, surface elements otherwise.
    const XJFRElements& main = first->m_volumeElements.m_iNumElements > 0
                                   ? first->m_volumeElements
                                   : first->m_surfaceElements;
    // Nodes per element, the same for the whole group, so element e starts at entry k * e.
    const int k = XJElementTypeNumNodes(main.m_iCommonType);
    for (int d = 0; d < geometry.GetNumFiles(); ++d)
    {
        std::unique_ptr<XJFRElements> elements(new (std::nothrow) XJFRElements);
        if (!elements)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        elements->m_iNodeRecordIndex = 0;
        std::vector<int> picked;
        // The last node of an element decides its die: with k = 3, element 2 is judged by entry 8.
        // The whole mesh is scanned once per die.
        for (int e = 0; e < main.m_iNumElements; ++e)
            if (geometry.GetDieIndex(main.m_piConnectivity[k * e + k - 1]) == d)
                picked.push_back(e);
        // A die without elements still adds an empty record, so that record d stays die d.
        if (!picked.empty())
        {
            const int count = int(picked.size());
            if (!elements->Allocate(count, count * k, 0, false, false))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            // Node numbers are copied unchanged, since the dies use the shared node record.
            for (int i = 0; i < count; ++i)
            {
                elements->m_piElementStarts[i] = k * i;
                memcpy(elements->m_piConnectivity + k * i,
                       main.m_piConnectivity + k * picked[size_t(i)], size_t(k) * sizeof(int));
            }
            elements->m_iNodeRecordIndex = 0;
            elements->m_iCommonType = main.m_iCommonType;
            if (!elements->SetConsecutiveIDs(1))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        if (output->m_apElements.Add(elements.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        elements.release();
    }
    return true;
}
