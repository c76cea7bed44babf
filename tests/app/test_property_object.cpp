// The properties object over a small test class: values made from the
// table, reading and applying through a stand-in engine object, the
// dependency rules, and saving to and loading from an XML element.
#include <memory>
#include "NGObjectClass.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"

#include "XJOXmlDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace test_property_object
{
// These are property ids, not table positions. A separator takes a position too, so the indexes
// run kLevels 0, kStep 1, separator 2, kMode 3, kInfoPage 4, kReset 5, kTitle 6 and kFrames 7.
// Calls such as GetValue(3) take an index, calls such as FindValue(kMode) an id.
enum
{
    kLevels = 10,     // Int, drives the step size
    kStep = 11,       // Float
    kMode = 12,       // Enum "steps" / "levels"
    kInfoPage = 13,   // Html, display only
    kReset = 14,      // Void push button
    kTitle = 15,      // String
    kFrames = 16      // DynamicEnum
};

// The table: five entries and a separator between them.
class TestClass : public NGObjectClass
{
  public:
    TestClass() : NGObjectClass(NGPropertiesObject::kCutplane) {}
    int BuildPropInfoTable() override
    {
        NGPropInfoInt* levels = new NGPropInfoInt;
        levels->m_iPropertyID = kLevels;
        levels->m_bPositiveOnly = true;
        // A driving value makes TestObject run ApplyDependencies after it is applied or read with
        // a change. It is the one entry here with the flag, so the rule counts in the tests come
        // from kLevels alone.
        levels->m_bDrives = true;
        AppendPropInfo(levels);
        NGPropInfoFloat* step = new NGPropInfoFloat;
        step->m_iPropertyID = kStep;
        AppendPropInfo(step);
        // The separator holds position 2 but has no value, so code that walks the values by index
        // must expect a null there.
        GetPropInfoTable().AddSeparator(1, -1);
        NGPropInfoEnum* mode = new NGPropInfoEnum;
        mode->m_iPropertyID = kMode;
        // A fresh value reads "steps". The load tests rely on this: "steps" after a refused load
        // shows that the "levels" in the element was not taken.
        mode->AddItem("Steps", "steps", 0);
        mode->AddItem("Levels", "levels", 1);
        AppendPropInfo(mode);
        NGPropInfoHtml* page = new NGPropInfoHtml;
        page->m_iPropertyID = kInfoPage;
        // Display only keeps the page out of both ApplyValues and Save, even when it holds a text.
        page->m_bDisplayOnly = true;
        AppendPropInfo(page);
        NGPropInfoVoid* reset = new NGPropInfoVoid;
        reset->m_iPropertyID = kReset;
        AppendPropInfo(reset);
        NGPropInfoString* title = new NGPropInfoString;
        title->m_iPropertyID = kTitle;
        AppendPropInfo(title);
        NGPropInfoDynamicEnum* frames = new NGPropInfoDynamicEnum;
        frames->m_iPropertyID = kFrames;
        AppendPropInfo(frames);
        return 1;
    }
};

// What the engine object holds, by property id as text.
struct StandInEngine
{
    // An id without an entry means that the engine has nothing for that value. ReadValue then
    // reports it as unchanged instead of failing.
    std::map<int, std::string> values;
    // False plays a deleted engine object: ApplyValue and ReadValue then return false before they
    // touch a value, the status word or this struct.
    bool exists = true;
    // Property ids in the order in which they were applied, so a test can check order and
    // omissions with one comparison.
    std::vector<int> applied;
};

class TestObject : public NGPropertiesObject
{
  public:
    // The default kind is kCutplane, which a saved element shows as ClassType 32. Load compares
    // this type, so a test that needs a refusal passes another one.
    explicit TestObject(StandInEngine* engine, int classType = kCutplane)
        : NGPropertiesObject(classType), m_pEngine(engine)
    {
    }
    bool ApplyValue(int index, int* status, int* updateFlags) override
    {
        NGPropVal* value = GetValue(index);
        // The index of a separator gives a null value and is refused here, whereas ReadValue
        // accepts it as having nothing to read.
        if (!value || !m_pEngine->exists)
            return false;
        m_pEngine->applied.push_back(value->GetPropertyID());
        // The text is copied into a std::string, so the entry does not depend on how long the text
        // returned by GetText lives.
        m_pEngine->values[value->GetPropertyID()] = ~value->GetText();
        if (status)
            *status = 0;
        // The bit is or-ed in, so one flags word can collect the results of several applies.
        if (updateFlags)
            *updateFlags |= 1;
        if (value->GetInfo()->m_bDrives)
            ApplyDependencies(value);
        return true;
    }
    bool ReadValue(int index, int* status) override
    {
        NGPropVal* value = GetValue(index);
        // This check comes before the one for a null value: with the engine object gone even a
        // separator index returns false, and with it there a separator returns true.
        if (!m_pEngine->exists)
            return false;
        if (!value)
            return true;
        auto it = m_pEngine->values.find(value->GetPropertyID());
        if (it == m_pEngine->values.end())
        {
            // The value keeps what it had and the call still succeeds; the bit is how the caller
            // learns that nothing moved.
            if (status)
                *status = NGPropVal::kUnchanged;
            return true;
        }
        const bool ok = value->SetFromText(it->second.c_str(), status);
        // The rule runs here only if the caller passed a status word and the value really changed.
        // With a null status the new value is stored but its dependants are left as they were, and
        // the caller has to run the rule.
        if (ok && status && !(*status & NGPropVal::kUnchanged) && value->GetInfo()->m_bDrives)
            ApplyDependencies(value);
        return ok;
    }
    void ApplyDependencies(NGPropVal* value) override
    {
        // Counted before the id is looked at, so a call for a value without a rule would show up
        // in the tests as well.
        ++m_iRuleRuns;
        // Fewer than 5 levels enable the step: 3 leaves kStep enabled, 7 disables it, and 5 would
        // disable it too.
        if (value->GetPropertyID() == kLevels)
            SetValueEnabled(kStep, value->GetInt() < 5, false);
    }
    int m_iRuleRuns = 0;

  private:
    // Not owned. The engine must be there for as long as values are applied or read through this
    // object.
    StandInEngine* m_pEngine;
};

struct ObjectFixture
{
    StandInEngine engine;
    TestClass* objectClass = new TestClass;
    // Initialised from objectClass, so it has to stay declared after it. Being declared after
    // engine, it also deletes the class while the engine still exists.
    std::unique_ptr<TestClass> owner{objectClass};
    TestObject* object = new TestObject(&engine);

    ObjectFixture()
    {
        // Init comes before CreateValues because the values are made from the property table, and
        // the object must be linked to its class before it can find that table.
        EXPECT_EQ(objectClass->Init(nullptr, nullptr), 1);
        objectClass->AddPropertiesObject(object);
        object->SetID(0);
        object->SetName("Cutplane 1");
        object->CreateValues();
    }
};

std::string ObjectPrinted(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks, so an element can be compared with a
    // single-line string.
    printer.SetStreamPrinting();
    node.Accept(&printer);
    return printer.CStr();
}
} // namespace test_property_object

