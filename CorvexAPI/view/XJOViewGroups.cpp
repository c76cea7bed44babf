// A view's settings as API property groups: its own group (type 101) with
// the values of the view, its view, render, draw and fog settings, info box,
// axis crosses, logo and drop-shadow values, and the groups of its
// background, navigation cube, navigation, view texts and light
// configuration. Plot groups (125, 126) are XJOPlotView.cpp's.
#include "XJOView.h"

#include "XJORGBImage.h"

#include "XJODropShadow.h"
#include "XJOLightConfig.h"
#include "XJONavigation.h"
#include "XJOPropertyGroupAPI.h"

#include <cfloat>
#include <new>

namespace xjview_groups
{
// The numbers are what a property group is matched by, so changing one would make existing groups
// miss their value. The named value ids are those that the view handles itself. Types from
// kFirstApplicationGroupType upwards are left to applications.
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

// Tells which getter and setter of an Entry are filled in. ApplyPropertyGroup and GetPropertyGroup
// each switch over it, so a new kind needs a case in both, or its values would be skipped without
// a message.
enum Kind
{
    kBool,
    kInt,
    kFloat,
    kColor,
    kString,
    kVector,
    kPointer,
    kSpecial // the view's own values, handled by id
};

// One value of the view group: how it is read and written. Float setters
// of the draw settings report whether the value changed; that is no error.
struct Entry
{
    // Must be unique in the table, since FindEntry returns the first match and a second entry with
    // the same id would never be applied.
    int id;
    // Has to agree with the pair of functions that is set. The pairs of the other kinds are null,
    // and the switches call through the chosen one without a test. The functions below guarantee
    // this, so entries should be made through them.
    Kind kind;
    // Plain function pointers are enough because the lambdas in the table capture nothing and
    // convert to them. The getters take a const view, so reading a group cannot change the view
    // through them.
    bool (*getBool)(const XJView&);
    void (*setBool)(XJView&, bool);
    int (*getInt)(const XJView&);
    void (*setInt)(XJView&, int);
    float (*getFloat)(const XJView&);
    void (*setFloat)(XJView&, float);
    // Colours, strings and vectors are returned by value, so the caller holds its own copy
    // whatever the getter of the member behind it returns.
    XJColor (*getColor)(const XJView&);
    void (*setColor)(XJView&, const XJColor&);
    // The members from here on have default values, so the brace lists of ten elements used below
    // remain valid and leave these null. Brace lists for a struct with such defaults need C++14 or
    // later.
    XJString (*getString)(const XJView&) = nullptr;
    void (*setString)(XJView&, const XJString&) = nullptr;
    XJVector (*getVector)(const XJView&) = nullptr;
    void (*setVector)(XJView&, const XJVector&) = nullptr;
    // Goes through the common base class, so one kind can serve different object types. The setter
    // has to find out itself which type it was given, as the logo's entry does.
    XJRefCountClass* (*getPointer)(const XJView&) = nullptr;
    void (*setPointer)(XJView&, XJRefCountClass*) = nullptr;
};

// Gives an entry without any function; the switches handle it by its id. It is also the starting
// point for the string, vector and pointer entries, which then replace the kind.
Entry Special(int id)
{
    return Entry{id, kSpecial, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr};
}
// The position in the brace list decides which pair is filled. The pairs have different function
// types, so getters and setters put in the wrong place do not compile.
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
// Sets its functions by name on top of an empty entry, since they lie behind the ten elements that
// the brace lists cover. The kind must be replaced as well, or the entry would be treated as one
// of the view's own values.
Entry String(int id, XJString (*get)(const XJView&), void (*set)(XJView&, const XJString&))
{
    Entry e = Special(id);
    e.kind = kString;
    e.getString = get;
    e.setString = set;
    return e;
}
Entry Vector(int id, XJVector (*get)(const XJView&), void (*set)(XJView&, const XJVector&))
{
    Entry e = Special(id);
    e.kind = kVector;
    e.getVector = get;
    e.setVector = set;
    return e;
}
Entry Pointer(int id, XJRefCountClass* (*get)(const XJView&),
              void (*set)(XJView&, XJRefCountClass*))
{
    Entry e = Special(id);
    e.kind = kPointer;
    e.getPointer = get;
    e.setPointer = set;
    return e;
}

// The short accessors here keep the table's lines readable. They come in pairs, one for the
// getters with a const view and one for the setters with a view that can be changed.
const XJInfoBox& IB(const XJView& v)
{
    return v.GetInfoBox();
}
XJInfoBox& IB(XJView& v)
{
    return v.GetInfoBox();
}
const XJAxisCross& AX(const XJView& v)
{
    return v.GetAxisCross();
}
XJAxisCross& AX(XJView& v)
{
    return v.GetAxisCross();
}
const XJViewLogo& LO(const XJView& v)
{
    return v.GetViewLogo();
}
XJViewLogo& LO(XJView& v)
{
    return v.GetViewLogo();
}
// The view's shadow holds its values; an incomplete view has none, and
// reads as a new shadow and takes nothing.
const XJDropShadow& SH(const XJView& v)
{
    // Built at the first call and kept until the program ends, so a reference to it stays valid.
    // Initialisation of a local static is thread-safe since C++11. Its values are what an
    // incomplete view reports for the shadow entries.
    static const XJDropShadow kNoShadow;
    return v.IsComplete() ? v.GetDropShadow() : kNoShadow;
}
template <typename Setter, typename Value>
void SetShadowValue(XJView& v, Setter set, const Value& value)
{
    // GetDropShadow dereferences its pointer without a test, so completeness is asked first, and
    // an incomplete view ignores the value. The setter is a pointer to a member function whose
    // type is deduced, which works only as long as the setter's name is not overloaded.
    if (v.IsComplete())
        (v.GetDropShadow().*set)(value);
}

// One of the fixed cross's pairs with one member replaced.
void SetPairMember(XJView& v, bool size, int index, int value)
{
    // The cross takes its two numbers together, while the API has one id for each. The present
    // pair is therefore copied, one slot replaced and the whole pair handed back: value 1086 set
    // to 60 on a size of 80 by 80 passes on 80 and 60. Index must be 0 or 1. The copy also keeps
    // the change out of the array that the getter points to.
    XJAxisCross& cross = AX(v);
    const int* present = size ? cross.GetFixedAnchorSize() : cross.GetFixedAnchorOffset();
    int pair[2] = {present[0], present[1]};
    pair[index] = value;
    if (size)
        cross.SetFixedAnchorSize(pair);
    else
        cross.SetFixedAnchorOffset(pair);
}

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
    // Built once, at the first call, and used in both directions: GetPropertyGroup walks it to
    // write a group, and ApplyPropertyGroup looks its ids up. A value with a getter and setter
    // added here is therefore read and written without another change. Special entries also need a
    // case in each of the two functions. When a group is applied, the order of its own values
    // counts and not the order of this table.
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
        // Info box.
        Bool(1020, [](const XJView& v) { return IB(v).GetShow(); },
             [](XJView& v, bool b) { IB(v).SetShow(b); }),
        Bool(1021, [](const XJView& v) { return IB(v).GetShowAppName(); },
             [](XJView& v, bool b) { IB(v).SetShowAppName(b); }),
        Bool(1022, [](const XJView& v) { return IB(v).GetShowViewTitle(); },
             [](XJView& v, bool b) { IB(v).SetShowViewTitle(b); }),
        Bool(1023, [](const XJView& v) { return IB(v).GetShowModelNames(); },
             [](XJView& v, bool b) { IB(v).SetShowModelNames(b); }),
        Bool(1024, [](const XJView& v) { return IB(v).GetShowCustom1(); },
             [](XJView& v, bool b) { IB(v).SetShowCustom1(b); }),
        Bool(1025, [](const XJView& v) { return IB(v).GetShowCustom2(); },
             [](XJView& v, bool b) { IB(v).SetShowCustom2(b); }),
        Bool(1026, [](const XJView& v) { return IB(v).GetShowResultNames(); },
             [](XJView& v, bool b) { IB(v).SetShowResultNames(b); }),
        Bool(1027, [](const XJView& v) { return IB(v).GetShowResultInfo(); },
             [](XJView& v, bool b) { IB(v).SetShowResultInfo(b); }),
        Bool(1028, [](const XJView& v) { return IB(v).GetTransparent(); },
             [](XJView& v, bool b) { IB(v).SetTransparent(b); }),
        Int(1029, [](const XJView& v) { return IB(v).GetWidth(); },
            [](XJView& v, int i) { IB(v).SetWidth(i); }),
        Bool(1030, [](const XJView& v) { return IB(v).GetAutoWidth(); },
             [](XJView& v, bool b) { IB(v).SetAutoWidth(b); }),
        String(1033, [](const XJView& v) { return IB(v).GetCustom1(); },
               [](XJView& v, const XJString& s) { IB(v).SetCustom1(s); }),
        String(1034, [](const XJView& v) { return IB(v).GetCustom2(); },
               [](XJView& v, const XJString& s) { IB(v).SetCustom2(s); }),
        Bool(1035, [](const XJView& v) { return IB(v).GetUserMode(); },
             [](XJView& v, bool b) { IB(v).SetUserMode(b); }),
        Bool(1036, [](const XJView& v) { return IB(v).GetUserModeDAndT(); },
             [](XJView& v, bool b) { IB(v).SetUserModeDAndT(b); }),
        Bool(1037, [](const XJView& v) { return IB(v).GetShowIDs(); },
             [](XJView& v, bool b) { IB(v).SetShowIDs(b); }),
        Bool(1038, [](const XJView& v) { return IB(v).GetShowDatabaseName(); },
             [](XJView& v, bool b) { IB(v).SetShowDatabaseName(b); }),
        Bool(1039, [](const XJView& v) { return IB(v).GetShowAnalysisTitle(); },
             [](XJView& v, bool b) { IB(v).SetShowAnalysisTitle(b); }),
        String(1901, [](const XJView& v) { return IB(v).GetCustomtext(); },
               [](XJView& v, const XJString& s) { IB(v).SetCustomtext(s); }),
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
        // Axis crosses.
        Bool(1080, [](const XJView& v) { return AX(v).GetShowFixed(); },
             [](XJView& v, bool b) { AX(v).SetShowFixed(b); }),
        Bool(1081, [](const XJView& v) { return AX(v).GetShowOrigin(); },
             [](XJView& v, bool b) { AX(v).SetShowOrigin(b); }),
        Bool(1102, [](const XJView& v) { return AX(v).GetFixedDraw3D(); },
             [](XJView& v, bool b) { AX(v).SetFixedDraw3D(b); }),
        Bool(1103, [](const XJView& v) { return AX(v).GetOriginDraw3D(); },
             [](XJView& v, bool b) { AX(v).SetOriginDraw3D(b); }),
        Float(1104, [](const XJView& v) { return AX(v).GetFixed3DCylRelRad(); },
              [](XJView& v, float f) { AX(v).SetFixed3DCylRelRad(f); }),
        Float(1105, [](const XJView& v) { return AX(v).GetFixed3DConeRelRad(); },
              [](XJView& v, float f) { AX(v).SetFixed3DConeRelRad(f); }),
        Float(1106, [](const XJView& v) { return AX(v).GetFixed3DHeadRelLen(); },
              [](XJView& v, float f) { AX(v).SetFixed3DHeadRelLen(f); }),
        Float(1107, [](const XJView& v) { return AX(v).GetOrigin3DCylRelRad(); },
              [](XJView& v, float f) { AX(v).SetOrigin3DCylRelRad(f); }),
        Float(1108, [](const XJView& v) { return AX(v).GetOrigin3DConeRelRad(); },
              [](XJView& v, float f) { AX(v).SetOrigin3DConeRelRad(f); }),
        Float(1109, [](const XJView& v) { return AX(v).GetOrigin3DHeadRelLen(); },
              [](XJView& v, float f) { AX(v).SetOrigin3DHeadRelLen(f); }),
        Int(1082, [](const XJView& v) { return AX(v).GetFixedAnchor(); },
            [](XJView& v, int i) { AX(v).SetFixedAnchor(i); }),
        Int(1083, [](const XJView& v) { return AX(v).GetFixedAnchorOffset()[0]; },
            [](XJView& v, int i) { SetPairMember(v, false, 0, i); }),
        Int(1084, [](const XJView& v) { return AX(v).GetFixedAnchorOffset()[1]; },
            [](XJView& v, int i) { SetPairMember(v, false, 1, i); }),
        Int(1085, [](const XJView& v) { return AX(v).GetFixedAnchorSize()[0]; },
            [](XJView& v, int i) { SetPairMember(v, true, 0, i); }),
        Int(1086, [](const XJView& v) { return AX(v).GetFixedAnchorSize()[1]; },
            [](XJView& v, int i) { SetPairMember(v, true, 1, i); }),
        Bool(1087, [](const XJView& v) { return AX(v).GetDimInwardAxis(); },
             [](XJView& v, bool b) { AX(v).SetDimInwardAxis(b); }),
        Vector(1088, [](const XJView& v) { return AX(v).GetOrigin(); },
               [](XJView& v, const XJVector& p) { AX(v).SetOrigin(p); }),
        Float(1089, [](const XJView& v) { return AX(v).GetOriginAxisSize(); },
              [](XJView& v, float f) { AX(v).SetOriginAxisSize(f); }),
        Bool(1090, [](const XJView& v) { return AX(v).GetWithOriginSphere(); },
             [](XJView& v, bool b) { AX(v).SetWithOriginSphere(b); }),
        Int(1110, [](const XJView& v) { return AX(v).GetOriginMaxTicks(); },
            [](XJView& v, int i) { AX(v).SetOriginMaxTicks(i); }),
        Vector(1091, [](const XJView& v) { return AX(v).GetXAxis(); },
               [](XJView& v, const XJVector& p) { AX(v).SetXAxis(p); }),
        Vector(1092, [](const XJView& v) { return AX(v).GetYAxis(); },
               [](XJView& v, const XJVector& p) { AX(v).SetYAxis(p); }),
        Vector(1093, [](const XJView& v) { return AX(v).GetZAxis(); },
               [](XJView& v, const XJVector& p) { AX(v).SetZAxis(p); }),
        String(1094, [](const XJView& v) { return AX(v).GetXAxisName(); },
               [](XJView& v, const XJString& s) { AX(v).SetXAxisName(s); }),
        String(1095, [](const XJView& v) { return AX(v).GetYAxisName(); },
               [](XJView& v, const XJString& s) { AX(v).SetYAxisName(s); }),
        String(1096, [](const XJView& v) { return AX(v).GetZAxisName(); },
               [](XJView& v, const XJString& s) { AX(v).SetZAxisName(s); }),
        Color(1098, [](const XJView& v) { return AX(v).GetXAxisColor(); },
              [](XJView& v, const XJColor& c) { AX(v).SetXAxisColor(c); }),
        Color(1099, [](const XJView& v) { return AX(v).GetYAxisColor(); },
              [](XJView& v, const XJColor& c) { AX(v).SetYAxisColor(c); }),
        Color(1100, [](const XJView& v) { return AX(v).GetZAxisColor(); },
              [](XJView& v, const XJColor& c) { AX(v).SetZAxisColor(c); }),
        Float(1101, [](const XJView& v) { return AX(v).GetAxisArrowSize(); },
              [](XJView& v, float f) { AX(v).SetAxisArrowSize(f); }),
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
        // Logo.
        Bool(1401, [](const XJView& v) { return LO(v).GetLogoShow(); },
             [](XJView& v, bool b) { LO(v).SetLogoShow(b); }),
        Pointer(1402,
                [](const XJView& v) { return static_cast<XJRefCountClass*>(LO(v).GetImage()); },
                [](XJView& v, XJRefCountClass* p) {
                    // Only an image can be a logo; another object is passed over.
                    XJRGBImage* image = dynamic_cast<XJRGBImage*>(p);
                    // A null image can mean two things after the cast: null was passed in, or the
                    // object is of another type. Testing p as well tells them apart, so an
                    // explicit null is handed on to the logo while a foreign object leaves the
                    // present image alone.
                    if (image || !p)
                        LO(v).SetImage(image);
                }),
        Int(1403, [](const XJView& v) { return LO(v).GetPosition(); },
            [](XJView& v, int i) { LO(v).SetLogoPosition(i); }),
        Float(1404, [](const XJView& v) { return LO(v).GetLogoXscale(); },
              [](XJView& v, float f) { LO(v).SetLogoXscale(f); }),
        Float(1405, [](const XJView& v) { return LO(v).GetLogoYscale(); },
              [](XJView& v, float f) { LO(v).SetLogoYscale(f); }),
        Int(1406, [](const XJView& v) { return LO(v).GetLogoXoffset(); },
            [](XJView& v, int i) { LO(v).SetLogoXoffset(i); }),
        Int(1407, [](const XJView& v) { return LO(v).GetLogoYoffset(); },
            [](XJView& v, int i) { LO(v).SetLogoYoffset(i); }),
        Float(1408, [](const XJView& v) { return LO(v).GetLogoAlpha(); },
              [](XJView& v, float f) { LO(v).SetLogoAlpha(f); }),
        // Drop shadow: through the shadow's setters and getters.
        Bool(1501, [](const XJView& v) { return SH(v).IsEnabled(); },
             [](XJView& v, bool b) { SetShadowValue(v, &XJDropShadow::SetEnabled, b); }),
        Int(1502, [](const XJView& v) { return SH(v).GetType(); },
            [](XJView& v, int i) { SetShadowValue(v, &XJDropShadow::SetType, i); }),
        Color(1503, [](const XJView& v) { return SH(v).GetColor(); },
              [](XJView& v, const XJColor& c) { SetShadowValue(v, &XJDropShadow::SetColor, c); }),
        Float(1504, [](const XJView& v) { return SH(v).GetFixedDistance(); },
              [](XJView& v, float f) { SetShadowValue(v, &XJDropShadow::SetFixedDistance, f); }),
        Bool(1505, [](const XJView& v) { return SH(v).GetClipModel(); },
             [](XJView& v, bool b) { SetShadowValue(v, &XJDropShadow::SetClipModel, b); }),
        Bool(1506, [](const XJView& v) { return SH(v).GetClipShadowmodel(); },
             [](XJView& v, bool b) { SetShadowValue(v, &XJDropShadow::SetClipShadowmodel, b); }),
        Bool(1507, [](const XJView& v) { return SH(v).GetOverlayModelOnShadow(); },
             [](XJView& v, bool b) {
                 SetShadowValue(v, &XJDropShadow::SetOverlayModelOnShadow, b);
             }),
    };
    *count = int(sizeof(entries) / sizeof(entries[0]));
    // The table is static, so the pointer stays valid after the call, and FindEntry can hand out
    // pointers into it.
    return entries;
}

