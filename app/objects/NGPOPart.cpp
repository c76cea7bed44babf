/*
 * Connects the property values of one part with its drawing attributes in the view case: draw
 * switches, material, texture, fringes and vectors. ReadFromAttributes and ApplyValue are switches
 * over largely the same property ids, one copying engine fields into values and the other calling
 * engine setters, so a change to one id usually has to be made in both. ApplyDependencies decides
 * which values are enabled from what others hold. The attributes are looked up again by part id on
 * each call. Texture images come from a separate image manager, and names go to the database
 * instead of the attributes.
 */
#include "NGPOPart.h"

#include "NGCaseObjectSharing.h"
#include "NGGlobals.h"
#include "NGOCPart.h"
#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGPropInfo.h"
#include "NGPropertiesCase.h"
#include "NGUILink.h"

#include "XJODataImageManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOConstants.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGlobals.h"
#include "XJOPart.h"
#include "XJORGBImage.h"
#include "XJQImageSave.h"
#include "XJQRGBImage.h"

#include <QFileDialog>
#include <QFileInfo>

#include <new>

namespace ng_po_part
{
// Property values hold colours as bytes and the material holds them as floats; this and ToFloats
// are the crossing points.
XJColor ToBytes(const XJColorF& c)
{
    XJColor bytes;
    bytes.SetFromFloat(c);
    return bytes;
}

XJColorF ToFloats(const XJColor& c)
{
    XJColorF floats;
    floats.SetFromBytes(c);
    return floats;
}

// Compares as bytes because a float colour that has passed through a byte value may come back
// slightly different. Compared as floats, an untouched colour could look edited.
bool SameColor(const XJColorF& a, const XJColorF& b)
{
    return ToBytes(a) == ToBytes(b);
}

// The update flags: the part legend, the workspace tree, the pane.
enum
{
    kLegend = 0x02,
    // Adds up to 0x62: a new name shows in all three places, while colour edits raise kLegend
    // alone.
    kNamed = 0x02 | 0x20 | 0x40
};
} // namespace ng_po_part

NGPOPart::NGPOPart() : NGPropertiesObject(8)
{
    SetClassName("NGPOPart");
}

NGPOPart::~NGPOPart() = default;

// Takes no frame set, so the images are not bound to this part's view case. ApplyValue and
// LoadTextureImage check the result for null.
XJDataImageManager* NGPOPart::GetImageManager()
{
    return XJAPIGetImageManager();
}

