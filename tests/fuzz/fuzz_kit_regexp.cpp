// Wildcard patterns and POSIX expressions against names, as dataset and
// attribute selections and file names bring them in.
// Layout: a flag byte (bit 0 bracket mode, bit 1 POSIX mode), then the
// pattern up to the first newline, then the text.
#include "vsy_regexp.h"
#include "vut_err.h"

#include <stddef.h>
#include <stdint.h>
#include <string>

namespace fuzzregexp
{
void quiet(const char*, int, const char*) {}
} // namespace fuzzregexp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vut_setErrorHandler(fuzzregexp::quiet);
    if (size < 1 || size > 4096)
        return 0;
    int flags = data[0];
    std::string rest((const char*)data + 1, size - 1);
    size_t nl = rest.find('\n');
    std::string pattern = rest.substr(0, nl);
    std::string text = nl == std::string::npos ? std::string() : rest.substr(nl + 1);
    // The matcher backtracks by design: many repeats against a long text
    // take polynomial time of high degree. Keep the units fast.
    size_t repeats = 0;
    for (char ch : pattern)
        repeats += (ch == '*' || ch == '+');
    if (text.size() > 32 || repeats > 6)
        return 0;
    // Long POSIX expressions exercise glibc, not us (its compiler takes
    // minutes on a few hundred anchors and repeats); the refusal of
    // over-long ones still runs.
    if ((flags & 2) && pattern.size() > 64 && pattern.size() < 1024)
        return 0;
    pattern = pattern.c_str(); // both take C strings
    text = text.c_str();

    vsy_RegExp* r = vsy_RegExpBegin();
    if (!r)
        return 0;
    vsy_RegExpSetParami(r, 1, flags & 1);
    vsy_RegExpSetParami(r, 3, (flags >> 1) & 1);
    int m = -1;
    vsy_RegExpMatch(r, text.c_str(), &m);
    if (m != 0)
        __builtin_trap(); // nothing compiled yet
    vsy_RegExpCompile(r, pattern.c_str());
    vsy_RegExpMatch(r, text.c_str(), &m);
    if (m != 0 && m != 1)
        __builtin_trap();
    // the default mode is anchored at both ends: the whole text is the
    // match (a trailing backslash escapes the closing anchor, so not there)
    if (m == 1 && !(flags & 2) && (pattern.empty() || pattern.back() != '\\'))
    {
        if (r->bopat[0] != nullptr && r->eopat[0] - r->bopat[0] != (long)text.size())
            __builtin_trap();
    }
    vsy_RegExpEnd(r);
    return 0;
}
