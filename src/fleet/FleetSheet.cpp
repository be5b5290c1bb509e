/*
 * Reads a fleet sheet into rows, or into one refusal and no rows. read decodes the bytes, splits
 * them into records and checks them in a fixed order: an unterminated quote, no record at all, a
 * non-text cell anywhere, then the header, then each row. It stops at the first fault and clears
 * whatever rows it had gathered. The header fills the Interpreter's column keys and header width.
 * readRow uses them, and nameFault keeps the names already seen, so the header must be read before
 * any row. Every refusal names the sheet, its line and its column counted from 1.
 */
#include "fleet/FleetSheet.h"

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "fleet/CsvRecords.h"
#include "fleet/FleetTexts.h"
#include "fleet/SheetText.h"
#include "parameters/ParameterKeys.h"
#include "texts/TextTable.h"

#include <QHash>

#include <algorithm>

namespace FleetSheet {

namespace {

std::optional<ParameterKey> parameterNamed(const QString& name)
{
    // A linear search over every key, comparing the exact, case-sensitive name.
    for (int k = 0; k < ParameterKeyCount; ++k) {
        if (name == QLatin1StringView(ParameterKeys::info(ParameterKey(k)).name))
            return ParameterKey(k);
    }
    return std::nullopt;
}

bool isBlankRow(const QStringList& cells)
{
    // A record with no cells counts as blank too.
    return std::all_of(cells.begin(), cells.end(),
                       [](const QString& cell) { return cell.isEmpty(); });
}

class Interpreter final {
public:
    Interpreter(const QString& shownName, const TextTable& texts)
        : m_shownName(ShownText::path(shownName))
        , m_texts(texts)
    {}

    Result read(const QByteArray& bytes)
    {
        const SheetText::Decoded decoded = SheetText::decode(bytes);
        Result result;
        result.windows1252 = decoded.windows1252;
        const CsvRecords::Parsed parsed = CsvRecords::parse(decoded.text);
        if (parsed.unterminatedQuote) {
            result.refusal = refusal(FleetTexts::UnterminatedQuote, parsed.unterminatedQuote->line,
                                     parsed.unterminatedQuote->column);
        } else if (parsed.records.isEmpty()) {
            result.refusal =
                Message::error(TextFormat::printf(m_texts.text(FleetTexts::NoHeader), m_shownName));
        } else {
            // Every cell of every record is checked before the header is read, so a non-text cell
            // is reported even below a faulty header.
            result.refusal = nonText(parsed.records);
            if (!result.refusal)
                result.refusal = readHeader(parsed.records.first());
            // Rows are read in order and the loop stops at the first refusal.
            for (qsizetype r = 1; r < parsed.records.size() && !result.refusal; ++r)
                result.refusal = readRow(parsed.records[r], result.rows);
        }
        // Clearing keeps a sheet with one fault from giving the rows before that fault.
        if (result.refusal)
            result.rows.clear();
        return result;
    }

private:
    template <typename... Args>
    Message refusal(int entry, int line, int column, const Args&... args) const
    {
        return Message::error(
            TextFormat::printf(m_texts.text(entry), m_shownName, line, column, args...));
    }

    std::optional<Message> nonText(const QList<CsvRecords::Record>& records) const
    {
        for (const CsvRecords::Record& record : records) {
            for (qsizetype c = 0; c < record.cells.size(); ++c) {
                if (SheetText::holdsNonText(record.cells[c]))
                    return refusal(FleetTexts::NotText, record.line, int(c) + 1);
            }
        }
        return std::nullopt;
    }

