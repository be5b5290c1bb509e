/*
 * Tests that the parameter window makes each user change one named step of its undo stack, that
 * undo and redo restore both the saved bytes and what the user sees, and that the stack starts
 * empty at every opening. The fixture adds appearance(), a snapshot of every named control's
 * value, visibility, enablement and place plus each panel's body height, which the tests compare
 * before and after a change. savedByOk clicks OK and reads the file back, so it closes the window
 * and a test must call openActive again before its next action. Changes are made with keys, which
 * reach a control only through the focus of the active window that openActive sets up.
 */
#include "ParGenWindowFixture.h"

#include "support/TestSupport.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/StoredTextEdit.h"
#include "widgets/WindowUndo.h"

#include <QClipboard>
#include <QPlainTextEdit>

#include <functional>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class ParGenUndo : public ParGenWindow {
protected:
    // What the user sees of every control: value, shown, enabled and place, and the height of
    // each panel's rows.
    QStringList appearance() const
    {
        QStringList lines;
        // The panel's line holds its body height, so rows shown or hidden in a panel change the
        // snapshot even where no named control moves.
        for (const CategoryPanel* panel : window->findChildren<CategoryPanel*>()) {
            lines.append(u"%1 %2"_s.arg(panel->objectName()).arg(panel->body()->height()));
            for (const QWidget* widget : panel->body()->findChildren<QWidget*>()) {
                // Unnamed widgets and Qt's own children, whose names start with "qt_", are left
                // out, so only the window's named controls enter the snapshot.
                if (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"_s))
                    continue;
                // Widgets of any other type keep an empty value; their visibility, enablement and
                // place are still compared.
                QString value;
                if (auto* edit = qobject_cast<const QLineEdit*>(widget))
                    value = edit->text();
                else if (auto* box = qobject_cast<const QCheckBox*>(widget))
                    value = box->isChecked() ? u"on"_s : u"off"_s;
                else if (auto* combo = qobject_cast<const QComboBox*>(widget))
                    value = combo->currentText();
                else if (auto* text = qobject_cast<const StoredTextEdit*>(widget))
                    value = text->storedText();
                // Visibility is taken against the window, so a control hidden with its row counts
                // as hidden even while the window is shown.
                lines.append(u"%1 [%2] %3 %4 %5,%6"_s.arg(widget->objectName(), value)
                                 .arg(widget->isVisibleTo(window.get()))
                                 .arg(widget->isEnabled())
                                 .arg(widget->x())
                                 .arg(widget->y()));
            }
        }
        return lines;
    }

    // Looked up on each call: the WindowUndo child holds the one stack that all steps of the
    // window go to.
    QUndoStack& stack() { return window->findChild<WindowUndo*>()->stack(); }

    // Undo and redo by a click on the window's buttons, so they act whatever control holds the
    // focus.
    void undo() { QTest::mouseClick(control(u"Btn_Undo"_s), Qt::LeftButton); }
    void redo() { QTest::mouseClick(control(u"Btn_Redo"_s), Qt::LeftButton); }

    // The bytes of ParGen.xml that OK saves, the window closed by it.
    QByteArray savedByOk()
    {
        click(u"Btn_OK"_s);
        // After a refused check the window stays open; the last message is printed to say why. The
        // file is read in either case, so a refused OK returns the bytes saved before.
        EXPECT_FALSE(window->isVisible()) << MessageBox::lastText().toStdString();
        return TestSupport::readFile(state.File_ParGen);
    }

    // The field gets the focus first, as under a user's hand, before the keys are sent to it.
    void typeKeys(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // A key on the focused combo box moves its choice as a user does, instead of setting the index
    // from the program.
    void chooseByKey(const QString& name, Qt::Key key)
    {
        auto* box = control<QComboBox>(name);
        box->setFocus();
        QTest::keyClick(box, key);
    }
};

// kind labels the case in the trace; act makes one change on the opened window.
struct StepCase {
    const char* kind;
    std::function<void()> act;
    QString name; // the step's name in the buttons' hints
};

// Each kind of change the user makes: one step, named, undone to the opening's bytes and
// appearance, redone to those it made.
TEST_F(ParGenUndo, EveryKindOfChangeIsOneStepUndoneAndRedoneExactly)
{
    // One case per kind of change; each act must change what the user sees and make exactly one
    // step.
    const std::vector<StepCase> cases{
        {"a field typed", [this] { typeKeys(control(u"E_MQTT_Server"_s), u"broker.local"_s); },
         u"change MQTT: Server URL"_s},
        {"an address byte typed",
         [this] {
             // Selecting the byte first makes "77" replace it rather than add to it.
             QLineEdit* byte = control<QLineEdit>(u"E_Ethernet_IP4"_s);
             byte->selectAll();
             typeKeys(byte, u"77"_s);
         },
         u"change Ethernet: IP Address"_s},
        {"a switch that greys fields",
         [this] {
             // Space on the focused check box toggles it, as a user does.
             control(u"CB_EthConn_En_DHCP_Cable"_s)->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
         },
         u"switch on Ethernet Connection: Obtain an IP Address Automatically (DHCP for Cable Connection)"_s},
        {"a switch that shows rows",
         [this] {
             control(u"CB_MQTT_WillFlag"_s)->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
         },
         u"switch on MQTT: Will Flag"_s},
        {"a choice that changes the rows", [this] { chooseByKey(u"CB_WiFi_Type"_s, Qt::Key_Down); },
         u"choose Wi-Fi: Type"_s},
        {"the variant", [this] { chooseByKey(u"CB_IOLink_SelectDevice"_s, Qt::Key_End); },
         u"choose IO-Link: Select Device"_s},
        {"a text box typed", [this] { typeKeys(control(u"E_MQTT_Password"_s), u"se cret"_s); },
         u"change MQTT: Password"_s},
        {"a text box pasted into",
         [this] {
             // The pasted text holds a line break, so the paste is checked as one step like
             // typing.
             QApplication::clipboard()->setText(u"first line\nsecond line"_s);
             control(u"E_MQTT_Password"_s)->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
         },
         u"change MQTT: Password"_s},
    };

    openActive();
    // OK on an untouched window gives the bytes every undo must lead back to.
    const QByteArray opening = savedByOk();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.kind);
        openActive();
        const QStringList before = appearance();
        c.act();
        const QStringList after = appearance();
        // A change the user cannot see would make the undo comparisons below prove nothing, so the
        // case stops here.
        ASSERT_NE(after, before);
        EXPECT_EQ(stack().count(), 1);
        EXPECT_EQ(stack().undoText(), c.name) << stack().undoText().toStdString();
        const QByteArray made = savedByOk();
        // The file is then put back to the opening bytes, since the OK above saved the change.
        ASSERT_NE(made, opening);
        TestSupport::writeFile(state.File_ParGen, opening);

        // Second pass: the same change undone must give back the untouched appearance and bytes.
        openActive();
        c.act();
        undo();
        EXPECT_EQ(appearance(), before);
        EXPECT_EQ(savedByOk(), opening);

        // Third pass: undone and redone, the result must equal the first pass's appearance and
        // bytes; the file is reset for the next case.
        openActive();
        c.act();
        undo();
        redo();
        EXPECT_EQ(appearance(), after);
        EXPECT_EQ(savedByOk(), made);
        TestSupport::writeFile(state.File_ParGen, opening);
    }
}

