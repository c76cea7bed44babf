// Setting a property value on the selected objects of a class, with the
// command it stands for and its messages.
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "XJOCommandHandlerBase.h"
#include "XJOParamParser.h"

#include <memory>

void NGObjectClass::BeginClassCommand(int commandID)
{
    if (XJCommandHandlerBase* handler = NGGetCommandHandlerBase())
    {
        handler->BeginCommand();
        handler->SetCurrentCommandID(commandID);
    }
}

void NGObjectClass::LogClassCommand(const XJString& text)
{
    XJCommandHandlerBase* handler = NGGetCommandHandlerBase();
    if (handler && handler->IsLogging())
        handler->LogCommand(text);
}

void NGObjectClass::EndClassCommand()
{
    if (XJCommandHandlerBase* handler = NGGetCommandHandlerBase())
    {
        handler->EndCommand();
        handler->SetCurrentCommandID(-1);
    }
}

void NGObjectClass::ReportSetValueError(const NGPropInfo* info, int status, const XJString& text)
{
    if (!info)
    {
        ReportError("%s - No such property", ~m_classKeyword);
        return;
    }
    XJString message = m_classKeyword + " " + info->m_keyword + " - ";
    XJString known;
    if (NGPropVal::GetStatusText(status, &known))
    {
        message += known;
        if (!text.IsBlank())
            message += XJString::Format(": %s", ~text);
    }
    else if (text.IsBlank())
        message += "Error setting value";
    else
        message += XJString::Format("Error setting value to: %s", ~text);
    ReportError("%s", ~message);
}

