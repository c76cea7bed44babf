#include "XJOXJFxAccess.h"

#include "XJOClock.h"
#include "XJODigitalSignature.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOXJFxProperties.h"
#include "XJOXJFxXmlDocument.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/stat.h>
#include <vector>

namespace XJFxAccessImpl
{
const char* const kMainDocument = "XJF.xml";

TiXmlElement* FindOrAppend(TiXmlElement* parent, const XJString& name)
{
    TiXmlElement* e = XJXmlElement::FirstChildElement(parent, name);
    return e ? e : XJXmlElement::AddTextElement(parent, name, "");
}

XJString TextOf(const TiXmlElement* parent, const char* name)
{
    return XJXmlElement::GetText(XJXmlElement::FirstChildElement(parent, name));
}

// An XML name, so that the item's element reads back: a letter, "_" or
// ":" first, then letters, digits, ".", "-", "_" or ":"; bytes above 127
// pass as parts of UTF-8 letters. Names beginning "xml" in any case are
// reserved.
bool IsXmlName(const XJString& name)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(~name);
    if (!*p)
        return false;
    auto letter = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
               c >= 128;
    };
    if (!letter(*p))
        return false;
    for (++p; *p; ++p)
        if (!letter(*p) && !(*p >= '0' && *p <= '9') && *p != '.' && *p != '-')
            return false;
    return !name.StartsWithNoCase("xml");
}
} // namespace XJFxAccessImpl

XJFxAccess::XJFxAccess()
    : m_bNewFileOpen(false), m_bCreateSignature(false), m_sSignatureText(GetDefaultSignatureText())
{
    SetClassName("XJFxAccess");
}

XJFxAccess::~XJFxAccess()
{
    Close();
}

XJString XJFxAccess::GetDefaultSignatureText()
{
    return XJString("Corvex Pelta integrity text for XJFx contents 1");
}

bool XJFxAccess::Close()
{
    const char* method = "XJFxAccess::Close";
    if (IsClosed() || IsReadOnly() || !m_bCreateSignature)
        return XJZipArchive::Close();
    // The library drops the password with the archive; entries written
    // under it must be read back for the digest.
    // A new archive stays in its temporary until it is signed: an archive
    // without its signature never takes the name.
    const XJString password = GetPassword();
    if (!CloseForReopen())
        return false;
    if (!Reopen())
    {
        Discard();
        return PushError(XJ_ERROR_LOCATION(method), kErrFileRead,
                         "Could not reopen the archive to sign it");
    }
    if (!password.IsEmpty() && !SetPassword(password))
    {
        Discard();
        return false;
    }
    XJString signature;
    if (!CreateDigitalSignature(&signature) || !StoreDigitalSignature(signature))
    {
        // Nothing is written: a new archive leaves what stood at its name,
        // an updated one keeps its earlier signature text.
        Discard();
        return false;
    }
    return XJZipArchive::Close();
}

bool XJFxAccess::IsXJFxFile(const XJString& path)
{
    struct stat info;
    if (path.IsBlank() || stat(~path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    XJZipArchive archive;
    if (!archive.Open(path, 1))
        return false;
    XJStringArray names;
    archive.FindFiles("", true, &names);
    bool found = false;
    for (int i = names.GetNumItems() - 1; i >= 0 && !found; --i)
        found = names[i] == XJFxAccessImpl::kMainDocument;
    archive.Close();
    return found;
}

bool XJFxAccess::CanReadMainDocument()
{
    if (IsClosed())
        return false;
    XJFxXmlDocument document(false);
    return ReadMainDocument(&document);
}

bool XJFxAccess::ReadMainDocument(XJFxXmlDocument* document)
{
    return ReadXmlFile(XJFxAccessImpl::kMainDocument, document);
}

bool XJFxAccess::WriteMainDocument(XJFxXmlDocument* document)
{
    return WriteXmlFile(XJFxAccessImpl::kMainDocument, document, true);
}

bool XJFxAccess::LoadMain(XJFxXmlDocument& document, const char* method, const char* text)
{
    if (ReadMainDocument(&document))
        return true;
    PushError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure, "%s", text);
    return false;
}

TiXmlElement* XJFxAccess::FindFileInfo(XJFxXmlDocument& document, const char* method)
{
    TiXmlElement* root = document.GetRootElement("XJF");
    if (!root)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML, "<XJF> missing");
        return nullptr;
    }
    TiXmlElement* info = XJXmlElement::FirstChildElement(root, "FileInfo");
    if (!info)
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML, "<FileInfo> missing");
    return info;
}

