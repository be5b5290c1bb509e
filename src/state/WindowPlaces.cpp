/*
 * Keeps window places and dialog folders in two name-keyed maps and round-trips them through an
 * XML file. load clears both maps and then fills them from the Window and Folder elements,
 * dropping any element that fails the checks. save writes the maps back in key order under a
 * Places root. The getters and setters touch only the maps, so a change reaches the file only at
 * the next save.
 */
#include "state/WindowPlaces.h"

#include "common/KtError.h"
#include "common/TextRules.h"
#include "common/Xml.h"

#include <QFileInfo>

namespace {
// Sizes beyond any screen are no place: they are forgotten like a damaged value.
constexpr int Farthest = 100000;

std::optional<int> coordinate(pugi::xml_node node, const char* name)
{
    const std::optional<int> value =
        TextRules::readWholeNumber(QString::fromUtf8(node.attribute(name).value()));
    // Left="250000" is dropped like text that is no number.
    if (!value || *value < -Farthest || *value > Farthest)
        return std::nullopt;
    return value;
}

std::optional<WindowPlaces::Place> readPlace(pugi::xml_node node)
{
    const std::optional<int> left = coordinate(node, "Left");
    const std::optional<int> top = coordinate(node, "Top");
    const std::optional<int> width = coordinate(node, "Width");
    const std::optional<int> height = coordinate(node, "Height");
    // One bad coordinate drops the whole window. A width or height of 0 or less is no place, while
    // a negative left or top is kept.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    // Only the text "1" counts as maximised; any other value reads as not maximised.
    return WindowPlaces::Place{QRect(*left, *top, *width, *height),
                               QString::fromUtf8(node.attribute("Maximised").value()) == u"1"};
}
} // namespace

void WindowPlaces::load(const QString& file)
{
    // Cleared first, so a missing or broken file leaves no places instead of earlier ones.
    m_places.clear();
    m_folders.clear();
    if (!QFileInfo::exists(file))
        return;
    pugi::xml_document document;
    try {
        Xml::load(document, file);
    } catch (const KtError&) {
        return;
    }
    // The root's name is not checked; only its Window and Folder children are read.
    const pugi::xml_node root = Xml::firstElement(document);
    for (pugi::xml_node node : root.children("Window")) {
        const QString name = QString::fromUtf8(node.attribute("Name").value());
        // A later Window element with the same name replaces an earlier one.
        if (const std::optional<Place> place = readPlace(node); place && !name.isEmpty())
            m_places.insert(name, *place);
    }
    for (pugi::xml_node node : root.children("Folder")) {
        const QString purpose = QString::fromUtf8(node.attribute("Purpose").value());
        if (!purpose.isEmpty())
            m_folders.insert(purpose, QString::fromUtf8(node.text().get()));
    }
}

void WindowPlaces::save(const QString& file) const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Places");
    // A QMap iterates in key order, so the file lists windows sorted by name.
    for (auto it = m_places.cbegin(); it != m_places.cend(); ++it) {
        pugi::xml_node node = root.append_child("Window");
        node.append_attribute("Name").set_value(it.key().toUtf8().constData());
        const QRect& geometry = it->geometry;
        node.append_attribute("Left").set_value(geometry.left());
        node.append_attribute("Top").set_value(geometry.top());
        node.append_attribute("Width").set_value(geometry.width());
        node.append_attribute("Height").set_value(geometry.height());
        node.append_attribute("Maximised").set_value(it->maximised ? "1" : "0");
    }
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it) {
        pugi::xml_node node = root.append_child("Folder");
        node.append_attribute("Purpose").set_value(it.key().toUtf8().constData());
        node.text().set(it->toUtf8().constData());
    }
    Xml::save(document, file, Xml::Declaration::Write);
}

std::optional<WindowPlaces::Place> WindowPlaces::place(const QString& window) const
{
    const auto it = m_places.constFind(window);
    if (it == m_places.cend())
        return std::nullopt;
    return *it;
}

void WindowPlaces::setPlace(const QString& window, const Place& place)
{
    m_places.insert(window, place);
}

QString WindowPlaces::folder(const QString& purpose) const
{
    // value gives an empty QString for an unknown purpose.
    return m_folders.value(purpose);
}

void WindowPlaces::setFolder(const QString& purpose, const QString& folder)
{
    m_folders.insert(purpose, folder);
}
