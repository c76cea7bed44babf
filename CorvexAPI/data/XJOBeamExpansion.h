// Expansion of line elements for display: a beam drawn as the solid its
// cross-section sweeps. A part's element object owns one manager, which
// keeps the distinct expansions of the part and, per element, which of them
// the element uses, its orientation (the section's height direction) and
// the offsets of the beam's ends from its nodes (eccentricities).
//
// The only kind of expansion is the beam cross-section (XJOBeamSections.h).
#ifndef XJOBEAMEXPANSION_H
#define XJOBEAMEXPANSION_H

#include "XJOArray.h"
#include "XJOGeometryMath.h"
#include "XJOTemplateArray.h"
#include "XJOVectorArrays.h"

#include <cstdint>

class XJFloatArray;
class XJStringArray;

class XJElementExpansion
{
  public:
    enum
    {
        kKindBeamCrossSection = 0
    };

    XJElementExpansion(int kind, int shapeCode) : m_iKind(kind), m_iShapeCode(shapeCode) {}
    virtual ~XJElementExpansion() {}

    int GetKind() const { return m_iKind; }
    int GetShapeCode() const { return m_iShapeCode; }

    // The shape parameters only, without the offsets; the output is emptied
    // first.
    virtual bool GetParameters(XJFloatArray& params) const = 0;
    // Appends names and values in pairs: the offsets first, then the shape's.
    virtual bool GetParameterNames(XJStringArray& names, XJFloatArray& values) const = 0;
    // Takes values in the order of the names; a list shorter than the shape
    // needs is refused and nothing changes.
    virtual bool SetParameters(const XJFloatArray& params) = 0;
    virtual void Scale(float factor) = 0;

  protected:
    int32_t m_iKind;
    int32_t m_iShapeCode;
};

class XJElementExpansionManager
{
  public:
    // numEccentricities: offset vectors kept per element (readers use 3).
    explicit XJElementExpansionManager(int numEccentricities);
    ~XJElementExpansionManager();

    XJElementExpansionManager(const XJElementExpansionManager&) = delete;
    XJElementExpansionManager& operator=(const XJElementExpansionManager&) = delete;

    // Sizes the per-element data for count elements: zero orientations, zero
    // eccentricities (a fresh array replaces the old one) and, with reset,
    // every expansion index -1. Without reset the indices that fit are kept
    // and new ones are -1.
    bool SetNumItems(int count, bool reset);

    // Takes ownership, null allowed; the position, or -1 when the list cannot
    // grow (then the caller still owns the entry).
    int Add(XJElementExpansion* expansion);
    int GetNumExpansions(bool includeEmpty) const;
    // Null for a position outside the list.
    XJElementExpansion* GetExpansionByIndex(int position)
    {
        return position >= 0 && position < m_apExpansions.GetNumItems() ? m_apExpansions[position]
                                                                        : nullptr;
    }
    const XJElementExpansion* GetExpansionByIndex(int position) const
    {
        return position >= 0 && position < m_apExpansions.GetNumItems() ? m_apExpansions[position]
                                                                        : nullptr;
    }
    // With the single-expansion flag entry 0; otherwise the entry the
    // element's index names, null for index -1 or an element or index
    // outside the lists.
    XJElementExpansion* GetExpansion(int element)
    {
        return GetExpansionByIndex(GetExpansionPosition(element));
    }
    const XJElementExpansion* GetExpansion(int element) const
    {
        return GetExpansionByIndex(GetExpansionPosition(element));
    }

    // Element indices outside the sized range are passed over.
    void SetExpansionIndex(int element, int position)
    {
        if (element >= 0 && element < m_aiExpansionIndices.GetNumItems())
            m_aiExpansionIndices[element] = position;
    }
    XJIntArray* GetExpansionIndices() { return &m_aiExpansionIndices; }
    const XJIntArray* GetExpansionIndices() const { return &m_aiExpansionIndices; }

    // Null for an element outside the sized range.
    XJVector* GetOrientation(int element)
    {
        return element >= 0 && element < m_aOrientations.GetNumItems() ? &m_aOrientations[element]
                                                                       : nullptr;
    }
    const XJVector* GetOrientation(int element) const
    {
        return element >= 0 && element < m_aOrientations.GetNumItems() ? &m_aOrientations[element]
                                                                       : nullptr;
    }
    void SetOrientation(int element, const XJVector& orientation)
    {
        if (element >= 0 && element < m_aOrientations.GetNumItems())
            m_aOrientations[element] = orientation;
    }
    XJVectorArray* GetOrientations() { return &m_aOrientations; }
    const XJVectorArray* GetOrientations() const { return &m_aOrientations; }

    // The element's k-th offset; the shared zero vector when there is none
    // (no array, k not below N, element outside the array).
    const XJVector* GetEccentricity(int element, int k) const;
    // Passed over when there is no such slot.
    void SetEccentricity(int element, int k, const XJVector& eccentricity);
    XJVectorArray* GetEccentricities() { return m_pEccentricities; }
    const XJVectorArray* GetEccentricities() const { return m_pEccentricities; }
    int GetNumEccentricitiesPerElement() const { return m_iNumEccentricities; }

    bool GetSingleExpansion() const { return m_bSingleExpansion; }
    void SetSingleExpansion(bool single) { m_bSingleExpansion = single; }
    bool GetDistanceLimit() const { return m_bDistanceLimit; }
    void SetDistanceLimit(bool limit) { m_bDistanceLimit = limit; }
    bool GetDrawOutline() const { return m_bDrawOutline; }
    void SetDrawOutline(bool outline) { m_bDrawOutline = outline; }

  private:
    int GetExpansionPosition(int element) const
    {
        if (m_bSingleExpansion)
            return 0;
        if (element < 0 || element >= m_aiExpansionIndices.GetNumItems())
            return -1;
        return m_aiExpansionIndices[element];
    }
    int EccentricitySlot(int element, int k) const;

    XJAEX<XJElementExpansion*, XJANRC<XJElementExpansion*>, XJADP,
          XJANP<XJElementExpansion*, XJADP>>
        m_apExpansions;
    XJIntArray m_aiExpansionIndices;
    XJVectorArray m_aOrientations;
    XJVectorArray* m_pEccentricities;
    int32_t m_iNumEccentricities;
    bool m_bSingleExpansion;
    bool m_bDistanceLimit;
    bool m_bDrawOutline;
};

#endif
