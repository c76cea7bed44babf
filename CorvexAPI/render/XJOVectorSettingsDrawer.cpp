// The vector settings configure the shared drawer of a result before it
// draws.
#include "XJOConstants.h"
#include "XJODrawContext.h"
#include "XJOFrameSetSettings.h"
#include "XJOVectorDrawer.h"

#include <GL/gl.h>

// Tells the drawer how to show the vectors and, given a context, sets the matching GL state.
void XJVectorSettings::SetupVectorDrawer(bool headsWanted, XJDrawContext* dc,
                                         XJVectorDrawer* drawer) const
{
    if (!drawer)
        return;
    const bool solid = GetDrawMode() == 1;
    drawer->SetDraw3D(solid);
    // Type 0 is passed when no heads are wanted, whatever vector type the settings hold.
    drawer->SetLineStyle(GetLineWidth(), headsWanted ? GetVectorType() : 0, GetArrowSize());
    if (!dc)
        return;
    if (solid)
    {
        // Works from the line style stored in the drawer, so it must follow SetLineStyle.
        drawer->SetGlyphFromLineStyle();
        dc->SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
        dc->SetColorMaterial(true);
        dc->SetLighting(true);
        static const XJGLMaterial kDefaultMaterial;
        kDefaultMaterial.Apply();
    }
    else
    {
        dc->SetColorMaterial(false);
        dc->SetLighting(false);
    }
}
