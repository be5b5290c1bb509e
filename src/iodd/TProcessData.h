/*
 * One process-data entry: its id, an optional condition, and the input and output descriptions,
 * each owned and null until set.
 */
#pragma once

#include "iodd/TCondition.h"
#include "iodd/TProcessDataInOut.h"

#include <QString>

#include <memory>

class TProcessData final {
public:
    QString Id;
    std::unique_ptr<TCondition> Condition;
    std::unique_ptr<TProcessDataInOut> ProcessDataIn;
    std::unique_ptr<TProcessDataInOut> ProcessDataOut;
};
