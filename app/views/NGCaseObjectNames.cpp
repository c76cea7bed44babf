/*
 * Finds the parts and sets whose names differ from what the data file gives and has each of them
 * apply its name. NGHandOnObjectNames first collects these objects over the cases and then applies
 * the names, using NGIsNameFromFile for the comparison.
 */
#include "NGCaseObjectNames.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGStoredItems.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewCaseOCManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOIdArrays.h"
#include "XJOString.h"

#include <cctype>
#include <string>
#include <vector>

namespace ng_case_object_names
{

const XJDatabaseMetaData* MetaDataOf(const NGViewCase& viewCase)
{
    const XJDatabase* database = viewCase.GetDatabase();
    return database ? database->GetMetaData() : nullptr;
}

// The name the file gives the object, whatever name the metadata holds now
// (a name another case gave, handed on).
XJString FileName(const NGViewCase& viewCase, int kind, int id)
{
    const XJDatabase* database = viewCase.GetDatabase();
    if (kind == NGPropertiesObject::kSet)
        return NGSetFileName(database, id);
    // Just the id is known here, so the first half of the key is given as -1.
    return NGPartFileName(database, XJPartKey(-1, id));
}

// Both pointers are borrowed from a case and are used within one NGHandOnObjectNames call, so
// nothing here is deleted.
struct Given
{
    NGObjectClass* objectClass;
    NGPropertiesObject* object;
};

} // namespace ng_case_object_names

bool NGIsNameFromFile(const XJString& objectName, const XJString& fileName)
{
    const std::string name(~objectName);
    const std::string file(~fileName);
    if (name == file)
        return true;
    // The class's unique form: the name, a blank and a number from 2 in
    // brackets.
    const std::string head = file + " (";
    // The length test demands at least one character between the brackets, which number[0] below
    // relies on. For "Plate", "Plate ()" has 8 characters and fails, while "Plate (2)" has 9 and
    // passes.
    if (name.size() <= head.size() + 1 || name.compare(0, head.size(), head) != 0 ||
        name.back() != ')')
        return false;
    const std::string number = name.substr(head.size(), name.size() - head.size() - 1);
    for (char c : number)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    // "Plate (2)" and "Plate (10)" are the file's, whereas "Plate (1)" and "Plate (02)" count as
    // names somebody gave.
    return number[0] != '0' && (number.size() > 1 || number[0] >= '2');
}

int NGHandOnObjectNames(int databaseID)
{
    using namespace ng_case_object_names;
    auto* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
    if (!cases)
        return 0;
    std::vector<Given> given;
    for (int c = 0; c < cases->GetNumViewCases(); ++c)
    {
        NGViewCase* viewCase = cases->GetViewCase(c);
        // A negative id lets every case with metadata through.
        if (!viewCase || !MetaDataOf(*viewCase) ||
            (databaseID >= 0 && viewCase->GetDatabaseID() != databaseID))
            continue;
        NGViewCaseOCManager* classes = viewCase->GetObjectClassManager();
        for (int kind : {NGPropertiesObject::kPart, NGPropertiesObject::kSet})
        {
            NGObjectClass* objectClass = classes ? classes->FindByType(kind) : nullptr;
            for (int i = 0; objectClass && i < objectClass->GetNumPropertiesObjects(); ++i)
            {
                NGPropertiesObject* object = objectClass->GetPropertiesObject(i);
                // A blank name has nothing to hand on.
                if (object && !object->GetName().IsBlank() &&
                    !NGIsNameFromFile(object->GetName(),
                                      FileName(*viewCase, kind, object->GetID())))
                    given.push_back({objectClass, object});
            }
        }
    }
    for (const Given& g : given)
    {
        int flags = 0;
        g.object->ApplyName(&flags);
        // The part legend and the panes follow; nothing is made again.
        g.objectClass->UpdateView(flags & ~0x01);
    }
    // Counts objects, not different names: the same name given in two cases counts twice.
    return static_cast<int>(given.size());
}
