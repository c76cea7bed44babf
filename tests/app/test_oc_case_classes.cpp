// The ten classes every view case holds: their tables, the values their
// keywords give and refuse, the picks of cut planes, particle traces and
// annotations, the particle traces' sync, the parts' texture images and
// the selection across a case's classes.
#include <gtest/gtest.h>

#include "NGCommandItem.h"
#include "NGOCCutplane.h"
#include "NGOCPart.h"
#include "NGOCParticleTrace.h"
#include "NGOCScalar.h"
#include "NGOCAnnotation.h"
#include "NGOCView.h"
#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGPOParticleTrace.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"

#include "XJOAllocation.h"
#include "XJODataImageManager.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOObject.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJORGBImage.h"
#include "XJORef.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_oc_case_classes
{

// Builds the object classes on their own, mostly with neither manager nor frame data, and checks
// their property tables, text parsing, picks, syncs and selection. Quiet and QuietTraces silence
// the message and command hooks, and KeepObject accepts whatever it is given, so a value that a
// pick writes can be read back from the object. A sync with an id array has to come first, since
// it makes the objects, and then a selection, since picks write to the selected objects. The
// remaining helpers make hits, packed normals and saved texture texts as input.
std::unique_ptr<NGObjectClass> Make(int kind)
{
    return std::unique_ptr<NGObjectClass>(NGCreateObjectClass(kind, nullptr, nullptr));
}

// The objects keep their values to themselves.
class KeepObject : public NGPropertiesObject
{
  public:
    explicit KeepObject(int kind) : NGPropertiesObject(kind) {}
    // Reports success and leaves both out pointers untouched, so a value set through the class
    // counts as applied although no engine object stands behind it.
    bool ApplyValue(int, int*, int*) override { return true; }
    // Claims success without changing anything, so reading values again leaves in place what a
    // test or a pick has set.
    bool ReadValue(int, int*) override { return true; }
};

// A class of the kind whose objects keep their values, silent.
template <class Base> class Quiet : public Base
{
  public:
    // Init runs here and not in Base's constructor, so virtual calls it makes already reach the
    // overrides below. Overrides of a class derived from Quiet, such as GetImageManager in
    // TextureParts, are not reached yet at this point. The this-> is needed because Init belongs
    // to a base that depends on the template parameter.
    explicit Quiet(NGObjectClassManager* manager = nullptr) { this->Init(manager, nullptr); }

  protected:
    NGPropertiesObject* CreatePropertiesObject() override
    {
        // Passes on the class's own type id, so the object belongs to the same kind as the class
        // that holds it, whatever Base is.
        return new KeepObject(this->GetTypeID());
    }
    void ShowClassMessage(int, const XJString&) override {}
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

// Particle traces keep their own objects (they hold the trace ids).
class QuietTraces : public NGOCParticleTrace
{
  public:
    // Unlike Quiet, this class leaves CreatePropertiesObject alone, so its objects are real
    // NGPOParticleTrace objects, which the sync tests cast to.
    QuietTraces() { Init(nullptr, nullptr); }

  protected:
    void ShowClassMessage(int, const XJString&) override {}
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

// Parts whose images go to the test's own image manager.
class TextureParts : public Quiet<NGOCPart>
{
  public:
    // Built after the Quiet base and destroyed before it, so neither Init nor the base's
    // destructor may count on it. It is public so that the tests can count the images loaded.
    XJDataImageManager images;

  protected:
    XJDataImageManager* GetImageManager() override { return &images; }
};

XJIntArray Ids(std::initializer_list<int> values)
{
    XJIntArray ids;
    for (int v : values)
        ids.Add(v);
    return ids;
}

// Objects with the ids, all selected.
void AddSelected(NGObjectClass& c, std::initializer_list<int> ids)
{
    // ASSERT returns from this helper and not from the test that called it; a failed sync is
    // reported, but the caller goes on with nothing newly selected.
    ASSERT_TRUE(c.SyncWithObjectIDArray(Ids(ids)));
    for (int i = 0; i < c.GetNumPropertiesObjects(); ++i)
        c.GetPropertiesObject(i)->SetSelected(true);
}

// Gives the property ids in table order. Separators are left out because they are no properties;
// TablesInOrder counts them separately.
std::vector<int> EntryIDs(const NGObjectClass& c)
{
    std::vector<int> ids;
    for (int i = 0; i < c.GetNumPropInfos(); ++i)
        if (c.GetPropInfo(i)->GetKind() != NGPropInfo::kSeparator)
            ids.push_back(c.GetPropInfo(i)->GetPropertyID());
    return ids;
}

// Lists the command tokens in the order the class creates them. When ids is given, the command ids
// are appended to it, so an initially empty vector runs parallel to the words.
std::vector<std::string> CommandWords(NGObjectClass& c, std::vector<int>* ids = nullptr)
{
    XJCommandItemArray items;
    c.CreateCommandItems(items, false);
    std::vector<std::string> words;
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        // The token is copied into a std::string before the item is deleted at the end of the same
        // pass; a kept pointer would dangle.
        words.push_back(~items[i]->GetToken());
        if (ids)
            ids->push_back(static_cast<int>(items[i]->GetID()));
        delete items[i];
    }
    return words;
}

// Sets both halves of the frame and part pairs to the same number. Node and element keep their
// defaults, so a test that needs one sets it on the returned item; a polygon of -1 stands for no
// polygon.
XJPickItem Hit(int frame, int part, int polygon, const XJVector& at)
{
    XJPickItem item;
    item.m_frame = XJIntPair(frame, frame);
    item.m_part = XJIntPair(part, part);
    item.m_iPolygonIndex = polygon;
    item.m_coordinate = at;
    return item;
}

// One frame; part 0 keeps two polygon normals of the given bytes, part 1
// keeps none.
XJRef<XJFrameSet> PackedNormalFrames(const signed char bytes[6])
{
    XJRef<XJFrameSet> frameSet(new XJFrameSet());
    frameSet->SetNumFrames(1);
    XJFrame* frame = new XJFrame();
    frame->SetFrameSet(frameSet.Get());
    frameSet->SetFrame(0, frame);
    frame->SetNumParts(2);
    for (int p = 0; p < 2; ++p)
    {
        XJPart* part = new XJPart(XJPart::kFEMPart);
        XJRef<XJDisplayNodes> display(new XJDisplayNodes());
        if (p == 0)
        {
            // A normal takes three bytes, so two normals use up the six bytes: polygon 0 has bytes
            // 0 to 2 and polygon 1 has bytes 3 to 5.
            XJNormals* normals = new XJNormals();
            normals->SetNumNormals(2);
            for (int b = 0; b < 6; ++b)
                normals->GetNormals()[b] = bytes[b];
            display->SetPolygonNormals(normals);
        }
        part->SetDisplayNodes(display.Get());
        frame->SetPart(p, part);
    }
    return frameSet;
}

std::string TempPath(const char* name)
{
    // gtest's TempDir ends with a path separator, so the name is appended directly.
    return ::testing::TempDir() + name;
}

// The saved form of a texture-image value naming the file under the id.
XJString SavedTexture(const std::string& file, int id)
{
    return XJString::Format("%d 3 99999992:\"None\" %d:\"%s\" 99999991:\"Load image...\"", id, id,
                            file.c_str());
}

// The tests stay in the namespace: the unity build shows this file the
// helpers of others.

TEST(CaseObjectClasses, TablesInOrder)
{
    // One row per class. The ids are compared in table order and without separators, so moving an
    // entry within a table fails here as much as adding or dropping one does.
    const struct
    {
        int kind;
        const char* keyword;
        const char* noun;
        int separators;
        std::vector<int> tabs;
        std::vector<int> ids;
    } cases[] = {
        {1,
         "scalar",
         "scalar",
         5,
         {0, 1, 99},
         {450, 451, 467, 453, 454, 455, 456, 463, 464, 466, 468, 469, 470, 458, 459, 462, 465}},
        {2,
         "vector",
         "vector",
         4,
         {0, 1, 2, 99},
         {0, 1, 2, 19, 3, 4, 5, 6, 7, 18, 17, 15, 14, 13, 8, 9, 10, 11, 16}},
        {4, "displacement", "displacement", 0, {0}, {500, 501, 502}},
        {8, "part", "part", 9, {0, 1, 2, 99}, {50, 99, 68, 64, 62, 51, 58, 59, 75, 76, 52, 53,
                                               55, 57, 54, 86, 56, 60, 63, 61, 69, 70, 71, 72,
                                               73, 74, 65, 66, 80, 88, 89, 84, 85, 81, 82, 83,
                                               91, 90, 92, 93, 94, 95, 96, 97, 98, 87}},
        {16, "set", "set", 1, {0, 99}, {100, 101, 102}},
        {32, "cutplane", "cutplane", 10, {0, 1, 2, 99}, {231, 200, 201, 202, 232, 233, 214, 229,
                                                         216, 238, 225, 226, 236, 237, 205, 204,
                                                         203, 208, 209, 210, 211, 212, 206, 217,
                                                         222, 219, 207, 220, 218, 224, 234, 230}},
        {64,
         "isosurface",
         "iso",
         4 + 3,
         {0, 1, 99},
         {150, 152, 154, 164, 156, 165, 151, 162, 158, 159, 161, 157, 163, 166}},
        {8192,
         "isovolume",
         "isovol",
         3 + 3,
         {0, 1, 99},
         {175, 176, 178, 179, 180, 188, 177, 186, 182, 183, 185, 181, 187, 189}},
        {4096,
         "particletrace",
         "particletrace",
         11,
         {0, 1, 2, 3, 99},
         {1700, 1704, 1705, 1706, 1707, 1708, 1709, 1713, 1714, 1715, 1710, 1711, 1712, 1701,
          1702, 1703, 1730, 1731, 1737, 1732, 1733, 1734, 1735, 1736, 1751, 1764, 1752, 1754,
          1755, 1756, 1753, 1762, 1757, 1758, 1760, 1761, 1786, 1766, 1765, 1792, 1793, 1791,
          1794, 1796, 1795, 1771, 1773, 1772, 1774, 1775, 1776, 1777, 1778, 1790}},
        {128, "annotation", "annotation", 7, {0, 1}, {302, 303, 304, 305, 307, 308, 318, 319, 320,
                                                      306, 309, 310, 311, 312, 313, 322, 327, 314,
                                                      323, 324, 325, 326, 315, 316, 317}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.keyword);
        auto c = Make(row.kind);
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->IsInitialised());
        EXPECT_EQ(c->GetTypeID(), row.kind);
        EXPECT_STREQ(~c->GetClassKeyword(), row.keyword);
        EXPECT_STREQ(~c->GetMessageNoun(), row.noun);
        EXPECT_EQ(EntryIDs(*c), row.ids);
        // Separators are table entries too: the scalar class has 17 properties and 5 separators,
        // 22 entries together.
        EXPECT_EQ(c->GetNumPropInfos(), static_cast<int>(row.ids.size()) + row.separators);
        ASSERT_EQ(c->GetNumTabs(), static_cast<int>(row.tabs.size()));
        for (int t = 0; t < c->GetNumTabs(); ++t)
            EXPECT_EQ(c->GetTab(t)->id, row.tabs[static_cast<size_t>(t)]);

        // One command per applied entry, each keyword once, then the
        // object commands; the command ids are the property ids.
        std::vector<int> commandIDs;
        const std::vector<std::string> words = CommandWords(*c, &commandIDs);
        std::vector<int> applied;
        std::set<std::string> keywords;
        for (int i = 0; i < c->GetNumPropInfos(); ++i)
        {
            const NGPropInfo* info = c->GetPropInfo(i);
            // Separators and display-only entries produce no command and are skipped, so applied
            // holds exactly the ids for which a command is expected, in table order.
            if (info->GetKind() == NGPropInfo::kSeparator || info->m_bDisplayOnly)
                continue;
            ASSERT_FALSE(info->m_keyword.IsBlank()) << info->GetPropertyID();
            // The insert reports false for a keyword already seen; two entries sharing one would
            // leave a typed command ambiguous.
            EXPECT_TRUE(keywords.insert(~info->m_keyword).second) << ~info->m_keyword;
            applied.push_back(info->GetPropertyID());
        }
        // Select, unselect and addselect are expected for each class here, and rename where the
        // class allows it. Displacement, for example, has 3 properties and no rename, so 3 + 3 = 6
        // commands.
        const size_t objectCommands = c->CanRename() ? 4u : 3u;
        // Fatal, because the checks below index commandIDs and words by the size of applied and
        // would run past their ends if commands were lacking.
        ASSERT_EQ(words.size(), applied.size() + objectCommands);
        for (size_t i = 0; i < applied.size(); ++i)
            EXPECT_EQ(commandIDs[i], applied[i]);
        EXPECT_EQ(words[applied.size()], std::string(row.keyword) + " select");
        EXPECT_EQ(std::count(words.begin(), words.end(), std::string(row.keyword) + " rename"),
                  c->CanRename() ? 1 : 0);
    }
}

TEST(CaseObjectClasses, EntriesTheTablesLeaveOut)
{
    auto scalars = Make(1);
    // These ids are gaps within the class's own number range. The lookup must answer null for them
    // and not return a neighbouring entry.
    for (int id : {452, 457, 460, 461})
        EXPECT_EQ(scalars->FindPropInfo(id), nullptr) << id;
    auto vectors = Make(2);
    EXPECT_EQ(vectors->FindPropInfo(12), nullptr);
    auto isos = Make(64);
    for (int id : {153, 155, 160})
        EXPECT_EQ(isos->FindPropInfo(id), nullptr) << id;
    EXPECT_EQ(Make(8192)->FindPropInfo(184), nullptr);

    // The cut plane's information and its clip-view link give no command.
    auto cuts = Make(32);
    // 32 properties and 10 separators. Entries without a command still count here, and
    // FindPropInfo still finds them, as the link below shows.
    EXPECT_EQ(cuts->GetNumPropInfos(), 42);
    std::vector<int> ids;
    const std::vector<std::string> words = CommandWords(*cuts, &ids);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 230), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 236), 0);
    const NGPropInfo* link = cuts->FindPropInfo(236);
    ASSERT_NE(link, nullptr);
    // The tabs of the cut plane have the ids 0, 1, 2 and 99, so -1 puts the link on none of them.
    // It stays an ordinary int property all the same.
    EXPECT_EQ(link->m_iTabID, -1);
    EXPECT_EQ(link->m_iWidgetKind, 0);
    EXPECT_EQ(link->GetKind(), NGPropInfo::kInt);
    EXPECT_STREQ(~cuts->GetDescription(), "Cutplane object class help.");
    EXPECT_EQ(std::count(words.begin(), words.end(), "cutplane show plane"), 1);

    // Keywords stand as given, misspelling included.
    auto notes = Make(128);
    const std::vector<std::string> noteWords = CommandWords(*notes);
    EXPECT_EQ(std::count(noteWords.begin(), noteWords.end(), "annotation angel pos1"), 1);
    EXPECT_EQ(std::count(noteWords.begin(), noteWords.end(), "annotation note anchor"), 1);
    // The temporary class lives until the end of this statement, which is long enough because
    // CommandWords returns copies of the tokens.
    const std::vector<std::string> moves = CommandWords(*Make(4));
    EXPECT_EQ(moves, (std::vector<std::string>{"displacement mode", "displacement scale relative",
                                               "displacement scale absolute", "displacement select",
                                               "displacement unselect", "displacement addselect"}));
}

