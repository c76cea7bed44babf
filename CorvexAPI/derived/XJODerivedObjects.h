// Derived objects as far as the frame set and its frames know them today:
// the settings records with their object ID and modification count, the
// managers that hold them with their part attributes, and the display
// objects a frame keeps per record. Computing cut planes, iso surfaces and
// traces comes later; until then a record carries only what the frame set
// itself reads and writes.
#ifndef XJODERIVEDOBJECTS_H
#define XJODERIVEDOBJECTS_H

#include "XJOFrameSyncByID.h"
#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOGeometryMath.h"
#include "XJOString.h"
#include "XJOValueTypes.h"

#include <functional>
#include <vector>

class XJColorLegend;
class XJFloatArray;
class XJVectorArray;
class XJFrame;
class XJFrameSetPartAttributes;
class XJParticleTraceManager;
class XJParticleTraceMethod;
class XJDisplayParticleTraceGeometry;
class XJPart;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJPickResult;
class XJRaySpecification;
class XJResultIDArray;
class XJPartIFS;
class XJNodes;
class XJBoundingBox;
class XJCutPlanePartAttributes;
class XJDrawContext;
class XJViewSettings;
class XJVectorSettings;
class XJScalarSettings;

// What every settings record carries. The modification count is what the
// frames compare against their copy to know a recomputation is due.
class XJDerivedObjectSettings : public XJObject
{
  public:
    explicit XJDerivedObjectSettings(const char* className);
    ~XJDerivedObjectSettings() override;

    int GetID() const { return m_iID; }
    void SetID(int id) { Change(m_iID, id); }
    int GetModificationCount() const { return m_iModificationCount; }
    void IncrementModificationCount() { ++m_iModificationCount; }
    void SetModificationCount(int count) { m_iModificationCount = count; }
    bool GetVisiblePartsOnly() const { return m_bVisiblePartsOnly; }
    void SetVisiblePartsOnly(bool on);
    const XJResultID& GetMappedScalarResultID() const { return m_mappedScalarResultID; }
    void SetMappedScalarResultID(const XJResultID& id);
    const XJResultID& GetMappedVectorResultID() const { return m_mappedVectorResultID; }
    void SetMappedVectorResultID(const XJResultID& id);
    // The same setters under the names the records' users know them by.
    void SetMapScalarResultID(const XJResultID& id) { SetMappedScalarResultID(id); }
    void SetMapVectorResultID(const XJResultID& id) { SetMappedVectorResultID(id); }
    // The elements the object takes: those whose flag byte passes
    // (flags & mask) == value; 0 and 0 take every element.
    unsigned char GetElementFlagMask() const { return m_elementFlagMask; }
    unsigned char GetElementFlagValue() const { return m_elementFlagValue; }
    void GetElementFilter(unsigned char& mask, unsigned char& value) const
    {
        mask = m_elementFlagMask;
        value = m_elementFlagValue;
    }
    // Mask and value count as one change.
    void SetElementFilter(unsigned char mask, unsigned char value);
    // Everything the record holds, modification count included: a display
    // object's copy is current while the two counts agree.
    void CopyFrom(const XJDerivedObjectSettings& other);

  protected:
    // The shared fields of two records alike: ID, modification count, the
    // mapped results, the visible-parts flag and the element filter.
    bool SameSettings(const XJDerivedObjectSettings& other) const;
    // Names alike as text; a name without storage only like another one.
    static bool SameName(const XJString& a, const XJString& b);

    // Every setter's rule: a different value (a NaN always is one) is
    // stored and raises the modification count once. True when it did.
    template <class T> bool Change(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        ++m_iModificationCount;
        return true;
    }

    // Names compare as text; a name without storage differs from every
    // name with storage.
    bool ChangeName(XJString& field, const char* name);

  private:
    int m_iID;
    int m_iModificationCount;
    bool m_bVisiblePartsOnly;
    XJResultID m_mappedScalarResultID;
    XJResultID m_mappedVectorResultID;
    unsigned char m_elementFlagMask = 0;
    unsigned char m_elementFlagValue = 0;
};

// A cut plane: the plane n . x = n . p slicing every element part, what
// the slice shows, and its regular grid.
class XJCutPlane : public XJDerivedObjectSettings
{
  public:
    XJCutPlane() : XJDerivedObjectSettings("XJCutPlane") {}
    using XJDerivedObjectSettings::CopyFrom;
    // Every field, the modification count included.
    void CopyFrom(const XJCutPlane& other);
    // Field by field; the planes are alike when the first position lies on
    // the second plane and the normals are parallel, and the grid values
    // compare with the float tolerance.
    bool operator==(const XJCutPlane& other) const;
    bool operator!=(const XJCutPlane& other) const { return !(*this == other); }

    const XJString& GetName() const { return m_name; }
    void SetName(const char* name);
    const XJVector& GetPosition() const { return m_position; }
    // True when the value changed.
    bool SetPosition(const XJVector& p) { return Change(m_position, p); }
    const XJVector& GetNormal() const { return m_normal; }
    bool SetNormal(const XJVector& n) { return Change(m_normal, n); }
    bool GetUsePerNodeScalarResult() const { return m_bUsePerNodeScalar; }
    void SetUsePerNodeScalarResult(bool on) { Change(m_bUsePerNodeScalar, on); }
    const XJResultID& GetContourLinesResultID() const { return m_contourLinesResultID; }
    void SetContourLinesResultID(const XJResultID& id) { Change(m_contourLinesResultID, id); }
    bool GetShowResultantVector() const { return m_bShowResultantVector; }
    void SetShowResultantVector(bool on) { Change(m_bShowResultantVector, on); }
    int GetAssociatedClipPlaneID() const { return m_iAssociatedClipPlaneID; }
    void SetAssociatedClipPlaneID(int id) { Change(m_iAssociatedClipPlaneID, id); }
    bool GetComputeGrid() const { return m_bComputeGrid; }
    void SetComputeGrid(bool on) { Change(m_bComputeGrid, on); }
    float GetGridSpacing() const { return m_fGridSpacing; }
    bool GetGridSpacingIsRelative() const { return m_bGridSpacingRelative; }
    // Spacing and relative flag count as one change.
    void SetGridSpacing(float spacing, bool relative);
    float GetGridOffsetI() const { return m_fGridOffsetI; }
    void SetGridOffsetI(float offset) { Change(m_fGridOffsetI, offset); }
    float GetGridOffsetJ() const { return m_fGridOffsetJ; }
    void SetGridOffsetJ(float offset) { Change(m_fGridOffsetJ, offset); }
    float GetGridRotation() const { return m_fGridRotation; }
    void SetGridRotation(float radians) { Change(m_fGridRotation, radians); }
    bool GetVectorResultAsDisplacement() const { return m_bVectorAsDisplacement; }
    void SetVectorResultAsDisplacement(bool on) { Change(m_bVectorAsDisplacement, on); }
    int GetAttachToPartIndex() const { return m_iAttachToPartIndex; }
    // A new index names a part by its slot until a frame gives its id.
    void SetAttachToPartIndex(int index)
    {
        if (Change(m_iAttachToPartIndex, index))
            m_iAttachedPartID = -1;
    }
    // The part the plane follows is kept by its part id: the index is what
    // is saved and only says where that part was. The first frame the index
    // is used in gives the id; later frames find the part wherever they hold
    // it. Slot of the attached part in the frame, -1 for none or one gone.
    // Templates on the frame, so that this module needs nothing of the
    // frames' module above it: they are made where a frame is at hand.
    template <class Frame> int FindAttachedPart(const Frame& frame) const
    {
        const int index = m_iAttachToPartIndex;
        if (index < 0)
            return -1;
        if (m_iAttachedPartID < 0)
            return PartIDAt(frame, index) >= 0 ? index : -1;
        if (PartIDAt(frame, index) == m_iAttachedPartID)
            return index;
        for (int i = 0; i < frame.GetNumParts(); ++i)
            if (PartIDAt(frame, i) == m_iAttachedPartID)
                return i;
        return -1;
    }
    // Takes the id on first use and moves the index to the part's slot;
    // when the frame no longer holds the part the plane lets go of it (the
    // index becomes -1) and true is returned, for the caller to say so.
    template <class Frame> bool ResolveAttachedPart(const Frame& frame)
    {
        if (m_iAttachToPartIndex < 0)
            return false;
        if (m_iAttachedPartID < 0)
        {
            // A slot the frame does not fill names no part yet: it stays as set.
            m_iAttachedPartID = PartIDAt(frame, m_iAttachToPartIndex);
            return false;
        }
        const int slot = FindAttachedPart(frame);
        if (slot >= 0)
        {
            // Where the same part is now: not a change of the plane.
            m_iAttachToPartIndex = slot;
            return false;
        }
        SetAttachToPartIndex(-1);
        return true;
    }
    int GetAttachedPartID() const { return m_iAttachedPartID; }

