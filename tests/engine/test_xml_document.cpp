// The XML layer: attribute text forms both ways, finders, arrays, matrices,
// tags, property groups and files on disk.
#include "XJOArray.h"
#include "XJOGeometryMath.h"
#include "XJONumericArrays.h"
#include "XJOProperties.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOAllocation.h"
#include "XJOXmlDocument.h"

#include "common/corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

// TinyXML is not exception safe: a refused allocation inside its parser or
// its node cloning loses the node it was filling. Those blocks come from
// the library's own code; blocks our code allocates still count as leaks.
extern "C" const char* __lsan_default_suppressions()
{
    // The sanitizer runtime finds this hook by its unmangled name, hence extern "C". Each line of
    // the text is one suppression, matched against the function, source file and module names in
    // the stack of a leaked block.
    return "leak:libtinyxml.so\n";
}

namespace test_xml_document
{
// An element under a document, so that TinyXML owns and frees it.
struct Fixture
{
    // Must stay declared before root: members are initialised in declaration order, and root's
    // initialiser already hangs an element under doc.
    XJXmlDocument doc{false};
    // An ID of -1 and an empty namespace add no attributes, so the tests start from a bare
    // element; GetID on it gives -1.
    TiXmlElement* root = XJXmlElement::AddChildElement(&doc, "Root", -1, "");
};

TiXmlElement* WithAttribute(Fixture& f, const char* name, const char* value)
{
    // Goes straight to TinyXML, past the layer's own formatting, so that a test can plant
    // malformed text. Setting a name that is already there replaces its value.
    f.root->SetAttribute(name, value);
    return f.root;
}

std::string Printed(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    // Stream printing leaves out indents and line breaks, so the result can be compared with a
    // one-line literal.
    printer.SetStreamPrinting();
    node.Accept(&printer);
    return printer.CStr();
}

// A property group made before any allocation is refused.
XJRef<XJPropertyGroup> SmallGroup()
{
    // Callers make the group outside the probe's scope, so the number of the refused allocation
    // counts only the work under test.
    XJRef<XJPropertyGroup> group(new XJPropertyGroup);
    group->AddValue(50001, false)->SetInt(7);
    return group;
}

// Every builder of the layer, each on what the ones before made.
void BuildAll(XJXmlDocument& doc, const XJPropertyGroup& group)
{
    // No result is checked here. When the probe refuses an allocation, the later calls still run
    // on whatever the earlier ones returned, and the refusal tests rely on the builders coping
    // with that.
    TiXmlElement* root = XJXmlElement::AddChildElement(&doc, "Project", 3, "urn:corvex");
    XJXmlElement::SetAttributeString(root, "Name", "a  b");
    XJXmlElement::SetAttributeFloat(root, "Scale", 2.5f);
    XJXmlElement::SetAttributeColor(root, "Colour", 1, 2, 3);
    XJXmlElement::SetAttributeBool(root, "On", true);
    TiXmlElement* note = XJXmlElement::AddTextElement(root, "Note", "first");
    // Needs note as its anchor, so it has to follow the AddTextElement call; the new element lands
    // in front of note.
    XJXmlElement::InsertTextElement(root, note, "Before", "second");
    XJXmlElement::SetText(note, "changed");
    // The children are named by index: 4 is written as Value0 and 5 as Value1, which is the
    // "<Value1>5</Value1>" the building test looks for in the printed text.
    XJIntArray ints;
    ints.Add(4);
    ints.Add(5);
    XJXmlElement::AddIntArray(root, "Ints", ints);
    XJMatrix4 m;
    m.SetIdentity();
    XJXmlElement::AddMatrix(root, m);
    XJXmlElement::AddElementFromTag(root, "<Entry name=\"a\" size=3/>", "t");
    XJXmlElement::AddPropertyGroup(root, group);
}

std::string PrintedDocument(const XJXmlDocument& doc)
{
    TiXmlPrinter printer;
    // A document that refuses to print is turned into a marker that no real document prints as, so
    // callers can compare one string for both outcomes.
    return doc.PrintTo(printer) ? std::string(printer.CStr()) : std::string("<refused>");
}

std::string FileText(const std::string& path)
{
    // A file that can't be opened gives an empty string, not an error. The stream buffer iterators
    // keep white space, which formatted reading would skip.
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TempFile
{
    TempFile()
    {
        // mkstemp replaces the X's in path in place and creates the file. Only the name is wanted,
        // so the descriptor is closed at once and the tests reopen the file by name.
        const int fd = mkstemp(path);
        if (fd >= 0)
            close(fd);
    }
    ~TempFile() { std::remove(path); }
    // Initialised before the constructor's body runs, although it is declared below it. It must be
    // a writable array, not a pointer to the literal, because mkstemp writes into it; the template
    // takes 23 of the 32 bytes with its terminator.
    char path[32] = "/tmp/corvex_xml_XXXXXX";
};
} // namespace test_xml_document

using namespace test_xml_document;

TEST(XmlDocument, NewDocumentStartsWithTheDeclaration)
{
    XJXmlDocument doc(true);
    ASSERT_NE(doc.FirstChild(), nullptr);
    const TiXmlDeclaration* decl = doc.FirstChild()->ToDeclaration();
    ASSERT_NE(decl, nullptr);
    EXPECT_STREQ(decl->Version(), "1.0");
    EXPECT_STREQ(decl->Encoding(), "UTF-8");
    EXPECT_STREQ(decl->Standalone(), "yes");
    // Replaces the declaration instead of adding a second one, as the missing sibling below shows.
    // The node is fetched anew afterwards, since decl may point to the one that was replaced.
    EXPECT_EQ(doc.SetDeclaration("1.1", "ISO-8859-1", "no"), 1);
    EXPECT_STREQ(doc.FirstChild()->ToDeclaration()->Version(), "1.1");
    EXPECT_EQ(doc.FirstChild()->NextSibling(), nullptr);
}

TEST(XmlDocument, FloatAttributesWriteUndefinedAndSixDecimals)
{
    Fixture f;
    // 3.0e38 is still below FLT_MAX (about 3.4e38) but already counts as undefined. It reads back
    // as FLT_MAX, so values this large don't survive a round trip.
    XJXmlElement::SetAttributeFloat(f.root, "a", 3.0e38f);
    XJXmlElement::SetAttributeFloat(f.root, "b", 2.5f);
    // Six fixed decimals, not six significant digits: 1e-7 is written as zero and its value is
    // lost.
    XJXmlElement::SetAttributeFloat(f.root, "c", 1e-7f);
    EXPECT_STREQ(f.root->Attribute("a"), "Undefined");
    EXPECT_STREQ(f.root->Attribute("b"), "2.500000");
    EXPECT_STREQ(f.root->Attribute("c"), "0.000000");
    bool found = false;
    EXPECT_EQ(XJXmlElement::GetAttributeFloat(f.root, "a", 0.0f, &found), FLT_MAX);
    EXPECT_TRUE(found);
    EXPECT_FLOAT_EQ(XJXmlElement::GetAttributeFloat(f.root, "b", 0.0f), 2.5f);
    // Only white space may follow the number.
    WithAttribute(f, "d", "2.5x");
    // For floats, found says that the attribute is there, not that its text was a number: "2.5x"
    // gives the default and still sets found.
    EXPECT_EQ(XJXmlElement::GetAttributeFloat(f.root, "d", -1.0f, &found), -1.0f);
    EXPECT_TRUE(found);
    WithAttribute(f, "e", " 4.25  ");
    EXPECT_EQ(XJXmlElement::GetAttributeFloat(f.root, "e", -1.0f), 4.25f);
    EXPECT_EQ(XJXmlElement::GetAttributeFloat(f.root, "missing", 7.0f, &found), 7.0f);
    EXPECT_FALSE(found);
}

TEST(XmlDocument, DoubleAndInt64Attributes)
{
    Fixture f;
    // DBL_MAX is about 1.8e308, so 1e308 is an ordinary value here and is written out in full,
    // more than 300 digits long. The text buffer behind the writer has to hold that.
    XJXmlElement::SetAttributeDouble(f.root, "limit", 1e308);
    XJXmlElement::SetAttributeDouble(f.root, "max", DBL_MAX);
    EXPECT_NE(std::string(f.root->Attribute("limit")), "Undefined");
    EXPECT_EQ(std::string(f.root->Attribute("limit")).substr(0, 4), "1000");
    EXPECT_STREQ(f.root->Attribute("max"), "Undefined");
    EXPECT_EQ(XJXmlElement::GetAttributeDouble(f.root, "max", 0.0), DBL_MAX);
    EXPECT_DOUBLE_EQ(XJXmlElement::GetAttributeDouble(f.root, "limit", 0.0), 1e308);

    // Lies outside the 32-bit range, which ends at -2147483648, so a detour through int on either
    // way would change the number.
    XJXmlElement::SetAttributeInt64(f.root, "big", -5000000000LL);
    EXPECT_STREQ(f.root->Attribute("big"), "-5000000000");
    EXPECT_EQ(XJXmlElement::GetAttributeInt64(f.root, "big", 0), -5000000000LL);
}

TEST(XmlDocument, BoolAttributesReadTheDesignedWords)
{
    // Case and surrounding blanks don't matter, and a leading number decides: "1abc" is true,
    // "0.5" is false. Blank text counts as a missing attribute, while an unknown word counts as
    // found.
    struct Case
    {
        const char* text;
        bool expected;
        bool found;
    };
    // Default false throughout: a true result shows the word was read.
    const Case cases[] = {{"YES", true, true},     {" on ", true, true},  {"1abc", true, true},
                          {"0.5", false, true},    {"TRUE", true, true},  {" off", false, true},
                          {"maybe", false, true},  {"   ", false, false}};
    for (const Case& c : cases)
    {
        Fixture f;
        WithAttribute(f, "b", c.text);
        // Starts as the opposite of the expected answer, so the check fails if the call leaves
        // found untouched.
        bool found = !c.found;
        EXPECT_EQ(XJXmlElement::GetAttributeBool(f.root, "b", false, &found), c.expected) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
    }
    // An unknown word gives the default, whatever it is.
    Fixture f;
    WithAttribute(f, "b", "maybe");
    EXPECT_TRUE(XJXmlElement::GetAttributeBool(f.root, "b", true));
    bool found = true;
    EXPECT_TRUE(XJXmlElement::GetAttributeBool(f.root, "none", true, &found));
    EXPECT_FALSE(found);
    XJXmlElement::SetAttributeBool(f.root, "w", false);
    EXPECT_STREQ(f.root->Attribute("w"), "false");
}

TEST(XmlDocument, IntStringAndColourAttributes)
{
    Fixture f;
    bool found = false;
    // Integers are read more loosely than floats: "42abc" gives 42, where the float reader turns
    // "2.5x" down.
    WithAttribute(f, "i", "42abc");
    EXPECT_EQ(XJXmlElement::GetAttributeInt(f.root, "i", -1, &found), 42);
    EXPECT_TRUE(found);
    WithAttribute(f, "j", "abc");
    // Without a leading number, found is false as well, unlike in the float reader, which reports
    // such an attribute as present.
    EXPECT_EQ(XJXmlElement::GetAttributeInt(f.root, "j", -1, &found), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(XJXmlElement::GetID(f.root), -1);
    XJXmlElement::SetID(f.root, 12);
    EXPECT_EQ(XJXmlElement::GetID(f.root), 12);

    // A string of blanks alone is treated as missing and gives the default, but blanks around or
    // inside other text are kept, as the next attribute shows.
    WithAttribute(f, "s", "   ");
    EXPECT_EQ(XJXmlElement::GetAttributeString(f.root, "s", "dflt", &found), "dflt");
    EXPECT_FALSE(found);
    XJXmlElement::SetAttributeString(f.root, "t", "  two  blanks ");
    EXPECT_EQ(XJXmlElement::GetAttributeString(f.root, "t", "", &found), "  two  blanks ");
    EXPECT_TRUE(found);

    // Filled with 9 so that the third component, absent from "255 128", is seen to be set to 0 and
    // not just left alone.
    unsigned char colour[3] = {9, 9, 9};
    WithAttribute(f, "c", "255 128");
    XJXmlElement::GetAttributeColor(f.root, "c", colour, &found);
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 128);
    EXPECT_EQ(colour[2], 0);
    WithAttribute(f, "c", "300 1 2");
    XJXmlElement::GetAttributeColor(f.root, "c", colour);
    // Components are cut to a byte, not clamped: 300 - 256 = 44.
    EXPECT_EQ(colour[0], 44);
    // With the attribute missing, the caller's colour stays as it was, so callers can preset their
    // default in the array.
    unsigned char kept[3] = {1, 2, 3};
    XJXmlElement::GetAttributeColor(f.root, "none", kept, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(kept[2], 3);
    XJXmlElement::SetAttributeColor(f.root, "w", 1, 2, 250);
    EXPECT_STREQ(f.root->Attribute("w"), "1 2 250");
}

TEST(XmlDocument, ArraysReadChildrenWhateverTheirNames)
{
    Fixture f;
    XJIntArray ints;
    ints.Add(3);
    ints.Add(-7);
    ASSERT_TRUE(XJXmlElement::AddIntArray(f.root, "Ints", ints));
    TiXmlElement* array = f.root->FirstChildElement("Ints");
    ASSERT_NE(array, nullptr);
    EXPECT_STREQ(array->FirstChildElement()->Value(), "Value0");
    // A child of another name and one without text are read too.
    XJXmlElement::AddTextElement(array, "Other", "");
    XJIntArray back;
    // A leftover item that must be gone after the read: the getter replaces the contents and
    // doesn't append to them.
    back.Add(99);
    ASSERT_TRUE(XJXmlElement::GetIntArray(f.root, "Ints", &back));
    ASSERT_EQ(back.GetNumItems(), 3);
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(back[1], -7);
    EXPECT_EQ(back[2], 0);
    // A missing array returns false and still empties the target, so the old contents can't be
    // relied on after a failure.
    EXPECT_FALSE(XJXmlElement::GetIntArray(f.root, "Missing", &back));
    EXPECT_EQ(back.GetNumItems(), 0);

    XJIntArray none;
    // An empty array still writes its element. That is how the reader tells it, with true and no
    // items, from a missing one, with false and no items.
    ASSERT_TRUE(XJXmlElement::AddIntArray(f.root, "Empty", none));
    back.Add(1);
    EXPECT_TRUE(XJXmlElement::GetIntArray(f.root, "Empty", &back));
    EXPECT_EQ(back.GetNumItems(), 0);

    XJStringArray strings;
    strings.Add("a  b");
    // An empty string needs its own child element; if it were skipped, the count and the indexes
    // of later strings would shift.
    strings.Add("");
    ASSERT_TRUE(XJXmlElement::AddStringArray(f.root, "Strings", strings));
    XJStringArray stringsBack;
    ASSERT_TRUE(XJXmlElement::GetStringArray(f.root, "Strings", &stringsBack));
    ASSERT_EQ(stringsBack.GetNumItems(), 2);
    EXPECT_EQ(stringsBack[0], "a  b");
    EXPECT_EQ(stringsBack[1], "");

    XJFloatArray floats;
    // 1.5 and -0.25 are exact both in binary and in six decimals, so the values read back can be
    // compared with plain equality.
    floats.SetGrow(0, 1.5f);
    floats.SetGrow(1, -0.25f);
    ASSERT_TRUE(XJXmlElement::AddFloatArray(f.root, "Floats", floats));
    XJFloatArray floatsBack;
    ASSERT_TRUE(XJXmlElement::GetFloatArray(f.root, "Floats", &floatsBack));
    ASSERT_EQ(floatsBack.GetNumItems(), 2);
    EXPECT_EQ(floatsBack[1], -0.25f);
}

TEST(XmlDocument, MatrixRowsHoldRowsOfTheColumnMajorMatrix)
{
    Fixture f;
    // Each element holds its own index, so a swapped row or column shows up. Column-major means
    // that row r of column c sits at m[c * 4 + r]; for the first row, r = 0, that gives elements
    // 0, 4, 8 and 12.
    XJMatrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    ASSERT_TRUE(XJXmlElement::AddMatrix(f.root, m));
    // Row 1 holds element 0 of each column, the translation last.
    EXPECT_EQ(XJXmlElement::GetText(f.root->FirstChildElement("Row1")),
              "0.000000 4.000000 8.000000 12.000000");
    XJMatrix4 back;
    // Zeroed first because a row that isn't found keeps the old values; left uninitialised, a lost
    // row could go unnoticed.
    back.SetZero();
    EXPECT_EQ(XJXmlElement::GetMatrix(f.root, back), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back.m[i], m.m[i]) << i;

    // A short row leaves the undefined float in its missing place; a
    // missing row keeps the matrix's own row.
    Fixture g;
    // Commas and blanks both separate numbers. The second row fills m[1] = 1, m[5] = 2 and m[9] =
    // 3, and its fourth place, m[13], gets FLT_MAX. m[0] belongs to the absent Row1 and keeps the
    // identity's 1.
    XJXmlElement::AddTextElement(g.root, "Row2", "1, 2 3");
    XJMatrix4 partial;
    partial.SetIdentity();
    XJXmlElement::GetMatrix(g.root, partial);
    EXPECT_EQ(partial.m[1], 1.0f);
    EXPECT_EQ(partial.m[9], 3.0f);
    EXPECT_EQ(partial.m[13], FLT_MAX);
    EXPECT_EQ(partial.m[0], 1.0f);
}

TEST(XmlDocument, FindersWalkTheTree)
{
    XJXmlDocument doc(true);
    // The tree is A with the children B and D, C under B and E under D. B alone has an ID and a
    // namespace: 0 is a real ID and is written, while -1 and a blank namespace write nothing.
    TiXmlElement* a = XJXmlElement::AddChildElement(&doc, "A", -1, "");
    TiXmlElement* b = XJXmlElement::AddChildElement(a, "B", 0, "urn:x");
    TiXmlElement* c = XJXmlElement::AddChildElement(b, "C", -1, " ");
    TiXmlElement* d = XJXmlElement::AddChildElement(a, "D", -1, "");
    TiXmlElement* deep = XJXmlElement::AddChildElement(d, "E", -1, "");
    EXPECT_EQ(c->FirstAttribute(), nullptr);
    EXPECT_STREQ(b->Attribute("xmlns"), "urn:x");
    EXPECT_STREQ(b->Attribute("ID"), "0");

    // An empty name accepts whatever the root is called. The declaration comes first in this
    // document and has to be stepped over.
    EXPECT_EQ(doc.GetRootElement(""), a);
    EXPECT_EQ(doc.GetRootElement("A"), a);
    EXPECT_EQ(doc.GetRootElement("a"), nullptr);
    // The path is walked child by child from the start element and the walk ends at the first
    // empty step, returning the element reached so far. So "B//C" gives B, "/B" gives A itself,
    // and a step that matches no child gives null.
    EXPECT_EQ(XJXmlElement::FindElementByPath(a, "B/C"), c);
    EXPECT_EQ(XJXmlElement::FindElementByPath(a, "B/"), b);
    EXPECT_EQ(XJXmlElement::FindElementByPath(a, ""), a);
    EXPECT_EQ(XJXmlElement::FindElementByPath(a, "/B"), a);
    EXPECT_EQ(XJXmlElement::FindElementByPath(a, "B//C"), b);
    EXPECT_EQ(XJXmlElement::FindElementByPath(a, "X/C"), nullptr);
    EXPECT_EQ(XJXmlElement::GetChildElementAt(a, 1), d);
    EXPECT_EQ(XJXmlElement::GetChildElementAt(a, 2), nullptr);
    EXPECT_EQ(XJXmlElement::GetChildElementAt(nullptr, 0), nullptr);
    EXPECT_EQ(XJXmlElement::FirstChildElement(nullptr, "A"), nullptr);
    EXPECT_EQ(XJXmlElement::NextSiblingElement(b, "D"), d);

    // E lies under A's second child, so the search has to come back out of B's subtree before it
    // finds it.
    EXPECT_EQ(XJXmlElement::FindElementRecursive(a, nullptr, "E"), deep);
    EXPECT_EQ(XJXmlElement::FindElementRecursive(a, nullptr, "C"), c);
    // Given c as the element to go on from, the search doesn't return c again, and there is no
    // other C in the tree.
    EXPECT_EQ(XJXmlElement::FindElementRecursive(a, c, "C"), nullptr);
    EXPECT_EQ(XJXmlElement::FindElementRecursive(a, nullptr, "Z"), nullptr);
}

TEST(XmlDocument, TextsKeepTheirWhiteSpace)
{
    Fixture f;
    TiXmlElement* t = XJXmlElement::AddTextElement(f.root, "T", "  a   b  ");
    EXPECT_EQ(XJXmlElement::GetText(t), "  a   b  ");
    EXPECT_EQ(XJXmlElement::SetText(t, "c"), 1);
    EXPECT_EQ(XJXmlElement::GetText(t), "c");
    TiXmlElement* inserted = XJXmlElement::InsertTextElement(f.root, t, "Before", "x");
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(f.root->FirstChildElement(), inserted);
    // Without an anchor there is no place to insert at, so the call returns null.
    EXPECT_EQ(XJXmlElement::InsertTextElement(f.root, nullptr, "N", "x"), nullptr);

    // Parsed back, the runs of blanks are still there.
    XJXmlDocument parsed(false);
    // TinyXML folds runs of white space by default, through a static setting shared by all
    // documents. This holds only while the layer has that folding turned off.
    parsed.Parse("<R><T>  a   b  </T></R>");
    EXPECT_EQ(XJXmlElement::GetText(parsed.RootElement()->FirstChildElement("T")), "  a   b  ");
}

TEST(XmlDocument, ElementsFromTags)
{
    // The accepted tags show the normal form: extra blanks go, unquoted values gain quotes, and
    // even a self-closing tag takes the text. The refused ones lack the brackets, the name or an
    // attribute's value, or have a second equals sign.
    struct Case
    {
        const char* tag;
        const char* printed; // null: refused
    };
    const Case cases[] = {
        {"<Entry name=\"a\"  size=3/>", "<Entry name=\"a\" size=\"3\">t</Entry>"},
        {"\t<Entry>\t", "<Entry>t</Entry>"},
        {"Entry name=a", nullptr},
        {"<>", nullptr},
        {"<Entry name>", nullptr},
        {"<Entry a=b=c>", nullptr},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        TiXmlElement* e = XJXmlElement::AddElementFromTag(f.root, c.tag, "t");
        if (!c.printed)
        {
            EXPECT_EQ(e, nullptr) << c.tag;
            // A refused tag must leave no half-built element behind under the parent.
            EXPECT_EQ(f.root->FirstChild(), nullptr) << c.tag;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.tag;
        EXPECT_EQ(Printed(*e), c.printed) << c.tag;
    }
}

TEST(XmlDocument, PropertyGroupsByKeyAndByUserId)
{
    Fixture f;
    // The value text is "type:text", so "1:7" is type 1 holding 7. Without a colon the whole text
    // is taken as the type, so "6" gives a value of type 6. The entry with ID 15000 is dropped,
    // which leaves two values from three elements, in document order.
    TiXmlElement* byNumber = XJXmlElement::AddTextElement(f.root, "Property", "");
    byNumber->SetAttribute("ID", "15950");
    byNumber->SetAttribute("Value", "1:7");
    TiXmlElement* notUser = XJXmlElement::AddTextElement(f.root, "Property", "");
    notUser->SetAttribute("ID", "15000");
    notUser->SetAttribute("Value", "1:8");
    TiXmlElement* noColon = XJXmlElement::AddTextElement(f.root, "Property", "");
    noColon->SetAttribute("ID", "50001");
    noColon->SetAttribute("Value", "6");

    // The reference keeps the group alive for the whole test; the getter is only lent the raw
    // pointer.
    XJRef<XJPropertyGroup> group(new XJPropertyGroup);
    EXPECT_TRUE(XJXmlElement::GetPropertyGroup(f.root, group.Get()));
    ASSERT_EQ(group->GetNumValues(), 2);
    EXPECT_EQ(group->GetValue(0)->GetId(), 15950);
    EXPECT_EQ(group->GetValue(0)->GetType(), 1);
    EXPECT_EQ(group->GetValue(0)->GetInt(), 7);
    EXPECT_EQ(group->GetValue(1)->GetId(), 50001);
    EXPECT_EQ(group->GetValue(1)->GetType(), 6);

    // Written back, a user id carries its type code before the text.
    Fixture out;
    EXPECT_EQ(XJXmlElement::AddPropertyGroup(out.root, *group), 1);
    TiXmlElement* first = out.root->FirstChildElement("Property");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Attribute("ID"), "15950");
    EXPECT_STREQ(first->Attribute("Value"), "1:7");
}

TEST(XmlDocument, FilesRoundTripAndMissingFilesFail)
{
    char path[] = "/tmp/corvex_xml_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        // Lives in its own block, so the writing document is gone before the reading starts and
        // the values below can only come from the file.
        XJXmlDocument doc(true);
        TiXmlElement* root = XJXmlElement::AddChildElement(&doc, "Project", 3, "");
        XJXmlElement::SetAttributeString(root, "Name", "a  b");
        ASSERT_TRUE(doc.SaveFile(XJString(path)));
    }
    XJXmlDocument back(false);
    ASSERT_TRUE(back.LoadFile(XJString(path)));
    TiXmlElement* root = back.GetRootElement("Project");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(XJXmlElement::GetID(root), 3);
    EXPECT_EQ(XJXmlElement::GetAttributeString(root, "Name", ""), "a  b");
    std::remove(path);
    // The same document has already loaded well once; a failed load must report false whatever it
    // held before.
    EXPECT_FALSE(back.LoadFile(XJString(path)));
    EXPECT_FALSE(back.SaveFile(XJString("/nonexistent-dir/x.xml")));
}

// A text that ends inside a UTF-8 character (in a quoted value, a text, a
// comment) fails to parse: what lies past its terminator, here the rest of
// a well-formed document, is never read, given as text or as a file.
TEST(XmlDocument, TextsEndingInsideACharacterAreNotReadPastTheirEnd)
{
    // start is the text up to the cut character, and rest is what would complete the document if
    // the parser ran on past the end.
    struct Case
    {
        const char* start;
        const char* rest;
    };
    const Case cases[] = {
        {"<a b=\"x", "\" c=\"1\"/>"}, {"<a>x", "</a>"}, {"<a><!-- x", " --></a>"}};
    // a character's first byte, and how many bytes it claims
    const std::pair<unsigned char, int> leads[] = {{0xc8, 2}, {0xe2, 3}, {0xf0, 4}};
    char path[] = "/tmp/corvex_xml_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const Case& k : cases)
        for (const auto& lead : leads)
        {
            // For 0xe2, which claims three bytes, the terminator stands where the second byte
            // would be and one 'y' where the third would be (3 - 2 = 1). A parser that jumps three
            // bytes lands exactly on rest and would accept the document, so an overrun shows up as
            // a wrong success.
            std::string bytes = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
                                k.start + std::string(1, char(lead.first));
            // the terminator, then bytes a read that stepped over it would
            // take as the rest of the character and of the document
            bytes += std::string(1, '\0') + std::string(size_t(lead.second - 2), 'y') + k.rest;
            SCOPED_TRACE(k.start + std::to_string(lead.second));
            XJXmlDocument doc(false);
            EXPECT_FALSE(doc.ParseText(bytes.c_str()));
            FILE* f = std::fopen(path, "wb");
            ASSERT_NE(f, nullptr);
            // Writes by size, not up to the first zero, so the file too holds the bytes behind the
            // terminator.
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            XJXmlDocument loaded(false);
            EXPECT_FALSE(loaded.LoadFile(XJString(path)));
        }
    std::remove(path);
}

// A file's line ends read as LF whatever they were, and a zero byte ends
// the text.
TEST(XmlDocument, FilesReadLineEndsAsLineFeedsUpToAZero)
{
    char path[] = "/tmp/corvex_xml_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const char bytes[] = "<a>x\r\ny\rz\n</a>\r\n\0<b>";
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    // sizeof counts the literal's own terminator, which is taken off; the zero inside the text and
    // the "<b>" after it do go into the file.
    std::fwrite(bytes, 1, sizeof bytes - 1, f);
    std::fclose(f);
    XJXmlDocument doc(false);
    ASSERT_TRUE(doc.LoadFile(XJString(path)));
    const TiXmlElement* a = doc.GetRootElement("a");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->GetText(), nullptr);
    // CR LF becomes one LF, not two, and a lone CR becomes an LF as well.
    EXPECT_STREQ(a->GetText(), "x\ny\nz\n");
    // "<b>" stands behind the zero byte; had it been read, it would follow as a sibling of a.
    EXPECT_EQ(a->NextSiblingElement(), nullptr);
    std::remove(path);
}

