/* test_vdm_tecplot_bytes.h - a test-side writer of Tecplot binary words, in
 * either byte order, for the forms no outside writer gives us (other
 * versions and byte orders, polyhedra, sharing, damaged records).
 */
#ifndef TEST_VDM_TECPLOT_BYTES_H
#define TEST_VDM_TECPLOT_BYTES_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tecplot_bytes
{
struct Bytes
{
    std::vector<unsigned char> b;
    bool swap = false;

    void raw(const void* p, size_t n, size_t width)
    {
        const unsigned char* c = (const unsigned char*)p;
        for (size_t k = 0; k < n; k += width)
            for (size_t i = 0; i < width; i++)
                b.push_back(swap ? c[k + width - 1 - i] : c[k + i]);
    }
    Bytes& i(int32_t v)
    {
        raw(&v, 4, 4);
        return *this;
    }
    Bytes& f(float v)
    {
        raw(&v, 4, 4);
        return *this;
    }
    Bytes& d(double v)
    {
        raw(&v, 8, 8);
        return *this;
    }
    Bytes& s(const std::string& t)
    {
        for (unsigned char c : t)
            i(c);
        return i(0);
    }
    Bytes& text(const char* t)
    {
        b.insert(b.end(), t, t + strlen(t));
        return *this;
    }
    /* "#!TD", the version text and the byte-order word */
    Bytes& header(const char* version)
    {
        text("#!TD").text(version);
        return i(1);
    }
    bool save(const std::string& path) const
    {
        FILE* fp = std::fopen(path.c_str(), "wb");
        if (!fp)
            return false;
        size_t n = b.empty() ? 0 : std::fwrite(b.data(), 1, b.size(), fp);
        std::fclose(fp);
        return n == b.size();
    }
};
} // namespace tecplot_bytes

#endif
