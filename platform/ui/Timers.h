#pragma once
// TTimer: a component that fires OnTimer every Interval milliseconds while
// Enabled, on a QTimer of the user-interface thread.

#include "platform/rtl/Component.h"

#include <memory>

class QTimer;

class TTimer : public TComponent
{
    Q_GADGET PM_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(unsigned Interval READ Interval WRITE SetInterval)
public:
    Q_INVOKABLE explicit TTimer(TComponent* AOwner = nullptr);
    ~TTimer() override;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return FInterval; }
    // 0 stops the timer, as on the platform.
    void SetInterval(unsigned Value);
    TNotifyEvent OnTimer;

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    std::unique_ptr<QTimer> FTimer;
    bool FEnabled = true;
    unsigned FInterval = 1000;
};
