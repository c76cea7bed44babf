// Three small text-only XJF blocks: "*COLORS" (a list of colours, optionally
// with IDs), "*MATERIALS" (one material) and "*DESCRIPTION" (free text).
// They have no binary form.
#ifndef XJOXJFSIMPLEBLOCKS_H
#define XJOXJFSIMPLEBLOCKS_H

#include "XJOXJFBlocks.h"

#include <memory>

class XJFColorBlock : public XJFBlock
{
  public:
    XJFColorBlock(XJFParser* pParser, int id);
    ~XJFColorBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_iNumColors; }
    void ClearData() override;

  private:
    void FreeColors();

    bool m_bWithIDs;
    bool m_bByteColors;
    // Three components per colour, in 0..1 after ReadBlock.
    std::unique_ptr<float[]> m_pColors;
    std::unique_ptr<int[]> m_pColorIDs;
    int m_iNumColors;
};

class XJFMaterialBlock : public XJFBlock
{
  public:
    XJFMaterialBlock(XJFParser* pParser, int id);
    ~XJFMaterialBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return 1; }
    void ClearData() override { m_bRead = false; }

  private:
    void SetDefaults();

    float m_ambient[3];
    float m_diffuse[3];
    float m_specular[3];
    float m_emissive[3];
    float m_fShininess;
    float m_fAlpha;
};

class XJFDescriptionBlock : public XJFBlock
{
  public:
    XJFDescriptionBlock(XJFParser* pParser, int id);
    ~XJFDescriptionBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_sText.CountLines(); }
    void ClearData() override { m_bRead = false; }

  private:
    XJString m_sText;
};

#endif
