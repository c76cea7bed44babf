// A view's settings as API property groups: its own group (type 101) with
// the values of the view, its view, render, draw and fog settings, and the
// groups of its background, navigation and light configuration. Ids of the
// info box, axis crosses, logo and drop shadow are passed over until those
// objects are here.
#include "XJOView.h"

#include "XJOLightConfig.h"
#include "XJONavigation.h"
#include "XJOPropertyGroupAPI.h"

#include <cfloat>

namespace xjview_groups
{
// Group types and the ids that need their own code. Types from 500 upwards belong to the
// application: ApplyPropertyGroup refuses 500 but accepts 499, as it checks no other limit.
enum
{
    kViewGroupType = 101,
    kNavigationGroupType = 105,
    kFirstApplicationGroupType = 500,
    kTitleID = 1001,           // XJ_PS_VS_VIEW_TITLE
    kPerspectiveID = 1003,     // XJ_PB_VS_PERSPECTIVE_PROJECTION
    kAutoClipID = 1004,        // XJ_PB_VS_AUTO_CLIP
    kClipFrontID = 1005,       // XJ_PF_VS_CLIP_FRONT
    kClipBackID = 1006,        // XJ_PF_VS_CLIP_BACK
    kModelScaleID = 1008,      // XJ_PV_VS_MODEL_SCALE_FACTORS
    kDescriptionID = 1018      // XJ_PS_VS_VIEW_DESCRIPTION
};

// Tells which accessor pair of an Entry is filled and which typed call of the property group
// carries the value. A new kind needs a case in both ApplyPropertyGroup and GetPropertyGroup.
enum Kind
{
    kBool,
    kInt,
    kFloat,
    kColor,
    kSpecial // the view's own values, handled by id
};

// One value of the view group: how it is read and written. Float setters
// of the draw settings report whether the value changed; that is no error.
struct Entry
{
    int id;
    Kind kind;
    // Plain function pointers, so the lambdas in the table must not capture anything. Only the
    // pair that matches kind is set and the others are null, which is why kind must be checked
    // before calling one.
    bool (*getBool)(const XJView&);
    void (*setBool)(XJView&, bool);
    int (*getInt)(const XJView&);
    void (*setInt)(XJView&, int);
    float (*getFloat)(const XJView&);
    void (*setFloat)(XJView&, float);
    XJColor (*getColor)(const XJView&);
    void (*setColor)(XJView&, const XJColor&);
};

// Leaves every accessor null. Such an entry only fixes the id and its place in the order; the
// value is handled by the inner switches on id, so a new one needs a case there for reading and
// for writing.
Entry Special(int id)
{
    return Entry{id, kSpecial, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr};
}
// The initialisers of this and the following helpers are matched to the fields of Entry by
// position. Adding or moving a field means changing all five helpers.
Entry Bool(int id, bool (*get)(const XJView&), void (*set)(XJView&, bool))
{
    return Entry{id, kBool, get, set, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}
Entry Int(int id, int (*get)(const XJView&), void (*set)(XJView&, int))
{
    return Entry{id, kInt, nullptr, nullptr, get, set, nullptr, nullptr, nullptr, nullptr};
}
Entry Float(int id, float (*get)(const XJView&), void (*set)(XJView&, float))
{
    return Entry{id, kFloat, nullptr, nullptr, nullptr, nullptr, get, set, nullptr, nullptr};
}
Entry Color(int id, XJColor (*get)(const XJView&), void (*set)(XJView&, const XJColor&))
{
    return Entry{id, kColor, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, get, set};
}

// Two overloads, so the getters in the table can work on a const view while the setters reach the
// modifiable settings through the same short call.
const XJViewSettings& VS(const XJView& v)
{
    return v.GetViewSettings();
}
XJViewSettings& VS(XJView& v)
{
    return v.GetViewSettings();
}

// In the order the group is written.
const Entry* Entries(int* count)
{
    // The one list behind both directions: GetPropertyGroup walks it and ApplyPropertyGroup
    // searches it by id. An ordinary setting needs just one row here to be both written and read.
    // Ids must stay unique, because FindEntry stops at the first match. The table is static, so
    // pointers into it stay valid after the call.
    static const Entry entries[] = {
        Special(kTitleID),
        Special(kDescriptionID),
        Special(kPerspectiveID),
        Special(kAutoClipID),
        Special(kClipFrontID),
        Special(kClipBackID),
        Special(kModelScaleID),
        Bool(1002, [](const XJView& v) { return VS(v).GetShowTitle(); },
             [](XJView& v, bool b) { VS(v).SetShowTitle(b); }),
        Bool(1009, [](const XJView& v) { return VS(v).GetShowDescription(); },
             [](XJView& v, bool b) { VS(v).SetShowDescription(b); }),
        Bool(1010, [](const XJView& v) { return VS(v).GetShowLegend(); },
             [](XJView& v, bool b) { VS(v).SetShowLegend(b); }),
        Bool(1011, [](const XJView& v) { return VS(v).GetShowRotationPoint(); },
             [](XJView& v, bool b) { VS(v).SetShowRotationPoint(b); }),
        Bool(1012, [](const XJView& v) { return VS(v).GetShowStateInfo(); },
             [](XJView& v, bool b) { VS(v).SetShowStateInfo(b); }),
        Int(1007, [](const XJView& v) { return VS(v).GetStateInfoType(); },
            [](XJView& v, int i) { VS(v).SetStateInfoType(i); }),
        Bool(1019, [](const XJView& v) { return VS(v).GetShowFrameNumber(); },
             [](XJView& v, bool b) { VS(v).SetShowFrameNumber(b); }),
        Int(1013, [](const XJView& v) { return VS(v).GetMoveAsMode(); },
            [](XJView& v, int i) { VS(v).SetMoveAsMode(i); }),
        Bool(1014, [](const XJView& v) { return VS(v).GetViewFrustumCulling(); },
             [](XJView& v, bool b) { VS(v).SetViewFrustumCulling(b); }),
        Bool(1015, [](const XJView& v) { return VS(v).GetDistanceCulling(); },
             [](XJView& v, bool b) { VS(v).SetDistanceCulling(b); }),
        Bool(1016, [](const XJView& v) { return VS(v).GetPartPixelSizeCulling(); },
             [](XJView& v, bool b) { VS(v).SetPartPixelSizeCulling(b); }),
        Bool(1017, [](const XJView& v) { return VS(v).GetUsePartLod(); },
             [](XJView& v, bool b) { VS(v).SetUsePartLod(b); }),
        // Render settings.
        Bool(1040, [](const XJView& v) { return VS(v).GetRenderSettings().GetDithering(); },
             [](XJView& v, bool b) { VS(v).GetRenderSettings().SetDithering(b); }),
        Bool(1041, [](const XJView& v) { return VS(v).GetRenderSettings().GetUseZbuffer(); },
             [](XJView& v, bool b) { VS(v).GetRenderSettings().SetUseZbuffer(b); }),
        Bool(1043, [](const XJView& v) { return VS(v).GetRenderSettings().GetPolygonOffset(); },
             [](XJView& v, bool b) { VS(v).GetRenderSettings().SetPolygonOffset(b); }),
        Bool(1046, [](const XJView& v) { return VS(v).GetRenderSettings().GetDrawLinesOAAT(); },
             [](XJView& v, bool b) { VS(v).GetRenderSettings().SetDrawLinesOAAT(b); }),
        Bool(1048, [](const XJView& v) { return VS(v).GetRenderSettings().GetFastTransparent(); },
             [](XJView& v, bool b) { VS(v).GetRenderSettings().SetFastTransparent(b); }),
        Bool(1049, [](const XJView& v) { return VS(v).GetRenderSettings().GetByteNormals(); },
             [](XJView& v, bool b) { VS(v).GetRenderSettings().SetByteNormals(b); }),
        Bool(1050,
             [](const XJView& v) { return VS(v).GetRenderSettings().GetAutoDetectRenderer(); },
             [](XJView& v, bool b) { VS(v).GetRenderSettings().SetAutoDetectRenderer(b); }),
        // Draw settings.
        Bool(1060, [](const XJView& v) { return v.GetDrawSettings().GetSmoothLines(); },
             [](XJView& v, bool b) { v.GetDrawSettings().SetSmoothLines(b); }),
        Bool(1061, [](const XJView& v) { return v.GetDrawSettings().GetSmoothPoints(); },
             [](XJView& v, bool b) { v.GetDrawSettings().SetSmoothPoints(b); }),
        Float(1062, [](const XJView& v) { return v.GetDrawSettings().GetMeshFactor(); },
              [](XJView& v, float f) { v.GetDrawSettings().SetMeshFactor(f); }),
        Float(1063, [](const XJView& v) { return v.GetDrawSettings().GetVecAndLabelLiftF(); },
              [](XJView& v, float f) { v.GetDrawSettings().SetVecAndLabelLiftF(f); }),
        Float(1067, [](const XJView& v) { return v.GetDrawSettings().GetVisualPriorityF(); },
              [](XJView& v, float f) { v.GetDrawSettings().SetVisualPriorityF(f); }),
        Color(1064, [](const XJView& v) { return v.GetDrawSettings().GetMeshColor(); },
              [](XJView& v, const XJColor& c) { v.GetDrawSettings().SetMeshColor(c); }),
        Color(1065, [](const XJView& v) { return v.GetDrawSettings().GetOutlineMeshColor(); },
              [](XJView& v, const XJColor& c) { v.GetDrawSettings().SetOutlineMeshColor(c); }),
        Color(1066, [](const XJView& v) { return v.GetDrawSettings().GetTextColor(); },
              [](XJView& v, const XJColor& c) { v.GetDrawSettings().SetTextColor(c); }),
        Bool(1068, [](const XJView& v) { return v.GetDrawSettings().GetHiddenLineObscure(); },
             [](XJView& v, bool b) { v.GetDrawSettings().SetHiddenLineObscure(b); }),
        // Fog.
        Bool(1301, [](const XJView& v) { return VS(v).GetFog().GetEnableFog(); },
             [](XJView& v, bool b) { VS(v).GetFog().SetEnableFog(b); }),
        Int(1302, [](const XJView& v) { return VS(v).GetFog().GetFogMode(); },
            [](XJView& v, int i) { VS(v).GetFog().SetFogMode(i); }),
        Float(1303, [](const XJView& v) { return VS(v).GetFog().GetLinFogStart(); },
              [](XJView& v, float f) { VS(v).GetFog().SetLinFogStart(f); }),
        Float(1304, [](const XJView& v) { return VS(v).GetFog().GetLinFogRange(); },
              [](XJView& v, float f) { VS(v).GetFog().SetLinFogRange(f); }),
        Bool(1305, [](const XJView& v) { return VS(v).GetFog().GetLinFogExtends(); },
             [](XJView& v, bool b) { VS(v).GetFog().SetLinFogExtends(b); }),
        Float(1306, [](const XJView& v) { return VS(v).GetFog().GetExpFogDensity(); },
              [](XJView& v, float f) { VS(v).GetFog().SetExpFogDensity(f); }),
        Color(1307, [](const XJView& v) { return *VS(v).GetFog().GetFogColor(); },
              [](XJView& v, const XJColor& c) { VS(v).GetFog().SetFogColor(c); }),
        Bool(1308, [](const XJView& v) { return VS(v).GetFog().GetFogColorUseBkgrd(); },
             [](XJView& v, bool b) { VS(v).GetFog().SetFogColorUseBkgrd(b); }),
    };
    *count = int(sizeof(entries) / sizeof(entries[0]));
    return entries;
}

// A linear search over the table. Null means the id is not one of the view's values, which the
// caller treats as something to pass over and not as an error.
const Entry* FindEntry(int id)
{
    int count = 0;
    const Entry* entries = Entries(&count);
    for (int i = 0; i < count; ++i)
        if (entries[i].id == id)
            return &entries[i];
    return nullptr;
}
} // namespace xjview_groups

// Applies only what the group contains: a setting whose id is absent keeps its value, and unknown
// ids are skipped. Values are set one after another in the group's order, apart from the two clip
// distances, which follow after the loop. A missing distance is handed over as FLT_MAX, so a group
// holding only a front distance of 0.5 passes 0.5 and FLT_MAX. The result is false only for
// application types.
bool XJView::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    using namespace xjview_groups;
    // The application's view takes its own types above this.
    if (group.GetType() >= kFirstApplicationGroupType)
        return false;
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        // A null value and an unknown id both end up as a null entry, so one test below covers the
        // two cases.
        const Entry* entry = value ? FindEntry(value->GetId()) : nullptr;
        if (!entry)
            continue;
        switch (entry->kind)
        {
        case kBool:
            // Booleans travel as integers; every nonzero number counts as true, so 2 switches a
            // setting on just as 1 does.
            entry->setBool(*this, value->GetBool() != 0);
            break;
        case kInt:
            entry->setInt(*this, value->GetInt());
            break;
        case kFloat:
            // A setter's report of whether the value changed is lost in the table's void lambda,
            // so setting an equal value cannot look like a failure here.
            entry->setFloat(*this, value->GetFloat());
            break;
        case kColor:
            entry->setColor(*this, value->GetColor());
            break;
        // These values have no accessors in the table, so the id selects the member or method of
        // the view.
        case kSpecial:
            switch (entry->id)
            {
            case kTitleID:
                m_title = value->GetString();
                break;
            case kDescriptionID:
                SetDescription(value->GetString());
                break;
            case kPerspectiveID:
                SetPerspectiveProjection(value->GetBool() != 0, false);
                break;
            case kAutoClipID:
                // Only the flag is stored here; the clip planes are worked out in the next Draw
                // that gets as far as its auto clipping step.
                m_bAutoClipping = value->GetBool() != 0;
                break;
            case kModelScaleID:
                SetModelScaleFactors(value->GetVector());
                break;
            // Reached by kClipFrontID and kClipBackID, and by any special id added to the table
            // without a case of its own, which would then be ignored silently.
            default: // near and far go together below
                break;
            }
            break;
        }
    }
    // Applied as a pair, so a group with one of them changes only that one.
    SetClipDistances(group.GetFloat(kClipFrontID, FLT_MAX), group.GetFloat(kClipBackID, FLT_MAX));
    return true;
}

