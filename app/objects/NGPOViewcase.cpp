#include "NGPOViewcase.h"

#include "NGGlobals.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGUILink.h"

#include "XJQStatusBar.h"

#include "XJODataInterface.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetAttributes.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOMirrorHandler.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOResultTransform.h"
#include "XJOViewManager.h"

namespace ng_po_viewcase
{
enum
{
    kCaseNodeNumbers = 551,
    kCaseDrawNormals = 552,
    kCaseCreaseAngle = 553,
    kCaseUndeformed = 554,
    kCaseInformation = 555,
    kCaseSearchTree = 556,
    kCaseTransform = 557,
    kCaseFrameType = 558,
    kCaseOrigin = 559,
    kCaseDirection = 560,
    kCaseXRotation = 561,
    kCaseYRotation = 562,
    kCaseApplyTransform = 563,
    kCaseMirrorEnable = 1600,
    kCaseMirrorRepeat = 1601,
    kCaseMirrorReflective = 1602,
    kCaseShowPlane1 = 1603,
    kCaseShowPlane2 = 1604,
    kCasePlane1 = 1605,
    kCasePlane2 = 1610,
    kCaseMirrorType = 1615,
    kCaseMasterPlane = 1616,
    kCaseShowMasterPlane = 1617
};

constexpr float kCasePi = 3.1415927f;

// The first property id of a plane's four coefficients.
int PlaneFirstID(int propertyID)
{
    switch (propertyID)
    {
    case kCasePlane1:
        return XJ_PF_MI_PLANE_1_A;
    case kCasePlane2:
        return XJ_PF_MI_PLANE_1_A + 4;
    default:
        return XJ_PF_MI_MASTER_PLANE_A;
    }
}

// The mirror handler lets its plane coefficients out only through its
// property group.
void ReadPlane(const XJMirrorHandler& mirror, int propertyID, float plane[4])
{
    XJPropertyGroupAPI group;
    mirror.GetPropertyGroup(group, 0);
    const int first = PlaneFirstID(propertyID);
    for (int i = 0; i < 4; ++i)
        plane[i] = group.GetFloat(first + i, 0.0f);
}

void WritePlane(XJMirrorHandler& mirror, int propertyID, const float plane[4])
{
    if (propertyID == kCaseMasterPlane)
    {
        mirror.SetMasterPlane(plane[0], plane[1], plane[2], plane[3]);
        return;
    }
    mirror.SetPlane(propertyID == kCasePlane1 ? 1 : 2, plane[0], plane[1], plane[2], plane[3]);
}

bool IsReflective(const XJMirrorHandler& mirror)
{
    XJPropertyGroupAPI group;
    mirror.GetPropertyGroup(group, 0);
    return group.GetBool(XJ_PB_MI_REFLECTIVE_SYMMETRY, 0) != 0;
}

void SetReflective(XJMirrorHandler& mirror, bool on)
{
    XJPropertyGroupAPI group;
    group.SetBool(XJ_PB_MI_REFLECTIVE_SYMMETRY, on ? 1 : 0, true);
    mirror.ApplyPropertyGroup(group);
}

bool Drives(const NGPropVal* value)
{
    return value && value->GetInfo() && value->GetInfo()->m_bDrives;
}
} // namespace ng_po_viewcase

using namespace ng_po_viewcase;

NGPOViewcase::NGPOViewcase() : NGPropertiesObject(kViewcase)
{
    SetClassName("NGPOViewcase");
}

NGPOViewcase::~NGPOViewcase() = default;

XJFrameSet* NGPOViewcase::GetViewCase() const
{
    XJFrameSetManager* frameSets = NGGetFrameSetManager();
    return frameSets ? frameSets->FindFrameSet(GetID()) : nullptr;
}

XJResultTransform* NGPOViewcase::FindResultTransform(XJFrameSet* frameSet)
{
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    XJDataInterface* dataInterface = database ? database->GetInterface() : nullptr;
    return dataInterface ? &dataInterface->GetResultTransform() : nullptr;
}

void NGPOViewcase::RegenerateDisplayModel(XJFrameSet* frameSet)
{
    NGUILink* link = NGGetUILink();
    if (link)
        link->SetWaitCursor();
    {
        XJQBusyOperation busy(true, false, true, false);
        frameSet->GetFrameGenerator()->GenerateDisplayModel(busy.GetProgress(), -1, true, false);
    }
    if (link)
        link->RestoreCursor();
}