    std::optional<Message> readHeader(const CsvRecords::Record& header)
    {
        QHash<QString, int> seen;
        // Starts at the second cell: the first column holds unit names, and its header cell is
        // never checked. A repeat is caught before the key lookup. "Name,TopicPrefix,TopicPrefix"
        // is refused at column 3, naming column 2 as the first.
        for (qsizetype c = 1; c < header.cells.size(); ++c) {
            // Spreadsheet users pad headers with blanks; a key never holds one.
            const QString name = header.cells[c].trimmed();
            const int column = int(c) + 1;
            if (const auto first = seen.constFind(name); first != seen.constEnd())
                return refusal(FleetTexts::TwiceColumn, header.line, column, name, first.value());
            seen.insert(name, column);
            // The trimmed name must match TopicPrefix exactly, letter case included; such a column
            // gets no key.
            if (name == QStringView(TopicPrefixColumn)) {
                m_columns.append(std::nullopt);
                continue;
            }
            const std::optional<ParameterKey> key = parameterNamed(name);
            if (!key)
                return refusal(FleetTexts::UnknownColumn, header.line, column, name);
            // A key whose info says it writes the default is refused as a column, so a sheet
            // cannot set it per unit.
            if (ParameterKeys::info(*key).writesDefault())
                return refusal(FleetTexts::DefaultOnly, header.line, column, name);
            m_columns.append(key);
        }
        // Rows must have this many cells, counting the name column.
        m_headerCells = int(header.cells.size());
        return std::nullopt;
    }

    std::optional<Message> readRow(const CsvRecords::Record& record, QList<FleetRow>& rows)
    {
        // A row of empty cells is skipped before its width is checked, so blank lines of any width
        // are allowed.
        if (isBlankRow(record.cells))
            return std::nullopt;
        const int cells = int(record.cells.size());
        if (cells != m_headerCells) {
            // The column named is the first one past the shorter record. With a 4-cell header, a
            // 3-cell row is refused at column 4 and a 6-cell row at column 5, each giving both
            // counts.
            return refusal(FleetTexts::CellCount, record.line, std::min(cells, m_headerCells) + 1,
                           cells, m_headerCells);
        }
        // The name cell is taken as written; unlike header cells it is not trimmed.
        FleetRow row{record.cells[0], record.line, {}, std::nullopt};
        if (std::optional<Message> fault = nameFault(row))
            return fault;
        for (qsizetype c = 1; c < record.cells.size(); ++c) {
            const QString& cell = record.cells[c];
            // An empty cell sets nothing, so the template's value stays for this unit.
            if (cell.isEmpty())
                continue;
            // m_columns has no entry for the name column, hence c - 1.
            if (const std::optional<ParameterKey> key = m_columns[c - 1]) {
                row.parameters.append({*key, cell});
            } else if (cell.contains(u'/') || cell.contains(u'+') || cell.contains(u'#')) {
                return refusal(FleetTexts::TopicPrefix, record.line, int(c) + 1, cell);
            } else {
                row.topicPrefix = cell;
            }
        }
        rows.append(std::move(row));
        return std::nullopt;
    }

    std::optional<Message> nameFault(const FleetRow& row)
    {
        // Checked in order: empty, not allowed as a Windows file name, then already used in some
        // letter case.
        if (row.name.isEmpty())
            return refusal(FleetTexts::NameEmpty, row.line, 1);
        if (const FileNames::Problem problem = FileNames::windowsProblem(row.name)) {
            const QString reason =
                TextFormat::format(m_texts.text(problem.entry), {problem.detail});
            return refusal(FleetTexts::NameWindows, row.line, 1, row.name, reason);
        }
        // Names are compared case-folded. "Unit1" after "unit1" is refused as differing in case,
        // while an exact repeat is refused as twice; both cite the earlier line.
        const QString folded = row.name.toCaseFolded();
        if (const auto other = m_names.constFind(folded); other != m_names.constEnd()) {
            if (other->name == row.name)
                return refusal(FleetTexts::NameTwice, row.line, 1, row.name, other->line);
            return refusal(FleetTexts::NameCase, row.line, 1, row.name, other->name, other->line);
        }
        // Only a name that passed is recorded.
        m_names.insert(folded, {row.name, row.line});
        return std::nullopt;
    }

    struct Named {
        QString name;
        int line;
    };

    QString m_shownName;
    const TextTable& m_texts;
    // What each column from the second on sets: a parameter, or none for TopicPrefix.
    QList<std::optional<ParameterKey>> m_columns;
    int m_headerCells = 0;
    QHash<QString, Named> m_names; // by the name in one letter case
};
} // namespace

Result parse(const QByteArray& bytes, const QString& shownName, const TextTable& texts)
{
    // A fresh Interpreter per call, so no columns or names carry over from one sheet to the next.
    return Interpreter(shownName, texts).read(bytes);
}

Result read(const QString& path, const TextTable& texts)
{
    // The path itself serves as the shown name in messages.
    return parse(FileBytes::read(path), path, texts);
}

} // namespace FleetSheet
