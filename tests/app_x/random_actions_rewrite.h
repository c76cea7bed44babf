// A text XJF file written anew as a user's next run writes it: elements
// left out, nodes renumbered, fewer states, other values, or another model.
// The random action test writes these over a file an open database reads,
// then reloads it or opens a workspace over it.
#ifndef RANDOM_ACTIONS_REWRITE_H
#define RANDOM_ACTIONS_REWRITE_H

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace random_actions_rewrite
{
enum class Change
{
    kElementsLeftOut,
    kNodesRenumbered,
    kFewerStates,
    kValuesChanged,
    kAnotherModel
};

inline const char* Describe(Change change)
{
    switch (change)
    {
    case Change::kElementsLeftOut:
        return "elements 2 and 4 left out";
    case Change::kNodesRenumbered:
        return "nodes renumbered from the last";
    case Change::kFewerStates:
        return "only the first two states";
    case Change::kValuesChanged:
        return "every scalar plus 1000";
    case Change::kAnotherModel:
        return "another model";
    }
    return "";
}

// A block: its "*" line, its "%" lines and its data lines, in order.
struct Block
{
    std::vector<std::string> lines;
    std::string Head() const { return lines.empty() ? std::string() : lines.front(); }
    bool Is(const char* keyword) const
    {
        return Head().compare(0, std::string(keyword).size(), keyword) == 0;
    }
    bool Has(const char* option) const
    {
        return std::find(lines.begin(), lines.end(), std::string(option)) != lines.end();
    }
};

inline std::vector<Block> Blocks(const std::string& text, std::string& preamble)
{
    std::vector<Block> blocks;
    std::istringstream in(text);
    std::string line;
    preamble.clear();
    bool first = true;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first)
        {
            // The format's own first line.
            preamble = line;
            first = false;
            continue;
        }
        if (!line.empty() && line[0] == '*')
            blocks.push_back(Block{{line}});
        else if (!blocks.empty() && !line.empty())
            blocks.back().lines.push_back(line);
    }
    return blocks;
}

inline std::string Joined(const std::string& preamble, const std::vector<Block>& blocks)
{
    std::string out = preamble + "\n";
    for (const Block& block : blocks)
    {
        out += "\n";
        for (const std::string& line : block.lines)
            out += line + "\n";
    }
    return out;
}

inline bool IsData(const std::string& line)
{
    return !line.empty() && line[0] != '%' && line[0] != '*';
}

inline std::vector<std::string> Fields(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> fields;
    std::string field;
    while (in >> field)
        fields.push_back(field);
    return fields;
}

inline std::string Line(const std::vector<std::string>& fields)
{
    std::string out;
    for (const std::string& field : fields)
        out += (out.empty() ? "" : " ") + field;
    return out;
}

inline int Number(const std::string& text)
{
    try
    {
        return std::stoi(text);
    }
    catch (...)
    {
        return 0;
    }
}

// Elements 2 and 4 of each element block taken out: by their ids where the
// block has ids, else the second and fourth lines.
inline void LeaveOutElements(std::vector<Block>& blocks)
{
    for (Block& block : blocks)
    {
        if (!block.Is("*ELEMENTS"))
            continue;
        const bool ids = block.Has("%WITH_ID");
        std::vector<std::string> kept;
        int place = 0;
        for (const std::string& line : block.lines)
        {
            if (IsData(line))
            {
                ++place;
                const int which = ids ? Number(Fields(line).front()) : place;
                if (which == 2 || which == 4)
                    continue;
            }
            kept.push_back(line);
        }
        block.lines = kept;
    }
}