TEST(CaseObjectClasses, KeywordsGiveTheirItems)
{
    // Several keywords begin with another one: matcolor and matcolorwhite, clamp and clamptoedge.
    // Both must be matched in full, or the shorter would swallow the longer. A keyword also has a
    // meaning per property: clamp is 10496 for 84 but 1 for 89.
    const struct
    {
        int kind;
        int id;
        const char* text;
        int expected;
    } cases[] = {
        {8, 99, "matcolorwhite", 99},
        {8, 99, "matcolor", 0},
        {8, 64, "hiddenoutline", 6},
        {8, 64, "hiddenline", 4},
        {8, 84, "clamptoedge", 33071},
        {8, 84, "clamp", 10496},
        {8, 89, "repeat", 0},
        {8, 89, "clamp", 1},
        {8, 89, "nearest", 4},
        {8, 89, "auto", 3},
        {8, 66, "20", 20},
        {4096, 1752, "comets", 4},
        {4096, 1752, "lines", 1},
        {1, 464, "blurtored", 4},
        {1, 464, "redtoyellow", 10},
        {32, 231, "cylindrical", 0},
        {32, 231, "normal", 1},
        {128, 303, "scalar", 3},
        {128, 309, "radians", 0},
        {128, 310, "4", 4},
        {2, 6, "symmetric", 101},
        {2, 6, "normal", 1},
        {2, 0, "relative", 1},
        {4, 500, "absolute", 1},
    };
    for (const auto& row : cases)
    {
        auto c = Make(row.kind);
        NGPropInfo* info = c->FindPropInfo(row.id);
        ASSERT_NE(info, nullptr) << row.id;
        // The value is made from the table entry alone and belongs to the test, so parsing is
        // checked without any object or engine.
        std::unique_ptr<NGPropVal> value(info->CreateValue(true));
        int status = 0;
        // Fatal, because after a refused text the value would hold something the text did not
        // give, and comparing it would mislead.
        ASSERT_TRUE(value->SetFromText(row.text, &status)) << row.id << " " << row.text;
        EXPECT_EQ(value->GetInt(), row.expected) << row.id << " " << row.text;
    }
    // Every texture-plane item has a keyword of its own.
    auto parts = Make(8);
    auto* plane = dynamic_cast<NGPropInfoEnum*>(parts->FindPropInfo(89));
    ASSERT_NE(plane, nullptr);
    std::set<std::string> keywords;
    for (int i = 0; i < plane->GetNumItems(); ++i)
        EXPECT_TRUE(keywords.insert(~plane->m_itemKeywords[i]).second);
    // The set drops duplicates, so 5 means that there are five items and that they have five
    // different keywords.
    EXPECT_EQ(keywords.size(), 5u);
    // The legend offers no scheme 9.
    auto scalars = Make(1);
    auto* legend = dynamic_cast<NGPropInfoEnum*>(scalars->FindPropInfo(464));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->m_itemValues.Find(9), -1);
    // With 9 left out, position 8 holds the value 10. A position in the item list must therefore
    // not be used as the value, nor the other way round.
    EXPECT_EQ(legend->m_itemValues[8], 10);
}

