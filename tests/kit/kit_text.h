// Texts of files the kit writes, as tests read them: the whole file, its
// lines, the lines with a prefix, and what a python snippet run by the
// system's python3 (where meshio lives) prints.
#ifndef KIT_TEXT_H
#define KIT_TEXT_H

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kit_text
{
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

inline int Count(const std::string& text, const std::string& prefix)
{
    int n = 0;
    for (const std::string& l : Lines(text))
        n += l.compare(0, prefix.size(), prefix) == 0;
    return n;
}

inline std::string Python(const std::string& code)
{
    std::string cmd = "/usr/bin/python3 -c '" + code + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return "popen failed";
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}
} // namespace kit_text

#endif
