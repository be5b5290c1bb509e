#pragma once

#include <QDialog>

class LinkLabel;
class PictureButton;

// Who made the tool and which version it is. Its labels are fixed English texts; the product
// picture and the maker's address open the product page.
class TFAbout final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFAbout)
public:
    static constexpr int ClientWidth = 425;
    static constexpr int ClientHeight = 148;

    explicit TFAbout(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    LinkLabel* I_Product;
    LinkLabel* L_Web;
    PictureButton* Btn_OK;
};
