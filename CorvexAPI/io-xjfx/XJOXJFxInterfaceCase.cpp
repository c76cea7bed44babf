// The stored properties of an XJFx case, made to fit the database they
// come with: one FEM model (id 1) and the view logo of the case document.
#include "XJOXJFxInterface.h"

#include "XJOCorvexAPIInstance.h"
#include "XJODataImageManager.h"
#include "XJODataManager.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"

#include <cstring>

namespace XJFxInterfaceCaseImpl
{
// The logo values of a view-settings group.
const int kLogoShow = 1401;
const int kLogoImage = 1402;
const int kLogoPosition = 1403;
const int kLogoScaleX = 1404;
const int kLogoScaleY = 1405;
const int kLogoOffsetX = 1406;
const int kLogoOffsetY = 1407;
// The five values from here to kCutSurface are group types, compared with GetGroupType() while the
// properties of a case are walked. They are not property IDs like the logo values above.
const int kViewSettings = 101;
const int kFrameGeneratorSettings = 114;
const int kPartAttributes = 119;
const int kNavigationCube = 127;
const int kCutSurface = 121;
// Both properties arrive as integers naming database blocks. GetCaseProperties reads those
// integers first and then replaces them with pointers to the loaded surface and its nodes.
const int kCutSurfaceIFS = 18007;
const int kCutSurfaceNodes = 18008;
const int kCubeImages[6] = {23021, 23022, 23023, 23024, 23025, 23026};

// Same size, depth and pixel bytes; two images without pixels are equal.
bool SamePixels(const XJRGBImage& a, const XJRGBImage& b)
{
    // The shape has to agree before the bytes are compared, because the length n below comes from
    // a alone. With different shapes memcmp could read past the end of b.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
        a.GetBytesPerPixel() != b.GetBytesPerPixel())
        return false;
    // Each factor is widened before the multiplication, so the product is not formed in int: 40000
    // x 30000 x 4 is 4,800,000,000 bytes, more than a 32-bit int holds.
    const size_t n = size_t(a.GetWidth()) * size_t(a.GetHeight()) * size_t(a.GetBytesPerPixel());
    // A missing buffer must not reach memcmp. One missing against one present is a difference
    // unless n is 0.
    if (!a.GetDataConst() || !b.GetDataConst())
        return a.GetDataConst() == b.GetDataConst() || n == 0;
    return std::memcmp(a.GetDataConst(), b.GetDataConst(), n) == 0;
}
} // namespace XJFxInterfaceCaseImpl

// Resolves index 0 to its case ID and leaves the work to GetCaseProperties. Without an access
// object it returns false and sets no error.
bool XJDataXJFxInterface::GetProperties(XJPropertyGroupAPI* group)
{
    const char* method = "XJDataXJFxInterface::GetProperties";
    XJFxCaseInfo info;
    if (!m_pAccess || m_pAccess->GetNumCases() < 1 || !m_pAccess->GetCase(0, &info))
    {
        if (m_pAccess)
            SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
        return false;
    }
    return GetCaseProperties(group, info.ID);
}

