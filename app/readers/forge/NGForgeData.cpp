// The text data file of an analysis in its three layouts (object block,
// increment sections, one part), the processors of a parallel run, and the
// opening of an analysis from any one of its files.
#include "NGForgeReader.h"
#include "NGForgeText.h"

#include "XJOError.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <new>
#include <string>
#include <unistd.h>

namespace ng_forge_data
{
using ng_forge_text::Trim;
using ng_forge_text::Upper;

// The text before the first "=", trimmed and upper-cased.
std::string Key(const std::string& line)
{
    // A line without "=" gives an empty key, which equals none of the keywords, so section markers
    // and plain text fall through the key tests. "nomgen = run1" gives "NOMGEN".
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : Upper(Trim(line.substr(0, eq)));
}

// Everything after the first "=", untrimmed and with later "=" signs kept. Callers trim it
// themselves, and the NBPROC branch searches it for a second "=".
std::string Value(const std::string& line)
{
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// The first word of a value: words end at a blank, a tab or a comma.
std::string FirstWord(const std::string& value)
{
    // Trimming comes first, otherwise a leading blank would end the word at position 0. " run1, x"
    // gives "run1", and a blank value gives an empty string.
    const std::string text = Trim(value);
    const size_t end = text.find_first_of(" \t,");
    return end == std::string::npos ? text : text.substr(0, end);
}

// Index n - 1 of a list of names, grown as needed.
void SetAt(std::vector<std::string>& list, int n, const std::string& value)
{
    // n counts from 1 and must be at least 1, since the slot is n - 1. Gaps are filled with empty
    // strings: setting 3 in an empty list makes three entries, the first two empty. The list size
    // is therefore the highest number set, not the count of names given, and setting a number
    // again overwrites it.
    if (size_t(n) > list.size())
        list.resize(size_t(n));
    list[size_t(n) - 1] = value;
}

// Tests presence alone; a file that exists but cannot be read still counts.
bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Keeps the final slash so that a file name can be appended directly: "a/b.don" gives "a/". A bare
// name gives an empty string, which ListFiles takes as the current directory.
std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The counterpart of DirectoryOf: the two results joined give the path back.
std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace ng_forge_data

using namespace ng_forge_data;

// Returns bare names without the directory, so callers that open them must put it back in front.
// Matching is case-sensitive. A directory that cannot be opened gives an empty list, the same as
// one where nothing matches.
XJStringArray NGForgeReader::ListFiles(const XJString& directory, const XJString& pattern)
{
    std::vector<std::string> names;
    const std::string dir = directory.IsEmpty() ? std::string(".") : std::string(~directory);
    if (DIR* d = opendir(dir.c_str()))
    {
        // FNM_PERIOD keeps a wildcard from matching a leading dot, so "*.don" skips hidden files.
        while (const dirent* entry = readdir(d))
            if (fnmatch(~pattern, entry->d_name, FNM_PERIOD) == 0)
                names.emplace_back(entry->d_name);
        closedir(d);
    }
    // readdir promises no order. Sorting makes the choice repeatable for callers that take the
    // first entry, such as FindOutDieFile and OrderDieFiles.
    std::sort(names.begin(), names.end());
    XJStringArray out;
    for (const auto& name : names)
        out.Add(name.c_str());
    return out;
}

// Returns false when nothing more can be read. A blank or comment-only line returns true with an
// empty string, so an empty line must not be taken for the end of the file. One call takes at most
// 1022 characters; a longer line arrives in several pieces.
bool NGForgeReader::ReadDataFileLine(FILE* file, std::string& line)
{
    char buffer[1024];
    if (!file || !fgets(buffer, 1023, file))
        return false;
    std::string text(buffer);
    // "!" starts a comment. It is cut before the trim so that the blanks in front of it go too:
    // "NBSD = 2 ! parts" becomes "NBSD = 2".
    const size_t bang = text.find('!');
    if (bang != std::string::npos)
        text.resize(bang);
    line = Trim(text);
    return true;
}

// Works in two passes. The first runs to the end of the file to find out which layout it has and
// to check that each .INCREMENT section is closed; the second rereads it with the reader for that
// layout. An .OBJETS line takes precedence, then an NBSD of 1 or more, then a single .FICHIER or
// .FILE section. On failure info may be partly filled.
bool NGForgeReader::ReadDataFile(const XJString& path, NGForgeDataFileInfo& info)
{
    const char* method = "NGForgeReader::ReadDataFile";
    FILE* file = fopen(~path, "rt");
    if (!file)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen,
                        ~Translate("Error opening data file: %s", ""), ~path);
    // Recorded as soon as the file opens, so one that fails to parse further on is still listed.
    m_asDataFiles.Add(path);
    std::string line;
    int parts = 0;
    bool objects = false;
    bool ok = true;
    while (ok && ReadDataFileLine(file, line))
    {
        const std::string upper = Upper(line);
        if (upper == ".OBJETS")
            objects = true;
        if (upper != ".INCREMENT")
            continue;
        // Reset for each section, so the last .INCREMENT decides: one with NBSD = 2 followed by
        // one without NBSD leaves 0, and the file is then read as a single part.
        parts = 0;
        bool closed = false;
        while (ReadDataFileLine(file, line))
        {
            const std::string u = Upper(line);
            if (u == ".FIN INCREMENT" || u == ".FININCREMENT")
            {
                closed = true;
                break;
            }
            // The name is compared without upper-casing, so NBSD has to be in capitals here. A
            // value that does not begin with a number gives 0 through atoi.
            const size_t eq = line.find('=');
            if (eq != std::string::npos && Trim(line.substr(0, eq)) == "NBSD")
                parts = atoi(FirstWord(line.substr(eq + 1)).c_str());
        }
        // Reaching the end of the file inside a section is an error; clearing ok also ends the
        // outer loop and skips the second pass.
        if (!closed)
            ok = SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
    }
    if (ok)
    {
        // The first pass left the file at its end, and the layout readers search forward from the
        // start.
        rewind(file);
        if (objects)
        {
            if (!ReadObjectBlockDataFile(file, info))
                ok = PushError(XJ_ERROR_LOCATION(method), kErrFileRead, "%s",
                               ~Translate("Error reading .don file with .OBJETS block", ""));
        }
        else if (parts >= 1)
        {
            // The NBSD count tells the reader how many numbered sub-domains it must find.
            if (!ReadIncrementDataFile(file, info, parts))
                ok = PushError(XJ_ERROR_LOCATION(method), kErrFileRead, "%s",
                               ~Translate("Error reading .don file with .INCREMENT block", ""));
        }
        else
        {
            // The marker that comes first selects the vocabulary: .FICHIER uses NOMGEN, FOUT and
            // FMAY, while .FILE uses REFER and may be followed by a .TOOLS section. With neither
            // marker there is nothing to open, and the data counts as inconsistent.
            std::string opened;
            while (ReadDataFileLine(file, line))
            {
                const std::string u = Upper(line);
                if (u == ".FICHIER" || u == ".FILE")
                {
                    opened = u;
                    break;
                }
            }
            if (opened.empty())
                ok = SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
            else if (opened == ".FICHIER")
            {
                // Values are stored as they are met, but the section counts as read only once its
                // end marker is seen; a truncated file fails even when the prefix was already
                // found.
                bool closed = false;
                while (ReadDataFileLine(file, line))
                {
                    const std::string u = Upper(line);
                    if (u == ".FIN FICHIER" || u == ".FINFICHIER")
                    {
                        closed = true;
                        break;
                    }
                    // There is one part, so prefix and name go to slot 1 and a repeated key
                    // replaces the earlier value. File names in the data file are relative to it,
                    // hence the directory in front. FMAY may stand anywhere in the key.
                    const std::string key = Key(line);
                    if (key == "NOMGEN")
                        SetAt(info.m_resultPrefixes, 1,
                              std::string(~m_sDirectory) + FirstWord(Value(line)));
                    else if (key == "FOUT")
                        info.m_sOutFile =
                            (std::string(~m_sDirectory) + Trim(FirstWord(Value(line)))).c_str();
                    else if (key.find("FMAY") != std::string::npos)
                        SetAt(info.m_partNames, 1, Trim(Value(line)));
                }
                if (!closed)
                    ok = SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
            }
            else
            {
                bool closed = false;
                while (ReadDataFileLine(file, line))
                {
                    const std::string u = Upper(line);
                    if (u == ".END FILE" || u == ".ENDFILE")
                    {
                        closed = true;
                        break;
                    }
                    // FirstWord drops what follows a blank or comma: "REFER = run1, x" in
                    // directory "d/" gives the prefix "d/run1".
                    if (Key(line) == "REFER")
                        SetAt(info.m_resultPrefixes, 1,
                              std::string(~m_sDirectory) + FirstWord(Value(line)));
                }
                if (!closed)
                    ok = SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
                // The .TOOLS section is optional. The search goes on from .END FILE, so tools
                // listed earlier are not seen, and reaching the end without finding the section
                // leaves ok true.
                bool tools = false;
                while (ok && !tools && ReadDataFileLine(file, line))
                    tools = Upper(line) == ".TOOLS";
                if (ok && tools)
                {
                    closed = false;
                    while (ReadDataFileLine(file, line))
                    {
                        const std::string u = Upper(line);
                        if (u == ".END TOOLS" || u == ".ENDTOOLS")
                        {
                            closed = true;
                            break;
                        }
                        // Each key that contains FILE adds one entry, in file order; OpenDataFile
                        // later turns these into die geometries.
                        if (Key(line).find("FILE") != std::string::npos)
                            info.m_toolFiles.Add(
                                (std::string(~m_sDirectory) + FirstWord(Value(line))).c_str());
                    }
                    if (!closed)
                        ok = SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
                }
            }
        }
    }
    // Failures after the open set ok instead of returning, so this one call releases the file on
    // each of those paths.
    ReleaseFile(file);
    return ok;
}

// Reads from the current position and leaves closing the file to ReadDataFile. One line is read
// ahead of the loop and the next at its bottom, so a file that ends before ".FIN OBJETS" fails
// instead of looping. That end marker is compared as written, in capitals and with one blank.
bool NGForgeReader::ReadObjectBlockDataFile(FILE* file, NGForgeDataFileInfo& info)
{
    const char* method = "NGForgeReader::ReadObjectBlockDataFile";
    std::string line;
    bool found = false;
    while (!found && ReadDataFileLine(file, line))
        found = Upper(line) == ".OBJETS";
    if (!found || !ReadDataFileLine(file, line))
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
    int parts = 0;
    while (line != ".FIN OBJETS")
    {
        const std::string key = Key(line);
        const std::string value = Value(line);
        // Takes the whole trimmed value rather than its first word, so a name with blanks in it
        // survives in this layout.
        if (key == "FOUT")
            info.m_sOutFile = (std::string(~m_sDirectory) + Trim(value)).c_str();
        else if (key == "NBSD")
            parts = atoi(Trim(value).c_str());
        else if (key == "NBPROC")
        {
            // The count is followed by an optional second assignment that gives this file's
            // processor, counted from 1. For "NBPROC = 4, X = 2", atoi stops at the comma and
            // gives 4, and the "=" after the comma leads to 2, stored as index 1. Without the
            // second assignment the index is 0.
            info.m_iProcessorCount = atoi(value.c_str());
            const size_t comma = value.find(',');
            const size_t eq = comma == std::string::npos ? comma : value.find('=', comma);
            info.m_iProcessorIndex =
                (eq == std::string::npos ? 1 : atoi(value.c_str() + eq + 1)) - 1;
        }
        else if (key == "PROJECTNAME")
            info.m_sProjectName = value.c_str();
        else if (key == "SIMULATIONNAME")
            info.m_sSimulationName = value.c_str();
        else
        {
            // The part before the first comma names the object, as in "OBJET2, NOMGEN = a".
            // Without a comma the whole line is taken as that name.
            const size_t comma = line.find(',');
            const std::string first = Upper(Trim(line.substr(0, comma)));
            const bool tool = first.compare(0, 5, "OUTIL") == 0;
            const bool object = first.compare(0, 5, "OBJET") == 0;
            if (tool || object)
            {
                // Digits only: a number the list cannot hold is damage, not a part.
                const std::string digits = first.substr(5);
                // Six digits at most keep atol within range. "OBJET2" gives 2, while "OBJET",
                // "OBJET2A" and "OBJET 2" give 0 and are refused by the next test.
                const long n = digits.empty() || digits.find_first_not_of("0123456789") !=
                                                     std::string::npos || digits.size() > 6
                                   ? 0
                                   : atol(digits.c_str());
                // The number becomes a list size in SetAt and in the tool loop, so the upper bound
                // also limits how far one line can make a list grow.
                if (n < 1 || n > 100000)
                    return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                                    tool ? "Error parsing \"OUTILX, ..\" info. \nLine: %s"
                                         : "Error parsing \"OBJET, ..\" info. \nLine: %s",
                                    line.c_str());
                const std::string rest =
                    comma == std::string::npos ? std::string() : line.substr(comma + 1);
                if (tool)
                {
                    // Only the first assignment after the comma is looked at, and its value runs
                    // to the end of the line, commas included. A tool line that starts with
                    // another key is skipped without error.
                    if (Key(rest) == "NAME")
                    {
                        // Fills up with empty names until slot n exists, so OUTIL3 may come before
                        // OUTIL1.
                        while (info.m_toolNames.GetNumItems() < n)
                            info.m_toolNames.Add("");
                        info.m_toolNames[int(n) - 1] = Trim(Value(rest)).c_str();
                    }
                }
                else
                {
                    // Splits the rest at commas into "key = value" items. An empty item ends the
                    // scan, so in "NOMGEN = a,, NAME = b" the name is not read. After a trailing
                    // comma start equals the size, for which substr still gives an empty string.
                    size_t start = 0;
                    while (start <= rest.size())
                    {
                        const size_t end = rest.find(',', start);
                        const std::string item = Trim(rest.substr(
                            start, end == std::string::npos ? std::string::npos : end - start));
                        if (item.empty())
                            break;
                        const std::string k = Key(item);
                        if (k == "NOMGEN")
                            SetAt(info.m_resultPrefixes, int(n),
                                  std::string(~m_sDirectory) + Trim(Value(item)));
                        else if (k == "NAME")
                            SetAt(info.m_partNames, int(n), Trim(Value(item)));
                        if (end == std::string::npos)
                            break;
                        start = end + 1;
                    }
                }
            }
        }
        if (!ReadDataFileLine(file, line))
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
    }
    // The .PARALLEL section is optional and is looked for only after .FIN OBJETS. When it is
    // absent, the parallel count and root name keep the values info came with.
    bool parallel = false;
    while (!parallel && ReadDataFileLine(file, line))
        parallel = Upper(line) == ".PARALLEL";
    if (parallel)
    {
        if (!ReadDataFileLine(file, line))
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
        while (line != ".FIN PARALLEL")
        {
            const std::string key = Key(line);
            if (key == "NPROC")
            {
                // An empty NPROC is stored as -1, which ReadParallelInfoFromDataFile rejects
                // because it needs at least 2.
                const std::string value = Trim(Value(line));
                info.m_iParallelCount = value.empty() ? -1 : atoi(value.c_str());
            }
            else if (key == "ROOTNAME")
                info.m_sParallelRootName = Trim(Value(line)).c_str();
            if (!ReadDataFileLine(file, line))
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
        }
    }
    // The list size is the highest OBJET number that gave a NOMGEN. NBSD = 2 with a prefix for
    // OBJET3 compares 2 with 3 and fails. The test has to wait until the block is finished, since
    // NBSD may come after the OBJET lines.
    if (size_t(parts) != info.m_resultPrefixes.size() || parts < 0)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData, "%s",
                        ~Translate("Error reading data file.\nThe number of domains specified "
                                   "with the NBSD does not match the domains specified with "
                                   "the \"OBJETX, xxx\" lines.",
                                   ""));
    return true;
}

