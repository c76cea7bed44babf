// The view case a modeless dialog's lists were filled from, so that the
// dialog can tell when another case has become active and fill them again.
// The case is kept as its address and id together (ids are reused, and so
// may addresses be): only compared, never followed. A dialog that was never
// filled follows nothing.
#ifndef NGSHOWNCASE_H
#define NGSHOWNCASE_H

#include "NGGlobals.h"
#include "NGViewCase.h"

class NGShownCase
{
  public:
    // The active case is the one shown from now on.
    void Remember()
    {
        const NGViewCase* active = NGGetActiveViewCase();
        m_bFilled = true;
        m_pCase = active;
        m_iCaseID = active ? active->GetID() : -1;
    }
    bool IsActive() const
    {
        if (!m_bFilled)
            return true;
        const NGViewCase* active = NGGetActiveViewCase();
        return active == m_pCase && (active ? active->GetID() : -1) == m_iCaseID;
    }

  private:
    bool m_bFilled = false;
    const void* m_pCase = nullptr;
    int m_iCaseID = -1;
};

#endif
