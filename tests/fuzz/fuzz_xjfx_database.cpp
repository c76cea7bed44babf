// An in-memory XJFx archive with fixed block descriptions whose database
// description, table of contents and one data entry are the input (three
// parts split at NUL bytes; an empty second part leaves the table of
// contents out, so that the folder is scanned). The database is parsed and
// every block it made is read through its own class; a generic block of the
// same type and entry then reads the data files it names in all five kinds.
#include "XJODataFEMElements.h"
#include "XJOError.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_xjfx_database
{
// Reads the data file its description names as the kind its type picks;
// the count in the description is the outside number the readers check.
class FuzzBlock : public XJFxBlock
{
  public:
    // The base constructor takes only the database and the ID, so the type is set here; ReadBlock
    // picks its read kind from it.
    FuzzBlock(XJFxDatabase* database, int id, int type) : XJFxBlock(database, id)
    {
        SetBlockType(type);
    }
    // Finds the file name, ID file and count in the block's description, reads them into arrays
    // that are dropped at once, and marks the block loaded. True means that the description had a
    // root element, not that any data file could be read.
    bool ReadBlock() override
    {
        if (IsDataLoaded())
            return true;
        // The document owns the element tree that root points into, so it has to live until the
        // last use of root, the search for positions below.
        XJFxXmlDocument document(false);
        TiXmlElement* root = GetRootElement(&document);
        if (!root)
            return false;
        XJFxDatabase* db = GetDatabase();
        XJString file;
        XJString ids;
        // Starts at -1 so that the readers never get an uninitialised count, even if a description
        // is found that fills in no number.
        int count = -1;
        if (db->GetFile(root, &file, &count, &ids))
        {
            // The remainder spreads the block types over the five kinds: type 5 reads integers,
            // type 8 tensors, type 9 raw bytes. Type 17 is set apart, since 17 % 5 is 2 and would
            // read vectors instead of tensors.
            switch (GetBlockType() == 17 ? 3 : GetBlockType() % 5)
            {
            case 0:
            {
                XJIntArray a;
                db->ReadDataInt(file, &a, count);
                break;
            }
            case 1:
            {
                XJFloatArray a;
                db->ReadDataFloat(file, &a, count);
                break;
            }
            case 2:
            {
                XJVectorArray a;
                db->ReadDataVector(file, &a, count);
                break;
            }
            case 3:
            {
                XJFloatArray a;
                db->ReadDataTensor(file, &a, count);
                break;
            }
            // Takes remainder 4, and negative types too, because the remainder of a negative
            // number is zero or negative in C++: -1 % 5 is -1.
            default:
            {
                XJUbyteArray a;
                db->ReadData(file, &a, count);
                break;
            }
            }
            // The ID file is read with the count of the data file, one ID for each item. Its real
            // length is independent of that count, so the reader has to cope with a mismatch here
            // too.
            if (!ids.IsBlank())
            {
                XJIntArray a;
                db->ReadDataInt(ids, &a, count);
            }
        }
        XJString named;
        // Runs whether or not a main file was found: PositionResultValues0020 has a Positions
        // element but no File element directly under its root. The count is reused, so from here
        // on it belongs to the positions.
        if (db->GetFileInfo(root, "Positions", &named, &count))
        {
            XJVectorArray a;
            db->ReadDataVector(named, &a, count);
        }
        // Set even when a read above failed, so a second ReadBlock returns at once until FreeData
        // clears the mark.
        SetDataLoaded(true);
        return true;
    }
    // The block keeps none of what it read, so it has nothing to write and reports that as a
    // failure.
    bool WriteBlock() override { return false; }
    // Only the mark needs clearing, since the arrays were local to ReadBlock; the next ReadBlock
    // then goes through the files again.
    void FreeData() override { SetDataLoaded(false); }
};

// What the reader builds from element and face-set blocks, with their node
// indices checked against the node block.
void BuildModelObjects(XJFxBlock* block)
{
    // Stays null for a block of any other class, and the reference below then holds nothing.
    XJRefCountClass* made = nullptr;
    if (auto* elements = dynamic_cast<XJFxElementBlock*>(block))
        made = elements->GetFEMElements();
    else if (auto* faces = dynamic_cast<XJFxIndexedFaceSetBlock*>(block))
        made = faces->GetIFS();
    // Nothing else holds what was built: one reference taken and dropped
    // frees it.
    XJRef<XJRefCountClass> held(made);
}

// Fixed descriptions, one per read kind, naming the input's data entry in
// both forms.
const char* const kBlocks[][2] = {
    {"Database001\\Nodes\\Nodes0001.xml",
     "<Nodes ID=\"1\" WithID=\"true\"><File Filename=\"data.txt\" NumItems=\"3\" "
     "IDs=\"data.dat\"/></Nodes>"},
    {"Database001\\IndexedFaceSet\\IndexedFaceSet0002.xml",
     "<IndexedFaceSet ID=\"2\" NumPolygons=\"1\" WithID=\"true\"><File Filename=\"data.txt\" "
     "NumItems=\"2\" IDs=\"data.dat\"/>"
     "<Positions Filename=\"data.dat\" NumItems=\"1\"/></IndexedFaceSet>"},
    {"Database001\\Elements\\Elements0003.xml",
     "<Elements ID=\"3\" WithID=\"true\" CrossSectionsID=\"0\"><ElementGroup Type=\"Triangle\">"
     "<File Filename=\"data.txt\" NumItems=\"1\" IDs=\"data.txt\"/>"
     "<ElementToCrossSectionMapping Filename=\"data.dat\" NumItems=\"1\"/>"
     "<Directions Filename=\"data.dat\" NumItems=\"1\"/>"
     "<Eccentricities Filename=\"data.txt\" NumItems=\"1\"/></ElementGroup>"
     "<Properties><File Filename=\"data.txt\" NumItems=\"2\"/></Properties></Elements>"},
    {"Database001\\Geometry\\Geometry0004.xml",
     "<Geometry ID=\"4\" Name=\"g\"><State ID=\"0\"><CorvexAPIGeometryIDs><Value0>7</Value0>"
     "</CorvexAPIGeometryIDs><Elements BlockID=\"3\" PartID=\"1\"/></State></Geometry>"},
    {"Database001\\ResultValues\\ResultValues0005.xml",
     "<ResultValues ID=\"5\"><File Filename=\"data.dat\" NumItems=\"4\"/></ResultValues>"},
    {"Database001\\Set\\Set0007.xml",
     "<Set ID=\"7\" ItemType=\" ELEMENT \" TotalNumItems=\"x\"><File Filename=\"data.txt\" "
     "NumItems=\"2\"/><Items BlockID=\"3\" BlockType=\"Elements\"><File Filename=\"data.txt\" "
     "NumItems=\"2\"/></Items><Items BlockID=\"4\" BlockType=\"Elements\"/></Set>"},
    {"Database001\\ResultValues\\ResultValues0006.xml",
     "<ResultValues ID=\"6\" NumDimensions=\"6\" WithID=\"true\" MapToBlockType=\"Elements\">"
     "<File Filename=\"data.txt\" NumItems=\"1\" IDs=\"data.dat\"/></ResultValues>"},
    {"Database001\\ResultValues\\ResultValues0009.xml",
     "<ResultValues ID=\"9\" NumDimensions=\"3\" WithID=\"yes\"><File Filename=\"data.dat\" "
     "NumItems=\"2\" IDs=\"data.txt\"/></ResultValues>"},
    {"Database001\\Results\\Results0001.xml",
     "<Results ID=\"1\" ResultType=\"vector\" ResultMapping=\"Nodes\" SectionID=\"q\" "
     "DefaultScaleFactor=\"Undefined\" DeriveOperation=\"von mises\"><State ID=\"-1\">"
     "<ResultValues><Value0>5</Value0><x>9</x></ResultValues></State><State/></Results>"},
    {"Database001\\StateInfo\\StateInfo0001.xml",
     "<StateInfo ID=\"1\"><State ID=\"2\" RefValue=\"1e40\" RefType=\"loadcase\">"
     "<XJFxExportInfo PolygonModel=\"off\"><VisibleSetIDs><Value0>1</Value0></VisibleSetIDs>"
     "<PartFlags><V>3</V><V>z</V></PartFlags></XJFxExportInfo></State><State/></StateInfo>"},
    {"Database001\\Plot2D\\Plot2D0012.xml",
     "<Plot2D ID=\"12\" Name=\"p\"><Variable ID=\"1\" Name=\"X Values\"><File "
     "Filename=\"data.txt\" NumItems=\"3\"/></Variable><Variable><File Filename=\"data.dat\" "
     "NumItems=\"1\"/></Variable></Plot2D>"},
    {"Database001\\TransformationResultValues\\TransformationResultValues0014.xml",
     "<TransformationResultValues ID=\"14\" MapToBlockType=\"IndexedFaceSet\"><Row1>1 2 3 4"
     "</Row1><Row3>x</Row3><Row4>1 2</Row4></TransformationResultValues>"},
    {"Database001\\TransformationResults\\TransformationResults0015.xml",
     "<TransformationResults ID=\"15\" ResultID=\"3\"><State ID=\"1\"><ResultValues>"
     "<Value0>14</Value0></ResultValues></State></TransformationResults>"},
    {"Database001\\PrecomputedItem\\PrecomputedItem0016.xml",
     "<PrecomputedItem ID=\"16\" ItemType=\"cutplane\"><State ID=\"1\"><Part "
     "FringesResultMapping=\"polygon\" IFSBlockID=\"2\"/><Grid NodeBlockID=\"1\" NumI=\"-5\"/>"
     "<ParticleTrace TimeResultBlockID=\"3\"/></State></PrecomputedItem>"},
    {"Database001\\PrecomputedItem\\PrecomputedItem0019.xml",
     "<PrecomputedItem ID=\"19\" ItemType=\"ParticleTrace\"><State><ParticleTrace "
     "PositionNodeBlockID=\"1\"/><Part/><Part/></State></PrecomputedItem>"},
    {"Database001\\CrossSections\\CrossSections0008.xml",
     "<CrossSections ID=\"8\"><CrossSection Type=\" pipe \" OffsetY=\"0\" OffsetZ=\"x\" "
     "OuterDiameter=\"Undefined\"/><CrossSection/></CrossSections>"},
    {"Database001\\GeometryInfo\\GeometryInfo0018.xml",
     "<GeometryInfo ID=\"18\" GeometryCountPerState=\"2\"><Geometry Index=\"1\"><Part "
     "PartName=\"a\" PartID=\"3\"/></Geometry></GeometryInfo>"},
    {"Database001\\PositionResultValues\\PositionResultValues0017.xml",
     "<PositionResultValues ID=\"17\" Dimension=\"2\" VectorColor=\"300 -1\"><File "
     "Filename=\"data.dat\" NumItems=\"1\"/><ElementIndices Filename=\"data.txt\" "
     "NumItems=\"2\"/><Positions Filename=\"data.dat\" NumItems=\"2\"/><VectorResult "
     "Filename=\"data.dat\" NumItems=\"2\"/><VectorTypes Filename=\"data.txt\" NumItems=\"2\"/>"
     "</PositionResultValues>"},
    {"Database001\\PositionResultValues\\PositionResultValues0020.xml",
     "<PositionResultValues ID=\"20\" Dimension=\"1\"><ElementIndices Filename=\"data.dat\" "
     "NumItems=\"1\"/><Positions Filename=\"data.txt\" NumItems=\"1\"/><ScalarResult "
     "Filename=\"data.txt\" NumItems=\"1\"/></PositionResultValues>"},
};
} // namespace fuzz_xjfx_database