  private:
    template <class Frame> static int PartIDAt(const Frame& frame, int slot)
    {
        const auto* part = slot >= 0 && slot < frame.GetNumParts() ? frame.GetPart(slot) : nullptr;
        return part ? part->GetPartIdentity().partID : -1;
    }

    XJString m_name;
    XJVector m_position{0.0f, 0.0f, 0.0f};
    XJVector m_normal{0.0f, 0.0f, 1.0f};
    bool m_bUsePerNodeScalar = true;
    XJResultID m_contourLinesResultID;
    bool m_bShowResultantVector = false;
    int m_iAssociatedClipPlaneID = -1;
    bool m_bComputeGrid = false;
    float m_fGridSpacing = 0.1f;
    bool m_bGridSpacingRelative = true;
    float m_fGridOffsetI = 0.5f;
    float m_fGridOffsetJ = 0.5f;
    float m_fGridRotation = 0.0f;
    bool m_bVectorAsDisplacement = false;
    int m_iAttachToPartIndex = -1;
    int m_iAttachedPartID = -1;
};

// A cut surface: a face set with its own nodes, optionally moved by a
// matrix, onto which the element parts' results are resampled. The face
// set and nodes are shared; the record holds a reference on each.
class XJCutSurface : public XJDerivedObjectSettings
{
  public:
    XJCutSurface();
    ~XJCutSurface() override;
    using XJDerivedObjectSettings::CopyFrom;
    // Every field, the modification count included; the surface objects
    // are shared with the source, each with a reference of its own.
    void CopyFrom(const XJCutSurface& other);
    // The same surface objects and, exactly, the same matrix.
    bool operator==(const XJCutSurface& other) const;
    bool operator!=(const XJCutSurface& other) const { return !(*this == other); }

    const XJString& GetName() const { return m_name; }
    void SetName(const char* name) { ChangeName(m_name, name); }
    XJPartIFS* GetPartIFS() const { return m_pPartIFS.Get(); }
    // The same object changes nothing; otherwise the old one is released
    // and the new one (null allowed) held.
    void SetPartIFS(XJPartIFS* faceSet);
    XJNodes* GetNodes() const { return m_pNodes.Get(); }
    void SetNodes(XJNodes* nodes);
    const XJMatrix4& GetTransformationMatrix() const { return m_matrix; }
    // Compared exactly, element by element.
    void SetTransformationMatrix(const XJMatrix4& matrix);
    const XJResultID& GetContourLinesResultID() const { return m_contourLinesResultID; }
    void SetContourLinesResultID(const XJResultID& id) { Change(m_contourLinesResultID, id); }

  private:
    XJString m_name;
    XJRef<XJPartIFS> m_pPartIFS;
    XJRef<XJNodes> m_pNodes;
    XJMatrix4 m_matrix;
    XJResultID m_contourLinesResultID;
};

class XJIsoSurface : public XJDerivedObjectSettings
{
  public:
    XJIsoSurface() : XJDerivedObjectSettings("XJIsoSurface") {}
    using XJDerivedObjectSettings::CopyFrom;
    void CopyFrom(const XJIsoSurface& other)
    {
        XJDerivedObjectSettings::CopyFrom(other);
        m_name = other.m_name;
        m_isoValue = other.m_isoValue;
        m_isoResultID = other.m_isoResultID;
        m_contourResultID = other.m_contourResultID;
    }
    // The iso value compares with the float tolerance.
    bool operator==(const XJIsoSurface& other) const;
    bool operator!=(const XJIsoSurface& other) const { return !(*this == other); }
    const XJString& GetName() const { return m_name; }
    void SetName(const char* name) { ChangeName(m_name, name); }
    float GetIsoValue() const { return m_isoValue; }
    void SetIsoValue(float v) { Change(m_isoValue, v); }
    const XJResultID& GetIsoResultID() const { return m_isoResultID; }
    void SetIsoResultID(const XJResultID& id) { Change(m_isoResultID, id); }
    void SetIsoScalarResultID(const XJResultID& id) { SetIsoResultID(id); }
    const XJResultID& GetContourLinesResultID() const { return m_contourResultID; }
    void SetContourLinesResultID(const XJResultID& id) { Change(m_contourResultID, id); }

  private:
    XJString m_name;
    float m_isoValue = 0.0f;
    XJResultID m_isoResultID;
    XJResultID m_contourResultID;
};

class XJIsoVolume : public XJDerivedObjectSettings
{
  public:
    XJIsoVolume() : XJDerivedObjectSettings("XJIsoVolume") {}
    using XJDerivedObjectSettings::CopyFrom;
    void CopyFrom(const XJIsoVolume& other)
    {
        XJDerivedObjectSettings::CopyFrom(other);
        m_name = other.m_name;
        m_lower = other.m_lower;
        m_upper = other.m_upper;
        m_mode = other.m_mode;
        m_isoResultID = other.m_isoResultID;
    }
    // The limits compare with the float tolerance.
    bool operator==(const XJIsoVolume& other) const;
    bool operator!=(const XJIsoVolume& other) const { return !(*this == other); }
    const XJString& GetName() const { return m_name; }
    void SetName(const char* name) { ChangeName(m_name, name); }
    float GetLowerLimit() const { return m_lower; }
    float GetUpperLimit() const { return m_upper; }
    // One bound at a time, by the rule of SetLimits.
    void SetMinValue(float value) { SetLimits(value, m_upper); }
    void SetMaxValue(float value) { SetLimits(m_lower, value); }
    void SetLimits(float lower, float upper)
    {
        // Both limits count as one change.
        if (!(m_lower == lower) || !(m_upper == upper))
        {
            m_lower = lower;
            m_upper = upper;
            IncrementModificationCount();
        }
    }
    // 1: iso-surfaces at the limits and clipped outer faces; 2: whole faces.
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { Change(m_mode, mode); }
    // The range scalar.
    const XJResultID& GetIsoResultID() const { return m_isoResultID; }
    void SetIsoResultID(const XJResultID& id) { Change(m_isoResultID, id); }
    void SetIsoScalarResultID(const XJResultID& id) { SetIsoResultID(id); }

  private:
    XJString m_name;
    float m_lower = 0.0f;
    float m_upper = 0.0f;
    int m_mode = 1;
    XJResultID m_isoResultID;
};

// ---------------------------------------------------------- particle traces

// What to compute for one particle trace. The method object is shared by
// reference count with the working copies that frames trace with.
class XJParticleTrace : public XJDerivedObjectSettings
{
  public:
    XJParticleTrace();
    ~XJParticleTrace() override;
    XJParticleTrace(const XJParticleTrace&) = delete;
    XJParticleTrace& operator=(const XJParticleTrace&) = delete;

    // The values a new trace starts with; the method is the manager's
    // type 0. False when the manager makes none.
    bool Init(XJParticleTraceManager* manager);
    // Everything but the maximum time; deepMethod gives this record its own
    // clone of the other's method instead of sharing it.
    void Copy(const XJParticleTrace& other, bool deepMethod);
    // Null when it cannot be made.
    XJParticleTrace* Clone(bool deepMethod) const;
    bool operator==(const XJParticleTrace& other) const;
    bool operator!=(const XJParticleTrace& other) const { return !(*this == other); }