// Each allocation refused in turn while a document is built: nothing
// throws, the refusal is noted, and a document that lost a node says so and
// is neither printed nor saved over a file. With memory to spare the same
// build gives the same text as ever.
TEST(XmlDocument, BuildingSurvivesEachRefusedAllocation)
{
    const XJRef<XJPropertyGroup> group = SmallGroup();
    std::string expected;
    {
        XJXmlDocument doc(true);
        BuildAll(doc, *group);
        expected = PrintedDocument(doc);
    }
    // Makes sure the reference text is a real, complete document; otherwise the comparison at the
    // end of the loop could match two failures.
    ASSERT_NE(expected.find("<Entry name=\"a\" size=\"3\">t</Entry>"), std::string::npos);
    ASSERT_NE(expected.find("<Value1>5</Value1>"), std::string::npos);

    TempFile file;
    // The temporary stream is closed at the end of this statement, so "old" is on disk before the
    // loop starts.
    std::ofstream(file.path) << "old";
    long refusals = 0, marked = 0;
    // k is the number of the allocation to refuse, counted from 1. The loop has no bound of its
    // own: it ends at the first k beyond what the build needs, when the probe has refused nothing.
    for (long k = 1;; ++k)
    {
        const unsigned long before = XJGetAllocationFailures();
        XJXmlDocument* doc = nullptr;
        bool failed = false;
        {
            // Confined to this block, so that the checks, messages and prints after it can
            // allocate freely. Failed() has to be read before the probe goes away.
            corvex_test::AllocationProbe probe(k);
            // The nothrow form turns a refusal of the document's own block into null, which is
            // handled below, instead of an exception that would end the test.
            doc = new (std::nothrow) XJXmlDocument(true);
            if (doc)
                BuildAll(*doc, *group);
            failed = probe.Failed();
        }
        if (!failed)
        {
            ASSERT_NE(doc, nullptr);
            EXPECT_FALSE(doc->AllocationRefused());
            EXPECT_EQ(PrintedDocument(*doc), expected);
            delete doc;
            break;
        }
        ++refusals;
        if (!doc)
            continue; // the test's own allocation
        // The failure count must rise for a refusal anywhere in the layer, including one that cost
        // no node and so leaves the document unmarked.
        EXPECT_GT(XJGetAllocationFailures(), before)
            << "allocation " << k << (doc->AllocationRefused() ? " marked" : "");
        if (doc && doc->AllocationRefused())
        {
            ++marked;
            EXPECT_TRUE(doc->Error()) << "allocation " << k;
            EXPECT_EQ(PrintedDocument(*doc), "<refused>") << "allocation " << k;
            EXPECT_FALSE(doc->SaveFile(XJString(file.path))) << "allocation " << k;
            // The save has to give up before it touches the target, or the file's earlier contents
            // would be lost along with the node.
            EXPECT_EQ(FileText(file.path), "old") << "allocation " << k;
        }
        delete doc;
    }
    // Clears the noted failure so that tests running later in the same process don't start with
    // it.
    XJClearAllocationFailed();
    std::printf("building: %ld allocations refused one by one, %ld of them inside TinyXML\n",
                refusals, marked);
    // Guards against an empty success: if no refusal ever reached TinyXML, the checks on marked
    // documents above would not have run.
    EXPECT_GT(marked, 0);
}