TEST(CaseObjectClasses, ValuesTheLimitsRefuse)
{
    // Most limits are probed from both sides: 76 takes 255 and refuses 256, and 1710 takes 1000
    // but neither 1001 nor 0. Some limits exclude their end point: 1713 refuses 0 and takes 0.5.
    // An enum refuses a number it does not list even between two that it does, as 5 for 64, where
    // 4 and 6 are items.
    const struct
    {
        int kind;
        int id;
        const char* text;
        bool accepted;
    } cases[] = {
        {8, 76, "256", false},     {8, 76, "255", true},        {8, 76, "-1", false},
        {8, 74, "129", false},     {8, 74, "128", true},        {8, 65, "20", false},
        {8, 64, "5", false},       {4096, 1710, "1001", false}, {4096, 1710, "1000", true},
        {4096, 1710, "0", false},  {4096, 1713, "0", false},    {4096, 1713, "0.5", true},
        {4096, 1734, "-1", false}, {4096, 1734, "0", true},     {4096, 1765, "101", false},
        {4096, 1765, "100", true}, {4096, 1765, "0", true},     {4096, 1732, "-5", true},
        {2, 15, "-1", false},      {2, 15, "100001", false},    {2, 15, "100000", true},
        {1, 456, "0", false},      {1, 455, "0", false},        {1, 453, "auto", true},
        {1, 455, "auto", false},   {32, 226, "-0.1", false},    {32, 233, "400", true},
        {32, 237, "-1", false},    {8192, 175, "250", true},    {64, 150, "-3", true},
        {128, 303, "2", false},    {128, 310, "6", false},
    };
    for (const auto& row : cases)
    {
        auto c = Make(row.kind);
        NGPropInfo* info = c->FindPropInfo(row.id);
        ASSERT_NE(info, nullptr) << row.id;
        std::unique_ptr<NGPropVal> value(info->CreateValue(true));
        int status = 0;
        // The return value alone tells whether the text was taken. The word auto depends on the
        // property: 453 takes it and 455 does not.
        EXPECT_EQ(value->SetFromText(row.text, &status), row.accepted)
            << row.kind << " " << row.id << " " << row.text;
    }
}