// Node n becomes node (highest + 1 - n): the same ids, each on another
// place, with the elements and the results following their nodes.
inline void RenumberNodes(std::vector<Block>& blocks)
{
    int highest = 0;
    for (const Block& block : blocks)
        if (block.Is("*NODES") && block.Has("%WITH_ID"))
            for (const std::string& line : block.lines)
                if (IsData(line))
                    highest = std::max(highest, Number(Fields(line).front()));
    if (highest == 0)
        return;
    auto renumbered = [highest](const std::string& id)
    { return std::to_string(highest + 1 - Number(id)); };
    for (Block& block : blocks)
    {
        const bool nodes = block.Is("*NODES") && block.Has("%WITH_ID");
        const bool elements = block.Is("*ELEMENTS") && block.Has("%MAP_NODE_IDS");
        const bool results =
            block.Is("*RESULTS") && block.Has("%WITH_ID") && block.Has("%PER_NODE #1");
        if (!nodes && !elements && !results)
            continue;
        const bool elementIds = elements && block.Has("%WITH_ID");
        for (std::string& line : block.lines)
        {
            if (!IsData(line))
                continue;
            std::vector<std::string> fields = Fields(line);
            if (nodes || results)
                fields[0] = renumbered(fields[0]);
            else
                for (size_t k = elementIds ? 1 : 0; k < fields.size(); ++k)
                    fields[k] = renumbered(fields[k]);
            line = Line(fields);
        }
    }
}

// The first two states kept: every later step of the result and state
// blocks goes, and the result blocks only they named.
inline void KeepTwoStates(std::vector<Block>& blocks)
{
    std::set<std::string> dropped;
    for (Block& block : blocks)
    {
        const bool results = block.Is("*CORVEXSCALAR") || block.Is("*CORVEXDISPLACEMENT") ||
                             block.Is("*CORVEXVECTOR");
        const bool steps = results || block.Is("*CORVEXGEOMETRY") || block.Is("*CORVEXSTATEINFO");
        if (!steps)
            continue;
        const std::string start = block.Is("*CORVEXSTATEINFO") ? "%STATE_ID " : "%STEP ";
        std::vector<std::string> kept;
        bool drop = false;
        for (const std::string& line : block.lines)
        {
            if (line.compare(0, start.size(), start) == 0)
                drop = Number(line.substr(start.size())) > 2;
            if (!drop)
                kept.push_back(line);
            else if (results && IsData(line))
                dropped.insert(Fields(line).front());
        }
        block.lines = kept;
    }
    std::vector<Block> left;
    for (const Block& block : blocks)
        if (!(block.Is("*RESULTS") && dropped.count(Fields(block.Head()).back())))
            left.push_back(block);
    blocks = left;
}

// Every scalar value plus 1000.
inline void ChangeValues(std::vector<Block>& blocks)
{
    for (Block& block : blocks)
    {
        if (!block.Is("*RESULTS") || !block.Has("%DIMENSION 1"))
            continue;
        const bool ids = block.Has("%WITH_ID");
        for (std::string& line : block.lines)
        {
            if (!IsData(line))
                continue;
            std::vector<std::string> fields = Fields(line);
            std::string& value = fields[ids && fields.size() > 1 ? 1 : 0];
            std::ostringstream text;
            text << std::stod(value) + 1000.0;
            value = text.str();
            line = Line(fields);
        }
    }
}

// The file as the change writes it anew; `other` is another model's file,
// written in its place for kAnotherModel.
inline std::string Rewritten(const std::string& text, Change change, const std::string& other)
{
    if (change == Change::kAnotherModel)
        return other;
    std::string preamble;
    std::vector<Block> blocks = Blocks(text, preamble);
    switch (change)
    {
    case Change::kElementsLeftOut:
        LeaveOutElements(blocks);
        break;
    case Change::kNodesRenumbered:
        RenumberNodes(blocks);
        break;
    case Change::kFewerStates:
        KeepTwoStates(blocks);
        break;
    case Change::kValuesChanged:
        ChangeValues(blocks);
        break;
    case Change::kAnotherModel:
        break;
    }
    return Joined(preamble, blocks);
}
} // namespace random_actions_rewrite

#endif