    // Every setter counts a modification only when the value changes.
    void SetID(int id);
    const XJString& GetDescription() const { return m_sDescription; }
    void SetDescription(const XJString& text);
    int GetSpareIndex() const { return m_iSpareIndex; }
    // Stored as given, not counted as a modification: only a decoded record
    // carries a value here, and its count comes with it.
    void SetSpareIndex(int index) { m_iSpareIndex = index; }
    const XJVector& GetStartPosition() const { return m_startPosition; }
    void SetStartPosition(const XJVector& p);
    const XJVector& GetStartVelocity() const { return m_startVelocity; }
    void SetStartVelocity(const XJVector& v);
    bool GetForward() const { return m_bForward; }
    void SetForward(bool on);
    bool GetBackward() const { return m_bBackward; }
    void SetBackward(bool on);
    int GetMaxNumPoints() const { return m_iMaxNumPoints; }
    void SetMaxNumPoints(int n);
    float GetMaxTime() const { return m_fMaxTime; }
    void SetMaxTime(float t);
    // The time a piece of a transient trace ends at: the maximum time.
    void SetEndTime(float t) { SetMaxTime(t); }
    float GetPointOnSurfaceThreshold() const { return m_fPointOnSurfaceThreshold; }
    void SetPointOnSurfaceThreshold(float t);
    bool GetExtrapolate() const { return m_bExtrapolate; }
    void SetExtrapolate(bool on);
    int GetExtrapolateNumIterations() const { return m_iExtrapolateNumIterations; }
    void SetExtrapolateNumIterations(int n);
    float GetExtrapolateRatio() const { return m_fExtrapolateRatio; }
    void SetExtrapolateRatio(float r);
    const XJResultID& GetTraceVectorID() const { return m_traceVectorID; }
    void SetTraceVectorID(const XJResultID& id);
    const XJResultID& GetMapScalarID() const { return GetMappedScalarResultID(); }
    void SetMapScalarID(const XJResultID& id) { SetMappedScalarResultID(id); }
    const XJResultID& GetMapVectorID() const { return GetMappedVectorResultID(); }
    void SetMapVectorID(const XJResultID& id) { SetMappedVectorResultID(id); }
    bool GetTransient() const { return m_bTransient; }
    void SetTransient(bool on);

    XJParticleTraceMethod* GetMethod() const { return m_pMethod.Get(); }
    // Retains the new method and releases the old; no modification.
    void SetMethod(XJParticleTraceMethod* method);
    int GetMethodType() const;
    // A method of the type from the manager; false, and the old method
    // kept, when the manager knows no such type.
    bool SetMethodType(int type, XJParticleTraceManager* manager);

    bool ApplyPropertyGroup(const XJPropertyGroup& group, XJParticleTraceManager* manager);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const;

  private:
    XJString m_sDescription;
    int m_iSpareIndex;
    // Complete only in the trace's own source, which holds every use that
    // counts references.
    XJRef<XJParticleTraceMethod> m_pMethod;
    XJVector m_startPosition;
    XJVector m_startVelocity;
    bool m_bForward;
    bool m_bBackward;
    int m_iMaxNumPoints;
    float m_fMaxTime;
    float m_fPointOnSurfaceThreshold;
    bool m_bExtrapolate;
    int m_iExtrapolateNumIterations;
    float m_fExtrapolateRatio;
    XJResultID m_traceVectorID;
    bool m_bTransient;
};

// How a particle trace is drawn.
class XJParticleTraceAttributes : public XJObject
{
  public:
    XJParticleTraceAttributes();
    XJParticleTraceAttributes(const XJParticleTraceAttributes& other);
    XJParticleTraceAttributes& operator=(const XJParticleTraceAttributes& other);

    void SetDrawStyle(int v) { m_iDrawStyle = v; }
    void SetTailDrawStyle(int v) { m_iTailDrawStyle = v; }
    void SetTailTimeSpan(float v) { m_fTailTimeSpan = v; }
    void SetEmitFactor(int v) { m_iEmitFactor = v; }
    void SetFeatureSize(float v) { m_fFeatureSize = v; }
    void SetHaloSize(float v) { m_fHaloSize = v; }
    void SetSmoothFactor(float v) { m_fSmoothFactor = v; }

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int traceID) const;

    bool m_bShowTrace;
    int m_iDrawStyle;
    bool m_bIncremental;
    XJColor m_color;
    int m_iLineWidth;
    int m_iPointSize;
    bool m_bFringes;
    bool m_bVectors;
    bool m_bShowTail;
    int m_iTailDrawStyle;
    float m_fTailTimeSpan;
    XJColor m_tailColor;
    int m_iTailLineWidth;
    int m_iTailPointSize;
    bool m_bTailFringes;
    bool m_bTailVectors;
    bool m_bVectorArrowHeads;
    bool m_bColorVectorsByScalar;
    float m_fVectorScaleFactor;
    bool m_bShowStartPosition;
    bool m_bSmoothLines;
    float m_fFeatureSize;
    bool m_bRelativeFeatureSize;
    float m_fRibbonRelativeWidth;
    float m_fRibbonRelativeThickness;
    int m_iNumTubeSides;
    bool m_bDraw3DPrimitives;
    bool m_bRadiusMapping;
    bool m_bShowDirectionTexture;
    int m_iArrowRepeatFactor;
    int m_iEmitFactor;
    bool m_bShowHalo;
    float m_fHaloSize;
    float m_fSmoothFactor;
    float m_fCometLength;
    float m_fCometMinWidth;
    float m_fCometMaxWidth;
    bool m_bCometTailWithoutFringes;
    bool m_bCometTailBeforeTimeZero;
    bool m_bTransparentCometHeads;
};

// The list behind each of the four plane and surface managers: a settings
// record and its part attributes per object.
class XJDerivedObjectList
{
  public:
    XJDerivedObjectList(int groupType, int ownerKind);
    // 119 owner kind of the part attributes these objects carry.
    int GetOwnerKind() const { return m_iOwnerKind; }
    ~XJDerivedObjectList();

    XJDerivedObjectList(const XJDerivedObjectList&) = delete;
    XJDerivedObjectList& operator=(const XJDerivedObjectList&) = delete;

    int GetCount() const { return m_records.GetNumItems(); }
    XJDerivedObjectSettings* GetRecord(int i) const;
    XJFrameSetPartAttributes* GetPartAttributes(int i) const;
    int GetID(int i) const;
    int GetIndex(int id) const;
    // Takes the record and its attributes (plain ones made when null); the
    // new index, negative when the lists cannot grow (both are deleted
    // then).
    int Add(XJDerivedObjectSettings* record, XJFrameSetPartAttributes* attributes = nullptr);
    // The object's settings group in and out: the values of its kind go
    // through the hooks its manager sets, so a restored case gets the
    // object as it was, not only its ID.
    bool Apply(int i, const XJPropertyGroup& group);
    bool GetGroup(int i, XJPropertyGroupAPI& group, int frameSetID) const;
    // Group type with the frame-set and object IDs, no values.
    bool GetGroupHeader(int i, XJPropertyGroupAPI& group, int frameSetID) const;
    using ApplyHook = std::function<bool(int, const XJPropertyGroup&)>;
    using FillHook = std::function<bool(int, XJPropertyGroupAPI&, int)>;
    void SetGroupHooks(ApplyHook apply, FillHook fill);
    void GetScalarResultIDs(XJResultIDArray& ids) const;
    void GetVectorResultIDs(XJResultIDArray& ids) const;
    // Deletes every object; none is current then.
    void RemoveAll();
    // Adds one to every record's modification count; visibleOnly limits it
    // to the records restricted to visible parts.
    void Bump(bool visibleOnly);
    const XJIdentifiedArray<XJDerivedObjectSettings>& GetRecords() const { return m_records; }

    // -- templates and operations over an index or all (-1) ------------------
    // What every new object starts as; both owned (the old ones go).
    void SetTemplates(XJDerivedObjectSettings* record, XJFrameSetPartAttributes* attributes);
    XJDerivedObjectSettings* GetDefaultRecord() const { return m_pDefaultRecord; }
    XJFrameSetPartAttributes* GetDefaultAttributes() const { return m_pDefaultAttributes; }
    // Calls what(i) for each index of the range; nothing for a bad index.
    template <class What> void ForRange(int index, What what) const
    {
        int first = 0, last = -1;
        if (GetIndexRange(index, first, last))
            for (int i = first; i <= last; ++i)
                what(i);
    }
    // Raises the count so that every frame recomputes the object(s).
    void Touch(int index);
    // The element filter of every object, each by the setter rule.
    void SetElementFilter(unsigned char mask, unsigned char value);
    // The source's attributes copied into those of the object(s).
    void SetPartAttributes(int index, const XJFrameSetPartAttributes& source);
    void SetMappedScalarResultID(int index, const XJResultID& id);
    void SetMappedVectorResultID(int index, const XJResultID& id);