// Sub-domains must appear in ascending order, because each search continues where the previous one
// stopped and does not go back. For each number it finds the sub-domain heading, then the next
// .FICHIER section, and reads the prefix and name from it.
bool NGForgeReader::ReadIncrementDataFile(FILE* file, NGForgeDataFileInfo& info, int parts)
{
    const char* method = "NGForgeReader::ReadIncrementDataFile";
    std::string line;
    for (int i = 1; i <= parts; ++i)
    {
        char name[32];
        snprintf(name, sizeof name, "Domain %d", i);
        // A default such as "Domain 2", replaced further down when the section has an FMAY key.
        SetAt(info.m_partNames, i, name);
        bool found = false;
        while (!found && ReadDataFileLine(file, line))
        {
            const size_t at = Upper(line).find("..SOUS-DOMAINE");
            if (at == std::string::npos)
                continue;
            // 14 is the length of "..SOUS-DOMAINE", so p lands just behind the heading. The
            // position was found in the upper-cased text but is applied to the line as written.
            const char* p = line.c_str() + at + 14;
            while (*p == ' ' || *p == '\t')
                ++p;
            // atoi reads the whole number, so heading 12 does not match i = 1. The digit test
            // rejects a missing or signed number, and the cast keeps isdigit defined for
            // characters above 127.
            found = isdigit((unsigned char)*p) && atoi(p) == i;
        }
        if (!found)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData);
        found = false;
        while (!found && ReadDataFileLine(file, line))
            found = line == ".FICHIER";
        if (!found)
            return SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
        found = false;
        while (!found && ReadDataFileLine(file, line))
        {
            // The end marker still passes through the key tests below, without effect, since it
            // has no "=" and so an empty key.
            found = line == ".FIN FICHIER";
            const std::string key = Key(line);
            if (key == "NOMGEN")
                SetAt(info.m_resultPrefixes, i,
                      std::string(~m_sDirectory) + FirstWord(Value(line)));
            else if (key.find("FMAY") != std::string::npos)
                SetAt(info.m_partNames, i, Trim(Value(line)));
        }
        if (!found)
            return SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
    }
    return true;
}

