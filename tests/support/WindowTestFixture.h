#pragma once

#include "state/AppState.h"
#include "widgets/MessageBox.h"

#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The ground of a window test: an application folder of its own with its folders and the default
// texts, and message boxes that start with nothing shown and must have used every prepared
// answer by the end.
class WindowTestFixture : public testing::Test {
protected:
    void SetUp() override
    {
        MessageBox::clearShown();
        ASSERT_TRUE(dir.isValid());
        state.setExeFolder(dir.path());
        state.createFolders();
        state.Texts.Fill_Default_Texts();
    }

    void TearDown() override
    {
        EXPECT_EQ(MessageBox::pendingAnswers(), 0) << "a prepared answer was not asked for";
        MessageBox::clearShown();
    }

    // A double click on a cell, as a user opens its editor.
    static void doubleClickCell(QAbstractItemView* view, int row, int column)
    {
        const QModelIndex cell = view->model()->index(row, column);
        view->scrollTo(cell);
        const QPoint centre = view->visualRect(cell).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    }

    QTemporaryDir dir;
    AppState state;
};
