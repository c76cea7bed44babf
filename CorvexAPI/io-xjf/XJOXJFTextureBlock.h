// Blocks whose payload the format carries without looking into it: the
// "*TEXTURES" image, the "*USER" block that is only stepped over and the
// "*INTERNALSTRING" text.
#ifndef XJOXJFTEXTUREBLOCK_H
#define XJOXJFTEXTUREBLOCK_H

#include "XJOXJFBlocks.h"

#include <memory>

class XJFTextureBlock : public XJFBlock
{
  public:
    XJFTextureBlock(XJFParser* pParser, int id);
    ~XJFTextureBlock() override;

    XJString GetInfoText() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override;
    void ClearData() override;

    // Takes the buffer (allocated with new[], width x height x 3 bytes);
    // set name, size and category first.
    void SetData(unsigned char* pPixels) { m_pPixels.reset(pPixels); }
    void SetName(const XJString& name) { m_sName = name; }
    void SetWidth(int width) { m_iWidth = width; }
    void SetHeight(int height) { m_iHeight = height; }
    void SetCategory(int category) { m_iCategory = category; }

    const XJString& GetName() const { return m_sName; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    int GetCategory() const { return m_iCategory; }
    const unsigned char* GetPixels() const { return m_pPixels.get(); }

  private:
    XJString m_sName;
    int m_iWidth;
    int m_iHeight;
    int m_iCategory;
    std::unique_ptr<unsigned char[]> m_pPixels;
};

class XJFUserBlock : public XJFBlock
{
  public:
    XJFUserBlock(XJFParser* pParser, int id);
    ~XJFUserBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override { return true; }
    int GetNumItems() override { return 0; }
    void ClearData() override {}
};

class XJFInternalStringBlock : public XJFBlock
{
  public:
    XJFInternalStringBlock(XJFParser* pParser, int id);
    ~XJFInternalStringBlock() override;

    XJString GetInfoText() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_sText.GetLength(); }
    void ClearData() override {}

    void SetText(const XJString& text) { m_sText = text; }
    XJString GetText() const { return m_sText; }

  private:
    XJString m_sText;
};

#endif
