// The colour legends the user keeps, and the per-user file they live in
// ("~/.CorvexPeltaCustomLegends.xml"). The manager holds the first error
// until a caller takes it.
#ifndef NGCUSTOMLEGENDSMANAGER_H
#define NGCUSTOMLEGENDSMANAGER_H

#include "NGCustomLegend.h"

#include "XJOError.h"

class NGCustomLegendsManager : public XJErrorBase
{
  public:
    NGCustomLegendsManager();
    ~NGCustomLegendsManager() override;

    int GetNumLegends() const { return m_legends.GetNumItems(); }
    NGCustomLegend* GetLegend(int i) const { return m_legends[i]; }
    // Appends a copy; false only when it cannot be made.
    bool AddLegend(const NGCustomLegend& legend);
    void RemoveLegend(int i);
    void RemoveAllLegends();

    XJString GetFileName() const;
    // The file is replaced only once the new one is written whole.
    bool SaveToFile();
    // A missing file reads as no legends.
    bool ReadFromFile();

    // The user's home directory: HOME, else Qt's idea of it.
    static XJString GetHomeDirectory();
    // Writes text to a new file beside path and renames it over path only
    // when every byte went out; false leaves path as it was.
    static bool WriteFileReplacing(const XJString& path, const char* text, size_t size);

  private:
    NGCustomLegendPtrArray m_legends;
};

#endif
