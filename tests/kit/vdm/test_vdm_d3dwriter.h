// Test-side writer of small LS-DYNA state databases: words remember whether
// they are integers or reals, so one model comes out in 4- or 8-byte words,
// either byte order and with integers in either half of an 8-byte word.
#ifndef TEST_VDM_D3DWRITER_H
#define TEST_VDM_D3DWRITER_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_d3dwriter
{
struct Word
{
    bool real;
    int32_t i;
    double r;
    bool text = false; // four characters, written in reading order in any byte order
};

struct Words
{
    std::vector<Word> w;
    void i(int32_t v) { w.push_back({false, v, 0.0}); }
    void r(double v) { w.push_back({true, 0, v}); }
    void t(const char* four)
    {
        int32_t v;
        std::memcpy(&v, four, 4);
        w.push_back({false, v, 0.0, true});
    }
    size_t size() const { return w.size(); }

    // bytes of the words in the given form
    std::string bytes(int size, bool big, int half = 0) const
    {
        std::string out;
        out.reserve(w.size() * (size_t)size);
        for (const Word& x : w)
        {
            unsigned char b[8] = {};
            if (size == 4)
            {
                if (x.real)
                {
                    float f = (float)x.r;
                    std::memcpy(b, &f, 4);
                }
                else
                    std::memcpy(b, &x.i, 4);
            }
            else if (x.real)
                std::memcpy(b, &x.r, 8);
            else
                std::memcpy(b + 4 * half, &x.i, 4);
            if (x.text && big)
                for (int k = 0; k < 2; k++)
                    std::swap(b[4 * half * (size / 8) + k], b[4 * half * (size / 8) + 3 - k]);
            if (big)
                for (int k = 0; k < size / 2; k++)
                    std::swap(b[k], b[size - 1 - k]);
            out.append((const char*)b, (size_t)size);
        }
        return out;
    }
};

inline bool writeFile(const std::string& path, const std::string& bytes)
{
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    return std::fclose(fp) == 0 && ok;
}

// A small model: a row of nodes, solids and shells given as node lists
// (8 and 4 nodes, 1-based) with material 1, states of displacement and
// velocity; element data words per state as asked, filled with the value
// 100 * state + word index.
struct Model
{
    std::vector<float> xyz; // 3 per node
    std::vector<std::vector<int>> solids;
    std::vector<std::vector<int>> shells;
    int nv3d = 7;
    int nv2d = 0;
    int word36 = 0;
    int ioshl = 999;
    int filetype = 1;
    int word17 = 6;
    std::vector<float> times = {0.0f, 0.5f};
    // displacement of state s, node n, component c
    float disp(int s, int n, int c) const
    {
        return xyz[3 * (size_t)n + (size_t)c] + 0.25f * (float)s;
    }
    bool tinyFirst = false; // the first displacement value of state 1 is 1e-40
    bool endMarker = true;
    std::vector<int> shellMats; // material of each shell; 1 when not given
    std::vector<int> matTypes;  // types of the materials, written after the control words when given
    // one extension block of nodes and solids (type 2) when extIds or
    // extSolids is given: words per value, the new nodes' ids and
    // coordinates, the solids (eight nodes and a material each) and the
    // variable codes that size the block's node values in every state
    int extPer = 0;
    std::vector<int> extIds;
    std::vector<float> extXyz;
    std::vector<std::vector<int>> extSolids;
    std::vector<int> extCodes;
    bool hasExt() const { return !extIds.empty() || !extSolids.empty(); }
    int extNodeWords() const
    {
        int n = 0;
        for (int code : extCodes)
            n += code <= 998 ? extPer : (code <= 1998 ? 3 * extPer : 0);
        return n;
    }

    int shellMat(size_t k) const { return k < shellMats.size() ? shellMats[k] : 1; }
    // shells of a type-20 material have no record in the states
    size_t shellRecords() const
    {
        size_t n = 0;
        for (size_t k = 0; k < shells.size(); k++)
        {
            int mat = shellMat(k);
            bool rigid = mat >= 1 && (size_t)mat <= matTypes.size() && matTypes[(size_t)mat - 1] == 20;
            n += rigid ? 0 : 1;
        }
        return n;
    }

    void control(Words& w) const
    {
        int nn = (int)xyz.size() / 3;
        const char title[41] = "made by the test writer                 ";
        for (int k = 0; k < 10; k++)
            w.t(title + 4 * k);
        for (int k = 10; k < 64; k++)
        {
            switch (k)
            {
            case 11:
                w.i(filetype);
                break;
            case 14:
                w.r(971.0);
                break;
            case 15:
                w.i(matTypes.empty() ? 4 : 5);
                break;
            case 16:
                w.i(nn);
                break;
            case 17:
                w.i(word17);
                break;
            case 18:
                w.i(1);
                break;
            case 20:
                w.i(1);
                break;
            case 21:
                w.i(1);
                break;
            case 23:
                w.i((int)solids.size());
                break;
            case 24:
                w.i(solids.empty() ? 0 : 1);
                break;
            case 27:
                w.i(nv3d);
                break;
            case 31:
                w.i((int)shells.size());
                break;
            case 32:
                w.i(shells.empty() ? 0 : 1);
                break;
            case 33:
                w.i(nv2d);
                break;
            case 36:
                w.i(word36);
                break;
            case 43:
            case 44:
            case 45:
            case 46:
                w.i(ioshl);
                break;
            case 48:
                w.i(hasExt() ? 67108864 : 0);
                break;
            case 49:
                w.i(hasExt() ? 1 : 0);
                break;
            default:
                w.i(0);
            }
        }
    }

    Words base() const
    {
        Words w;
        control(w);
        if (!matTypes.empty())
        {
            int rigid = 0;
            for (int t : matTypes)
                rigid += t == 20 ? 1 : 0;
            w.i(rigid);
            w.i((int)matTypes.size());
            for (int t : matTypes)
                w.i(t);
        }
        for (float v : xyz)
            w.r(v);
        for (const auto& s : solids)
        {
            for (int n : s)
                w.i(n);
            w.i(1);
        }
        for (size_t k = 0; k < shells.size(); k++)
        {
            for (int n : shells[k])
                w.i(n);
            w.i(shellMat(k));
        }
        if (hasExt())
        {
            w.i(2);
            w.i(extPer);
            w.i((int)extIds.size());
            w.i((int)extSolids.size());
            for (int id : extIds)
                w.i(id);
            for (float v : extXyz)
                w.r(v);
            for (const auto& s : extSolids)
                for (int n : s)
                    w.i(n);
            w.i((int)extCodes.size());
            for (int code : extCodes)
                w.i(code);
            for (int k = 0; k < 3; k++)
                w.i(0);
        }
        w.r(-999999.0);
        return w;
    }

    int deletionWords() const
    {
        int nn = (int)xyz.size() / 3;
        if (word36 < -10000)
            return (int)(solids.size() + shells.size());
        return word36 < 0 ? nn : 0;
    }

    Words states() const
    {
        Words w;
        int nn = (int)xyz.size() / 3;
        for (size_t s = 0; s < times.size(); s++)
        {
            w.r(times[s]);
            w.r(10.0 + (double)s); // kinetic energy
            for (int n = 0; n < nn; n++)
                for (int c = 0; c < 3; c++)
                    w.r(tinyFirst && s == 0 && n == 0 && c == 0 ? 1e-40 : disp((int)s, n, c));
            for (int n = 0; n < nn; n++)
                for (int c = 0; c < 3; c++)
                    w.r(-(double)(n + 1) - 0.5 * (double)c);
            for (int k = 0; k < extNodeWords(); k++)
                w.r(-1000.0 - k);
            int ew = nv3d * (int)solids.size() + nv2d * (int)shellRecords();
            for (int k = 0; k < ew; k++)
                w.r(100.0 * (double)(s + 1) + k);
            for (int k = 0; k < deletionWords(); k++)
                w.r(k % 2 == 0 ? 0.0 : 1.0);
        }
        if (endMarker)
            w.r(-999999.0);
        return w;
    }

    // base file at path, states in path01
    bool write(const std::string& path, int size, bool big, int half = 0) const
    {
        return writeFile(path, base().bytes(size, big, half)) &&
               writeFile(path + "01", states().bytes(size, big, half));
    }
};

// two hexahedra side by side: 12 nodes
inline Model twoHexes()
{
    Model m;
    for (int k = 0; k < 12; k++)
    {
        m.xyz.push_back((float)(k % 3));
        m.xyz.push_back((float)((k / 3) % 2));
        m.xyz.push_back((float)(k / 6));
    }
    m.solids = {{1, 2, 5, 4, 7, 8, 11, 10}, {2, 3, 6, 5, 8, 9, 12, 11}};
    return m;
}
} // namespace test_vdm_d3dwriter

#endif
