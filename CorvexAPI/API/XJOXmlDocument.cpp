/*
 * Extends TinyXML's document so that the XML declaration can be set on construction and the root
 * asked for by name.
 */
#include "XJOXmlDocument.h"

XJXmlDocument::XJXmlDocument(bool withDeclaration)
{
    if (withDeclaration)
        SetDeclaration("1.0", "UTF-8", "yes");
}

XJXmlDocument::~XJXmlDocument() {}

int XJXmlDocument::SetDeclaration(const XJString& version, const XJString& encoding,
                                  const XJString& standalone)
{
    TiXmlNode* first = FirstChild();
    // An existing declaration is overwritten in place, so a repeated call adds no second one.
    if (first && first->ToDeclaration())
    {
        *first->ToDeclaration() = TiXmlDeclaration(~version, ~encoding, ~standalone);
        return 1;
    }
    // The document takes ownership of the linked node.
    LinkEndChild(new TiXmlDeclaration(~version, ~encoding, ~standalone));
    return 1;
}

TiXmlElement* XJXmlDocument::GetRootElement(const XJString& name)
{
    TiXmlElement* root = FirstChildElement();
    if (!root || name.IsBlank())
        return root;
    return name == root->Value() ? root : nullptr;
}
