/*
 * Checks the About dialog: it opens at a fixed, non-resizable size with every visible label inside
 * the window and a product picture shown. Clicking the picture or the web-address label sends a
 * product-page address to UrlOpener, whose last address the test reads back, and OK closes the
 * dialog as accepted.
 */
#include "shell/TFAbout.h"
#include "support/WindowTestFixture.h"
#include "widgets/UrlOpener.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using About = WindowTestFixture;

TEST_F(About, FixedLabelsAndSize)
{
    TFAbout window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(425, 148));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window is not resizable";
    QStringList shown;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            shown.append(label->text());
            // Each visible label with text must lie wholly inside the window, not be cut off at
            // its edge.
            EXPECT_TRUE(window.rect().contains(label->geometry())) << label->text().toStdString();
        }
    }
    for (const QString& text : {u"Software Fabricor "_s, u"IO-Link / MQTT - Converter"_s,
                                u"Software Code : "_s, u"KT40512"_s, u"Version :"_s, u"1.004"_s,
                                u"Document Code :"_s, u"QD40512"_s, u"velmar.example"_s})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString();
    EXPECT_FALSE(window.findChild<QLabel*>(u"I_Product"_s)->pixmap().isNull());
}

// The picture and the maker's address both open the product page; OK closes the window.
TEST_F(About, PictureAndAddressOpenTheProductPage)
{
    TFAbout window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const char* name : {"I_Product", "L_Web"}) {
        // Each click starts from about:blank, whose path differs from the one expected.
        UrlOpener::open(QUrl(u"about:blank"_s));
        QTest::mouseClick(window.findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton);
        const QUrl url = UrlOpener::lastUrl();
        EXPECT_EQ(url.path(), u"/HOME/default.asp"_s) << name;
        // The query must carry the software code as its frompg value.
        EXPECT_EQ(QUrlQuery(url).queryItemValue(u"frompg"_s), u"KT40512"_s) << name;
    }
    QTest::mouseClick(window.findChild<QPushButton*>(u"Btn_OK"_s), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
