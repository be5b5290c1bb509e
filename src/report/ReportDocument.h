#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <variant>

// A report as its forms (HTML, PDF) lay it out: headings, paragraphs, tables and pictures in
// reading order. The content is decided once, by whoever fills it; each form only draws it, so
// the HTML page and the PDF never say different things.
struct ReportDocument {
    struct Heading {
        int level = 1; // 1: the title, 2: a section, 3: a part of a section, 4: a table's title
        QString text;
    };
    struct Paragraph {
        QString text;
        bool warning = false; // drawn so that it stands out: an expired certificate, stale banks
    };
    struct Row {
        QStringList cells;
        bool warning = false;
    };
    struct Table {
        QStringList header; // empty: a table of label and value rows, the first column bold
        QList<Row> rows;
    };
    struct Picture {
        QByteArray data;     // SVG, or an image Qt reads (PNG, JPEG, GIF, BMP)
        QByteArray mimeType; // "image/svg+xml", "image/png", ...
        QSize size;          // natural size in pixels at 96 dpi; empty: the picture's own
        QString caption;
    };
    using Block = std::variant<Heading, Paragraph, Table, Picture>;

    QString title;
    QString footer;      // the PDF's left footer on every page
    QString pageNumbers; // the PDF's right footer: %1 the page, %2 the page count
    QString language;    // the HTML's lang attribute; empty: none
    QList<Block> blocks;

    void addHeading(int level, const QString& text) { blocks.append(Heading{level, text}); }
    void addParagraph(const QString& text, bool warning = false)
    {
        blocks.append(Paragraph{text, warning});
    }
    // The table, to be filled in place.
    Table& addTable(const QStringList& header = {})
    {
        blocks.append(Table{header, {}});
        return std::get<Table>(blocks.last());
    }

    // Every text a form draws, passed through `shown` in place.
    template <typename Shown> void mapTexts(Shown shown)
    {
        for (QString* text : {&title, &footer})
            *text = shown(*text);
        for (Block& block : blocks) {
            if (auto* heading = std::get_if<Heading>(&block)) {
                heading->text = shown(heading->text);
            } else if (auto* paragraph = std::get_if<Paragraph>(&block)) {
                paragraph->text = shown(paragraph->text);
            } else if (auto* picture = std::get_if<Picture>(&block)) {
                picture->caption = shown(picture->caption);
            } else {
                Table& table = std::get<Table>(block);
                for (QString& cell : table.header)
                    cell = shown(cell);
                for (Row& row : table.rows) {
                    for (QString& cell : row.cells)
                        cell = shown(cell);
                }
            }
        }
    }
};
