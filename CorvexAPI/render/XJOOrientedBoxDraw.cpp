#include "XJOOrientedBox.h"

#include <GL/gl.h>

void XJOrientedBox::Draw(bool filled) const
{
    XJVector corners[8];
    int faces[24];
    float normals[18];
    GetCornersAndFaces(corners, faces, normals);
    if (filled)
    {
        for (int f = 0; f < 6; ++f)
        {
            glBegin(GL_POLYGON);
            glNormal3fv(normals + 3 * f);
            for (int k = 0; k < 4; ++k)
            {
                const XJVector& c = corners[faces[4 * f + k]];
                glVertex3f(c.x, c.y, c.z);
            }
            glEnd();
        }
        return;
    }
    // Corners 0..3 lie on the -v face and 4..7 on the +v face, in the same
    // order, so k and k + 4 span the edges between them.
    for (int side = 0; side < 2; ++side)
    {
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < 4; ++k)
            glVertex3f(corners[4 * side + k].x, corners[4 * side + k].y, corners[4 * side + k].z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (int k = 0; k < 4; ++k)
    {
        glVertex3f(corners[k].x, corners[k].y, corners[k].z);
        glVertex3f(corners[k + 4].x, corners[k + 4].y, corners[k + 4].z);
    }
    glEnd();
}