// Builds one geometry with a file per domain, settles which result type the run uses, and then
// adds the dies the data file names. The reader's list owns the geometry; out, when given,
// receives a plain pointer to it. A failure while adding dies returns false with the geometry
// already in the list.
bool NGForgeReader::OpenDataFile(const XJString& path, NGForgeGeometry** out)
{
    const char* method = "NGForgeReader::OpenDataFile";
    NGForgeDataFileInfo info;
    if (!ReadDataFile(path, info))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileRead,
                         ~Translate("Error reading data file: %s", ""), ~path);
    if (info.m_resultPrefixes.empty())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData, "%s",
                        ~Translate("Error reading data file: No domains found", ""));
    // The first domain's prefix decides the file kind for all domains.
    const std::string prefix = info.m_resultPrefixes[0];
    const XJString prefixDir = DirectoryOf(prefix).c_str();
    const std::string prefixName = NameOf(prefix);
    // An .fg3 file wins whatever kind was set before. Otherwise a kind already known is kept, as
    // when Init got here from a result file through LANCE.DAT; only kind 9, the data file itself,
    // has to be resolved.
    if (ListFiles(prefixDir, (prefixName + "*.fg3").c_str()).GetNumItems() > 0)
        m_iFileKind = 0;
    else if (m_iFileKind == 9)
    {
        static const struct
        {
            const char* extension;
            int kind;
        } kOthers[] = {{".fg2", 10}, {".fr3", 1}, {".in3", 7}, {".th3", 8}};
        // Tried in table order, and the first extension with a matching file wins: with both .fr3
        // and .th3 present, kind 1 is chosen.
        for (const auto& other : kOthers)
            if (ListFiles(prefixDir, (prefixName + "*" + other.extension).c_str()).GetNumItems() >
                0)
            {
                m_iFileKind = other.kind;
                break;
            }
        // Still 9 means that no extension matched, so the prefix leads to no result files.
        if (m_iFileKind == 9)
            return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                            ~Translate("No analysis files found. \nPrefix: %s", ""),
                            prefix.c_str());
    }
    // Held by a unique_ptr until the list takes it, so that a failed allocation in the loop frees
    // the geometry and the files added so far.
    std::unique_ptr<NGForgeGeometry> geometry(new (std::nothrow) NGForgeGeometry);
    if (!geometry)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (size_t i = 0; i < info.m_resultPrefixes.size(); ++i)
    {
        NGForgeFile* file = new (std::nothrow) NGForgeFile(this);
        if (!file)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        file->m_paths.Add(info.m_resultPrefixes[i].c_str());
        // The name list can be shorter than the prefix list, since a name is optional.
        if (i < info.m_partNames.size())
            file->m_sName = info.m_partNames[i].c_str();
        file->m_eFileType = NGForgeFileType(m_iFileKind);
        geometry->AddFile(file);
    }
    // Taken before release(), after which the unique_ptr is null.
    NGForgeGeometry* added = geometry.get();
    AddGeometryToList(geometry.release());
    if (out)
        *out = added;
    // Tool names are matched to the parts of the .out file by position, so OUTIL1 names its first
    // part.
    if (!info.m_sOutFile.IsBlank() &&
        !Add_OUT_DieGeometry(info.m_sOutFile, &info.m_toolNames))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileRead, "%s",
                         ~Translate("Error adding .out die file", ""));
    for (int i = 0; i < info.m_toolFiles.GetNumItems(); ++i)
        if (!AddGeometry(2, info.m_toolFiles[i], ""))
            return PushError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    m_sProjectName = info.m_sProjectName;
    m_sSimulationName = info.m_sSimulationName;
    return true;
}

