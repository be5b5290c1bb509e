/*
 * Runs one device update as a chain of steps: the refusal checks, the ping to the address, writing
 * the job file, then starting and awaiting the updater. Each step that fails returns at once with
 * a DeviceUpdateOutcome naming the step and the message to show. The observer hears of each step
 * as it happens. The outcome's address is the plain dotted quad once the ping step is reached, and
 * empty when the request was refused before any test.
 */
#include "update/DeviceUpdate.h"

#include "common/KtError.h"
#include "texts/TextTable.h"
#include "update/IpAddress.h"
#include "update/PingTest.h"
#include "update/UpdateJob.h"

DeviceUpdate::DeviceUpdate(EchoClient& echoClient, PingClock& clock, const TextTable& texts,
                           QString Exe_Folder, int updaterLimitMs)
    : m_echoClient(echoClient)
    , m_clock(clock)
    , m_texts(texts)
    , m_exeFolder(std::move(Exe_Folder))
    , m_updaterLimitMs(updaterLimitMs)
{}

DeviceUpdateOutcome DeviceUpdate::run(const UpdateRequest& request,
                                      DeviceUpdateObserver& observer) const
{
    using Stop = DeviceUpdateOutcome::Stop;
    if (std::optional<DeviceUpdateOutcome> refused = refusal(request))
        return *refused;

    // refusal has already proven that dottedQuad yields a value, so the dereference holds. The
    // copy carries the plain form into the job file.
    UpdateRequest plain = request;
    plain.IP_Address_Dev = *IpAddress::dottedQuad(request.IP_Address_Dev);
    const QString& address = plain.IP_Address_Dev;
    observer.testing(address);
    const PingOutcome ping = PingTest::Send_Ping(m_echoClient, address, m_clock);
    observer.tested(address, ping.answered);
    if (!ping.answered)
        return {Stop::NoReply, {}, PingTest::failureMessage(ping, address, m_texts), address};

    // The job is written only after the device answered, so a device that does not reply leaves no
    // job behind.
    const QString job = UpdateJob::jobPath(m_exeFolder);
    try {
        UpdateJob::Compile_XML_Parameter_New_Boot(plain, job);
    } catch (const KtError& error) {
        return {Stop::JobNotWritten, {}, Message::error(error.text()), address};
    }
    observer.jobWritten(job);
    DeviceUpdateOutcome outcome = wait(Updater::updaterPath(m_exeFolder), observer);
    outcome.address = address;
    return outcome;
}

std::optional<DeviceUpdateOutcome> DeviceUpdate::refusal(const UpdateRequest& request) const
{
    using Stop = DeviceUpdateOutcome::Stop;
    if (!IpAddress::dottedQuad(request.IP_Address_Dev))
        return DeviceUpdateOutcome{Stop::NotAnAddress, {}, Message::error(m_texts.text(1437)), {}};
    // Nothing is tested or started for an update the updater could not carry out.
    if (std::optional<Message> missing = UpdateJob::firmwareRefusal(request, m_texts))
        return DeviceUpdateOutcome{Stop::FirmwareMissing, {}, std::move(missing), {}};
    return std::nullopt;
}

DeviceUpdateOutcome DeviceUpdate::wait(const QString& program, DeviceUpdateObserver& observer) const
{
    // The flag makes updaterStarted fire once, whichever comes first: the first waiting callback
    // or the return of Start_Program.
    bool announced = false;
    const auto announce = [&] {
        if (!announced)
            observer.updaterStarted(program);
        announced = true;
    };
    DeviceUpdateOutcome outcome;
    outcome.updater = Updater::Start_Program(program, m_updaterLimitMs, [&](qint64 elapsedMs) {
        announce();
        observer.waiting(elapsedMs, m_updaterLimitMs);
    });
    // An updater that never started is announced only if a waiting callback already ran.
    if (outcome.updater.kind != UpdaterOutcome::Kind::NotStarted)
        announce();
    if (outcome.updater.kind == UpdaterOutcome::Kind::Ended)
        observer.updaterEnded(outcome.updater.exitCode);
    // A message is built for every kind of updater outcome, including a successful end.
    outcome.message = Updater::outcomeMessage(outcome.updater, program, m_updaterLimitMs, m_texts);
    return outcome;
}
