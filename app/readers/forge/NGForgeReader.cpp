// The reader class: its records, reset and close, the recognition of a
// file, the file kinds, the names of the numbered files and the lookups
// over the geometry list.
#include "NGForgeReader.h"

#include "NGFamilyNames.h"

#include "XJOElementTypes.h"
#include "XJOError.h"
#include "XJOFrameSetPartAttributes.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

namespace ng_forge_reader
{
// The position of what in name when it lies after the first character.
bool HasAfterFirst(const char* name, const char* what)
{
    // The search starts at the second character, so a name consisting of the extension alone does
    // not match. A match may lie anywhere after that, not just at the end. Null and empty names
    // give false.
    const char* p = name && *name ? strstr(name + 1, what) : nullptr;
    return p != nullptr;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Numbered(const XJString& base, int step, const XJString& extension, bool padded)
{
    char digits[32];
    // Step 7 of base "run" with ".fg3" becomes "run00007.fg3" when padded and "run7.fg3"
    // otherwise. Padding sets a minimum width, so a step of six digits is written in full.
    snprintf(digits, sizeof digits, padded ? "%05d" : "%d", step);
    return std::string(~base) + digits + ~extension;
}
} // namespace ng_forge_reader

// ---------------------------------------------------------------------------
// Records

int NGForgeFile::StateIndex(int state) const
{
    // Maps a state to its slot in m_stateMeshes: with one mesh for all states that is slot 0. A
    // file not yet added to a geometry uses the state itself.
    return m_pGeometry && !m_pGeometry->m_bPerStateMeshes ? 0 : state;
}

// Creates the slot on demand, growing the list as needed, and treats a negative state as 0. Use
// FindStateMesh to look without creating.
NGForgeStateMesh& NGForgeFile::GetStateMesh(int state)
{
    const int i = StateIndex(state) < 0 ? 0 : StateIndex(state);
    if (size_t(i) >= m_stateMeshes.size())
        m_stateMeshes.resize(size_t(i) + 1);
    NGForgeStateMesh& mesh = m_stateMeshes[size_t(i)];
    // -1 marks a slot that has not been asked for yet, such as those the resize adds in between.
    // Setting the index here is what makes IsStateMeshFilled true, so merely calling this method
    // counts as filling.
    if (mesh.state == -1)
        mesh.state = i;
    return mesh;
}

// Takes the number as a slot directly, without the mapping of StateIndex. Where the states share
// one mesh, GetStateMesh uses slot 0 alone, so that is the one to ask for.
bool NGForgeFile::IsStateMeshFilled(int state) const
{
    return state >= 0 && size_t(state) < m_stateMeshes.size() &&
           m_stateMeshes[size_t(state)].state >= 0;
}

// Returns null for a negative state or one whose slot does not exist. A slot that exists but was
// never filled is still returned.
const NGForgeStateMesh* NGForgeFile::FindStateMesh(int state) const
{
    const int i = StateIndex(state);
    return i >= 0 && size_t(i) < m_stateMeshes.size() ? &m_stateMeshes[size_t(i)] : nullptr;
}

int NGForgeFile::GetDomainNodeCount(int state, int domain) const
{
    const NGForgeStateMesh* mesh = FindStateMesh(state);
    return mesh && domain >= 0 && size_t(domain) < mesh->domainNodeCounts.size()
               ? mesh->domainNodeCounts[size_t(domain)]
               : 0;
}

// Negative domain counts are left out: 100, -1 and 50 add up to 150. The sum is a long long, so
// many large domains do not overflow an int.
long long NGForgeFile::GetTotalNodeCount(int state) const
{
    const NGForgeStateMesh* mesh = FindStateMesh(state);
    long long total = 0;
    if (mesh)
        for (int n : mesh->domainNodeCounts)
            total += n > 0 ? n : 0;
    return total;
}

// Records which state the element groups now hold and copies their sizes to the state's mesh. The
// groups must be filled before the call, as the sizes are taken from them.
void NGForgeFile::SetLoadedState(int state)
{
    m_iLoadedState = state;
    NGForgeStateMesh& mesh = GetStateMesh(state);
    // Volume elements take precedence and surface elements count only when there are none.
    // GetNodesPerElement chooses the same way, so the two must change together.
    const XJFRElements& main =
        m_volumeElements.m_iNumElements > 0 ? m_volumeElements : m_surfaceElements;
    mesh.elementCount = main.m_iNumElements;
    mesh.connectivityLength = main.m_iConnectivityLength;
}

void NGForgeFile::ClearElementGroups()
{
    m_surfaceElements = XJFRElements();
    m_volumeElements = XJFRElements();
}

int NGForgeFile::GetNodesPerElement() const
{
    return XJElementTypeNumNodes(m_volumeElements.m_iNumElements > 0 ? m_iVolumeType
                                                                     : m_iSurfaceType);
}

// Keeps the elements of one state at a time. A repeated request for the loaded state returns at
// once, and another state replaces the groups.
bool NGForgeFile::LoadStateElements(int state, int fileIndex)
{
    if (m_iLoadedState == state)
        return true;
    ClearElementGroups();
    if (m_pReader->GetResultFileElementsIntoGroup(*this, state, fileIndex))
        return true;
    // A failed read may leave the groups partly filled. They are emptied and the loaded state is
    // set to -1, so that the next request reads again and does not take the remains for valid
    // elements.
    ClearElementGroups();
    m_iLoadedState = -1;
    return false;
}

// Takes ownership of the file and links it back to this geometry, which StateIndex needs to see
// m_bPerStateMeshes. Returns the file's index, or -1 for null.
int NGForgeGeometry::AddFile(NGForgeFile* file)
{
    if (!file)
        return -1;
    file->m_pGeometry = this;
    m_files.emplace_back(file);
    return int(m_files.size()) - 1;
}

// Judged by the first path of the first file alone, which must be a marking file with "_FOLDS_" in
// its path. GetProperties uses this to choose between points and lines.
bool NGForgeGeometry::HoldsFoldLines() const
{
    const NGForgeFile* first = GetFile(0);
    return first && first->m_eFileType == NGForgeMRK && first->m_paths.GetNumItems() > 0 &&
           strstr(~first->m_paths[0], "_FOLDS_") != nullptr;
}

// Finds the die whose node range holds the node; a range includes its start but not its end. With
// separators 0, 100, 250 and 400, node 120 is in die 1 and node 250 in die 2. Nodes below 100, and
// those from 400 on, give 0.
int NGForgeGeometry::GetDieIndex(int node) const
{
    const int n = int(m_dieSeparators.size());
    if (n < 2 || node < m_dieSeparators[1])
        return 0;
    for (int i = 1; i + 1 < n; ++i)
        if (m_dieSeparators[size_t(i)] <= node && node < m_dieSeparators[size_t(i) + 1])
            return i;
    return 0;
}

// ---------------------------------------------------------------------------
// The reader

NGForgeReader::NGForgeReader()
{
    m_sTranslationContext = "NGForgeReader";
    Reset();
}

NGForgeReader::~NGForgeReader()
{
    Close();
}

XJFEMReader* NGForgeReader::CreateInstance()
{
    // Returns null when memory is short, as the nothrow form does not throw.
    return new (std::nothrow) NGForgeReader();
}

// Puts the reader back to its state before an analysis was opened. File kind 0 is also the kind of
// .fg3, so it does not tell by itself that nothing is open; the empty geometry list does.
void NGForgeReader::Reset()
{
    m_bByteSwap = false;
    m_bShortRead = false;
    m_iFileKind = 0;
    m_bZeroPaddedSteps = false;
    m_bSkipCacheResults = true;
    // The directory, the project and simulation names and the marking grids
    // stay: a reload reads them again, and the grids are the user's choice.
    m_geometries.clear();
    m_steps.clear();
    // The result listing belongs to the analysis that was open.
    m_resultNames.clear();
    m_resultAdvanced.clear();
    m_stateVariableResults.clear();
    m_asDataFiles.Free();
    // Files handed to ReleaseFile are closed here and not at the point of release, so a reset also
    // ends their use.
    CloseReleasedFiles();
}

bool NGForgeReader::DisplayModelGenerated(NGViewCase*)
{
    return CloseReleasedFiles();
}

bool NGForgeReader::Close()
{
    // The sensor and tensor dialogs work for this reader: they go with it,
    // also when a reload closes it (their lists would be stale then).
    CloseDialogs();
    m_geometries.clear();
    Reset();
    return true;
}

// Tells whether a name belongs to the open analysis: it must extend one of the analysis file's
// base paths and end in the extension of the open kind. Kinds 5 (.mrk) and 2 (.die) are excluded.
bool NGForgeReader::IsFamilyMemberName(const XJString& fileName) const
{
    const NGForgeFile* file = GetAnalysisFile();
    if (m_geometries.empty() || !file || m_iFileKind == 5 || m_iFileKind == 2)
        return false;
    const std::string extension = ~GetExtension(m_iFileKind);
    for (int p = 0; p < file->m_paths.GetNumItems(); ++p)
    {
        std::string suffix;
        // The length test must come before the comparison: with a suffix shorter than the
        // extension the unsigned subtraction would wrap around and compare would throw.
        if (NGFamilySuffix(file->m_paths[p], fileName, suffix) &&
            suffix.size() >= extension.size() &&
            suffix.compare(suffix.size() - extension.size(), extension.size(), extension) == 0)
            return true;
    }
    return false;
}

// Appends to the caller's list without emptying it: first the data files, then the names of each
// geometry's files. The names are composed from the steps and not checked on disk.
bool NGForgeReader::GetReadFileNames(XJStringArray* fileNames) const
{
    if (!fileNames || m_geometries.empty())
        return false;
    for (int i = 0; i < m_asDataFiles.GetNumItems(); ++i)
        fileNames->Add(m_asDataFiles[i]);
    for (const auto& geometry : m_geometries)
        for (const auto& file : geometry->m_files)
        {
            const int kind = file->m_eFileType;
            // Step files are named by their base path, the step and the
            // extension of their kind; the others by their path.
            XJString extension;
            if (IsAnalysisKind(kind))
                extension = GetExtension(m_iFileKind);
            else if (kind == NGForgeDR3 || kind == NGForgeMRK)
                extension = GetExtension(kind);
            for (int p = 0; p < file->m_paths.GetNumItems(); ++p)
            {
                // An empty extension marks a path that is already complete and is added once.
                // Otherwise the path is a base: "run" with steps 1 and 2 gives "run1.fg3" and
                // "run2.fg3".
                if (extension.IsEmpty())
                    fileNames->Add(file->m_paths[p]);
                for (size_t s = 0; !extension.IsEmpty() && s < m_steps.size(); ++s)
                    fileNames->Add(ng_forge_reader::Numbered(file->m_paths[p], m_steps[s],
                                                             extension, m_bZeroPaddedSteps)
                                       .c_str());
            }
        }
    return true;
}

bool NGForgeReader::GetReaderInfo(XJFEMReaderInfo* info)
{
    if (!info)
        return false;
    *info = XJFEMReaderInfo();
    info->m_sName = Translate("Transvalor File Reader", "");
    info->m_sShortName = "forge";
    info->m_sDescription = Translate("Transvalor File", "");
    // Narrower than the table in GetFileKind: die, die result and marking files are recognised
    // there but not offered here.
    info->m_sFileFilter = "*.fg3;*.fg2;*.fr3;*.may;*.in3;*.th3;*.don";
    info->m_iNumber1 = 1;
    info->m_iNumber2 = 1;
    return true;
}

// Judges the first name only. A .don file is read as text, and other files must begin with a
// record that looks like a block name. A file that cannot be opened sets an error, unlike one that
// is simply not recognised.
bool NGForgeReader::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    if (fileNames.GetNumItems() < 1)
        return false;
    const char* name = ~fileNames[0];
    // The directory's own reader recognises files and never opens a model,
    // so no reset hook comes to close what it released: it closes them here.
    const auto done = [this](FILE* file)
    {
        ReleaseFile(file);
        CloseReleasedFiles();
    };
    if (ng_forge_reader::HasAfterFirst(name, ".don") ||
        ng_forge_reader::HasAfterFirst(name, ".DON"))
    {
        FILE* file = fopen(name, "rt");
        if (!file)
            return SetError(XJ_ERROR_LOCATION("NGForgeReader::IsKnownDatabaseType"), kErrFileOpen);
        bool known = false;
        char line[1024];
        while (fgets(line, 1023, file))
        {
            std::string text(line);
            // A '!' begins a remark, so the rest of the line is cut before the blanks are trimmed.
            const size_t bang = text.find('!');
            if (bang != std::string::npos)
                text.resize(bang);
            size_t a = 0, b = text.size();
            while (a < b && isspace((unsigned char)text[a]))
                ++a;
            while (b > a && isspace((unsigned char)text[b - 1]))
                --b;
            text = text.substr(a, b - a);
            if (text.find(".FICHIER") != std::string::npos ||
                text.find(".INCREMENT") != std::string::npos || text.compare(0, 5, ".FILE") != 0)
            {
                known = true;
                break;
            }
        }
        done(file);
        return known;
    }
    FILE* file = OpenBlockFile(name);
    if (!file)
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::IsKnownDatabaseType"), kErrFileOpen);
    bool known = false;
    const int length = ReadInt(file);
    // The upper bound keeps the read within the buffer. A length outside the range means the file
    // is not of this format and gives false without an error, whereas a record that ends early is
    // reported as a read error.
    if (!m_bShortRead && length >= 0 && length <= 512)
    {
        char buffer[512];
        if (length > 0 && fread(buffer, 1, size_t(length), file) != size_t(length))
        {
            done(file);
            return SetError(XJ_ERROR_LOCATION("NGForgeReader::IsKnownDatabaseType"), kErrFileRead);
        }
        const int trailing = ReadInt(file);
        // A record carries its length before and after its data. Eight bytes ".COMMENT" between
        // two lengths of 8 are accepted; a differing second length, an empty record or another
        // first character is not.
        known = length > 0 && buffer[0] == '.' && !m_bShortRead && trailing == length;
    }
    done(file);
    return known;
}