// ---------------------------------------------------------------------------
// Parallel runs

bool NGForgeReader::AddParallelFiles(const XJStringArray& names)
{
    // The first name opens the analysis and creates the geometry; each further name only adds its
    // prefixes as extra paths to the existing files. With 2 domains and 4 processors that each
    // list both, the result is 2 files with 4 paths each. The order of names therefore sets the
    // order of processors within each file.
    const char* method = "NGForgeReader::AddParallelFiles";
    NGForgeGeometry* geometry = nullptr;
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        // Names must come without a directory. Those from LANCE.DAT arrive as fgets left them,
        // line end included, hence the trim.
        const XJString path = (std::string(~m_sDirectory) + Trim(~names[i])).c_str();
        if (i == 0)
        {
            // The later rounds use geometry without a test, so the first one must not go on
            // without it.
            if (!OpenDataFile(path, &geometry) || !geometry)
                return PushError(XJ_ERROR_LOCATION(method), kErrFileOpen);
            continue;
        }
        NGForgeDataFileInfo info;
        if (!ReadDataFile(path, info))
            return false;
        // Domain j of this processor belongs to file j. A processor that lists fewer domains adds
        // paths only for those it has.
        for (int j = 0; j < geometry->GetNumFiles(); ++j)
            if (size_t(j) < info.m_resultPrefixes.size())
                geometry->GetFile(j)->m_paths.Add(info.m_resultPrefixes[size_t(j)].c_str());
    }
    return true;
}