// Parsing text or a file, and saving, with each allocation refused in
// turn: a clean false, a parse marked incomplete, a document that still
// saves once memory is back.
TEST(XmlDocument, ParsingAndSavingSurviveEachRefusedAllocation)
{
    const XJRef<XJPropertyGroup> group = SmallGroup();
    XJXmlDocument source(true);
    BuildAll(source, *group);
    const std::string text = PrintedDocument(source);
    TempFile file;
    // Converted once, outside the probe, so that building the string isn't among the allocations
    // refused.
    const XJString path(file.path);
    ASSERT_TRUE(source.SaveFile(path));
    const std::string saved = FileText(file.path);

    enum Entry
    {
        kParse,
        kLoad,
        kSave
    };
    // kSave comes last because its refused rounds save to the same file that kLoad reads.
    for (Entry entry : {kParse, kLoad, kSave})
    {
        long refusals = 0;
        for (long k = 1;; ++k)
        {
            // New for each round, so nothing from a failed parse carries over, and made without a
            // declaration because the text brings its own.
            XJXmlDocument doc(false);
            bool ok = false, failed = false;
            {
                corvex_test::AllocationProbe probe(k);
                if (entry == kParse)
                    ok = doc.ParseText(text.c_str());
                else if (entry == kLoad)
                    ok = doc.LoadFile(path);
                else
                    ok = source.SaveFile(path);
                failed = probe.Failed();
            }
            if (!failed)
            {
                EXPECT_TRUE(ok) << entry;
                // source has been through the refused saves by now, and writing the same bytes as
                // at first shows that they did it no harm.
                if (entry == kSave)
                    EXPECT_EQ(FileText(file.path), saved);
                else
                    EXPECT_EQ(PrintedDocument(doc), text) << entry;
                break;
            }
            ++refusals;
            EXPECT_FALSE(ok) << entry << " allocation " << k;
            if (entry != kSave)
            {
                EXPECT_TRUE(doc.AllocationRefused()) << entry << " allocation " << k;
            }
            // A refused save loses no node, so it must not mark the document; a marked one would
            // refuse the later rounds too.
            EXPECT_FALSE(source.AllocationRefused()) << entry << " allocation " << k;
        }
        XJClearAllocationFailed();
        EXPECT_GT(refusals, 0) << entry;
        std::printf("entry %d: %ld allocations refused one by one\n", entry, refusals);
    }
}