// Matches are case-sensitive and the first hit in table order wins, wherever it stands in the
// name. Both .dr3 and .dr2 give kind 4, and a name without a listed extension gives 11.
int NGForgeReader::GetFileKind(const char* name)
{
    static const struct
    {
        const char* extension;
        int kind;
    } kKinds[] = {{".fg3", 0}, {".fg2", 10}, {".fr3", 1}, {".die", 2}, {".dr3", 4}, {".dr2", 4},
                  {".mrk", 5}, {".may", 6},  {".in3", 7}, {".th3", 8}, {".don", 9}};
    for (const auto& k : kKinds)
        if (ng_forge_reader::HasAfterFirst(name, k.extension))
            return k.kind;
    return 11;
}

XJString NGForgeReader::GetExtension(int kind) const
{
    switch (kind)
    {
    case 0:
        return ".fg3";
    case 1:
        return ".fr3";
    case 2:
        return ".die";
    case 4:
        // Kind 4 covers two extensions, so the kind of the open analysis decides: .dr2 goes with
        // .fg2 (kind 10). m_iFileKind must be set before die result names are built.
        return m_iFileKind == 10 ? ".dr2" : ".dr3";
    case 5:
        return ".mrk";
    case 6:
        return ".may";
    case 7:
        return ".in3";
    case 8:
        return ".th3";
    case 9:
        return ".don";
    case 10:
        return ".fg2";
    default:
        return "";
    }
}

