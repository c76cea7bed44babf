// Fixed values for test meshes and a digest of the bytes of a list of
// values: tests that hold a computation to the values it gave before
// compare one number instead of thousands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit_value_digest
{
/* a fixed wobble in [-0.5, 0.5) for node k, axis d */
inline double wobble(int k, int d)
{
    uint32_t h = (uint32_t)k * 2654435761u + (uint32_t)d * 40503u + 12345u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (double)(h % 1000u) / 1000.0 - 0.5;
}

/* FNV-1a over the bytes of the values */
inline uint64_t digest(const std::vector<double>& v)
{
    uint64_t h = 1469598103934665603ull;
    const unsigned char* b = (const unsigned char*)v.data();
    for (size_t i = 0; i < v.size() * sizeof(double); i++)
    {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}
} // namespace kit_value_digest