TEST(CaseObjectClasses, EntrySettings)
{
    // Result choosers list vector results where they map vectors.
    const struct
    {
        int kind;
        int id;
        int resultKind;
    } results[] = {{64, 152, 0},    {64, 154, 0},    {64, 164, 0},   {64, 156, 1},
                   {8192, 178, 0},  {8192, 180, 1},  {32, 214, 0},   {32, 216, 1},
                   {4096, 1701, 1}, {4096, 1702, 0}, {4096, 1703, 1}};
    for (const auto& row : results)
    {
        auto c = Make(row.kind);
        // The cast is a check of its own: it gives null when the entry exists but is not a result
        // chooser.
        auto* info = dynamic_cast<NGPropInfoResultID*>(c->FindPropInfo(row.id));
        ASSERT_NE(info, nullptr) << row.id;
        EXPECT_EQ(info->m_iResultKind, row.resultKind) << row.id;
        EXPECT_FALSE(info->m_bWithSection);
    }

    // Iso-volume values are edited outside 0..1; iso-surface values keep the
    // kind's default.
    auto volumes = Make(8192);
    auto* minimum = dynamic_cast<NGPropInfoFloat*>(volumes->FindPropInfo(175));
    ASSERT_NE(minimum, nullptr);
    EXPECT_FALSE(minimum->m_bEditBounded);
    auto surfaces = Make(64);
    auto* value = dynamic_cast<NGPropInfoFloat*>(surfaces->FindPropInfo(150));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->m_bEditBounded);

    // A slider range is no allowed range.
    auto cuts = Make(32);
    auto* angle = dynamic_cast<NGPropInfoFloat*>(cuts->FindPropInfo(233));
    ASSERT_NE(angle, nullptr);
    EXPECT_FLOAT_EQ(angle->m_fSliderMinimum, 0.0f);
    EXPECT_FLOAT_EQ(angle->m_fSliderMaximum, 360.0f);
    EXPECT_FLOAT_EQ(angle->m_fSliderStep, 10.0f);
    // No minimum is set, so the slider's 0 to 360 guides the slider alone. That is why
    // ValuesTheLimitsRefuse can expect 400 to be accepted for this property.
    EXPECT_FALSE(NGPropInfoFloat::IsSet(angle->m_fMinimum));
    auto* normal = dynamic_cast<NGPropInfoVector*>(cuts->FindPropInfo(201));
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->m_bWithFlipButton);
    EXPECT_TRUE(cuts->FindPropInfo(200)->m_bAtOnce);
    EXPECT_TRUE(cuts->FindPropInfo(231)->m_bDrives);

    auto notes = Make(128);
    auto* anchor = dynamic_cast<NGPropInfoItemSpec*>(notes->FindPropInfo(305));
    auto* start = dynamic_cast<NGPropInfoItemSpec*>(notes->FindPropInfo(307));
    ASSERT_TRUE(anchor && start);
    // Anchor and start share one type and differ in what they admit.
    // AnnotationPickFillsThePosition relies on this: the same element pick is taken for 305 and
    // refused for 307.
    EXPECT_TRUE(anchor->m_bElementAllowed && anchor->m_bElementNodeAllowed);
    EXPECT_FALSE(start->m_bElementAllowed || start->m_bElementNodeAllowed);
    EXPECT_TRUE(start->m_bCoordinateAllowed);
    // The mask has one bit per subtype, and 6 is 2 + 4, the second and the third. The separator
    // checked below has 4 alone, which is Angle, the subtype at index 2.
    EXPECT_EQ(notes->FindPropInfo(327)->m_iSubtypeMask, 6);
    ASSERT_EQ(notes->GetNumSubTypes(), 3);
    EXPECT_STREQ(~notes->GetSubType(2)->title, "Angle");
    // The label colours' separator of the angle stands on the appearance tab.
    const int lineColor = notes->FindPropInfoIndex(315);
    // Must be above 0 because the entry before it is read next; 0, or a negative result for a
    // missing entry, would give an index outside the table.
    ASSERT_GT(lineColor, 0);
    EXPECT_EQ(notes->GetPropInfo(lineColor - 1)->GetKind(), NGPropInfo::kSeparator);
    EXPECT_EQ(notes->GetPropInfo(lineColor - 1)->m_iTabID, 1);
    EXPECT_EQ(notes->GetPropInfo(lineColor - 1)->m_iSubtypeMask, 4);

    auto traces = Make(4096);
    ASSERT_EQ(traces->GetNumSubTypes(), 3);
    EXPECT_EQ(traces->GetSubType(1)->id, 2);
    EXPECT_STREQ(~traces->GetSubType(0)->title, "Single point");
    auto parts = Make(8);
    auto* labels = dynamic_cast<NGPropInfoEnum*>(parts->FindPropInfo(66));
    ASSERT_NE(labels, nullptr);
    // The label 20 stands at position 6, while KeywordsGiveTheirItems gets the value 20 for the
    // same text; position and value differ here too.
    EXPECT_STREQ(~labels->m_itemLabels[6], "20");
}