namespace ng_object_class_values
{
// Ends the class's command on every return.
class Scope
{
  public:
    Scope(NGObjectClass* owner, void (NGObjectClass::*end)()) : m_owner(owner), m_end(end) {}
    ~Scope() { (m_owner->*m_end)(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    NGObjectClass* m_owner;
    void (NGObjectClass::*m_end)();
};

// A value typed in double quotes ("Run 2", "View 2") is the text between
// them, as any quoted parameter of a command is. A result's text keeps
// them: there they set a result name with blanks off from its section.
XJString CommandValueText(const NGObjectClass* owner, int propertyID, const XJString& parameters)
{
    const NGPropInfo* info = owner->FindPropInfo(propertyID);
    if (info && info->GetKind() == NGPropInfo::kResultID)
        return parameters;
    XJString text(parameters);
    text.Trim(true);
    const int length = text.GetLength();
    if (length < 2 || (~text)[0] != '"' || text.Find('"', 1) != length - 1)
        return parameters;
    XJString inner;
    inner.Set(~text + 1, length - 2);
    return inner;
}

// A rename takes the whole text as one name; in double quotes it is the
// text between the outer pair, blanks and inner quotes kept, so that every
// name can be typed (and the form a rename logs gives the name again).
XJString RenameText(const XJString& parameters)
{
    XJString text(parameters);
    text.Trim();
    const int length = text.GetLength();
    if (length < 2 || (~text)[0] != '"' || (~text)[length - 1] != '"')
        return text;
    XJString inner;
    inner.Set(~text + 1, length - 2);
    return inner;
}
} // namespace ng_object_class_values

int NGObjectClass::SetPropertyValueAt(int entryIndex, const NGPropVal* value, int flags)
{
    NGPropInfo* info = GetPropInfo(entryIndex);
    if (!info || !value || info->GetKind() == NGPropInfo::kSeparator)
        return 257;
    BeginClassCommand(info->GetPropertyID());
    ng_object_class_values::Scope scope(this, &NGObjectClass::EndClassCommand);
    const bool all = (flags & 1) != 0;
    // A value for no object would be reported as set while nothing took it
    // (a vector class holds no vector once a section without one is shown).
    bool anyTarget = false;
    for (int i = 0; i < GetNumPropertiesObjects() && !anyTarget; ++i)
        anyTarget = all || GetPropertiesObject(i)->IsSelected();
    if (!anyTarget)
    {
        if (GetNumPropertiesObjects() == 0)
            ReportError("%s %s - No %ss to apply the command to", ~m_classKeyword,
                        ~info->m_keyword, ~m_noun);
        else
            ReportError("%s %s - No %ss selected", ~m_classKeyword, ~info->m_keyword, ~m_noun);
        return 17;
    }
    // Logged even when nothing changes, so that a replayed log does the same.
    LogClassCommand(all ? value->GetText() + " | all" : value->GetText());

    bool changed = false;
    bool failed = false;
    // What the applied values ask to be redone (display model, derived
    // objects, legend, ...): the picture shows nothing new without it.
    int updateMask = 0;
    for (int i = 0; i < GetNumPropertiesObjects() && !failed; ++i)
    {
        NGPropertiesObject* object = GetPropertiesObject(i);
        if (!all && !object->IsSelected())
            continue;
        NGPropVal* current = object->GetValue(entryIndex);
        if (!current || current->IsEqual(value))
            continue;
        int status = 0;
        if (!current->CopyFrom(value, &status))
        {
            // Without a text of the caller's the message names the value.
            ReportSetValueError(info, status, value->GetText());
            return changed ? 16 : 17;
        }
        if (status & NGPropVal::kUnchanged)
            continue;
        int updateFlags = 0;
        object->ClearRefusal();
        if (object->ApplyValue(entryIndex, &status, &updateFlags))
        {
            updateMask |= updateFlags;
            changed = true;
            continue;
        }
        // The engine kept its own value: show that one again, and say which
        // object refused and why. Where the status word holds no reason the
        // object's own words name it.
        XJString reason;
        if (!NGPropVal::GetStatusText(status, &reason))
            reason = object->GetRefusal().IsBlank()
                         ? XJString::Format("The object did not take the value %s",
                                            ~value->GetText())
                         : object->GetRefusal();
        int readStatus = 0;
        object->ReadValue(entryIndex, &readStatus);
        RefreshPropWidget(info->GetPropertyID());
        ReportError("%s %s - Error applying the command for object \"%s\"\n%s", ~m_classKeyword,
                    ~info->m_keyword, ~object->GetName(), ~reason);
        failed = true;
    }
    // Objects changed before a failure keep their value, so they are shown.
    const bool updated = UpdateView(updateMask);
    if (failed)
        return 16;
    if (!updated)
    {
        ReportError("%s %s - Error applying the command", ~m_classKeyword, ~info->m_keyword);
        return changed ? 16 : 17;
    }
    ShowInfo("%s %s - Set to %s for the selected object(s)", ~m_classKeyword, ~info->m_keyword,
             ~value->GetText());
    RefreshPropWidget(info->GetPropertyID());
    if (changed)
    {
        if (NGUILink* link = NGGetUILink())
            link->UpdateProjectWorkspace();
        return 256;
    }
    return 257;
}

int NGObjectClass::SetPropertyValue(int propertyID, const NGPropVal* value, int flags,
                                    int entryIndex)
{
    if (entryIndex < 0)
        entryIndex = FindPropInfoIndex(propertyID);
    return SetPropertyValueAt(entryIndex, value, flags);
}

// The setters share one path: a value of the entry's kind takes the given
// one, or the refusal is reported with the text of what was given.
template <class Set>
int NGObjectClass::SetPropertyTyped(int propertyID, int flags, int entryIndex, const XJString& text,
                                    Set set)
{
    if (entryIndex < 0)
        entryIndex = FindPropInfoIndex(propertyID);
    NGPropInfo* info = GetPropInfo(entryIndex);
    if (!info)
    {
        // Named, so that a replayed or mistyped command says what is wrong.
        ReportError("%s - No property with the id %d", ~m_classKeyword, propertyID);
        return 17;
    }
    std::unique_ptr<NGPropVal> value(info->CreateValue(true));
    if (!value)
    {
        ReportSetValueError(info, NGPropVal::kGeneralError, text);
        return 17;
    }
    int status = 0;
    if (!set(value.get(), &status))
    {
        ReportSetValueError(info, status, text);
        return 16;
    }
    return SetPropertyValueAt(entryIndex, value.get(), flags);
}

int NGObjectClass::SetPropertyFromText(int propertyID, const XJString& text, int flags,
                                       int entryIndex)
{
    return SetPropertyTyped(propertyID, flags, entryIndex, text,
                            [&text](NGPropVal* v, int* status)
                            { return v->SetFromText(text, status); });
}

int NGObjectClass::SetPropertyInt(int propertyID, int value, int flags, int entryIndex)
{
    return SetPropertyTyped(propertyID, flags, entryIndex, XJString::Format("%d", value),
                            [value](NGPropVal* v, int* status)
                            { return v->SetInt(value, status); });
}

int NGObjectClass::SetPropertyFloat(int propertyID, float value, int flags, int entryIndex)
{
    return SetPropertyTyped(
        propertyID, flags, entryIndex, XJString::Format("%g", static_cast<double>(value)),
        [value](NGPropVal* v, int* status) { return v->SetFloat(value, status); });
}

int NGObjectClass::SetPropertyBool(int propertyID, bool value, int flags, int entryIndex)
{
    return SetPropertyTyped(propertyID, flags, entryIndex, XJString(value ? "on" : "off"),
                            [value](NGPropVal* v, int* status)
                            { return v->SetBool(value, status); });
}

int NGObjectClass::SetPropertyVector(int propertyID, const XJVector& value, int flags,
                                     int entryIndex)
{
    return SetPropertyTyped(
        propertyID, flags, entryIndex,
        XJString::Format("%g %g %g", static_cast<double>(value.x), static_cast<double>(value.y),
                         static_cast<double>(value.z)),
        [&value](NGPropVal* v, int* status) { return v->SetVector(value, status); });
}

int NGObjectClass::SetPropertyResultID(int propertyID, const XJResultID& value, int databaseID,
                                       int flags, int entryIndex)
{
    return SetPropertyTyped(propertyID, flags, entryIndex, XJString(),
                            [&value, databaseID](NGPropVal* v, int* status)
                            {
                                const bool ok = v->SetResultID(value, databaseID);
                                if (!ok && status)
                                    *status = NGPropVal::kIllegal;
                                return ok;
                            });
}

int NGObjectClass::ExecuteClassCommand(int commandID, const XJString& parameters, bool all)
{
    bool select = false;
    bool add = false;
    if (IsSelectionCommand(commandID, &select, &add))
    {
        // Names hold blanks ("Part 3", "New Case (2)"): they are separated
        // by commas as every command's parameters are, and a quoted name
        // may hold a comma. A blank item names nothing.
        XJParamParser parser(parameters);
        parser.SetSeparator(',');
        parser.SetAllowQuotes(true);
        parser.SetRemoveQuotes(true);
        XJStringArray items;
        parser.GetAllParams(items);
        XJStringArray names;
        for (int i = 0; i < items.GetNumItems(); ++i)
            if (!items[i].IsBlank())
                names.Add(items[i]);
        if (names.GetNumItems() == 0)
        {
            ReportError("Not enough parameters.");
            return 17;
        }
        return select ? SelectObjectsByNames(names, add, true)
                      : UnselectObjectsByNames(names, true);
    }
    if (IsRenameCommand(commandID))
        return RenameObjects(ng_object_class_values::RenameText(parameters));
    // A command line that sets a property with nothing selected (a batch
    // right after opening a file selects nothing) means every object: the
    // selected ones would be none, and "Set to ... for the selected
    // object(s)" would report a change that never happened.
    if (!all && GetNumPropertiesObjects() > 0 && !HasSelectedObjects())
    {
        ShowInfo("%s - Nothing selected: applying to all objects", ~m_classKeyword);
        all = true;
    }
    return SetPropertyFromText(
        commandID, ng_object_class_values::CommandValueText(this, commandID, parameters),
        all ? 1 : 0);
}
