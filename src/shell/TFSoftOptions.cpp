/*
 * Builds the options dialog with three pages: a paged picker over the language files, the internet
 * and update-check switches with a manual check, and two editing preferences. FormShow copies the
 * stored flags from AppState into the controls at each opening, and only Btn_OKClick writes them
 * back. A language picked on the first page is loaded into the text table at once and announced
 * through languageChanged, but the stored Language_Name changes only with OK. The manual check
 * runs through the dialog's own VersionChecker, and the m_opening and m_awaitedOpening counters
 * tie each answer to the opening that asked for it.
 */
#include "shell/TFSoftOptions.h"

#include "common/ProductIdentity.h"
#include "shell/LanguageList.h"
#include "shell/MakerSite.h"
#include "shell/VersionCheck.h"
#include "state/AppState.h"
#include "widgets/LinkLabel.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowLook.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Side in pixels of the square each flag picture is scaled to fit, keeping its aspect ratio.
constexpr int flagSize = 48;

// Where the six language slots stand: three in the left column, three in the right.
struct SlotPlace {
    QPoint picture;
    QPoint name;
};
// Slot k shows list entry (Show_Page - 1) * PerPage + k, so the first three entries of a page fill
// the left column from top to bottom, then the right column.
constexpr std::array<SlotPlace, 6> slotPlaces{{{{24, 40}, {80, 56}},
                                               {{26, 94}, {80, 110}},
                                               {{24, 148}, {80, 164}},
                                               {{254, 40}, {310, 56}},
                                               {{254, 94}, {310, 110}},
                                               {{254, 148}, {310, 164}}}};

// The box is placed with no text; Set_Lang supplies the text and resizes it.
QCheckBox* makeCheckBox(QWidget* parent, const char* objectName, int left, int top)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->move(left, top);
    return box;
}

// The page is created without a parent; addTab in the constructor reparents it to the tab widget.
QWidget* makePage(const char* objectName)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(objectName));
    return page;
}
} // namespace

TFSoftOptions::TFSoftOptions(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , PC_Options(new QTabWidget(content()))
    , m_versionChecker(new VersionChecker(this))
{
    setObjectName(QStringLiteral("FSoftOptions"));
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    // The pages must exist before Set_Lang runs, because Set_Lang writes into their controls and
    // looks up their tab indexes.
    TS_Language = makeLanguagePage();
    TS_Con_Options = makeConnectionPage();
    TS_Soft_Settings = makeSettingsPage();
    for (QWidget* page : {TS_Language, TS_Con_Options, TS_Soft_Settings})
        PC_Options->addTab(page, {});
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(PC_Options);

    setPageControl(PC_Options);
    setClientSize(490, 390, Sizing::Fixed);
    Set_Lang();
}

QWidget* TFSoftOptions::makeLanguagePage()
{
    QWidget* page = makePage("TS_Language");
    L_Sel_Lang = WindowLook::makeLabel(page, "L_Sel_Lang", true);
    L_Sel_Lang->move(12, 11);
    L_Page_Lang = WindowLook::makeLabel(page, "L_Page_Lang", false);
    L_Page_Lang->move(220, 212);
    Btn_Prev = new PictureButton(page, "Btn_Prev", QStringLiteral("previous"));
    Btn_Prev->setGeometry(12, 204, 80, 26);
    Btn_Next = new PictureButton(page, "Btn_Next", QStringLiteral("next"));
    Btn_Next->setGeometry(379, 205, 80, 26);
    // Both buttons share Btn_NextClick, with a step of -1 or +1; steps past the first or last page
    // are refused there.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(-1); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(+1); });

    const char* pictures[] = {"I_L1", "I_L2", "I_L3", "I_L4", "I_L5", "I_L6"};
    const char* names[] = {"L_L1", "L_L2", "L_L3", "L_L4", "L_L5", "L_L6"};
    for (size_t k = 0; k < m_slots.size(); ++k) {
        auto* picture = new QLabel(page);
        picture->setObjectName(QString::fromLatin1(pictures[k]));
        picture->setGeometry(QRect(slotPlaces[k].picture, QSize(flagSize, flagSize)));
        picture->setAlignment(Qt::AlignCenter);
        QLabel* name = WindowLook::makeLabel(page, names[k], true);
        name->move(slotPlaces[k].name);
        // Both the picture and the name are watched by eventFilter, so a click on either one picks
        // the language of that slot.
        for (QLabel* control : {picture, name}) {
            control->setCursor(Qt::PointingHandCursor);
            control->installEventFilter(this);
        }
        // The keyboard's way to the languages: the name takes the focus, with a dotted frame.
        name->setFocusPolicy(Qt::StrongFocus);
        name->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; }"
                                           "QLabel:focus { border: 1px dotted gray; }"));
        m_slots[k] = {picture, name};
    }
    return page;
}