// A text read byte for byte from a file without a declaration may hold
// bytes that start no UTF-8 sequence; written under the UTF-8 declaration
// as they were, they made the file unreadable (the parser swallowed the
// quote after them). Such a byte is written as the Latin-1 character it is.
TEST(XmlDocument, TextsThatAreNoUtf8AreWrittenSoTheFileReadsAgain)
{
    // A byte that fits no complete sequence is taken as a code point of its own and written in two
    // bytes: 0xe7 becomes 0xc0 | (0xe7 >> 6) = 0xc3, then 0x80 | (0xe7 & 0x3f) = 0xa7. In a cut
    // sequence this is done byte by byte, so the two bytes of "\xe2\x82" become four.
    const struct
    {
        const char* given;
        const char* written;
    } cases[] = {
        {"plain", "plain"},
        {"\xc3\xa7o", "\xc3\xa7o"},                   // valid UTF-8 stays
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},         // three-byte sequence
        {"\xe7o", "\xc3\xa7o"},                       // Latin-1 lead byte
        {"a\xff\xfe", "a\xc3\xbf\xc3\xbe"},           // never UTF-8
        {"\xc3", "\xc3\x83"},                         // sequence cut by the end
        {"\xe2\x82", "\xc3\xa2\xc2\x82"},             // cut three-byte one
        {"\x80x\xc3\xa7", "\xc2\x80x\xc3\xa7"},       // stray continuation
    };
    for (const auto& c : cases)
    {
        TempFile file;
        {
            XJXmlDocument doc(true);
            TiXmlElement* root = XJXmlElement::AddChildElement(&doc, "Root", -1, "");
            // The same bytes go in as an attribute and as element text, since both have to come
            // out readable; in the attribute, a bad lead byte sits right before the closing quote
            // when it ends the value.
            XJXmlElement::SetAttributeString(root, "Name", c.given);
            XJXmlElement::AddTextElement(root, "T", c.given);
            ASSERT_TRUE(doc.SaveFile(file.path)) << c.given;
        }
        XJXmlDocument read(false);
        ASSERT_TRUE(read.LoadFile(file.path)) << c.given << "\n" << FileText(file.path);
        TiXmlElement* root = read.RootElement();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(std::string(~XJXmlElement::GetAttributeString(root, "Name", "")), c.written);
        EXPECT_EQ(std::string(~XJXmlElement::GetText(root->FirstChildElement("T"))), c.written);
    }
}