bool NGPOViewcase::ApplyOne(XJFrameSet* frameSet, NGPropVal* value)
{
    XJMirrorHandler* mirror = frameSet->GetMirrorHandler();
    XJResultTransform* transform = FindResultTransform(frameSet);
    XJReferenceFrame* frame = transform ? &transform->GetReferenceFrame() : nullptr;
    const int id = value->GetPropertyID();
    switch (id)
    {
    case kCaseNodeNumbers:
        if (frameSet->GetNumPartAttributes() > 0)
            frameSet->SetPartAttributeInt(XJ_PI_PA_NODE_LABEL_TYPE, value->GetBool() ? 2 : 0, 0,
                                          -1);
        return true;
    case kCaseDrawNormals:
        if (frameSet->GetNumPartAttributes() > 0)
            frameSet->SetPartAttributeBool(XJ_PB_PA_DRAW_NORMALS, value->GetBool(), 0, -1);
        return true;
    case kCaseCreaseAngle:
        frameSet->GetAttributes().SetOutlineCreaseAngle(value->GetFloat() * kCasePi / 180.0f);
        // Outline edges are found anew with the new angle.
        frameSet->SetEdgeTypesOutOfDate(true);
        return true;
    case kCaseUndeformed:
        frameSet->GetAttributes().m_bShowUndeformedModel = value->GetBool();
        return true;
    case kCaseSearchTree:
    {
        XJParticleTraceManager* traces = frameSet->GetParticleTraceManager();
        if (!traces)
            return Refuse("The view case has no particle-trace manager");
        traces->SetUseElementSearchTree(value->GetBool());
        return true;
    }
    case kCaseTransform:
        if (transform)
            transform->SetEnabled(value->GetBool() ? 1 : 0);
        return true;
    case kCaseFrameType:
        if (frame)
            frame->SetType(value->GetInt());
        return true;
    case kCaseOrigin:
        if (frame)
            frame->SetOrigin(value->GetVector());
        return true;
    case kCaseDirection:
        if (frame)
            frame->SetDirection(value->GetVector());
        return true;
    case kCaseXRotation:
        if (frame)
            frame->SetXAxisRotation(value->GetFloat());
        return true;
    case kCaseYRotation:
        if (frame)
            frame->SetYAxisRotation(value->GetFloat());
        return true;
    case kCaseApplyTransform:
        RegenerateDisplayModel(frameSet);
        return true;
    default:
        break;
    }
    if (!mirror)
        return Refuse("The view case has no mirror handler");
    switch (id)
    {
    case kCaseMirrorEnable:
        mirror->SetEnabled(value->GetBool());
        return true;
    case kCaseMirrorRepeat:
        mirror->SetNumPasses(value->GetInt());
        return true;
    case kCaseMirrorReflective:
        SetReflective(*mirror, value->GetBool());
        return true;
    case kCaseShowPlane1:
        mirror->SetShowPlane(1, value->GetBool());
        return true;
    case kCaseShowPlane2:
        mirror->SetShowPlane(2, value->GetBool());
        return true;
    case kCaseShowMasterPlane:
        mirror->SetShowMasterPlane(value->GetBool());
        return true;
    case kCasePlane1:
    case kCasePlane2:
    case kCaseMasterPlane:
    {
        const NGPropValPlane* planeValue = dynamic_cast<const NGPropValPlane*>(value);
        if (!planeValue)
            break;
        float plane[4];
        planeValue->GetPlane(plane);
        WritePlane(*mirror, id, plane);
        return true;
    }
    case kCaseMirrorType:
    {
        const int type = value->GetInt();
        if (type == 1)
            return true;
        if (type >= 2 && type <= 4)
        {
            float plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            plane[type - 2] = 1.0f;
            WritePlane(*mirror, kCaseMasterPlane, plane);
        }
        RefreshValue(kCaseMasterPlane);
        return true;
    }
    default:
        break;
    }
    ReportError("Internal error applying properties.");
    return false;
}

bool NGPOViewcase::ApplyValue(int index, int* status, int* updateFlags)
{
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    if (!value)
        return false;
    XJFrameSet* frameSet = GetViewCase();
    if (!frameSet)
        return Refuse("The view case was not found");
    if (!ApplyOne(frameSet, value))
        return false;
    if (Drives(value))
        ApplyDependencies(value);
    if (XJViewManager* views = NGGetViewManager())
        views->RedrawViewsShowingFrameSet(frameSet->GetID(), false);
    return true;
}