bool XJFxAccess::GetVendorName(XJString* name)
{
    const char* method = "XJFxAccess::GetVendorName";
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* info = FindFileInfo(document, method);
    if (!info)
        return false;
    TiXmlElement* vendor = XJXmlElement::FirstChildElement(info, "VendorName");
    if (vendor && name)
        *name = XJXmlElement::GetText(vendor);
    return true;
}

bool XJFxAccess::GetVendorAppName(XJString* name)
{
    const char* method = "XJFxAccess::GetVendorAppName";
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* info = FindFileInfo(document, method);
    if (!info)
        return false;
    TiXmlElement* application = XJXmlElement::FirstChildElement(info, "ExportApplication");
    if (!application)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "<ExportApplication> missing");
    if (name)
        *name = XJXmlElement::GetText(application);
    return true;
}

int XJFxAccess::GetVendorID()
{
    const char* method = "XJFxAccess::GetVendorID";
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return -1;
    TiXmlElement* info = FindFileInfo(document, method);
    if (!info)
        return -1;
    TiXmlElement* vendor = XJXmlElement::FirstChildElement(info, "VendorID");
    if (!vendor)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML, "<VendorID> missing");
        return -1;
    }
    int id = 0;
    if (std::sscanf(~XJXmlElement::GetText(vendor), " %d ", &id) != 1)
        id = 0;
    return id;
}

bool XJFxAccess::SetVendorID(int id)
{
    const char* method = "XJFxAccess::SetVendorID";
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, "Main document missing"))
        return false;
    TiXmlElement* info = FindFileInfo(document, method);
    if (!info)
        return false;
    const XJString text = XJString::Format("%d", id);
    TiXmlElement* vendor = XJXmlElement::FirstChildElement(info, "VendorID");
    if (vendor)
        XJXmlElement::SetText(vendor, text);
    else
        XJXmlElement::AddTextElement(info, "VendorID", text);
    if (!WriteMainDocument(&document))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite, "Could not set vendor ID");
    return true;
}

bool XJFxAccess::GetExportDate(XJDateTime* dateTime)
{
    const char* method = "XJFxAccess::GetExportDate";
    if (!dateTime)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "Date and time destination is NULL");
    *dateTime = XJDateTime();
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* info = FindFileInfo(document, method);
    if (!info)
        return false;
    const XJString date = XJFxAccessImpl::TextOf(info, "ExportDate");
    const XJString time = XJFxAccessImpl::TextOf(info, "ExportTime");
    if (!date.IsBlank() && !time.IsBlank())
    {
        std::sscanf(~date, "%d-%d-%d", &dateTime->m_year, &dateTime->m_month, &dateTime->m_day);
        std::sscanf(~time, "%d:%d:%d", &dateTime->m_hour, &dateTime->m_minute,
                    &dateTime->m_second);
    }
    return true;
}

// ---------------------------------------------------------------------------

bool XJFxAccess::AddListed(XJFxXmlDocument* document, bool overwrite, const char* method,
                           bool isCase)
{
    if (!document)
        return SetError(XJ_ERROR_LOCATION(method), kErrNoData,
                        isCase ? "Pointer to case Xml document is NULL"
                               : "Pointer to database Xml document is NULL");
    XJFxXmlDocument main(false);
    if (!LoadMain(main, method, ""))
        return false;
    const char* rootName = isCase ? "Case" : "Database";
    TiXmlElement* root = document->GetRootElement(rootName);
    if (!root)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        isCase ? "<Case> not found in case Xml document."
                               : "<Database> not found in database Xml document.");
    const XJString folder = XJXmlElement::GetAttributeString(root, "Folder", "");
    const XJString entry = folder + GetPathSeparator() + (isCase ? "Case.xml" : "Database.xml");
    if (!WriteXmlFile(entry, document, overwrite))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite, "%s", "");
    TiXmlElement* list = isCase ? main.GetCasesElement() : main.GetDatabasesElement();
    if (!list)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        isCase ? "Could not find case root element in main document"
                               : "Database root not found in main document");
    TiXmlElement* listed = XJXmlElement::AddTextElement(list, root->Value(), "");
    if (!listed)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    const char* caseNames[] = {"ID", "Name", "DatabaseID", "Folder", "FullDatabase"};
    const char* databaseNames[] = {"ID", "Name", "Folder"};
    const char** names = isCase ? caseNames : databaseNames;
    const int count = isCase ? 5 : 3;
    for (int i = 0; i < count; ++i)
    {
        const char* text = root->Attribute(names[i]);
        if (!text)
            text = isCase && i == 4 ? "False" : "";
        XJXmlElement::SetAttributeString(listed, XJString(names[i]), XJString(text));
    }
    if (main.AllocationRefused())
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!WriteMainDocument(&main))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                         isCase ? "Could not overwrite main document with new case info"
                                : "Could not overwrite main document with new database info");
    return true;
}