using namespace test_property_object;

TEST(PropertiesObject, ValuesFollowTheTableWithNullAtTheSeparator)
{
    ObjectFixture f;
    // Seven properties and the separator give eight slots.
    ASSERT_EQ(f.object->GetNumValues(), 8);
    EXPECT_EQ(f.object->GetValue(2), nullptr);
    EXPECT_EQ(f.object->GetValue(3)->GetPropertyID(), kMode);
    EXPECT_EQ(f.object->FindValueIndex(kTitle), 6);
    // 2147483647 is the id that separators carry. The search must give null for it, not the empty
    // slot at index 2.
    EXPECT_EQ(f.object->FindValue(2147483647), nullptr);
    EXPECT_EQ(f.object->FindValue(99), nullptr);
    EXPECT_FALSE(f.object->GetValue(0)->IsTemporary());
    EXPECT_EQ(f.object->GetPropInfo(3)->m_iPropertyID, kMode);
    EXPECT_EQ(f.object->GetObjectClass(), f.objectClass);
    EXPECT_EQ(f.objectClass->FindPropertiesObject(0), f.object);
    // The derived-object kinds make their own objects; one outside a case
    // finds no engine object and refuses the apply with a clear status
    // word. A value that is no kind makes none.
    for (int kind : {32, 64, 8192})
    {
        // The caller owns what the factory returns.
        std::unique_ptr<NGPropertiesObject> unlinked(NGPropertiesObject::CreateForClassType(kind));
        ASSERT_NE(unlinked, nullptr);
        EXPECT_EQ(unlinked->GetClassType(), kind);
        int status = 0;
        EXPECT_FALSE(unlinked->ApplyValue(0, &status, nullptr));
        EXPECT_EQ(status, 0);
    }
    // Each kind is a single bit. 3 would be scalar and vector together, which is not a kind.
    EXPECT_EQ(NGPropertiesObject::CreateForClassType(3), nullptr);
}

