// The engine's XML layer over TinyXML: a document that starts with the
// program's declaration and loads and saves by file name, and element
// operations that read and write the engine's value types as attributes,
// text children, arrays, 4x4 matrices and property groups. White space in
// texts is kept as written: names and values in project files may hold runs
// of blanks that must come back unchanged.
#ifndef XJOXMLDOCUMENT_H
#define XJOXMLDOCUMENT_H

#include "XJOString.h"

#include <cstdint>
#include <new>
#include <stdexcept>

#include <tinyxml.h>

class XJFloatArray;
class XJIntArray;
class XJMatrix4;
class XJPropertyGroup;
class XJStringArray;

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

    bool LoadFile(const XJString& fileName);
    bool SaveFile(const XJString& fileName);
    // The text's nodes after the ones held; false for a parse error or a
    // refused allocation.
    bool ParseText(const char* text);
    // The whole document into the printer; false for an incomplete document
    // or when an allocation was refused on the way.
    bool PrintTo(TiXmlPrinter& printer) const;

    // True once an allocation was refused while this document was built or
    // parsed: what it holds is then incomplete, and it is not saved.
    bool AllocationRefused() const { return m_bAllocationRefused; }

    // TinyXML and the standard containers allocate with the throwing new,
    // while the engine answers error codes. Every entry point of this layer
    // that may allocate runs its work here: a refused allocation is
    // reported as the allocation error (1002), marks the document the node
    // (may be null) is in, which then also reports a TinyXML error, and
    // failed comes back. Nodes TinyXML itself was filling at that moment
    // are lost: the library is not exception safe.
    template <class R, class Work>
    static R Guard(const TiXmlNode* node, const char* function, R failed, Work&& work) noexcept
    {
        try
        {
            return work();
        }
        catch (const std::bad_alloc&)
        {
            NoteRefused(node, function);
        }
        catch (const std::length_error&)
        {
            // A string longer than the library can hold: refused as well.
            NoteRefused(node, function);
        }
        return failed;
    }

  private:
    static void NoteRefused(const TiXmlNode* node, const char* function) noexcept;

    bool m_bAllocationRefused = false;
};

// Every operation but the constructor takes the element or node it works on
// first, so that elements TinyXML made itself (when parsing) serve as well.
// Getters give the default for a missing or blank attribute; the found flag
// (may be null) tells whether the attribute was there and read.
class XJXmlElement : public TiXmlElement
{
  public:
    explicit XJXmlElement(const XJString& name);
    ~XJXmlElement() override;

    static void SetAttributeBool(TiXmlElement* e, const XJString& name, bool value);
    static void SetAttributeInt(TiXmlElement* e, const XJString& name, int value);
    static void SetID(TiXmlElement* e, int id);
    static void SetAttributeInt64(TiXmlElement* e, const XJString& name, int64_t value);
    // "Undefined" above 2.99e38, else six decimals.
    static void SetAttributeFloat(TiXmlElement* e, const XJString& name, float value);
    // "Undefined" above 1e308, else six decimals.
    static void SetAttributeDouble(TiXmlElement* e, const XJString& name, double value);
    static void SetAttributeColor(TiXmlElement* e, const XJString& name, unsigned char red,
                                  unsigned char green, unsigned char blue);
    static void SetAttributeString(TiXmlElement* e, const XJString& name, const XJString& value);

    static bool GetAttributeBool(const TiXmlElement* e, const XJString& name, bool defaultValue,
                                 bool* found = nullptr);
    static int GetAttributeInt(const TiXmlElement* e, const XJString& name, int defaultValue,
                               bool* found = nullptr);
    // -1 when there is none.
    static int GetID(const TiXmlElement* e);
    static int64_t GetAttributeInt64(const TiXmlElement* e, const XJString& name,
                                     int64_t defaultValue, bool* found = nullptr);
    static float GetAttributeFloat(const TiXmlElement* e, const XJString& name,
                                   float defaultValue, bool* found = nullptr);
    static double GetAttributeDouble(const TiXmlElement* e, const XJString& name,
                                     double defaultValue, bool* found = nullptr);
    // colour: three bytes in and out; it holds the default on entry.
    static void GetAttributeColor(const TiXmlElement* e, const XJString& name,
                                  unsigned char* colour, bool* found = nullptr);
    static XJString GetAttributeString(const TiXmlElement* e, const XJString& name,
                                       const XJString& defaultValue, bool* found = nullptr);

    // Null also for a null node.
    static TiXmlElement* FirstChildElement(const TiXmlNode* node);
    static TiXmlElement* FirstChildElement(const TiXmlNode* node, const XJString& name);
    static TiXmlElement* GetChildElement(const TiXmlNode* node);
    static TiXmlElement* GetChildElement(const TiXmlNode* node, const XJString& name);
    static TiXmlElement* NextSiblingElement(const TiXmlNode* node);
    static TiXmlElement* NextSiblingElement(const TiXmlNode* node, const XJString& name);
    static TiXmlElement* GetChildElementAt(const TiXmlNode* node, int index);
    // Descends by child-element names separated by "/"; a blank part ends
    // the descent.
    static TiXmlElement* FindElementByPath(TiXmlNode* node, const XJString& path);
    // Children first, then depth first; meeting the refused element ends
    // the search with null.
    static TiXmlElement* FindElementRecursive(const TiXmlNode* node, const TiXmlElement* refuse,
                                              const XJString& name);
    static TiXmlElement* GetRootElement(const TiXmlNode* node, const XJString& name);

    static XJString GetText(const TiXmlNode* node);
    static int SetText(TiXmlNode* node, const XJString& text);
    static TiXmlElement* AddTextElement(TiXmlNode* node, const XJString& name,
                                        const XJString& text);
    static TiXmlElement* InsertTextElement(TiXmlNode* node, TiXmlNode* before,
                                           const XJString& name, const XJString& text);
    // "xmlns" when the namespace is not blank, then "ID" when id >= 0.
    static TiXmlElement* AddChildElement(TiXmlNode* node, const XJString& name, int id,
                                         const XJString& nameSpace);
    // A one-line tag such as <Entry name="a" size=3/>.
    static TiXmlElement* AddElementFromTag(TiXmlNode* node, const XJString& tag,
                                           const XJString& text);

    static bool AddIntArray(TiXmlNode* node, const XJString& name, const XJIntArray& values);
    static bool AddFloatArray(TiXmlNode* node, const XJString& name,
                              const XJFloatArray& values);
    static bool AddStringArray(TiXmlNode* node, const XJString& name,
                               const XJStringArray& values);
    static bool GetIntArray(const TiXmlNode* node, const XJString& name, XJIntArray* values);
    static bool GetFloatArray(const TiXmlNode* node, const XJString& name,
                              XJFloatArray* values);
    static bool GetStringArray(const TiXmlNode* node, const XJString& name,
                               XJStringArray* values);

    static bool AddMatrix(TiXmlNode* node, const XJMatrix4& matrix);
    static int GetMatrix(const TiXmlNode* node, XJMatrix4& matrix);

    static int AddPropertyGroup(TiXmlNode* node, const XJPropertyGroup& group);
    static bool GetPropertyGroup(const TiXmlNode* node, XJPropertyGroup* group);
};

#endif
