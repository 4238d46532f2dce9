#include "platform/widgets/Guarded.h"

#include "platform/widgets/MessageBoxes.h"

#include <exception>

bool RunGuarded(QWidget* owner, const std::function<void()>& handler)
{
    QString text;
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        // Has no text of its own.
    }
    ShowError(owner, text);
    return false;
}