bool XJFxAccess::AddDatabase(XJFxXmlDocument* document, bool overwrite)
{
    return AddListed(document, overwrite, "XJFxAccess::AddDatabase", false);
}

bool XJFxAccess::AddCase(XJFxXmlDocument* document, bool overwrite)
{
    return AddListed(document, overwrite, "XJFxAccess::AddCase", true);
}

TiXmlElement* XJFxAccess::FindListed(XJFxXmlDocument& document, const char* method, bool isCase,
                                     bool chain)
{
    TiXmlElement* list = isCase ? document.GetCasesElement() : document.GetDatabasesElement();
    if (list)
        return list;
    const char* text = isCase ? "Cases root not found in main document"
                              : "Databases root not found in main document";
    if (chain)
        PushError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML, "%s", text);
    else
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML, "%s", text);
    return nullptr;
}

void XJFxAccess::FillInfo(const TiXmlElement* e, bool isCase, XJFxDatabaseInfo* database,
                          XJFxCaseInfo* caseInfo, bool withFullDatabase)
{
    const int id = XJXmlElement::GetAttributeInt(e, "ID", -1);
    const char* folderText = e->Attribute("Folder");
    const char* nameText = e->Attribute("Name");
    const XJString folder(folderText ? folderText : "");
    const XJString name(nameText ? nameText : "");
    const XJString xmlFile = folder + GetPathSeparator() + (isCase ? "Case.xml" : "Database.xml");
    if (database)
    {
        database->ID = id;
        database->Name = name;
        database->Folder = folder;
        database->XmlFile = xmlFile;
    }
    if (caseInfo)
    {
        caseInfo->ID = id;
        caseInfo->Name = name;
        caseInfo->Folder = folder;
        caseInfo->XmlFile = xmlFile;
        caseInfo->DatabaseID = XJXmlElement::GetAttributeInt(e, "DatabaseID", -1);
        if (withFullDatabase)
        {
            const char* full = e->Attribute("FullDatabase");
            caseInfo->FullDatabase = XJString(full ? full : "False").ToLower() == "true";
        }
    }
}

int XJFxAccess::GetNumDatabases()
{
    const char* method = "XJFxAccess::GetNumDatabases";
    if (IsXJFxFile(GetFileName()) && !CanReadMainDocument())
        return 0;
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return -1;
    TiXmlElement* list = FindListed(document, method, false, false);
    if (!list)
        return -1;
    int n = 0;
    for (TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
        ++n;
    return n;
}

int XJFxAccess::GetNumCases()
{
    const char* method = "XJFxAccess::GetNumCases";
    if (IsXJFxFile(GetFileName()) && !CanReadMainDocument())
        return 0;
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return -1;
    TiXmlElement* list = FindListed(document, method, true, true);
    if (!list)
        return -1;
    int n = 0;
    for (TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
        ++n;
    return n;
}

bool XJFxAccess::GetDatabase(int index, XJFxDatabaseInfo* info)
{
    const char* method = "XJFxAccess::GetDatabase";
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* list = FindListed(document, method, false, false);
    if (!list)
        return false;
    TiXmlElement* e = XJXmlElement::GetChildElementAt(list, index);
    if (!e)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "No database at index %d in main document", index);
    FillInfo(e, false, info, nullptr, false);
    return true;
}

bool XJFxAccess::GetCase(int index, XJFxCaseInfo* info)
{
    const char* method = "XJFxAccess::GetCase";
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* list = FindListed(document, method, true, false);
    if (!list)
        return false;
    TiXmlElement* e = XJXmlElement::GetChildElementAt(list, index);
    if (!e)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "No case at index %d in main document", index);
    FillInfo(e, true, nullptr, info, true);
    return true;
}

