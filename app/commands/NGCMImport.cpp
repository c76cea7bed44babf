/*
 * Loads an image file into the project's image manager under its file name, once per name, and
 * then tells the user interface that the choice of images has changed. It needs an open project.
 */
#include "NGCMImport.h"

#include "NGCommandIds.h"
#include "NGUILink.h"
#include "XJQRGBImage.h"

#include "XJOCommandHandlerBase.h"
#include "XJODataImageManager.h"
#include "XJODataManager.h"

#include <memory>

namespace ng_cm_import
{
const int kImage = kNGCmdImportImage;
}

NGCMImport::NGCMImport()
{
    SetClassName("NGCMImport");
}

NGCMImport::~NGCMImport() = default;

unsigned int NGCMImport::Image(const XJString& fileName)
{
    NGCommandScope scope(this, ng_cm_import::kImage);
    if (!RequireProject())
        return kStatusNotStarted;
    XJDataManager* data = GetDataManager();
    XJDataImageManager* images = data ? data->GetImageManager() : nullptr;
    if (!images)
        return XJCommandHandlerBase::kStatusError;
    // A name already registered is answered with a message and is not read from disk again.
    if (images->FindImage(fileName))
        return PrintInfo("Image has been loaded from file '%s' already.", ~fileName);
    std::unique_ptr<XJQRGBImage> image(new XJQRGBImage);
    if (!image->Load(fileName))
        return ReportError("Error loading image from file %s.", ~fileName);
    image->SetFileName(fileName);
    // The unique_ptr keeps ownership until the manager accepts the image; a negative result means
    // refusal, and the image is then deleted on return.
    if (images->AddImage(image.get()) < 0)
        return ReportError("Error loading image from file %s.", ~fileName);
    image.release();
    // The parts' lists of texture images offer it from now on.
    if (NGUILink* link = GetUILink())
        link->ObjectPropertyChanged(8, 88);
    LogCommandQuoted(fileName);
    return PrintInfo("Loaded image: %s", ~fileName);
}