// Expects the step number itself, not its index in m_steps; OpenResultFile does that conversion. A
// path index out of range gives an empty name, which OpenNumbered turns into null.
XJString NGForgeReader::GetResultFileName(int step, int pathIndex, const NGForgeFile& file) const
{
    if (pathIndex < 0 || pathIndex >= file.m_paths.GetNumItems())
        return "";
    return ng_forge_reader::Numbered(file.m_paths[pathIndex], step, GetExtension(m_iFileKind),
                                     m_bZeroPaddedSteps)
        .c_str();
}

FILE* NGForgeReader::OpenNumbered(const XJString& name)
{
    // The methods that build names report failure by an empty one, so it is caught here before an
    // open is tried.
    if (name.IsBlank())
        return nullptr;
    return OpenBlockFile(~name);
}

// The state is an index into m_steps: with steps 5 and 10, state 1 opens the file of step 10.
// Indices out of range, or no analysis geometry, give null. Callers pass the file to ReleaseFile
// when done.
FILE* NGForgeReader::OpenResultFile(int state, int pathIndex, int fileIndex)
{
    NGForgeGeometry* geometry = GetAnalysisGeometry();
    NGForgeFile* file = geometry ? geometry->GetFile(fileIndex) : nullptr;
    if (!file || state < 0 || size_t(state) >= m_steps.size() || pathIndex < 0 ||
        pathIndex >= file->m_paths.GetNumItems())
        return nullptr;
    return OpenNumbered(GetResultFileName(m_steps[size_t(state)], pathIndex, *file));
}

