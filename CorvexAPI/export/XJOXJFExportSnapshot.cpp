// Images in an exported file: the preview picture of the view, drawn off
// screen, and the images the parts use as textures, each as one texture
// block with a copy of its pixels.
#include "XJOXJFExport.h"

#include "XJOImageExport.h"
#include "XJORGBImage.h"
#include "XJOXJFTextureBlock.h"

#include <cstring>
#include <new>

bool XJFExport::ExportSnapshot(XJView* view, XJProgress*)
{
    const char* const kLoc = "XJFExport::ExportSnapshot";
    XJRGBImage image;
    bool rendered = false;
    {
        XJImageExporter exporter;
        exporter.SetFollowWindowSize(false);
        if (exporter.SetImageSize(previewWidth, previewHeight) && exporter.AttachView(view))
        {
            rendered = exporter.Render(&image);
            exporter.DetachView();
        }
    }
    if (!rendered || image.GetWidth() <= 0 || image.GetHeight() <= 0 || !image.GetData())
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrImageExport);
    image.SetFileName("Snapshot");
    return ExportTexture(&image, true);
}

bool XJFExport::ExportTexture(XJRGBImage* image, bool isSnapshot)
{
    // Its errors carry the place of the snapshot export that calls it.
    const char* const kLoc = "XJFExport::ExportSnapshot";
    if (!image || !image->GetData() || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrImageExport);
    XJFTextureBlock block(&parser, nextTextureID++);
    block.SetCategory(isSnapshot ? 1 : 0);
    block.SetName(image->GetFileName());
    block.SetWidth(image->GetWidth());
    block.SetHeight(image->GetHeight());
    const size_t size = size_t(image->GetWidth()) * size_t(image->GetHeight()) * 3;
    unsigned char* pixels = new (std::nothrow) unsigned char[size];
    if (!pixels)
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    std::memcpy(pixels, image->GetData(), size);
    block.SetData(pixels);
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), block, kErrImageExport);
    return true;
}
