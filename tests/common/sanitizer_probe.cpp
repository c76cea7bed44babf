// Commits each fault the sanitizer settings of the test run must still catch
// (tests/CMakeLists.txt): the test passes only on the sanitizer's report.
//   sanitizer_probe use-after-free | overflow | leak
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sanitizer_probe
{
// Bytes allocated and freed between a block's release and its late use, in
// blocks of its own size, which an allocator without a quarantine hands
// straight back.
constexpr size_t kChurnBytes = 8u << 20;
constexpr size_t kBlock = 1024;

int UseAfterFree()
{
    char* stale = static_cast<char*>(malloc(kBlock));
    memset(stale, 1, kBlock);
    free(stale);
    const size_t blocks = kChurnBytes / kBlock;
    for (size_t n = 0; n < blocks; n++)
    {
        void* p = malloc(kBlock);
        memset(p, 2, kBlock);
        free(p);
    }
    // Blocks of its size, held: without a quarantine one of them is the freed
    // block again, and the late read below passes unseen.
    std::vector<void*> live(blocks + 1);
    for (void*& p : live)
    {
        p = malloc(kBlock);
        memset(p, 3, kBlock);
    }
    volatile char* read = stale;
    int value = read[kBlock / 2];
    for (void* p : live)
        free(p);
    return value;
}

int Overflow()
{
    volatile char* p = static_cast<char*>(malloc(kBlock));
    int value = p[kBlock];
    free(const_cast<char*>(p));
    return value;
}

// Where the leaked block's only pointer lives until it is dropped.
void* volatile g_leakHolder;

int Leak()
{
    g_leakHolder = malloc(kBlock);
    g_leakHolder = nullptr;
    return 0;
}
} // namespace sanitizer_probe

int main(int argc, char** argv)
{
    using namespace sanitizer_probe;
    const char* mode = argc > 1 ? argv[1] : "";
    int value = 0;
    if (!strcmp(mode, "use-after-free"))
        value = UseAfterFree();
    else if (!strcmp(mode, "overflow"))
        value = Overflow();
    else if (!strcmp(mode, "leak"))
        value = Leak();
    else
    {
        fprintf(stderr, "usage: sanitizer_probe use-after-free|overflow|leak\n");
        return 2;
    }
    printf("no report (%d)\n", value);
    return 0;
}
