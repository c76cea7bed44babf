// Captures what a drawing call sends to GL through feedback mode and takes
// the window coordinates back to object coordinates, so that tests can
// check the vertices primitives emit.
#pragma once

#include "gl_test_util.h"

#include "XJOGeometryMath.h"

#include <GL/glu.h>

#include <functional>
#include <vector>

namespace gl_feedback_util
{

struct Primitive
{
    GLenum token; // GL_POINT_TOKEN, GL_LINE_TOKEN (resets too) or GL_POLYGON_TOKEN
    std::vector<XJVector> vertices;
    std::vector<gl_test_util::RGB> colors; // with colour capture only
    std::vector<XJVector> texCoords;       // with texture capture only: s, t, 0
};

// Object coordinates under the current modelview and projection; draws
// with the given call and returns the captured primitives. Texture capture
// takes the colours too.
inline std::vector<Primitive> Capture(const std::function<void()>& draw, bool withColor = false,
                                      bool withTexture = false)
{
    withColor = withColor || withTexture;
    std::vector<GLfloat> buffer(1 << 18);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()),
                     withTexture ? GL_3D_COLOR_TEXTURE
                     : withColor ? GL_3D_COLOR
                                 : GL_3D,
                     buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    double modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int vertexSize = withTexture ? 11 : withColor ? 7 : 3;
    std::vector<Primitive> out;
    int i = 0;
    auto vertex = [&](Primitive& p)
    {
        double x = 0, y = 0, z = 0;
        gluUnProject(buffer[i], buffer[i + 1], buffer[i + 2], modelview, projection, viewport, &x,
                     &y, &z);
        p.vertices.push_back(
            XJVector(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
        if (withColor)
            p.colors.push_back({static_cast<int>(buffer[i + 3] * 255 + 0.5f),
                                static_cast<int>(buffer[i + 4] * 255 + 0.5f),
                                static_cast<int>(buffer[i + 5] * 255 + 0.5f)});
        if (withTexture)
            p.texCoords.push_back(XJVector(buffer[i + 7], buffer[i + 8], 0.0f));
        i += vertexSize;
    };
    while (i < n)
    {
        const GLenum token = static_cast<GLenum>(buffer[i++]);
        Primitive p;
        p.token = token;
        if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
            token == GL_COPY_PIXEL_TOKEN)
            vertex(p);
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
        {
            p.token = GL_LINE_TOKEN;
            vertex(p);
            vertex(p);
        }
        else if (token == GL_POLYGON_TOKEN)
        {
            const int count = static_cast<int>(buffer[i++]);
            for (int k = 0; k < count; ++k)
                vertex(p);
        }
        else if (token == GL_PASS_THROUGH_TOKEN)
        {
            ++i;
            continue;
        }
        else
            break;
        out.push_back(p);
    }
    return out;
}

inline int Count(const std::vector<Primitive>& prims, GLenum token)
{
    int n = 0;
    for (const Primitive& p : prims)
        n += p.token == token ? 1 : 0;
    return n;
}

inline std::vector<XJVector> AllVertices(const std::vector<Primitive>& prims)
{
    std::vector<XJVector> v;
    for (const Primitive& p : prims)
        v.insert(v.end(), p.vertices.begin(), p.vertices.end());
    return v;
}

inline bool Contains(const std::vector<XJVector>& points, const XJVector& p, float tolerance)
{
    for (const XJVector& q : points)
    {
        if (XJVector::Distance(p, q) <= tolerance)
            return true;
    }
    return false;
}

} // namespace gl_feedback_util