TEST(PropertiesObject, FactoryMakesEveryKindWithSubtypeOne)
{
    // Names are compared by their first 15 characters. "NGPODisplacement" has 16, so
    // "NGPODisplacemen" is expected, and "NGPOParticleTrace" is expected as "NGPOParticleTra"; the
    // others fit whole.
    const struct
    {
        int type;
        const char* className;
    } kinds[] = {
        {1, "NGPOScalar"},   {2, "NGPOVector"},     {4, "NGPODisplacement"},
        {8, "NGPOPart"},     {16, "NGPOSet"},       {32, "NGPOCutplane"},
        {64, "NGPOIsosurface"}, {128, "NGPOAnnotation"}, {256, "NGPOView"},
        {512, "NGPOViewcase"}, {1024, "NGPOPlot"},    {2048, "NGPOCurve"},
        {4096, "NGPOParticleTrace"}, {8192, "NGPOIsovolume"},
    };
    for (const auto& kind : kinds)
    {
        std::unique_ptr<NGPropertiesObject> made(NGPropertiesObject::CreateForClassType(kind.type));
        ASSERT_NE(made, nullptr) << kind.type;
        EXPECT_EQ(made->GetClassType(), kind.type);
        EXPECT_EQ(made->GetClassSubType(), 1) << kind.type;
        // The engine keeps 15 characters of a class name.
        EXPECT_EQ(std::string(made->GetClassName()), std::string(kind.className).substr(0, 15))
            << kind.type;
        EXPECT_EQ(made->GetID(), -1);
        EXPECT_FALSE(made->IsSelected());
    }
    // No bit, two bits, the bit after the last kind, and all bits set.
    for (int other : {0, 3, 16384, -1})
        EXPECT_EQ(NGPropertiesObject::CreateForClassType(other), nullptr) << other;
}

TEST(PropertiesObject, ReadRunsEveryDrivingRuleOnceAndApplySkipsDisplayOnly)
{
    ObjectFixture f;
    f.engine.values[kLevels] = "7";
    f.engine.values[kTitle] = "T";
    f.object->ReadValues();
    EXPECT_EQ(f.object->FindValue(kLevels)->GetInt(), 7);
    // The value went from 0 to 7, which could run the rule once for the change and again for the
    // whole read. The count shows that it ran just once.
    EXPECT_EQ(f.object->m_iRuleRuns, 1);
    EXPECT_FALSE(f.object->FindValue(kStep)->IsEnabled());
    // Unchanged on the second read, the rule still runs once.
    f.object->ReadValues();
    EXPECT_EQ(f.object->m_iRuleRuns, 2);

    f.object->ApplyValues();
    EXPECT_FALSE(f.object->IsApplying());
    // The separator, the display-only page and the push button are left out. kStep is applied
    // although the rule has disabled it: being disabled does not keep a value from the engine.
    const std::vector<int> expected = {kLevels, kStep, kMode, kTitle, kFrames};
    EXPECT_EQ(f.engine.applied, expected);

    // A deleted engine object is not found; nothing changes.
    f.engine.exists = false;
    int status = 0;
    EXPECT_FALSE(f.object->ReadValue(0, &status));
    f.object->SetValueEnabled(kStep, true, true);
    EXPECT_TRUE(f.object->FindValue(kStep)->IsEnabled());
    // An id without a value is ignored.
    f.object->SetValueEnabled(99, false, false);
}