// False covers both "not a parallel run" and a failed read; Init tells them apart with HasError.
// An NPROC below 2 falls in the first group and sets no error here.
bool NGForgeReader::ReadParallelInfoFromDataFile(const XJString& path)
{
    NGForgeDataFileInfo info;
    if (!ReadDataFile(path, info) || info.m_iParallelCount < 2)
        return false;
    const std::string dir = DirectoryOf(~path);
    XJStringArray names;
    // Numbers start at 1 and are not padded: root name "run" with NPROC 3 looks for run1.don,
    // run2.don and run3.don. Existence is tested with the directory, but the bare name is stored
    // because AddParallelFiles adds the directory itself.
    for (int k = 1; k <= info.m_iParallelCount; ++k)
    {
        char number[16];
        snprintf(number, sizeof number, "%d", k);
        const std::string name = std::string(~info.m_sParallelRootName) + number + ".don";
        if (Exists(dir + name))
            names.Add(name.c_str());
    }
    // A single file found is not treated as a parallel run, which leaves the other routes in Init
    // to be tried.
    if (names.GetNumItems() < 2 || !AddParallelFiles(names))
        return false;
    XJString message;
    message.SetFormat(~Translate("Parallel info read from .PARALLEL section of .don file. Num "
                                 "Procs:%d - Root filename: \"%s\"",
                                 ""),
                      info.m_iParallelCount, ~info.m_sParallelRootName);
    PostInfoMessage(message);
    // The run opens with the processors there are; the user has to know
    // that the mesh shown is not the whole.
    if (names.GetNumItems() < info.m_iParallelCount)
    {
        message.SetFormat(~Translate("Only %d of the %d processor files that the .PARALLEL "
                                     "section of \"%s\" declares were found: the model shows "
                                     "only the part of the mesh those processors computed.",
                                     ""),
                          names.GetNumItems(), info.m_iParallelCount, ~path);
        PostWarningMessage(message);
    }
    return true;
}

