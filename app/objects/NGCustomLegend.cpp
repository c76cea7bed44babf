/*
 * Keeps a colour legend's levels sorted and touching, and hands them to the engine's colour
 * legend. InsertLevel does the main work: it drops the levels a new one covers and trims or splits
 * those it overlaps, and AddLevel and CopyFrom go through it. RemoveLevel and SetLevel mend the
 * neighbours' bounds themselves. The legend's own range stays apart from the levels' bounds until
 * ScaleToRange fits the levels to it.
 */
#include "NGCustomLegend.h"

#include "XJOColorLegend.h"
#include "XJOTolerance.h"

#include <new>

NGCustomLegendLevel::NGCustomLegendLevel()
    : m_fFrom(XJ_FLOAT_RANGE_EMPTY_MIN), m_fTo(XJ_FLOAT_RANGE_EMPTY_MAX), m_aColor{128, 128, 128}
{
}

void NGCustomLegendLevel::GetColor(unsigned char* rgb) const
{
    rgb[0] = m_aColor[0];
    rgb[1] = m_aColor[1];
    rgb[2] = m_aColor[2];
}

void NGCustomLegendLevel::SetColor(unsigned char r, unsigned char g, unsigned char b)
{
    m_aColor[0] = r;
    m_aColor[1] = g;
    m_aColor[2] = b;
}

NGCustomLegend::NGCustomLegend() = default;

NGCustomLegend::~NGCustomLegend() = default;

bool NGCustomLegend::AddLevel(const XJFloatRange& range, unsigned char r, unsigned char g,
                              unsigned char b)
{
    auto* level = new (std::nothrow) NGCustomLegendLevel;
    if (!level)
        return false;
    level->SetRange(range);
    level->SetColor(r, g, b);
    if (InsertLevel(level))
        return true;
    // A refused level still belongs to this method, so it is freed here.
    delete level;
    return false;
}

bool NGCustomLegend::InsertLevel(NGCustomLegendLevel* level)
{
    const float from = level->GetFrom();
    const float to = level->GetTo();
    // Not-a-number bounds are refused too: no order holds for them.
    if (from > XJ_FLOAT_UNDEFINED_LIMIT || to > XJ_FLOAT_UNDEFINED_LIMIT || !(from <= to))
        return false;
    const int count = m_levels.GetNumItems();
    // Made before anything moves, so that a refused allocation leaves the
    // legend as it was; used only when the new level splits one.
    NGCustomLegendLevel* piece = new (std::nothrow) NGCustomLegendLevel;
    if (!piece)
        return false;

    auto insert = [this](int at, NGCustomLegendLevel* item) { m_levels.InsertAt(at, item); };

    if (count == 0)
    {
        m_levels.Add(level);
        delete piece;
        return true;
    }
    NGCustomLegendLevel* last = m_levels[count - 1];
    if (XJFloatGreaterOrEqual(from, last->GetTo()))
    {
        // Stretched up to the new start so that no gap is left: 10-20 followed by a new 25-30
        // becomes 10-25.
        last->SetTo(from);
        m_levels.Add(level);
        delete piece;
        return true;
    }
    NGCustomLegendLevel* first = m_levels[0];
    if (XJFloatLessOrEqual(to, first->GetFrom()))
    {
        first->SetFrom(to);
        insert(0, level);
        delete piece;
        return true;
    }
    // Runs downwards so that a removal does not shift the indices still to be tested. Removing an
    // inner level stretches the one below it: a new 10-20 in 0-10, 10-20, 20-30 leaves 0-20 and
    // 20-30 here, and the trimming further down cuts 0-20 back to 0-10.
    for (int i = m_levels.GetNumItems() - 1; i >= 0; --i)
    {
        const NGCustomLegendLevel* covered = m_levels[i];
        if (XJFloatLessOrEqual(from, covered->GetFrom()) &&
            XJFloatGreaterOrEqual(to, covered->GetTo()))
            RemoveLevel(i);
    }
    if (m_levels.GetNumItems() == 0)
    {
        m_levels.Add(level);
        delete piece;
        return true;
    }
    // Finds the first level that ends above the new start, stopping at the last one.
    int t = 0;
    const int n = m_levels.GetNumItems();
    while (t < n - 1 && XJFloatGreaterOrEqual(from, m_levels[t]->GetTo()))
        ++t;
    NGCustomLegendLevel* target = m_levels[t];
    if (XJFloatEqual(from, target->GetFrom()))
    {
        // Same start, but the target reaches further up, or it would have been removed as covered:
        // 10-15 put into 10-20 leaves 10-15 and 15-20.
        target->SetFrom(to);
        insert(t, level);
    }
    else if (XJFloatEqual(to, target->GetTo()))
    {
        target->SetTo(from);
        insert(t + 1, level);
    }
    else if (XJFloatGreaterOrEqual(from, target->GetFrom()) &&
             XJFloatLessOrEqual(to, target->GetTo()))
    {
        *piece = *target;
        // The new level lies inside the target: 4-6 in 0-10 gives 0-4, 4-6 and 6-10, both outer
        // parts in the target's colour.
        piece->SetFrom(to);
        target->SetTo(from);
        insert(t + 1, level);
        insert(t + 2, piece);
        // The array has the piece now; null keeps the delete at the end off it.
        piece = nullptr;
    }
    else if (XJFloatGreaterOrEqual(from, target->GetFrom()))
    {
        // The new level runs past the target's end: 5-15 over 0-10 and 10-20 gives 0-5, 5-15 and
        // 15-20.
        target->SetTo(from);
        if (t < n - 1)
            m_levels[t + 1]->SetFrom(to);
        insert(t + 1, level);
    }
    else
    {
        target->SetFrom(to);
        if (t > 0)
            m_levels[t - 1]->SetTo(from);
        insert(t, level);
    }
    delete piece;
    return true;
}

