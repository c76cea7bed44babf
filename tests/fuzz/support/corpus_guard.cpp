// Linked into every fuzz target. libFuzzer writes the inputs it finds into
// the first folder it is given; given one of the repository's corpus
// folders first (the usual way to start a target by hand), it would fill
// the checkout with thousands of files. Such a start is refused before
// libFuzzer runs: the repository's folder belongs second, as a seed, after
// a scratch folder (as the ctest runs and scripts/fuzz.sh do).
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef CORVEX_FUZZ_CORPUS_ROOT
#error "CORVEX_FUZZ_CORPUS_ROOT names the repository's corpus folder"
#endif

namespace fuzz_corpus_guard
{
std::string RealPath(const char* path)
{
    char buffer[PATH_MAX];
    return realpath(path, buffer) ? std::string(buffer) : std::string();
}

bool IsFolder(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool Within(const std::string& path, const std::string& root)
{
    return !root.empty() && path.size() >= root.size() &&
           path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

// glibc hands the program's arguments to constructors as it does to main.
__attribute__((constructor)) void RefuseRepositoryCorpusFirst(int argc, char** argv, char**)
{
    const std::string root = RealPath(CORVEX_FUZZ_CORPUS_ROOT);
    for (int i = 1; i < argc && argv && argv[i]; ++i)
    {
        if (argv[i][0] == '-')
            continue;
        // Only the first plain argument is written to, and only a folder.
        if (IsFolder(argv[i]) && Within(RealPath(argv[i]), root))
        {
            std::fprintf(stderr,
                         "%s: %s is a corpus folder of the repository and would be written "
                         "into; give a scratch folder first and this one after it as a seed\n",
                         argv[0], argv[i]);
            std::fflush(stderr);
            _exit(2);
        }
        return;
    }
}
} // namespace fuzz_corpus_guard