// Expects the processor count on the first line, then one machine name fewer than that, then one
// data file name per processor: a count of 3 means 1 + 2 + 3 = 6 lines. If the file cannot be
// opened it returns false without an error, so Init can go on; a malformed file sets one.
bool NGForgeReader::ReadParallelInfoFrom_LANCE_DAT(const XJString& path)
{
    const char* method = "NGForgeReader::ReadParallelInfoFrom_LANCE_DAT";
    FILE* file = fopen(~path, "rt");
    if (!file)
        return false;
    m_asDataFiles.Add(path);
    char buffer[1024];
    bool ok = true;
    int n = 0;
    XJStringArray names;
    if (!fgets(buffer, 1023, file))
        ok = SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                      ~Translate("Error reading number of processors.", ""));
    else
    {
        n = atoi(buffer);
        // Text that is not a number gives 0 and is refused here. The upper limit bounds the two
        // loops below.
        if (n < 1 || n > 10000)
            ok = SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                          ~Translate("Number of processors is not correct.", ""));
    }
    // Machine names are read just to move past them to the data file names.
    for (int i = 0; ok && i < n - 1; ++i)
        if (!fgets(buffer, 1023, file))
            ok = SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                          ~Translate("Error skipping machine names", ""));
    for (int i = 0; ok && i < n; ++i)
    {
        if (!fgets(buffer, 1023, file))
            ok = SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                          ~Translate("Error reading analysis file", ""));
        else
            names.Add(buffer);
    }
    // Closed before AddParallelFiles starts opening the data files themselves.
    ReleaseFile(file);
    return ok && AddParallelFiles(names);
}

// Rebuilds the run from the directory: each .don file with the same project and simulation names
// as the given one is placed by its own processor index. It is the last of the three routes in
// Init, and it reads every .don file in the directory.
bool NGForgeReader::FindParallelInfoFromDataFiles(const XJString& path)
{
    const char* method = "NGForgeReader::FindParallelInfoFromDataFiles";
    NGForgeDataFileInfo master;
    if (!ReadDataFile(path, master) || master.m_iProcessorCount < 2)
        return false;
    // Each processor needs a data file of its own, so the count cannot pass the listing.
    const XJStringArray listed = ListFiles(m_sDirectory, "*.don");
    if (master.m_iProcessorCount > listed.GetNumItems())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        ~Translate("Could not find all parallel files as specified in the %s "
                                   "file.",
                                   ""),
                        ~path);
    // One slot per processor puts the files in processor order. The listing is in text order,
    // where run10.don comes before run2.don.
    std::vector<std::string> slots(size_t(master.m_iProcessorCount));
    for (int i = 0; i < listed.GetNumItems(); ++i)
    {
        NGForgeDataFileInfo info;
        if (!ReadDataFile((std::string(~m_sDirectory) + ~listed[i]).c_str(), info))
            return false;
        // The index comes from the file, so its range is checked before it selects a slot. When
        // two files claim the same processor, the later one in the listing replaces the earlier.
        if (strcmp(~info.m_sProjectName, ~master.m_sProjectName) == 0 &&
            strcmp(~info.m_sSimulationName, ~master.m_sSimulationName) == 0 &&
            info.m_iProcessorIndex >= 0 && info.m_iProcessorIndex < master.m_iProcessorCount)
            slots[size_t(info.m_iProcessorIndex)] = ~listed[i];
    }
    XJStringArray names;
    // A slot left empty means a processor without a data file; this route then fails instead of
    // opening part of the run.
    for (const auto& name : slots)
    {
        if (name.empty())
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            ~Translate("Could not find all parallel files as specified in the "
                                       "%s file.",
                                       ""),
                            ~path);
        names.Add(name.c_str());
    }
    return AddParallelFiles(names);
}

