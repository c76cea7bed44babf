// The plate example as a file written anew would give it: its results or
// states numbered otherwise, its sets at other ids or one more or one
// fewer. For the tests of what a workspace open and a reload find again by
// id and name.
#pragma once

#include "program_exports_support.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace program_plate_anew
{
inline std::string Plate()
{
    return program_exports_support::ReadFile(corvex_test::ExamplePath("plate.xjf"));
}

inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A set block of the top row's elements (21 to 25) under the id given.
inline std::string TopRow(int id)
{
    return "\n*SET 3\n%NAME \"Top row\"\n%SET_ID " + std::to_string(id) +
           "\n%TOTAL_NUM_ITEMS 5\n%ELEMENT_SET\n%MAP_ITEM_IDS\n%BLOCK #1\n21\n22\n23\n24\n25\n";
}

inline std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text + "\n";
}

// One more set of the file's, "Top row", at the id given.
inline std::string WithTopRow(int id)
{
    return Trimmed(Plate()) + TopRow(id);
}

// "Clamped edge" at set id 2, "Top row" at its id 1.
inline std::string SetsSwapped()
{
    return Trimmed(Replaced(Plate(), "*SET 1\n%NAME \"Clamped edge\"\n%SET_ID 1",
                            "*SET 2\n%NAME \"Clamped edge\"\n%SET_ID 2")) +
           TopRow(1);
}

// Without its one set, "Clamped edge".
inline std::string WithoutSets()
{
    std::string text = Plate();
    return text.substr(0, text.find("*SET 1"));
}

// Von Mises stress at result id 3, and "Temperature" (5000 + the node id at
// every state) at its id 1.
inline std::string ResultsSwapped()
{
    std::string text = Replaced(Plate(), "%NAME \"Von Mises stress\"\n%RESULT_ID #1",
                                "%NAME \"Von Mises stress\"\n%RESULT_ID #3");
    std::string block = "*CORVEXSCALAR 3\n%NAME \"Temperature\"\n%RESULT_ID #1\n";
    std::string values;
    for (int s = 1; s <= 4; ++s)
    {
        block += "%STEP " + std::to_string(s) + "\n%STEPNAME \"Load step " + std::to_string(s) +
                 "\"\n%STEPTIME " + std::to_string(0.25 * s) + "\n" + std::to_string(300 + s) +
                 "\n";
        values +=
            "\n*RESULTS " + std::to_string(300 + s) + "\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n";
        for (int n = 1; n <= 36; ++n)
            values += std::to_string(n) + " " + std::to_string(5000 + n) + "\n";
    }
    return Replaced(text, "*CORVEXSTATEINFO 1", block + values + "\n*CORVEXSTATEINFO 1");
}

// Without the state "Time 0.25": "Time 0.5", "Time 0.75" and "Time 1" are
// states 1, 2 and 3.
inline std::string StatesRenumbered()
{
    std::string text = Plate();
    const size_t from = text.find("*CORVEXSTATEINFO 1");
    const size_t to = text.find("*SET 1");
    std::string info = "*CORVEXSTATEINFO 1\n";
    const char* names[] = {"Time 0.5", "Time 0.75", "Time 1"};
    const char* values[] = {"0.5", "0.75", "1"};
    for (int i = 0; i < 3; ++i)
        info += "%STATE_ID " + std::to_string(i + 1) + "\n%STEP " + std::to_string(i + 2) +
                "\n%STATE_NAME \"" + names[i] + "\"\n%REF_VALUE " + values[i] + "\n%REF_TIME\n";
    return text.substr(0, from) + info + "\n" + text.substr(to);
}

inline void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
} // namespace program_plate_anew