    // -- IDs, removal and the current object --------------------------------
    // The smallest value at or above start that no object has as its ID.
    int GetFreeID(int start) const;
    // -1: all (first 0, last count - 1); an index below the count: that
    // one; false below -1 or at or above the count.
    bool GetIndexRange(int index, int& first, int& last) const;
    // The object at the index, or all for -1; a removed current object
    // passes to the one that followed it, or to the new last one.
    void RemoveIndex(int index);
    // False when no object has the ID.
    bool Remove(int id);
    int GetCurrentID() const { return m_iCurrentID; }
    // -1 clears the current object; another ID must be an object's, else
    // false and the current object stays.
    bool SetCurrent(int id);
    void SetCurrentByIndex(int index);
    // -1 when there is no current object.
    int GetCurrentIndex() const;

  private:
    int m_iGroupType;
    int m_iOwnerKind;
    int m_iCurrentID = -1;
    XJIdentifiedArray<XJDerivedObjectSettings> m_records;
    XJOArray<XJFrameSetPartAttributes*> m_attributes;
    XJDerivedObjectSettings* m_pDefaultRecord = nullptr;     // owned
    XJFrameSetPartAttributes* m_pDefaultAttributes = nullptr; // owned
    ApplyHook m_apply;
    FillHook m_fill;
};

class XJCutPlaneManager : public XJObject
{
  public:
    // The template plane is named "Cutting plane".
    XJCutPlaneManager();
    int GetNumCutPlanes() const { return m_list.GetCount(); }
    const XJIdentifiedArray<XJDerivedObjectSettings>& GetCutPlaneArray() const
    {
        return m_list.GetRecords();
    }
    void SetCutPlaneID(int i, int id) { GetCutPlane(i)->SetID(id); }
    const XJString& GetCutPlaneName(int i) const { return GetCutPlane(i)->GetName(); }
    void SetCutPlaneName(int i, const char* name) { GetCutPlane(i)->SetName(name); }
    const XJVector& GetPosition(int i) const { return GetCutPlane(i)->GetPosition(); }
    bool SetPosition(int i, const XJVector& p) { return GetCutPlane(i)->SetPosition(p); }
    const XJVector& GetNormal(int i) const { return GetCutPlane(i)->GetNormal(); }
    bool SetNormal(int i, const XJVector& n) { return GetCutPlane(i)->SetNormal(n); }
    const XJResultID& GetMapScalarResultID(int i) const
    {
        return GetCutPlane(i)->GetMappedScalarResultID();
    }
    const XJResultID& GetContourLinesResultID(int i) const
    {
        return GetCutPlane(i)->GetContourLinesResultID();
    }
    const XJResultID& GetMapVectorResultID(int i) const
    {
        return GetCutPlane(i)->GetMappedVectorResultID();
    }
    // These take an index or -1 for every cut plane.
    void SetMapScalarResultID(int index, const XJResultID& id)
    {
        m_list.SetMappedScalarResultID(index, id);
    }
    void SetContourLinesResultID(int index, const XJResultID& id);
    void SetMapVectorResultID(int index, const XJResultID& id)
    {
        m_list.SetMappedVectorResultID(index, id);
    }
    void Touch(int index) { m_list.Touch(index); }
    // The whole record, ID and modification count included.
    void SetCutPlane(int index, const XJCutPlane& record);
    // The base attributes and the grid flags.
    void SetPartAttributes(int index, const XJCutPlanePartAttributes& source);
    void SetElementFilter(unsigned char mask, unsigned char value)
    {
        m_list.SetElementFilter(mask, value);
    }
    const XJCutPlane& GetDefaultCutPlane() const
    {
        return *static_cast<const XJCutPlane*>(m_list.GetDefaultRecord());
    }
    XJCutPlane* GetCutPlane(int i) const { return static_cast<XJCutPlane*>(m_list.GetRecord(i)); }
    XJFrameSetPartAttributes* GetPartAttributes(int i) const { return m_list.GetPartAttributes(i); }
    // The same attributes with the grid flags.
    XJCutPlanePartAttributes* GetCutPlanePartAttributes(int i) const;
    int GetCutPlaneID(int i) const { return m_list.GetID(i); }
    int GetCutPlaneIndex(int id) const { return m_list.GetIndex(id); }
    // id -1 takes the smallest free ID; a taken ID gives -1. The new cut
    // plane starts as the template, or with copy as the current one, and
    // becomes the current one.
    int Add(int id, bool copy = false);
    bool Remove(int id) { return m_list.Remove(id); }
    void RemoveIndex(int index) { m_list.RemoveIndex(index); }
    int GetFreeID(int start) const { return m_list.GetFreeID(start); }
    bool GetIndexRange(int index, int& first, int& last) const
    {
        return m_list.GetIndexRange(index, first, last);
    }
    int GetCurrentCutPlaneID() const { return m_list.GetCurrentID(); }
    bool SetCurrentCutPlane(int id) { return m_list.SetCurrent(id); }
    void SetCurrentCutPlaneByIndex(int index) { m_list.SetCurrentByIndex(index); }
    int GetCurrentCutPlaneIndex() const { return m_list.GetCurrentIndex(); }
    // The group's values by property id, each with the setter rule; a
    // blank name then becomes "Cutplane %d" with the ID.
    bool ApplyPropertyGroup(int i, const XJPropertyGroup& g);
    // Group type 115 with the frame-set and cut-plane IDs and every field.
    bool GetPropertyGroup(int i, XJPropertyGroupAPI& g, int fs) const;
    // Each cut plane's mapped scalar, then its contour-lines result, each
    // once and only when defined.
    // Both return the count the array holds.
    int GetUsedScalarResultIDs(XJResultIDArray& ids) const;
    int GetUsedVectorResultIDs(XJResultIDArray& ids) const;
    // The index of the first cut plane using the result in that role, -1
    // if none.
    int FindByMapScalarResultID(const XJResultID& id) const;
    int FindByContourLinesResultID(const XJResultID& id) const;
    int FindByMapVectorResultID(const XJResultID& id) const;
    void RemoveAll() { m_list.RemoveAll(); }
    XJDerivedObjectList& GetList() { return m_list; }

  private:
    XJDerivedObjectList m_list;
};

class XJCutSurfaceManager : public XJObject
{
  public:
    XJCutSurfaceManager();
    const XJIdentifiedArray<XJDerivedObjectSettings>& GetCutSurfaceArray() const
    {
        return m_list.GetRecords();
    }
    void SetCutSurfaceID(int i, int id) { GetCutSurface(i)->SetID(id); }
    const XJResultID& GetMapScalarResultID(int i) const { return GetCutSurface(i)->GetMappedScalarResultID(); }
    const XJResultID& GetMapVectorResultID(int i) const { return GetCutSurface(i)->GetMappedVectorResultID(); }
    // These take an index or -1 for every object.
    void SetCutSurface(int index, const XJCutSurface& record);
    void SetMapScalarResultID(int index, const XJResultID& id)
    {
        m_list.SetMappedScalarResultID(index, id);
    }
    void SetMapVectorResultID(int index, const XJResultID& id)
    {
        m_list.SetMappedVectorResultID(index, id);
    }
    void Touch(int index) { m_list.Touch(index); }
    void SetPartAttributes(int index, const XJFrameSetPartAttributes& source)
    {
        m_list.SetPartAttributes(index, source);
    }
    void SetElementFilter(unsigned char mask, unsigned char value)
    {
        m_list.SetElementFilter(mask, value);
    }
    const XJCutSurface& GetDefaultCutSurface() const
    {
        return *static_cast<const XJCutSurface*>(m_list.GetDefaultRecord());
    }
    const XJResultID& GetContourLinesResultID(int i) const
    {
        return GetCutSurface(i)->GetContourLinesResultID();
    }
    void SetContourLinesResultID(int index, const XJResultID& id);
    int GetNumCutSurfaces() const { return m_list.GetCount(); }
    XJCutSurface* GetCutSurface(int i) const
    {
        return static_cast<XJCutSurface*>(m_list.GetRecord(i));
    }
    XJFrameSetPartAttributes* GetPartAttributes(int i) const { return m_list.GetPartAttributes(i); }
    int GetCutSurfaceID(int i) const { return m_list.GetID(i); }
    int GetCutSurfaceIndex(int id) const { return m_list.GetIndex(id); }
    int GetIndexByID(int id) const { return m_list.GetIndex(id); }
    // id -1 takes the smallest free ID; a taken ID gives -1. The new object
    // becomes the current one.
    int Add(int id, bool copyCurrent = false);
    bool Remove(int id) { return m_list.Remove(id); }
    void RemoveIndex(int index) { m_list.RemoveIndex(index); }
    int GetFreeID(int start) const { return m_list.GetFreeID(start); }
    bool GetIndexRange(int index, int& first, int& last) const
    {
        return m_list.GetIndexRange(index, first, last);
    }
    int GetCurrentCutSurfaceID() const { return m_list.GetCurrentID(); }
    bool SetCurrentCutSurface(int id) { return m_list.SetCurrent(id); }
    void SetCurrentCutSurfaceByIndex(int index) { m_list.SetCurrentByIndex(index); }
    int GetCurrentCutSurfaceIndex() const { return m_list.GetCurrentIndex(); }
    const XJString& GetCutSurfaceName(int i) const { return GetCutSurface(i)->GetName(); }
    void SetCutSurfaceName(int i, const char* name) { GetCutSurface(i)->SetName(name); }
    // The name is cleared, the group's values applied by property id, and
    // a blank name becomes "Cut Surface %d" with the ID. The face set and
    // nodes are taken only from values that hold such an object: a file or
    // packet can put any number under those ids.
    bool ApplyPropertyGroup(int i, const XJPropertyGroup& g);
    // Group type 121 with the frame-set and cut-surface IDs and the fields.
    bool GetPropertyGroup(int i, XJPropertyGroupAPI& g, int fs) const;
    // Each cut surface's mapped scalar, then its contour-lines result.
    // Both return the count the array holds.
    int GetUsedScalarResultIDs(XJResultIDArray& ids) const;
    int GetUsedVectorResultIDs(XJResultIDArray& ids) const;
    int FindByMapScalarResultID(const XJResultID& id) const;
    int FindByContourLinesResultID(const XJResultID& id) const;
    int FindByMapVectorResultID(const XJResultID& id) const;
    void RemoveAll() { m_list.RemoveAll(); }
    XJDerivedObjectList& GetList() { return m_list; }

