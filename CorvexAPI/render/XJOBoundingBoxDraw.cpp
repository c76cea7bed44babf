#include "XJOBoundingBox.h"

#include "XJODrawContext.h"

#include <GL/gl.h>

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
        const XJVector& from = corners[kEdges[e][0]];
        drawContext->AddAxisNumbers(from, corners[kEdges[e][1]], white, 10, "%g",
                                    XJBoundingBoxDrawImpl::Along(from, e / 4), 1.0f, false);
    }
}

void XJBoundingBox::DrawSolid() const
{
    const XJVector& a = min;
    const XJVector& b = max;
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