// The counterpart of ApplyPropertyGroup: writes each table entry, in table order, under the id by
// which it is read back. Unlike the reading side it leaves nothing out, so the group holds a
// complete set of the view's own values, including those equal to a default.
bool XJView::GetPropertyGroup(XJPropertyGroupAPI& group)
{
    using namespace xjview_groups;
    group.SetGroupType(kViewGroupType);
    // Marks the group with the id of this view, so a reader can tell which view the values came
    // from.
    group.SetTargetID(0, m_iID);
    int count = 0;
    const Entry* entries = Entries(&count);
    for (int i = 0; i < count; ++i)
    {
        const Entry& e = entries[i];
        switch (e.kind)
        {
        case kBool:
            // Written as 1 or 0, which fits the nonzero test used when the value is applied.
            group.SetBool(e.id, e.getBool(*this) ? 1 : 0, true);
            break;
        case kInt:
            group.SetInt(e.id, e.getInt(*this), true);
            break;
        case kFloat:
            group.SetFloat(e.id, e.getFloat(*this), true);
            break;
        case kColor:
            group.SetColor(e.id, e.getColor(*this), true);
            break;
        case kSpecial:
            switch (e.id)
            {
            case kTitleID:
                group.SetString(e.id, GetTitle(), true);
                break;
            case kDescriptionID:
                group.SetString(e.id, GetDescription(), true);
                break;
            case kPerspectiveID:
                group.SetBool(e.id, m_bPerspective ? 1 : 0, true);
                break;
            case kAutoClipID:
                group.SetBool(e.id, m_bAutoClipping ? 1 : 0, true);
                break;
            case kClipFrontID:
                // Both clip distances are always written, so applying such a group again sets the
                // pair and does not fall back on FLT_MAX for either.
                group.SetFloat(e.id, m_fNear, true);
                break;
            case kClipBackID:
                group.SetFloat(e.id, m_fFar, true);
                break;
            case kModelScaleID:
                // The three factors are stored as one vector under a single id and come back
                // together through SetModelScaleFactors.
                group.SetVector(e.id,
                                XJVector(m_afModelScale[0], m_afModelScale[1], m_afModelScale[2]),
                                true);
                break;
            default:
                break;
            }
            break;
        }
    }
    return true;
}

