// Sending the material record to OpenGL; the record itself lives with the
// named materials so that code without GL can fill one.
#include "XJOConstants.h"

#include <GL/gl.h>

namespace XJGLMaterialImpl
{
void SendFace(GLenum face, const XJColorRGBA& ambient, const XJColorRGBA& diffuse,
              const XJColorRGBA& specular, const XJColorRGBA& emission, uint8_t shininess)
{
    glMaterialfv(face, GL_AMBIENT, &ambient.r);
    glMaterialfv(face, GL_DIFFUSE, &diffuse.r);
    glMaterialfv(face, GL_SPECULAR, &specular.r);
    glMaterialfv(face, GL_EMISSION, &emission.r);
    // Not clamped: callers keep to GL's 0..128.
    glMaterialf(face, GL_SHININESS, static_cast<float>(shininess));
}
// The four floats are read as one GL colour.
static_assert(sizeof(XJColorRGBA) == 4 * sizeof(float), "RGBA is four packed floats");
} // namespace XJGLMaterialImpl

void XJGLMaterial::Apply() const
{
    if (m_bTwoSided)
    {
        XJGLMaterialImpl::SendFace(GL_FRONT, m_frontAmbient, m_frontDiffuse, m_frontSpecular,
                                   m_frontEmission, m_frontShininess);
        XJGLMaterialImpl::SendFace(GL_BACK, m_backAmbient, m_backDiffuse, m_backSpecular,
                                   m_backEmission, m_backShininess);
    }
    else
        XJGLMaterialImpl::SendFace(GL_FRONT_AND_BACK, m_frontAmbient, m_frontDiffuse,
                                   m_frontSpecular, m_frontEmission, m_frontShininess);
    // With colour material on, the tracked colours follow the current colour
    // only when it changes: a white sent again after this material (the
    // fringes' texture colour) would leave whatever the tracked colours held
    // before, and lit fringes came out darker than their legend. Enabling
    // colour material takes the current colour over at once.
    if (glIsEnabled(GL_COLOR_MATERIAL))
    {
        glDisable(GL_COLOR_MATERIAL);
        glEnable(GL_COLOR_MATERIAL);
    }
}

void XJGLMaterialApply(const XJGLMaterial& material) { material.Apply(); }
