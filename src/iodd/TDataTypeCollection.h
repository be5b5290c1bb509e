#pragma once

#include "iodd/TDataType.h"

#include <QString>

#include <memory>
#include <vector>

class TDataTypeCollection final {
public:
    std::vector<std::unique_ptr<TDataType>> ListDataType;

    // Exact comparison; -1 when no entry has that id.
    int GetDTIndex(const QString& id) const;
};