TEST(CaseObjectClasses, CutPlanePickReadsThePackedNormal)
{
    // Signed bytes are scaled by 127 when positive and by 128 when negative, so both ends reach
    // exactly 1 in size: 127 gives 1, 64 gives 64/127, -64 gives -0.5 and -128 gives -1.
    const signed char bytes[6] = {127, 64, 0, -64, -128, 0};
    XJRef<XJFrameSet> frames = PackedNormalFrames(bytes);
    const struct
    {
        int property;
        int part;
        int polygon;
        XJVector expected;
    } cases[] = {
        {201, 0, 0, XJVector(1.0f, 64.0f / 127.0f, 0.0f)},
        {232, 0, 1, XJVector(-0.5f, -1.0f, 0.0f)},
        // A part without normals.
        {201, 1, 0, XJVector(0.0f, 0.0f, 1.0f)},
        // The point is where the pick hit.
        {200, 0, 0, XJVector(4.0f, 5.0f, 6.0f)},
    };
    for (const auto& row : cases)
    {
        // A new class for each row, so a vector left by an earlier row cannot make a later one
        // pass.
        Quiet<NGOCCutplane> cuts;
        // The ids 3 and 8 differ from the positions 0 and 1 by which the objects are read back
        // below.
        AddSelected(cuts, {3, 8});
        XJPickResult pick;
        ASSERT_TRUE(pick.Add(Hit(0, row.part, row.polygon, XJVector(4.0f, 5.0f, 6.0f))));
        // The result 1 means the pick was used. In the other pick tests 0 means it was not, and
        // the values stay as they were.
        EXPECT_EQ(cuts.OnPick(row.property, 0, &pick, frames.Get()), 1) << row.property;
        // Both selected planes take it.
        for (int o = 0; o < 2; ++o)
        {
            const XJVector v = cuts.GetPropertiesObject(o)->FindValue(row.property)->GetVector();
            EXPECT_NEAR(v.x, row.expected.x, 1e-5f) << row.property << " " << o;
            EXPECT_NEAR(v.y, row.expected.y, 1e-5f) << row.property << " " << o;
            EXPECT_NEAR(v.z, row.expected.z, 1e-5f) << row.property << " " << o;
        }
    }
    // Shows that the tolerance can tell the scales apart: 64/128 would be 0.5, about 0.004 away,
    // far more than 1e-5.
    EXPECT_NEAR(64.0f / 127.0f, 0.50394f, 1e-5f);
}

TEST(CaseObjectClasses, CutPlanePickOutsideTheFrameSetIsNoHit)
{
    const signed char bytes[6] = {127, 0, 0, 0, 127, 0};
    XJRef<XJFrameSet> frames = PackedNormalFrames(bytes);
    Quiet<NGOCCutplane> cuts;
    AddSelected(cuts, {1});
    NGPropVal* normal = cuts.GetPropertiesObject(0)->FindValue(201);
    // Polygon 0 has the normal (1, 0, 0). Starting from (0, 1, 0) makes a wrongly accepted pick
    // visible in both x and y at the end of the test.
    ASSERT_TRUE(normal->SetVector(XJVector(0.0f, 1.0f, 0.0f), nullptr));
    // The frame set has one frame and two parts, so these are the first index past the end and the
    // first below zero, for the frame and then for the part.
    const XJPickItem misses[] = {Hit(1, 0, 0, XJVector()), Hit(-1, 0, 0, XJVector()),
                                 Hit(0, 2, 0, XJVector()), Hit(0, -1, 0, XJVector())};
    for (const XJPickItem& item : misses)
    {
        XJPickResult pick;
        ASSERT_TRUE(pick.Add(item));
        EXPECT_EQ(cuts.OnPick(201, 0, &pick, frames.Get()), 0);
        // Without a frame set there is no place to read a normal from, so the normal properties
        // must refuse the pick and not read through the null pointer.
        EXPECT_EQ(cuts.OnPick(232, 0, &pick, nullptr), 0);
    }
    XJPickResult empty;
    EXPECT_EQ(cuts.OnPick(200, 0, &empty, frames.Get()), 0);
    // An empty pick and a null one must both count as no hit, even for the point property, which
    // takes its value from the hit itself.
    EXPECT_EQ(cuts.OnPick(200, 0, nullptr, frames.Get()), 0);
    EXPECT_FLOAT_EQ(normal->GetVector().y, 1.0f);
    EXPECT_FLOAT_EQ(normal->GetVector().x, 0.0f);
}

