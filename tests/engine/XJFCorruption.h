// Damaged copies of an XJF file for the corruption tests: the file cut at
// every position (or every n-th), and copies with a few bytes flipped or
// replaced. Every test that feeds damaged files to the reader draws them
// from here and keeps only its own checks of what was read.
#ifndef XJFCORRUPTION_H
#define XJFCORRUPTION_H

#include <random>
#include <string>

namespace XJFCorruption
{
struct Plan
{
    // Every truncationStep-th length from 0 up to the seed's size (exclusive).
    int truncationStep = 1;
    // Copies with changed bytes, from a generator started at randomSeed.
    int flips = 0;
    unsigned int randomSeed = 1;
    // Each copy changes 1..maxChanges bytes: mostly single bits, sometimes a
    // whole byte (one in four), which forges counts and sizes.
    int maxChanges = 3;
};

// Calls visit(bytes, label) for each damaged copy of seed, truncations first.
template <class Visit>
void ForEachDamagedCopy(const std::string& seed, const Plan& plan, Visit&& visit)
{
    const size_t step = static_cast<size_t>(plan.truncationStep > 0 ? plan.truncationStep : 1);
    for (size_t n = 0; n < seed.size(); n += step)
        visit(seed.substr(0, n), "truncated to " + std::to_string(n));
    if (seed.empty())
        return;
    std::mt19937 random(plan.randomSeed);
    for (int k = 0; k < plan.flips; ++k)
    {
        std::string bytes = seed;
        // A plan of single changes draws no count, so its sequence of
        // damaged copies is the one the generator alone gives.
        const int changes =
            plan.maxChanges > 1 ? 1 + static_cast<int>(random() % plan.maxChanges) : 1;
        for (int c = 0; c < changes; ++c)
        {
            const size_t at = random() % bytes.size();
            if (random() % 4 == 0)
                bytes[at] = static_cast<char>(random() % 256);
            else
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
        }
        visit(bytes, "flip run " + std::to_string(k));
    }
}
} // namespace XJFCorruption

#endif