bool NGCustomLegend::RemoveLevel(int i)
{
    const int n = m_levels.GetNumItems();
    if (i < 0 || i >= n)
        return true;
    // Only an inner level leaves a hole to close; without the first or last one the legend just
    // spans less.
    if (i > 0 && i < n - 1)
        m_levels[i - 1]->SetTo(m_levels[i + 1]->GetFrom());
    m_levels.RemoveAt(i);
    return true;
}

bool NGCustomLegend::SetLevel(int i, const NGCustomLegendLevel& values)
{
    const int n = m_levels.GetNumItems();
    if (i < 0 || i >= n)
        return true;
    *m_levels[i] = values;
    // Only the direct neighbours follow, and the new bounds are not checked, so they must stay
    // within what those neighbours can give up.
    if (i > 0)
        m_levels[i - 1]->SetTo(values.GetFrom());
    if (i < n - 1)
        m_levels[i + 1]->SetFrom(values.GetTo());
    return true;
}

bool NGCustomLegend::ScaleToRange()
{
    if (!m_range.IsValid())
        return false;
    const int n = m_levels.GetNumItems();
    if (n == 0)
        return true;
    const float oldSpan = m_levels[n - 1]->GetTo() - m_levels[0]->GetFrom();
    // Levels 0-10 and 10-40 over a range of 0 to 80 get factor 2 and become 0-20 and 20-80. A span
    // of zero gives factor 0, which puts every bound at the range's minimum.
    const double factor = (oldSpan < 1e-60 && oldSpan > -1e-60)
                              ? 0.0
                              : (double(m_range.max) - double(m_range.min)) / double(oldSpan);
    double p = m_range.min;
    for (int i = 0; i < n; ++i)
    {
        NGCustomLegendLevel* level = m_levels[i];
        // Taken before SetFrom changes the bound it is computed from. The running position is a
        // double, and each level starts at the very float the one before ended on.
        const float width = level->GetTo() - level->GetFrom();
        level->SetFrom(float(p));
        p += double(width) * factor;
        level->SetTo(float(p));
    }
    return true;
}

void NGCustomLegend::Clear()
{
    m_levels.RemoveFrom(0, -1);
    m_levels.SetSize(0, -1);
    m_range.SetUndefined();
    m_sName = XJString("");
}

NGCustomLegend& NGCustomLegend::CopyFrom(const NGCustomLegend& other)
{
    if (&other == this)
        return *this;
    Clear();
    m_sName = other.m_sName;
    m_range = other.m_range;
    for (int i = 0; i < other.GetNumLevels(); ++i)
    {
        const NGCustomLegendLevel* level = other.GetLevel(i);
        AddLevel(level->GetRange(), level->GetRed(), level->GetGreen(), level->GetBlue());
    }
    return *this;
}

void NGCustomLegend::ApplyTo(XJColorLegend* legend) const
{
    if (!legend)
        return;
    const int n = GetNumLevels();
    legend->SetLegendMode(0);
    legend->SetNumLevels(n, true);
    for (int i = n - 1; i >= 0; --i)
    {
        const NGCustomLegendLevel* level = GetLevel(i);
        XJColorLegendLevel out;
        out.SetColor(XJColor(level->GetRed(), level->GetGreen(), level->GetBlue()), 255);
        out.range = level->GetRange();
        legend->SetLevel(i, out);
    }
    legend->SetChanged(true);
}