// ---------------------------------------------------------------------------
// Opening

XJString NGForgeReader::GetRootName(const XJString& name)
{
    // Removes the extension and the step digits before it: "dir/run0012.fg3" gives "dir/run".
    std::string text = ~name;
    const size_t dot = text.find_last_of('.');
    const size_t slash = text.find_last_of('/');
    // A dot before the last slash belongs to a directory name, so "a.b/run12" has no extension and
    // gives "a.b/run".
    size_t end = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                     ? text.size()
                     : dot;
    size_t start = end;
    // Stops the digit scan at the start of the file name, so digits in a directory name are not
    // touched.
    const size_t floor = slash == std::string::npos ? 0 : slash + 1;
    while (start > floor && isdigit((unsigned char)text[start - 1]))
        --start;
    if (start == floor && end != text.size())
        return name; // only digits before the extension
    return text.substr(0, start).c_str();
}

// Fills m_steps with the step numbers found on disk for the analysis root, in ascending order, and
// notes whether they are zero-padded. Kinds 5 and 2 return at once and leave m_steps as it was.
bool NGForgeReader::FindAnalysisFiles()
{
    m_bZeroPaddedSteps = false;
    if (m_iFileKind == 5 || m_iFileKind == 2)
        return true;
    const std::string root = ~GetAnalysisRootName();
    const std::string pattern = NameOf(root) + "*" + ~GetExtension(m_iFileKind);
    const XJStringArray names = ListFiles(DirectoryOf(root).c_str(), pattern.c_str());
    m_steps.clear();
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        // A file without step digits counts as step 0.
        const std::string digits = ~GetStepDigits(~names[i]);
        m_steps.push_back(digits.empty() ? 0 : atoi(digits.c_str()));
        // "00010" marks the steps as padded, a lone "0" does not. One such name is enough to set
        // the flag for the whole analysis.
        if (digits.size() > 1 && digits[0] == '0')
            m_bZeroPaddedSteps = true;
    }
    if (m_steps.empty())
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::FindAnalysisFiles"), kErrFEMInterface,
                        ~Translate("No analysis files found. \nSearching for:\n%s", ""),
                        (DirectoryOf(root) + pattern).c_str());
    // The names came in text order, where 10 precedes 2. State numbers are used as indices into
    // m_steps, so the order must be numeric.
    std::sort(m_steps.begin(), m_steps.end());
    // Has to follow the sort and the padding test, because it builds its file name from the first
    // step. Its result is ignored, as an analysis may have no die results.
    Find_DR3_Die();
    return true;
}

// Puts the dies in the order in which the first .don file mentions them. Without a data file they
// are sorted by name.
XJStringArray NGForgeReader::OrderDieFiles(const XJStringArray& dies)
{
    XJStringArray data = ListFiles(m_sDirectory, "*.don");
    // The pattern match is case-sensitive, so the upper-case extension needs a second search.
    if (data.GetNumItems() == 0)
        data = ListFiles(m_sDirectory, "*.DON");
    XJStringArray ordered;
    if (data.GetNumItems() == 0)
    {
        std::vector<std::string> sorted;
        for (int i = 0; i < dies.GetNumItems(); ++i)
            sorted.emplace_back(~dies[i]);
        std::sort(sorted.begin(), sorted.end());
        for (const auto& die : sorted)
            ordered.Add(die.c_str());
        return ordered;
    }
    const XJString dataFile = (std::string(~m_sDirectory) + ~data[0]).c_str();
    FILE* file = fopen(~dataFile, "rt");
    if (!file)
        return ordered;
    m_asDataFiles.Add(dataFile);
    std::vector<bool> taken(size_t(dies.GetNumItems()), false);
    char line[256];
    // Each piece of text read claims at most one die, the first one not yet taken whose path it
    // contains. The taken flags keep a die that is mentioned again from being added twice.
    while (fgets(line, 255, file))
        for (int i = 0; i < dies.GetNumItems(); ++i)
            if (!taken[size_t(i)] && strstr(line, ~dies[i]))
            {
                taken[size_t(i)] = true;
                ordered.Add(dies[i]);
                break;
            }
    // Dies the data file does not mention follow at the end in their given order, so none is
    // dropped.
    for (int i = 0; i < dies.GetNumItems(); ++i)
        if (!taken[size_t(i)])
            ordered.Add(dies[i]);
    ReleaseFile(file);
    return ordered;
}

