/*
 * Holds the user's colour legends in memory and moves them to and from one XML file in the home
 * directory. SaveToFile builds the whole document first and then hands its text to
 * WriteFileReplacing, so a failure while building never touches the file. ReadFromFile empties the
 * list and refills it, passing each level through NGCustomLegend::AddLevel, which checks and
 * orders it. Both report failure through SetError, with a location and a code, and both take the
 * path from GetFileName.
 */
#include "NGCustomLegendsManager.h"

#include "NGMainWindowStartup.h"

#include "XJOPath.h"
#include "XJOXmlDocument.h"

#include <QDir>

#include <cstdlib>
#include <new>

// The engine's file layer writes beside the target and renames; it keeps
// that helper out of its header, so it is named here.
namespace XJFileImpl
{
// Has to agree with the engine's definition in namespace, name and parameter types, or the program
// does not link.
bool WriteConverted(const XJString& path, const unsigned char* bytes, size_t size, bool toCRLF,
                    XJString& message);
}

namespace ng_custom_legends
{
const char kRoot[] = "CorvexPeltaCustomLegends";
const char kNameSpace[] = "http://www.corvexpelta.org/CustomLegends";
const char kSource[] = "NGCustomLegend.cpp";

// The line number is a parameter because __LINE__ must be expanded at the failing statement; used
// in here it would name this helper every time.
XJString Location(const char* method, int line)
{
    return XJMakeErrorLocation(kSource, method, line);
}
} // namespace ng_custom_legends

namespace ncl = ng_custom_legends;

NGCustomLegendsManager::NGCustomLegendsManager() : XJErrorBase(false) {}

NGCustomLegendsManager::~NGCustomLegendsManager() = default;

bool NGCustomLegendsManager::AddLegend(const NGCustomLegend& legend)
{
    auto* copy = new (std::nothrow) NGCustomLegend;
    if (!copy)
        return false;
    // The list gets a legend of its own, so later changes to the caller's legend do not reach it.
    copy->CopyFrom(legend);
    if (m_legends.Add(copy) < 0)
    {
        // A negative index means the list did not take the copy, so it is still owned here.
        delete copy;
        return false;
    }
    return true;
}

void NGCustomLegendsManager::RemoveLegend(int i)
{
    m_legends.RemoveAt(i);
}

void NGCustomLegendsManager::RemoveAllLegends()
{
    m_legends.RemoveFrom(0);
}

XJString NGCustomLegendsManager::GetHomeDirectory()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; taken as it is, it would make GetFileName yield a path
    // directly under the root directory.
    if (home && *home)
        return XJString(home);
    return XJString(QDir::homePath().toLocal8Bit().constData());
}

bool NGCustomLegendsManager::WriteFileReplacing(const XJString& path, const char* text, size_t size)
{
    // The engine's message is dropped; SaveToFile reports the failure in its own words, with the
    // path.
    XJString message("");
    return XJFileImpl::WriteConverted(path, reinterpret_cast<const unsigned char*>(text), size,
                                      false, message);
}

XJString NGCustomLegendsManager::GetFileName() const
{
    return XJString::Format("%s/.%s", ~GetHomeDirectory(), "CorvexPeltaCustomLegends.xml");
}

bool NGCustomLegendsManager::SaveToFile()
{
    const char* method = "NGCustomLegendsManager::SaveToFile()";
    const XJString path = GetFileName();
    XJXmlDocument document(true);
    TiXmlElement* root = XJXmlElement::AddChildElement(&document, XJString(ncl::kRoot), -1,
                                                       XJString(ncl::kNameSpace));
    // A missing root also ends up as a null version element, so the one test below covers both.
    TiXmlElement* version =
        root ? XJXmlElement::AddChildElement(root, XJString("CorvexPelta"), -1, XJString(""))
             : nullptr;
    if (!version)
        return SetError(ncl::Location(method, __LINE__), 1002);
    XJString versionText;
    int build = 0;
    // Only the version text and build number are wanted; null is passed for the other two.
    // ReadFromFile does not look at this element, so it does not decide whether a file can be
    // read.
    NGGetVersion(nullptr, nullptr, &versionText, &build);
    XJXmlElement::SetAttributeString(version, XJString("Version"), versionText);
    XJXmlElement::SetAttributeInt(version, XJString("Build"), build);
    XJXmlElement::SetAttributeString(version, XJString("Platform"), NGGetPlatformName());

    for (int i = 0; i < m_legends.GetNumItems(); ++i)
    {
        const NGCustomLegend* legend = m_legends[i];
        TiXmlElement* e = XJXmlElement::AddChildElement(root, XJString("Legend"), -1, XJString(""));
        if (!e)
            return SetError(ncl::Location(method, __LINE__), 1002);
        const XJFloatRange range = legend->GetRange();
        XJXmlElement::SetAttributeString(e, XJString("Name"), legend->GetName());
        XJXmlElement::SetAttributeFloat(e, XJString("Min"), range.min);
        XJXmlElement::SetAttributeFloat(e, XJString("Max"), range.max);
        // Written from the lowest level up, so that on reading each one is simply appended after
        // the last.
        for (int j = 0; j < legend->GetNumLevels(); ++j)
        {
            const NGCustomLegendLevel* level = legend->GetLevel(j);
            TiXmlElement* l = XJXmlElement::AddChildElement(e, XJString("Level"), -1, XJString(""));
            if (!l)
                return SetError(ncl::Location(method, __LINE__), 1002);
            XJXmlElement::SetAttributeFloat(l, XJString("Min"), level->GetFrom());
            XJXmlElement::SetAttributeFloat(l, XJString("Max"), level->GetTo());
            XJXmlElement::SetAttributeInt(l, XJString("R"), level->GetRed());
            XJXmlElement::SetAttributeInt(l, XJString("G"), level->GetGreen());
            XJXmlElement::SetAttributeInt(l, XJString("B"), level->GetBlue());
        }
    }
    // Printed to memory first: the old file is replaced only when the complete text is at hand.
    TiXmlPrinter printer;
    if (!document.PrintTo(printer))
        return SetError(ncl::Location(method, __LINE__), 1002);
    if (!WriteFileReplacing(path, printer.CStr(), printer.Size()))
        return SetError(ncl::Location(method, __LINE__), 1106, "Error writing to file %s", ~path);
    return true;
}

