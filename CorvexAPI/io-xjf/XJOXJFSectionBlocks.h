// The beam data of an element group: "*CROSSECTIONS" (a cross section per
// element: type, dimension values, eccentricity vectors, centre offsets)
// and "*DIRECTIONS" (a direction vector per element). Entry i of either
// block belongs to element i of the group that names the block.
#ifndef XJOXJFSECTIONBLOCKS_H
#define XJOXJFSECTIONBLOCKS_H

#include "XJONumericArrays.h"
#include "XJOTemplateArray.h"
#include "XJOVectorArrays.h"
#include "XJOXJFBlocks.h"

// Cross-section type codes as stored in a file.
enum
{
    XJF_SECTION_IORH = 0,
    XJF_SECTION_PIPE = 1,
    XJF_SECTION_BOX = 2,
    XJF_SECTION_CYLINDER = 3,
    XJF_SECTION_L = 4,
    XJF_SECTION_CHANNEL = 5,
    XJF_SECTION_BAR = 6,
    XJF_SECTION_UNSYMMETRIC_I = 7,
    XJF_SECTION_CONE = 8,
    XJF_SECTION_NONE = -999
};

// The word after "%TYPE" for a type code ("NONE" for any unknown code), and
// the code for a word of any case (-999 for an unknown word).
const char* XJFSectionTypeWord(int type);
int XJFSectionTypeFromWord(const XJString& word);
// How many dimension values the type takes; 0 for none.
int XJFSectionTypeNumValues(int type);

struct XJFCrossSection
{
    XJFCrossSection() : m_iType(XJF_SECTION_NONE), m_fOffsetY(0.0f), m_fOffsetZ(0.0f)
    {
        for (XJVector& v : m_eccentricities)
            v.Set(0.0f, 0.0f, 0.0f);
    }

    // Any eccentricity vector not exactly zero.
    bool HasEccentricities() const { return GetNumEccentricities() > 0; }
    // 1 to 3: how many vectors up to the last one that is not exactly zero.
    int GetNumEccentricities() const
    {
        for (int k = 2; k >= 0; --k)
        {
            if (!m_eccentricities[k].IsZero(true))
                return k + 1;
        }
        return 0;
    }
    bool HasOffsets() const;

    int m_iType;
    XJFloatArray m_parameters;
    XJVector m_eccentricities[3];
    float m_fOffsetY;
    float m_fOffsetZ;
};

class XJFCrossections : public XJFBlock
{
  public:
    XJFCrossections(XJFParser* pParser, int id);
    ~XJFCrossections() override;

    bool ResolveReferences() override { return true; }
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The count the parse pass found; 0 for a block made in memory.
    int GetNumItems() override { return m_iNumCrossSections; }
    // The records stay; a later read pass fills them again.
    void ClearData() override { m_bRead = false; }

    // The records held (after the read pass, or as set in memory).
    int GetNumCrossSections() const { return m_crossSections.GetNumItems(); }
    // Null for an index outside the records.
    const XJFCrossSection* GetCrossSection(int index) const
    {
        return index >= 0 && index < m_crossSections.GetNumItems() ? &m_crossSections[index]
                                                                   : nullptr;
    }
    int GetType(int index) const;
    // Null for an index outside the records.
    const XJFloatArray* GetParameters(int index) const;
    // The zero vector for k or an index out of range.
    XJVector GetEccentricity(int k, int index) const;
    float GetOffsetY(int index) const;
    float GetOffsetZ(int index) const;

    bool SetNumCrossSections(int count);
    bool SetType(int type, int index);
    bool SetParameters(const XJFloatArray& values, int index);
    bool SetEccentricities(const XJVector& first, const XJVector& second, const XJVector& third,
                           int index);
    bool SetOffsets(int index, float y, float z);

  private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool WriteText();
    bool WriteBinary();
    XJFCrossSection* GetRecord(int index)
    {
        return index >= 0 && index < m_crossSections.GetNumItems() ? &m_crossSections[index]
                                                                   : nullptr;
    }

    int m_iNumCrossSections;
    XJOArray<XJFCrossSection> m_crossSections;
};

class XJFDirections : public XJFBlock
{
  public:
    XJFDirections(XJFParser* pParser, int id);
    ~XJFDirections() override;

    bool ResolveReferences() override { return true; }
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The count the parse pass found; 0 for a block made in memory.
    int GetNumItems() override { return m_iNumDirections; }
    void ClearData() override { m_bRead = false; }

    const XJVectorArray& GetDirections() const { return m_directions; }
    int GetNumDirections() const { return m_directions.GetNumItems(); }
    bool SetNumDirections(int count);
    bool SetDirection(const XJVector& direction, int index);

  private:
    int m_iNumDirections;
    XJVectorArray m_directions;
};

#endif
