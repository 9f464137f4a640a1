#include "platform/desktop/wx/progress_scale.h"

#include <algorithm>

namespace vexlor::desktop {

void ProgressScale::SetRange(unsigned short lower, unsigned short upper) {
    m_lower = lower;
    m_upper = upper;
    KeepPositionInRange();
}

void ProgressScale::SetPosition(int position) {
    m_position = position;
    KeepPositionInRange();
}

ProgressScale::Fill ProgressScale::CurrentFill() const {
    // An empty or reversed range has nothing to fill; a bar still needs a length of one step.
    if (m_upper <= m_lower) {
        return {1, 0};
    }
    return {m_upper - m_lower, m_position - m_lower};
}

void ProgressScale::KeepPositionInRange() {
    m_position = std::clamp(m_position, m_lower, std::max(m_lower, m_upper));
}

}  // namespace vexlor::desktop
