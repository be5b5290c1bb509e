/*
 * Fills and unpicks topic payload templates holding $VALUE$, $TIME$ and $DESC$. fill replaces
 * every keyword in one left-to-right pass. match takes the value from between the text before and
 * after the first $VALUE$. unfill cuts the template into pieces, with the description already
 * placed, and then backtracks over the payload until every piece matches and the `accepts`
 * callback takes the value found. ownLength counts the template bytes that are not the value
 * keyword, for the payload size limit.
 */
#include "sim/TopicTemplate.h"

#include <utility>
#include <vector>

namespace TopicTemplate {

namespace {
constexpr QByteArrayView Value_Keyword = "$VALUE$";
constexpr QByteArrayView Time_Keyword = "$TIME$";
constexpr QByteArrayView Desc_Keyword = "$DESC$";

bool isTimeCharacter(char c)
{
    // A time is matched loosely as any run of digits and the characters - : . + T Z.
    return (c >= '0' && c <= '9') || QByteArrayView("-:.+TZ").contains(c);
}

// A template cut into its own text, values and times, the description already put in.
struct Piece {
    enum class Kind { Text, Value, Time } kind = Kind::Text;
    QByteArray text;
};

std::vector<Piece> pieces(QByteArrayView pattern, QByteArrayView description)
{
    std::vector<Piece> cut;
    const auto addText = [&cut](QByteArrayView text) {
        // Adjacent literal text and descriptions merge into one Text piece, so each Text piece is
        // matched with one startsWith.
        if (cut.empty() || cut.back().kind != Piece::Kind::Text)
            cut.push_back({Piece::Kind::Text, {}});
        cut.back().text += text;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QByteArrayView rest = pattern.sliced(i);
        if (rest.startsWith(Value_Keyword)) {
            cut.push_back({Piece::Kind::Value, {}});
            i += Value_Keyword.size();
        } else if (rest.startsWith(Time_Keyword)) {
            cut.push_back({Piece::Kind::Time, {}});
            i += Time_Keyword.size();
        } else if (rest.startsWith(Desc_Keyword)) {
            addText(description);
            i += Desc_Keyword.size();
        } else {
            addText(pattern.sliced(i, 1));
            ++i;
        }
    }
    return cut;
}

// Tries every way the pieces from `piece` on match the payload from `at` on.
class Unfilling final {
public:
    Unfilling(const std::vector<Piece>& cut, QByteArrayView payload,
              const std::function<bool(QByteArrayView)>& accepts)
        : m_cut(cut)
        , m_payload(payload)
        , m_accepts(accepts)
    {}

    // A Text piece must appear literally. A Time piece takes one or more time characters, trying
    // the shortest first. The first Value piece tries every length from empty upwards. A later
    // Value piece must repeat those same bytes.
    bool match(std::size_t piece, qsizetype at)
    {
        // A match needs the whole payload used up, and a value found must be accepted. A template
        // without $VALUE$ skips accepts.
        if (piece == m_cut.size())
            return at == m_payload.size() && (!m_value || m_accepts(*m_value));
        const QByteArrayView rest = m_payload.sliced(at);
        switch (m_cut[piece].kind) {
        case Piece::Kind::Text:
            return rest.startsWith(m_cut[piece].text) &&
                   match(piece + 1, at + m_cut[piece].text.size());
        case Piece::Kind::Time:
            for (qsizetype end = at; end < m_payload.size() && isTimeCharacter(m_payload[end]);) {
                if (match(piece + 1, ++end))
                    return true;
            }
            return false;
        case Piece::Kind::Value:
            break;
        }
        // A $VALUE$ that appears again must carry the value already chosen.
        if (m_value)
            return rest.startsWith(*m_value) && match(piece + 1, at + m_value->size());
        for (qsizetype end = at; end <= m_payload.size(); ++end) {
            m_value = m_payload.sliced(at, end - at);
            if (match(piece + 1, end))
                return true;
        }
        // The choice is cleared so that an earlier Time piece can try another length and then a
        // fresh value.
        m_value.reset();
        return false;
    }

    QByteArray value() const { return m_value ? m_value->toByteArray() : QByteArray(); }

private:
    const std::vector<Piece>& m_cut;
    QByteArrayView m_payload;
    const std::function<bool(QByteArrayView)>& m_accepts;
    std::optional<QByteArrayView> m_value;
};
} // namespace

QByteArray fill(QByteArrayView pattern, QByteArrayView value, QByteArrayView description,
                QByteArrayView time)
{
    // An empty template sends the value alone.
    if (pattern.isEmpty())
        return value.toByteArray();
    // One pass, so that a value holding a keyword stays as it is.
    const std::pair<QByteArrayView, QByteArrayView> keywords[] = {
        {Value_Keyword, value}, {"$DESC$", description}, {"$TIME$", time}};
    QByteArray payload;
    for (qsizetype i = 0; i < pattern.size();) {
        bool replaced = false;
        for (const auto& [keyword, text] : keywords) {
            if (pattern.sliced(i).startsWith(keyword)) {
                payload += text;
                i += keyword.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            payload += pattern[i++];
    }
    return payload;
}

std::optional<QByteArray> match(QByteArrayView pattern, QByteArrayView payload)
{
    // Only the first $VALUE$ is a placeholder. Anything after it, including another keyword, must
    // appear literally at the end. A template without one gives the whole payload.
    const qsizetype at = pattern.indexOf(Value_Keyword);
    if (at < 0)
        return payload.toByteArray();
    const QByteArrayView before = pattern.first(at);
    const QByteArrayView after = pattern.sliced(at + Value_Keyword.size());
    // The size test keeps `before` and `after` from overlapping. Example: "a$VALUE$b" gives an
    // empty value from "ab", and refuses "b".
    if (payload.size() < before.size() + after.size() || !payload.startsWith(before) ||
        !payload.endsWith(after))
        return std::nullopt;
    return payload.sliced(before.size(), payload.size() - before.size() - after.size())
        .toByteArray();
}

std::optional<QByteArray> unfill(QByteArrayView pattern, QByteArrayView payload,
                                 QByteArrayView description,
                                 const std::function<bool(QByteArrayView value)>& accepts)
{
    if (pattern.isEmpty()) {
        // With an empty template the whole payload is the value and must still be accepted.
        if (!accepts(payload))
            return std::nullopt;
        return payload.toByteArray();
    }
    const std::vector<Piece> cut = pieces(pattern, description);
    Unfilling unfilling(cut, payload, accepts);
    if (!unfilling.match(0, 0))
        return std::nullopt;
    return unfilling.value();
}

qsizetype ownLength(QByteArrayView pattern)
{
    // Only one keyword's length is subtracted, and $TIME$ and $DESC$ count as their own bytes.
    // Example: "t=$VALUE$" gives 9 - 7 = 2. A template without $VALUE$ counts 0.
    return pattern.contains(Value_Keyword) ? pattern.size() - Value_Keyword.size() : 0;
}

} // namespace TopicTemplate
