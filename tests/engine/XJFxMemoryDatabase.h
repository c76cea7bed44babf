// An XJFx archive in memory holding database 1 ("Model"), with its entries
// put and read raw under a prefix (none, or the database's folder).
#pragma once

#include "XJORef.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxXmlDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Builds a complete archive in memory, main document first and then one open database, so that a
// test can plant or inspect single entries beside what the database itself reads and writes. Both
// sides go through the same access object, which stays open until the destructor runs.
struct XJFxMemoryDatabase
{
    XJRef<XJZipMemFile> mem{new XJZipMemFile};
    XJFxAccess access;
    XJFxDatabase* database = nullptr;
    // Joined to entry names as it stands, so a folder prefix must end with its own separator.
    std::string prefix;

    explicit XJFxMemoryDatabase(int ascii = 0, const std::string& entryPrefix = "")
        : prefix(entryPrefix)
    {
        EXPECT_TRUE(access.Open(mem.Get(), 2));
        XJFxXmlDocument main(true);
        EXPECT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, nullptr));
        EXPECT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
        database = new XJFxDatabase(&access);
        EXPECT_TRUE(database->Create("Model", 1, "model.inp"));
        database->SetWriteASCII(ascii);
    }
    ~XJFxMemoryDatabase()
    {
        // The database was built on the access object, so it goes before that is closed.
        delete database;
        access.Close();
    }
    XJFxMemoryDatabase(const XJFxMemoryDatabase&) = delete;
    XJFxMemoryDatabase& operator=(const XJFxMemoryDatabase&) = delete;

    void Put(const std::string& name, const std::string& text)
    {
        const std::string entry = prefix + name;
        // Clears an earlier entry of this name; the result is ignored because there may be none.
        access.Delete(entry.c_str());
        ASSERT_TRUE(
            access.WriteDataRaw(entry.c_str(), text.data(), static_cast<int>(text.size()), false));
    }
    std::string Get(const std::string& name)
    {
        unsigned int size = 0;
        uint8_t* data = access.ReadDataRaw((prefix + name).c_str(), &size);
        std::string text(reinterpret_cast<const char*>(data), size);
        // The string above holds its own copy, so the buffer can be released here.
        std::free(data);
        return text;
    }
    // Index 0 counts as found; only a negative result means absent.
    bool Has(const std::string& name) { return access.FindFile((prefix + name).c_str()) >= 0; }
};