// Uses the first path of the first die result file and, like GetResultFileName, takes a step
// number and not a state index.
XJString NGForgeReader::GetDieResultFileName(int step) const
{
    NGForgeGeometry* geometry = GetDieResultGeometry();
    NGForgeFile* file = geometry ? geometry->GetFile(0) : nullptr;
    if (!file || file->m_paths.GetNumItems() < 1)
        return "";
    return ng_forge_reader::Numbered(file->m_paths[0], step, GetExtension(4), m_bZeroPaddedSteps)
        .c_str();
}

FILE* NGForgeReader::OpenDieResultFile(int state)
{
    if (state < 0 || size_t(state) >= m_steps.size())
        return nullptr;
    return OpenNumbered(GetDieResultFileName(m_steps[size_t(state)]));
}

// Returns the digits just before the last dot as text, so leading zeros survive: "run00012.fg3"
// gives "00012". Without digits there, "run.fg3" gives an empty string. "-1" stands for a name
// with no dot or with nothing ahead of the digits, as in "12.fg3".
XJString NGForgeReader::GetStepDigits(const char* name)
{
    const std::string text = name ? name : "";
    const size_t dot = text.find_last_of('.');
    if (text.empty() || dot == std::string::npos)
        return "-1";
    size_t start = dot;
    while (start > 0 && isdigit((unsigned char)text[start - 1]))
        --start;
    if (start == 0)
        return "-1";
    return text.substr(start, dot - start).c_str();
}