bool NGCustomLegendsManager::ReadFromFile()
{
    const char* method = "NGCustomLegendsManager::ReadFromFile()";
    // Done before the file is looked at, so the old list is gone whatever the outcome. Legends
    // read before a later failure stay in the list.
    RemoveAllLegends();
    const XJString path = GetFileName();
    if (!XJFileAccess(path, 3))
        return true;
    XJXmlDocument document(false);
    if (!document.LoadFile(path))
        return SetError(ncl::Location(method, __LINE__), 1105, "Error opening file %s", ~path);
    TiXmlElement* root = document.GetRootElement(XJString(ncl::kRoot));
    if (!root)
        return SetError(ncl::Location(method, __LINE__), 1007, "Missing root node in file %s",
                        ~path);
    for (TiXmlElement* e = XJXmlElement::FirstChildElement(root, XJString("Legend")); e;
         e = XJXmlElement::NextSiblingElement(e, XJString("Legend")))
    {
        auto* legend = new (std::nothrow) NGCustomLegend;
        if (!legend)
            return SetError(ncl::Location(method, __LINE__), 1002);
        legend->SetName(XJXmlElement::GetAttributeString(e, XJString("Name"), XJString("")));
        // A legend's range is stored by itself and is not derived from its levels, so it is read
        // from the Legend element.
        legend->SetRange(XJFloatRange(XJXmlElement::GetAttributeFloat(e, XJString("Min"), 0.0f),
                                      XJXmlElement::GetAttributeFloat(e, XJString("Max"), 1.0f)));
        for (TiXmlElement* l = XJXmlElement::FirstChildElement(e, XJString("Level")); l;
             l = XJXmlElement::NextSiblingElement(l, XJString("Level")))
        {
            // A missing bound falls back to 0 or 1. A level with Min 5 and no Max therefore
            // becomes 5 to 1, which AddLevel refuses, and the whole read fails. Levels that
            // overlap are not an error: 0-10 followed by 5-20 is stored as 0-5 and 5-20.
            const XJFloatRange range(XJXmlElement::GetAttributeFloat(l, XJString("Min"), 0.0f),
                                     XJXmlElement::GetAttributeFloat(l, XJString("Max"), 1.0f));
            const int r = XJXmlElement::GetAttributeInt(l, XJString("R"), 128);
            const int g = XJXmlElement::GetAttributeInt(l, XJString("G"), 128);
            const int b = XJXmlElement::GetAttributeInt(l, XJString("B"), 128);
            // Only the low byte of each channel is kept: 300 becomes 44 and -1 becomes 255.
            if (!legend->AddLevel(range, static_cast<unsigned char>(r & 0xff),
                                  static_cast<unsigned char>(g & 0xff),
                                  static_cast<unsigned char>(b & 0xff)))
            {
                // A bad level is bad data in the file, not a want of memory.
                const XJString name = legend->GetName();
                // The name was copied out just above because the message is put together after the
                // legend is gone.
                delete legend;
                return SetError(ncl::Location(method, __LINE__), 1007,
                                "Invalid level in legend \"%s\" in file %s", ~name, ~path);
            }
        }
        if (m_legends.Add(legend) < 0)
        {
            delete legend;
            return SetError(ncl::Location(method, __LINE__), 1002);
        }
    }
    return true;
}