// Runs once before the first input, so the log stays off for every input of the process.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    XJSetErrorLogEnabled(false);
    return 0;
}

// Splits the input, packs the parts and the fixed descriptions into an archive in memory, then
// parses it as a database and works through its blocks. If any entry can't be written, the parse
// is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The explicit size keeps NUL bytes in the string; built from the pointer alone it would end
    // at the first one, and there would be nothing to split.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    // Only the first two NULs separate parts, and any later ones belong to the data entry:
    // "A\0B\0C\0D" gives "A", "B" and "C\0D". Without a first NUL the second search must not run,
    // as npos + 1 wraps to 0.
    const size_t second =
        first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
    // With no NUL at all, first is npos and the whole input becomes the description.
    const std::string description = input.substr(0, first);
    // With only one NUL, second is npos and the length is far too large, which substr cuts at the
    // end of the string: "ab\0cd" has first = 2 and yields "cd". Two NULs in a row give length 0,
    // an empty part.
    const std::string toc =
        first == std::string::npos ? std::string() : input.substr(first + 1, second - first - 1);
    // A NUL as the last byte is fine: the start then equals the size, which substr accepts and
    // answers with an empty string.
    const std::string entry =
        second == std::string::npos ? std::string() : input.substr(second + 1);

    // Outlives the access object in the inner block, which works on this memory until it is
    // destroyed.
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        XJFxAccess access;
        // Stored, not deflated: the closing compression would cost more
        // than the parse under test.
        access.SetCompression(0, 0, 0);
        // Both data files get the same bytes, while the counts in the fixed descriptions never
        // change. Nodes0001 claims 3 items even when the entry is empty, so claim and content
        // disagree for many inputs.
        bool ok = access.Open(mem.Get(), 2) &&
                  access.WriteDataRaw("Database001\\Database.xml", description.data(),
                                      static_cast<int>(description.size()), false) &&
                  access.WriteDataRaw("Database001\\data.txt", entry.data(),
                                      static_cast<int>(entry.size()), false) &&
                  access.WriteDataRaw("Database001\\data.dat", entry.data(),
                                      static_cast<int>(entry.size()), false);
        if (ok && !toc.empty())
            ok = access.WriteDataRaw("Database001\\Database-TOC.xml", toc.data(),
                                     static_cast<int>(toc.size()), false);
        // Once ok is false the short circuit skips the remaining writes. All descriptions have to
        // be in the archive before Parse, which looks for the blocks there.
        for (const auto& block : fuzz_xjfx_database::kBlocks)
            ok = ok && access.WriteDataString(block[0], block[1]);
        if (ok)
        {
            // Uses the access object by pointer; being declared after it and in a narrower scope,
            // it is destroyed first.
            XJFxDatabase database(&access);
            // No result is looked at: the loop below takes whatever blocks exist afterwards,
            // including those left by a parse that stopped early.
            database.Parse("Database001\\Database.xml", nullptr);
            XJFxBlockDB* blocks = database.GetBlockDB();
            // Counted once before the loop, so the generic blocks created inside it can't lengthen
            // the walk. Without a block store the count is 0.
            const int n = blocks ? blocks->GetTotalNumBlocks() : 0;
            for (int i = 0; i < n; ++i)
            {
                XJFxBlock* block = blocks->GetBlockAt(i);
                block->ReadBlock();
                // A repeat without FreeData in between: it meets a block that is already loaded,
                // or tries again one whose first read failed.
                block->ReadBlock();
                // Has to come before FreeData, because the elements and face sets are built from
                // the data the block has loaded.
                fuzz_xjfx_database::BuildModelObjects(block);
                block->FreeData();
                // Reads once more after the release, so a block that kept something stale from its
                // first load would show it here.
                block->ReadBlock();
                block->FreeData();
                // Lives for one pass of the loop and shares ID and type with the block it stands
                // in for; the type decides which kind of read it does.
                fuzz_xjfx_database::FuzzBlock generic(&database, block->GetID(),
                                                      block->GetBlockType());
                // The constructor sets no file name. Taking over the block's own leads the generic
                // block to the same description, and so to the same data files.
                generic.SetFileName(block->GetFileName());
                generic.ReadBlock();
            }
            // The lookups run after the loop, when each block has released its data, so they have
            // to manage with what the blocks keep beyond that.
            database.GetNextBlockID(0);
            database.FindResultBlock(1, XJResultID(-1, -1));
            database.FindTransformationResultsBlock(3);
            // Comes last because it writes to the archive: everything above has worked on the
            // table of contents as the input gave it, or on the scanned folder.
            database.WriteTOC();
        }
    }
    return 0;
}
