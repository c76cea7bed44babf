// Files and fixtures the XJF block tests share: temporary files, the byte
// builder of binary XJF files, parsers opened on a file or writing one, and
// helpers that read results back. A test file takes them with a
// using-directive, beside fixtures of its own.
#ifndef XJFTESTFILES_H
#define XJFTESTFILES_H

#include "XJOArray.h"
#include "XJOCorvexAPIInstance.h"
#include "XJOError.h"
#include "XJOInfoHandler.h"
#include "XJOStringArray.h"
#include "XJOXJFParser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace XJFTestFiles
{
// A fresh path in the test directory, unique per process and call.
inline std::string TempPath(const std::string& tag)
{
    static int counter = 0;
    return ::testing::TempDir() + "xjftest_" + std::to_string(getpid()) + "_" +
           std::to_string(counter++) + "_" + tag;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The error an object holds, without its location.
inline std::string Description(XJErrorBase& object)
{
    XJError error;
    object.GetError(error, false);
    return ~error.GetDescription(false, -1);
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

inline std::vector<int> Items(const XJIntArray& array)
{
    return std::vector<int>(array.GetData(), array.GetData() + array.GetNumItems());
}

// The file list a data manager opens for a single file.
inline XJStringArray OneFile(const std::string& path)
{
    XJStringArray names;
    names.Add(path.c_str());
    return names;
}

// The bytes of a binary XJF file, word by word in this machine's order.
class Bytes
{
  public:
    Bytes& Int(int v)
    {
        m_data.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Bytes& Float(float v)
    {
        m_data.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Bytes& Ints(const std::vector<int>& values)
    {
        for (int v : values)
            Int(v);
        return *this;
    }
    // An 80-byte name field, zero-filled.
    Bytes& C80(const std::string& text)
    {
        std::string field = text;
        field.resize(80, '\0');
        m_data += field;
        return *this;
    }
    Bytes& Raw(const std::string& raw)
    {
        m_data += raw;
        return *this;
    }
    Bytes& Append(const Bytes& other)
    {
        m_data += other.m_data;
        return *this;
    }
    // The file header of a binary file.
    Bytes& Header() { return Int(231272).Int(-160871).Int(251271).Int(1); }
    // A node block of n nodes, optionally with IDs 100, 101, ...
    Bytes& Nodes(int id, int n, bool withIDs)
    {
        Int(1001).Int(id).Int(16).Int(n * (withIDs ? 16 : 12)).Int(withIDs ? 1 : 0).Int(n);
        for (int i = 0; i < n; ++i)
        {
            if (withIDs)
                Int(100 + i);
            Float(static_cast<float>(i)).Float(0.0f).Float(0.0f);
        }
        return Int(-999);
    }
    const std::string& Str() const { return m_data; }
    int Size() const { return static_cast<int>(m_data.size()); }

  private:
    std::string m_data;
};

// The same in this machine's order or with every word swapped, for files
// written on a machine of the other byte order.
class OrderedBytes
{
  public:
    explicit OrderedBytes(bool swap = false) : m_swap(swap) {}
    OrderedBytes& Int(int v)
    {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        return Word(w);
    }
    OrderedBytes& Float(float v)
    {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        return Word(w);
    }
    OrderedBytes& Raw(const std::string& raw)
    {
        m_data += raw;
        return *this;
    }
    OrderedBytes& Header(int version = 1, bool compressed = false)
    {
        Int(231272).Int(-160871).Int(251271).Int(version);
        if (version >= 2)
            Int(4).Int(compressed ? 1 : 0);
        return *this;
    }
    // An uncompressed node block without IDs.
    OrderedBytes& Nodes(int id, const std::vector<float>& xyz)
    {
        const int n = static_cast<int>(xyz.size() / 3);
        Int(1001).Int(id).Int(16).Int(n * 12).Int(0).Int(n);
        for (float v : xyz)
            Float(v);
        return Int(-999);
    }
    const std::string& Str() const { return m_data; }

  private:
    OrderedBytes& Word(uint32_t w)
    {
        if (m_swap)
            w = __builtin_bswap32(w);
        m_data.append(reinterpret_cast<const char*>(&w), 4);
        return *this;
    }
    bool m_swap;
    std::string m_data;
};

// A file with that content, removed with the object.
struct TempFile
{
    explicit TempFile(const std::string& content, const std::string& tag = "t.xjf")
        : path(TempPath(tag))
    {
        WriteFile(path, content);
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

// A file with that content, parsed (quick scan off unless asked for).
struct ParsedFile
{
    explicit ParsedFile(const std::string& content, XJCorvexAPIInstance* pInstance = nullptr,
                        bool quickScan = false)
        : file(content), parser(pInstance, file.path.c_str())
    {
        parser.SetQuickScan(quickScan);
        ok = parser.ParseFile(nullptr);
    }
    // Null when the block is missing or of another class.
    template <class T> T* Block(int type, int id)
    {
        return dynamic_cast<T*>(parser.FindBlock(type, id));
    }
    TempFile file;
    XJFParser parser;
    bool ok;
};

enum Form
{
    kText,
    kBinary,
    kCompressed
};

inline const char* FormName(Form form)
{
    return form == kText ? "text" : (form == kBinary ? "binary" : "compressed");
}

// An output file of that form; blocks write themselves into it, then it is
// parsed back. The file is removed with the object.
struct Written
{
    explicit Written(Form form) : path(TempPath("w.xjf"))
    {
        writer.SetOutputFileName(path.c_str());
        ok = writer.CreateOutputFile(form != kText, form == kCompressed);
    }
    ~Written() { std::remove(path.c_str()); }
    std::string path;
    XJFParser writer;
    bool ok;
};

// The same, closed when the test is done writing.
struct Writer
{
    explicit Writer(Form form) : path(TempPath("w.xjf"))
    {
        parser.SetOutputFileName(path.c_str());
        created = parser.CreateOutputFile(form != kText, form == kCompressed);
    }
    ~Writer() { std::remove(path.c_str()); }
    bool Close() { return parser.CloseOutputFile(); }
    std::string path;
    XJFParser parser;
    bool created;
};

// Collects the warnings a parser posts.
class Warnings : public XJInfoHandler
{
  public:
    explicit Warnings(std::vector<std::string>* pTexts) : m_pTexts(pTexts) {}
    void ShowMessage(int type, const XJString& text) override
    {
        if (type == kWarning)
            m_pTexts->push_back(~text);
    }

  private:
    std::vector<std::string>* m_pTexts;
};
// A record or struct of the application blocks of older files: the size
// field, then zeros, with fields set at their byte offsets.
class AppRecord
{
  public:
    AppRecord(int length, int sizeField) : m_data(static_cast<size_t>(length), '\0')
    {
        Int(0, sizeField);
    }
    explicit AppRecord(int length) : AppRecord(length, length) {}
    AppRecord& Int(int offset, int v)
    {
        std::memcpy(&m_data[static_cast<size_t>(offset)], &v, 4);
        return *this;
    }
    AppRecord& Float(int offset, float v)
    {
        std::memcpy(&m_data[static_cast<size_t>(offset)], &v, 4);
        return *this;
    }
    AppRecord& Floats(int offset, float a, float b, float c)
    {
        return Float(offset, a).Float(offset + 4, b).Float(offset + 8, c);
    }
    AppRecord& Text(int offset, const std::string& text)
    {
        std::memcpy(&m_data[static_cast<size_t>(offset)], text.data(), text.size());
        return *this;
    }
    const std::string& Str() const { return m_data; }

  private:
    std::string m_data;
};

// One application block of an older file (file types 1017 part attributes,
// 1018 settings, 1019 items): header size and data size, the count fields,
// the data and the end marker. A header size of 0 means the fields' own.
inline std::string AppBlock(int fileType, int id, const std::vector<int>& counts,
                            const std::string& data, int headerSize = 0)
{
    const int own = 8 + 4 * static_cast<int>(counts.size());
    Bytes b;
    b.Int(fileType).Int(id).Int(headerSize > 0 ? headerSize : own).Int(static_cast<int>(data.size()));
    b.Ints(counts);
    if (headerSize > own)
        b.Raw(std::string(static_cast<size_t>(headerSize - own), '\0'));
    return b.Raw(data).Int(-999).Str();
}
} // namespace XJFTestFiles

#endif