// Returns the first geometry of an analysis kind, still owned by the list, so the pointer ends
// with the geometry. The optional index is set to -1 when none is found.
NGForgeGeometry* NGForgeReader::GetAnalysisGeometry(int* index) const
{
    for (size_t i = 0; i < m_geometries.size(); ++i)
        if (IsAnalysisKind(m_geometries[i]->GetType()))
        {
            if (index)
                *index = int(i);
            return m_geometries[i].get();
        }
    if (index)
        *index = -1;
    return nullptr;
}

NGForgeGeometry* NGForgeReader::GetDieResultGeometry(int* index) const
{
    for (size_t i = 0; i < m_geometries.size(); ++i)
        if (m_geometries[i]->GetType() == NGForgeDR3)
        {
            if (index)
                *index = int(i);
            return m_geometries[i].get();
        }
    if (index)
        *index = -1;
    return nullptr;
}

// Goes by the type of the single files, where GetAnalysisGeometry asks the geometry for its type.
NGForgeFile* NGForgeReader::GetAnalysisFile() const
{
    for (const auto& geometry : m_geometries)
        for (const auto& file : geometry->m_files)
            if (IsAnalysisKind(file->m_eFileType))
                return file.get();
    return nullptr;
}

int NGForgeReader::GetNumberOfDieFiles() const
{
    int count = 0;
    for (const auto& geometry : m_geometries)
        for (const auto& file : geometry->m_files)
            count += IsDieKind(file->m_eFileType) ? 1 : 0;
    return count;
}

// The first path is the base name of the step files, without step number and extension.
XJString NGForgeReader::GetAnalysisRootName() const
{
    const NGForgeFile* file = GetAnalysisFile();
    return file && file->m_paths.GetNumItems() > 0 ? file->m_paths[0] : XJString("");
}

bool NGForgeReader::RemoveGeometriesOfKind(int kind, XJStringArray* names)
{
    bool removed = false;
    // Runs from the back so that an erase does not shift geometries still to be visited. Names are
    // therefore collected from the last geometry to the first, and indices kept from before the
    // call may no longer fit.
    for (int i = GetNumGeometries() - 1; i >= 0; --i)
    {
        NGForgeGeometry* geometry = m_geometries[size_t(i)].get();
        if (geometry->GetType() != kind)
            continue;
        // The names must be taken before the erase, which destroys the geometry together with its
        // files.
        if (names)
            for (const auto& file : geometry->m_files)
                names->Add(file->m_sName);
        m_geometries.erase(m_geometries.begin() + i);
        removed = true;
    }
    return removed;
}

// The list takes ownership of the geometry. The returned index is the model ID that
// GetStateMetaData uses for it.
int NGForgeReader::AddGeometryToList(NGForgeGeometry* geometry)
{
    if (!geometry)
        return -1;
    m_geometries.emplace_back(geometry);
    return int(m_geometries.size()) - 1;
}

bool NGForgeReader::AddGeometry(int fileType, const XJString& path, const XJString& name)
{
    std::unique_ptr<NGForgeGeometry> geometry(new (std::nothrow) NGForgeGeometry);
    NGForgeFile* file = new (std::nothrow) NGForgeFile(this);
    if (!geometry || !file)
    {
        // Either allocation may have failed alone. The file is still a bare pointer and must be
        // deleted here, which does nothing for null, while the geometry frees itself.
        delete file;
        return SetAllocError(XJ_ERROR_LOCATION("NGForgeReader::AddGeometry"));
    }
    file->m_eFileType = NGForgeFileType(fileType);
    file->m_paths.Add(path);
    file->m_sName = name;
    // From here the geometry owns the file, and the next line hands the geometry to the list, so
    // nothing is left to free.
    geometry->AddFile(file);
    AddGeometryToList(geometry.release());
    return true;
}

std::vector<int> NGForgeReader::GetDieGeometryIDs() const
{
    std::vector<int> ids;
    for (size_t i = 0; i < m_geometries.size(); ++i)
        for (const auto& file : m_geometries[i]->m_files)
            if (IsDieKind(file->m_eFileType))
            {
                ids.push_back(int(i));
                // One die file is enough to list the geometry, and stopping here keeps its ID from
                // appearing twice. A geometry with three die files gives one ID here but counts as
                // three in GetNumberOfDieFiles.
                break;
            }
    return ids;
}