  private:
    XJDerivedObjectList m_list;
};

class XJIsoSurfaceManager : public XJObject
{
  public:
    XJIsoSurfaceManager();
    const XJIdentifiedArray<XJDerivedObjectSettings>& GetIsoSurfaceArray() const
    {
        return m_list.GetRecords();
    }
    void SetIsoSurfaceID(int i, int id) { GetIsoSurface(i)->SetID(id); }
    const XJResultID& GetMapScalarResultID(int i) const { return GetIsoSurface(i)->GetMappedScalarResultID(); }
    const XJResultID& GetMapVectorResultID(int i) const { return GetIsoSurface(i)->GetMappedVectorResultID(); }
    // These take an index or -1 for every object.
    void SetIsoSurface(int index, const XJIsoSurface& record);
    void SetMapScalarResultID(int index, const XJResultID& id)
    {
        m_list.SetMappedScalarResultID(index, id);
    }
    void SetMapVectorResultID(int index, const XJResultID& id)
    {
        m_list.SetMappedVectorResultID(index, id);
    }
    void Touch(int index) { m_list.Touch(index); }
    void SetPartAttributes(int index, const XJFrameSetPartAttributes& source)
    {
        m_list.SetPartAttributes(index, source);
    }
    void SetElementFilter(unsigned char mask, unsigned char value)
    {
        m_list.SetElementFilter(mask, value);
    }
    const XJIsoSurface& GetDefaultIsoSurface() const
    {
        return *static_cast<const XJIsoSurface*>(m_list.GetDefaultRecord());
    }
    float GetIsoValue(int i) const { return GetIsoSurface(i)->GetIsoValue(); }
    void SetIsoValue(int i, float value) { GetIsoSurface(i)->SetIsoValue(value); }
    const XJResultID& GetIsoScalarResultID(int i) const { return GetIsoSurface(i)->GetIsoResultID(); }
    const XJResultID& GetContourLinesResultID(int i) const
    {
        return GetIsoSurface(i)->GetContourLinesResultID();
    }
    void SetIsoScalarResultID(int index, const XJResultID& id);
    void SetContourLinesResultID(int index, const XJResultID& id);
    int GetNumIsoSurfaces() const { return m_list.GetCount(); }
    XJIsoSurface* GetIsoSurface(int i) const
    {
        return static_cast<XJIsoSurface*>(m_list.GetRecord(i));
    }
    XJFrameSetPartAttributes* GetPartAttributes(int i) const { return m_list.GetPartAttributes(i); }
    int GetIsoSurfaceID(int i) const { return m_list.GetID(i); }
    int GetIsoSurfaceIndex(int id) const { return m_list.GetIndex(id); }
    int GetIndexByID(int id) const { return m_list.GetIndex(id); }
    // id -1 takes the smallest free ID; a taken ID gives -1. The new object
    // becomes the current one.
    int Add(int id, bool copyCurrent = false);
    bool Remove(int id) { return m_list.Remove(id); }
    void RemoveIndex(int index) { m_list.RemoveIndex(index); }
    int GetFreeID(int start) const { return m_list.GetFreeID(start); }
    bool GetIndexRange(int index, int& first, int& last) const
    {
        return m_list.GetIndexRange(index, first, last);
    }
    int GetCurrentIsoSurfaceID() const { return m_list.GetCurrentID(); }
    bool SetCurrentIsoSurface(int id) { return m_list.SetCurrent(id); }
    void SetCurrentIsoSurfaceByIndex(int index) { m_list.SetCurrentByIndex(index); }
    int GetCurrentIsoSurfaceIndex() const { return m_list.GetCurrentIndex(); }
    const XJString& GetIsoSurfaceName(int i) const { return GetIsoSurface(i)->GetName(); }
    void SetIsoSurfaceName(int i, const char* name) { GetIsoSurface(i)->SetName(name); }
    // The name is cleared, the group's values applied by property id, and
    // a blank name becomes "Iso Surface %d" with the ID.
    bool ApplyPropertyGroup(int i, const XJPropertyGroup& g);
    // Group type 116 with the frame-set and iso-surface IDs and the fields.
    bool GetPropertyGroup(int i, XJPropertyGroupAPI& g, int fs) const;
    int FindByIsoScalarResultID(const XJResultID& id) const;
    int FindByMapScalarResultID(const XJResultID& id) const;
    int FindByContourLinesResultID(const XJResultID& id) const;
    int FindByMapVectorResultID(const XJResultID& id) const;
    // Each iso-surface's iso scalar, mapped scalar and contour-lines result.
    // Both return the count the array holds.
    int GetUsedScalarResultIDs(XJResultIDArray& ids) const;
    int GetUsedVectorResultIDs(XJResultIDArray& ids) const;
    void RemoveAll() { m_list.RemoveAll(); }
    XJDerivedObjectList& GetList() { return m_list; }

  private:
    XJDerivedObjectList m_list;
};

