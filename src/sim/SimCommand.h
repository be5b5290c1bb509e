#pragma once

#include "sim/AreaValue.h"

#include <QByteArray>
#include <QByteArrayView>

#include <variant>

// One line of the simulator's standard input:
//   set in|out POSITION TYPE LENGTH VALUE   (VALUE: the rest of the line, blanks included)
//   get in|out POSITION TYPE LENGTH
//   pause devices | resume devices | quit
// TYPE is Int, Float, String or Base64 in any letter case; POSITION and LENGTH decimal.
struct SimCommand final {
    enum class Kind { Set, Get, PauseDevices, ResumeDevices, Quit };
    enum class Area { In, Out };

    Kind kind = Kind::Quit;
    Area area = Area::In;
    qint64 position = 0;
    AreaValue::DataType type = AreaValue::DataType::Int;
    int length = 0;
    QByteArray value;

    struct Malformed {};
    // A line that is none of the commands (an empty line included) is Malformed.
    static std::variant<SimCommand, Malformed> parse(QByteArrayView line);
};
