#pragma once

#include <QPushButton>

// A button with a picture that turns orange while pressed: either a caption left-aligned beside
// the picture, or a larger picture alone, centred (its meaning then told by the hint).
class PictureButton final : public QPushButton {
    Q_OBJECT
public:
    enum class Style { Captioned, PictureOnly };

    PictureButton(QWidget* parent, const char* objectName, const QString& iconName,
                  Style style = Style::Captioned);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