class XJIsoVolumeManager : public XJObject
{
  public:
    XJIsoVolumeManager();
    const XJIdentifiedArray<XJDerivedObjectSettings>& GetIsoVolumeArray() const
    {
        return m_list.GetRecords();
    }
    void SetIsoVolumeID(int i, int id) { GetIsoVolume(i)->SetID(id); }
    const XJResultID& GetMapScalarResultID(int i) const { return GetIsoVolume(i)->GetMappedScalarResultID(); }
    const XJResultID& GetMapVectorResultID(int i) const { return GetIsoVolume(i)->GetMappedVectorResultID(); }
    // These take an index or -1 for every object.
    void SetIsoVolume(int index, const XJIsoVolume& record);
    void SetMapScalarResultID(int index, const XJResultID& id)
    {
        m_list.SetMappedScalarResultID(index, id);
    }
    void SetMapVectorResultID(int index, const XJResultID& id)
    {
        m_list.SetMappedVectorResultID(index, id);
    }
    void Touch(int index) { m_list.Touch(index); }
    void SetPartAttributes(int index, const XJFrameSetPartAttributes& source)
    {
        m_list.SetPartAttributes(index, source);
    }
    void SetElementFilter(unsigned char mask, unsigned char value)
    {
        m_list.SetElementFilter(mask, value);
    }
    const XJIsoVolume& GetDefaultIsoVolume() const
    {
        return *static_cast<const XJIsoVolume*>(m_list.GetDefaultRecord());
    }
    const XJResultID& GetIsoScalarResultID(int i) const { return GetIsoVolume(i)->GetIsoResultID(); }
    void SetIsoScalarResultID(int index, const XJResultID& id);
    // The bounds of iso-volume i; an index without a record changes
    // nothing and reads 0.
    void SetMinValue(int i, float value);
    float GetMinValue(int i) const;
    void SetMaxValue(int i, float value);
    float GetMaxValue(int i) const;
    int GetNumIsoVolumes() const { return m_list.GetCount(); }
    XJIsoVolume* GetIsoVolume(int i) const
    {
        return static_cast<XJIsoVolume*>(m_list.GetRecord(i));
    }
    XJFrameSetPartAttributes* GetPartAttributes(int i) const { return m_list.GetPartAttributes(i); }
    int GetIsoVolumeID(int i) const { return m_list.GetID(i); }
    int GetIsoVolumeIndex(int id) const { return m_list.GetIndex(id); }
    int GetIndexByID(int id) const { return m_list.GetIndex(id); }
    // id -1 takes the smallest free ID; a taken ID gives -1. The new object
    // becomes the current one.
    int Add(int id, bool copyCurrent = false);
    bool Remove(int id) { return m_list.Remove(id); }
    void RemoveIndex(int index) { m_list.RemoveIndex(index); }
    int GetFreeID(int start) const { return m_list.GetFreeID(start); }
    bool GetIndexRange(int index, int& first, int& last) const
    {
        return m_list.GetIndexRange(index, first, last);
    }
    int GetCurrentIsoVolumeID() const { return m_list.GetCurrentID(); }
    bool SetCurrentIsoVolume(int id) { return m_list.SetCurrent(id); }
    void SetCurrentIsoVolumeByIndex(int index) { m_list.SetCurrentByIndex(index); }
    int GetCurrentIsoVolumeIndex() const { return m_list.GetCurrentIndex(); }
    const XJString& GetIsoVolumeName(int i) const { return GetIsoVolume(i)->GetName(); }
    void SetIsoVolumeName(int i, const char* name) { GetIsoVolume(i)->SetName(name); }
    // The name is cleared, the group's values applied by property id, and
    // a blank name becomes "Iso Volume %d" with the ID.
    bool ApplyPropertyGroup(int i, const XJPropertyGroup& g);
    // Group type 129 with the frame-set and iso-volume IDs and the fields.
    bool GetPropertyGroup(int i, XJPropertyGroupAPI& g, int fs) const;
    int FindByIsoScalarResultID(const XJResultID& id) const;
    int FindByMapScalarResultID(const XJResultID& id) const;
    int FindByMapVectorResultID(const XJResultID& id) const;
    // Each iso-volume's range scalar and mapped scalar.
    // Both return the count the array holds.
    int GetUsedScalarResultIDs(XJResultIDArray& ids) const;
    int GetUsedVectorResultIDs(XJResultIDArray& ids) const;
    void RemoveAll() { m_list.RemoveAll(); }
    XJDerivedObjectList& GetList() { return m_list; }

  private:
    XJDerivedObjectList m_list;
};

class XJParticleTraceManager : public XJObject
{
  public:
    XJParticleTraceManager();
    ~XJParticleTraceManager() override;

    XJParticleTraceManager(const XJParticleTraceManager&) = delete;
    XJParticleTraceManager& operator=(const XJParticleTraceManager&) = delete;

    // The index of the new trace, -1 when the ID is taken (and not
    // allowed), no ID is left or the lists cannot grow. ID -1 takes the
    // first free one.
    virtual int Add(int id, bool copyCurrent = false, bool allowExistingID = false);
    // 0 basic, 1 element step, 2 mass; null for any other type.
    virtual XJParticleTraceMethod* CreateMethod(int type);

    int GetNumParticleTraces() const { return m_traces.GetNumItems(); }
    XJParticleTrace* GetParticleTrace(int i) const;
    XJParticleTraceAttributes* GetAttributes(int i) const;
    XJOArray<XJParticleTrace*>& GetParticleTraceList() { return m_traces; }
    const XJOArray<XJParticleTrace*>& GetParticleTraceList() const { return m_traces; }
    XJOArray<XJParticleTraceAttributes*>& GetAttributesList() { return m_attributes; }
    const XJOArray<XJParticleTraceAttributes*>& GetAttributesList() const { return m_attributes; }
    int GetParticleTraceID(int i) const { return m_traces[i]->GetID(); }
    void SetParticleTraceID(int i, int id) { m_traces[i]->SetID(id); }
    const XJString& GetDescription(int i) const { return m_traces[i]->GetDescription(); }
    void SetDescription(int i, const XJString& text) { m_traces[i]->SetDescription(text); }
    const XJVector& GetStartPosition(int i) const { return m_traces[i]->GetStartPosition(); }
    void SetStartPosition(int i, const XJVector& p) { m_traces[i]->SetStartPosition(p); }
    const XJResultID& GetTraceVectorID(int i) const { return m_traces[i]->GetTraceVectorID(); }
    const XJResultID& GetMapScalarID(int i) const { return m_traces[i]->GetMapScalarID(); }
    const XJResultID& GetMapVectorID(int i) const { return m_traces[i]->GetMapVectorID(); }

    int GetIndexOfID(int id) const;
    int GetParticleTraceIndex(int id) const { return GetIndexOfID(id); }
    int FindByTraceVectorID(const XJResultID& id) const;
    int FindByMapScalarID(const XJResultID& id) const;
    int FindByMapVectorID(const XJResultID& id) const;

    int GetCurrentParticleTraceID() const { return m_iCurrentID; }
    bool SetCurrentParticleTraceID(int id);
    void SetCurrentIndex(int i);
    int GetCurrentIndex() const;

    // index -1: every trace. False for an index outside the list.
    bool GetIndexRange(int index, int* first, int* last) const;
    void ApplySettings(int index, const XJParticleTrace& record);
    void SetTraceVectorID(int index, const XJResultID& id);
    void SetMapScalarID(int index, const XJResultID& id);
    void SetMapVectorID(int index, const XJResultID& id);
    void Touch(int index);
    void SetAttributes(int index, const XJParticleTraceAttributes& attributes);

    const XJParticleTrace& GetDefaultParticleTrace() const { return m_defaultTrace; }
    const XJParticleTraceAttributes& GetDefaultAttributes() const { return m_defaultAttributes; }
    void SetDefaultParticleTrace(const XJParticleTrace& record) { m_defaultTrace.Copy(record, true); }
    void SetDefaultAttributes(const XJParticleTraceAttributes& a) { m_defaultAttributes = a; }

    bool GetUseElementSearchTree() const { return m_bUseElementSearchTree; }
    void SetUseElementSearchTree(bool on) { m_bUseElementSearchTree = on; }
    bool UseSearchTree() const { return m_bUseElementSearchTree; }
    bool GetUseShaderCylinders() const { return m_bUseShaderCylinders; }
    void SetUseShaderCylinders(bool on) { m_bUseShaderCylinders = on; }

    void Remove(int index);
    bool Delete(int id);
    void DeleteAll() { Remove(-1); }
    void RemoveAll() { Remove(-1); }
    int GetFreeID(int start) const;

    int GetVectorResultIDs(XJResultIDArray& ids) const;
    int GetScalarResultIDs(XJResultIDArray& ids, bool withMethod) const;
    // Every trace counts as changed.
    void Bump() { Touch(-1); }

  private:
    template <class Get> int FindBy(Get get, const XJResultID& id) const;

    int m_iCurrentID;
    XJOArray<XJParticleTrace*> m_traces;
    XJOArray<XJParticleTraceAttributes*> m_attributes;
    XJParticleTrace m_defaultTrace;
    XJParticleTraceAttributes m_defaultAttributes;
    bool m_bUseElementSearchTree;
    bool m_bUseShaderCylinders;
};

// -------------------------------------------------------- display objects

// One per settings record in each frame: a copy of the record it was last
// computed from and the derived parts made then (owned).
class XJDisplayDerivedObject : public XJObject
{
  public:
    explicit XJDisplayDerivedObject(const char* className);
    ~XJDisplayDerivedObject() override;

    XJDisplayDerivedObject(const XJDisplayDerivedObject&) = delete;
    XJDisplayDerivedObject& operator=(const XJDisplayDerivedObject&) = delete;

    int GetID() const { return GetSettings().GetID(); }
    void SetID(int id) { GetSettings().SetID(id); }
    virtual XJDerivedObjectSettings& GetSettings() = 0;
    virtual const XJDerivedObjectSettings& GetSettings() const = 0;

