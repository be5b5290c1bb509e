#include "ShownConsole.h"

#include "common/ShownText.h"

ShownConsole::ShownConsole(FILE* stream)
{
    m_stream.open(stream, QIODevice::WriteOnly | QIODevice::Unbuffered);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ShownConsole::readData(char*, qint64)
{
    return -1;
}

qint64 ShownConsole::writeData(const char* data, qint64 size)
{
    // The text stream hands over whole characters in UTF-8 at each flush.
    const QByteArray bytes = ShownText::text(QString::fromUtf8(data, qsizetype(size))).toUtf8();
    // On at once, as the text stream's flush promises: progress lines must show while a command
    // runs.
    if (m_stream.write(bytes) != bytes.size() || !m_stream.flush())
        return -1;
    return size;
}
