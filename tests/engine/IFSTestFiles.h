// Fixtures of the surface-reader tests: files written into the test
// folder (one name per process and call), byte builders for binary files in
// either byte order, and the text of an error chain.
#ifndef IFSTESTFILES_H
#define IFSTESTFILES_H

#include "XJOError.h"
#include "XJOStringArray.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace IFSTestFiles
{
inline std::string TempPath(const std::string& name)
{
    static int counter = 0;
    return ::testing::TempDir() + "ifstest_" + std::to_string(getpid()) + "_" +
           std::to_string(counter++) + "_" + name;
}

inline std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = TempPath(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Every text of the chain, newest first, without locations.
inline std::string ErrorText(XJErrorBase& object)
{
    XJError error;
    object.GetError(error, false);
    return ~error.GetDescription(false, -1);
}

inline int ErrorCode(XJErrorBase& object)
{
    XJError error;
    object.GetError(error, false);
    return error.GetCode();
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

inline XJStringArray OneFile(const std::string& path)
{
    XJStringArray names;
    names.Add(path.c_str());
    return names;
}

// 32-bit words appended in this machine's order, or all reversed.
class Words
{
  public:
    explicit Words(bool swapped = false) : m_bSwapped(swapped) {}
    Words& Int(int32_t v) { return Put(&v); }
    Words& Float(float v) { return Put(&v); }
    Words& Raw(const std::string& bytes)
    {
        m_data += bytes;
        return *this;
    }
    const std::string& Str() const { return m_data; }

  private:
    Words& Put(const void* word)
    {
        char b[4];
        std::memcpy(b, word, 4);
        if (m_bSwapped)
        {
            std::swap(b[0], b[3]);
            std::swap(b[1], b[2]);
        }
        m_data.append(b, 4);
        return *this;
    }
    bool m_bSwapped;
    std::string m_data;
};
} // namespace IFSTestFiles

#endif