    // Deletes the parts.
    virtual void Clear();
    // Takes the part over; its index, or -1 when the list cannot grow (the
    // part is then deleted).
    int AddPart(XJPart* part);
    int GetNumParts() const { return m_parts.GetNumItems(); }
    XJPart* GetPart(int i) const { return m_parts[i]; }
    // The derived object's index in its manager, which its parts carry as
    // their ID to find their attributes there.
    void SetPartIDs(int id);
    // Fringe colours of every part, recomputed after their legend changed.
    void UpdateScalarResults();

  protected:
    // Published by the display objects of parts (cut planes, cut surfaces,
    // iso-surfaces and iso-volumes).
    // Contour lines of every part, recomputed.
    void UpdateContourLines();
    // The range of a scalar result over the parts: false, with the range
    // undefined, unless the ID is the mapped one or the contour lines' (of
    // a kind that draws them); else true once a part gave a range.
    bool GetScalarRange(const XJResultID& id, XJFloatRangeIds& range) const;
    // The same for the mapped vector result.
    bool GetVectorRange(const XJResultID& id, XJFloatRangeIds& range) const;
    // The scale of the mapped vector result on every part: true when some
    // part took it; any other ID changes nothing and gives true.
    bool SetVectorScaleFactor(const XJResultID& id, float scale);
    // The first part from start on made from the given part (every ID,
    // wildcards allowed); -1 when none, or start is not below the count.
    int FindPart(const XJIdQuad& identity, int start) const;
    // The contour-lines result of the record; none for a kind without lines.
    virtual const XJResultID* GetContourLinesID() const { return nullptr; }

    // Every part with its own attributes (those of the object in its
    // manager); false when none was drawn.
    bool DrawParts(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving);
    // Every part in turn; its hits name it by its index here and by the
    // identity of the model part it came from, so that a selection can be
    // traced back to that part. Only the nearest hits stay in the result.
    bool PickParts(const XJRaySpecification& ray, XJPickResult& result) const;

  private:
    XJOArray<XJPart*> m_parts;
};

// The regular grid of sample points on a cut plane: I x J world
// positions, point (i, j) at index j * I + i, each valid once a slice
// polygon covers it.
class XJCutPlaneGrid : public XJObject
{
  public:
    XJCutPlaneGrid(int numI, int numJ, bool withScalars, bool withVectors);
    ~XJCutPlaneGrid() override;
    XJCutPlaneGrid(const XJCutPlaneGrid&) = delete;
    XJCutPlaneGrid& operator=(const XJCutPlaneGrid&) = delete;
    // False when an array could not be allocated.
    bool IsComplete() const;

    // Lines, then vectors, then labels, each as the attributes' grid flags
    // ask (XJOCutPlaneGridDraw.cpp). The settings and legend may be null.
    void Draw(XJDrawContext* dc, const XJViewSettings* viewSettings,
              const XJCutPlanePartAttributes& attributes, float vectorScale,
              const XJVectorSettings* vectorSettings, const XJScalarSettings* scalarSettings,
              const XJColorLegend* legend) const;
    // Each valid point joined to its valid neighbours along i and j, in the
    // view's mesh colour, lifted toward the eye.
    void DrawLines(XJDrawContext* dc, const XJViewSettings* viewSettings, int lineWidth) const;
    // The vector of each valid point through the grid's vector drawer.
    void DrawVectors(XJDrawContext* dc, float scale, const XJVectorSettings& settings,
                     const XJColorLegend* legend) const;
    // The value of each valid point that passes the scalar filter.
    void DrawLabels(XJDrawContext* dc, const XJViewSettings* viewSettings,
                    const XJScalarSettings* settings, const XJColorLegend* legend,
                    bool fringeColors) const;

    int m_iNumI;
    int m_iNumJ;
    XJVector* m_pPoints;
    bool* m_pValid;
    float* m_pScalars;
    XJVector* m_pVectors;

  private:
    bool m_bScalarsAsked = false;
    bool m_bVectorsAsked = false;
};

class XJDisplayCutPlane : public XJDisplayDerivedObject
{
  public:
    XJDisplayCutPlane() : XJDisplayDerivedObject("XJDisplayCutPlan") {}
    ~XJDisplayCutPlane() override;
    // Deletes the parts and the grid.
    void Clear() override;
    void SetCutPlane(const XJCutPlane& record) { m_record.CopyFrom(record); }
    const XJCutPlane& GetCutPlane() const { return m_record; }
    XJDerivedObjectSettings& GetSettings() override { return m_record; }
    const XJDerivedObjectSettings& GetSettings() const override { return m_record; }

    const XJCutPlaneGrid* GetGrid() const { return m_pGrid; }
    // Takes the grid over; the one held before goes.
    void SetGrid(XJCutPlaneGrid* grid);
    // A new grid over the slice of the model box, its axes turned by the
    // rotation about the normal; the spacing is a fraction of the slice's
    // larger extent when relative. False, with the old grid kept, when the
    // plane misses the box or the spacing is not positive; false without
    // a grid when it cannot be allocated. An axis shorter than the spacing
    // gets a single point at its middle.
    bool ComputeGrid(bool relative, const XJBoundingBox& box, float spacing, float offsetI,
                     float offsetJ, float rotation);
    // The mean of the centres of the parts' boxes, each where its part is
    // drawn; the undefined point without parts.
    void ComputeCenter();
    // The sum of every defined vector of the result over the parts that
    // carry it; (0, 0, 0) when none does.
    void ComputeResultantVector(const XJResultID& vectorResult);
    const XJVector& GetCenter() const { return m_center; }
    const XJVector& GetResultantVector() const { return m_resultant; }
    // The parts (with polygon offset under surfaces when grid lines or
    // vectors lie on them), then the grid with the frame set's settings
    // for the mapped results (XJOCutPlaneGridDraw.cpp).
    void Draw(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving,
              const XJCutPlanePartAttributes* attributes);
    bool Pick(const XJRaySpecification& ray, XJPickResult& result) const
    {
        return PickParts(ray, result);
    }

    using XJDisplayDerivedObject::FindPart;
    using XJDisplayDerivedObject::GetScalarRange;
    using XJDisplayDerivedObject::GetVectorRange;
    using XJDisplayDerivedObject::SetVectorScaleFactor;
    using XJDisplayDerivedObject::UpdateContourLines;

  private:
    const XJResultID* GetContourLinesID() const override
    {
        return &m_record.GetContourLinesResultID();
    }
    // Fills the new grid's values from the parts' polygons that cover
    // its points (XJOCutPlaneGrid.cpp).
    struct GridFrame;
    void SampleGrid(XJCutPlaneGrid& grid, const GridFrame& frame);
    // The resultant as a magenta arrow a tenth of the scene long from the
    // centre, with its length, components and position as text.
    void DrawResultant(XJDrawContext* dc) const;

    XJCutPlane m_record;
    XJCutPlaneGrid* m_pGrid = nullptr;
    XJVector m_center{0.0f, 0.0f, 0.0f};
    XJVector m_resultant{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
};

class XJDisplayCutSurface : public XJDisplayDerivedObject
{
  public:
    XJDisplayCutSurface() : XJDisplayDerivedObject("XJDisplayCutSurf") {}
    void SetCutSurface(const XJCutSurface& record) { m_record.CopyFrom(record); }
    const XJCutSurface& GetCutSurface() const { return m_record; }
    // The one part of the surface, taken over; the part held before goes.
    void SetPart(XJPart* part);
    XJDerivedObjectSettings& GetSettings() override { return m_record; }
    const XJDerivedObjectSettings& GetSettings() const override { return m_record; }

    bool Draw(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving)
    {
        return DrawParts(dc, viewSettings, moving);
    }
    bool Pick(const XJRaySpecification& ray, XJPickResult& result) const
    {
        return PickParts(ray, result);
    }

    using XJDisplayDerivedObject::FindPart;
    using XJDisplayDerivedObject::GetScalarRange;
    using XJDisplayDerivedObject::GetVectorRange;
    using XJDisplayDerivedObject::SetVectorScaleFactor;
    using XJDisplayDerivedObject::UpdateContourLines;