QWidget* TFSoftOptions::makeConnectionPage()
{
    QWidget* page = makePage("TS_Con_Options");
    CB_En_Con = makeCheckBox(page, "CB_En_Con", 16, 16);
    CB_Update = makeCheckBox(page, "CB_Update", 40, 42);
    Btn_Check_Update = new PictureButton(page, "Btn_Check_Update", QStringLiteral("update"));
    Btn_Check_Update->setGeometry(16, 80, 220, 32);
    LL_Check_Update = new LinkLabel(page, "LL_Check_Update");
    LL_Check_Update->move(16, 124);
    // Either box reruns Update_CheckBox, so the controls that depend on it follow at once.
    for (QCheckBox* box : {CB_En_Con, CB_Update})
        connect(box, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    // Connected only once; the checker lives as long as the dialog, so showVersionAnswer must
    // filter out answers that belong to an earlier opening.
    connect(m_versionChecker, &VersionChecker::finished, this, &TFSoftOptions::showVersionAnswer);
    return page;
}

QWidget* TFSoftOptions::makeSettingsPage()
{
    QWidget* page = makePage("TS_Soft_Settings");
    CB_Soft_Set_Jump_Table = makeCheckBox(page, "CB_Soft_Set_Jump_Table", 16, 16);
    CB_DoubleClick_Auto_Size = makeCheckBox(page, "CB_DoubleClick_Auto_Size", 16, 42);
    return page;
}

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(m_state.text(300));
    WindowLook::setText(L_SW_Desc, m_state.text(301));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), m_state.text(302));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), m_state.text(303));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), m_state.text(319));
    Btn_Prev->setText(m_state.text(307));
    Btn_Next->setText(m_state.text(308));
    CB_En_Con->setText(m_state.text(309));
    CB_Update->setText(m_state.text(310));
    Btn_Check_Update->setText(m_state.text(311));
    CB_Soft_Set_Jump_Table->setText(m_state.text(320));
    CB_DoubleClick_Auto_Size->setText(m_state.text(321));
    // adjustSize is needed after the change of text because the boxes were placed without a size
    // and would otherwise keep their earlier one.
    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        box->adjustSize();
    Btn_OK->setText(m_state.text(312));
    Btn_Cancel->setText(m_state.text(313));
    // The page on view keeps its place; only its texts change.
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::opening()
{
    FormShow();
}

// Each close advances the opening count, so a version answer that arrives after the dialog closed
// no longer matches m_awaitedOpening and is dropped.
void TFSoftOptions::closing()
{
    ++m_opening;
}

void TFSoftOptions::FormShow()
{
    // The choice starts from the stored setting, not from a language picked in an earlier opening
    // that ended with Cancel.
    Language_In_Use = m_state.Language_Name;
    Create_Lang_List();
    CB_En_Con->setChecked(m_state.Enable_Internet);
    CB_Update->setChecked(m_state.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(m_state.Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(m_state.Double_Click_Auto_Size);
    Update_CheckBox();
    // A result shown in an earlier opening stays hidden until a new check is asked for.
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages = LanguageList::Create_Lang_List(m_state.Language_Folder);
    // Reloading the list always starts again at page 1.
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    const int pages = LanguageList::pageCount(SL_Languages.size());
    showSelectedLanguage();
    WindowLook::setText(L_Page_Lang, m_state.text(305) + QString::number(Num_Page) +
                                         m_state.text(306) + QString::number(pages));
    // Prev appears only from page 2 onward, and Next only while a later page exists.
    Btn_Prev->setVisible(Num_Page > 1);
    // With no language at all there is no page to go to either.
    Btn_Next->setVisible(Num_Page < pages);
    for (int k = 0; k < int(m_slots.size()); ++k) {
        const Slot& slot = m_slots[size_t(k)];
        // Example: on page 2, slot 0 shows entry PerPage; slots whose index reaches past the end
        // of the list on the last page are hidden.
        const qsizetype index = qsizetype(Num_Page - 1) * LanguageList::PerPage + k;
        if (index >= SL_Languages.size()) {
            slot.picture->hide();
            slot.name->hide();
            continue;
        }
        const QString language = LanguageList::languageOf(SL_Languages[index]);
        WindowLook::setText(slot.name, language);
        slot.name->show();
        const QString flag = LanguageList::flagPicture(m_state.Language_Folder, language);
        const QPixmap picture(flag);
        slot.picture->setPixmap(picture.isNull()
                                    ? QPixmap()
                                    : picture.scaled(flagSize, flagSize, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation));
        // An empty flag path hides the picture, while a path whose file does not load leaves the
        // picture visible but blank.
        slot.picture->setVisible(!flag.isEmpty());
    }
}

void TFSoftOptions::showSelectedLanguage()
{
    WindowLook::setText(L_Sel_Lang, m_state.text(304) + Language_In_Use);
}

void TFSoftOptions::Btn_NextClick(int step)
{
    // Example: on page 1 a step of -1 gives page 0, which is out of range, so Show_Page stays 1
    // and the page is only redrawn.
    const int page = Show_Page + step;
    if (page >= 1 && page <= LanguageList::pageCount(SL_Languages.size()))
        Show_Page = page;
    Update_Lang_Page(Show_Page);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses count only on a name label, since only the names take the focus; the pictures
    // react to clicks alone.
    if (event->type() == QEvent::KeyPress) {
        for (int k = 0; k < int(m_slots.size()); ++k) {
            if (watched == m_slots[size_t(k)].name &&
                slotKey(k, static_cast<QKeyEvent*>(event)->key()))
                return true;
        }
    }
    // The release, not the press, picks the language, and the event is consumed so the label does
    // nothing more with it.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int k = 0; k < int(m_slots.size()); ++k) {
            const Slot& slot = m_slots[size_t(k)];
            if (watched == slot.picture || watched == slot.name) {
                LangClick(k);
                return true;
            }
        }
    }
    // Events from any other object, or of any other type, go on to the frame's own filter.
    return WindowFrame::eventFilter(watched, event);
}

