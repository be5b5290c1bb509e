#pragma once

#include <QStyledItemDelegate>

// The one delegate of a TextGrid: picks each cell's editor by its column and draws check-box
// cells itself, so that no cell owns a widget until the user edits it. A check box toggles on a
// click or Space without an editor.
class TextGridDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextGridDelegate)
public:
    explicit TextGridDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const;
    static void paintCurrentFrame(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index);

private Q_SLOTS:
    // A choice from the drop-down is stored at once, as the user expects of a list.
    void commitChoice();
};
