// The HTML reference of the API properties: an index of the property
// classes, then per class its description, the meaning of its target ids
// and a table of its properties. Texts go out as they are stored: the
// descriptions carry their own HTML.
#include "XJOAPIProperties.h"

#include "XJOClock.h"
#include "XJOFile.h"
#include "XJOOutputFile.h"

namespace xjo_api_properties_doc
{
// Both writers below use this for a blank file name, so a direct call and a call through the
// temporary file fall back to the same place.
const char kDefaultDocumentationFile[] = "c:\\CorvexAPIProperties.html";
} // namespace xjo_api_properties_doc

int XJAPIProperties::WriteDocumentationFile(const XJString& fileName, XJString* error) const
{
    // The page takes the name only once it was written whole, what still
    // was buffered included; a refused or failed one leaves what stood there.
    const XJString name =
        fileName.IsBlank() ? XJString(xjo_api_properties_doc::kDefaultDocumentationFile) : fileName;
    // The lambda gets a temporary name and writes the page there; the bool it returns tells
    // XJWriteOutputNamed whether the page may take the final name. The outcome is then turned into
    // the 1 or 0 that callers expect.
    return XJWriteOutputNamed(
               name,
               [&](const XJString& temporary)
               {
                   XJASCIIFile file(XJString(""), XJ_FILE_READ | XJ_FILE_WRITE);
                   const int result = WriteHTMLDocumentation(file, temporary);
                   // Close stands first in the condition so that it runs even when the page
                   // failed, and a failure while closing counts as a failed page too.
                   return file.Close() && result != 0;
               },
               error)
               ? 1
               : 0;
}

int XJAPIProperties::WriteHTMLDocumentation(XJASCIIFile& file, const XJString& fileName) const
{
    // WriteDocumentationFile has settled the name already, but this method is public and can be
    // called directly with a blank one.
    const XJString name =
        fileName.IsBlank() ? XJString(xjo_api_properties_doc::kDefaultDocumentationFile) : fileName;
    // A file that cannot be opened ends the call before a line is written.
    if (!file.Open(name, XJ_FILE_WRITE | XJ_FILE_TEXT))
        return 0;

    file.WriteLine("<HTML>");
    file.WriteLine("<HEAD>");
    file.WriteLine("<TITLE>Corvex API Property Documentation</TITLE>");
    WriteStyleSheet(file);
    file.WriteLine("</HEAD>");
    file.WriteLine("<BODY>\n");
    file.WriteLine("<div class=\"contents\">");
    file.WriteLine("<h1>Corvex API Property Documentation</h1>");
    file.WriteFormLine("  <p>%s</p>",
                       "This file contains a detailed description of each property class and its "
                       "properties. This documentation is a part of the XJF Express API "
                       "documentation, and describes the properties to use in the "
                       "XJFAPropertiesBlockSimple class.");
    WriteClassIndex(file);
    file.WriteLine("  <hr>");
    file.WriteLine("</div>");

    const int numRecords = GetNumProperties();
    XJAPIPropertyRecord* const* records = GetRecords();
    // Runs through the records once per class, so the rows of a class keep table order even where
    // records of different classes are mixed in the table. A record whose key names no known class
    // gets no row.
    for (int c = 0; c < GetNumClasses(); ++c)
    {
        // The dereference relies on c staying below GetNumClasses, as GetClass gives null out of
        // range.
        const XJAPIPropertyClass& propertyClass = *GetClass(c);
        WriteClassHeader(file, propertyClass);
        file.WriteLine("  <br><b>Properties:</b><br>");
        file.WriteLine("  <table>");
        file.WriteLine("    <tr>");
        file.WriteLine("      <td class=\"indexkey\"><b>Constant</b></td>");
        file.WriteLine("      <td class=\"indexkey\"><b>Type</b></td>");
        file.WriteLine("      <td class=\"indexkey\"><b>Default value</b></td>");
        file.WriteLine("      <td class=\"indexkey\"><b>Description</b></td>");
        file.WriteLine("    </tr>");
        for (int i = 0; i < numRecords; ++i)
        {
            const XJAPIPropertyClass* owner = FindClassOfProperty(records[i]);
            if (owner && owner->m_iClassId == propertyClass.m_iClassId)
                WritePropertyRow(file, *records[i]);
        }
        file.WriteLine("  </table>");
    }

    XJDateTime now;
    now.SetNow(true);
    file.WriteFormLine("<hr><p>File updated: %d-%02d-%02d %02d:%02d:%02d<br>", now.m_year,
                       now.m_month, now.m_day, now.m_hour, now.m_minute, now.m_second);
    file.WriteFormLine("Copyright (c) %d Brannic. All rights reserved.</p>", now.m_year);
    file.WriteLine("</BODY>");
    file.WriteLine("</HTML>");

    // Line writes go on after a failure, so the file's error tells whether
    // any of them was lost; the flush catches what the buffer still holds.
    file.Flush();
    return file.HasError() ? 0 : 1;
}

