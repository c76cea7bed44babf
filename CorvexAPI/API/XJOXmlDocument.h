// The engine's XML document: a TinyXML document that starts with the
// program's declaration. Only the document operations the ZIP archive's XML
// entries need are here so far.
#ifndef XJOXMLDOCUMENT_H
#define XJOXMLDOCUMENT_H

#include "XJOString.h"

#include <tinyxml.h>

class XJXmlDocument : public TiXmlDocument
{
  public:
    // With the flag the document starts with version "1.0", encoding
    // "UTF-8", standalone "yes".
    explicit XJXmlDocument(bool withDeclaration = true);
    ~XJXmlDocument() override;

    int SetDeclaration(const XJString& version, const XJString& encoding,
                       const XJString& standalone);
    // The first child element; null when a name is given and differs.
    TiXmlElement* GetRootElement(const XJString& name);
};

#endif
