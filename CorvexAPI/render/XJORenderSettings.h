// Render switches and fog of one view. Setters report to the owning view
// settings; a copy has no owner and tells nobody.
#ifndef XJORENDERSETTINGS_H
#define XJORENDERSETTINGS_H

#include "XJOObject.h"
#include "XJOValueTypes.h"

class XJBackground;
class XJDrawContext;
class XJRenderContext;
class XJString;
class XJViewSettings;

// The owner is a back pointer that only the setters use: construction, assignment, SetOwner and
// AutoDetect tell it nothing.
class XJRenderSettings : public XJObject
{
  public:
    XJRenderSettings();
    XJRenderSettings(const XJRenderSettings& other);
    XJRenderSettings& operator=(const XJRenderSettings& other);
    ~XJRenderSettings() override;

    // Every later setter calls the owner through this pointer, so the owner must outlive this
    // object or be taken out with null before it goes.
    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }

    void SetDithering(bool on);
    bool GetDithering() const { return m_bDithering; }
    void SetUseZbuffer(bool on);
    bool GetUseZbuffer() const { return m_bUseZbuffer; }
    void SetFastTransparent(bool on);
    bool GetFastTransparent() const { return m_bFastTransparent; }
    void SetPolygonOffset(bool on);
    bool GetPolygonOffset() const { return m_bPolygonOffset; }
    // AutoDetect may also turn this off, without a report, so a value read before detection can be
    // out of date.
    void SetByteNormals(bool on);
    bool GetByteNormals() const { return m_bByteNormals; }
    void SetDrawLinesOAAT(bool on);
    bool GetDrawLinesOAAT() const { return m_bDrawLinesOAAT; }
    void SetFinishBeforeSwap(bool on);
    bool GetFinishBeforeSwap() const { return m_bFinishBeforeSwap; }
    void SetUseVBO(bool on);
    bool GetUseVBO() const { return m_bUseVBO; }
    void SetCountLimit(int limit);
    int GetCountLimit() const { return m_iCountLimit; }
    // Stores the flag and reports it, but starts no detection; that happens when AutoDetect is
    // called.
    void SetAutoDetectRenderer(bool on);
    bool GetAutoDetectRenderer() const { return m_bAutoDetectRenderer; }

    // Dithering and the depth test as these settings say.
    void ApplyToDrawContext(XJDrawContext& context) const;
    // Works around known renderers; the context must be current.
    void AutoDetect(XJRenderContext& renderContext);
    // Works on the two strings alone and makes no GL call, so it can run without a context.
    void AutoDetect(const XJString& vendor, const XJString& renderer);

  private:
    void Notify();

    bool m_bDithering;
    bool m_bUseZbuffer;
    bool m_bFastTransparent;
    bool m_bPolygonOffset;
    bool m_bByteNormals;
    bool m_bSpare;
    bool m_bDrawLinesOAAT;
    bool m_bFinishBeforeSwap;
    bool m_bUseVBO;
    int m_iCountLimit;
    bool m_bAutoDetectRenderer;
    XJViewSettings* m_pOwner; // not owned
};

// Holds the linear and the exponential parameters side by side. The mode picks which of them Apply
// uses, so switching back to an earlier mode finds its old values.
class XJFog : public XJObject
{
  public:
    // SetFogMode does not check its value; Apply draws anything that is neither kLinear nor kExp
    // as kExp2.
    enum
    {
        kLinear = 0,
        kExp = 1,
        kExp2 = 2
    };

    XJFog();
    XJFog(const XJFog& other);
    XJFog& operator=(const XJFog& other);
    ~XJFog() override;

    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }

    void SetEnableFog(bool on);
    bool GetEnableFog() const { return m_bEnable; }
    void SetFogMode(int mode);
    int GetFogMode() const { return m_iMode; }
    void SetLinFogStart(float start);
    float GetLinFogStart() const { return m_fLinStart; }
    void SetLinFogRange(float range);
    float GetLinFogRange() const { return m_fLinRange; }
    // While this is on, a positive far distance given to Apply takes the place of start plus range
    // as the end of linear fog. The stored range is not changed.
    void SetLinFogExtends(bool on);
    bool GetLinFogExtends() const { return m_bLinExtends; }
    void SetExpFogDensity(float density);
    float GetExpFogDensity() const { return m_fExpDensity; }
    void SetFogColor(const XJColor& color);
    // Points into this object: it is valid as long as the fog lives and shows later changes of the
    // colour.
    const XJColor* GetFogColor() const { return &m_color; }
    void SetFogColorUseBkgrd(bool on);
    bool GetFogColorUseBkgrd() const { return m_bUseBackground; }

    void SetLinFogStartEnd(float start, float end);
    // The density at which the fog has fallen to the fraction at the distance.
    void SetExpFogDensityFromDistance(float distance, float fraction);
    void Apply(XJDrawContext& context, const XJBackground* background, float farDistance) const;

  private:
    void Notify();

    bool m_bEnable;
    int m_iMode;
    float m_fLinStart;
    // A length, not a position: moving the start moves the end by the same amount.
    float m_fLinRange;
    bool m_bLinExtends;
    float m_fExpDensity;
    XJColor m_color;
    bool m_bUseBackground;
    XJViewSettings* m_pOwner; // not owned
};

#endif
