// The documents of an XJFx archive: the XML document class they are built
// with, the skeleton of a new main document "XJF.xml", and the records in
// which the main document's databases, cases and viewport layout are
// handed out.
#ifndef XJOXJFXXMLDOCUMENT_H
#define XJOXJFXXMLDOCUMENT_H

#include "XJOArray.h"
#include "XJOString.h"
#include "XJOXmlDocument.h"

struct XJDateTime;

// The namespace every XJFx document's root carries in its xmlns attribute.
extern const char* const XJ_XJFX_NAMESPACE;

class XJFxXmlDocument : public XJXmlDocument
{
  public:
    // Documents that are created start with the declaration; documents
    // that are read into start empty.
    explicit XJFxXmlDocument(bool withDeclaration);
    ~XJFxXmlDocument() override;

    // The skeleton: root "XJF" with "FileInfo" (date, time, application,
    // vendor name and id, an empty signature), "Cases" and "Databases".
    // dateTime null: now, local time. True when every element was made.
    bool CreateMainDocument(const XJString& application, const XJString& vendorName, int vendorID,
                            const XJDateTime* dateTime);
    // Children of the root "XJF"; null when either is missing.
    TiXmlElement* GetDatabasesElement();
    TiXmlElement* GetCasesElement();
};

struct XJFxDatabaseInfo
{
    int ID = -1;
    XJString Name;
    XJString XmlFile;
    XJString Folder;
};

struct XJFxCaseInfo
{
    int ID = -1;
    XJString Name;
    XJString XmlFile;
    XJString Folder;
    int DatabaseID = -1;
    bool FullDatabase = false;
};

struct XJFxViewportConfiguration
{
    // 0..9; 0 = none stored.
    int VPCID = 0;
    // Per viewport 0..3: the case shown (-1 none) and the cases on top.
    int AssignedCase[4] = {-1, -1, -1, -1};
    XJIntArray SuperimposedCases[4];
};

#endif
