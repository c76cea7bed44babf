// The ZIP kit as the project file code calls it: CZipArchive and
// CZipMemFile are thin shapes over the engine's own archive layer
// (XJZipArchive, XJZipMemFile over libzip), so one piece of code handles
// every archive of the program.
#ifndef NGZIPKIT_H
#define NGZIPKIT_H

#include "XJOZipArchive.h"

class CZipMemFile : public XJZipMemFile
{
};

class CZipArchive : public XJZipArchive
{
  public:
    // Adds the memory file's bytes as a new entry with the compression
    // given; false when the archive refuses it (the error is on the
    // archive).
    bool AddNewFile(CZipMemFile& file, const XJString& name, int level, int smartness,
                    int bufferSize)
    {
        SetCompression(level, smartness, bufferSize);
        return WriteMemFile(&file, name);
    }
    // Appends the entry's bytes to the memory file.
    bool ExtractFile(int index, CZipMemFile& file)
    {
        return XJZipArchive::ExtractFile(index, &file);
    }
};

#endif