bool XJFxAccess::GetDatabaseByID(int id, XJFxDatabaseInfo* info)
{
    const char* method = "XJFxAccess::GetDatabaseByID";
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* list = FindListed(document, method, false, false);
    for (TiXmlElement* e = list ? list->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement())
        if (XJXmlElement::GetAttributeInt(e, "ID", -1) == id)
        {
            FillInfo(e, false, info, nullptr, false);
            return true;
        }
    return false;
}

bool XJFxAccess::GetCaseByID(int id, XJFxCaseInfo* info)
{
    const char* method = "XJFxAccess::GetCaseByID";
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* list = FindListed(document, method, true, false);
    for (TiXmlElement* e = list ? list->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement())
        if (XJXmlElement::GetAttributeInt(e, "ID", -1) == id)
        {
            FillInfo(e, true, nullptr, info, false);
            return true;
        }
    // A caller that takes this error over must not see "No error.".
    if (list)
        SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData, "Cannot find case (case ID %d)",
                 id);
    return false;
}

void XJFxAccess::GetCaseNames(XJFxAccess* access, XJStringArray* names)
{
    if (!access || !names)
        return;
    const int n = access->GetNumCases();
    for (int i = 0; i < n; ++i)
    {
        XJFxCaseInfo info;
        names->Add(access->GetCase(i, &info) ? info.Name : XJString(""));
    }
}

// ---------------------------------------------------------------------------

bool XJFxAccess::SetViewportConfiguration(const XJFxViewportConfiguration& configuration)
{
    const char* method = "XJFxAccess::SetViewportConfiguration";
    if (configuration.VPCID < 0 || configuration.VPCID > 9)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Viewport configuration ID %d not in allowed range [%d %d]",
                        configuration.VPCID, 0, 9);
    for (int n = 0; n < 4; ++n)
    {
        const int assigned = configuration.AssignedCase[n];
        if (assigned < -1)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Invalid assigned case ID %d for viewport %d", assigned, n);
        if (configuration.SuperimposedCases[n].Find(assigned) >= 0)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Assigned case ID %d in list of superimposed cases for viewport %d, "
                            "not allowed.",
                            assigned, n);
    }
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* root = document.GetRootElement("XJF");
    if (!root)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML, "<XJF> missing");
    TiXmlElement* stored = XJXmlElement::FirstChildElement(root, "ViewportConfiguration");
    if (configuration.VPCID == 0)
    {
        if (stored)
            root->RemoveChild(stored);
    }
    else
    {
        // A stored configuration is replaced whole, so that old lists do
        // not linger behind the new ones.
        if (stored)
            root->RemoveChild(stored);
        stored = XJXmlElement::AddTextElement(root, "ViewportConfiguration", "");
        if (!stored)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJXmlElement::SetAttributeInt(stored, "VPCID", configuration.VPCID);
        for (int n = 0; n < 4; ++n)
        {
            TiXmlElement* assigned =
                XJXmlElement::AddTextElement(stored, XJString::Format("AssignedCase%d", n), "");
            TiXmlElement* list = XJXmlElement::AddTextElement(
                stored, XJString::Format("SuperimposedCases%d", n), "");
            if (!assigned || !list)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            XJXmlElement::SetAttributeInt(assigned, "CaseID", configuration.AssignedCase[n]);
            if (configuration.AssignedCase[n] < 0)
                continue;
            const XJIntArray& cases = configuration.SuperimposedCases[n];
            for (int k = 0; k < cases.GetNumItems(); ++k)
                XJXmlElement::AddTextElement(list, XJString::Format("Value%d", k),
                                             XJString::Format("%d", cases[k]));
        }
    }
    if (!WriteMainDocument(&document))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                         "Could not write main document with new viewport configuration");
    return true;
}

