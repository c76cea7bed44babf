// Compressed records as a result file holds them, and arbitrary data
// through the compressor.
// Layout: byte 0 the output area size (1..256), byte 1 where the input
// splits into a mode-1 and a mode-2 piece, then the bytes.
#include "vsy_zmem.h"
#include "vut_err.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <vector>
#include <zlib.h>

namespace fuzzzmem
{
void quiet(const char*, int, const char*) {}

/* Runs one piece through output areas; false after a failure. */
bool pump(vsy_ZMem* z, bool compress, int mode, const uint8_t* in, size_t len, size_t area,
          std::vector<uint8_t>* out)
{
    std::vector<uint8_t> buf(area);
    int more = 1;
    for (int calls = 0; more; calls++)
    {
        if (calls > 1000000 || out->size() > (64u << 20))
            return false;
        uint64_t count = 0;
        if (compress)
            vsy_ZMemCompress(z, mode, len, in, area, buf.data(), &count, &more);
        else
            vsy_ZMemUncompress(z, mode, len, in, area, buf.data(), &count, &more);
        if (count > area)
            __builtin_trap();
        out->insert(out->end(), buf.begin(), buf.begin() + (long)count);
        if (vsy_ZMemError(z))
            return false;
    }
    return true;
}
} // namespace fuzzzmem

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzzzmem;
    vut_setErrorHandler(quiet);
    if (size < 2)
        return 0;
    size_t area = 1 + data[0];
    const uint8_t* in = data + 2;
    size_t len = size - 2;
    size_t split = len ? data[1] % (len + 1) : 0;

    vsy_ZMem* z = vsy_ZMemBegin();
    if (!z)
        return 0;
    // expansion of untrusted bytes: any outcome but a crash is fine
    std::vector<uint8_t> out;
    if (pump(z, false, 1, in, split, area, &out))
        pump(z, false, 2, in + split, len - split, area, &out);

    // compression must round-trip through zlib's own gzip reader
    std::vector<uint8_t> packed;
    bool ok = pump(z, true, 1, in, split, area, &packed) &&
              pump(z, true, 2, in + split, len - split, area, &packed);
    if (!ok || z->open)
        __builtin_trap();
    z_stream s;
    memset(&s, 0, sizeof(s));
    if (inflateInit2(&s, 31) != Z_OK)
        __builtin_trap();
    std::vector<uint8_t> back(len + 1);
    s.next_in = packed.data();
    s.avail_in = (uInt)packed.size();
    s.next_out = back.data();
    s.avail_out = (uInt)back.size();
    int ret = inflate(&s, Z_FINISH);
    size_t got = back.size() - s.avail_out;
    inflateEnd(&s);
    if (ret != Z_STREAM_END || got != len || (len && memcmp(back.data(), in, len) != 0))
        __builtin_trap();
    vsy_ZMemEnd(z);
    return 0;
}
