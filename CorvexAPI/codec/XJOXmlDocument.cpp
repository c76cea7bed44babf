/*
 * Loads, builds, queries and saves TinyXML trees that carry the engine's own value types. Text
 * enters through LoadFile or ParseText, which hand the parser a zero-padded copy; the static
 * element helpers then walk or extend the resulting tree. Attribute setters meet in
 * SetAttributeText and new text children in AddText, and both turn stray bytes into UTF-8 first.
 * Work that allocates inside TinyXML runs under Guard, and a refused allocation reaches
 * NoteRefused, which marks the owning document. From then on SaveFile and PrintTo turn that
 * document down, so a half-built tree is not written.
 */
#include "XJOXmlDocument.h"

#include "XJOArray.h"
#include "XJOGeometryMath.h"
#include "XJONumericArrays.h"
#include "XJOObject.h"
#include "XJOOutputFile.h"
#include "XJOStringArray.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace XJXmlDocumentImpl
{
// The parser steps over a UTF-8 character by its first byte's length, past
// the terminator when a text ends inside one, and reads on from there. It
// only ever parses a copy followed by enough zeros to stop it again.
const size_t kTrailingZeros = 8;

// Line ends as the parser's own file loading makes them (CR LF and a lone
// CR become LF), up to the first zero, which ends the text.
size_t NormaliseLineEnds(char* text, size_t length)
{
    // Rewrites in place: q never gets ahead of p, because a step writes one byte and reads one or
    // two. The six bytes a CR LF b CR c become the five bytes a LF b LF c. Bytes behind the
    // returned length keep their old content, so the caller has to clear them.
    const char* p = text;
    const char* end = text + length;
    char* q = text;
    while (p < end && *p)
    {
        if (*p == '\r')
        {
            *q++ = '\n';
            ++p;
            if (p < end && *p == '\n')
                ++p;
        }
        else
        {
            *q++ = *p++;
        }
    }
    return size_t(q - text);
}

// Only white space may follow the number; the end pointer says where it
// stopped.
bool OnlySpaceAfter(const char* end)
{
    // Leaves "1.5 " acceptable as a number and turns "1.5mm" down, since the end pointer then
    // rests on the first m.
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    return *end == '\0';
}

const char* AttributeText(const TiXmlElement* e, const XJString& name)
{
    // The pointer belongs to the element's attribute and stays good only until that attribute is
    // changed or removed.
    return e ? e->Attribute(~name) : nullptr;
}

bool IsBlankText(const char* text)
{
    return !text || XJString(text).IsBlank();
}

// The attribute's text when it is there and not blank, else null; the
// found flag (may be null) tells which.
const char* ReadableText(const TiXmlElement* e, const XJString& name, bool* found)
{
    const char* text = AttributeText(e, name);
    const bool readable = !IsBlankText(text);
    if (found)
        *found = readable;
    return readable ? text : nullptr;
}

// Words split at blanks, tabs or commas, as the matrix rows are read.
int SplitWords(const XJString& text, XJStringArray& words)
{
    // GetNextWord takes no argument and carries on from the word before, so the walk runs on a
    // local copy and the caller's const text is left alone. The first empty word ends it. Words
    // are appended, so a list that already has items keeps them.
    XJString copy(text);
    XJString word = copy.GetFirstWord();
    while (!word.IsEmpty())
    {
        words.Add(word);
        word = copy.GetNextWord();
    }
    return words.GetNumItems();
}

// Held until linked, so that a refused allocation on the way frees it.
std::unique_ptr<TiXmlElement> NewElement(const XJString& name)
{
    return std::unique_ptr<TiXmlElement>(new XJXmlElement(name));
}

// The node, and the element holding it until then, go to the parent.
TiXmlElement* LinkElement(TiXmlNode* parent, std::unique_ptr<TiXmlElement> e)
{
    // The pointer is released before the call because LinkEndChild takes ownership even when it
    // fails: TinyXML deletes a node it will not link. Keeping the unique_ptr armed here would free
    // the element twice.
    TiXmlNode* added = parent->LinkEndChild(e.release());
    return added ? added->ToElement() : nullptr;
}

// The length of the valid UTF-8 sequence at s, 0 when none starts there.
size_t Utf8Sequence(const unsigned char* s)
{
    // The terminating zero also counts as a sequence of length 1, so callers test for it before
    // they ask.
    if (s[0] < 0x80)
        return 1;
    // Bytes 0x80 to 0xbf only continue a sequence, and 0xc0, 0xc1 and everything above 0xf4 never
    // occur in UTF-8, so all of them give 0. The loop below is then skipped and 0 is returned.
    const size_t length = s[0] >= 0xc2 && s[0] <= 0xdf   ? 2
                          : s[0] >= 0xe0 && s[0] <= 0xef ? 3
                          : s[0] >= 0xf0 && s[0] <= 0xf4 ? 4
                                                         : 0;
    // A terminating zero fails the continuation test, so a sequence cut off by the end of the text
    // returns 0 before any byte past the terminator is read.
    for (size_t k = 1; k < length; ++k)
        if ((s[k] & 0xc0) != 0x80)
            return 0;
    return length;
}

// Documents are written as UTF-8, but a text may come from a file read
// without a declaration, byte for byte: a byte that starts no valid UTF-8
// sequence is taken as Latin-1 and written as its UTF-8 pair, so that the
// file reads again (the parser would take such a byte for the head of a
// sequence and swallow the quote after it). Valid texts pass unchanged.
const char* AsUtf8(const char* text, std::string& converted)
{
    // The bytes are looked at as unsigned because plain char may be signed, and values from 0x80
    // up would then fail the range tests.
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    for (size_t n; s[i] && (n = Utf8Sequence(s + i)) != 0;)
        i += n;
    // The common case copies nothing and hands the caller's own pointer back. Otherwise the result
    // points into converted, so that string must outlive every use of the returned pointer.
    if (!s[i])
        return text;
    converted.assign(text, i);
    while (s[i])
    {
        const size_t n = Utf8Sequence(s + i);
        if (n)
        {
            converted.append(text + i, n);
            i += n;
            continue;
        }
        // A Latin-1 byte has eight bits: the top two go into the lead byte and the low six into
        // the continuation byte. For 0xe9 this gives 0xc0 | 3 = 0xc3 and 0x80 | 0x29 = 0xa9.
        converted += char(0xc0 | (s[i] >> 6));
        converted += char(0x80 | (s[i] & 0x3f));
        ++i;
    }
    return converted.c_str();
}

void AddText(TiXmlNode* node, const XJString& text)
{
    std::string converted;
    node->LinkEndChild(new TiXmlText(AsUtf8(~text, converted)));
}

// Every run between the separators, empty ones too.
std::vector<XJString> Split(const XJString& text, char separator)
{
    // The result always has at least one item: "a//b" gives "a", "" and "b", and an empty text
    // gives one empty string. Callers that do not want the empty runs filter them out themselves.
    std::vector<XJString> tokens;
    const std::string s(~text);
    size_t start = 0;
    for (;;)
    {
        const size_t at = s.find(separator, start);
        tokens.emplace_back(s.substr(start, at == std::string::npos ? std::string::npos
                                                                    : at - start)
                                .c_str());
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return tokens;
}
} // namespace XJXmlDocumentImpl

// ---------------------------------------------------------------------------

XJXmlDocument::XJXmlDocument(bool withDeclaration)
{
    // This switch is static in TinyXML, so it governs every document in the process and not just
    // this one. The parser consults it while reading text, so it has to be off before anything is
    // parsed.
    TiXmlBase::SetCondenseWhiteSpace(false);
    if (withDeclaration)
        SetDeclaration("1.0", "UTF-8", "yes");
}

XJXmlDocument::~XJXmlDocument() {}

int XJXmlDocument::SetDeclaration(const XJString& version, const XJString& encoding,
                                  const XJString& standalone)
{
    return Guard(this, "XJXmlDocument::SetDeclaration()", 0, [&] {
        // An existing leading declaration is overwritten where it stands, so repeated calls do not
        // pile up declarations. Without one the new node is appended, which puts it first only
        // while the document is still empty; call this before adding other nodes.
        TiXmlNode* first = FirstChild();
        if (first && first->ToDeclaration())
            *first->ToDeclaration() = TiXmlDeclaration(~version, ~encoding, ~standalone);
        else
            LinkEndChild(new TiXmlDeclaration(~version, ~encoding, ~standalone));
        return 1;
    });
}

TiXmlElement* XJXmlDocument::GetRootElement(const XJString& name)
{
    return XJXmlElement::GetRootElement(this, name);
}

bool XJXmlDocument::LoadFile(const XJString& fileName)
{
    FILE* file = std::fopen(~fileName, "rb");
    if (!file)
        return false;
    // The whole read runs inside the guard, so a refused buffer or node comes back as false and
    // control still reaches the fclose below on every path.
    const bool ok = Guard(this, "XJXmlDocument::LoadFile()", false, [&] {
        // Parse appends to what the document holds, so the old nodes go first, including the
        // declaration the constructor may have added. The file's own declaration then takes its
        // place.
        Clear();
        location.Clear();
        long length = -1;
        if (std::fseek(file, 0, SEEK_END) == 0)
            length = std::ftell(file);
        std::rewind(file);
        // Covers an empty file as well as a failed seek or tell, where length is still -1 or
        // becomes -1. It must come before the conversion to size_t, which would turn a negative
        // length into a huge one.
        if (length <= 0)
        {
            SetError(TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
            return false;
        }
        std::vector<char> text(size_t(length) + XJXmlDocumentImpl::kTrailingZeros, '\0');
        // The file is read as one item of length bytes, so a short read returns 0 and counts as a
        // failure.
        if (std::fread(text.data(), size_t(length), 1, file) != 1)
        {
            SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
            return false;
        }
        const size_t kept = XJXmlDocumentImpl::NormaliseLineEnds(text.data(), size_t(length));
        // Dropping CR bytes leaves old characters behind the new end. With a CR LF b, kept is 3
        // and the fourth byte still holds the b; unless it is cleared, the parser would go on into
        // it instead of meeting the zeros.
        std::memset(text.data() + kept, 0, size_t(length) - kept);
        Parse(text.data(), nullptr, TIXML_DEFAULT_ENCODING);
        return !Error();
    });
    std::fclose(file);
    return ok;
}

bool XJXmlDocument::SaveFile(const XJString& fileName)
{
    // An incomplete document never replaces a file.
    if (m_bAllocationRefused)
        return false;
    // Printing encodes every text in a string of its own. A refusal there
    // leaves the document whole: no node is given to mark. The file is put
    // in place only when it was written whole.
    return XJWriteOutputStream(fileName,
                               [&](FILE* file)
                               {
                                   return Guard(nullptr, "XJXmlDocument::SaveFile()", false,
                                                [&] { return TiXmlDocument::SaveFile(file); });
                               });
}

bool XJXmlDocument::ParseText(const char* text)
{
    if (!text)
        return false;
    // Nothing is cleared here, unlike in LoadFile, and line ends reach the parser as they are in
    // the given text.
    return Guard(this, "XJXmlDocument::ParseText()", false, [&] {
        const size_t length = std::strlen(text);
        std::vector<char> copy(length + XJXmlDocumentImpl::kTrailingZeros, '\0');
        // The terminator need not be copied, since the vector was filled with zeros and has
        // kTrailingZeros of them after the text.
        std::memcpy(copy.data(), text, length);
        Parse(copy.data(), nullptr, TIXML_DEFAULT_ENCODING);
        return !Error();
    });
}

bool XJXmlDocument::PrintTo(TiXmlPrinter& printer) const
{
    if (m_bAllocationRefused)
        return false;
    // No node is given, because a refusal while printing does not harm the document itself. When
    // this returns false after printing has begun, the printer may already hold part of the
    // output.
    return Guard(nullptr, "XJXmlDocument::PrintTo()", false, [&] {
        Accept(&printer);
        return true;
    });
}

void XJXmlDocument::NoteRefused(const TiXmlNode* node, const char* function) noexcept
{
    // GetDocument climbs the parent links, so a node that is not yet linked into a tree yields
    // null and only the error report at the end is made. That is why the functions that build an
    // element pass the parent to Guard and not the new element.
    TiXmlDocument* document = node ? const_cast<TiXmlNode*>(node)->GetDocument() : nullptr;
    if (document)
    {
        // The generic code: its text is short enough to need no allocation.
        document->SetError(TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        // The node may sit in a plain TiXmlDocument, which has no such flag and gets the TinyXML
        // error alone. Nothing in this class sets the flag back, not even a later LoadFile.
        XJXmlDocument* ours = dynamic_cast<XJXmlDocument*>(document);
        if (ours)
            ours->m_bAllocationRefused = true;
    }
    XJAllocationError(function, "XJOXmlDocument", __LINE__);
}

// ---------------------------------------------------------------------------

XJXmlElement::XJXmlElement(const XJString& name) : TiXmlElement(~name) {}

XJXmlElement::~XJXmlElement() {}

namespace XJXmlDocumentImpl
{
// Every attribute setter ends here.
void SetAttributeText(TiXmlElement* e, const XJString& name, const char* value)
{
    // A nameless attribute (a name text that could not be copied) would
    // make TinyXML refuse every later new attribute of the element.
    if (!e || name.IsEmpty())
        return;
    const bool set = XJXmlDocument::Guard(e, "XJXmlElement::SetAttribute()", false, [&] {
        std::string converted;
        e->SetAttribute(~name, AsUtf8(value, converted));
        return true;
    });
    // TinyXML links a new attribute before it names it: a refusal leaves
    // a nameless one behind, which a second new attribute would trip over.
    if (!set)
        e->RemoveAttribute("");
}
} // namespace XJXmlDocumentImpl

void XJXmlElement::SetAttributeBool(TiXmlElement* e, const XJString& name, bool value)
{
    XJXmlDocumentImpl::SetAttributeText(e, name, value ? "true" : "false");
}

void XJXmlElement::SetAttributeInt(TiXmlElement* e, const XJString& name, int value)
{
    // The formatted string is a temporary that lives until the end of the full expression, so the
    // pointer taken from it holds for the whole call. Storing that pointer in a variable first
    // would leave it dangling.
    XJXmlDocumentImpl::SetAttributeText(e, name, ~XJString::Format("%d", value));
}

void XJXmlElement::SetID(TiXmlElement* e, int id)
{
    SetAttributeInt(e, "ID", id);
}

void XJXmlElement::SetAttributeInt64(TiXmlElement* e, const XJString& name, int64_t value)
{
    // The cast makes the argument match %lld on platforms where int64_t is a long.
    XJXmlDocumentImpl::SetAttributeText(e, name,
                                        ~XJString::Format("%lld", static_cast<long long>(value)));
}

void XJXmlElement::SetAttributeFloat(TiXmlElement* e, const XJString& name, float value)
{
    // The limit lies a little below FLT_MAX, about 3.4e38, which GetAttributeFloat returns for the
    // word. A value such as 3e38 therefore reads back as FLT_MAX. Only the positive side is
    // tested; large negative values are written out in digits.
    if (value > 2.99e38f)
        XJXmlDocumentImpl::SetAttributeText(e, name, "Undefined");
    else
        XJXmlDocumentImpl::SetAttributeText(e, name,
                                            ~XJString::Format("%f", static_cast<double>(value)));
}

void XJXmlElement::SetAttributeDouble(TiXmlElement* e, const XJString& name, double value)
{
    // Works like the float setter, with DBL_MAX, about 1.8e308, as the value the word stands for
    // when it is read again.
    if (value > 1e308)
        XJXmlDocumentImpl::SetAttributeText(e, name, "Undefined");
    else
        XJXmlDocumentImpl::SetAttributeText(e, name, ~XJString::Format("%f", value));
}

void XJXmlElement::SetAttributeColor(TiXmlElement* e, const XJString& name, unsigned char red,
                                     unsigned char green, unsigned char blue)
{
    XJXmlDocumentImpl::SetAttributeText(e, name,
                                        ~XJString::Format("%d %d %d", red, green, blue));
}

void XJXmlElement::SetAttributeString(TiXmlElement* e, const XJString& name,
                                      const XJString& value)
{
    XJXmlDocumentImpl::SetAttributeText(e, name, ~value);
}

bool XJXmlElement::GetAttributeBool(const TiXmlElement* e, const XJString& name,
                                    bool defaultValue, bool* found)
{
    const char* text = XJXmlDocumentImpl::ReadableText(e, name, found);
    if (!text)
        return defaultValue;
    // Only the first character counts here, so "1" and "10" are both true. The words are compared
    // after trimming and lower-casing, so " Yes " is true as well; a text that matches nothing
    // gives the default.
    if (text[0] == '1')
        return true;
    if (text[0] == '0')
        return false;
    XJString word(text);
    word.Trim();
    word.MakeLower();
    if (word == "yes" || word == "on" || word == "true")
        return true;
    if (word == "no" || word == "off" || word == "false")
        return false;
    return defaultValue;
}

int XJXmlElement::GetAttributeInt(const TiXmlElement* e, const XJString& name, int defaultValue,
                                  bool* found)
{
    // The flag is true here only when TinyXML could read a number, so an attribute with unreadable
    // text counts as not found. The getters built on ReadableText set it as soon as the text is
    // not blank, even if they then fall back to the default.
    if (found)
        *found = false;
    int value = 0;
    if (!e || e->QueryIntAttribute(~name, &value) != TIXML_SUCCESS)
        return defaultValue;
    if (found)
        *found = true;
    return value;
}

int XJXmlElement::GetID(const TiXmlElement* e)
{
    // AddChildElement writes only ids from 0 up, so -1 cannot be mistaken for an id it has
    // written.
    return GetAttributeInt(e, "ID", -1, nullptr);
}

int64_t XJXmlElement::GetAttributeInt64(const TiXmlElement* e, const XJString& name,
                                        int64_t defaultValue, bool* found)
{
    const char* text = XJXmlDocumentImpl::ReadableText(e, name, found);
    if (!text)
        return defaultValue;
    return static_cast<int64_t>(XJString(text).ToInt64(defaultValue));
}

float XJXmlElement::GetAttributeFloat(const TiXmlElement* e, const XJString& name,
                                      float defaultValue, bool* found)
{
    const char* text = XJXmlDocumentImpl::ReadableText(e, name, found);
    if (!text)
        return defaultValue;
    // The comparison is exact, letter case and blanks included. It stands before strtof, which
    // would read no number from the word and lead to the default instead of FLT_MAX.
    if (std::strcmp(text, "Undefined") == 0)
        return FLT_MAX;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // The first test makes sure that at least one character was read as a number, the second that
    // nothing but white space was left over.
    return end != text && XJXmlDocumentImpl::OnlySpaceAfter(end) ? value : defaultValue;
}

double XJXmlElement::GetAttributeDouble(const TiXmlElement* e, const XJString& name,
                                        double defaultValue, bool* found)
{
    const char* text = XJXmlDocumentImpl::ReadableText(e, name, found);
    if (!text)
        return defaultValue;
    if (std::strcmp(text, "Undefined") == 0)
        return DBL_MAX;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && XJXmlDocumentImpl::OnlySpaceAfter(end) ? value : defaultValue;
}

void XJXmlElement::GetAttributeColor(const TiXmlElement* e, const XJString& name,
                                     unsigned char* colour, bool* found)
{
    const char* text = XJXmlDocumentImpl::ReadableText(e, name, found);
    // The found flag has been set by now, so a caller may pass a null colour just to ask whether
    // the attribute is there. With no readable text the three bytes keep what they held on entry.
    if (!colour || !text)
        return;
    XJXmlDocument::Guard(e, "XJXmlElement::GetAttributeColor()", 0, [&] {
        // Empty runs are dropped so that double blanks do not shift the components. The list is
        // complete before the first byte is written, so a refusal while building it leaves the
        // colour as it was.
        std::vector<XJString> parts;
        for (const XJString& part : XJXmlDocumentImpl::Split(text, ' '))
            if (!part.IsEmpty())
                parts.push_back(part);
        for (int i = 0; i < 3; ++i)
        {
            // A missing or unreadable component becomes 0: "255 128" gives 255, 128, 0.
            // Out-of-range numbers wrap, so 300 is stored as 44 and -1 as 255.
            int v = 0;
            if (i < static_cast<int>(parts.size()) && !XJReadInt(parts[i], &v))
                v = 0;
            // Bytes keep the low eight bits, as a byte store of an int does.
            colour[i] = static_cast<unsigned char>(static_cast<unsigned int>(v) & 0xffu);
        }
        return 0;
    });
}

XJString XJXmlElement::GetAttributeString(const TiXmlElement* e, const XJString& name,
                                          const XJString& defaultValue, bool* found)
{
    const char* text = XJXmlDocumentImpl::ReadableText(e, name, found);
    if (!text)
        return defaultValue;
    return XJString(text);
}

// ---------------------------------------------------------------------------

TiXmlElement* XJXmlElement::FirstChildElement(const TiXmlNode* node)
{
    // TinyXML's const overload returns a const element; the cast picks the other one, so callers
    // can go from a const node to an element they may change.
    return node ? const_cast<TiXmlNode*>(node)->FirstChildElement() : nullptr;
}

TiXmlElement* XJXmlElement::FirstChildElement(const TiXmlNode* node, const XJString& name)
{
    return node ? const_cast<TiXmlNode*>(node)->FirstChildElement(~name) : nullptr;
}

TiXmlElement* XJXmlElement::GetChildElement(const TiXmlNode* node)
{
    return FirstChildElement(node);
}

TiXmlElement* XJXmlElement::GetChildElement(const TiXmlNode* node, const XJString& name)
{
    return FirstChildElement(node, name);
}

TiXmlElement* XJXmlElement::NextSiblingElement(const TiXmlNode* node)
{
    return node ? const_cast<TiXmlNode*>(node)->NextSiblingElement() : nullptr;
}

TiXmlElement* XJXmlElement::NextSiblingElement(const TiXmlNode* node, const XJString& name)
{
    return node ? const_cast<TiXmlNode*>(node)->NextSiblingElement(~name) : nullptr;
}

TiXmlElement* XJXmlElement::GetChildElementAt(const TiXmlNode* node, int index)
{
    if (index < 0)
        return nullptr;
    // The index starts at 0 and counts elements only, passing over texts and comments. The walk
    // starts at the first child on each call, so to visit all children, step with
    // NextSiblingElement instead. An index past the end gives null.
    TiXmlElement* e = FirstChildElement(node);
    for (int i = 0; e && i < index; ++i)
        e = e->NextSiblingElement();
    return e;
}

TiXmlElement* XJXmlElement::FindElementByPath(TiXmlNode* node, const XJString& path)
{
    // An empty path or a leading "/" answers the node itself; the node is
    // an element whenever the callers give a path.
    return XJXmlDocument::Guard(
        node, "XJXmlElement::FindElementByPath()", static_cast<TiXmlElement*>(nullptr), [&] {
            TiXmlNode* current = node;
            // Each step takes the first child of that name and does not come back: for "A/B" the
            // result is null when the first A has no B, even if a second A has one.
            for (const XJString& part : XJXmlDocumentImpl::Split(path, '/'))
            {
                if (!current || part.IsBlank())
                    break;
                current = FirstChildElement(current, part);
            }
            return current ? current->ToElement() : nullptr;
        });
}

TiXmlElement* XJXmlElement::FindElementRecursive(const TiXmlNode* node, const TiXmlElement* refuse,
                                                 const XJString& name)
{
    if (!node)
        return nullptr;
    // Compares the names of the node's children, never the name of the start node itself.
    TiXmlElement* r = FirstChildElement(node, name);
    if (!r)
    {
        TiXmlElement* c = FirstChildElement(node);
        if (c)
        {
            // One call on the first child is enough for the whole level, because that call moves
            // on to its own next sibling further down.
            r = FindElementRecursive(c, refuse, name);
            if (r)
                return r == refuse ? nullptr : r;
        }
        // This applies to the start node too, so the search is not confined to its subtree.
        // Starting at A with a next sibling B that has a child X, a search for X finds the one
        // under B.
        TiXmlElement* s = NextSiblingElement(node);
        if (s)
            r = FindElementRecursive(s, refuse, name);
    }
    return r == refuse ? nullptr : r;
}

TiXmlElement* XJXmlElement::GetRootElement(const TiXmlNode* node, const XJString& name)
{
    TiXmlElement* root = FirstChildElement(node);
    // A blank name accepts whatever the root is called. Otherwise only the first child element is
    // compared, and later ones are not tried.
    if (!root || name.IsBlank())
        return root;
    return name == root->Value() ? root : nullptr;
}

XJString XJXmlElement::GetText(const TiXmlNode* node)
{
    if (!node)
        return XJString("");
    // Only the first text child counts; texts behind an inner element are not joined to it. For a
    // content of a, an element and c, the result is "a".
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        if (child->ToText())
            return XJString(child->Value());
    return XJString("");
}

int XJXmlElement::SetText(TiXmlNode* node, const XJString& text)
{
    // A null node counts as done and gives 1; 0 is returned only for a refused allocation.
    if (!node)
        return 1;
    return XJXmlDocument::Guard(node, "XJXmlElement::SetText()", 0, [&] {
        // Replaces the first text child and leaves further texts and child elements alone. When
        // there is none, the new text goes behind the children already present.
        for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            if (child->ToText())
            {
                std::string converted;
                child->SetValue(XJXmlDocumentImpl::AsUtf8(~text, converted));
                return 1;
            }
        XJXmlDocumentImpl::AddText(node, text);
        return 1;
    });
}

TiXmlElement* XJXmlElement::AddTextElement(TiXmlNode* node, const XJString& name,
                                           const XJString& text)
{
    if (!node)
        return nullptr;
    return XJXmlDocument::Guard(
        node, "XJXmlElement::AddTextElement()", static_cast<TiXmlElement*>(nullptr), [&] {
            std::unique_ptr<TiXmlElement> e = XJXmlDocumentImpl::NewElement(name);
            // An empty text adds no text child, so the element prints as a self-closing tag.
            if (!text.IsEmpty())
                XJXmlDocumentImpl::AddText(e.get(), text);
            return XJXmlDocumentImpl::LinkElement(node, std::move(e));
        });
}

TiXmlElement* XJXmlElement::InsertTextElement(TiXmlNode* node, TiXmlNode* before,
                                              const XJString& name, const XJString& text)
{
    if (!node || !before)
        return nullptr;
    return XJXmlDocument::Guard(
        node, "XJXmlElement::InsertTextElement()", static_cast<TiXmlElement*>(nullptr), [&] {
            // A local element will do here, because InsertBeforeChild links a clone and returns
            // that clone. It returns null when before is not a direct child of node.
            XJXmlElement e(name);
            if (!text.IsEmpty())
                XJXmlDocumentImpl::AddText(&e, text);
            TiXmlNode* added = node->InsertBeforeChild(before, e);
            return added ? added->ToElement() : nullptr;
        });
}

TiXmlElement* XJXmlElement::AddChildElement(TiXmlNode* node, const XJString& name, int id,
                                            const XJString& nameSpace)
{
    if (!node)
        return nullptr;
    // The element's own attributes are set inside the one guard: a refusal
    // there must not leave an element without them.
    return XJXmlDocument::Guard(
        node, "XJXmlElement::AddChildElement()", static_cast<TiXmlElement*>(nullptr), [&] {
            std::unique_ptr<TiXmlElement> e = XJXmlDocumentImpl::NewElement(name);
            if (!nameSpace.IsBlank())
                e->SetAttribute("xmlns", ~nameSpace);
            // An id of 0 is a real id and is written; any negative one means that the element gets
            // no "ID" attribute.
            if (id >= 0)
                e->SetAttribute("ID", ~XJString::Format("%d", id));
            return XJXmlDocumentImpl::LinkElement(node, std::move(e));
        });
}

TiXmlElement* XJXmlElement::AddElementFromTag(TiXmlNode* node, const XJString& tag,
                                              const XJString& text)
{
    if (!node)
        return nullptr;
    XJString t(tag);
    t.ReplaceChar('\t', ' ');
    t.Trim();
    if (t.Find('<') < 0 || t.Find('>') < 0)
        return nullptr;
    // The first and last characters are the tag's brackets when it is
    // well formed; whatever they are, they go.
    t = t.GetLength() > 2 ? t.Mid(1, t.GetLength() - 2) : XJString("");
    t.RemoveChar('/');
    return XJXmlDocument::Guard(
        node, "XJXmlElement::AddElementFromTag()", static_cast<TiXmlElement*>(nullptr),
        [&]() -> TiXmlElement* {
            // For <Entry name="a" size=3/> the text is by now Entry name="a" size=3, which splits
            // into the element name and two attribute parts. Splitting at blanks means that a
            // value cannot contain one: name="a b" leaves a lone b" part, and the tag is rejected.
            XJStringArray parts;
            for (const XJString& part : XJXmlDocumentImpl::Split(t, ' '))
                if (!part.IsBlank())
                    parts.Add(part);
            if (parts.GetNumItems() == 0)
                return nullptr;
            std::unique_ptr<TiXmlElement> e = XJXmlDocumentImpl::NewElement(parts[0]);
            for (int i = 1; i < parts.GetNumItems(); ++i)
            {
                XJStringArray tokens;
                for (const XJString& token : XJXmlDocumentImpl::Split(parts[i], '='))
                    if (!token.IsBlank())
                        tokens.Add(token);
                // Names and values must pair up. name="" passes, since its two quotes still form a
                // token and become an empty value below, while name= leaves a single token.
                // Returning here frees the unfinished element, so the tree stays untouched.
                if (tokens.GetNumItems() == 0 || tokens.GetNumItems() % 2 != 0)
                    return nullptr;
                for (int k = 0; k + 1 < tokens.GetNumItems(); k += 2)
                {
                    // Blank only when its copy was refused: see SetAttributeText.
                    if (tokens[k].IsEmpty())
                        return nullptr;
                    XJString value(tokens[k + 1]);
                    value.RemoveChar('"');
                    e->SetAttribute(~tokens[k], ~value);
                }
            }
            if (!text.IsEmpty())
                XJXmlDocumentImpl::AddText(e.get(), text);
            return XJXmlDocumentImpl::LinkElement(node, std::move(e));
        });
}

// ---------------------------------------------------------------------------

namespace XJXmlDocumentImpl
{
template <class Text> bool AddArray(TiXmlNode* node, const XJString& name, int n, Text text)
{
    // The empty text keeps the array element free of text children, so it holds nothing but its
    // items. For the values 7 and -2 these are Value0 with "7" and Value1 with "-2". A failure
    // part way leaves the items linked so far in the tree.
    TiXmlElement* array = XJXmlElement::AddTextElement(node, name, "");
    if (!array)
        return false;
    for (int i = 0; i < n; ++i)
    {
        // An empty text is written too: the item then prints with an end tag.
        TiXmlElement* item = XJXmlElement::AddChildElement(array, XJString::Format("Value%d", i),
                                                           -1, "");
        // Making the text allocates after AddChildElement's own guard has ended, so it needs a
        // second one. The item is already linked by then, which lets the guard find the document
        // to mark.
        if (!item || !XJXmlDocument::Guard(item, "XJXmlElement::AddArray()", false, [&] {
                AddText(item, text(i));
                return true;
            }))
            return false;
    }
    return true;
}

template <class Add> bool ReadArray(const TiXmlNode* node, const XJString& name, Add add)
{
    TiXmlElement* array = XJXmlElement::FirstChildElement(node, name);
    if (!array)
        return false;
    // Items are taken in document order whatever they are called; the numbers in their names play
    // no part. An array element without items succeeds and adds nothing, while a missing one has
    // already given false.
    for (TiXmlElement* item = array->FirstChildElement(); item; item = item->NextSiblingElement())
        if (!add(XJXmlElement::GetText(item)))
            return false;
    return true;
}
} // namespace XJXmlDocumentImpl

bool XJXmlElement::AddIntArray(TiXmlNode* node, const XJString& name, const XJIntArray& values)
{
    return XJXmlDocumentImpl::AddArray(node, name, values.GetNumItems(), [&](int i) {
        return XJString::Format("%d", values[i]);
    });
}

bool XJXmlElement::AddFloatArray(TiXmlNode* node, const XJString& name,
                                 const XJFloatArray& values)
{
    return XJXmlDocumentImpl::AddArray(node, name, values.GetNumItems(), [&](int i) {
        // %g keeps six significant digits and turns to an exponent for large values: 0.5 is
        // written as 0.5 and 1234567 as 1.23457e+06.
        return XJString::Format("%g", static_cast<double>(values[i]));
    });
}

bool XJXmlElement::AddStringArray(TiXmlNode* node, const XJString& name,
                                  const XJStringArray& values)
{
    return XJXmlDocumentImpl::AddArray(node, name, values.GetNumItems(),
                                       [&](int i) { return values[i]; });
}

bool XJXmlElement::GetIntArray(const TiXmlNode* node, const XJString& name, XJIntArray* values)
{
    if (!values)
        return false;
    // The list is emptied before the lookup, so a missing array leaves the caller with no values
    // and not with the old ones.
    values->Resize(0);
    return XJXmlDocumentImpl::ReadArray(node, name, [&](const XJString& text) {
        int v = 0;
        // An unreadable item becomes 0 instead of being skipped, so later values keep their
        // positions.
        if (!XJReadInt(text, &v))
            v = 0;
        return values->Add(v);
    });
}

bool XJXmlElement::GetFloatArray(const TiXmlNode* node, const XJString& name,
                                 XJFloatArray* values)
{
    if (!values)
        return false;
    values->Resize(0);
    return XJXmlDocumentImpl::ReadArray(node, name, [&](const XJString& text) {
        char* end = nullptr;
        float v = std::strtof(~text, &end);
        // Only a text with no number at its start becomes 0. Trailing characters are ignored here,
        // unlike in GetAttributeFloat: "2.5mm" reads as 2.5.
        if (end == ~text)
            v = 0.0f;
        // Setting the element just past the last one appends it. A false result stops the reading,
        // and the values taken before it stay in the list.
        return values->SetGrow(values->GetNumItems(), v);
    });
}

bool XJXmlElement::GetStringArray(const TiXmlNode* node, const XJString& name,
                                  XJStringArray* values)
{
    if (!values)
        return false;
    values->Resize(0);
    return XJXmlDocumentImpl::ReadArray(node, name,
                                        [&](const XJString& text) { return values->Add(text); });
}

bool XJXmlElement::AddMatrix(TiXmlNode* node, const XJMatrix4& matrix)
{
    for (int r = 0; r < 4; ++r)
    {
        // Column by column in memory: row r is elements r, r+4, r+8, r+12.
        const XJString text = XJString::Format(
            "%f %f %f %f", static_cast<double>(matrix.m[r]), static_cast<double>(matrix.m[r + 4]),
            static_cast<double>(matrix.m[r + 8]), static_cast<double>(matrix.m[r + 12]));
        // A null node ends here as well, since AddTextElement returns null for it. Rows added
        // before a failure stay in the tree.
        if (!AddTextElement(node, XJString::Format("Row%d", r + 1), text))
            return false;
    }
    return true;
}

int XJXmlElement::GetMatrix(const TiXmlNode* node, XJMatrix4& matrix)
{
    for (int r = 0; r < 4; ++r)
    {
        TiXmlElement* row = FirstChildElement(node, XJString::Format("Row%d", r + 1));
        // A missing row leaves its four elements as the caller had them, so fill the matrix with
        // defaults before the call. The return value is 1 even when no row is found.
        if (!row)
            continue;
        XJStringArray words;
        XJXmlDocumentImpl::SplitWords(GetText(row), words);
        for (int c = 0; c < 4; ++c)
        {
            // A word that is missing or not a plain number stores FLT_MAX, so a row "1 0 0" leaves
            // FLT_MAX in its fourth column.
            float v = FLT_MAX;
            if (c < words.GetNumItems())
            {
                char* end = nullptr;
                const float read = std::strtof(~words[c], &end);
                if (end != ~words[c] && XJXmlDocumentImpl::OnlySpaceAfter(end))
                    v = read;
            }
            // Mirrors the layout that AddMatrix writes: the last word of Row2 has r = 1 and c = 3
            // and goes to element 13.
            matrix.m[r + 4 * c] = v;
        }
    }
    return 1;
}
