#pragma once

// No exception may cross Qt's frames, so every handler runs through here.

#include <QAbstractButton>

#include <functional>
#include <type_traits>

// Shows whatever the handler raises in an error box, and returns false then.
bool RunGuarded(QWidget* owner, const std::function<void()>& handler);

// Connects a guarded handler for as long as the owner lives. It takes all of the signal's arguments or none.
template <typename Sender, typename Base, typename... Arguments, typename Handler>
void Handle(Sender* sender, void (Base::*signal)(Arguments...), QWidget* owner, Handler handler)
{
    if constexpr (std::is_invocable_v<Handler>) {
        QObject::connect(sender, signal, owner, [owner, handler] { RunGuarded(owner, handler); });
    } else {
        QObject::connect(sender, signal, owner, [owner, handler](Arguments... arguments) {
            RunGuarded(owner, [&] { handler(arguments...); });
        });
    }
}

template <typename Handler>
void OnClick(QAbstractButton* button, Handler handler)
{
    Handle(button, &QAbstractButton::clicked, button->window(), handler);
}
