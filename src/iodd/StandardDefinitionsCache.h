#pragma once

#include <QString>

#include <functional>
#include <memory>

class TIODD;

// The standard definitions are the same few files for every IODD the tool reads (eight channels
// compiled, a catalog of devices): they are read once per process and read again only when
// the file's size or modification time changes. What is kept is never modified; every TIODD
// takes its own copy of the objects.
class StandardDefinitionsCache final {
public:
    using Reader = std::function<std::unique_ptr<TIODD>(const QString& path)>;

    // The definitions of the file at `path` (which exists), read with `read` when not known or
    // changed. Errors of `read` reach the caller and nothing is kept.
    static std::shared_ptr<const TIODD> get(const QString& path, const Reader& read);
};
