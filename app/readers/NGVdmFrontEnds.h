// The reader front-ends: one small class per solver format read through the
// kit. Each recognises its files, describes itself with its record's texts
// (NGReaderTable.cpp), makes its kit library and hands the open file to
// NGVdmReader. A format whose kit library is not
// built in yet is registered all the same: its Init refuses with 1002.
#ifndef NGVDMFRONTENDS_H
#define NGVDMFRONTENDS_H

#include "NGVdmReader.h"

struct vdm_DataFun;

// How a front-end makes, fills and ends its kit library. A null begin means
// the library is not built in.
struct NGVdmKitLibrary
{
    void* (*begin)();
    void (*dataFun)(void* library, vdm_DataFun* df);
    void (*end)(void* library);
};

// A kit library's Begin, DataFun and End as the front-ends keep them, the
// library as an opaque pointer: these casts are the only place that knows
// its type.
template <class L>
NGVdmKitLibrary NGMakeVdmKitLibrary(L* (*begin)(), void (*dataFun)(L*, vdm_DataFun*),
                                    void (*end)(L*))
{
    NGVdmKitLibrary library;
    library.begin = reinterpret_cast<void* (*)()>(begin);
    library.dataFun = reinterpret_cast<void (*)(void*, vdm_DataFun*)>(dataFun);
    library.end = reinterpret_cast<void (*)(void*)>(end);
    return library;
}

// What every front-end shares: the reader-info texts, the kit library it
// owns and the Init that opens the first file through the access layer.
class NGVdmFrontEnd : public NGVdmReader
{
  public:
    struct Info
    {
        const char* name;
        const char* shortName;
        const char* description;
        const char* filter;
    };

    NGVdmFrontEnd(const char* sourceName, const Info& info, const NGVdmKitLibrary& library,
                  int kitType);
    // The texts and the kit type of the reader id's record (NGReaderRecord.h).
    NGVdmFrontEnd(const char* sourceName, int readerID, const NGVdmKitLibrary& library);
    ~NGVdmFrontEnd() override;

    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    bool GetReaderInfo(XJFEMReaderInfo* info) override;
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override;
    // Closes the file and ends the kit library with it.
    bool Close() override;
    // The recognition test of the format.
    virtual bool IsInterfaceFile(const XJString& fileName) = 0;

    int GetKitType() const { return m_iKitType; }
    bool HasKitLibrary() const { return m_pLibrary != nullptr; }

  protected:
    // Location "%file\nClass::operation\nline" with the front-end's own file.
    XJString Location(const char* operation, int line) const;
    // Reads through another kit library (tests give a kit native file).
    void UseKitLibrary(const NGVdmKitLibrary& library, int kitType)
    {
        m_library = library;
        m_iKitType = kitType;
    }
    // Steps 1 to 4 of every Init: table, library, fill, open.
    bool OpenKitLibrary(const XJString& fileName, const char* operation);
    void EndKitLibrary();

    const char* m_sourceName;
    Info m_info;
    NGVdmKitLibrary m_library;
    int m_iKitType;
    void* m_pLibrary;
};

#define NG_FRONT_END_CLASS(Class)                                                                  \
    class Class : public NGVdmFrontEnd                                                             \
    {                                                                                              \
      public:                                                                                      \
        Class();                                                                                   \
        XJFEMReader* CreateInstance() override;                                                    \
        bool IsInterfaceFile(const XJString& fileName) override;                                   \
    };

NG_FRONT_END_CLASS(NGNastranReader)
NG_FRONT_END_CLASS(NGCGNSReader)
NG_FRONT_END_CLASS(NGFemapReader)
NG_FRONT_END_CLASS(NGIDEASUNVReader)
NG_FRONT_END_CLASS(NGNASFilReader)
NG_FRONT_END_CLASS(NGABAInputFileReader)
NG_FRONT_END_CLASS(NGANSInputFileReader)
#undef NG_FRONT_END_CLASS

// Every name of the list must be a results file.
class NGABAFILReader : public NGVdmFrontEnd
{
  public:
    NGABAFILReader();
    XJFEMReader* CreateInstance() override;
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    bool IsInterfaceFile(const XJString& fileName) override;
};

class NGANSYSReader : public NGVdmFrontEnd
{
  public:
    NGANSYSReader();
    XJFEMReader* CreateInstance() override;
    bool IsInterfaceFile(const XJString& fileName) override;
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override;
    // The material number of each element is its property.
    bool GetElementPropertyInfo(XJFRList<XJFRElementPropertyInfo>& properties) override;
    bool GetElementProperties(XJFRElements* elements) override;
    // A split results file goes on in its numbered continuation files,
    // the opened name and two digits from 02 to 99, which the kit opens as
    // the records reach them.
    bool IsFamilyMemberName(const XJString& fileName) const override;

  private:
    XJString m_sFamilyBase; // the opened file, absolute
};

// DAISY files are recognised; the kit cannot read them, so Init fails with
// the kit's open error.
class NGPAMCHRASHReader : public NGVdmFrontEnd
{
  public:
    NGPAMCHRASHReader();
    XJFEMReader* CreateInstance() override;
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    bool IsInterfaceFile(const XJString& fileName) override;
    bool IgnoreStepNumber() override { return true; }
};

class NGFLUMeshFileReader : public NGVdmFrontEnd
{
  public:
    NGFLUMeshFileReader();
    // The multi-file switch decides the class of a new database's reader.
    XJFEMReader* CreateInstance() override;
    bool IsInterfaceFile(const XJString& fileName) override;
    static void SetMultiFileReading(bool on);
    static bool GetMultiFileReading();
};

// A NASTRAN print file (.f06): pages of printed output, which hold no model
// the bulk data reader could read although they echo its entries.
bool NGIsNastranPrintFile(const XJString& fileName);

// Reads the integer dataset "MID.E", one value per element; false when the
// file has none.
bool NGVdmReadMaterialNumbers(NGVdmAccessLayer& access, int numElements, XJIntArray& values);

#endif
