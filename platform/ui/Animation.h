#pragma once
// Float animations of a control's properties (fades, slides): the animation belongs to the
// control, so it stops when the control goes, and a new one of the same property replaces the
// one still running. User-interface thread only.

class QPropertyAnimation;
class TControl;

namespace Ui {

// Animates the float property from its current value to the given one, linearly, over that
// many milliseconds, and returns the running animation.
QPropertyAnimation* AnimateFloat(TControl* control, const char* property, float to, int milliseconds);
// The animation of that property that is running or last ran; nullptr when there is none.
QPropertyAnimation* RunningAnimation(const TControl* control, const char* property);

} // namespace Ui
