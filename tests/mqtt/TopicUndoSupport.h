#pragma once

// What the undo tests of the topic windows read off a window.

#include "mqtt/TopicFile.h"
#include "support/TestSupport.h"
#include "widgets/TextGrid.h"
#include "widgets/TextGridModel.h"
#include "widgets/WindowUndo.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWidget>

#include <gtest/gtest.h>

namespace TopicUndoSupport {

inline QUndoStack& stackOf(const QWidget* window)
{
    auto* undo = window->findChild<WindowUndo*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_NE(undo, nullptr);
    return undo->stack();
}

// What OK of the topic window would save: its grids' lists in the bytes of MQTT_Set_Topic.xml,
// and the figure of bank 3 it shows for them; with every row of the grids, also those past a
// list's end, which the file leaves out.
struct Saved {
    QByteArray bytes;
    QString bank3;
    TextRows publish;
    TextRows subscribe;

    friend bool operator==(const Saved&, const Saved&) = default;
    friend void PrintTo(const Saved& saved, std::ostream* out)
    {
        *out << saved.bank3.toStdString() << "\n" << saved.bytes.toStdString();
    }
};

inline Saved savedBy(const QWidget* topicWindow)
{
    const auto rows = [topicWindow](const char* grid) {
        return topicWindow->findChild<TextGrid*>(QString::fromLatin1(grid))->gridModel()->rows();
    };
    TopicList publish(TopicListKind::Publish);
    publish.rows() = rows("ACG_Pub");
    TopicList subscribe(TopicListKind::Subscribe);
    subscribe.rows() = rows("ACG_Sub");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("MQTT_Set_Topic.xml"));
    TopicFile::write(publish, subscribe, file);
    return {TestSupport::readFile(file),
            topicWindow->findChild<QLabel*>(QStringLiteral("L_Bank3_Room"))->text(), publish.rows(),
            subscribe.rows()};
}

} // namespace TopicUndoSupport