// Hands each subgroup to the object that its type belongs to, in the order of the container. The
// first failure ends the loop with an error, and the groups applied before it stay in force. Null
// subgroups and types below 500 that match no branch are passed over, so a container may also hold
// groups meant for others.
bool XJView::ApplyAllPropertyGroups(const XJPropertyGroup& parent)
{
    using namespace xjview_groups;
    for (int i = 0; i < parent.GetNumSubGroups(); ++i)
    {
        const XJPropertyGroup* group = parent.GetSubGroup(i);
        if (!group)
            continue;
        const int type = group->GetType();
        if (type == kViewGroupType)
        {
            // A group of type 101 lies below the application range, so the version of
            // ApplyPropertyGroup in this file accepts it; the error is there for an override that
            // reports failure.
            if (!ApplyPropertyGroup(*group))
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), 1300,
                                "Error applying View settings");
        }
        else if (type == XJBackground::kGroupType)
        {
            if (!GetBackground().ApplyPropertyGroup(*group))
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), 1300,
                                "Error applying Background settings");
        }
        else if (type == kNavigationGroupType)
        {
            // Changes the existing navigation handler in place, whereas a light group further down
            // produces a new configuration object.
            if (!m_pNavigationHandler->ApplyPropertyGroup(*group))
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), 1300,
                                "Error applying Navigation handler settings");
        }
        else if (type == XJLightConfigBase::kGroupType)
        {
            // The type value decides which kind of configuration is created. Without it there is
            // nothing to build, so the group is skipped without an error and the view keeps its
            // present lights.
            if (!group->FindValue(XJ_PI_LT_LIGHT_CONFIG_TYPE))
                continue;
            // The reference holds the new object while it is being filled, so no branch below has
            // to delete it by hand.
            const XJRef<XJLightConfigBase> config(
                XJLightConfigBase::CreateLightConfig(group->GetInt(XJ_PI_LT_LIGHT_CONFIG_TYPE, -1)));
            // No object was made for this type number, which is passed over like a missing type
            // and not reported.
            if (!config)
                continue;
            // The new configuration is filled before it is installed. If a value is refused,
            // SetLightConfig is not called, so the view does not end up with half-applied lights.
            const bool ok = config->ApplyPropertyGroup(*group);
            if (ok)
                SetLightConfig(config.Get());
            if (!ok)
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), 1300,
                                "Error applying light config settings");
        }
        else if (type >= kFirstApplicationGroupType)
        {
            // An application's view may take it; the engine's refuses it.
            ApplyPropertyGroup(*group);
        }
    }
    return true;
}