// Searches from the front and returns null for an id that the table does not hold. The caller
// passes over such a value, so a group with additional ids can still be applied for the rest.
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

// Goes through the values in the group and not through the table, so a setting that the group does
// not mention keeps its value. Null values and unknown ids are skipped without an error; the only
// refusal is a group type in the application range.
bool XJView::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    using namespace xjview_groups;
    // The application's view takes its own types above this.
    if (group.GetType() >= kFirstApplicationGroupType)
        return false;
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        const Entry* entry = value ? FindEntry(value->GetId()) : nullptr;
        if (!entry)
            continue;
        // The table entry decides how the value is read, so the sender of a group has to store
        // each id in the kind that the table gives it.
        switch (entry->kind)
        {
        case kBool:
            // Flags travel as numbers: anything other than 0 counts as true here, and
            // GetPropertyGroup writes 1 or 0.
            entry->setBool(*this, value->GetBool() != 0);
            break;
        case kInt:
            entry->setInt(*this, value->GetInt());
            break;
        case kFloat:
            entry->setFloat(*this, value->GetFloat());
            break;
        case kColor:
            entry->setColor(*this, value->GetColor());
            break;
        case kString:
            entry->setString(*this, value->GetString());
            break;
        case kVector:
            entry->setVector(*this, value->GetVector());
            break;
        case kPointer:
            // The pointer may be null or of an unexpected class, so checking it is left to the
            // entry's setter.
            entry->setPointer(*this, value->GetPointer());
            break;
        case kSpecial:
            // These values belong to the view itself and have no functions in the table, so their
            // id selects the code.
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
                // Only the flag changes here. The planes are worked out by Draw, at the next frame
                // that has a current frame set.
                m_bAutoClipping = value->GetBool() != 0;
                break;
            case kModelScaleID:
                // The three factors arrive as one vector. DrawScene asks HasModelScaling for each
                // image and adds its extra matrix level only then, so nothing else has to be done
                // for the change to show.
                SetModelScaleFactors(value->GetVector());
                break;
            default: // near and far go together below
                break;
            }
            break;
        }
    }
    // Applied as a pair, so a group with one of them changes only that one.
    SetClipDistances(group.GetFloat(kClipFrontID, FLT_MAX), group.GetFloat(kClipBackID, FLT_MAX));
    // True says that the type of the group was accepted, not that each value in it was known.
    // FLT_MAX, used as the default just above, stands for a clip distance that the group does not
    // hold.
    return true;
}