TEST(CaseObjectClasses, ParticleTracePickSetsTheSeed)
{
    QuietTraces traces;
    ASSERT_TRUE(traces.SyncWithObjectIDArray(Ids({4})));
    traces.GetPropertiesObject(0)->SetSelected(true);
    NGPropVal* seed = traces.GetPropertiesObject(0)->FindValue(1700);
    ASSERT_NE(seed, nullptr);
    // Nothing hit: the pick stays pending.
    XJPickResult empty;
    EXPECT_EQ(traces.OnPick(1700, 1, &empty, nullptr), 0);
    EXPECT_FLOAT_EQ(seed->GetVector().x, 0.0f);
    // A node hit gives the point the pick hit, not the node.
    XJPickItem node = Hit(0, 0, -1, XJVector(1.5f, -2.0f, 3.0f));
    // Index 7 with the user id 107. Neither number may show up in the seed, which has to equal the
    // coordinate of the hit.
    node.m_node = XJIntPair(7, 107);
    XJPickResult pick;
    ASSERT_TRUE(pick.Add(node));
    // The frame set is null on purpose here: the seed comes from the hit's coordinate, so no frame
    // data is needed.
    EXPECT_EQ(traces.OnPick(1700, 1, &pick, nullptr), 1);
    EXPECT_FLOAT_EQ(seed->GetVector().x, 1.5f);
    EXPECT_FLOAT_EQ(seed->GetVector().y, -2.0f);
    EXPECT_FLOAT_EQ(seed->GetVector().z, 3.0f);
}

TEST(CaseObjectClasses, ParticleTraceSyncOnlyAdds)
{
    QuietTraces traces;
    // The sync is called through the base class, as by a caller that knows only NGObjectClass, so
    // it must still reach the particle traces' own behaviour.
    NGObjectClass& asBase = traces;
    ASSERT_TRUE(asBase.SyncWithObjectIDArray(Ids({5})));
    ASSERT_EQ(traces.GetNumPropertiesObjects(), 1);
    auto* box = dynamic_cast<NGPOParticleTrace*>(traces.GetPropertiesObject(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetClassSubType(), 1);
    EXPECT_TRUE(box->HasTraceID(5));
    box->SetName("Box");
    // It becomes a box of three seeds.
    box->SetClassSubType(4);
    // One object now stands for three trace ids. Comparing the array with one id per object would
    // take 6 and 7 for new traces, so the sync has to ask what ids an object holds.
    box->SetTraceIDs(Ids({5, 6, 7}));

    // The ids the box holds make nothing.
    ASSERT_TRUE(asBase.SyncWithObjectIDArray(Ids({7, 5, 6})));
    EXPECT_EQ(traces.GetNumPropertiesObjects(), 1);
    // A new id appends one single trace; the box stays first.
    ASSERT_TRUE(asBase.SyncWithObjectIDArray(Ids({5, 6, 7, 9})));
    ASSERT_EQ(traces.GetNumPropertiesObjects(), 2);
    // Compares the pointer, so the box must be the same object and not one made anew. Its name and
    // its place in the list survive for the same reason.
    EXPECT_EQ(traces.GetPropertiesObject(0), box);
    EXPECT_STREQ(~box->GetName(), "Box");
    const auto* added = dynamic_cast<NGPOParticleTrace*>(traces.GetPropertiesObject(1));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetClassSubType(), 1);
    EXPECT_EQ(added->GetID(), 9);
    EXPECT_EQ(added->GetNumTraces(), 1);
    // A new object has one value per table entry, with separators counted, so values and table
    // entries stay parallel.
    EXPECT_EQ(added->GetNumValues(), traces.GetNumPropInfos());
    // An empty array, or one without the old ids, removes nothing.
    EXPECT_TRUE(asBase.SyncWithObjectIDArray(XJIntArray()));
    // The ids 5, 6 and 7 are missing from this array, yet the box that holds them must stay.
    EXPECT_TRUE(asBase.SyncWithObjectIDArray(Ids({9})));
    EXPECT_EQ(traces.GetNumPropertiesObjects(), 2);
}

// A trace object that cannot be made is the engine's allocation error, as
// for the other classes, not a message to the user; the ones made stay.
TEST(CaseObjectClasses, ParticleTraceSyncReportsAnAllocationFailure)
{
    class Starved : public NGOCParticleTrace
    {
      public:
        Starved() { Init(nullptr, nullptr); }
        int createsLeft = 1;
        std::vector<std::string> messages;

      protected:
        NGPropertiesObject* CreatePropertiesObject() override
        {
            // The counter starts at 1 and is lowered after the comparison: the first call makes a
            // trace, and later ones return null. With the ids 3 and 4, the trace for 3 is made and
            // the one for 4 fails.
            return createsLeft-- > 0 ? NGOCParticleTrace::CreatePropertiesObject() : nullptr;
        }
        void ShowClassMessage(int, const XJString& text) override { messages.push_back(~text); }
        void BeginClassCommand(int) override {}
        void LogClassCommand(const XJString&) override {}
        void EndClassCommand() override {}
    } traces;
    // The failure count may already be above zero from earlier work in the same process, so the
    // check compares it with this starting value and not with 0.
    const unsigned long before = XJGetAllocationFailures();
    EXPECT_FALSE(traces.SyncWithObjectIDArray(Ids({3, 4})));
    EXPECT_GT(XJGetAllocationFailures(), before);
    // The streamed text is evaluated only when the check fails, and then messages has an element,
    // so front() is never called on an empty vector.
    EXPECT_TRUE(traces.messages.empty()) << traces.messages.front();
    ASSERT_EQ(traces.GetNumPropertiesObjects(), 1);
    EXPECT_EQ(traces.GetPropertiesObject(0)->GetID(), 3);
    // The failure is recorded outside the objects and would outlast them, so it is cleared before
    // other tests run in the same process.
    XJClearAllocationFailed();
}

