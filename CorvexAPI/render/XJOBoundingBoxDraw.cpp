/*
 * Draws a box as filled faces, as coloured edges with optional axis numbers, or as a bare solid,
 * and measures how many window pixels it spans. Draw looks up both faces and edges in one array of
 * eight corners, so the edge table depends on the corner order that GetCornersAndFaces delivers.
 * The table also holds four edges per axis, which lets edge number divided by 4 serve as the axis
 * for colours and labels. DrawSolid uses none of this and reads min and max directly.
 */
#include "XJOBoundingBox.h"

#include "XJODrawContext.h"
#include "XJOPlane.h"

#include <GL/gl.h>

#include <climits>

namespace XJBoundingBoxDrawImpl
{
// The twelve edges in face-order corners: x edges, y edges, z edges.
const int kEdges[12][2] = {{0, 1}, {3, 2}, {4, 5}, {7, 6}, {0, 4}, {1, 5},
                           {2, 6}, {3, 7}, {3, 0}, {2, 1}, {7, 4}, {6, 5}};

void Vertex(const XJVector& v)
{
    glVertex3f(v.x, v.y, v.z);
}

float Along(const XJVector& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
} // namespace XJBoundingBoxDrawImpl

// Measures the window rectangle around the projected corners, not the box's exact outline. On
// false, *pixels is left untouched; pixels may be null when only the yes or no matters.
bool XJBoundingBox::GetProjectedArea(const XJDrawContext* drawContext, const XJPlane& plane,
                                     int* pixels) const
{
    if (!drawContext)
        return false;
    // The limits start inverted, so the first projected corner replaces all four. If no corner
    // projects, x2 stays below x1 and the test after the loop returns false.
    int x1 = INT_MAX, y1 = INT_MAX, x2 = -1, y2 = -1;
    const XJIntPair size = drawContext->GetViewportSize();
    XJVector corners[8];
    GetCorners(corners);
    for (const XJVector& corner : corners)
    {
        // A corner behind the plane has no meaningful window position.
        if (plane.Evaluate(corner) < 0.0f)
            return false;
        int window[2];
        if (!drawContext->WorldToWindow(corner, window, nullptr))
            continue;
        // Clamping keeps off-screen corners from inflating the area: x = -40 counts as 0. A box
        // wholly to the left collapses to x1 = x2 = 0 and still counts as one column.
        const int x = window[0] < 0 ? 0 : (window[0] > size.first ? size.first : window[0]);
        const int y = window[1] < 0 ? 0 : (window[1] > size.second ? size.second : window[1]);
        x1 = x < x1 ? x : x1;
        y1 = y < y1 ? y : y1;
        x2 = x > x2 ? x : x2;
        y2 = y > y2 ? y : y2;
    }
    if (x2 < x1 || y2 < y1)
        return false;
    // Both ends are included: x from 10 to 19 and y from 5 to 9 give 10 * 5 = 50.
    if (pixels)
        *pixels = (x2 - x1 + 1) * (y2 - y1 + 1);
    return true;
}

// rgb matters only for the wireframe; filled faces take the current GL colour. Without rgb the
// edges are coloured by axis. Labels need a draw context, the shapes do not.
void XJBoundingBox::Draw(XJDrawContext* drawContext, bool filled, bool labels,
                         const unsigned char* rgb) const
{
    using XJBoundingBoxDrawImpl::kEdges;
    using XJBoundingBoxDrawImpl::Vertex;
    XJVector corners[8], normals[6];
    int faces[24];
    GetCornersAndFaces(corners, faces, normals);
    if (filled)
    {
        for (int f = 0; f < 6; ++f)
        {
            glBegin(GL_POLYGON);
            glNormal3f(normals[f].x, normals[f].y, normals[f].z);
            // Each face owns four consecutive corner indices, so face 2 reads faces[8] to
            // faces[11].
            for (int k = 0; k < 4; ++k)
                Vertex(corners[faces[4 * f + k]]);
            glEnd();
        }
    }
    else
    {
        if (rgb && drawContext)
            drawContext->SetColor3ub(rgb);
        glBegin(GL_LINES);
        for (int e = 0; e < 12; ++e)
        {
            if (!rgb)
            {
                // Edge 5 gives axis 1 and is drawn green; x edges are red and z edges blue.
                const int axis = e / 4;
                glColor3ub(axis == 0 ? 255 : 0, axis == 1 ? 255 : 0, axis == 2 ? 255 : 0);
            }
            Vertex(corners[kEdges[e][0]]);
            Vertex(corners[kEdges[e][1]]);
        }
        glEnd();
    }
    if (!labels || !drawContext)
        return;
    const unsigned char white[3] = {255, 255, 255};
    for (int e = 0; e < 12; ++e)
    {
        // Numbering starts from the first corner's own coordinate along the edge: edge 9 lies on
        // axis 2 and starts at the z of corner 2.
        const XJVector& from = corners[kEdges[e][0]];
        drawContext->AddAxisNumbers(from, corners[kEdges[e][1]], white, 10, "%g",
                                    XJBoundingBoxDrawImpl::Along(from, e / 4), 1.0f, false);
    }
}

void XJBoundingBox::DrawSolid() const
{
    const XJVector& a = min;
    const XJVector& b = max;
    // Five vertex pairs make the four sides around the y axis; the last pair repeats the first to
    // close the ring. The quads after it add the ends at min y and max y. No normals or colours
    // are set, so the current ones apply.
    glBegin(GL_QUAD_STRIP);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(a.x, b.y, a.z);
    glVertex3f(b.x, a.y, a.z);
    glVertex3f(b.x, b.y, a.z);
    glVertex3f(b.x, a.y, b.z);
    glVertex3f(b.x, b.y, b.z);
    glVertex3f(a.x, a.y, b.z);
    glVertex3f(a.x, b.y, b.z);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(a.x, b.y, a.z);
    glEnd();
    glBegin(GL_QUADS);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, a.y, a.z);
    glVertex3f(b.x, a.y, b.z);
    glVertex3f(a.x, a.y, b.z);
    glVertex3f(a.x, b.y, a.z);
    glVertex3f(b.x, b.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glVertex3f(a.x, b.y, b.z);
    glEnd();
}
