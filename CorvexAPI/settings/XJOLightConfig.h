// Light configurations: a few user-facing numbers (property group 128)
// turned into the light sources of an XJOpenGLLighting. Basic head light,
// sun and head light, and several head lights placed by angles.
#ifndef XJOLIGHTCONFIG_H
#define XJOLIGHTCONFIG_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"

class XJOpenGLLighting;
class XJPropertyGroup;
class XJPropertyGroupAPI;

// API property ids of the light configurations.
enum
{
    XJ_PI_LT_LIGHT_CONFIG_TYPE = 5001,
    XJ_PF_LT_AMBIENT_INT = 5002,
    XJ_PF_LT_BH_DIFFUSE_INT = 5101,
    XJ_PF_LT_BH_SPECULAR_INT = 5102,
    XJ_PF_LT_SH_HEAD_DIFFUSE_INT = 5201,
    XJ_PF_LT_SH_HEAD_SPECULAR_INT = 5202,
    XJ_PV_LT_SH_SUN_DIRECTION = 5203,
    XJ_PF_LT_SH_SUN_DIFFUSE_INT = 5204,
    XJ_PF_LT_SH_SUN_SPECULAR_INT = 5205,
    XJ_PF_LT_MH_PRIMARY_INT = 5301,
    XJ_PF_LT_MH_FILL_FACTOR = 5302,
    XJ_PF_LT_MH_HEAD_FACTOR = 5303,
    XJ_PF_LT_MH_PRIMARY_ELEVATION = 5304,
    XJ_PF_LT_MH_PRIMARY_AZIMUTH = 5305,
    XJ_PF_LT_MH_FILL_ELEVATION = 5306,
    XJ_PF_LT_MH_FILL_AZIMUTH = 5307
};

class XJLightConfigBase : public XJRefCountClass
{
  public:
    enum
    {
        kBasicHeadlight = 0,
        kSunAndHeadlight = 1,
        kMultiHeadlight = 2,
        kGroupType = 128
    };

    ~XJLightConfigBase() override;

    // Type 0, 1 or 2 with its defaults; null for any other type.
    static XJLightConfigBase* CreateLightConfig(int type);

    virtual void SetDefaults();
    // Takes the values whose ids the configuration knows; true.
    virtual bool ApplyPropertyGroup(const XJPropertyGroup& group) = 0;
    virtual bool GetPropertyGroup(XJPropertyGroupAPI& group, int targetID) const = 0;
    // False while no lighting is attached.
    virtual bool Apply();

    // Not owned; applies at once.
    void AttachLighting(XJOpenGLLighting* lighting);
    XJOpenGLLighting* GetLighting() const { return m_pLighting; }
    int GetType() const { return m_type; }
    float GetAmbientIntensity() const { return m_ambientIntensity; }
    void SetAmbientIntensity(float v);

  protected:
    XJLightConfigBase(const char* className, int type);
    // Every source off and the global ambient set; false without lighting.
    bool ApplyCommon();
    // Source index as a directional head or model light, switched on.
    void SetDirectionalSource(int index, bool fixedToModel, const XJVector& direction,
                              float diffuse, float specular);
    // Stores an id's value when the id is ambient; true when taken.
    bool TakeCommonValue(int id, float value);

    XJOpenGLLighting* m_pLighting;
    float m_ambientIntensity;

  private:
    int m_type;
};

class XJLightConfigBasicHeadlight : public XJLightConfigBase
{
  public:
    XJLightConfigBasicHeadlight();
    void SetDefaults() override;
    bool ApplyPropertyGroup(const XJPropertyGroup& group) override;
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int targetID) const override;
    bool Apply() override;

    float GetDiffuseIntensity() const { return m_diffuse; }
    void SetDiffuseIntensity(float v);
    float GetSpecularIntensity() const { return m_specular; }
    void SetSpecularIntensity(float v);

  private:
    float m_specular;
    float m_diffuse;
};

class XJLightConfigSunAndHeadlight : public XJLightConfigBase
{
  public:
    XJLightConfigSunAndHeadlight();
    void SetDefaults() override;
    bool ApplyPropertyGroup(const XJPropertyGroup& group) override;
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int targetID) const override;
    bool Apply() override;

    const XJVector& GetSunDirection() const { return m_sunDirection; }
    void SetSunDirection(const XJVector& v);
    float GetSunDiffuseIntensity() const { return m_sunDiffuse; }
    void SetSunDiffuseIntensity(float v);
    float GetSunSpecularIntensity() const { return m_sunSpecular; }
    void SetSunSpecularIntensity(float v);
    float GetHeadDiffuseIntensity() const { return m_headDiffuse; }
    void SetHeadDiffuseIntensity(float v);
    float GetHeadSpecularIntensity() const { return m_headSpecular; }
    void SetHeadSpecularIntensity(float v);

  private:
    XJVector m_sunDirection;
    float m_sunSpecular;
    float m_sunDiffuse;
    float m_headSpecular;
    float m_headDiffuse;
};

class XJLightConfigMultiHeadlight : public XJLightConfigBase
{
  public:
    XJLightConfigMultiHeadlight();
    void SetDefaults() override;
    bool ApplyPropertyGroup(const XJPropertyGroup& group) override;
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int targetID) const override;
    bool Apply() override;

    float GetPrimaryIntensity() const { return m_primary; }
    float GetFillFactor() const { return m_fillFactor; }
    float GetHeadFactor() const { return m_headFactor; }
    float GetPrimaryElevation() const { return m_primaryElevation; }
    float GetPrimaryAzimuth() const { return m_primaryAzimuth; }
    float GetFillElevation() const { return m_fillElevation; }
    float GetFillAzimuth() const { return m_fillAzimuth; }
    void SetPrimaryIntensity(float v);
    void SetFillFactor(float v);
    void SetHeadFactor(float v);
    void SetPrimaryElevation(float v);
    void SetPrimaryAzimuth(float v);
    void SetFillElevation(float v);
    void SetFillAzimuth(float v);

    // The direction of a light e degrees above the horizon and a degrees to
    // the right of the line of sight, shining toward the scene.
    static XJVector DirectionFromAngles(float elevation, float azimuth);

  private:
    float m_primary;
    float m_fillFactor;
    float m_headFactor;
    float m_primaryElevation;
    float m_primaryAzimuth;
    float m_fillElevation;
    float m_fillAzimuth;
};

#endif
