#pragma once

#include "BrokerAddresses.h"

#include <QByteArray>
#include <QString>

// The system's sockets as the commissioning client needs them, one implementation per platform:
// its resolver and its words for a socket error (on Windows the socket errors are not C library
// errors, and strerror would call them "Unknown error").
namespace SocketSystem {

// Asks the system's resolver (getaddrinfo). numericOnly: never a lookup, only a numeric address
// is taken, in its canonical form.
BrokerAddresses::Resolution resolve(const QByteArray& host, bool numericOnly);

// The error the last failed socket call left (errno; libmosquitto puts Windows' socket errors
// there too).
int lastError();
// The system's words for a socket error.
QString errorText(int code);
// Whether the error says that nothing takes connections there: refused, or host or network
// unreachable.
bool nothingListening(int code);

} // namespace SocketSystem
