#pragma once

#include <QByteArray>
#include <QtGlobal>

// A graphical Qt application wants a private runtime folder (XDG_RUNTIME_DIR). Started from a
// plain terminal, a service or a CI job there is none, and Qt says so on standard error at every
// start. Made before the application where the variable is missing, removed with this object.
class RuntimeFolder final {
public:
    RuntimeFolder();
    ~RuntimeFolder();
    Q_DISABLE_COPY_MOVE(RuntimeFolder)

private:
    QByteArray m_path; // empty when the environment had one or none could be made
};
