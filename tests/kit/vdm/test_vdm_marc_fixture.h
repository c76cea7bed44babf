// Test-side writer of MARC post files in their three physical forms:
// 1 formatted text, 2 a plain word stream, 3 framed binary records, the
// binary forms in either byte order. The same calls give the same logical
// content in every form, so one model checks all of them.
#ifndef TEST_VDM_MARC_FIXTURE_H
#define TEST_VDM_MARC_FIXTURE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace marcfixture
{
struct Writer
{
    int form = 1;
    bool swap = false;
    bool dExponent = false; // formatted floats as 1.5000D+02
    int perLine = 6;        // formatted numbers per line
    std::string out;

    Writer(int f = 1, bool s = false) : form(f), swap(s) {}

    void word(std::string& to, uint32_t w, bool number) const
    {
        if (number && swap)
            w = (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
        char b[4];
        std::memcpy(b, &w, 4);
        to.append(b, 4);
    }
    void charWord(std::string& to, char c) const
    {
        char b[4] = {c, 0, 0, 0};
        to.append(b, 4);
    }
    void record(const std::string& body)
    {
        if (form == 3)
            word(out, (uint32_t)body.size(), true);
        out += body;
        if (form == 3)
            word(out, (uint32_t)body.size(), true);
    }
    static std::string pad(std::string s, size_t n)
    {
        s.resize(n, ' ');
        return s;
    }

    void header(int id, const std::string& title)
    {
        char idt[16];
        std::snprintf(idt, sizeof idt, "%5d", id);
        std::string h = "=beg=" + std::string(idt) + "  " + title + ")";
        if (form == 1)
        {
            out += h + "\n";
            return;
        }
        h = pad(h, 70);
        std::string body;
        for (char c : h)
            charWord(body, c);
        record(body);
    }
    void ints(const std::vector<int>& v)
    {
        if (form == 1)
        {
            for (size_t k = 0; k < v.size(); k++)
            {
                char f[32];
                std::snprintf(f, sizeof f, "%13d", v[k]);
                out += f;
                if ((k + 1) % perLine == 0 || k + 1 == v.size())
                    out += "\n";
            }
            return;
        }
        std::string body;
        for (int x : v)
            word(body, (uint32_t)x, true);
        record(body);
    }
    void floats(const std::vector<float>& v)
    {
        if (form == 1)
        {
            for (size_t k = 0; k < v.size(); k++)
            {
                char f[32];
                std::snprintf(f, sizeof f, "%13.6E", (double)v[k]);
                if (dExponent)
                    for (char* c = f; *c; c++)
                        if (*c == 'E')
                            *c = 'D';
                out += f;
                if ((k + 1) % perLine == 0 || k + 1 == v.size())
                    out += "\n";
            }
            return;
        }
        std::string body;
        for (float x : v)
        {
            uint32_t w;
            std::memcpy(&w, &x, 4);
            word(body, w, true);
        }
        record(body);
    }
    void text(const std::string& s, size_t width)
    {
        std::string t = pad(s, width);
        if (form == 1)
        {
            out += t + "\n";
            return;
        }
        std::string body;
        for (char c : t)
            charWord(body, c);
        record(body);
    }
    // integers and a name on one line (one record), as post-code lists hold
    void intText(const std::vector<int>& v, const std::string& s, size_t width)
    {
        std::string t = pad(s, width);
        if (form == 1)
        {
            for (int x : v)
            {
                char f[32];
                std::snprintf(f, sizeof f, "%13d", x);
                out += f;
            }
            // trailing blanks of the name are dropped as editors do
            size_t end = t.find_last_not_of(' ');
            out += (end == std::string::npos ? std::string() : t.substr(0, end + 1)) + "\n";
            return;
        }
        std::string body;
        for (int x : v)
            word(body, (uint32_t)x, true);
        for (char c : t)
            charWord(body, c);
        record(body);
    }

    bool save(const std::string& path) const
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        return std::fclose(f) == 0 && ok;
    }
};

inline std::string tempPath(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : "/tmp";
    char pid[32];
    std::snprintf(pid, sizeof pid, "%ld", (long)getpid());
    return base + "/marc_" + pid + "_" + name;
}
} // namespace marcfixture

#endif
