// Textures of an XJF file handed to the engine's image manager.
#include "XJOCorvexAPIInstance.h"
#include "XJODataImageManager.h"
#include "XJODataManager.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOXJFInterface.h"
#include "XJOXJFParser.h"
#include "XJOXJFTextureBlock.h"

#include <new>

bool XJDataXJFInterface::LoadTexturesIntoImageManager()
{
    if (m_bTexturesLoaded)
        return true;
    XJCorvexAPIInstance* pInstance = GetAPIInstance();
    XJDataManager* pManager = pInstance ? pInstance->GetDataManager() : nullptr;
    XJDataImageManager* pImages = pManager ? pManager->GetImageManager() : nullptr;
    // Without an image manager nothing can take the textures.
    if (!m_pParser || !pImages)
        return true;
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_TEXTURES);
    for (int i = 0; i < n; ++i)
    {
        XJFTextureBlock* pBlock =
            dynamic_cast<XJFTextureBlock*>(m_pParser->GetBlock(XJF_BLOCK_TEXTURES, i));
        if (!pBlock || pBlock->GetCategory() != 0 || !pBlock->ReadBlock() || !pBlock->GetPixels())
            continue;
        const XJRef<XJRGBImage> image(new (std::nothrow) XJRGBImage());
        if (!image)
            return SetError(XJ_ERROR_LOCATION("XJDataXJFInterface::LoadTexturesIntoImageManager()"),
                            kErrAllocationFailed, "Allocation failed");
        if (image->SetFromRGBData(pBlock->GetPixels(), pBlock->GetWidth(), pBlock->GetHeight()))
            image->SetFileName(pBlock->GetName());
        // The manager takes its own reference; a refused image goes here.
        if (!pImages->FindImage(pBlock->GetName()))
            pImages->AddImage(image.Get());
    }
    m_bTexturesLoaded = true;
    return true;
}