// Writes every entry of the table, in table order and whether or not it differs from a default.
// The result is a full picture of the view's own settings, which ApplyPropertyGroup can read back
// through the same ids.
bool XJView::GetPropertyGroup(XJPropertyGroupAPI& group)
{
    using namespace xjview_groups;
    group.SetGroupType(kViewGroupType);
    // Target position 0 holds the id of the view, so a receiver of several groups can tell which
    // view this one came from.
    group.SetTargetID(0, m_iID);
    int count = 0;
    const Entry* entries = Entries(&count);
    for (int i = 0; i < count; ++i)
    {
        const Entry& e = entries[i];
        // Mirrors the switch in ApplyPropertyGroup: a kind must be written with the type it is
        // read back with, or a group would not survive the way out and back.
        switch (e.kind)
        {
        case kBool:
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
        case kString:
            group.SetString(e.id, e.getString(*this), true);
            break;
        case kVector:
            group.SetVector(e.id, e.getVector(*this), true);
            break;
        case kPointer:
            // Hands out the pointer that the view itself uses, not a copy of the object, so for
            // the logo the group refers to the same image.
            group.SetPointer(e.id, e.getPointer(*this), true);
            break;
        case kSpecial:
            // A special entry without a case falls to the default and is left out of the group
            // without a message, so a new one needs a case here and one in ApplyPropertyGroup.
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
                // Near and far are written as two values, although they are applied together.
                // These are the planes in use now, so with auto clipping on they are the ones it
                // worked out last.
                group.SetFloat(e.id, m_fNear, true);
                break;
            case kClipBackID:
                group.SetFloat(e.id, m_fFar, true);
                break;
            case kModelScaleID:
                // The stored x, y and z factors go out as one vector under a single id, the form
                // in which SetModelScaleFactors takes them.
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

// Sends each sub group to the object that its type names, in the order of the container. The first
// failure ends the call, and the groups applied before it stay applied. Types below the
// application range that match no branch are passed over. Plots and animation come after the loop
// and are given the whole container, since they pick out their own groups.
bool XJView::ApplyAllPropertyGroups(const XJPropertyGroup& parent)
{
    using namespace xjview_groups;
    for (int i = 0; i < parent.GetNumSubGroups(); ++i)
    {
        const XJPropertyGroup* group = parent.GetSubGroup(i);
        // Empty places are skipped and do not count as an error.
        if (!group)
            continue;
        // The branches compare this one value in turn, and the open range for applications is
        // tested last, so it takes only what no named type has claimed.
        const int type = group->GetType();
        if (type == kViewGroupType)
        {
            if (!ApplyPropertyGroup(*group))
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), kErrInterface,
                                "Error applying View settings");
        }
        else if (type == XJBackground::kGroupType)
        {
            // The objects that own their settings read their groups themselves. This function only
            // adds the error that tells which of them refused.
            if (!GetBackground().ApplyPropertyGroup(*group))
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), kErrInterface,
                                "Error applying Background settings");
        }
        else if (type == kNavigationGroupType)
        {
            if (!m_pNavigationHandler->ApplyPropertyGroup(*group))
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), kErrInterface,
                                "Error applying Navigation handler settings");
        }
        else if (type == XJNavigationCube::kGroupType)
        {
            if (!m_navigationCube.ApplyPropertyGroup(*group))
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), kErrInterface,
                                "Error applying Navigation Cube settings");
        }
        else if (type == XJViewTextItem::kGroupType)
        {
            // Only the API class has target ids. A plain group therefore counts as one with an
            // unset id. Position 1 names the text item, while position 0 is used for the view.
            const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(group);
            const int id = api ? api->GetTargetID(1) : XJPropertyGroupAPI::kUnsetTargetID;
            // A known id changes the item in place, so applying the same group again updates the
            // text and does not add a second one.
            XJViewTextItem* item = m_viewTexts.FindItem(id);
            if (!item)
            {
                // A new item takes the lowest free id, which is the target
                // id only when that one is free and lowest.
                item = new (std::nothrow) XJViewTextItem;
                if (!item)
                    return SetAllocError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"));
                // A negative result is how the list reports that it could not take the item.
                if (m_viewTexts.AddItem(item) < 0)
                    return SetAllocError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"));
            }
            if (!item->ApplyPropertyGroup(*group))
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), kErrInterface,
                                "Error applying View Text settings");
        }
        else if (type == XJLightConfigBase::kGroupType)
        {
            // The type value decides which class is created, so a group without it cannot be used
            // and is passed over, not reported. The default of -1 in the call below is for form
            // only, because the value is known to exist by then.
            if (!group->FindValue(XJ_PI_LT_LIGHT_CONFIG_TYPE))
                continue;
            const XJRef<XJLightConfigBase> config(
                XJLightConfigBase::CreateLightConfig(group->GetInt(XJ_PI_LT_LIGHT_CONFIG_TYPE, -1)));
            // No object comes back for a type that cannot be created. Like a group without a type,
            // this leaves the present light configuration in place and goes on with the next
            // group.
            if (!config)
                continue;
            // The values go into the new object before the view gets to know it. If one of them is
            // refused, the view keeps its present configuration and never lights a scene with a
            // half-filled one. The reference holds the object until the end of this branch.
            const bool ok = config->ApplyPropertyGroup(*group);
            if (ok)
                SetLightConfig(config.Get());
            if (!ok)
                return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), kErrInterface,
                                "Error applying light config settings");
        }
        else if (type >= kFirstApplicationGroupType)
        {
            // An application's view may take it; the engine's refuses it.
            ApplyPropertyGroup(*group);
        }
    }
    // Embedded plots and then their curves, when the data holds 2D plots.
    if (!ApplyPlotGroups(parent))
        return false;
    // Reached only when all groups in the loop and the plots have been taken, so an error there
    // leaves the animation settings as they were.
    if (!m_animationControl.ApplyAllPropertyGroups(parent))
        return SetError(XJ_ERROR_LOCATION("ApplyAllPropertyGroups()"), kErrInterface,
                        "Error applying Animation control settings");
    return true;
}