bool NGPOViewcase::ReadValue(int index, int* status)
{
    SetStatusWord(status, NGPropVal::kUnchanged);
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    XJFrameSet* frameSet = GetViewCase();
    if (!frameSet)
        return false;
    SetStatusWord(status, 0);
    const XJMirrorHandler* mirror = frameSet->GetMirrorHandler();
    const XJResultTransform* transform = FindResultTransform(frameSet);
    const XJReferenceFrame* frame = transform ? &transform->GetReferenceFrame() : nullptr;
    const bool hasParts = frameSet->GetNumPartAttributes() > 0;
    int set = 0;
    switch (value->GetPropertyID())
    {
    case kCaseNodeNumbers:
    {
        int type = 0;
        value->SetBool(hasParts &&
                           frameSet->GetPartAttributeInt(XJ_PI_PA_NODE_LABEL_TYPE, type, 0, -1) &&
                           type == 2,
                       nullptr);
        break;
    }
    case kCaseDrawNormals:
    {
        bool on = false;
        value->SetBool(hasParts && frameSet->GetPartAttributeBool(XJ_PB_PA_DRAW_NORMALS, on, 0, -1) &&
                           on,
                       nullptr);
        break;
    }
    case kCaseCreaseAngle:
        value->SetFloat(frameSet->GetAttributes().GetOutlineCreaseAngle() * 180.0f / kCasePi, nullptr);
        break;
    case kCaseUndeformed:
        value->SetBool(frameSet->GetAttributes().m_bShowUndeformedModel, nullptr);
        break;
    case kCaseInformation:
        value->SetString(InfoPage(XJResultID(m_iID, -1)));
        break;
    case kCaseSearchTree:
    {
        const XJParticleTraceManager* traces = frameSet->GetParticleTraceManager();
        value->SetBool(traces && traces->GetUseElementSearchTree(), nullptr);
        break;
    }
    case kCaseTransform:
        value->SetBool(transform && transform->IsEnabled(), nullptr);
        break;
    case kCaseFrameType:
        value->SetInt(frame ? frame->GetType() : 1, nullptr);
        break;
    case kCaseOrigin:
        value->SetVector(frame ? frame->GetOrigin() : XJVector(0.0f, 0.0f, 0.0f), nullptr);
        break;
    case kCaseDirection:
        value->SetVector(frame ? frame->GetDirection() : XJVector(0.0f, 0.0f, 1.0f), nullptr);
        break;
    case kCaseXRotation:
        value->SetFloat(frame ? frame->GetXAxisRotation() : 0.0f, nullptr);
        break;
    case kCaseYRotation:
        value->SetFloat(frame ? frame->GetYAxisRotation() : 0.0f, nullptr);
        break;
    case kCaseApplyTransform:
    case kCaseMirrorType:
        // Not read: the type keeps what was last chosen.
        break;
    default:
        if (!mirror)
            break;
        switch (value->GetPropertyID())
        {
        case kCaseMirrorEnable:
            value->SetBool(mirror->IsEnabled(), &set);
            break;
        case kCaseMirrorRepeat:
            value->SetInt(mirror->GetNumPasses(), &set);
            break;
        case kCaseMirrorReflective:
            value->SetBool(IsReflective(*mirror), &set);
            break;
        case kCaseShowPlane1:
            value->SetBool(mirror->GetShowPlane(1), &set);
            break;
        case kCaseShowPlane2:
            value->SetBool(mirror->GetShowPlane(2), &set);
            break;
        case kCaseShowMasterPlane:
            value->SetBool(mirror->GetShowMasterPlane(), &set);
            break;
        case kCasePlane1:
        case kCasePlane2:
        case kCaseMasterPlane:
            if (NGPropValPlane* planeValue = dynamic_cast<NGPropValPlane*>(value))
            {
                float plane[4];
                ReadPlane(*mirror, value->GetPropertyID(), plane);
                planeValue->SetPlane(plane, &set);
            }
            break;
        default:
            break;
        }
        break;
    }
    return FinishRead(value, set, status);
}

void NGPOViewcase::ApplyDependencies(NGPropVal* value)
{
    if (!value)
        return;
    const int t = value->GetInt();
    switch (value->GetPropertyID())
    {
    case kCaseTransform:
    {
        const NGPropVal* type = FindValue(kCaseFrameType);
        const bool notCartesian = !type || type->GetInt() != 0;
        SetValueEnabled(kCaseFrameType, t != 0, false);
        SetValueEnabled(kCaseOrigin, t != 0 && notCartesian, false);
        SetValueEnabled(kCaseDirection, t != 0 && notCartesian, false);
        SetValueEnabled(kCaseXRotation, t != 0 && !notCartesian, false);
        SetValueEnabled(kCaseYRotation, t != 0 && !notCartesian, false);
        break;
    }
    case kCaseFrameType:
    {
        // The frame's values stay locked while the transform is off,
        // whichever frame type is chosen meanwhile.
        const NGPropVal* transform = FindValue(kCaseTransform);
        const bool on = !transform || transform->GetBool();
        SetValueEnabled(kCaseOrigin, on && t != 0, false);
        SetValueEnabled(kCaseDirection, on && t != 0, false);
        SetValueEnabled(kCaseXRotation, on && t == 0, false);
        SetValueEnabled(kCaseYRotation, on && t == 0, false);
        break;
    }
    case kCaseMirrorEnable:
        for (int id : {kCaseMirrorType, kCaseMasterPlane, kCasePlane1, kCasePlane2, kCaseMirrorRepeat, kCaseMirrorReflective})
            SetValueEnabled(id, t != 0, false);
        break;
    case kCaseMirrorType:
    {
        const NGPropVal* enabled = FindValue(kCaseMirrorEnable);
        SetValueEnabled(kCaseMasterPlane, t == 1 && enabled && enabled->GetBool(), false);
        break;
    }
    default:
        break;
    }
}
