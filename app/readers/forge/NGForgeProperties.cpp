// The display settings the reader proposes for its geometries: outlines of
// every part of a two-dimensional analysis, marking grids as lines or fold
// points, and the mirror planes of the analysis' symmetry blocks.
#include "NGForgeReader.h"

#include "NGGlobals.h"
#include "NGSettings.h"

#include "XJOError.h"
#include "XJOFile.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOMirrorHandler.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOValueTypes.h"

#include <cmath>
#include <cstdio>

namespace ng_forge_properties
{
// A sub-group of the type whose first target ids are the given ones.
XJPropertyGroupAPI* AddTargeted(XJPropertyGroupAPI& group, int type, const int* ids, int count)
{
    // The new group takes the next free ID of its parent, so repeated calls add groups and do not
    // replace earlier ones.
    XJPropertyGroupAPI* sub = group.AddCreateGroup(group.GetNextFreeSubGroupId(), type);
    if (!sub)
        return nullptr;
    // The target count is the larger of what the type expects and what the caller passes. Only the
    // first count targets are set here.
    const int known = XJPropertyGroupAPI::GetTypeTargetCount(type);
    if (!sub->SetNumTargetIDs(known > count ? known : count))
        return nullptr;
    for (int i = 0; i < count; ++i)
        sub->SetTargetID(i, ids[i]);
    return sub;
}
} // namespace ng_forge_properties

// Fills planes with up to three symmetry planes from the file of the first state and returns true
// if there is at least one. Rows from count on stay zero, which GetProperties relies on when it
// writes all three.
bool NGForgeReader::ReadSymmetryPlanes(double planes[3][4], int& count)
{
    count = 0;
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 4; ++c)
            planes[p][c] = 0.0;
    FILE* in = OpenResultFile(0, 0, 0);
    if (!in)
        return false;
    XJString header;
    // Relies on FindBlock searching on from the current position, so that each pass reaches the
    // next block.
    while (count < 3 && FindBlock(in, ".SYMETRIES"))
    {
        // The record after the name holds a, b, c and e of a x + b y + c z = e.
        const int length = ReadInt(in);
        // Four doubles take 32 bytes, so a shorter record cannot hold a plane and ends the search.
        // Planes read before it are kept.
        if (m_bShortRead || length < 32)
            break;
        double v[4];
        for (double& x : v)
            x = ReadDouble(in);
        if (m_bShortRead)
            break;
        // Skips what the record holds beyond the four values (8 bytes for a length of 40). The
        // ReadInt after it consumes the length repeated at the record's end, so that SkipRecord
        // starts on a record boundary.
        XJFileSkipStream(in, length - 32);
        ReadInt(in);
        SkipRecord(in);
        planes[count][0] = v[0];
        planes[count][1] = v[1];
        planes[count][2] = v[2];
        // The stored form has e on the right-hand side, the mirror wants a x + b y + c z + d = 0.
        // The plane x = 5, read as 1, 0, 0, 5, therefore becomes 1, 0, 0, -5.
        planes[count][3] = -v[3];
        ++count;
    }
    ReleaseFile(in);
    return count > 0;
}