// Returns false both when there are no .die files and when adding one fails; in either case Init
// goes on to look for an .out file.
bool NGForgeReader::FindDieFiles()
{
    const XJStringArray names = ListFiles(m_sDirectory, "*.die");
    if (names.GetNumItems() == 0)
        return false;
    XJStringArray dies;
    for (int i = 0; i < names.GetNumItems(); ++i)
        dies.Add((std::string(~m_sDirectory) + ~names[i]).c_str());
    // Order matters beyond display, since GetTransformations gives out its matrices by the
    // position of each die.
    if (dies.GetNumItems() > 1)
        dies = OrderDieFiles(dies);
    for (int i = 0; i < dies.GetNumItems(); ++i)
        if (!AddGeometry(2, dies[i], ""))
            return false;
    return true;
}

// Uses the first .out file in name order. No tool names are known on this route, so the parts are
// named after the file.
bool NGForgeReader::FindOutDieFile()
{
    const XJStringArray names = ListFiles(m_sDirectory, "*.out");
    if (names.GetNumItems() == 0)
        return false;
    return Add_OUT_DieGeometry((std::string(~m_sDirectory) + ~names[0]).c_str(), nullptr);
}

// Starts from a closed reader, picks a route by the kind of the first file name, and then looks up
// steps and dies. The other names in the list are not used.
bool NGForgeReader::Init(const XJStringArray& fileNames, XJProgress*)
{
    const char* method = "NGForgeReader::Init";
    Close();
    ClearError();
    if (fileNames.GetNumItems() < 1)
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                        ~Translate("Unknown Transvalor file format", ""));
    const XJString name = fileNames[0];
    // Directory and kind must be set before any route is tried, since the routes build their paths
    // from m_sDirectory and OpenDataFile tests the kind.
    m_sDirectory = DirectoryOf(~name).c_str();
    m_iFileKind = GetFileKind(~name);
    const XJString lance = (std::string(~m_sDirectory) + "LANCE.DAT").c_str();
    if (m_iFileKind == 9)
    {
        // Three ways to recognise a parallel run, tried in turn until one succeeds: the .PARALLEL
        // section, LANCE.DAT, then the processor indices in the data files.
        if (!ReadParallelInfoFromDataFile(name) && !ReadParallelInfoFrom_LANCE_DAT(lance) &&
            !FindParallelInfoFromDataFiles(name))
        {
            // All three may return false simply because the run is not parallel. Only a recorded
            // error stops here; otherwise the data file is opened as an ordinary run.
            if (HasError())
                return PushGeneralError(XJ_ERROR_LOCATION(method), "%s",
                                        ~Translate("Error reading parallel files", ""));
            if (!OpenDataFile(name))
                return PushError(XJ_ERROR_LOCATION(method), kErrFileOpen);
        }
    }
    else if (IsAnalysisKind(m_iFileKind))
    {
        if (!ReadParallelInfoFrom_LANCE_DAT(lance) && !AddGeometry(m_iFileKind, GetRootName(name), ""))
            return false;
    }
    else if (m_iFileKind == 6)
    {
        if (!AddGeometry(6, name, ""))
            return false;
        FindOutDieFile();
    }
    else if (!AddGeometry(m_iFileKind, GetRootName(name), ""))
        return false;
    if (m_iFileKind == 11)
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                        ~Translate("Unknown Transvalor file format", ""));
    // The kind is looked at again because OpenDataFile may have replaced 9 with the kind of result
    // files it found.
    if (IsAnalysisKind(m_iFileKind) || m_iFileKind == 9)
    {
        if (!FindAnalysisFiles())
            return false;
        // FindAnalysisFiles may already have added dies through Find_DR3_Die, and the data file
        // may have named some. The directory is searched only when there are none, .die files
        // first and .out as the last resort.
        if (GetNumberOfDieFiles() == 0 && !FindDieFiles())
            FindOutDieFile();
        if (!CheckElementType())
            return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                            ~Translate("Wrong element types found in file. Only support for "
                                       "Tetrahedrons/trinagles or Hexahedrons/Quads",
                                       ""));
    }
    if (m_markingGrids.GetNumItems() > 0 && !AddMarkingGridGeometries())
        return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface, "%s",
                        ~Translate("Error adding marking grids", ""));
    return true;
}
