// The code and the texts of an engine object's error, for test messages.
// One definition for every test file: files of one unity batch see each
// other's helpers, and two equal helpers would make every call ambiguous.
#pragma once

#include <string>

#include "XJOError.h"

namespace corvex_test
{
inline int Code(XJErrorBase& holder)
{
    const XJError* e = holder.GetErrorRecord();
    return e ? e->GetCode() : 0;
}

// Every text of the error and the errors beneath it, a line each.
inline std::string AllTexts(XJErrorBase& holder)
{
    std::string all;
    for (const XJError* e = holder.GetErrorRecord(); e; e = e->GetEarlier())
        all += ~e->GetText() + std::string("\n");
    return all;
}
} // namespace corvex_test
