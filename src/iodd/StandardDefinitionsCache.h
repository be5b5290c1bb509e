#pragma once

#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>

class TIODD;

// The standard definitions are the same few files for every IODD the tool reads (eight channels
// compiled, a catalog of devices): they are read once per process and read again only when
// the file's size or modification time changes. What is kept is never modified: every TIODD
// shares the collections (see TIODD).
class StandardDefinitionsCache final {
public:
    using Reader = std::function<std::unique_ptr<TIODD>(const QString& path)>;

    // The definitions of the file `file` (which exists), read with `read` when not known or
    // changed. Errors of `read` reach the caller and nothing is kept. The caller has looked at
    // the file already: its size and time are taken from that look.
    static std::shared_ptr<const TIODD> get(const QFileInfo& file, const Reader& read);
};
