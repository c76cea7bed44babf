// Test-side writer of d3plot families: a small model as a list of words,
// encoded in any of the four word formats and either byte order, and
// split into member files wherever a test wants the boundaries.
#ifndef D3PLOTWRITER_H
#define D3PLOTWRITER_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace d3plot_writer
{
struct Word
{
    bool integer = true;
    int64_t i = 0;
    double r = 0.0;
};

inline Word Int(int64_t v)
{
    Word w;
    w.i = v;
    return w;
}

inline Word Real(double v)
{
    Word w;
    w.integer = false;
    w.r = v;
    return w;
}

struct Model
{
    std::string title = "CUBE 12";
    int ndimCode = 3; // word 15 as written: 2, 3, 4 or 5
    std::vector<float> xyz; // ndim per node
    int numnp = 0;
    int nglbv = 0;
    int it = 0, iu = 1, iv = 0, ia = 0;
    std::vector<std::vector<int>> solids, thickShells, beams, shells; // nodes then material
    int nv3d = 0, nv3dt = 0, nv1d = 0, nv2d = 0;
    int neiph = 0, neips = 0, maxint = 3, narbs = 0;
    int ioshl1 = 0, ioshl2 = 0, ioshl3 = 0, ioshl4 = 0;
    int numrbe = 0;
    std::vector<int> materialTypes; // written when ndimCode is 5
    int Ndim() const { return ndimCode >= 4 ? 3 : ndimCode; }
};

// Words 0..63 (66.. with material types) and the geometry.
inline std::vector<Word> HeadWords(const Model& m)
{
    std::vector<Word> w(64, Int(0));
    w[15] = Int(m.ndimCode);
    w[16] = Int(m.numnp);
    w[14] = Int(960);
    w[17] = Int(6);
    w[18] = Int(m.nglbv);
    w[19] = Int(m.it);
    w[20] = Int(m.iu);
    w[21] = Int(m.iv);
    w[22] = Int(m.ia);
    w[23] = Int(int64_t(m.solids.size()));
    w[27] = Int(m.nv3d);
    w[28] = Int(int64_t(m.beams.size()));
    w[30] = Int(m.nv1d);
    w[31] = Int(int64_t(m.shells.size()));
    w[33] = Int(m.nv2d);
    w[34] = Int(m.neiph);
    w[35] = Int(m.neips);
    w[36] = Int(m.maxint);
    w[39] = Int(m.narbs);
    w[40] = Int(int64_t(m.thickShells.size()));
    w[42] = Int(m.nv3dt);
    w[43] = Int(m.ioshl1);
    w[44] = Int(m.ioshl2);
    w[45] = Int(m.ioshl3);
    w[46] = Int(m.ioshl4);
    if (m.ndimCode == 5)
    {
        w.push_back(Int(m.numrbe));
        w.push_back(Int(int64_t(m.materialTypes.size())));
        for (int t : m.materialTypes)
            w.push_back(Int(t));
    }
    for (float v : m.xyz)
        w.push_back(Real(v));
    for (const auto* block : {&m.solids, &m.thickShells, &m.beams, &m.shells})
        for (const auto& e : *block)
            for (int v : e)
                w.push_back(Int(v));
    for (int i = 0; i < m.narbs; ++i)
        w.push_back(Int(0));
    return w;
}

// The words of one state after the time word, in the order and count the
// format gives; word j (time = 0) holds 100 k + j for state k.
inline int64_t StateWords(const Model& m)
{
    const int64_t np = m.numnp, nd = m.Ndim();
    int64_t s = 1 + m.nglbv + np * (m.it == 1) + nd * np * ((m.iu == 1) + (m.iv == 1) + (m.ia == 1));
    const int64_t rigid = m.ndimCode == 5 ? m.numrbe : 0;
    s += int64_t(m.solids.size()) * m.nv3d + int64_t(m.thickShells.size()) * m.nv3dt +
         int64_t(m.beams.size()) * m.nv1d + (int64_t(m.shells.size()) - rigid) * m.nv2d;
    if (m.maxint < -10000)
        s += int64_t(m.solids.size() + m.thickShells.size() + m.shells.size() + m.beams.size());
    else if (m.maxint < 0)
        s += np;
    return s;
}

inline float StateValue(int k, int64_t j) { return float(100 * k + j); }

inline void AppendState(const Model& m, std::vector<Word>& w, int k, float time)
{
    w.push_back(Real(time));
    const int64_t n = StateWords(m);
    for (int64_t j = 1; j < n; ++j)
        w.push_back(Real(StateValue(k, j)));
}

// Bytes of the words in a format (0 int32, 1 real32, 2 int64, 3 real64);
// the title goes in as characters or, in the real formats, as reals that
// encode four characters each. The first word of title is word 0.
inline std::vector<unsigned char> Encode(const std::vector<Word>& words, int format, bool swap,
                                         const std::string* title = nullptr)
{
    const int ws = format >= 2 ? 8 : 4;
    std::vector<unsigned char> out(words.size() * size_t(ws));
    for (size_t k = 0; k < words.size(); ++k)
    {
        unsigned char* p = out.data() + k * size_t(ws);
        const Word& w = words[k];
        const bool asReal = !w.integer || format == 1 || format == 3;
        const double v = w.integer ? double(w.i) : w.r;
        if (ws == 4)
        {
            if (asReal)
            {
                const float f = float(v);
                std::memcpy(p, &f, 4);
            }
            else
            {
                const int32_t i = int32_t(w.i);
                std::memcpy(p, &i, 4);
            }
        }
        else
        {
            if (asReal)
                std::memcpy(p, &v, 8);
            else
                std::memcpy(p, &w.i, 8);
        }
        if (swap)
            std::reverse(p, p + ws);
    }
    if (title && out.size() >= size_t(10 * ws))
    {
        std::string t = *title;
        t.resize(40, ' ');
        if (format == 0 || format == 2)
        {
            std::memset(out.data(), 0, size_t(10 * ws));
            std::memcpy(out.data(), t.data(), 40);
        }
        else
        {
            for (int k = 0; k < 10; ++k)
            {
                const unsigned char* c = reinterpret_cast<const unsigned char*>(t.data()) + 4 * k;
                const double mant = c[0] * 10000.0 + c[1] * 100.0 + c[2];
                const int e = int(c[3]) - 64;
                Word r = Real(mant * std::pow(10.0, e - 6));
                std::vector<unsigned char> b = Encode({r}, format, swap);
                std::memcpy(out.data() + k * size_t(ws), b.data(), size_t(ws));
            }
        }
    }
    return out;
}

inline bool WriteFile(const std::string& path, const unsigned char* bytes, size_t n)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes, 1, n, f) == n;
    return std::fclose(f) == 0 && ok;
}