TEST(PropertiesObject, SaveWritesIdentityAndStoredValuesOnly)
{
    ObjectFixture f;
    ASSERT_TRUE(f.object->FindValue(kMode)->SetFromText("levels", nullptr));
    // The page is given a text so that its absence from the saved element can only come from its
    // being display only.
    ASSERT_TRUE(f.object->FindValue(kInfoPage)->SetFromText("<b>info</b>", nullptr));
    ASSERT_TRUE(f.object->FindValue(kStep)->SetFromText("2.5", nullptr));
    XJXmlDocument doc(false);
    TiXmlElement* element = XJXmlElement::AddChildElement(&doc, "Object", -1, "");
    ASSERT_TRUE(f.object->Save(element));
    // Values still at their default are written too, such as 0 for kLevels and -1 0 for kFrames.
    // The float carries four words: value, slider low, slider high and auto flag. The comparison
    // also fixes the order of attributes and properties.
    EXPECT_EQ(ObjectPrinted(*element),
              "<Object ID=\"0\" Name=\"Cutplane 1\" ClassType=\"32\" ClassSubType=\"1\">"
              "<Property ID=\"10\" Value=\"0\" />"
              "<Property ID=\"11\" Value=\"2.500000 0.000000 0.000000 0\" />"
              "<Property ID=\"12\" Value=\"levels\" />"
              "<Property ID=\"15\" Value=\"\" />"
              "<Property ID=\"16\" Value=\"-1 0\" />"
              "</Object>");
}

TEST(PropertiesObject, LoadRestoresValuesAndRefusesOtherObjects)
{
    ObjectFixture f;
    XJXmlDocument doc(false);
    TiXmlElement* element = XJXmlElement::AddChildElement(&doc, "Object", -1, "");
    ASSERT_TRUE(f.object->FindValue(kMode)->SetFromText("levels", nullptr));
    ASSERT_TRUE(f.object->FindValue(kLevels)->SetFromText("6", nullptr));
    ASSERT_TRUE(f.object->FindValue(kTitle)->SetFromText("  A  b ", nullptr));
    // A new object has subtype 1, so 4 can only come from the element.
    f.object->SetClassSubType(4);
    f.object->SetName("Plane  two");
    ASSERT_TRUE(f.object->Save(element));
    // An unknown property id and one without a value are skipped.
    TiXmlElement* unknown = XJXmlElement::AddChildElement(element, "Property", 77, "");
    XJXmlElement::SetAttributeString(unknown, "Value", "x");
    XJXmlElement::AddChildElement(element, "Property", kLevels, "");

    // A second engine keeps the record of the loaded object apart, so that any apply during the
    // load would be seen.
    StandInEngine engine;
    TestObject* loaded = new TestObject(&engine);
    f.objectClass->AddPropertiesObject(loaded);
    // Load fills values that exist already, so they have to be made first.
    loaded->CreateValues();
    ASSERT_TRUE(loaded->Load(element));
    EXPECT_EQ(loaded->GetID(), 0);
    EXPECT_EQ(loaded->GetName(), "Plane  two");
    EXPECT_EQ(loaded->GetClassSubType(), 4);
    EXPECT_EQ(loaded->FindValue(kMode)->GetText(), "levels");
    EXPECT_EQ(loaded->FindValue(kLevels)->GetInt(), 6);
    EXPECT_EQ(loaded->FindValue(kTitle)->GetText(), "  A  b ");
    EXPECT_TRUE(engine.applied.empty()); // loading applies nothing

    // Another class type, or a missing attribute: false, nothing changed.
    StandInEngine other;
    TestObject part(&other, NGPropertiesObject::kPart);
    // The object lives on the stack, so it is only linked to the class to reach the table and is
    // not added to its list.
    part.SetObjectClass(f.objectClass);
    part.CreateValues();
    part.SetID(5);
    EXPECT_FALSE(part.Load(element));
    EXPECT_EQ(part.GetID(), 5);
    EXPECT_EQ(part.FindValue(kLevels)->GetInt(), 0);
    for (const char* attribute : {"ID", "Name", "ClassType", "ClassSubType"})
    {
        XJXmlDocument copy(false);
        // InsertEndChild adds a copy, so removing an attribute leaves the source element whole for
        // the next round.
        TiXmlNode* clone = copy.InsertEndChild(*element);
        clone->ToElement()->RemoveAttribute(attribute);
        TestObject fresh(&other);
        fresh.SetObjectClass(f.objectClass);
        fresh.CreateValues();
        EXPECT_FALSE(fresh.Load(clone->ToElement())) << attribute;
        EXPECT_EQ(fresh.GetID(), -1) << attribute;
        EXPECT_EQ(fresh.FindValue(kMode)->GetText(), "steps") << attribute;
    }
}

