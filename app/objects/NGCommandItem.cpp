/*
 * Fills a command item from one record of the static table and tells whether an object class added
 * it. SetFromRecord leaves the object-class type alone, so it stays 0 until SetObjectClassType
 * gives it one.
 */
#include "NGCommandItem.h"

#include "NGCommandRecord.h"

NGCommandItem::NGCommandItem() : m_uMinParams(0), m_furtherText(""), m_iObjectClassType(0), m_run(nullptr)
{
    SetClassName("NGCommandItem");
}

NGCommandItem::~NGCommandItem() = default;

void NGCommandItem::SetFromRecord(const NGCommandRecord& record)
{
    m_iCommandID = record.id;
    m_token = XJString(record.token);
    m_iFlags = record.group;
    m_syntax = XJString(record.syntax);
    m_description = XJString(record.description);
    m_furtherText = XJString(record.furtherText);
    m_uMinParams = record.minParams;
    m_run = record.run;
}

bool NGCommandItem::IsObjectClassCommand(int* type) const
{
    if (type)
        *type = m_iObjectClassType;
    return m_iObjectClassType != 0;
}
