// Every user-visible setting of one view that is not the camera. Member
// objects report their changes here, which renews the owning view's change
// stamp so it knows to draw again; without an owning view nobody is told.
#ifndef XJOVIEWSETTINGS_H
#define XJOVIEWSETTINGS_H

#include "XJOBackground.h"
#include "XJODrawSettings.h"
#include "XJOObject.h"
#include "XJORenderSettings.h"
#include "XJOViewDrawSettings.h"

class XJView;
class XJViewSettings;

// Part attributes a view imposes on every part it draws.
class XJViewPartAttributes
{
public:
    enum
    {
        kPerPartDrawStyle = 7 // each part keeps its own style
    };

    XJViewPartAttributes() : m_iDrawStyle(kPerPartDrawStyle), m_pOwner(nullptr) {}
    // A copy has no owner.
    XJViewPartAttributes(const XJViewPartAttributes& other)
        : m_iDrawStyle(other.m_iDrawStyle), m_pOwner(nullptr)
    {
    }
    XJViewPartAttributes& operator=(const XJViewPartAttributes& other)
    {
        m_iDrawStyle = other.m_iDrawStyle;
        return *this;
    }

    int GetDrawStyle() const { return m_iDrawStyle; }
    void SetDrawStyle(int style) { m_iDrawStyle = style; }
    // False when unchanged; a change is reported to the owner.
    bool SetValue(int value);
    int GetValue() const { return m_iDrawStyle; }
    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }

private:
    int m_iDrawStyle;
    XJViewSettings* m_pOwner; // not owned
};

class XJViewSettings : public XJObject
{
public:
    enum
    {
        kStateInfoNone = 0,
        kStateInfoAuto = 1,
        kStateInfoReferenceValue = 2,
        kStateInfoText = 3,
        kStateInfoAll = 4
    };

    XJViewSettings();
    ~XJViewSettings() override;

    XJViewSettings(const XJViewSettings&) = delete;
    XJViewSettings& operator=(const XJViewSettings&) = delete;

    void SetView(XJView* view) { m_pView = view; }
    // How a change reaches the owning view: the view module installs it as
    // the engine loads, so that these records do not depend on the view.
    typedef void (*ViewChanged)(XJView* view);
    static void SetViewChangedHook(ViewChanged hook);
    XJView* GetView() { return m_pView; }
    const XJView* GetView() const { return m_pView; }
    void NotifyChanged();
    void NotifyIfChanged(bool changed)
    {
        if (changed)
            NotifyChanged();
    }

    void SetShowTitle(bool on);
    bool GetShowTitle() const { return m_bShowTitle; }
    void SetShowDescription(bool on);
    bool GetShowDescription() const { return m_bShowDescription; }
    void SetShowLegend(bool on);
    bool GetShowLegend() const { return m_drawSettings.m_bShowLegend; }
    void SetShowRotationPoint(bool on);
    bool GetShowRotationPoint() const { return m_bShowRotationPoint; }
    void SetShowStateInfo(bool on);
    bool GetShowStateInfo() const { return m_bShowStateInfo; }
    void SetStateInfoType(int type);
    int GetStateInfoType() const { return m_iStateInfoType; }
    void SetShowFrameNumber(bool on);
    bool GetShowFrameNumber() const { return m_bShowFrameNumber; }
    void SetMoveAsMode(int mode);
    int GetMoveAsMode() const { return m_drawSettings.m_iMoveAsMode; }
    void SetViewFrustumCulling(bool on);
    bool GetViewFrustumCulling() const { return m_drawSettings.m_bViewFrustumCulling; }
    void SetDistanceCulling(bool on);
    bool GetDistanceCulling() const { return m_drawSettings.m_bDistanceCulling; }
    void SetPartPixelSizeCulling(bool on);
    bool GetPartPixelSizeCulling() const { return m_drawSettings.m_bPartPixelSizeCulling; }
    void SetUsePartLod(bool on);
    bool GetUsePartLod() const { return m_drawSettings.m_bUsePartLOD; }

    // Black or white, whichever stands out on the background's centre.
    void SetTextColorFromBackground();

    XJRenderSettings& GetRenderSettings() { return m_renderSettings; }
    const XJRenderSettings& GetRenderSettings() const { return m_renderSettings; }
    XJFog& GetFog() { return m_fog; }
    const XJFog& GetFog() const { return m_fog; }
    XJBackground& GetBackground() { return m_background; }
    const XJBackground& GetBackground() const { return m_background; }
    XJViewPartAttributes& GetPartAttributes() { return m_partAttributes; }
    const XJViewPartAttributes& GetPartAttributes() const { return m_partAttributes; }
    // The switches frame and part drawing read. A view fills them from its
    // draw and render settings before each draw (UpdateDrawSnapshot).
    XJViewDrawSettings& GetDrawSettings() { return m_drawSettings; }
    const XJViewDrawSettings& GetDrawSettings() const { return m_drawSettings; }
    // Those of the given settings, or the defaults of drawing without a view.
    static const XJViewDrawSettings& DrawSettingsOf(const XJViewSettings* settings);
    XJDrawSettings& GetDrawSettingsObject() { return m_drawSettingsObject; }
    const XJDrawSettings& GetDrawSettingsObject() const { return m_drawSettingsObject; }
    void UpdateDrawSnapshot();

private:
    XJView* m_pView; // not owned
    bool m_bShowTitle;
    bool m_bShowDescription;
    bool m_bShowRotationPoint;
    bool m_bShowStateInfo;
    int m_iStateInfoType;
    bool m_bShowFrameNumber;
    XJBackground m_background;
    XJRenderSettings m_renderSettings;
    XJViewPartAttributes m_partAttributes;
    XJFog m_fog;
    XJDrawSettings m_drawSettingsObject;
    // Also holds the legend, move-as and culling switches the drawing reads.
    XJViewDrawSettings m_drawSettings;
};

#endif
