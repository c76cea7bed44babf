/*
 * Keeps the settings of a selection and its link to a frame set; SetFrameSet and Clear pass the
 * change on through Touch, which does nothing while unlinked.
 */
#include "XJOSelection.h"

#include "XJOFrameSet.h"

XJSelectionManager::XJSelectionManager()
    : XJObject("XJSelectionManager"), m_pFrameSet(nullptr), m_iItemType(4),
      m_bDrawHighlights(true), m_iHighlightLineWidth(2), m_iLabelMode(0)
{
}

XJSelectionManager::~XJSelectionManager() {}

void XJSelectionManager::Touch()
{
    if (m_pFrameSet)
        m_pFrameSet->Touch();
}

void XJSelectionManager::SetFrameSet(XJFrameSet* frameSet)
{
    m_pFrameSet = frameSet;
    Touch();
}

void XJSelectionManager::Clear()
{
    Touch();
}