// Returns true when the key was handled, which stops eventFilter from passing it on; any other key
// goes on as usual.
bool TFSoftOptions::slotKey(int slot, int key)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        LangClick(slot);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusSlot(slot - 1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusSlot(slot + 1);
        return true;
    default:
        return false;
    }
}

void TFSoftOptions::focusSlot(int slot)
{
    // Past either end of the page, on to the neighbouring page where there is one.
    const int pages = LanguageList::pageCount(SL_Languages.size());
    // Example: Left on slot 0 of page 2 turns to page 1 and focuses its last slot; on page 1 there
    // is no earlier page, so the clamp keeps the focus on slot 0.
    if (slot < 0 && Show_Page > 1) {
        Btn_NextClick(-1);
        slot = int(m_slots.size()) - 1;
    } else if (slot >= int(m_slots.size()) && Show_Page < pages) {
        Btn_NextClick(+1);
        slot = 0;
    }
    slot = std::clamp(slot, 0, int(m_slots.size()) - 1);
    // On a short last page the focus walks back to the last visible name; the loop stops at slot 0
    // without testing whether it is visible.
    while (slot > 0 && !m_slots[size_t(slot)].name->isVisibleTo(this))
        --slot;
    m_slots[size_t(slot)].name->setFocus(Qt::OtherFocusReason);
}

void TFSoftOptions::LangClick(int slot)
{
    // The same index as in Update_Lang_Page; a slot past the end of the list does nothing.
    const qsizetype index = qsizetype(Show_Page - 1) * LanguageList::PerPage + slot;
    if (index >= SL_Languages.size())
        return;
    const QString name = LanguageList::languageOf(SL_Languages[index]);
    // Declining leaves both the choice and the text table unchanged.
    if (!MessageBox::question(this, m_state.text(316) + Language_In_Use + m_state.text(317) + name +
                                        m_state.text(318)))
        return;
    Language_In_Use = name;
    // The setting itself changes only with OK; loading may fall back to English on the way.
    const QString setting = m_state.Language_Name;
    m_state.Language_Name = name;
    // Load_Language reads the name through m_state, so the setting is swapped in only for this
    // call and restored on the next line.
    m_state.Texts.Load_Language(m_state.Language_Folder, m_state.Language_Name);
    m_state.Language_Name = setting;
    // Emitted after the text table holds the new language, so anything that reacts to it reads the
    // new texts.
    Q_EMIT languageChanged();
    showSelectedLanguage();
}

void TFSoftOptions::Update_CheckBox()
{
    // Update checks need the internet. Unticking CB_En_Con disables CB_Update but keeps its tick,
    // and Btn_OKClick still stores that tick.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    // The manual check needs CB_Update to be both enabled and ticked.
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // The window stays usable while the service is asked; a request still running from an
    // earlier opening answers for this one too.
    m_awaitedOpening = m_opening;
    // The target is cleared while the waiting text shows, so the label links nowhere until an
    // answer arrives.
    LL_Check_Update->setTarget({});
    WindowLook::setText(LL_Check_Update, m_state.text(322));
    LL_Check_Update->show();
    m_versionChecker->Check_Version();
}

void TFSoftOptions::showVersionAnswer(const std::optional<QString>& newerVersion)
{
    // An answer that no current request is waiting for, or that belongs to an earlier opening, is
    // dropped; after the reset, later answers are ignored until the next click.
    if (m_awaitedOpening != m_opening)
        return;
    m_awaitedOpening.reset();
    // Only a newer version gets the download page as its target and text 314; an empty answer
    // gives text 315 with no target.
    LL_Check_Update->setTarget(newerVersion ? MakerSite::downloadPage() : QUrl());
    WindowLook::setText(LL_Check_Update, m_state.text(newerVersion ? 314 : 315));
    LL_Check_Update->show();
}

void TFSoftOptions::Btn_OKClick()
{
    // The stored settings change only here; Cancel leaves these fields of AppState as FormShow
    // found them.
    m_state.Language_Name = Language_In_Use;
    m_state.Enable_Internet = CB_En_Con->isChecked();
    m_state.Enable_Update = CB_Update->isChecked();
    m_state.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    m_state.Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}
