// An image mapped onto a part: the image goes into the frame set's image
// texture list once per change of the image, and the draw context learns
// how to turn vertex positions into texture coordinates.
#include "XJOPart.h"

#include "XJODrawContext.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJORGBImage.h"

#include <GL/gl.h>

namespace XJPartImageTextureImpl
{

void UploadImage(const XJRGBImage& image)
{
    XJImageBuildMipmaps(&image);
}

// The image's list in the current frame set's image lists holds the
// image as it is now; without lists the image is sent as the current
// texture directly.
void MakeImageCurrent(XJDrawContext* dc, const XJRGBImage& image)
{
    XJFrameSetDisplayLists* sets = dc->GetCurrentFrameSetDisplayLists();
    const int index = image.GetManagerIndex();
    XJDisplayListArray* lists = sets ? &sets->m_imageTextureLists : nullptr;
    // Nothing is remembered on this path, so the image is sent again at each call.
    if (!lists || !lists->GetUseDisplayLists())
    {
        UploadImage(image);
        return;
    }
    // Making room replaces the lists of the whole array, not just this one: index 4 asks for 5
    // lists.
    if (!lists->IsValidIndex(index))
    {
        lists->DeleteLists();
        if (!lists->SetNumLists(index + 1) || !lists->GenerateLists())
        {
            // A failed allocation leaves an array of no lists, and the image is still sent
            // directly for this draw.
            lists->DeleteLists();
            lists->SetNumLists(0);
            UploadImage(image);
            return;
        }
    }
    // The word beside each list is the image's change count when the list was compiled, so an
    // equal count means there is nothing to record. GL_COMPILE below only records the upload and
    // does not run it.
    if (lists->GetListWord(index) == image.GetChangeCount())
        return;
    glNewList(lists->GetListID(index), GL_COMPILE);
    UploadImage(image);
    glEndList();
    lists->SetListWord(index, image.GetChangeCount());
    dc->ResetDisplayListCache();
}

float Reciprocal(float extent)
{
    // A flat or missing extent gives 1, which avoids a division by zero; an extent of 4 gives
    // 0.25.
    return extent > 0.0f ? 1.0f / extent : 1.0f;
}

} // namespace XJPartImageTextureImpl

// Returns 0 when no usable image is enabled, 2 when the texture is applied but ApplyTexture asks
// for no coordinate mapping, and 1 when the mapping has been set as well.
int XJPart::SetupTexture(XJDrawContext* dc)
{
    using namespace XJPartImageTextureImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !attributes)
        return 0;
    const XJPartTextureAttributes& texture = attributes->m_texture;
    const XJRGBImage* image = texture.GetImage();
    if (!texture.IsEnabled() || !image || image->GetManagerIndex() < 0 ||
        !image->GetDataConst() || image->GetWidth() < 1 || image->GetHeight() < 1 ||
        (image->GetBytesPerPixel() != 3 && image->GetBytesPerPixel() != 4))
        return 0;
    MakeImageCurrent(dc, *image);
    const bool coordinates = dc->ApplyTexture(texture);
    if (!coordinates)
        return 2;

    // The two boxes serve different ends: the drawn box places the texture, the transformed one
    // only sizes the automatic scale.
    XJBoundingBox drawn;
    const bool haveBox = GetBoundingBox(drawn, 0, true) && drawn.IsValid();
    XJBoundingBox transformed;
    const bool haveTransformed =
        GetTransformedBoundingBox(transformed, 0, false, true) && transformed.IsValid();
    XJVector scale = texture.GetModelScale();
    if (texture.IsAutoModelScale())
    {
        const XJVector extent = haveTransformed ? transformed.GetExtent() : XJVector(0, 0, 0);
        // For extents 4, 2 and 1, keeping the aspect scales all axes by 0.25, from the largest;
        // otherwise the scales are 0.25, 0.5 and 1, so each axis spans the image once.
        if (texture.IsKeepAspect())
        {
            const float s = Reciprocal(extent.GetMaxComponent());
            scale.Set(s, s, s);
        }
        else
            scale.Set(Reciprocal(extent.x), Reciprocal(extent.y), Reciprocal(extent.z));
    }
    // Tiling multiplies the automatic and the given scale alike, so it has to come after both.
    if (texture.IsTile())
        scale *= texture.GetTileFactor();
    dc->SetTextureMapping(texture.GetTexturePlane());
    dc->SetTextureScale(scale.x, scale.y, scale.z);
    if (texture.IsAutoCoordBox())
    {
        if (haveBox)
            dc->SetTextureBox(drawn);
    }
    else
        dc->SetTextureBox(*texture.GetCoordBox());
    float i = 1.0f;
    float j = 1.0f;
    if (texture.IsAutoImageScale())
    {
        // Only the factor of the longer side shrinks: 200 by 100 pixels gives i = 0.5 and j = 1,
        // and a square image keeps 1 for both.
        const float w = float(image->GetWidth());
        const float h = float(image->GetHeight());
        if (w > h)
            i *= h / w;
        else if (h > w)
            j *= w / h;
    }
    else
    {
        i = texture.GetImageScale()[0];
        j = texture.GetImageScale()[1];
    }
    dc->SetTextureScaleST(i, j);
    return 1;
}