// Adds one subgroup each for the view, its background, its navigation and, if present, its lights;
// ApplyAllPropertyGroups recognises them again by type. A fresh subgroup id is asked for before
// each one. On failure it returns at once, and subgroups already added stay in the container, so
// the caller should not use a container after false.
bool XJView::GetAllPropertyGroups(XJPropertyGroupAPI& parent)
{
    using namespace xjview_groups;
    // The container owns what it creates.
    XJPropertyGroupAPI* own = parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), kViewGroupType);
    // The test for null comes first, so nothing is written when the container could not create the
    // group. The same pattern guards the groups below.
    if (!own || !GetPropertyGroup(*own))
        return false;
    XJPropertyGroupAPI* background =
        parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), XJBackground::kGroupType);
    // The background is handed the view's id, as is the light configuration below, because the id
    // is known only to the view.
    if (!background || !GetBackground().GetPropertyGroup(*background, m_iID))
        return false;
    XJPropertyGroupAPI* navigation =
        parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), kNavigationGroupType);
    if (!navigation || !m_pNavigationHandler->GetPropertyGroup(*navigation))
        return false;
    // A light configuration is optional. A view without one writes three groups and still
    // succeeds; applying those to another view leaves its lights as they are, since no group
    // addresses them.
    if (m_lightConfig)
    {
        XJPropertyGroupAPI* light =
            parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), XJLightConfigBase::kGroupType);
        if (!light || !m_lightConfig->GetPropertyGroup(*light, m_iID))
            return false;
    }
    return true;
}