TEST(PropertiesObject, PropertyWithoutIDStopsTheLoadAfterEarlierOnes)
{
    ObjectFixture f;
    XJXmlDocument doc(false);
    TiXmlElement* element = XJXmlElement::AddChildElement(&doc, "Object", 3, "");
    XJXmlElement::SetAttributeString(element, "Name", "N");
    XJXmlElement::SetAttributeInt(element, "ClassType", 32);
    XJXmlElement::SetAttributeInt(element, "ClassSubType", 1);
    TiXmlElement* first = XJXmlElement::AddChildElement(element, "Property", kLevels, "");
    XJXmlElement::SetAttributeString(first, "Value", "9");
    // AddTextElement is given no id, which makes this the Property element without one.
    TiXmlElement* broken = XJXmlElement::AddTextElement(element, "Property", "");
    XJXmlElement::SetAttributeString(broken, "Value", "3");
    TiXmlElement* after = XJXmlElement::AddChildElement(element, "Property", kTitle, "");
    XJXmlElement::SetAttributeString(after, "Value", "late");
    // A false result does not mean that nothing changed. The identity and the properties before
    // the broken one stay loaded, here ID 3 and 9 levels, while the title after it is never
    // reached. Only a failed identity check leaves the object as it was.
    EXPECT_FALSE(f.object->Load(element));
    EXPECT_EQ(f.object->GetID(), 3);
    EXPECT_EQ(f.object->FindValue(kLevels)->GetInt(), 9);
    EXPECT_EQ(f.object->FindValue(kTitle)->GetText(), "");
}

TEST(PropertiesObject, SelectionFlags)
{
    ObjectFixture f;
    // The result tells whether the flag changed, not whether the object is selected, so the same
    // call again gives false.
    EXPECT_TRUE(f.object->SetSelected(true));
    EXPECT_FALSE(f.object->SetSelected(true));
    // The result is made of the kind bits of the objects that lost their selection, and is 0 if
    // none did.
    EXPECT_EQ(f.objectClass->ClearObjectSelection(nullptr), NGPropertiesObject::kCutplane);
    EXPECT_FALSE(f.object->IsSelected());
    EXPECT_EQ(f.object->ClearSelection(nullptr), 0);
}

namespace test_property_object
{
// A plot whose curves form a class of their own.
class PlotObject : public TestObject
{
  public:
    PlotObject(StandInEngine* engine, NGObjectClass* curves)
        : TestObject(engine, kPlot), m_pCurves(curves)
    {
    }
    // ClearSelection reaches the curves through this class, which the plot does not own.
    NGObjectClass* GetChildObjectClass() override { return m_pCurves; }

  private:
    NGObjectClass* m_pCurves;
};
} // namespace test_property_object

TEST(PropertiesObject, ClearingAPlotClearsItsCurves)
{
    StandInEngine engine;
    // Init and CreateValues are not called, since selecting and clearing need no property values.
    TestClass curves;
    TestObject* curve = new TestObject(&engine, NGPropertiesObject::kCurve);
    TestObject* other = new TestObject(&engine, NGPropertiesObject::kCurve);
    curves.AddPropertiesObject(curve);
    curves.AddPropertiesObject(other);
    PlotObject plot(&engine, &curves);
    plot.SetSelected(true);
    curve->SetSelected(true);
    // 1024 for the plot and 2048 for the curves, so 3072. One selected curve of the two is enough
    // to set the curve bit.
    EXPECT_EQ(plot.ClearSelection(nullptr),
              NGPropertiesObject::kPlot | NGPropertiesObject::kCurve);
    EXPECT_FALSE(plot.IsSelected());
    EXPECT_FALSE(curve->IsSelected());
    // The class to leave alone keeps its selection.
    curve->SetSelected(true);
    plot.SetSelected(true);
    EXPECT_EQ(plot.ClearSelection(&curves), NGPropertiesObject::kPlot);
    EXPECT_TRUE(curve->IsSelected());
}

TEST(PropertiesObject, RefreshValueReadsOneValueAgain)
{
    ObjectFixture f;
    f.engine.values[kLevels] = "3";
    // Takes a property id, not an index. The value goes from 0 to 3, so the rule runs once, and as
    // 3 is below 5 the step stays enabled.
    f.object->RefreshValue(kLevels);
    EXPECT_EQ(f.object->FindValue(kLevels)->GetInt(), 3);
    EXPECT_EQ(f.object->m_iRuleRuns, 1);
    EXPECT_TRUE(f.object->FindValue(kStep)->IsEnabled());
    f.object->RefreshValue(99); // no such value: nothing happens
    EXPECT_EQ(f.object->m_iRuleRuns, 1);
}
