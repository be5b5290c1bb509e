#pragma once

#include "common/Message.h"
#include "update/Updater.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class EchoClient;
class PingClock;
class TextTable;
struct UpdateRequest;

// What a device update tells while it runs: the window shows it, the command line prints it.
class DeviceUpdateObserver {
public:
    DeviceUpdateObserver() = default;
    virtual ~DeviceUpdateObserver() = default;
    DeviceUpdateObserver(const DeviceUpdateObserver&) = delete;
    DeviceUpdateObserver& operator=(const DeviceUpdateObserver&) = delete;

    virtual void testing(const QString& /*address*/) {}
    virtual void tested(const QString& /*address*/, bool /*answered*/) {}
    virtual void jobWritten(const QString& /*jobPath*/) {}
    // Once, as soon as the updater runs, before it writes to the output it shares with us.
    virtual void updaterStarted(const QString& /*program*/) {}
    virtual void waiting(qint64 /*elapsedMs*/, int /*limitMs*/) {}
    virtual void updaterEnded(int /*exitCode*/) {}
};

struct DeviceUpdateOutcome {
    // The step the update stopped at; Updater when it got as far as starting the updater.
    enum class Stop {
        NotAnAddress,
        FirmwareMissing,
        NoReply,
        JobNotWritten,
        Updater
    } stop = Stop::Updater;
    UpdaterOutcome updater;         // Stop::Updater
    std::optional<Message> message; // what to tell the user, if anything
    QString address; // the plain dotted quad tested, written into the job and worth remembering

    // The address and the choices are worth remembering only then.
    bool updaterStarted() const
    {
        return stop == Stop::Updater && updater.kind != UpdaterOutcome::Kind::NotStarted;
    }
    bool succeeded() const
    {
        return stop == Stop::Updater && updater.kind == UpdaterOutcome::Kind::Ended &&
               updater.exitCode == 0;
    }
};

// One device update: the firmware the option needs, the reachability test, the job in the
// application folder, the updater found there and the wait for it. It takes the folders and
// clients from its caller, so the window and the command line run the same sequence.
class DeviceUpdate final {
public:
    DeviceUpdate(EchoClient& echoClient, PingClock& clock, const TextTable& texts,
                 QString Exe_Folder, int updaterLimitMs);

    // Each step runs only when the one before it passed.
    DeviceUpdateOutcome run(const UpdateRequest& request, DeviceUpdateObserver& observer) const;

    // Why the update cannot start at all (an address that is none, a missing firmware file),
    // found without sending or writing anything.
    std::optional<DeviceUpdateOutcome> refusal(const UpdateRequest& request) const;

private:
    DeviceUpdateOutcome wait(const QString& program, DeviceUpdateObserver& observer) const;

    EchoClient& m_echoClient;
    PingClock& m_clock;
    const TextTable& m_texts;
    QString m_exeFolder;
    int m_updaterLimitMs;
};