// Returns true only if the group ends up with a sub-group. False can thus mean that there is
// nothing to propose, not just that something failed.
bool NGForgeReader::GetProperties(XJPropertyGroupAPI* group)
{
    using ng_forge_properties::AddTargeted;
    const char* method = "NGForgeReader::GetProperties";
    if (!group)
        return false;
    group->SetGroupType(100);
    const bool forge2 = m_iFileKind == 10;
    if (forge2)
        for (int g = 0; g < GetNumGeometries(); ++g)
            for (int j = 0; j < m_geometries[size_t(g)]->GetNumFiles(); ++j)
            {
                // The last target combines geometry and file: file 3 of geometry 2 is 2000003. The
                // numbers stay distinct as long as a geometry has fewer than a million files.
                const int ids[4] = {0, 0, g, g * 1000000 + j};
                XJPropertyGroupAPI* sub = AddTargeted(*group, 119, ids, 4);
                if (!sub)
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                sub->SetBool(XJ_PB_PA_OUTLINE_MESH, 1, false);
            }
    if (m_markingGrids.GetNumItems() > 0)
        for (int g = 0; g < GetNumGeometries(); ++g)
        {
            const NGForgeGeometry& geometry = *m_geometries[size_t(g)];
            if (geometry.GetType() != NGForgeMRK)
                continue;
            const int ids[4] = {0, 0, g, g * 1000000};
            XJPropertyGroupAPI* sub = AddTargeted(*group, 119, ids, 4);
            if (!sub)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            // Grids without fold lines need just the line style. Size and colours below apply to
            // folds, which are drawn as points.
            if (!geometry.HoldsFoldLines())
            {
                sub->SetInt(XJ_PI_PA_DRAW_STYLE, 1, false);
                continue;
            }
            // Size 3 and white are the values used when there is no settings object.
            int size = 3;
            unsigned char r = 255, gr = 255, b = 255;
            if (NGSettings* settings = NGGetSettings())
            {
                settings->ReadInt("Preferences/Transvalor/FoldsPointSize", size);
                settings->ReadColor("Preferences/Transvalor/FoldsColor", r, gr, b);
            }
            sub->SetInt(XJ_PI_PA_DRAW_STYLE, 2, false);
            sub->SetInt(XJ_PI_PA_POINT_SIZE, size, false);
            sub->SetColor(XJ_PC_PA_AMBIENT_FRONT, XJColor(r, gr, b), false);
            sub->SetColor(XJ_PC_PA_DIFFUSE_FRONT, XJColor(r, gr, b), false);
        }
    double planes[3][4];
    int count = 0;
    if (ReadSymmetryPlanes(planes, count))
    {
        const int ids[1] = {0};
        XJPropertyGroupAPI* sub = AddTargeted(*group, 120, ids, 1);
        if (!sub)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // A two-dimensional analysis is mirrored by its first two planes at most, so the master
        // plane is cleared even if a third block was read.
        if (forge2)
            for (int c = 0; c < 4; ++c)
                planes[2][c] = 0.0;
        static const int kPlaneIDs[3] = {XJ_PF_MI_PLANE_1_A, XJ_PF_MI_PLANE_2_A,
                                         XJ_PF_MI_MASTER_PLANE_A};
        static const int kMasterIDs[4] = {XJ_PF_MI_MASTER_PLANE_A, XJ_PF_MI_MASTER_PLANE_B,
                                          XJ_PF_MI_MASTER_PLANE_C, XJ_PF_MI_MASTER_PLANE_D};
        // The first two planes are addressed by adding c to the ID of their A coefficient, so
        // those IDs must be consecutive. The master plane's IDs are listed singly and need not be.
        for (int p = 0; p < 3; ++p)
            for (int c = 0; c < 4; ++c)
                sub->SetFloat(p == 2 ? kMasterIDs[c] : kPlaneIDs[p] + c, float(planes[p][c]),
                              false);
        int passes = 1;
        if (count > 1)
        {
            const double* n1 = planes[0];
            const double* n2 = planes[1];
            // The sign is turned so that the angle is the one enclosed between the planes and not
            // the one between their normals. Opposed normals, as of two parallel walls, give angle
            // 0.
            const double dot = -(n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2]);
            const double lengths = std::sqrt(n1[0] * n1[0] + n1[1] * n1[1] + n1[2] * n1[2]) *
                                   std::sqrt(n2[0] * n2[0] + n2[1] * n2[1] + n2[2] * n2[2]);
            double cosine = lengths > 0 ? dot / lengths : 1.0;
            // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN and the
            // conversion to int below would be undefined.
            cosine = cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine);
            const double angle = std::acos(cosine);
            const double pi = 3.14159265358979323846;
            // The number of sectors that fill the turn, less the one already there. Planes at 90
            // degrees give 2 pi / (pi / 2) - 1 = 3 passes, or 1 in two dimensions, where half a
            // turn is filled. Parallel planes would divide by zero and get 2 passes.
            passes = angle < 1e-30 ? 2 : int((forge2 ? pi : 2 * pi) / angle) - 1;
        }
        sub->SetInt(XJ_PI_MI_NUM_PASSES, passes, false);
    }
    return group->GetNumSubGroups() > 0;
}
