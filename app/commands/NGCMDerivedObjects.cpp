/*
 * Adds objects of one kind to the active case and deletes them by name, keeping the case's object
 * list and the engine's entries in step. NewObject and DeleteObject both start from CaseClass,
 * which finds the case and its class for the kind in Texts. The engine's half is left to the
 * callbacks: create runs before the new object reads its values, and remove runs before the object
 * leaves the list. After each change the UI link, when there is one, is told.
 */
#include "NGCMDerivedObjects.h"

#include "NGCommandModule.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectNames.h"
#include "NGPropertiesObject.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOViewManager.h"

#include <memory>

namespace ng_cm_derived
{
XJResultID CaseFringeResult(const NGViewCase& viewCase)
{
    XJResultID result(viewCase.GetFringeResultID(), viewCase.GetSectionID());
    if (result.resultID == -1)
        return XJResultID();
    if (!viewCase.FitResultIDToSection(result, 0))
        return XJResultID();
    return result;
}

namespace
{
NGObjectClass* CaseClass(NGCommandModule& module, int kind, NGViewCase** viewCase)
{
    NGViewCase* active = module.GetActiveCase(true);
    NGViewCaseOCManager* classes = active ? active->GetObjectClassManager() : nullptr;
    // Handed out even when the class is missing; a class that was found implies a case that is not
    // null, and NewObject relies on this when it dereferences viewCase.
    if (viewCase)
        *viewCase = active;
    return classes ? classes->FindByType(kind) : nullptr;
}
} // namespace

unsigned int NewObject(NGCommandModule& module, const Texts& texts, const XJString& name,
                       const std::function<bool(int id)>& engineHas,
                       const std::function<void(NGPropertiesObject&, NGViewCase&)>& create,
                       NGPropertiesObject** made)
{
    NGViewCase* viewCase = nullptr;
    NGObjectClass* objects = CaseClass(module, texts.kind, &viewCase);
    if (!objects)
        return 17;
    std::unique_ptr<NGPropertiesObject> object(NGPropertiesObject::CreateForClassType(texts.kind));
    if (!object)
        return module.ReportError("%s", texts.outOfMemory);
    // If 3 is the next free id, the engine still holds 3 and an object has 4, the loop settles on
    // 5.
    int id = objects->GetNextFreeObjectID();
    // An engine entry without its object (or a temporary one) keeps its id.
    while (engineHas(id) || objects->FindPropertiesObject(id))
        ++id;
    XJString wanted = name.Trimmed();
    if (wanted.IsBlank())
        wanted = NGTr(texts.defaultName);
    const XJString unique = objects->GetUniqueObjectName(wanted);
    object->SetObjectClass(objects);
    object->SetID(id);
    object->SetName(unique);
    create(*object, *viewCase);
    object->CreateValues();
    object->ReadValues();
    // The plain pointer is kept because release() gives the object to the class in the next step;
    // until then the unique_ptr frees it on an early return.
    NGPropertiesObject* added = object.get();
    objects->AddPropertiesObject(object.release());
    const int mask = objects->SetSelectionByObjectID(id, true, false, false);
    NGUILink* link = module.GetUILink();
    if (link)
        link->ObjectSelectionChanged(mask | texts.kind);
    module.PrintInfo(texts.added, ~unique);
    module.LogCommandQuoted(unique);
    if (link)
        link->ObjectAddedDeleted(texts.kind);
    bool outline = false;
    // A setting that cannot be read counts as off, whatever outline holds.
    if (texts.outlineKey && NGGetSettings() &&
        NGGetSettings()->ReadBool(XJString(texts.outlineKey), outline) && outline)
        OutlineParts(*viewCase);
    if (made)
        *made = added;
    return 256;
}

unsigned int DeleteObject(NGCommandModule& module, const Texts& texts, const XJString& name,
                          bool partial, const std::function<void(NGPropertiesObject&)>& remove)
{
    NGObjectClass* objects = CaseClass(module, texts.kind, nullptr);
    if (!objects)
        return 17;
    XJStringArray names;
    objects->GetObjectNames(names);
    XJIntArray matches;
    if (partial)
        NGMatchObjectNames(names, name, true, matches);
    else
        for (int i = 0; i < names.GetNumItems(); ++i)
            if (names[i] == name)
                matches.Add(i);
    if (matches.GetNumItems() == 0)
        return module.ReportError(texts.notFound, ~name);
    // Several matches only bring a warning: the first in list order is the one deleted.
    if (matches.GetNumItems() > 1)
        module.PrintWarning(texts.multiple, matches.GetNumItems());
    module.LogCommandQuoted(name);
    // The index into the names serves as the index into the objects, so both lists must have the
    // same order.
    NGPropertiesObject* object = objects->GetPropertiesObject(matches[0]);
    if (!object)
        return module.ReportError(texts.notFound, ~name);
    // The object is taken out by its id after the engine's side went: that
    // may regenerate the case (a sweep it ended), whose classes then drop
    // the object themselves and move the others up in the list.
    const int id = object->GetID();
    remove(*object);
    // Looked up anew, since the index from before remove may now belong to another object; a
    // negative one means the object is already gone.
    const int index = objects->FindPropertiesObjectIndex(id);
    if (index >= 0)
        objects->RemovePropertiesObject(index);
    if (NGUILink* link = module.GetUILink())
        link->ObjectAddedDeleted(texts.kind);
    if (XJViewManager* views = NGGetViewManager())
        views->RedrawAllViews(false);
    module.PrintInfo(texts.deleted, ~name);
    return 256;
}

void OutlineParts(NGViewCase& viewCase)
{
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    NGObjectClass* parts = classes ? classes->FindByType(NGPropertiesObject::kPart) : nullptr;
    for (int i = 0; parts && i < parts->GetNumPropertiesObjects(); ++i)
    {
        NGPropertiesObject* part = parts->GetPropertiesObject(i);
        const int index = part ? part->FindValueIndex(64) : -1;
        NGPropVal* style = index >= 0 ? part->GetValue(index) : nullptr;
        int status = 0;
        // The value is applied only when the part has it and accepts the style; other parts stay
        // as they are.
        if (style && style->SetInt(3, &status))
            part->ApplyValue(index, &status, nullptr);
    }
}
} // namespace ng_cm_derived
