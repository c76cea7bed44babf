// The application blocks of older XJF files: "*SETTINGS", "*ITEMS" and
// "*PARTATTRIBUTES". The parser keeps them as unknown blocks; these classes
// are placed on such a block's position when somebody wants the contents.
// Binary files only; nothing is written.
#ifndef XJOXJFAPPBLOCKS_H
#define XJOXJFAPPBLOCKS_H

#include "XJOXJFBlocks.h"

#include <vector>

// One record or struct of these blocks, held whole in machine byte order;
// fields are addressed by their byte offset in the file's record.
class XJFAppRecord
{
  public:
    int GetInt(int offset) const;
    float GetFloat(int offset) const;
    // The 80-byte text field at offset, up to its first zero byte.
    XJString GetText(int offset) const;
    // The lowest byte of the int field: the flags of these blocks.
    bool GetFlag(int offset) const { return (GetInt(offset) & 0xff) != 0; }
    int GetLength() const { return static_cast<int>(m_bytes.size()); }

    void Resize(int length) { m_bytes.assign(static_cast<size_t>(length), 0); }
    void SetInt(int offset, int value);
    void SetFloat(int offset, float value);
    unsigned char* At(int offset) { return &m_bytes[static_cast<size_t>(offset)]; }

  private:
    std::vector<unsigned char> m_bytes;
};

enum
{
    XJF_CORVEX_SETTINGS_MIN_SIZE = 948,
    XJF_CORVEX_SETTINGS_SIZE = 1224,
    XJF_SCALAR_SETTINGS_SIZE = 28,
    XJF_VECTOR_SETTINGS_SIZE = 72,
    XJF_FOURTH_SETTINGS_SIZE = 428,
    XJF_CUT_PLANE_SIZE = 44,
    XJF_ISO_SURFACE_SIZE = 8,
    XJF_PARTICLE_TRACE_SIZE = 44,
    XJF_TRACE_SIZE = 12,
    XJF_NODE_PLOT_SIZE = 12,
    XJF_PART_ATTRIBUTES_SIZE = 220
};

class XJFSettingsBlock : public XJFBlock
{
  public:
    XJFSettingsBlock(XJFParser* pParser, int id);
    ~XJFSettingsBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override;
    void ClearData() override;

    bool HasCorvexSettings() const { return m_bHasCorvexSettings; }
    int GetNumScalarSettings() const { return m_iNumScalar; }
    int GetNumVectorSettings() const { return m_iNumVector; }
    int GetNumFourthSettings() const { return m_iNumFourth; }

    const XJFAppRecord* GetCorvexSettings() const;
    const XJFAppRecord* GetScalarSettings(int i) const;
    const XJFAppRecord* GetVectorSettings(int i) const;
    const XJFAppRecord* GetFourthSettings() const;

  private:
    bool m_bHasCorvexSettings;
    int m_iNumScalar;
    int m_iNumVector;
    int m_iNumFourth;
    XJFAppRecord m_corvex;
    std::vector<XJFAppRecord> m_scalar;
    std::vector<XJFAppRecord> m_vector;
    XJFAppRecord m_fourth;
};

class XJFItemsBlock : public XJFBlock
{
  public:
    enum
    {
        kCutPlanes,
        kIsoSurfaces,
        kParticleTraces,
        kTraces,
        kNodePlots,
        kNumKinds
    };

    XJFItemsBlock(XJFParser* pParser, int id);
    ~XJFItemsBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override;
    void ClearData() override;

    int GetCount(int kind) const { return kind >= 0 && kind < kNumKinds ? m_counts[kind] : 0; }
    const XJFAppRecord* GetRecord(int kind, int i) const;
    const XJFAppRecord* GetCutPlane(int i) const { return GetRecord(kCutPlanes, i); }
    const XJFAppRecord* GetIsoSurface(int i) const { return GetRecord(kIsoSurfaces, i); }
    const XJFAppRecord* GetParticleTrace(int i) const { return GetRecord(kParticleTraces, i); }
    const XJFAppRecord* GetTrace(int i) const { return GetRecord(kTraces, i); }
    const XJFAppRecord* GetNodePlot(int i) const { return GetRecord(kNodePlots, i); }

  private:
    int m_counts[kNumKinds];
    std::vector<XJFAppRecord> m_records[kNumKinds];
};

class XJFPartAttributesBlock : public XJFBlock
{
  public:
    XJFPartAttributesBlock(XJFParser* pParser, int id);
    ~XJFPartAttributesBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_iNumRecords; }
    void ClearData() override;

    const XJFAppRecord* GetRecord(int i) const;

  private:
    int m_iNumRecords;
    std::vector<XJFAppRecord> m_records;
};

// The unknown blocks the parser kept for that block kind and ID, in block
// database order.
std::vector<XJFUnknownBlock*> XJFFindAppBlocks(XJFParser* pParser, int kind, int id);

#endif