bool XJFxAccess::GetViewportConfiguration(XJFxViewportConfiguration* configuration)
{
    const char* method = "XJFxAccess::GetViewportConfiguration";
    if (!configuration)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* stored =
        XJXmlElement::FirstChildElement(document.GetRootElement("XJF"), "ViewportConfiguration");
    if (!stored)
        return false;
    bool found = false;
    const int id = XJXmlElement::GetAttributeInt(stored, "VPCID", 0, &found);
    if (!found)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "Could not find VPCID attribute");
    configuration->VPCID = id >= 1 && id <= 9 ? id : 1;
    for (int n = 0; n < 4; ++n)
    {
        TiXmlElement* assigned =
            XJXmlElement::FirstChildElement(stored, XJString::Format("AssignedCase%d", n));
        if (!assigned)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                            "Could not find XML elemenmt for assigned cases");
        const int caseID = XJXmlElement::GetAttributeInt(assigned, "CaseID", -1, &found);
        if (!found)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                            "Could not find XML attribute for assigned case ID");
        configuration->AssignedCase[n] = caseID < 0 ? -1 : caseID;
        TiXmlElement* list =
            XJXmlElement::FirstChildElement(stored, XJString::Format("SuperimposedCases%d", n));
        if (!list)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                            "Could not find XML element for superimposed cases");
        for (TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            int value = 0;
            if (std::sscanf(~XJXmlElement::GetText(e), "%d", &value) != 1)
                value = 0;
            configuration->SuperimposedCases[n].Add(value);
        }
    }
    return true;
}

bool XJFxAccess::SetCustomConfigurationItem(const XJString& name, const XJString& value)
{
    const char* method = "XJFxAccess::SetCustomConfigurationItem";
    // The name becomes an element name: anything XML does not take as one
    // would make the main document unreadable.
    if (!XJFxAccessImpl::IsXmlName(name))
        return SetError(XJ_ERROR_LOCATION(method), kErrNoData, "'%s' is not a valid item name",
                        ~name);
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* root = document.GetRootElement("XJF");
    if (!root)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML, "<XJF> missing");
    TiXmlElement* custom = XJFxAccessImpl::FindOrAppend(root, "CustomConfiguration");
    TiXmlElement* item = custom ? XJFxAccessImpl::FindOrAppend(custom, name) : nullptr;
    if (!item)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                        "Could create XML element for item '%s'", ~name);
    if (value.IsBlank())
        custom->RemoveChild(item);
    else
        XJXmlElement::SetText(item, value);
    if (!WriteMainDocument(&document))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                         "Could not write main document with new custom configuration item");
    return true;
}

int XJFxAccess::GetCustomConfigurationItemNames(XJStringArray* names)
{
    XJFxXmlDocument document(false);
    if (!names || !ReadMainDocument(&document))
        return 0;
    TiXmlElement* custom =
        XJXmlElement::FirstChildElement(document.GetRootElement("XJF"), "CustomConfiguration");
    if (!custom)
        return 0;
    names->Resize(0);
    for (TiXmlElement* e = custom->FirstChildElement(); e; e = e->NextSiblingElement())
        names->Add(e->Value());
    return names->GetNumItems();
}

XJString XJFxAccess::GetCustomConfigurationItem(const XJString& name)
{
    XJFxXmlDocument document(false);
    if (!ReadMainDocument(&document))
        return XJString("");
    TiXmlElement* custom =
        XJXmlElement::FirstChildElement(document.GetRootElement("XJF"), "CustomConfiguration");
    return XJXmlElement::GetText(XJXmlElement::FirstChildElement(custom, name));
}

// ---------------------------------------------------------------------------

bool XJFxAccess::ReadDataProperties(const XJString& entry, XJPropertyGroupAPI* group)
{
    const char* method = "XJFxAccess::ReadDataProperties";
    if (!group)
        return SetError(XJ_ERROR_LOCATION(method), kErrNoData,
                        "Destination property group is NULL");
    if (entry.IsBlank())
        return SetError(XJ_ERROR_LOCATION(method), kErrNoFilename, "%s", "");
    XJFxXmlDocument document(false);
    if (!ReadXmlFile(entry, &document))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileRead, "Unable to read properties Xml.");
    // The reader keeps its errors to itself.
    XJXJFxProperties properties;
    return properties.ParseXml(&document, group);
}

