// Any command line as the program receives it (words split at line ends):
// the start-up filter, the options record and the language code. The
// filter must keep the list closed with a null and never grow it.
#include "NGCommandLineOptions.h"
#include "NGMainWindowStartup.h"

#include "XJOString.h"
#include "XJOStringArray.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words{"corvexpelta"};
    std::string word;
    for (size_t i = 0; i < size; ++i)
    {
        const char c = char(data[i]);
        if (c == '\n')
        {
            words.push_back(word);
            word.clear();
        }
        else if (c != '\0')
        {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);

    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    argv.push_back(nullptr);
    int argc = int(words.size());
    // The version line goes to the standard error stream: muted here.
    std::FILE* saved = stderr;
    stderr = std::fopen("/dev/null", "w");
    const bool go = NGFilterCommandLine(argc, argv.data());
    std::fclose(stderr);
    stderr = saved;
    if (!go)
        return 0;
    if (argc < 1 || argc > int(words.size()) || argv[size_t(argc)] != nullptr)
        std::abort();

    XJStringArray arguments;
    for (int i = 0; i < argc; ++i)
        arguments.Add(XJString(argv[size_t(i)]));
    NGCommandLineOptions options;
    options.Parse(arguments);
    const XJString language =
        NGChooseLanguage(options.m_sLanguage, argc > 1 ? argv[1] : nullptr);
    if (language.Find('_') >= 0)
        std::abort();
    return 0;
}