bool XJView::GetAllPropertyGroups(XJPropertyGroupAPI& parent)
{
    using namespace xjview_groups;
    // The container owns what it creates.
    XJPropertyGroupAPI* own = parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), kViewGroupType);
    // The null test comes first, as no group exists to fill when creation failed. The same pattern
    // is used for each group below. A failure ends the call and leaves the groups created so far
    // in the container, so on false its content is incomplete.
    if (!own || !GetPropertyGroup(*own))
        return false;
    // The free id is asked for anew before each group, because the group just created has used up
    // the previous one. Asking once and reusing the answer would give two groups the same place.
    XJPropertyGroupAPI* background =
        parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), XJBackground::kGroupType);
    // The view's id goes along, so that the group written by the background can name the view it
    // belongs to. Cube, view texts and light configuration get it for the same purpose.
    if (!background || !GetBackground().GetPropertyGroup(*background, m_iID))
        return false;
    XJPropertyGroupAPI* cube =
        parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), XJNavigationCube::kGroupType);
    if (!cube || !m_navigationCube.GetPropertyGroup(*cube, m_iID))
        return false;
    XJPropertyGroupAPI* navigation =
        parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), kNavigationGroupType);
    if (!navigation || !m_pNavigationHandler->GetPropertyGroup(*navigation))
        return false;
    // Given the container itself, because the animation control creates its own groups in it.
    if (!m_animationControl.GetAllPropertyGroups(parent))
        return false;
    for (int i = 0; i < m_viewTexts.GetNumItems(); ++i)
    {
        const XJViewTextItem* item = m_viewTexts.GetItemConst(i);
        // Tested before a group is created, so an empty place in the list does not leave an empty
        // group behind.
        if (!item)
            continue;
        XJPropertyGroupAPI* text =
            parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), XJViewTextItem::kGroupType);
        if (!text || !item->GetPropertyGroup(*text, m_iID))
            return false;
    }
    // A view without a light configuration writes no light group. When the container is applied to
    // another view, that view then keeps the lights it has.
    if (m_lightConfig)
    {
        XJPropertyGroupAPI* light =
            parent.AddCreateGroup(parent.GetNextFreeSubGroupId(), XJLightConfigBase::kGroupType);
        if (!light || !m_lightConfig->GetPropertyGroup(*light, m_iID))
            return false;
    }
    // The plots come last and create their groups in the container themselves; their result is the
    // result of the whole call.
    return GetPlotGroups(parent);
}
