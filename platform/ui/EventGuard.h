#pragma once
// The one guard between Qt and the controls' code. Every entry that Qt starts
// (a widget event through the control bridge, a signal of a wrapped widget,
// a timer, a queued call) runs its body through CallHandler: an exception
// goes to Application->HandleException (or the program's OnException) and
// Qt's event loop goes on as if the handler had returned.
//
//     QObject::connect(bar, &QScrollBar::actionTriggered, window,
//                      GuardedSlot([this](int action) { ScrollBarAction(action); }));

#include <functional>
#include <utility>

// Runs Handler; an exception it raises is handed to the application.
// Returns false when one was.
bool CallHandler(const std::function<void()>& Handler);

// A slot that runs its body through CallHandler. It takes exactly the
// arguments its body takes, so Qt drops the signal's surplus ones (a
// timer's private tag) as it does for the body itself.
template <class F>
class TGuardedSlot
{
public:
    explicit TGuardedSlot(F Body) : FBody(std::move(Body)) {}
    template <class... A>
    auto operator()(A&&... Args) -> decltype(std::declval<F&>()(std::forward<A>(Args)...), void())
    {
        CallHandler([&] { FBody(std::forward<A>(Args)...); });
    }

private:
    F FBody;
};

template <class F>
TGuardedSlot<F> GuardedSlot(F Body)
{
    return TGuardedSlot<F>(std::move(Body));
}
