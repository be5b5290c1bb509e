#pragma once

#include <QString>
#include <QtGlobal>

#include <concepts>
#include <initializer_list>
#include <variant>

// Fills the printf-style formats of the text table ("%.2d", "%4d", "%s", "%d") exactly as C
// printf would, under every locale: the texts are the user's words and must read the same
// on every machine.
namespace TextFormat {

using Argument = std::variant<qint64, QString>;

// Conversions: d, i, u (whole numbers) and s (texts), with the flags "-" and "0", a width and a
// precision; "%%" is a percent sign. A whole number given to %s is written in decimal, a text
// given to %d is written as it stands; a directive without an argument, or one that is not
// understood, stays in the text unchanged.
QString format(const QString& pattern, std::initializer_list<Argument> arguments);

template <typename T> Argument argument(const T& value)
{
    if constexpr (std::integral<T>)
        return qint64(value);
    else
        return QString(value);
}

template <typename... Args> QString printf(const QString& pattern, const Args&... args)
{
    return format(pattern, {argument(args)...});
}

} // namespace TextFormat