  private:
    const XJResultID* GetContourLinesID() const override
    {
        return &m_record.GetContourLinesResultID();
    }
    XJCutSurface m_record;
};

class XJDisplayIsoSurface : public XJDisplayDerivedObject
{
  public:
    XJDisplayIsoSurface() : XJDisplayDerivedObject("XJDisplayIsoSurf") {}
    void SetIsoSurface(const XJIsoSurface& record) { m_record.CopyFrom(record); }
    const XJIsoSurface& GetIsoSurface() const { return m_record; }
    XJDerivedObjectSettings& GetSettings() override { return m_record; }
    const XJDerivedObjectSettings& GetSettings() const override { return m_record; }

    bool Draw(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving)
    {
        return DrawParts(dc, viewSettings, moving);
    }
    bool Pick(const XJRaySpecification& ray, XJPickResult& result) const
    {
        return PickParts(ray, result);
    }

    using XJDisplayDerivedObject::FindPart;
    using XJDisplayDerivedObject::GetScalarRange;
    using XJDisplayDerivedObject::GetVectorRange;
    using XJDisplayDerivedObject::SetVectorScaleFactor;
    using XJDisplayDerivedObject::UpdateContourLines;

  private:
    const XJResultID* GetContourLinesID() const override
    {
        return &m_record.GetContourLinesResultID();
    }
    XJIsoSurface m_record;
};

class XJDisplayIsoVolume : public XJDisplayDerivedObject
{
  public:
    XJDisplayIsoVolume() : XJDisplayDerivedObject("XJDisplayIsoVolu") {}
    void SetIsoVolume(const XJIsoVolume& record) { m_record.CopyFrom(record); }
    const XJIsoVolume& GetIsoVolume() const { return m_record; }
    XJDerivedObjectSettings& GetSettings() override { return m_record; }
    const XJDerivedObjectSettings& GetSettings() const override { return m_record; }

    bool Draw(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving)
    {
        return DrawParts(dc, viewSettings, moving);
    }
    bool Pick(const XJRaySpecification& ray, XJPickResult& result) const
    {
        return PickParts(ray, result);
    }

    using XJDisplayDerivedObject::FindPart;
    using XJDisplayDerivedObject::GetScalarRange;
    using XJDisplayDerivedObject::GetVectorRange;
    using XJDisplayDerivedObject::SetVectorScaleFactor;
    using XJDisplayDerivedObject::UpdateContourLines;

  private:
    XJIsoVolume m_record;
};

// The points of one trace computed in one frame, with their times,
// velocities and mapped values, and a copy of the settings they came from.
class XJDisplayParticleTrace : public XJDisplayDerivedObject
{
  public:
    XJDisplayParticleTrace();
    ~XJDisplayParticleTrace() override;
    XJDerivedObjectSettings& GetSettings() override { return m_record; }
    const XJDerivedObjectSettings& GetSettings() const override { return m_record; }

    // A copy of the record; computed false marks it as not yet current
    // (its modification count can match no record).
    void SetParticleTrace(const XJParticleTrace& record, bool computed = true);
    const XJParticleTrace& GetParticleTrace() const { return m_record; }

    // Empties the points and sets which values they carry; capacity is
    // reserved up front. False when it cannot be had.
    bool Configure(bool withTimes, bool withScalars, bool withVectors, bool withVelocities,
                   int capacity, bool withOrientations = false);
    void Clear() override;
    int GetNumPoints() const { return int(m_points.size()); }
    const XJVector& GetPoint(int i) const { return m_points[size_t(i)]; }
    const XJVector* GetPoints() const { return m_points.data(); }
    // Undefined without points.
    XJVector GetLastPoint() const;
    // Its index, -1 when it cannot be stored (nothing of it is kept then).
    int AddPoint(const XJVector& p);
    // Keeps the time range: recomputed in full only when the point that
    // held its minimum or maximum changes.
    void SetPointTime(int i, float t);
    void SetTime(int i, float t) { SetPointTime(i, t); }
    void SetPointVelocity(int i, const XJVector& v);
    void SetPointScalar(int i, float s);
    void SetPointVector(int i, const XJVector& v);
    void SetOrientationVector(int i, const XJVector& v);
    // Points with times, mapped scalars and vectors at once; value arrays
    // must have one entry per point (else false, nothing reported); a null
    // array drops those values.
    bool Set(const XJVectorArray& points, const XJFloatArray* times, const XJFloatArray* scalars,
             const XJVectorArray* vectors);
    // The largest float for a value the trace does not carry.
    float GetPointTime(int i) const;
    float GetPointScalar(int i) const;
    XJVector GetPointVelocity(int i) const;
    XJVector GetPointVector(int i) const;
    XJVector GetOrientationVector(int i) const;
    // Time of the last point; 0 without times or points.
    float GetEndTime() const;
    const XJFloatRangeIds& GetTimeRange() const { return m_timeRange; }
    // The last point whose time is at or before t; -1 before the first or
    // after the last time.
    int GetTimeIndex(float t) const;
    // The range of the mapped scalars (of the mapped vectors' lengths) when
    // the result is the one the trace maps; reset and false otherwise.
    bool GetMapScalarRange(const XJResultID& resultID, XJFloatRangeIds& range) const;
    bool GetMapVectorLengthRange(const XJResultID& resultID, XJFloatRangeIds& range) const;
    // Quads of the tube or ribbon geometry and the bytes its arrays take;
    // both 0 without geometry.
    void GetGeometryStatistics(int& quads, int& bytes) const;
    bool HasTimes() const { return m_bTimes; }
    bool HasScalars() const { return m_bScalars; }
    bool HasVectors() const { return m_bVectors; }
    bool HasVelocities() const { return m_bVelocities; }
    void SetVectorScale(float s) { m_fVectorScale = s; }
    float GetVectorScale() const { return m_fVectorScale; }
    void Compact();
    void SetColorLegend(XJColorLegend* legend) { m_pColorLegend = legend; }
    XJColorLegend* GetColorLegend() const { return m_pColorLegend; }
    // Colour-legend indices of the mapped scalars; dropped without them or
    // without a legend.
    bool UpdateColorIndices(const XJColorLegend* legend);
    const std::vector<uint16_t>& GetColorIndices() const { return m_colorIndices; }

    // -- tubes and ribbons ---------------------------------------------------
    static float GetFeatureRadius(const XJParticleTraceAttributes& attributes, float sceneSize);
    bool NeedsGeometryUpdate(const XJParticleTraceAttributes& attributes, float sceneSize) const;
    bool NeedsRebuild(const XJParticleTraceAttributes& attributes, float sceneSize) const
    {
        return NeedsGeometryUpdate(attributes, sceneSize);
    }
    // Tubes or ribbons for 3D primitives of draw styles other than 2; no
    // geometry otherwise. False only when the geometry cannot be made.
    bool ComputeTessellatedGeometry(const XJParticleTraceAttributes& attributes,
                                    const XJColorLegend* legend, const XJVector* referenceUp,
                                    float sceneSize);
    const XJDisplayParticleTraceGeometry* GetGeometry() const { return m_pGeometry; }
    // The trace points within the tolerance of the ray, the nearest along
    // it kept; false when the trace is not shown or nothing is that close.
    bool Pick(const XJParticleTraceAttributes& attributes, const XJRaySpecification& ray,
              XJPickResult& result, float tolerance, float modelSize) const;

  private:
    XJParticleTrace m_record;
    std::vector<XJVector> m_points;
    std::vector<float> m_times;
    std::vector<float> m_scalars;
    std::vector<XJVector> m_vectors;
    std::vector<XJVector> m_velocities;
    std::vector<XJVector> m_orientations;
    std::vector<uint16_t> m_colorIndices;
    XJFloatRangeIds m_timeRange;
    XJDisplayParticleTraceGeometry* m_pGeometry; // owned
    bool m_bOrientations;
    bool m_bTimes;
    bool m_bScalars;
    bool m_bVectors;
    bool m_bVelocities;
    float m_fVectorScale;
    XJColorLegend* m_pColorLegend; // not owned; Clear forgets it
};

// A frame's display objects of each kind, slot i for its manager's record i.
using XJDisplayCutPlaneArray = XJDisplayDerivedArray<XJDisplayCutPlane>;
using XJDisplayCutSurfaceArray = XJDisplayDerivedArray<XJDisplayCutSurface>;
using XJDisplayIsoSurfaceArray = XJDisplayDerivedArray<XJDisplayIsoSurface>;
using XJDisplayIsoVolumeArray = XJDisplayDerivedArray<XJDisplayIsoVolume>;
using XJDisplayParticleTraceArray = XJDisplayDerivedArray<XJDisplayParticleTrace>;

#endif
