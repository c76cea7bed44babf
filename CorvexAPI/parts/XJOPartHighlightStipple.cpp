// While some part of the frame is highlighted (highlight modes 2 and 3),
// the other parts step back: their faces are stippled and their lines and
// points drawn in a translucent material.
#include "XJOPart.h"

#include "XJODrawContext.h"
#include "XJOFrameSetAttributes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPartHost.h"

#include <GL/gl.h>

bool XJPart::UseHighlightStipple(const XJDrawContext* dc) const
{
    const XJFrameSetAttributes* frameSetAttributes = XJPartHost::Get().GetAttributes(GetFrameSet());
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !frameSetAttributes || !attributes)
        return false;
    const int mode = frameSetAttributes->m_iPartHighlightMode;
    // A part already marked, by its own state or by its draw attributes, never steps back. The
    // context test keeps the parts from stepping back when mode 2 or 3 is set but nothing is
    // highlighted.
    return (mode == 2 || mode == 3) && !IsHighlighted() && !attributes->m_draw.m_bHighlight &&
           dc->HasHighlightedParts();
}

// The lighting, blending and material set here stay in force after the return. Both dc and the
// part's attributes must exist, as neither is tested.
void XJPart::BeginTranslucentLines(XJDrawContext* dc)
{
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    dc->SetLighting(true);
    dc->SetBlending(true);
    // With colour material on, the current GL colour could override the material set below.
    dc->SetColorMaterial(false);
    XJVector direction(0.0f, 0.0f, -1.0f);
    dc->GetViewDirection(direction);
    // One normal, pointing back at the viewer, serves all vertices that send none of their own.
    glNormal3f(-direction.x, -direction.y, -direction.z);
    const bool fringes = attributes->m_fringes.m_bDrawFringeColors ||
                         attributes->m_fringes.m_iFringesType == 2;
    // Both branches replace only r, g and b, so alpha stays 0.4; a byte of 51 becomes 0.2.
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.4f};
    if (fringes)
    {
        const XJColor& u = attributes->m_fringes.m_allUndefinedColor;
        colour[0] = u.r / 255.0f;
        colour[1] = u.g / 255.0f;
        colour[2] = u.b / 255.0f;
    }
    else
    {
        const XJColorF& d = attributes->m_material.m_aDiffuse[0];
        colour[0] = d.r;
        colour[1] = d.g;
        colour[2] = d.b;
    }
    const float specular[4] = {0.4f, 0.4f, 0.4f, 0.4f};
    const float emission[4] = {0.0f, 0.0f, 0.0f, 0.4f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10.0f);
}
