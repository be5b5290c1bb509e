#include "common/Xml.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"

#include <QFile>

#include <algorithm>
#include <cstddef>

namespace Xml {

namespace {
constexpr unsigned parseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

class SafeFileWriter final : public pugi::xml_writer {
public:
    explicit SafeFileWriter(SafeFile& file)
        : m_file(file)
    {}
    void write(const void* data, size_t size) override
    {
        m_file.write(QByteArrayView(static_cast<const char*>(data), qsizetype(size)));
    }

private:
    SafeFile& m_file;
};

class ByteArrayWriter final : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        m_bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

unsigned saveFlags(Declaration declaration, Indentation indentation)
{
    unsigned flags = indentation == Indentation::None ? pugi::format_raw : pugi::format_indent;
    if (declaration == Declaration::Omit)
        flags |= pugi::format_no_declaration;
    return flags;
}

void check(const pugi::xml_parse_result& result, const QString& origin)
{
    if (!result) {
        throw KtError(QStringLiteral("The file \"%1\" is not well-formed XML: %2 at byte %3")
                          .arg(ShownText::path(origin), QString::fromUtf8(result.description()))
                          .arg(result.offset));
    }
}
} // namespace

void load(pugi::xml_document& document, const QString& path)
{
    QFile file(path);
    FileBytes::open(file);
    // Read once into memory the document takes over, instead of into an array that grows as it
    // is read and that the parser then copies.
    const qint64 size = file.size();
    void* const buffer =
        pugi::get_memory_allocation_function()(std::size_t(std::max<qint64>(size, 1)));
    if (!buffer) {
        throw KtError(QStringLiteral("The file \"%1\" could not be read: out of memory")
                          .arg(ShownText::path(path)));
    }
    const qint64 read = file.read(static_cast<char*>(buffer), size);
    if (read < 0) {
        pugi::get_memory_deallocation_function()(buffer);
        throw KtError(QStringLiteral("The file \"%1\" could not be read: %2")
                          .arg(ShownText::path(path), file.errorString()));
    }
    // The document owns the buffer from here on, whether the parse succeeds or not.
    check(document.load_buffer_inplace_own(buffer, std::size_t(read), parseFlags), path);
}

void loadBuffer(pugi::xml_document& document, const QByteArray& bytes, const QString& origin)
{
    check(document.load_buffer(bytes.constData(), size_t(bytes.size()), parseFlags), origin);
}

pugi::xml_node firstElement(const pugi::xml_document& document)
{
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element)
            return node;
    }
    return {};
}

QString childText(pugi::xml_node parent, const char* name, const QString& fallback)
{
    const pugi::xml_node child = parent.child(name);
    return child ? QString::fromUtf8(child.child_value()) : fallback;
}

pugi::xml_node appendTextElement(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node element = parent.append_child(name);
    element.text().set(text.toUtf8().constData());
    return element;
}

void appendVersionComment(pugi::xml_document& document, const QString& version)
{
    const QByteArray text = QStringLiteral("SW_VERSION = %1").arg(version).toUtf8();
    document.append_child(pugi::node_comment).set_value(text.constData());
}

void save(const pugi::xml_document& document, const QString& path, Declaration declaration,
          Indentation indentation)
{
    SafeFile file(path);
    SafeFileWriter writer(file);
    document.save(writer, "  ", saveFlags(declaration, indentation), pugi::encoding_utf8);
    file.commit();
}

QByteArray bytes(const pugi::xml_document& document, Declaration declaration,
                 Indentation indentation)
{
    ByteArrayWriter writer;
    document.save(writer, "  ", saveFlags(declaration, indentation), pugi::encoding_utf8);
    return writer.bytes();
}

} // namespace Xml
