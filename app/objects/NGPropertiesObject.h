// The properties object of one engine object: its identity (engine id,
// name, class type and subtype), whether it is selected, and one property
// value per entry of its class's property-info table. The base creates,
// finds, saves and loads the values; a subclass per object kind reads them
// from its engine object and applies them back. No pointer to the engine
// object is kept: every read and apply finds it anew by the id, so that a
// deleted object is simply not found.
#ifndef NGPROPERTIESOBJECT_H
#define NGPROPERTIESOBJECT_H

#include "NGPropVal.h"

#include "XJOObject.h"
#include "XJOString.h"

class NGObjectClass;
class NGPropInfo;
class TiXmlElement;
class XJError;
class XJFrameSet;
class XJResultID;

class NGPropertiesObject : public XJObject
{
  public:
    // Class type bits.
    enum
    {
        kScalar = 1,
        kVector = 2,
        kDisplacement = 4,
        kPart = 8,
        kSet = 16,
        kCutplane = 32,
        kIsosurface = 64,
        kAnnotation = 128,
        kView = 256,
        kViewcase = 512,
        kPlot = 1024,
        kCurve = 2048,
        kParticleTrace = 4096,
        kIsovolume = 8192
    };

    explicit NGPropertiesObject(int classType);
    ~NGPropertiesObject() override;
    NGPropertiesObject(const NGPropertiesObject&) = delete;
    NGPropertiesObject& operator=(const NGPropertiesObject&) = delete;

    // The kind for a class type; null for types whose kind is not built.
    static NGPropertiesObject* CreateForClassType(int classType);

    // Hands value i to the engine object. status and updateFlags may be
    // null.
    virtual bool ApplyValue(int index, int* status, int* updateFlags) = 0;
    // Sets value i from the engine object; false when it is not found.
    virtual bool ReadValue(int index, int* status) = 0;
    virtual void ReadValues();
    virtual void ApplyValues();
    // Enables or disables other values according to this one.
    virtual void ApplyDependencies(NGPropVal* value);
    virtual void UpdateEnabledStates();
    virtual void ApplyName(int* updateFlags);
    virtual NGObjectClass* GetChildObjectClass();

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    bool HasID(int id) const { return m_iID == id; }
    XJString GetName() const { return m_name; }
    void SetName(const XJString& name) { m_name = name; }
    int GetClassType() const { return m_iClassType; }
    int GetClassSubType() const { return m_iClassSubType; }
    void SetClassSubType(int subType) { m_iClassSubType = subType; }
    bool IsSelected() const { return m_bSelected; }
    // True when the flag changed.
    bool SetSelected(bool selected);
    int ClearSelection(NGObjectClass* leaveAlone);

    void SetObjectClass(NGObjectClass* objectClass) { m_pObjectClass = objectClass; }
    NGObjectClass* GetObjectClass() const { return m_pObjectClass; }
    NGPropInfo* GetPropInfo(int index) const;
    XJFrameSet* GetFrameSet() const;

    int GetNumValues() const { return m_values.GetNumItems(); }
    NGPropVal* GetValue(int index) const { return m_values.GetAt(index); }
    NGPropVal* FindValue(int propertyID) const;
    int FindValueIndex(int propertyID) const;

    void CreateValues();
    void SetValueEnabled(int propertyID, bool enabled, bool pushValue);
    void RefreshValue(int propertyID);

    // Writes the identity and one "Property" child per saved value into
    // the element the caller made.
    bool Save(TiXmlElement* element) const;
    // Reads them back into the values; applies nothing.
    bool Load(const TiXmlElement* element);
    // What an object keeps beyond its values (a scalar's own legend levels),
    // written into and read from the same element.
    virtual bool SaveExtra(TiXmlElement* element) const;
    virtual void LoadExtra(const TiXmlElement* element);

    // Both also keep their text as the reason of a refused apply.
    int ReportError(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    int ReportEngineError(const XJObject* source, const char* format, ...) const
        __attribute__((format(printf, 3, 4)));

    // Why the last refused apply was refused, in the user's words; empty
    // when nothing was said. The object class clears it before an apply and
    // names it when the status word holds no reason.
    const XJString& GetRefusal() const { return m_sRefusal; }
    void ClearRefusal() { m_sRefusal = XJString(); }

    bool IsApplying() const { return m_bApplying; }

  protected:
    // Saved and applied: a value exists and its entry is neither display
    // only nor a push button.
    bool IsStoredValue(int index) const;
    // The property pane's widget of the id shows the value again, when the
    // pane shows this object's class.
    void RefreshPaneWidget(int propertyID, bool pushValue) const;

    // What the kinds share when they apply a value.
    static void SetStatusWord(int* status, int value)
    {
        if (status)
            *status = value;
    }
    // Keeps why an apply is refused; false, for the apply to return.
    bool Refuse(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Every view showing the object's case draws again.
    virtual void RedrawCase();
    // The end of an apply: an unchanged value only says so; a changed one
    // adds its update flags, runs its rules and redraws. True.
    bool FinishApply(NGPropVal* value, bool changed, int flags, int* status, int* updateFlags);
    // The end of a read: the setter's unchanged flag, or the rules of a
    // changed value. True.
    bool FinishRead(NGPropVal* value, int setterStatus, int* status);
    // The rules of the value of the id, as it stands.
    void RunRule(int propertyID) { ApplyDependencies(FindValue(propertyID)); }
    // The case's information page of this object, for the result or set id.
    XJString InfoPage(const XJResultID& id) const;

    int m_iID;
    XJString m_name;
    NGObjectClass* m_pObjectClass;
    NGPropValIDPtrArray m_values;
    bool m_bSelected;
    int m_iClassType;
    int m_iClassSubType;
    bool m_bApplying;
    mutable XJString m_sRefusal;
};

#endif
