// Feeds one input to the text and save-text parsers of every property value
// kind, reads back what was taken, and loads the input as the XML element
// of a properties object whose class has one property of each kind.
#include "NGObjectClass.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"

#include "XJOFrame.h"
#include "XJORef.h"
#include "XJOXmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace FuzzPropertyText
{
// Builds a new description of one property kind, with limits or items where the kind needs them,
// and stamps the id last. A kind without a case gives null before the id is written. Both callers
// use the result without a null test, so a kind added between kInt and kHtml needs a case here.
NGPropInfo* MakeInfo(int kind, int id)
{
    NGPropInfo* info = nullptr;
    switch (kind)
    {
    case NGPropInfo::kInt:
    {
        NGPropInfoInt* i = new NGPropInfoInt;
        // With these limits, a text such as "1001" or "-1" names a number outside the allowed
        // range, while "12" lies inside it.
        i->m_bPositiveOnly = true;
        i->m_iMaximum = 1000;
        info = i;
        break;
    }
    case NGPropInfo::kFloat:
    {
        NGPropInfoFloat* f = new NGPropInfoFloat;
        f->m_bAutoAllowed = true;
        f->m_fMinimum = -5.0f;
        f->m_fMaximum = 5.0f;
        info = f;
        break;
    }
    case NGPropInfo::kString:
        info = new NGPropInfoString;
        break;
    case NGPropInfo::kVector:
        info = new NGPropInfoVector;
        break;
    case NGPropInfo::kBool:
        info = new NGPropInfoBool;
        break;
    case NGPropInfo::kEnum:
    {
        NGPropInfoEnum* e = new NGPropInfoEnum;
        // Each item's two texts differ only in the case of the first letter.
        e->AddItem("Steps", "steps", 0);
        e->AddItem("Levels", "levels", 1);
        e->AddItem("Lines", "lines", 2);
        info = e;
        break;
    }
    case NGPropInfo::kDynamicEnum:
        info = new NGPropInfoDynamicEnum;
        break;
    case NGPropInfo::kColor:
        info = new NGPropInfoColor;
        break;
    case NGPropInfo::kFloatRange:
        info = new NGPropInfoFloatRange;
        break;
    case NGPropInfo::kPlane:
        info = new NGPropInfoPlane;
        break;
    case NGPropInfo::kItemSpec:
        info = new NGPropInfoItemSpec;
        break;
    case NGPropInfo::kResultID:
    {
        NGPropInfoResultID* r = new NGPropInfoResultID;
        r->m_bWithSection = true;
        info = r;
        break;
    }
    case NGPropInfo::kVoid:
        info = new NGPropInfoVoid;
        break;
    case NGPropInfo::kHtml:
        info = new NGPropInfoHtml;
        break;
    default:
        return nullptr;
    }
    info->m_iPropertyID = id;
    return info;
}

class AllKinds : public NGObjectClass
{
  public:
    AllKinds() : NGObjectClass(NGPropertiesObject::kCutplane) {}
    int BuildPropInfoTable() override
    {
        // Counts through the enumerators as plain integers, so the kinds must stay contiguous.
        // Each kind is also its property's id, which keeps the ids distinct.
        for (int kind = NGPropInfo::kInt; kind <= NGPropInfo::kHtml; ++kind)
        {
            AppendPropInfo(MakeInfo(kind, kind));
            if (kind == NGPropInfo::kBool)
                GetPropInfoTable().AddSeparator(1, -1);
        }
        return 1;
    }
};

// Both hooks report success without touching their arguments, so loading and saving work on the
// property values alone, with no cutplane behind them.
class Object : public NGPropertiesObject
{
  public:
    Object() : NGPropertiesObject(kCutplane) {}
    bool ApplyValue(int, int*, int*) override { return true; }
    bool ReadValue(int, int*) override { return true; }
};

// Nothing is compared here: the calls only have to survive whatever the text leaves in the value.
// The status is turned into text whether or not parsing worked.
void Exercise(NGPropVal* value, const XJString& text)
{
    int status = 0;
    value->SetFromText(text, &status);
    XJString shown = value->GetText();
    XJString saved = value->GetSaveText();
    XJString statusText;
    NGPropVal::GetStatusText(status, &statusText);
    value->SetFromSaveText(text);
    saved = value->GetSaveText();
    shown = value->GetText();
    // Both texts were taken before either is fed back, so the display text still describes the
    // value parsed from the raw input, not the one reloaded from its saved form.
    value->SetFromSaveText(saved);
    value->SetFromText(shown, &status);
}
} // namespace FuzzPropertyText

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzPropertyText;
    // The input carries no terminator, so it is copied into a string that adds one. Readers of
    // c_str() stop at the first zero byte: "12", a zero byte and "34" arrive as "12".
    const std::string input(reinterpret_cast<const char*>(data), size);
    const XJString text(input.c_str());
    XJFrame frame;
    for (int kind = NGPropInfo::kInt; kind <= NGPropInfo::kHtml; ++kind)
    {
        const XJRef<NGPropInfo> info(MakeInfo(kind, kind));
        std::unique_ptr<NGPropVal> typed(info->CreateValue(true));
        std::unique_ptr<NGPropVal> kept(info->CreateValue(false));
        if (kind == NGPropInfo::kDynamicEnum)
        {
            // The kind tested above makes this cast valid. Only this value is given items; the
            // other one parses the same text without them.
            NGPropValDynamicEnum* d = static_cast<NGPropValDynamicEnum*>(kept.get());
            d->AddItem(1, "Step 1", false);
            d->AddItem(2, "Final", true);
        }
        Exercise(typed.get(), text);
        Exercise(kept.get(), text);
        int status = 0;
        // Runs after both values were exercised, so the copy starts from whatever state the input
        // left in each.
        kept->CopyFrom(typed.get(), &status);
        kept->IsEqual(typed.get());
        if (kind == NGPropInfo::kItemSpec)
            static_cast<NGPropValItemSpec*>(kept.get())->ResolvePartItem(&frame, nullptr);
    }

    AllKinds objectClass;
    objectClass.Init(nullptr, nullptr);
    Object* object = new Object;
    objectClass.AddPropertiesObject(object);
    object->CreateValues();
    XJXmlDocument document(false);
    document.Parse(input.c_str());
    if (!document.Error())
    {
        object->Load(document.RootElement());
        XJXmlDocument out(false);
        TiXmlElement* element = XJXmlElement::AddChildElement(&out, "Object", -1, "");
        object->Save(element);
        // Loads the object's own output over the values it already holds, so the reader also meets
        // elements in the form the writer produces.
        object->Load(element);
    }
    return 0;
}
