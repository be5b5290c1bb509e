#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// A modal box that shows work under way (a text and how far it has come) while the program
// waits for something it cannot cut short. It has no buttons, and Escape and the close box do not
// close it: the work ends it.
class BusyBox final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyBox)
public:
    explicit BusyBox(QWidget* parent);

    // Shows the box over the other windows of the tool until finish().
    void start(const QString& caption, int maximum);
    void setProgress(const QString& text, int value);
    void finish();

    QString text() const;

public:
    // Escape and the close box end here, and do nothing while the work runs.
    void reject() override;

private:
    QLabel* L_Busy;
    QProgressBar* PB_Busy;
    bool m_running = false;
};
