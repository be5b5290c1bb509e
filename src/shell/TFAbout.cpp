/*
 * Builds the About dialog entirely in its constructor, at fixed pixel positions. The product
 * picture sits on the left. Caption and value labels are paired in two columns, at textLeft and
 * valueLeft, on rows 16 px apart. The maker's address sits in the bottom-right corner, and the OK
 * button accepts the dialog. showEvent restores the saved placement only for shows the program
 * itself causes.
 */
#include "shell/TFAbout.h"

#include "common/ProductIdentity.h"
#include "shell/MakerSite.h"
#include "widgets/LinkLabel.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowLook.h"
#include "widgets/WindowPlacement.h"

#include <QIcon>
#include <QShowEvent>

namespace {
// The two label columns: captions start at textLeft and values at valueLeft.
constexpr int textLeft = 136;
constexpr int valueLeft = 250;

QLabel* addLabel(QWidget* parent, const char* objectName, const QString& text, QPoint at, bool bold)
{
    // The label is positioned and then given its text through WindowLook.
    QLabel* label = WindowLook::makeLabel(parent, objectName, bold);
    label->move(at);
    WindowLook::setText(label, text);
    return label;
}
} // namespace

TFAbout::TFAbout(QWidget* parent)
    : QDialog(parent)
    , I_Product(new LinkLabel(this, "I_Product"))
    , L_Web(new LinkLabel(this, "L_Web"))
    , Btn_OK(new PictureButton(this, "Btn_OK", QStringLiteral("ok")))
{
    setObjectName(QStringLiteral("FAbout"));
    WindowLook::apply(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(ProductIdentity::SW_Title);

    I_Product->setGeometry(8, 8, 120, 132);
    // The icon is rendered at the label's own 120 by 132 size.
    I_Product->setPixmap(QIcon(QStringLiteral(":/icons/product.svg")).pixmap(QSize(120, 132)));
    I_Product->setTarget(MakerSite::productPage());

    addLabel(this, "L_Software", QStringLiteral("Software Fabricor "), {textLeft, 10}, true);
    addLabel(this, "L_SW_Desc", ProductIdentity::SW_Desc, {textLeft, 26}, true);
    addLabel(this, "L_Code_Caption", QStringLiteral("Software Code : "), {textLeft, 50}, false);
    addLabel(this, "L_SW_Code", ProductIdentity::SW_Code, {valueLeft, 50}, true);
    addLabel(this, "L_Version_Caption", QStringLiteral("Version :"), {textLeft, 66}, false);
    addLabel(this, "L_SW_Version", ProductIdentity::SW_Version, {valueLeft, 66}, true);
    addLabel(this, "L_Document_Caption", QStringLiteral("Document Code :"), {textLeft, 82}, false);
    addLabel(this, "L_Document_Code", QStringLiteral("QD40512"), {valueLeft, 82}, true);

    // The text is set before the label is moved, because the corner position is computed from its
    // width and height.
    WindowLook::setText(L_Web, MakerSite::WebAddress);
    L_Web->setTarget(MakerSite::productPage());
    // Keeps a 10 px margin from the right and bottom edges. For a label 100 by 16, it lands at x =
    // 425 - 10 - 100 = 315 and y = 148 - 10 - 16 = 122.
    L_Web->move(ClientWidth - 10 - L_Web->width(), ClientHeight - 10 - L_Web->height());

    Btn_OK->setText(QStringLiteral("OK"));
    Btn_OK->setGeometry(textLeft, 108, 96, 28);
    // The window's only choice: Enter anywhere in it closes it as OK does.
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

    // The size is fixed, so the absolute positions above always fit.
    setFixedSize(ClientWidth, ClientHeight);
}

void TFAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as one the window system causes, keeps the window where it is.
    if (!event->spontaneous())
        WindowPlacement::open(this);
}
