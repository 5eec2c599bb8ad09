/*
 * Runs a timer component on an owned QTimer whose timeout calls Timer(), which raises OnTimer.
 * Each setter stores the value and restarts the count, skipping unchanged values; the defaults
 * (enabled, 1000 ms) start it in the constructor.
 */
#include "platform/ui/Timers.h"
#include "platform/ui/EventGuard.h"

#include <QTimer>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(std::make_unique<QTimer>())
{
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), GuardedSlot([this] { Timer(); }));
    UpdateTimer();
}

TTimer::~TTimer()
{
    FTimer->stop();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Setting a property restarts the count, as on the platform.
    FTimer->stop();
    // Interval 0 or Enabled false leaves it stopped. QTimer takes an int, so longer intervals
    // clamp to INT32_MAX.
    if (FEnabled && FInterval > 0)
        FTimer->start(int(std::min<unsigned>(FInterval, INT32_MAX)));
}

void TTimer::Timer()
{
    if (OnTimer)
        OnTimer(this);
}
