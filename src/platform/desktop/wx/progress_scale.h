#pragma once

namespace vexlor::desktop {

// The state of a progress control with 16-bit bounds: the position is kept inside the range, as the
// control does, so a position past the range shows a full bar.
class ProgressScale {
public:
    // The length of the bar and the filled part of it, both in steps of the range.
    struct Fill {
        int length;
        int filled;
    };

    void SetRange(unsigned short lower, unsigned short upper);
    void SetPosition(int position);
    Fill CurrentFill() const;

private:
    void KeepPositionInRange();

    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
};

}  // namespace vexlor::desktop
