// An XJFx archive: a ZIP archive that knows the XJFx layout. It keeps no
// parsed copy of the main document "XJF.xml": every query reads and parses
// the entry again and every change rewrites it whole, which is cheap for a
// document of a few elements per database and case.
#ifndef XJOXJFXACCESS_H
#define XJOXJFXACCESS_H

#include "XJOZipArchive.h"

#include <string>

class TiXmlElement;
class XJFxXmlDocument;
class XJPropertyGroupAPI;
class XJRGBImage;
class XJStringArray;
struct XJDateTime;
struct XJFxCaseInfo;
struct XJFxDatabaseInfo;
struct XJFxViewportConfiguration;

class XJFxAccess : public XJZipArchive
{
  public:
    XJFxAccess();
    ~XJFxAccess() override;

    // A file opened for writing is completed, then signed when asked.
    bool Close() override;

    // When set, Close signs a file that was opened for writing.
    void SetCreateDigitalSignature(bool create) { m_bCreateSignature = create; }
    // The text mixed into every signature after the contents; a file signed
    // under one text verifies only under the same text.
    void SetSignatureText(const XJString& text) { m_sSignatureText = text; }
    const XJString& GetSignatureText() const { return m_sSignatureText; }
    static XJString GetDefaultSignatureText();

    // The file exists, opens as a ZIP archive and holds "XJF.xml".
    static bool IsXJFxFile(const XJString& path);
    bool CanReadMainDocument();
    bool ReadMainDocument(XJFxXmlDocument* document);
    bool WriteMainDocument(XJFxXmlDocument* document);

    bool GetVendorName(XJString* name);
    bool GetVendorAppName(XJString* name);
    // -1 on failure; 0 for a text that is no number.
    int GetVendorID();
    bool SetVendorID(int id);
    bool GetExportDate(XJDateTime* dateTime);
    // Facts about the whole archive; each pointer may be null. Encrypted
    // tells whether any entry is encrypted, whatever password is set.
    bool GetFileDetails(bool* compressed, bool* isSigned, bool* encrypted, bool* binary);

    bool AddDatabase(XJFxXmlDocument* document, bool overwrite);
    bool AddCase(XJFxXmlDocument* document, bool overwrite);
    int GetNumDatabases();
    int GetNumCases();
    bool GetDatabase(int index, XJFxDatabaseInfo* info);
    // False without error when no database has the id.
    bool GetDatabaseByID(int id, XJFxDatabaseInfo* info);
    bool GetCase(int index, XJFxCaseInfo* info);
    // False with error 1257 when no case has the id.
    bool GetCaseByID(int id, XJFxCaseInfo* info);
    static void GetCaseNames(XJFxAccess* access, XJStringArray* names);

    // A properties document of the archive into the group, and back.
    bool ReadDataProperties(const XJString& entry, XJPropertyGroupAPI* group);
    bool WriteDataProperties(const XJString& entry, XJPropertyGroupAPI* group, bool overwrite);

    // The case's "Snapshot" image; false without error when it has none.
    bool GetCaseSnapshot(int caseID, XJRGBImage* image);

    // An entry written in chunks: it is added when it is closed.
    bool OpenNewFile(const XJString& entry);
    bool WriteNewFile(const XJString& data);
    bool CloseNewFile();

    // The text of FileInfo/DigitalSignature; empty when the file is not
    // signed.
    bool GetDigitalSignature(XJString* signature);
    // The signature of every entry in a database or case folder, in
    // directory order, as the archive holds them now.
    bool CreateDigitalSignature(XJString* signature);
    // The computed signature equals the stored one.
    bool VerifyDigitalSignature();
    bool StoreDigitalSignature(const XJString& signature);

    // VPCID 0 removes a stored configuration.
    bool SetViewportConfiguration(const XJFxViewportConfiguration& configuration);
    // False without error when the file has none.
    bool GetViewportConfiguration(XJFxViewportConfiguration* configuration);
    // A blank value removes the item. The name must be an XML name.
    bool SetCustomConfigurationItem(const XJString& name, const XJString& value);
    int GetCustomConfigurationItemNames(XJStringArray* names);
    XJString GetCustomConfigurationItem(const XJString& name);

  private:
    bool LoadMain(XJFxXmlDocument& document, const char* method, const char* text);
    TiXmlElement* FindFileInfo(XJFxXmlDocument& document, const char* method);
    bool AddListed(XJFxXmlDocument* document, bool overwrite, const char* method, bool isCase);
    TiXmlElement* FindListed(XJFxXmlDocument& document, const char* method, bool isCase,
                             bool chain);
    void FillInfo(const TiXmlElement* e, bool isCase, XJFxDatabaseInfo* database,
                  XJFxCaseInfo* caseInfo, bool withFullDatabase);

    // The entry being written in chunks: its name and what it holds so far.
    XJString m_newFileName;
    std::string m_newFileData;
    bool m_bNewFileOpen;
    bool m_bCreateSignature;
    XJString m_sSignatureText;
};

#endif
