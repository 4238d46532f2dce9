#pragma once

#include <functional>

// For work that is done when a click takes the focus away, and that handles messages meanwhile. Qt delivers
// the press only afterwards. If the mouse button has come up by then, the clicked control would stay pressed.
// So the click is completed, or dropped if a box came between.
void RunBeforePendingClick(const std::function<void()>& work);