bool XJFxAccess::WriteDataProperties(const XJString& entry, XJPropertyGroupAPI* group,
                                     bool overwrite)
{
    const char* method = "XJFxAccess::WriteDataProperties";
    if (entry.IsBlank())
        return SetError(XJ_ERROR_LOCATION(method), kErrNoFilename, "%s", "");
    XJFxXmlDocument document(true);
    XJXJFxProperties properties;
    if (!group || !properties.CreateXml(&document, group))
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "Unable to create Xml for given properties");
    if (!WriteXmlFile(entry, &document, overwrite))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                         "Unable to write properties Xml to archive");
    return true;
}

// ---------------------------------------------------------------------------

bool XJFxAccess::GetCaseSnapshot(int caseID, XJRGBImage* image)
{
    const char* method = "XJFxAccess::GetCaseSnapshot";
    XJFxCaseInfo info;
    if (!GetCaseByID(caseID, &info))
        return PushError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML, "%s", "");
    XJFxXmlDocument document(false);
    if (!ReadXmlFile(info.XmlFile, &document))
        return PushError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                         "Cannot read Case.xml (case ID %d)", caseID);
    TiXmlElement* root = document.GetRootElement("Case");
    if (!root)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "Invalid Case.xml file (case ID %d)", caseID);
    const XJString snapshot =
        XJXmlElement::GetText(XJXmlElement::FirstChildElement(root, "Snapshot"));
    if (snapshot.IsBlank())
        return false;
    const XJString entry = info.Folder + GetPathSeparator() + snapshot;
    if (FindFile(entry) < 0)
        return PushError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                         "Cannot find snapshot (case ID %d)", caseID);
    if (!ReadImage(entry, image))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileRead,
                         "Error reading snapshot (case ID %d)", caseID);
    return true;
}

bool XJFxAccess::OpenNewFile(const XJString& entry)
{
    const char* method = "XJFxAccess::OpenNewFile";
    if (IsClosed() || IsReadOnly())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                        "Cannot write '%s', archive is not "
                        "open for writing.",
                        ~entry);
    if (entry.IsBlank())
        return SetError(XJ_ERROR_LOCATION(method), kErrNoFilename, "%s", "");
    m_newFileName = entry;
    m_newFileData.clear();
    m_bNewFileOpen = true;
    return true;
}

bool XJFxAccess::WriteNewFile(const XJString& data)
{
    if (!m_bNewFileOpen)
        return SetError(XJ_ERROR_LOCATION("XJFxAccess::WriteNewFile"), kErrFileWrite,
                        "No file started in the archive");
    m_newFileData.append(~data, static_cast<size_t>(data.GetLength()));
    return true;
}

bool XJFxAccess::CloseNewFile()
{
    const char* method = "XJFxAccess::CloseNewFile";
    if (!m_bNewFileOpen)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileWrite, "No file started in the archive");
    m_bNewFileOpen = false;
    std::string data;
    data.swap(m_newFileData);
    if (data.size() > 0x7fffffffu)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileWrite, "File '%s' too large",
                        ~m_newFileName);
    return WriteDataRaw(m_newFileName, data.data(), static_cast<int>(data.size()), false);
}

bool XJFxAccess::GetDigitalSignature(XJString* signature)
{
    const char* method = "XJFxAccess::GetDigitalSignature";
    if (!signature)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "Pointer to destination string is NULL");
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* element = XJXmlElement::FindElementByPath(document.GetRootElement("XJF"),
                                                            "FileInfo/DigitalSignature");
    *signature = element ? XJXmlElement::GetText(element) : XJString("");
    return true;
}

bool XJFxAccess::StoreDigitalSignature(const XJString& signature)
{
    const char* method = "XJFxAccess::StoreDigitalSignature";
    XJFxXmlDocument document(false);
    if (!LoadMain(document, method, ""))
        return false;
    TiXmlElement* element = XJXmlElement::FindElementByPath(document.GetRootElement("XJF"),
                                                            "FileInfo/DigitalSignature");
    if (!element)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidXML,
                        "<DigitalSignature> not found in main document.");
    if (!XJXmlElement::SetText(element, signature))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!WriteMainDocument(&document))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                         "Could not write main document with new digital signature.");
    return true;
}