// One member of a family: its name suffix and its words. A head member
// passes its title.
struct Member
{
    std::string suffix;
    std::vector<Word> words;
    std::string title; // non-empty for a head file
};

// Writes the members under base; a member may also end in the middle of
// the words a test gives it by splitting the byte stream (cuts in words).
inline bool WriteFamily(const std::string& base, const std::vector<Member>& members, int format,
                        bool swap)
{
    for (const Member& m : members)
    {
        std::vector<unsigned char> bytes =
            Encode(m.words, format, swap, m.title.empty() ? nullptr : &m.title);
        if (!WriteFile(base + m.suffix, bytes.data(), bytes.size()))
            return false;
    }
    return true;
}

// A whole family as one stream of words cut into members at the given
// word counts (the last member takes the rest).
inline std::vector<Member> Split(const std::vector<Word>& all, const std::string& title,
                                 const std::vector<std::pair<std::string, size_t>>& cuts)
{
    std::vector<Member> members;
    size_t at = 0;
    for (size_t i = 0; i < cuts.size(); ++i)
    {
        const size_t n = i + 1 == cuts.size() ? all.size() - at : cuts[i].second;
        Member m;
        m.suffix = cuts[i].first;
        m.words.assign(all.begin() + long(at), all.begin() + long(at + n));
        if (i == 0)
            m.title = title;
        members.push_back(m);
        at += n;
    }
    return members;
}
} // namespace d3plot_writer

#endif