// WiFi Direct keeps the rows of the role before it: undoing the role chosen after it shows the
// rows the user saw then, not those of the role undone.
TEST_F(ParGenUndo, UndoShowsTheRowsWiFiDirectKept)
{
    openActive();
    auto* type = control<QComboBox>(u"CB_WiFi_Type"_s);
    // Key_End moves from the first entry to the last, index 2, and Key_Up from there to index 1.
    ASSERT_EQ(type->currentIndex(), 0); // access point
    chooseByKey(u"CB_WiFi_Type"_s, Qt::Key_End);
    ASSERT_EQ(type->currentIndex(), 2); // WiFi Direct
    const QStringList direct = shownRows(u"CP_WiFi"_s);
    chooseByKey(u"CB_WiFi_Type"_s, Qt::Key_Up);
    ASSERT_EQ(type->currentIndex(), 1); // client mode
    ASSERT_NE(shownRows(u"CP_WiFi"_s), direct);
    // Undoing the client role returns to WiFi Direct and the rows that were shown under it, the
    // access point's.
    undo();
    EXPECT_EQ(type->currentIndex(), 2);
    EXPECT_EQ(shownRows(u"CP_WiFi"_s), direct);
}

// Typing in one field is one step, in another a second; typing a field back to what it held
// leaves no step, and the field's own Ctrl+Z takes back its typing before the window's does.
TEST_F(ParGenUndo, TypingInOneFieldIsOneStep)
{
    openActive();
    auto* server = control<QLineEdit>(u"E_MQTT_Server"_s);
    auto* client = control<QLineEdit>(u"E_MQTT_Client_ID"_s);
    typeKeys(server, u"abc"_s);
    // Two typings in the same field merge into the one step.
    typeKeys(server, u"def"_s);
    EXPECT_EQ(stack().count(), 1);
    typeKeys(client, u"x"_s);
    EXPECT_EQ(stack().count(), 2);

    // The field with the focus undoes its own typing: back to what it held, no step is left
    // of it.
    QTest::keyClick(client, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(client->text(), u"Line4"_s);
    EXPECT_EQ(stack().count(), 1);

    // Away from the fields the keys are the window's.
    control(u"CB_MQTT_Clean_Session"_s)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(server->text(), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(server->text(), u"abcdef"_s);
}

// 50 changes of every kind, drawn at random among the controls the user sees and may use, are
// undone to the opening and redone to where they led.
TEST_F(ParGenUndo, FiftyRandomStepsUndoneGiveTheOpeningBytes)
{
    openActive();
    const QByteArray opening = savedByOk();
    openActive();
    const QStringList start = appearance();

    const QStringList fields{
        u"E_EthConn_Device_Name"_s, u"E_EthConn_Pri_DNS_IP2"_s, u"E_MQTT_Server"_s,
        u"E_MQTT_Server_Port"_s,    u"E_MQTT_Will_TopicName"_s, u"E_Ethernet_IP3"_s,
        u"E_WiFi_SSID"_s,           u"E_WiFi_Password"_s,       u"E_WiFi_IP2"_s,
        u"E_WiFi_Lease_Time"_s,     u"E_NTP_Poll_Time"_s,       u"E_WebServer_Username"_s,
        u"E_MQTT_Password"_s,       u"E_TLS_Server_Cert"_s};
    const QStringList boxes{u"CB_EthConn_En_DHCP_Cable"_s, u"CB_EthConn_Enable_DNS"_s,
                            u"CB_MQTT_WillFlag"_s,         u"CB_MQTT_PublishTopicConnection"_s,
                            u"CB_Ethernet_En_GAT"_s,       u"CB_WiFi_IP_Auto"_s,
                            u"CB_WiFi_En_DHCP"_s,          u"CB_TLS_Enable"_s,
                            u"CB_TLS_En_Server_Auth"_s};
    const QStringList choices{u"CB_WiFi_Type"_s, u"CB_WiFi_Secure_Type"_s,
                              u"CB_IOLink_SelectDevice"_s, u"CB_MQTT_Will_QoS"_s,
                              u"CB_WiFi_Channel"_s};
    // A fixed seed draws the same controls and keys on every run.
    std::mt19937 random(38);
    const auto draw = [&random](const QStringList& names) {
        return names[int(std::uniform_int_distribution<qsizetype>(0, names.size() - 1)(random))];
    };
    // Hidden or greyed controls are skipped; such a try counts towards the 1000 but not towards
    // the 50 changes.
    const auto usable = [this](QWidget* w) {
        return w->isVisibleTo(window.get()) && w->isEnabled();
    };
    int made = 0;
    // The cap of 1000 tries ends a run in which too few controls are usable; the assertion below
    // then fails.
    for (int tries = 0; made < 50 && tries < 1000; ++tries) {
        // kind 0 types in a field, 1 toggles a check box, 2 moves a choice.
        const QList<QStringList> kinds{fields, boxes, choices};
        const int kind = int(std::uniform_int_distribution<>(0, 2)(random));
        QWidget* target = control(draw(kinds[kind]));
        if (!usable(target))
            continue;
        const int before = stack().index();
        const QStringList shown = appearance();
        target->setFocus();
        if (kind == 0) {
            QTest::keyClick(target, Qt::Key_End);
            // The digit cycles through 1 to 9 with the count of changes: at made 10 it is '1' + 10
            // % 9, that is '2'.
            QTest::keyClicks(target, QString(QChar(u'1' + made % 9)));
        } else if (kind == 1) {
            QTest::keyClick(target, Qt::Key_Space);
        } else {
            QTest::keyClick(target, random() % 2 ? Qt::Key_Down : Qt::Key_Up);
        }
        // Only a key that changed what the user sees counts, such as Down on a combo box not yet
        // at its last entry.
        if (appearance() != shown) {
            ++made;
            // The stack index may stay when typing merges into the current step, but it must not
            // fall.
            EXPECT_GE(stack().index(), before) << "a change without a step";
        }
    }
    ASSERT_EQ(made, 50);
    const QStringList end = appearance();
    const int steps = stack().index();
    // Merged typing makes fewer steps than changes; 50 changes must still leave at least 10 steps.
    EXPECT_GE(steps, 10);

    // With a check box focused the keys go to the window's stack, not to a field's own undo.
    control(u"CB_MQTT_Clean_Session"_s)->setFocus();
    while (stack().canUndo())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(appearance(), start);
    // Ctrl+Shift+Z redoes as well as Ctrl+Y, back to the same index.
    while (stack().canRedo())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                        Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(appearance(), end);
    EXPECT_EQ(stack().index(), steps);
    while (stack().canUndo())
        undo();
    // Undone step by step with the button, OK must save the opening bytes.
    EXPECT_EQ(savedByOk(), opening);
}

TEST_F(ParGenUndo, TheStackIsEmptyAtTheNextOpeningAndARefusedOkKeepsIt)
{
    openActive();
    auto* undoButton = control<PictureButton>(u"Btn_Undo"_s);
    // An empty stack leaves the undo button greyed.
    EXPECT_FALSE(undoButton->isEnabled());
    auto* poll = control<QLineEdit>(u"E_NTP_Poll_Time"_s);
    typeKeys(control(u"E_MQTT_Server"_s), u"broker.local"_s);
    // The poll time's "1000" is selected, so "x" replaces it with a value OK refuses.
    poll->selectAll();
    typeKeys(poll, u"x"_s);
    ASSERT_EQ(stack().count(), 2);
    EXPECT_TRUE(undoButton->isEnabled());
    // The hint names the top step, the poll time typed last, and the shortcut.
    EXPECT_EQ(undoButton->toolTip(),
              u"Undo: change NTP (Network Time Protocol): Poll Time (seconds) (Ctrl+Z)"_s)
        << undoButton->toolTip().toStdString();

    click(u"Btn_OK"_s);
    // The refusal shows one message; it is cleared so the later checks start empty.
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    MessageBox::clearShown();
    ASSERT_TRUE(window->isVisible());
    // A refused OK keeps both steps, and undo still takes back the poll time to "1000", leaving
    // the server step at index 1.
    EXPECT_EQ(stack().count(), 2);
    undo();
    EXPECT_EQ(poll->text(), u"1000"_s);
    EXPECT_EQ(stack().index(), 1);

    // Cancel and a new opening start with an empty stack, both buttons greyed and the server field
    // empty again.
    click(u"Btn_Cancel"_s);
    openActive();
    EXPECT_EQ(stack().count(), 0);
    EXPECT_FALSE(undoButton->isEnabled());
    EXPECT_FALSE(control(u"Btn_Redo"_s)->isEnabled());
    EXPECT_EQ(control<QLineEdit>(u"E_MQTT_Server"_s)->text(), QString());
}

} // namespace