// The class names indexkey, indexvalue and el are the ones the index and row writers put in their
// tags; renaming one means changing both places.
void XJAPIProperties::WriteStyleSheet(XJASCIIFile& file)
{
    static const char* const kLines[] = {
        "  <style type=\"text/css\">",
        "    body, table, div, p, dl {",
        "      color : black;",
        "      font-family: Lucida Grande, Verdana, Geneva, Arial, sans-serif;",
        "      font-size: 12px;",
        "    }",
        "    td.indexkey {",
        "      background-color: #e8eef2;",
        "      font-weight: bold;",
        "      border: 1px solid #CCCCCC;",
        "      margin: 2px 0px 2px 0;",
        "      padding: 2px 10px;",
        "    }",
        "    td.indexvalue {",
        "      background-color: #e8eef2;",
        "      border: 1px solid #CCCCCC;",
        "      padding: 2px 10px;",
        "      margin: 2px 0px;",
        "    }",
        "    a::link {",
        "      color: #153788;",
        "      font-weight: normal;",
        "      text-decoration: none;",
        "    }",
        "    a.el {",
        "      color: #153788;",
        "      text-decoration: none;",
        "      font-weight: bold;",
        "    }",
        "    a.elRef {",
        "    }",
        "  </style>",
        "  <br>",
    };
    for (const char* line : kLines)
        file.WriteLine(line);
}

// Lists the classes in the order of the sections that follow. A link points to # plus the constant
// name, which is the anchor WriteClassHeader sets, so the two must use the same text.
int XJAPIProperties::WriteClassIndex(XJASCIIFile& file)
{
    file.WriteLine("  <table>");
    file.WriteLine("    <tr>");
    file.WriteLine("      <td class=\"indexkey\"><b>Class constant</b></td>");
    file.WriteLine("      <td class=\"indexvalue\"><b>Description</b></td>");
    file.WriteLine("    </tr>");
    for (int c = 0; c < GetNumClasses(); ++c)
    {
        const XJAPIPropertyClass& propertyClass = *GetClass(c);
        file.WriteLine("    <tr>");
        file.WriteFormLine("      <td class=\"indexkey\"><a class=\"el\" href=\"#%s\">%s</a></td>",
                           propertyClass.m_szName, propertyClass.m_szName);
        file.WriteFormLine("      <td class=\"indexvalue\">%s</td>", propertyClass.m_szDescription);
        file.WriteLine("    </tr>");
    }
    file.WriteLine("  </table>");
    return 1;
}

// Starts the section of one class; the anchor name is the target of the link in the class index.
// The table of properties is not opened here but by the caller.
int XJAPIProperties::WriteClassHeader(XJASCIIFile& file, const XJAPIPropertyClass& propertyClass)
{
    file.WriteLine("  <br>");
    file.WriteFormLine("  <h1><a name=\"%s\">Class: %s</a></h1>", propertyClass.m_szName,
                       propertyClass.m_szName);
    file.WriteLine("    <br>");
    // The text goes in as an argument of %s, not as the format, so a percent sign in a description
    // prints as it is.
    file.WriteFormLine("    %s", propertyClass.m_szDescription);
    file.WriteLine("    <br>");
    file.WriteLine("    <br>");
    file.WriteLine("    <b>Context:</b>");
    file.WriteLine("    <br>");
    file.WriteFormLine("    %s", propertyClass.m_szContext);
    file.WriteLine("    <br>");
    return 1;
}

// Writes the four cells in the order of the header row in WriteHTMLDocumentation: constant, type,
// default, description. Adding a column means changing both.
int XJAPIProperties::WritePropertyRow(XJASCIIFile& file, const XJAPIPropertyRecord& record)
{
    file.WriteLine("  <tr>");
    file.WriteFormLine("    <td class=\"indexvalue\"><code>%s</code></td>", ~record.m_key);
    // The ~ operator hands %s a character pointer into the string. The type name is a temporary,
    // which lives until the end of this statement, long enough for the call.
    file.WriteFormLine("    <td class=\"indexvalue\"><code>%s</code></td>",
                       ~XJAPIPropertyTypeName(record.m_iType));
    file.WriteFormLine("    <td class=\"indexvalue\"><code>%s</code></td>", ~record.m_defaultText);
    file.WriteFormLine("    <td class=\"indexvalue\">%s</td>", ~record.m_description);
    file.WriteLine("  </tr>");
    return 1;
}
