// Where the tests find their fixtures. CTest passes both folders in the
// environment; a test program started by hand falls back to the folders of
// the tree it was built from.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace corvex_test
{
// tests/data of the source tree.
const char* DataDir();
// examples/ of the source tree.
const char* ExamplesDir();
// DataDir() + "/" + name, and the same for ExamplesDir().
std::string DataPath(const char* name);
std::string ExamplePath(const char* name);

// A file's bytes (none when it cannot be read), and a file made of bytes.
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Whether something (a file or a folder) stands at the path.
bool Exists(const std::string& path);
// The names in a folder, hidden ones too (a temporary left behind shows).
std::set<std::string> FolderEntries(const std::string& folder);
// What a shell command writes to its standard output, without the line
// ends at its end when asked; its error stream stays the test's.
std::string Capture(const std::string& command, bool trimLineEnds = false);

// A folder of the running test's own (under the run's temporary folder,
// named by prefix, process, suite and test), made empty on construction and
// removed on destruction.
class TempFolder
{
  public:
    explicit TempFolder(const char* prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Dir() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};
} // namespace corvex_test