namespace XJFxAccessInternal
{
// Feeds the covered entries' bytes to the digest as they arrive.
class DigestFeed : public XJZipOrderedSink
{
  public:
    explicit DigestFeed(XJODigitalSignature* digest) : m_pDigest(digest) {}
    void Bytes(int, const uint8_t* data, size_t length) override
    {
        // The digest takes int lengths; a kept entry may not fit one.
        const size_t kChunk = size_t(1) << 30;
        for (size_t done = 0; done < length; done += kChunk)
            m_pDigest->Update(data + done, static_cast<int>(std::min(kChunk, length - done)));
    }

  private:
    XJODigitalSignature* m_pDigest;
};
} // namespace XJFxAccessInternal

bool XJFxAccess::CreateDigitalSignature(XJString* signature)
{
    const char* method = "XJFxAccess::CreateDigitalSignature";
    if (!signature)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    if (IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen, "Archive is not open.");
    std::vector<int> covered;
    try
    {
        const int n = GetNumEntries();
        for (int i = 0; i < n; ++i)
        {
            XJString folder;
            if (!GetEntryFolder(i, folder))
                continue;
            const XJString upper = folder.ToUpper();
            if (upper.StartsWith("DATABASE") || upper.StartsWith("CASE"))
                covered.push_back(i);
        }
    }
    catch (const std::bad_alloc&)
    {
        return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    // An archive opened for reading inflates the entries on a few threads
    // while the digest follows them in order, and keeps the bytes for the
    // reads that follow (within the archive's budget).
    XJODigitalSignature digest(m_sSignatureText);
    XJFxAccessInternal::DigestFeed feed(&digest);
    bool outOfMemory = false;
    if (!ReadEntriesInOrder(covered.data(), static_cast<int>(covered.size()), &feed,
                            &outOfMemory))
    {
        if (outOfMemory)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // A library failure (a wrong or missing password among them) has
        // closed the archive; anything else left it as it was.
        if (IsClosed())
        {
            const XJError* e = GetErrorRecord();
            return SetErrorText(XJ_ERROR_LOCATION(method), kErrFileRead,
                                e ? e->GetText() : XJString(""));
        }
        return PushError(XJ_ERROR_LOCATION(method), kErrXJFxArchiveExtract, "%s", "");
    }
    *signature = digest.GetSignature();
    return true;
}

bool XJFxAccess::VerifyDigitalSignature()
{
    XJString computed;
    XJString stored;
    if (!CreateDigitalSignature(&computed) || !GetDigitalSignature(&stored))
        return false;
    return computed == stored;
}

bool XJFxAccess::GetFileDetails(bool* compressed, bool* isSigned, bool* encrypted, bool* binary)
{
    const char* method = "XJFxAccess::GetFileDetails";
    if (IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen, "Archive is not open.");
    bool anyCompressed = false;
    bool anyBinary = false;
    const int n = GetNumEntries();
    for (int i = 0; i < n && !(anyCompressed && anyBinary); ++i)
    {
        XJString name;
        if (!GetEntryName(i, name))
            continue;
        uint64_t packed = 0;
        uint64_t size = 0;
        if (!anyCompressed && GetEntrySizes(i, &packed, &size))
            anyCompressed = size == 0 ||
                            static_cast<float>(packed) / static_cast<float>(size) * 100.0f < 100.0f;
        const int slash = name.Find('/', -1, false);
        const XJString file = slash >= 0 ? name.Mid(slash + 1) : name;
        const int dot = file.Find('.', -1, false);
        if (dot >= 0 && file.Mid(dot).ToUpper() == ".DAT")
            anyBinary = true;
    }
    if (compressed)
        *compressed = anyCompressed;
    if (binary)
        *binary = anyBinary;
    // Whether the file holds encrypted entries, not whether a password has
    // been set on this object. Asked before the main document is read: a
    // read without the password closes the archive.
    if (encrypted)
        *encrypted = HasEncryptedEntries();
    if (isSigned)
    {
        XJString stored;
        *isSigned = GetDigitalSignature(&stored) && !stored.IsBlank();
    }
    return true;
}