TEST(CaseObjectClasses, ParticleTraceEntriesFollowTheSelectedSeeds)
{
    QuietTraces traces;
    ASSERT_TRUE(traces.SyncWithObjectIDArray(Ids({1, 2})));
    // The first object keeps subtype 1, a single trace, and the second becomes 4, a box. The rows
    // below select one, the other, or both.
    traces.GetPropertiesObject(1)->SetClassSubType(4);
    // IsEntryShown takes a position in the table and not a property id, so ids are translated
    // first.
    const int single = traces.FindPropInfoIndex(1700);
    const std::vector<int> boxEntries = {1704, 1705, 1706, 1707, 1708, 1709,
                                         1713, 1714, 1715, 1710, 1711, 1712};
    const int common = traces.FindPropInfoIndex(1701);
    const struct
    {
        bool first;
        bool second;
        bool showsSingle;
        bool showsBox;
    } cases[] = {
        {true, false, true, false}, {false, true, false, true}, {true, true, false, false}};
    for (const auto& row : cases)
    {
        traces.GetPropertiesObject(0)->SetSelected(row.first);
        traces.GetPropertiesObject(1)->SetSelected(row.second);
        // An entry is shown when it applies to the whole selection. With a single trace and a box
        // selected together, neither group applies, and only entries common to both remain.
        EXPECT_EQ(traces.IsEntryShown(single), row.showsSingle);
        for (int id : boxEntries)
            EXPECT_EQ(traces.IsEntryShown(traces.FindPropInfoIndex(id)), row.showsBox) << id;
        EXPECT_TRUE(traces.IsEntryShown(common));
    }
    int bits = 0;
    XJStringArray names;
    // Depends on the last row above, which leaves both objects selected. Their subtypes combine as
    // 1 + 4 = 5, and the names follow in rising order of the bits.
    EXPECT_TRUE(traces.GetSelectedSubTypes(&bits, &names));
    EXPECT_EQ(bits, 5);
    ASSERT_EQ(names.GetNumItems(), 2);
    EXPECT_STREQ(~names[1], "Box");
}

TEST(CaseObjectClasses, AnnotationPickFillsThePosition)
{
    Quiet<NGOCAnnotation> notes;
    AddSelected(notes, {0});
    auto* start = dynamic_cast<NGPropValItemSpec*>(notes.GetPropertiesObject(0)->FindValue(307));
    auto* anchor = dynamic_cast<NGPropValItemSpec*>(notes.GetPropertiesObject(0)->FindValue(305));
    ASSERT_TRUE(start && anchor);

    // A node with a user id is stored by its id.
    XJPickItem node = Hit(0, 2, -1, XJVector(1.0f, 2.0f, 3.0f));
    // The first number is the index and the second the user id. As there is an id, 107 is stored
    // and m_bByID is set; the 7 is not kept.
    node.m_node = XJIntPair(7, 107);
    XJPickResult nodePick;
    ASSERT_TRUE(nodePick.Add(node));
    EXPECT_EQ(notes.OnPick(307, NGPropValItemSpec::kNode, &nodePick, nullptr), 1);
    EXPECT_EQ(start->m_iItemType, NGPropValItemSpec::kNode);
    EXPECT_EQ(start->m_iItem, 107);
    EXPECT_TRUE(start->m_bByID);
    EXPECT_EQ(start->m_iPartIndex, 2);

    // A distance takes no element; the note's anchor does, by index when
    // the element has no user id.
    XJPickItem element = Hit(0, 1, -1, XJVector());
    // A second number of -1 means that the element has no user id, so the index 12 is stored and
    // m_bByID stays false.
    element.m_element = XJIntPair(12, -1);
    XJPickResult elementPick;
    ASSERT_TRUE(elementPick.Add(element));
    EXPECT_EQ(notes.OnPick(307, NGPropValItemSpec::kElement, &elementPick, nullptr), 0);
    // The refused element must leave the node picked before in place, not a half-changed position.
    EXPECT_EQ(start->m_iItem, 107);
    EXPECT_EQ(notes.OnPick(305, NGPropValItemSpec::kElement, &elementPick, nullptr), 1);
    EXPECT_EQ(anchor->m_iItemType, NGPropValItemSpec::kElement);
    EXPECT_EQ(anchor->m_iItem, 12);
    EXPECT_FALSE(anchor->m_bByID);

    // A hit on a cut plane gives the point, whatever was asked.
    XJPickItem onPlane = Hit(0, 0, 3, XJVector(-1.0f, 0.5f, 2.0f));
    // The part type marks the hit as lying on a cut plane. The request for a node then gives way
    // to a coordinate.
    onPlane.m_nPartType = XJPart::kCutPlane;
    XJPickResult planePick;
    ASSERT_TRUE(planePick.Add(onPlane));
    EXPECT_EQ(notes.OnPick(307, NGPropValItemSpec::kNode, &planePick, nullptr), 1);
    EXPECT_EQ(start->m_iItemType, NGPropValItemSpec::kCoordinate);
    EXPECT_FLOAT_EQ(start->m_coordinate.x, -1.0f);
    EXPECT_FLOAT_EQ(start->m_coordinate.z, 2.0f);

    XJPickResult empty;
    EXPECT_EQ(notes.OnPick(305, NGPropValItemSpec::kNode, &empty, nullptr), 0);
    // The element from the earlier pick is still there: an empty pick returns 0 and changes
    // nothing.
    EXPECT_EQ(anchor->m_iItemType, NGPropValItemSpec::kElement);
}

