// Feeds each line of one input to the reader of node-position lines: a
// line it accepts has three numbers, and reading it again after adding
// blanks and control characters at both ends gives the same numbers.
#include "NGSelectionPane.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fuzz_node_positions
{
bool Same(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace fuzz_node_positions

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    for (const QString& line : text.split(QLatin1Char('\n')))
    {
        float xyz[3] = {0.0f, 0.0f, 0.0f};
        const bool read = NGSelectionPane::ReadPositionLine(line, xyz);
        float again[3] = {0.0f, 0.0f, 0.0f};
        const bool readAgain = NGSelectionPane::ReadPositionLine(
            QStringLiteral(" \t\x01") + line + QStringLiteral("\x02 \r"), again);
        if (read != readAgain)
            std::abort();
        for (int i = 0; read && i < 3; ++i)
            if (!fuzz_node_positions::Same(xyz[i], again[i]))
                std::abort();
    }
    return 0;
}
