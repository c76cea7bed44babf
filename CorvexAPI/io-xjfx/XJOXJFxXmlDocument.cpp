/*
 * Builds the element skeleton of an XJFx main document and later finds its two list elements
 * again. CreateMainDocument hangs everything under one root, and the getters walk down from that
 * root by element name, so the names must stay the same in both places.
 */
#include "XJOXJFxXmlDocument.h"

#include "XJOClock.h"

const char* const XJ_XJFX_NAMESPACE = "urn:corvex-pelta:xjfx";

XJFxXmlDocument::XJFxXmlDocument(bool withDeclaration) : XJXmlDocument(withDeclaration) {}

XJFxXmlDocument::~XJFxXmlDocument() {}

bool XJFxXmlDocument::CreateMainDocument(const XJString& application, const XJString& vendorName,
                                         int vendorID, const XJDateTime* dateTime)
{
    // Declared outside the branch because dateTime may point at it until the texts are formatted.
    XJDateTime now;
    if (!dateTime)
    {
        now.SetNow(true);
        dateTime = &now;
    }
    TiXmlElement* root = XJXmlElement::AddChildElement(this, "XJF", -1, XJ_XJFX_NAMESPACE);
    if (!root)
        return false;
    TiXmlElement* info = XJXmlElement::AddTextElement(root, "FileInfo", "");
    if (!info)
        return false;
    // Fixed widths with leading zeros: 5 March 2024, 7:04:09 becomes 2024-03-05 and 07:04:09.
    const XJString texts[6][2] = {
        {"ExportDate", XJString::Format("%.4d-%.2d-%.2d", dateTime->m_year, dateTime->m_month,
                                        dateTime->m_day)},
        {"ExportTime", XJString::Format("%.2d:%.2d:%.2d", dateTime->m_hour, dateTime->m_minute,
                                        dateTime->m_second)},
        {"ExportApplication", application},
        {"VendorName", vendorName},
        {"VendorID", XJString::Format("%d", vendorID)},
        {"DigitalSignature", ""}};
    // The first failure ends the work; elements added before it stay in the document.
    for (const auto& text : texts)
        if (!XJXmlElement::AddTextElement(info, text[0], text[1]))
            return false;
    return XJXmlElement::AddTextElement(root, "Cases", "") &&
           XJXmlElement::AddTextElement(root, "Databases", "");
}

TiXmlElement* XJFxXmlDocument::GetDatabasesElement()
{
    return XJXmlElement::FirstChildElement(GetRootElement("XJF"), "Databases");
}

TiXmlElement* XJFxXmlDocument::GetCasesElement()
{
    return XJXmlElement::FirstChildElement(GetRootElement("XJF"), "Cases");
}