// Works in stages: Case.xml names the stored properties entry, the entry is read into group, part
// textures are loaded, each subgroup is adapted by its type, and the logo is added last. The group
// is changed in place from the read onward, so a false return can leave it half converted.
bool XJDataXJFxInterface::GetCaseProperties(XJPropertyGroupAPI* group, int caseID)
{
    using namespace XJFxInterfaceCaseImpl;
    const char* method = "XJDataXJFxInterface::GetCaseProperties";
    if (!group || !m_pAccess)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    XJFxCaseInfo info;
    if (!m_pAccess->GetCaseByID(caseID, &info))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    XJFxXmlDocument document(false);
    if (!m_pAccess->ReadXmlFile(info.XmlFile, &document))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess,
                                  "Cannot read Case.xml file for case ID %d.", caseID);
    const TiXmlElement* root = document.RootElement();
    if (!root || XJString(root->Value()) != "Case")
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Invalid Case.xml file (case ID %d)", caseID);
    // Folder Case1 with the attribute Properties.xml gives Case1\Properties.xml. A missing
    // attribute leaves the folder with a bare backslash, which then goes to the lookup below.
    const XJString entry =
        info.Folder + XJString("\\") + XJXmlElement::GetAttributeString(root, "Properties", "");
    // A case without this entry returns false with no error set by this method, unlike an entry
    // that exists but cannot be read.
    if (m_pAccess->FindFile(entry) < 0)
        return false;
    if (!m_pAccess->ReadDataProperties(entry, group))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess,
                                  "Cannot read Properties.xml file for case ID %d", caseID);
    if (!LoadTexturesIntoImageManager(group))
        return PushGeneralError(XJ_ERROR_LOCATION(method),
                                "Unable to load textures for case properties (case ID %d)", caseID);
    XJPropertyGroupAPI* viewSettings = nullptr;
    // Gives a view settings group made further down an unused ID: subgroups 3, 7 and 5 lead to 8,
    // and a case without subgroups to 0.
    int highestID = -1;
    for (int i = 0; i < group->GetNumSubGroups(); ++i)
    {
        XJPropertyGroupAPI* sub = dynamic_cast<XJPropertyGroupAPI*>(group->GetSubGroup(i));
        if (!sub)
            continue;
        if (sub->GetId() > highestID)
            highestID = sub->GetId();
        switch (sub->GetGroupType())
        {
        case kPartAttributes:
            sub->SetTargetID(2, 1);
            break;
        // The stored list of model IDs is replaced by the one model this interface serves, since
        // Query refuses other models too.
        case kFrameGeneratorSettings:
            if (!sub->SetInt(XJ_PI_FG_FEM_MODEL_IDS, m_iModelID, true))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            break;
        case kViewSettings:
            viewSettings = sub;
            break;
        case kCutSurface:
        {
            // The surface and its nodes, stored as blocks of the database.
            XJPropertyValue* surface = sub->FindValue(kCutSurfaceIFS);
            XJPropertyValue* points = sub->FindValue(kCutSurfaceNodes);
            // A cut surface that lacks either property stays as it was read. That is not an error,
            // whereas a property naming an absent block is.
            if (!surface || !points)
                break;
            const int ifsID = surface->GetInt();
            const int nodesID = points->GetInt();
            const int cut = sub->GetTargetID(1);
            const int db = DatabaseID();
            // Without a database, or with a block of another class, the pointer ends as null and
            // the checks below report the block ID that was wanted.
            auto* ifsBlock = m_pDatabase ? dynamic_cast<XJFxIndexedFaceSetBlock*>(
                                               m_pDatabase->FindBlock(XJFX_BLOCK_INDEXED_FACE_SET, ifsID))
                                         : nullptr;
            auto* nodeBlock = m_pDatabase ? dynamic_cast<XJFxNodeBlock*>(
                                                m_pDatabase->FindBlock(XJFX_BLOCK_NODES, nodesID))
                                          : nullptr;
            if (!ifsBlock)
                return SetError(
                    XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                    "Cannot find IFS block %d for cut surface %d. (case ID %d) (DB ID %d)", ifsID,
                    cut, caseID, db);
            if (!nodeBlock)
                return SetError(
                    XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                    "Cannot find nodes block %d for cut surface %d. (case ID %d) (DB ID %d)",
                    nodesID, cut, caseID, db);
            if (!ifsBlock->ReadBlock())
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *ifsBlock, "(DB ID %d)", db);
            if (!nodeBlock->ReadBlock())
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *nodeBlock, "(DB ID %d)", db);
            // The surface refers to points, so the coordinates are copied into nodes of their own.
            // The two references hold nodes and surface until the properties have received their
            // pointers.
            XJRef<XJNodes> nodes(XJNodes::Create(false, false));
            if (!nodes || !nodes->CopyCoordinates(*nodeBlock->GetCoordinates()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            XJRef<XJPartIFS> ifs(ifsBlock->GetIFS());
            if (!ifs)
                return SetErrorFromObject(
                    XJ_ERROR_LOCATION(method), *ifsBlock,
                    "Error creating IFS for cut surface %d. (case ID %d) (DB ID %d)", cut, caseID,
                    db);
            if (!surface->SetPointer(ifs.Get()) || !points->SetPointer(nodes.Get()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            break;
        }
        case kNavigationCube:
            // ImportRGBImageProperty accepts null, so a cube lacking some of the six properties
            // passes.
            for (int k = 0; k < 6; ++k)
                if (!ImportRGBImageProperty(caseID, sub->FindValue(kCubeImages[k])))
                    return false;
            break;
        default:
            break;
        }
    }
    const TiXmlElement* logo = root->FirstChildElement("Logo");
    if (!logo)
        return true;
    if (!viewSettings)
    {
        // The reference ends with this block while viewSettings goes on as a plain pointer, so the
        // code relies on AddGroup keeping the new group alive.
        XJRef<XJPropertyGroupAPI> made(new (std::nothrow) XJPropertyGroupAPI);
        if (!made || !made->SetGroupType(kViewSettings))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        made->SetId(highestID + 1);
        if (!group->AddGroup(made.Get()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        viewSettings = made.Get();
    }
    const XJString file = XJXmlElement::GetAttributeString(logo, "ImageFilename", "");
    // Joining the database file name and the entry keeps equal logo names of two databases apart
    // in the image manager. A later call for the same logo finds the image by this name and reads
    // nothing.
    const XJString name = m_pAccess->GetFileName() + "|" + file;
    XJCorvexAPIInstance* instance = GetAPIInstance();
    XJDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    XJDataImageManager* images = manager ? manager->GetImageManager() : nullptr;
    XJRef<XJRGBImage> image(images ? images->FindImage(name) : nullptr);
    if (!image)
    {
        image.Reset(new (std::nothrow) XJRGBImage);
        if (!image)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (!m_pAccess->ReadImage(file, image.Get()))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess,
                                      "Unable to read texture image");
        image->SetFileName(name);
        if (images)
            images->AddImage(image.Get());
    }
    // Missing attributes fall back to position 2, scale 1.0 and offset 5. The chain stops at the
    // first setter that fails, and the values set before it remain.
    if (!viewSettings->SetBool(kLogoShow, 1, true) ||
        !viewSettings->SetPointer(kLogoImage, image.Get(), true) ||
        !viewSettings->SetInt(kLogoPosition, XJXmlElement::GetAttributeInt(logo, "Position", 2),
                              true) ||
        !viewSettings->SetFloat(kLogoScaleX,
                                XJXmlElement::GetAttributeFloat(logo, "ScaleX", 1.0f), true) ||
        !viewSettings->SetFloat(kLogoScaleY,
                                XJXmlElement::GetAttributeFloat(logo, "ScaleY", 1.0f), true) ||
        !viewSettings->SetInt(kLogoOffsetX, XJXmlElement::GetAttributeInt(logo, "OffsetX", 5),
                              true) ||
        !viewSettings->SetInt(kLogoOffsetY, XJXmlElement::GetAttributeInt(logo, "OffsetY", 5),
                              true))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// Reads the texture named by each part attributes group and registers it so that one name stands
// for one set of pixels. Without an image manager the textures are still read, so an unreadable
// one fails the load; a null group counts as success.
bool XJDataXJFxInterface::LoadTexturesIntoImageManager(XJPropertyGroupAPI* group)
{
    using namespace XJFxInterfaceCaseImpl;
    const char* method = "XJDataXJFxInterface::LoadTexturesIntoImageManager";
    XJCorvexAPIInstance* instance = GetAPIInstance();
    XJDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    XJDataImageManager* images = manager ? manager->GetImageManager() : nullptr;
    for (int i = 0; group && i < group->GetNumSubGroups(); ++i)
    {
        XJPropertyGroupAPI* sub = dynamic_cast<XJPropertyGroupAPI*>(group->GetSubGroup(i));
        if (!sub || sub->GetGroupType() != kPartAttributes)
            continue;
        const XJPropertyValue* value = sub->FindValue(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME);
        const XJString name = value ? value->GetAsText() : XJString("");
        if (name.IsBlank())
            continue;
        XJRef<XJRGBImage> image(new (std::nothrow) XJRGBImage);
        if (!image)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (!m_pAccess->ReadImage(name, image.Get()))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess,
                                      "Error reading texture '%s' for part ID %d", ~name,
                                      sub->GetTargetID(3));
        image->SetFileName(name);
        if (!images)
            continue;
        const XJRGBImage* known = images->FindImage(name);
        if (!known)
        {
            images->AddImage(image.Get());
            continue;
        }
        // Same name and same pixels: the known image serves this part too, and the copy just read
        // goes with its reference.
        if (SamePixels(*known, *image))
            continue;
        // Another image under the same name: this one takes a free name.
        XJString unique = name;
        // For the name wood this tries wood_2, wood_3 and so on until the manager knows no such
        // image. The number is put on the original name each time, so suffixes do not pile up.
        for (int k = 2; images->FindImage(unique); ++k)
            unique = XJString::Format("%s_%d", ~name, k);
        // Image and group must both take the new name. With the old one left in the group, the
        // part would find the other image.
        image->SetFileName(unique);
        if (!sub->SetString(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, unique, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        images->AddImage(image.Get());
    }
    return true;
}

// Turns a text property holding an image path into a pointer to the loaded image. The full path is
// used for reading, but the manager knows the image by case ID and the text after the slash: case
// 3 with cube/top.png looks for 3_top.png, which keeps equal names in two cases apart.
bool XJDataXJFxInterface::ImportRGBImageProperty(int caseID, XJPropertyValue* value)
{
    const char* method = "XJDataXJFxInterface::ImportRGBImageProperty";
    if (!value)
        return true;
    // A property that is not a string is treated like blank text and ends as a null pointer.
    const XJString text = value->GetType() == XJPropertyValue::kString ? value->GetAsText() : XJString("");
    if (text.IsBlank())
        return value->SetPointer(nullptr) || SetAllocError(XJ_ERROR_LOCATION(method));
    const int slash = text.Find('/', -1, false);
    const XJString name =
        XJString::Format("%d_%s", caseID, ~(slash >= 0 ? text.Mid(slash + 1) : text));
    XJCorvexAPIInstance* instance = GetAPIInstance();
    XJDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    XJDataImageManager* images = manager ? manager->GetImageManager() : nullptr;
    XJRef<XJRGBImage> image(images ? images->FindImage(name) : nullptr);
    if (!image)
    {
        image.Reset(new (std::nothrow) XJRGBImage);
        if (!image)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (!m_pAccess->ReadImage(text, image.Get()))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess,
                                      "Unable to read texture image");
        image->SetFileName(name);
        if (images)
            images->AddImage(image.Get());
    }
    return value->SetPointer(image.Get()) || SetAllocError(XJ_ERROR_LOCATION(method));
}
