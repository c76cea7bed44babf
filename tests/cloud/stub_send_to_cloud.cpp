// A stand-in for the upload helper that lies beside the program. It writes
// what it was given to the file named by STUB_RECORD (its arguments one a
// line, then "id=" and the first line of its standard input, then whether
// the archive named last existed), and then prints the lines of the file
// named by STUB_SCRIPT, flushing after each. A script line "@sleep N"
// waits N milliseconds; "@wait" waits (at most 10 s) until the record file
// with ".go" appended exists, so a test can look at the running helper.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{
bool Exists(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    const char* record = std::getenv("STUB_RECORD");
    const char* script = std::getenv("STUB_SCRIPT");
    std::string id;
    std::getline(std::cin, id);
    if (record)
    {
        std::ofstream out(record);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << "\n";
        out << "id=" << id << "\n";
        out << "file_exists=" << (argc > 1 && Exists(argv[argc - 1]) ? 1 : 0) << "\n";
    }
    if (!script)
        return 0;
    std::ifstream in(script);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind("@sleep ", 0) == 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(line.c_str() + 7)));
            continue;
        }
        if (line == "@wait")
        {
            const std::string go = std::string(record ? record : "") + ".go";
            for (int i = 0; i < 1000 && !Exists(go); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // A line ending in a backslash is written without its line end, so
        // a test can split a line across two writes.
        if (!line.empty() && line.back() == '\\')
        {
            line.pop_back();
            std::cout << line << std::flush;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        std::cout << line << "\n" << std::flush;
    }
    return 0;
}
