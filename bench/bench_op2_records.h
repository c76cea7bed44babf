// The benches' own writer of OUTPUT2 framed records (4-byte words in
// machine order): records, keys, data-block heads and logical records.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace BenchOp2
{
struct Out
{
    FILE* f;
    void marker(int m) { std::fwrite(&m, 4, 1, f); }
    void rec(const std::vector<int>& w)
    {
        marker((int)w.size() * 4);
        std::fwrite(w.data(), 4, w.size(), f);
        marker((int)w.size() * 4);
    }
    void key(int k) { rec({k}); }
    void text(const char* s)
    {
        int n = (int)std::strlen(s) / 4;
        marker(n * 4);
        std::fwrite(s, 1, (size_t)n * 4, f);
        marker(n * 4);
    }
    void head(const char* name)
    {
        key(2);
        text(name);
        key(-1);
        key(7);
        rec({101, 0, 0, 0, 0, 0, 0});
        key(-2);
        key(1);
        rec({0});
        key(2);
        text(name);
        key(-3);
    }
    // one logical record of words in physical records of at most chunk
    void logical(const std::vector<int>& w, size_t chunk, int endkey)
    {
        key(1);
        rec({0});
        for (size_t at = 0; at < w.size(); at += chunk)
        {
            size_t n = std::min(chunk, w.size() - at);
            key((int)n);
            rec(std::vector<int>(w.begin() + (long)at, w.begin() + (long)(at + n)));
        }
        key(endkey);
    }
    void end()
    {
        key(1);
        rec({0});
        key(0);
    }
};
} // namespace BenchOp2