// Blocks in a modal dialog and gives an empty string when the user cancels, which LoadTextureImage
// takes as nothing to load.
XJString NGPOPart::AskTextureFileName()
{
    QFileDialog dialog(nullptr, QObject::tr("Select file to use as a part texture"), QString(),
                       QString::fromUtf8(~XJQImageFileFilter()));
    dialog.setObjectName(QStringLiteral("slotLogoFilenameBrowse"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return XJString();
    // The local 8-bit encoding has to match the fromLocal8Bit in LoadTextureImage, or names with
    // non-ASCII letters might not be found.
    return XJString(dialog.selectedFiles().constFirst().toLocal8Bit().constData());
}

// Null when there is no view case or the case has no attributes for this part, so each caller must
// test it. The search sets partID and leaves the other ids at their defaults.
XJFrameSetPartAttributes* NGPOPart::FindAttributes() const
{
    XJFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
        return nullptr;
    XJIdQuad identity;
    identity.partID = m_iID;
    return frameSet->FindPartAttributes(identity);
}

bool NGPOPart::ReadValue(int index, int* status)
{
    SetStatusWord(status, 0);
    NGPropVal* value = GetValue(index);
    if (!value)
    {
        // An index without a value reads successfully as unchanged, whereas missing attributes
        // make the read fail.
        SetStatusWord(status, NGPropVal::kUnchanged);
        return true;
    }
    const XJFrameSetPartAttributes* attributes = FindAttributes();
    if (!attributes)
        return false;
    return ReadFromAttributes(value, attributes, status);
}

// Looks the attributes up once for the whole list, where ReadValue does so for each value.
void NGPOPart::ReadValues()
{
    const XJFrameSetPartAttributes* attributes = FindAttributes();
    if (!attributes)
        return;
    for (int i = 0; i < GetNumValues(); ++i)
    {
        NGPropVal* value = GetValue(i);
        if (!value)
            continue;
        int status = 0;
        // The status decides whether the rules run below. An unchanged driving value still needs
        // them: texturing that was off and reads off again must leave its dependent values
        // disabled.
        ReadFromAttributes(value, attributes, &status);
        // A changed driving value has had its rules run already.
        if ((status & NGPropVal::kUnchanged) && value->GetInfo() && value->GetInfo()->m_bDrives)
            ApplyDependencies(value);
    }
}

bool NGPOPart::ReadFromAttributes(NGPropVal* value, const XJFrameSetPartAttributes* attributes,
                                  int* status)
{
    const XJPartDrawAttributes& draw = attributes->m_draw;
    const XJPartMaterial& material = attributes->m_material;
    const XJPartTextureAttributes& texture = attributes->m_texture;
    // Stays 0 unless a setter or the colour lambda finds the value already equal and marks it
    // unchanged.
    int set = 0;
    auto color = [&](const XJColorF& c) {
        const XJColor bytes = ng_po_part::ToBytes(c);
        // The test must come before SetColor, which overwrites the colour it compares with.
        if (value->GetColor() == bytes)
            set = NGPropVal::kUnchanged;
        value->SetColor(bytes.r, bytes.g, bytes.b);
    };
    switch (value->GetPropertyID())
    {
    case 50:
        value->SetBool(draw.m_bVisible, &set);
        break;
    // Passing no status leaves set at 0, so this value is not marked unchanged on any read.
    case 99:
        // The engine keeps no record of the material chosen.
        value->SetInt(0, nullptr);
        break;
    // Both ids show the front diffuse colour, so an edit of either makes the other stale;
    // ApplyValue refreshes the partner.
    case 68:
    case 71:
        color(material.m_aDiffuse[0]);
        break;
    case 64:
        value->SetInt(draw.m_iDrawStyle, &set);
        break;
    case 62:
        value->SetBool(draw.m_bSmooth, &set);
        break;
    case 51:
        value->SetBool(draw.m_bMesh, &set);
        break;
    case 58:
        value->SetBool(draw.m_bShrunkenElements, &set);
        break;
    case 59:
        value->SetBool(draw.m_bOutlineMesh, &set);
        break;
    case 75:
        value->SetBool(draw.m_bTransparent, &set);
        break;
    // Reading the front side is enough as long as ApplyValue writes the same alpha to both sides.
    // The same holds for the shininess in 74.
    case 76:
        value->SetInt(material.m_aAlpha[0], &set);
        break;
    case 52:
        value->SetBool(attributes->m_fringes.m_bDrawFringeColors, &set);
        break;
    case 53:
        value->SetBool(attributes->m_fringes.m_bContourLines, &set);
        break;
    case 55:
        value->SetBool(attributes->m_vectors.m_bDrawVectors, &set);
        break;
    case 57:
        value->SetBool(draw.m_bDisplacements, &set);
        break;
    case 54:
        value->SetBool(attributes->m_fringes.m_bDrawNumericValues, &set);
        break;
    case 86:
        value->SetBool(draw.m_bVisualPriority, &set);
        break;
    case 56:
        value->SetBool(attributes->m_vectors.m_bDrawArrowHeads, &set);
        break;
    // Inverted: the value is on when the engine is not limited to referenced nodes. ApplyValue
    // inverts it back.
    case 60:
        value->SetBool(!draw.m_bShowReferencedNodesOnly, &set);
        break;
    case 63:
        value->SetBool(draw.m_bLighting, &set);
        break;
    case 61:
        value->SetBool(material.m_bDifferentFrontAndBack, &set);
        break;
    case 69:
        color(material.m_aDiffuse[1]);
        break;
    case 70:
        color(material.m_aAmbient[0]);
        break;
    case 72:
        color(material.m_aSpecular[0]);
        break;
    case 73:
        color(material.m_aEmissive[0]);
        break;
    case 74:
        value->SetInt(material.m_aShininess[0], &set);
        break;
    case 65:
        value->SetInt(draw.m_iLineWidth, &set);
        break;
    case 66:
        value->SetInt(draw.m_iPointSize, &set);
        break;
    case 80:
        value->SetBool(texture.IsEnabled(), &set);
        break;
    // The list is filled before the selection is set, because an image added since the last read
    // may not be in it yet.
    case NGOCPart::kTextureImage:
        if (auto* images = dynamic_cast<NGPropValDynamicEnum*>(value))
        {
            NGOCPart::FillTextureImageItems(images, GetImageManager());
            images->SetCurrentID(texture.GetImage() ? texture.GetImage()->GetID()
                                                    : int(NGOCPart::kNoTextureImage));
        }
        break;
    case 89:
        value->SetInt(texture.GetTexturePlane(), &set);
        break;
    case 84:
        value->SetInt(texture.GetWrapMode(), &set);
        break;
    case 85:
        value->SetFloat(texture.GetTileFactor(), &set);
        break;
    case 81:
        value->SetBool(texture.IsEnvironmentMapping(), &set);
        break;
    case 82:
        value->SetBool(texture.IsDecal(), &set);
        break;
    case 83:
        value->SetBool(texture.IsFilterNearest(), &set);
        break;
    case 91:
        value->SetBool(texture.IsAutoModelScale(), &set);
        break;
    case 90:
        value->SetBool(texture.IsKeepAspect(), &set);
        break;
    case 92:
        value->SetVector(texture.GetModelScale(), &set);
        break;
    case 93:
        value->SetBool(texture.IsAutoCoordBox(), &set);
        break;
    // 94 and 95 are the two corners of one box, which is why ApplyValue has to rewrite the whole
    // box for either.
    case 94:
        value->SetVector(texture.GetCoordBox()->min, &set);
        break;
    case 95:
        value->SetVector(texture.GetCoordBox()->max, &set);
        break;
    case 96:
        value->SetBool(texture.IsAutoImageScale(), &set);
        break;
    case 97:
        value->SetFloat(texture.GetImageScale()[0], &set);
        break;
    case 98:
        value->SetFloat(texture.GetImageScale()[1], &set);
        break;
    case 87:
    {
        // The case's page of the part; it always counts as changed.
        const auto* viewCase = NGPropertiesCase::Of(GetFrameSet());
        int partID = -1, modelID = -1;
        attributes->GetPartIDs(&partID, &modelID);
        value->SetString(viewCase ? viewCase->GetPartInfo(partID, modelID) : XJString());
        break;
    }
    // An id without a case leaves the value alone and is no error here, unlike in ApplyValue.
    default:
        break;
    }
    return FinishRead(value, set, status);
}

// Returns the id that ApplyValue is to select. A cancelled dialog, an unreadable file, a failed
// load and a refused duplicate all give kNoTextureImage, so the caller needs no separate error
// path.
int NGPOPart::LoadTextureImage(NGPropValDynamicEnum* value)
{
    const XJString fileName = AskTextureFileName();
    XJDataImageManager* images = GetImageManager();
    if (fileName.IsBlank() || !images || !QFileInfo(QString::fromLocal8Bit(~fileName)).isReadable())
        return NGOCPart::kNoTextureImage;
    auto* image = new (std::nothrow) XJQRGBImage();
    if (!image)
        return NGOCPart::kNoTextureImage;
    // Holds the image for the length of this method. Each return after this point needs one
    // Release before it, or the image leaks.
    XJRefCountClass::Retain(image);
    if (!image->Load(fileName))
    {
        ReportError("Error loading texture image.");
        XJRefCountClass::Release(image);
        return NGOCPart::kNoTextureImage;
    }
    // The name has to be in place before AddImage, which refuses an image whose file name is
    // already taken.
    image->SetFileName(fileName);
    if (images->AddImage(image) < 0)
    {
        ReportError("A texture with the given filename already exists.");
        XJRefCountClass::Release(image);
        return NGOCPart::kNoTextureImage;
    }
    // Taken while this method's own reference still keeps the image alive.
    const int id = image->GetID();
    // The manager holds its own reference now.
    XJRefCountClass::Release(image);
    // The list needs the new entry before ApplyValue makes its id the current one.
    NGOCPart::FillTextureImageItems(value, images);
    AnnounceTextureImages();
    return id;
}

// Passes the object type and the property but no part id, so the notice is not limited to the part
// that loaded the image. Without a UI link nothing is sent.
void NGPOPart::AnnounceTextureImages()
{
    if (NGUILink* link = NGGetUILink())
        link->ObjectPropertyChanged(8, 88);
}

bool NGPOPart::ApplyValue(int index, int* status, int* updateFlags)
{
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    if (!value)
        return false;
    XJFrameSetPartAttributes* attributes = FindAttributes();
    if (!attributes)
        return Refuse("The part has no attributes in the view case");
    XJPartDrawAttributes& draw = attributes->m_draw;
    XJPartMaterial& material = attributes->m_material;
    XJPartTextureAttributes& texture = attributes->m_texture;
    // Read whatever the type of the value, but used only by the on/off cases below.
    const bool on = value->GetBool();
    // Cases whose setter reports a change overwrite this. The others, such as draw style, keep
    // true and count as a change even when the same value is applied again.
    bool changed = true;
    int flags = 0;
    switch (value->GetPropertyID())
    {
    case 50:
        changed = draw.SetVisible(on);
        break;
    case 99:
    {
        // The numbered materials are the engine's predefined ones, copied
        // whole; the two standard ones are the palette's first material.
        const int choice = value->GetInt();
        // A named material takes precedence; 0 and 99 get the standard one only when no named
        // material has that number.
        if (const XJGLMaterial* named = XJGetNamedMaterial(choice))
            material.SetFromGLMaterial(*named);
        else if (choice == 0 || choice == 99)
        {
            XJGLMaterial standard;
            XJFrameSetPartAttributes::GetDefaultMaterial(0, standard);
            material.SetFromGLMaterial(standard);
            // Choice 99 gives white, and choice 0 keeps the colour held by value 68, or white if
            // that value is absent. It must be read before the loop below refreshes 68 from the
            // new material.
            const NGPropVal* colorValue = FindValue(68);
            const XJColor c = choice == 99 || !colorValue ? XJColor(255, 255, 255)
                                                          : colorValue->GetColor();
            material.SetColor(ng_po_part::ToFloats(c));
        }
        for (int id : {68, 70, 71, 72, 73, 74})
            RefreshValue(id);
        break;
    }
    case 68:
    case 69:
    {
        const bool front = value->GetPropertyID() == 68;
        const XJColorF c = ng_po_part::ToFloats(value->GetColor());
        const int side = front ? 0 : 1;
        // Both colours are tested because this edit sets both: with the diffuse already equal, an
        // ambient changed on its own through 70 still makes this a change. The test must precede
        // the setters.
        changed = !ng_po_part::SameColor(material.m_aAmbient[side], c) ||
                  !ng_po_part::SameColor(material.m_aDiffuse[side], c);
        material.SetAmbient(c, front);
        material.SetDiffuse(c, front);
        flags |= ng_po_part::kLegend;
        // 70 and 71 show front colours, so an edit of the back colour through 69 leaves them as
        // they are.
        if (front)
        {
            RefreshValue(70);
            RefreshValue(71);
        }
        break;
    }
    case 70:
    case 71:
    case 72:
    case 73:
    {
        const XJColorF c = ng_po_part::ToFloats(value->GetColor());
        const int id = value->GetPropertyID();
        // Points at the front-side field behind the id, so one comparison serves all four cases.
        // It has to happen before the setter writes to that field.
        XJColorF* current = id == 70   ? &material.m_aAmbient[0]
                            : id == 71 ? &material.m_aDiffuse[0]
                            : id == 72 ? &material.m_aSpecular[0]
                                       : &material.m_aEmissive[0];
        changed = !ng_po_part::SameColor(*current, c);
        if (id == 70)
            material.SetAmbient(c, true);
        else if (id == 71)
            material.SetDiffuse(c, true);
        else if (id == 72)
            material.SetSpecular(c, true);
        else
            material.SetEmissive(c, true);
        flags |= ng_po_part::kLegend;
        // 68 stands for the ambient and diffuse pair, so an edit of either half has it read again.
        if (id == 70 || id == 71)
            RefreshValue(68);
        break;
    }
    case 64:
        draw.SetDrawStyle(value->GetInt());
        break;
    case 62:
        changed = draw.SetSmooth(on);
        break;
    case 51:
        changed = draw.SetMesh(on);
        break;
    case 58:
        changed = draw.SetShrunkenElements(on);
        break;
    case 59:
        changed = draw.SetOutlineMesh(on);
        break;
    case 75:
        changed = draw.SetTransparent(on);
        break;
    case 76:
        // The cast keeps the low eight bits, so the value must lie in 0 to 255; 256 would arrive
        // as 0. Front and back get the same alpha.
        material.SetAlpha(static_cast<uint8_t>(value->GetInt()), true);
        material.SetAlpha(static_cast<uint8_t>(value->GetInt()), false);
        break;
    case 52:
    {
        changed = attributes->m_fringes.SetDrawFringeColors(on);
        // Filled contours follow the case's choice of node-averaged
        // results; without them the set colours may show instead.
        const NGPropertiesCase* viewCase = NGPropertiesCase::Of(GetFrameSet());
        // Type 1 needs fringes on and node averages shown, type 2 needs fringes off and set
        // colours shown. Any other mix, or no properties case, gives 0.
        int type = 0;
        if (on && viewCase && viewCase->GetShowNodeAvgResults())
            type = 1;
        else if (!on && viewCase && viewCase->GetShowSetColors())
            type = 2;
        // Set even when the switch itself did not change, since the case's choices may have
        // changed since the last edit.
        attributes->m_fringes.SetFringesType(type);
        break;
    }
    case 53:
        changed = attributes->m_fringes.SetContourLines(on);
        break;
    case 55:
        changed = attributes->m_vectors.SetDrawVectors(on);
        break;
    case 57:
        changed = draw.SetDisplacements(on);
        // The cut planes' sliders span the model as it is drawn, displaced
        // or not.
        if (changed && GetObjectClass() && GetObjectClass()->GetManager())
            GetObjectClass()->GetManager()->RefreshProperty(32, 202);
        break;
    case 54:
        changed = attributes->m_fringes.SetDrawNumericValues(on);
        break;
    case 86:
        changed = draw.SetVisualPriority(on);
        break;
    case 56:
        changed = attributes->m_vectors.SetDrawArrowHeads(on);
        break;
    case 60:
        changed = draw.SetShowReferencedNodesOnly(!on);
        break;
    case 63:
        changed = draw.SetLighting(on);
        break;
    case 61:
        // Compared before the call, because the new setting overwrites the flag it is compared
        // with.
        changed = material.m_bDifferentFrontAndBack != on;
        material.SetDifferentFrontAndBack(on);
        break;
    case 74:
        material.SetShininess(static_cast<uint8_t>(value->GetInt()), true);
        material.SetShininess(static_cast<uint8_t>(value->GetInt()), false);
        break;
    case 65:
        changed = draw.SetLineWidth(value->GetInt());
        break;
    case 66:
        changed = draw.SetPointSize(value->GetInt());
        break;
    case 80:
        texture.SetEnabled(on);
        break;
    case NGOCPart::kTextureImage:
    {
        auto* images = dynamic_cast<NGPropValDynamicEnum*>(value);
        if (!images)
            break;
        // The load entry is an action, not an image, so it has to be swapped for the id of the
        // loaded image before the manager is searched.
        int id = images->GetCurrentID();
        if (id == NGOCPart::kLoadTextureImage)
            id = LoadTextureImage(images);
        XJDataImageManager* manager = GetImageManager();
        XJRGBImage* image = id == NGOCPart::kNoTextureImage || !manager
                                ? nullptr
                                : manager->GetImageByID(id);
        texture.SetImage(image);
        // If the manager does not find the id, the part gets no image and the selection falls back
        // to kNoTextureImage, so list and texture agree.
        images->SetCurrentID(image ? id : int(NGOCPart::kNoTextureImage));
        break;
    }
    case 89:
        texture.SetTexturePlane(value->GetInt());
        break;
    case 84:
        texture.SetWrapMode(value->GetInt());
        break;
    case 85:
        texture.SetTileFactor(value->GetFloat());
        break;
    case 81:
        texture.SetEnvironmentMapping(on);
        break;
    case 82:
        texture.SetDecal(on);
        break;
    case 83:
        texture.SetFilterNearest(on);
        break;
    case 91:
        texture.SetAutoModelScale(on);
        break;
    case 90:
        texture.SetKeepAspect(on);
        break;
    case 92:
        texture.SetModelScale(value->GetVector());
        break;
    case 93:
        texture.SetAutoCoordBox(on);
        break;
    case 94:
    case 95:
    {
        // Edits a copy and hands it back whole, which keeps the other corner. With a box from
        // (0,0,0) to (1,1,1), setting 95 to (2,2,2) gives (0,0,0) to (2,2,2).
        XJBoundingBox box = *texture.GetCoordBox();
        (value->GetPropertyID() == 94 ? box.min : box.max) = value->GetVector();
        texture.SetCoordBox(box);
        break;
    }
    case 96:
        texture.SetAutoImageScale(on);
        break;
    case 97:
    case 98:
    {
        // The setter takes both factors, so the one not edited is copied along: with {1, 1},
        // setting 98 to 2 passes {1, 2}.
        float scale[2] = {texture.GetImageScale()[0], texture.GetImageScale()[1]};
        scale[value->GetPropertyID() == 97 ? 0 : 1] = value->GetFloat();
        texture.SetImageScale(scale);
        break;
    }
    // 87 can be read but not applied, so it would end here as well, without passing through
    // FinishApply.
    default:
        ReportError("Internal error applying properties.");
        return false;
    }
    return FinishApply(value, changed, flags, status, updateFlags);
}

void NGPOPart::ApplyDependencies(NGPropVal* value)
{
    if (!value)
        return;
    // Looked up instead of taken from the argument, because the rules of 84, 91, 93 and 96 depend
    // on 80 too. A missing value 80 counts as texturing off.
    const NGPropVal* enable = FindValue(80);
    const bool texturing = enable && enable->GetBool();
    const bool on = value->GetBool();
    switch (value->GetPropertyID())
    {
    case 61:
        SetValueEnabled(69, on, true);
        break;
    case 75:
        SetValueEnabled(76, on, true);
        break;
    case 80:
        for (int id : {81, 82, 83, 84, 88, 89, 91, 93, 96})
            SetValueEnabled(id, texturing, true);
        // These four control further values, so their own rules run after they are enabled or
        // disabled. With 80 off, the rule of 91 disables both 90 and 92; with 80 and 91 on, it
        // enables 90 and disables 92.
        for (int id : {84, 91, 93, 96})
            RunRule(id);
        break;
    case 84:
        // The tile factor is open for this one wrap mode; any other mode disables it even with
        // texturing on.
        SetValueEnabled(85, texturing && value->GetInt() == 10497, true);
        break;
    case 91:
        SetValueEnabled(90, texturing && on, true);
        SetValueEnabled(92, texturing && !on, true);
        break;
    case 93:
        // The corners can be edited only while the box is not automatic; 96 treats the two image
        // scale factors the same way.
        SetValueEnabled(94, texturing && !on, true);
        SetValueEnabled(95, texturing && !on, true);
        break;
    case 96:
        SetValueEnabled(97, texturing && !on, true);
        SetValueEnabled(98, texturing && !on, true);
        break;
    default:
        break;
    }
}

// Stores m_name, which must already hold the new name, in the database's record of the part. If
// any link on the way there is missing, it returns early and leaves the record and the flags
// alone.
void NGPOPart::ApplyName(int* updateFlags)
{
    XJFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
        return;
    XJIdQuad identity;
    identity.partID = m_iID;
    // The attributes index doubles as the part index in the first frame, so it is checked against
    // that frame's part count before use.
    const int index = frameSet->FindPartAttributesIndex(identity);
    const XJFrame* frame = index >= 0 && frameSet->GetNumFrames() > 0 ? frameSet->GetFrame(0)
                                                                       : nullptr;
    const XJPart* part =
        frame && index < frame->GetNumParts() ? frame->GetPart(index) : nullptr;
    XJDatabase* database = frameSet->GetDatabase();
    XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!part || !meta)
        return;
    // The database is searched by geometry id and part id together. The object supplies just the
    // part id, hence the detour through the frame's part.
    const XJIdQuad& key = part->GetPartIdentity();
    XJDataFEMPartInfo* info = meta->FindPartInfo(XJPartKey(key.geometryID, key.partID));
    if (!info)
        return;
    info->m_sName = m_name;
    // Added to the caller's flags, which are kept, whereas ApplyValue starts them from 0.
    if (updateFlags)
        *updateFlags |= ng_po_part::kNamed;
    RedrawCase();
    // Comes after the record holds the new name, so the name is not shared when one of the lookups
    // above fails.
    NGShareObjectName(frameSet, NGPropertiesObject::kPart, m_iID, m_name);
}
