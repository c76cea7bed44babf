/*
 * Starts a frame with both pointers null and deletes neither of them.
 */
#include "XJOFrame.h"

XJFrame::XJFrame() : XJObject("XJFrame"), m_pFrameSet(nullptr), m_pDataState(nullptr) {}

XJFrame::~XJFrame() {}
