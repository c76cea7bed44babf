// FORGE state names carry the pilot value and the step of each state; a
// plot against one of them reads its x values from there.
#include "NGViewCase.h"
#include "NGReaderRecord.h"

#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFrame.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace ng_forge_state_value
{
// Turns a plot's axis title into a number read out of the name of the frame's state.
// GetFrameAxisValue checks the reader kind, gets the state's meta info through StateInfo, and lets
// the title pick a field that FieldValue cuts out and ToFloat converts. kUndefined, the largest
// float, stands for "no value here". NGForgeStateValue is the entry for callers outside the class
// and hands over a copy of the title.
const float kUndefined = 3.4028235e38f;
const int kForgeReader = kNGReaderTransvalor;

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    // The second search cannot fail, because a non-blank character was found above.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The text after the first ':' of the comma-separated field (0-based),
// trimmed; empty when the name has fewer fields or the field no ':'.
std::string FieldValue(const std::string& name, int field)
{
    size_t start = 0;
    for (int i = 0; i < field; ++i)
    {
        const size_t comma = name.find(',', start);
        if (comma == std::string::npos)
            return std::string();
        start = comma + 1;
    }
    const size_t end = name.find(',', start);
    // The last field has no closing comma, so npos goes through as the length: in "A:1,B: 2" field
    // 1 starts at 4 and gives "2".
    const std::string text = name.substr(start, end == std::string::npos ? end : end - start);
    const size_t colon = text.find(':');
    return colon == std::string::npos ? std::string() : Trim(text.substr(colon + 1));
}

float ToFloat(const std::string& text)
{
    char* rest = nullptr;
    const float value = std::strtof(text.c_str(), &rest);
    // strtof leaves rest at the start when it finds no number; such text, an empty field included,
    // reads as 0 and not as kUndefined.
    return rest == text.c_str() ? 0.0f : value;
}

XJDataStateInfo* StateInfo(const XJDatabase* database, const XJFrame* frame)
{
    const XJDataState* state = frame ? frame->GetDataState() : nullptr;
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    return state && meta ? meta->m_apStateInfo.FindByID(state->GetID()) : nullptr;
}
} // namespace ng_forge_state_value

float NGViewCase::GetFrameAxisValue(XJFrame* frame, XJString& title) const
{
    using namespace ng_forge_state_value;
    const XJDatabase* database = GetDatabase();
    const XJDataInterface* reader = database ? database->GetInterface() : nullptr;
    if (!reader || reader->GetKindID() != kForgeReader)
        return kUndefined;
    const XJDataStateInfo* info = StateInfo(database, frame);
    if (!info || info->GetName().IsBlank())
        return kUndefined;
    // The caller's title is changed here, but stays as it was on the early returns above.
    title = title.ToLower();
    title.Trim();
    const std::string lower(~title);
    const std::string name(~info->GetName());
    // "pilot" is tested first and wins in a title that holds both words.
    if (lower.find("pilot") != std::string::npos)
        return ToFloat(FieldValue(name, 1));
    if (lower.find("step") != std::string::npos)
    {
        const std::string value = FieldValue(name, 2);
        // Keeps the first word: "3 of 10" gives "3". Without a blank, npos keeps the whole text.
        return ToFloat(value.substr(0, value.find_first_of(" \t")));
    }
    return kUndefined;
}

float NGForgeStateValue(const NGViewCase* viewCase, XJFrame* frame, const XJString& quantity)
{
    if (!viewCase)
        return ng_forge_state_value::kUndefined;
    XJString title(quantity);
    return viewCase->GetFrameAxisValue(frame, title);
}
