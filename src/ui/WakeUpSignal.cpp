#include "ui/WakeUpSignal.h"

#include <QSocketNotifier>

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

WakeUpSignal::WakeUpSignal(QObject* parent)
    : QObject(parent)
    , descriptor(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    , notifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
{
    connect(notifier, &QSocketNotifier::activated, this, &WakeUpSignal::takeWakeUps);
}

WakeUpSignal::~WakeUpSignal()
{
    // The notifier stops watching before its descriptor is closed.
    delete notifier;
    close(descriptor);
}

void WakeUpSignal::wake()
{
    const std::uint64_t one = 1;
    // The counter cannot fill up: every wake-up adds one, and each read
    // takes them all.
    [[maybe_unused]] const ssize_t written = write(descriptor, &one, sizeof one);
}

void WakeUpSignal::takeWakeUps()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(descriptor, &count, sizeof count);
    emit woken();
}