TEST(CaseObjectClasses, TextureImagesLoadOnceAndSelect)
{
    const std::string shared = TempPath("oc_case_texture.png");
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    ASSERT_TRUE(image.save(QString::fromStdString(shared), "PNG"));
    const std::string broken = TempPath("oc_case_broken.png");
    {
        // The inner block closes the file before the images are loaded; without it the bytes could
        // still be in Qt's buffer. They begin like a PNG, so the failure has to come from decoding
        // and not from the name.
        QFile file(QString::fromStdString(broken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG but nothing more");
    }
    const std::string missing = TempPath("oc_case_no_such_texture.png");

    TextureParts parts;
    ASSERT_TRUE(parts.SyncWithObjectIDArray(Ids({0, 1, 2, 3, 4})));
    // Parts 0 and 2 name the same good file, part 1 has none, part 3 names the broken file and
    // part 4 the missing one.
    const std::string names[] = {shared, "None", shared, broken, missing};
    for (int i = 0; i < 5; ++i)
    {
        NGPropVal* value = parts.GetPropertiesObject(i)->FindValue(NGOCPart::kTextureImage);
        ASSERT_NE(value, nullptr);
        const XJString saved =
            names[i] == "None" ? XJString("99999992 2 99999992:\"None\" 99999991:\"Load image...\"")
                               : SavedTexture(names[i], i == 4 ? 0 : 7);
        // Puts the parts in the state they have after a saved session is read: names and old ids
        // are known, but no image is loaded yet.
        ASSERT_TRUE(value->SetFromSaveText(saved));
    }
    parts.ReloadTextureImages();

    // One image for the two parts naming it.
    ASSERT_EQ(parts.images.GetNumImages(), 1);
    const XJRGBImage* loaded = parts.images.GetImage(0);
    EXPECT_STREQ(~loaded->GetFileName(), shared.c_str());
    EXPECT_EQ(loaded->GetWidth(), 4);
    for (int i : {0, 2})
    {
        NGPropVal* value = parts.GetPropertiesObject(i)->FindValue(NGOCPart::kTextureImage);
        // The saved id 7 is replaced by the id the manager gave the loaded image. Saved ids are
        // not valid in a new session; the file name is what links the two.
        EXPECT_EQ(value->GetInt(), loaded->GetID()) << i;
        EXPECT_STREQ(~value->GetText(), shared.c_str());
    }
    NGPropVal* none = parts.GetPropertiesObject(1)->FindValue(NGOCPart::kTextureImage);
    EXPECT_EQ(none->GetInt(), NGOCPart::kNoTextureImage);
    // The files that cannot be read leave no image and keep their names;
    // the missing one was saved under the id the new image took, and must
    // not show it.
    ASSERT_EQ(loaded->GetID(), 0);
    for (int i : {3, 4})
    {
        NGPropVal* value = parts.GetPropertiesObject(i)->FindValue(NGOCPart::kTextureImage);
        EXPECT_STREQ(~value->GetText(), names[i].c_str()) << i;
        EXPECT_NE(value->GetInt(), loaded->GetID()) << i;
    }

    // Again: nothing new is loaded, the choices list the image once.
    parts.ReloadTextureImages();
    EXPECT_EQ(parts.images.GetNumImages(), 1);
    auto* choices = dynamic_cast<NGPropValDynamicEnum*>(
        parts.GetPropertiesObject(0)->FindValue(NGOCPart::kTextureImage));
    ASSERT_NE(choices, nullptr);
    // None, the one loaded image and the load entry. Without a check for names already listed, the
    // second reload would have added the image again.
    ASSERT_EQ(choices->GetNumItems(), 3);
    EXPECT_EQ(choices->GetIDs()[0], NGOCPart::kNoTextureImage);
    EXPECT_EQ(choices->GetIDs()[2], NGOCPart::kLoadTextureImage);
    QFile::remove(QString::fromStdString(shared));
    QFile::remove(QString::fromStdString(broken));
}

TEST(CaseObjectClasses, TextureChoicesLeaveOutTheProgramsOwnImages)
{
    XJDataImageManager images;
    for (const char* name : {"logo#INTERNAL_CRXPELTA#", "wood.png"})
    {
        XJRGBImage* image = new XJRGBImage();
        image->SetFileName(name);
        // AddImage returns a negative number on failure. The test does not delete the image
        // itself; it is left to the manager.
        ASSERT_GE(images.AddImage(image), 0);
    }
    auto parts = Make(8);
    std::unique_ptr<NGPropVal> value(
        parts->FindPropInfo(NGOCPart::kTextureImage)->CreateValue(false));
    auto* choices = dynamic_cast<NGPropValDynamicEnum*>(value.get());
    ASSERT_NE(choices, nullptr);
    NGOCPart::FillTextureImageItems(choices, &images);
    ASSERT_EQ(choices->GetNumItems(), 3);
    EXPECT_STREQ(~choices->GetNames()[0], "None");
    EXPECT_STREQ(~choices->GetNames()[1], "wood.png");
    // The internal image takes index 0 in the manager but gets no choice. Choice 1 and image 1
    // agree here because None takes the place it left, so choices must be tied to images by id and
    // not by position.
    EXPECT_EQ(choices->GetIDs()[1], images.GetImage(1)->GetID());
    EXPECT_STREQ(~choices->GetNames()[2], "Load image...");
}

TEST(CaseObjectClasses, SelectingACutPlaneClearsTheCaseNotTheViews)
{
    // Two managers, as a project has one and a view case has its own. The selection is to be
    // cleared across the classes of one manager, and views belongs to the other.
    NGObjectClassManager project(true);
    auto* views = new Quiet<NGOCView>(&project);
    ASSERT_TRUE(project.AdoptObjectClass(views));
    NGObjectClassManager viewCase(true);
    auto* parts = new Quiet<NGOCPart>(&viewCase);
    auto* scalars = new Quiet<NGOCScalar>(&viewCase);
    auto* cuts = new Quiet<NGOCCutplane>(&viewCase);
    for (NGObjectClass* c : std::initializer_list<NGObjectClass*>{parts, scalars, cuts})
        ASSERT_TRUE(viewCase.AdoptObjectClass(c));
    // AddSelected marks the objects directly and does not go through the selection by name, so
    // views, parts and scalars can be selected at the same time before the call under test.
    AddSelected(*views, {0});
    AddSelected(*parts, {0, 1});
    AddSelected(*scalars, {4});
    // The cut planes exist but are not selected, so a selection found later comes from the name
    // given below.
    ASSERT_TRUE(cuts->SyncWithObjectIDArray(Ids({0, 1})));

    XJStringArray names;
    // Typed numbers count from one, so ##2 means the object at index 1.
    names.Add("##2");
    EXPECT_EQ(cuts->SelectObjectsByNames(names, false, true), 256);
    EXPECT_TRUE(cuts->IsObjectSelected(1));
    EXPECT_FALSE(parts->HasSelectedObjects());
    EXPECT_FALSE(scalars->HasSelectedObjects());
    EXPECT_TRUE(views->IsObjectSelected(0));
    // With parts and scalars cleared, the cut planes are the one class of this manager that still
    // has a selection.
    EXPECT_EQ(viewCase.GetClassWithSelection(), cuts);
}

} // namespace test_oc_case_classes
