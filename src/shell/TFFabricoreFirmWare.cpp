/*
 * Main window of the tool. FormCreate builds its widgets, runs startApplication and sets the
 * texts; createWindows then makes every child window once and wires them together. All buttons go
 * through Btn_Click, and every step other than New, Open, fleet, options, About and Close is
 * refused until a configuration is open. Every window shares the one AppState. A language change
 * reapplies texts in this window and in the child windows. A recovery offer runs once after the
 * first show and again after each Open_Project. The version check timer stops on each timeout and
 * restarts only after the answer arrives. Settings are saved when the options are accepted and
 * when the window closes.
 */
#include "shell/TFFabricoreFirmWare.h"

#include "broker/TFBrokerWatch.h"
#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "compiler/BankCompiler.h"
#include "configuration/ConfigurationDiff.h"
#include "configuration/ConfigurationFlashHistory.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/DiffHtmlReport.h"
#include "configuration/DiffTexts.h"
#include "configuration/UpdateGate.h"
#include "fleet/FleetFolder.h"
#include "fleet/FleetTexts.h"
#include "fleet/TFFleet.h"
#include "iodd/TFIOLink_IODD_Catalog.h"
#include "iolink/TFIO_Link_Set_Access.h"
#include "iolink/VariantFit.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TFTopicTemplate.h"
#include "parameters/TFParGen.h"
#include "report/ReportFiles.h"
#include "shell/MakerSite.h"
#include "shell/Recoveries.h"
#include "shell/Settings.h"
#include "shell/Startup.h"
#include "shell/TFAbout.h"
#include "shell/TFNew_Project.h"
#include "shell/TFOpenConf.h"
#include "shell/TFSoftOptions.h"
#include "shell/VersionCheck.h"
#include "state/AppState.h"
#include "state/RecoveryFolder.h"
#include "texts/QtTranslation.h"
#include "update/TFBoot.h"
#include "widgets/ButtonKey.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/UrlOpener.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowLook.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace {
// The name frame's left edge and width also bound the room the configuration name may use.
constexpr int nameFrameLeft = 80;
constexpr int nameFrameWidth = 348;
constexpr int stepButtonWidth = 170;
constexpr int stepButtonHeight = 36;

QFrame* makeFrame(QWidget* parent, const char* objectName, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(objectName));
    frame->setGeometry(geometry);
    // The frame's border is drawn in WindowLook::FrameSilver.
    frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(%1, %2, %3); }")
                             .arg(WindowLook::FrameSilver.red())
                             .arg(WindowLook::FrameSilver.green())
                             .arg(WindowLook::FrameSilver.blue()));
    return frame;
}
} // namespace

TFFabricoreFirmWare::TFFabricoreFirmWare(AppState& state, const QString& exeFolder)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint)
    , m_state(state)
{
    // FormCreate runs startApplication, so the child windows in createWindows are made on state
    // whose settings and texts are already loaded.
    FormCreate(exeFolder);
    createWindows();
}

void TFFabricoreFirmWare::FormCreate(const QString& exeFolder)
{
    setObjectName(QStringLiteral("FFabricoreFirmWare"));
    WindowLook::apply(this);

    L_SW_Code = WindowLook::makeCodeLabel(this);
    L_SW_Desc = WindowLook::makeDescLabel(this);
    L_Begin = WindowLook::makeLabel(this, "L_Begin", true);
    L_Begin->move(16, 84);
    makeFrame(this, "Shape2", QRect(nameFrameLeft, 70, nameFrameWidth, 36));
    L_Name_Conf = WindowLook::makeLabel(this, "L_Name_Conf", false);
    L_Name_Conf->move(87, 75);
    L_Name_Conf_L2 = WindowLook::makeLabel(this, "L_Name_Conf_L2", false);
    L_Name_Conf_L2->move(87, 88);

    Btn_Info = new PictureButton(this, "Btn_Info", QStringLiteral("info"),
                                 PictureButton::Style::PictureOnly);
    Btn_Opz = new PictureButton(this, "Btn_Opz", QStringLiteral("options"),
                                PictureButton::Style::PictureOnly);
    Btn_Close = new PictureButton(this, "Btn_Close", QStringLiteral("close"),
                                  PictureButton::Style::PictureOnly);
    Btn_Info->setGeometry(516, 8, 50, 50);
    Btn_Opz->setGeometry(574, 8, 50, 50);
    Btn_Close->setGeometry(632, 8, 50, 50);

    // Five labels 44 px apart from y 128; for example, index 2 sits at 128 + 88 = 216.
    const char* stepNames[] = {"L_Step_1", "L_Step_2", "L_Step_3", "L_Step_4", "L_Step_5"};
    for (int step = 0; step < 5; ++step) {
        QLabel* label = WindowLook::makeLabel(this, stepNames[step], true);
        label->move(16, 128 + 44 * step);
        m_stepLabels.append(label);
    }
    // Three buttons share each of the rows at y 112 and 288; the other step buttons stand alone in
    // their rows.
    Btn_New = addStepButton("Btn_New", QStringLiteral("new"), 80, 112);
    Btn_Open = addStepButton("Btn_Open", QStringLiteral("open"), 258, 112);
    Btn_Fleet = addStepButton("Btn_Fleet", QStringLiteral("open"), 436, 112);
    Btn_Prm_Gen = addStepButton("Btn_Prm_Gen", QStringLiteral("parameters"), 80, 156);
    Btn_IOLink_Set_Access =
        addStepButton("Btn_IOLink_Set_Access", QStringLiteral("iolink"), 80, 200);
    Btn_MQTT_Set_Topic = addStepButton("Btn_MQTT_Set_Topic", QStringLiteral("mqtt"), 80, 244);
    Btn_CreateBin = addStepButton("Btn_CreateBin", QStringLiteral("update"), 80, 288);
    Btn_Report = addStepButton("Btn_Report", QStringLiteral("report"), 258, 288);
    // The corner buttons are connected here; step buttons are connected in addStepButton.
    for (PictureButton* button : {Btn_Info, Btn_Opz, Btn_Close})
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
    // A key clicks its button, so a greyed button stays as deaf to it as to the mouse; the hints
    // name the keys (Set_Lang).
    const std::pair<PictureButton*, QKeyCombination> keys[] = {
        {Btn_New, Qt::CTRL | Qt::Key_N},
        {Btn_Open, Qt::CTRL | Qt::Key_O},
        {Btn_Fleet, Qt::CTRL | Qt::SHIFT | Qt::Key_O},
        // The number of each step as its label shows it.
        {Btn_Prm_Gen, Qt::CTRL | Qt::Key_2},
        {Btn_IOLink_Set_Access, Qt::CTRL | Qt::Key_3},
        {Btn_MQTT_Set_Topic, Qt::CTRL | Qt::Key_4},
        {Btn_CreateBin, Qt::CTRL | Qt::Key_5},
        {Btn_Report, Qt::CTRL | Qt::Key_R},
        {Btn_Opz, Qt::CTRL | Qt::Key_Comma},
        {Btn_Info, QKeyCombination(Qt::Key_F1)},
        {Btn_Close, Qt::CTRL | Qt::Key_Q},
    };
    // setButtonKey gives each button its key.
    for (const auto& [button, key] : keys)
        setButtonKey(button, key);
    // The keyboard walks the steps in their order before the corner buttons.
    const QList<QWidget*> tabOrder{Btn_New,
                                   Btn_Open,
                                   Btn_Fleet,
                                   Btn_Prm_Gen,
                                   Btn_IOLink_Set_Access,
                                   Btn_MQTT_Set_Topic,
                                   Btn_CreateBin,
                                   Btn_Report,
                                   Btn_Info,
                                   Btn_Opz,
                                   Btn_Close};
    // Chains each widget to the next in the list, so Tab goes from Btn_Report to Btn_Info.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Focus starts on the first step.
    Btn_New->setFocus();

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Shape1"));
    // A separator 51 px below Btn_CreateBin's top: 288 + 51 = 339.
    line->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);
    line->setStyleSheet(QStringLiteral("background: rgb(%1, %2, %3);")
                            .arg(WindowLook::FrameSilver.red())
                            .arg(WindowLook::FrameSilver.green())
                            .arg(WindowLook::FrameSilver.blue()));

    L_Velmar = WindowLook::makeLabel(this, "L_Velmar", true);
    L_Velmar->move(565, 304);
    L_Velmar->setCursor(Qt::PointingHandCursor);
    WindowLook::setText(L_Velmar, MakerSite::WebAddress);
    // The label has no click signal; a mouse release on it is caught in eventFilter.
    L_Velmar->installEventFilter(this);

    LL_Update = WindowLook::makeLabel(this, "LL_Update", false);
    LL_Update->move(208, 19);
    // Rich text with clickable links is needed for the download link; the label stays hidden until
    // an answer names a newer version.
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFFabricoreFirmWare::LL_UpdateLinkClick);

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    // The first check comes 60 s after the timer starts, unless setUpdateIntervals changes the
    // interval.
    Timer_Update->setInterval(60 * 1000);
    connect(Timer_Update, &QTimer::timeout, this, &TFFabricoreFirmWare::Timer_UpdateTimer);
    m_versionChecker = new VersionChecker(this);
    connect(m_versionChecker, &VersionChecker::finished, this,
            &TFFabricoreFirmWare::showVersionAnswer);

    // For example, 288 + 152 gives a height of 440.
    setFixedSize(ClientWidth, Btn_CreateBin->y() + 152);

    // Runs after the widgets exist and before Set_Lang, which reads the loaded texts and
    // configuration.
    startApplication(m_state, exeFolder);
    // WindowPlacement is pointed at the state's Places; the destructor withdraws the pointer
    // again.
    WindowPlacement::setMemory(&m_state.Places);
    // Must exist before Set_Lang, which calls use() on it.
    m_qtTranslation = std::make_unique<QtTranslation>(QtTranslation::foldersOf(exeFolder));
    setWindowTitle(ProductIdentity::SW_Title);
    WindowLook::setText(L_SW_Code, ProductIdentity::SW_Code);
    WindowLook::setText(L_SW_Desc, ProductIdentity::SW_Desc);
    Set_Lang();
    // Starts or stops the timer from the option flags just loaded.
    Update_Timer_State();
}

TFFabricoreFirmWare::~TFFabricoreFirmWare()
{
    // Withdraws the Places pointer handed over in FormCreate.
    WindowPlacement::setMemory(nullptr);
}

PictureButton* TFFabricoreFirmWare::addStepButton(const char* name, const QString& icon, int left,
                                                  int top)
{
    auto* button = new PictureButton(this, name, icon);
    button->setGeometry(left, top, stepButtonWidth, stepButtonHeight);
    // Every step button is routed through Btn_Click with itself as the argument.
    connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
    return button;
}

void TFFabricoreFirmWare::createWindows()
{
    // Each window is created before any setter that hands it to another window.
    m_ioLinkSetAccess = new TFIO_Link_Set_Access(m_state, this);
    m_newProject = new TFNew_Project(m_state, this);
    m_openConf = new TFOpenConf(m_state, this);
    m_about = new TFAbout(this);
    m_softOptions = new TFSoftOptions(m_state, this);
    connect(m_softOptions, &TFSoftOptions::languageChanged, this,
            &TFFabricoreFirmWare::Change_Language);
    m_parGen = new TFParGen(m_state, this);
    // The lambda reads m_state when it is called, so it uses the set-access file of the
    // configuration open at that moment.
    m_parGen->setVariantNotice([this](const QString& previousCode, const QString& chosenCode) {
        return VariantFit::notice(m_state.File_IOLink_SetAccess, previousCode, chosenCode,
                                  m_state.Texts);
    });
    m_ioddCatalog = new TFIOLink_IODD_Catalog(m_state, this);
    m_ioLinkSetAccess->setCatalogWindow(m_ioddCatalog);
    m_boot = new TFBoot(m_state, this);
    m_brokerWatch = new TFBrokerWatch(m_state, this);
    m_boot->setWatchWindow(m_brokerWatch);
    // This window owns the flash history; m_boot gets only a pointer to it.
    m_flashHistory = std::make_unique<ConfigurationFlashHistory>(m_state.Exe_Folder, m_state.Texts);
    m_boot->setFlashHistory(m_flashHistory.get());
    m_mqttSetTopic = new TFMQTT_Set_Topic(m_state, this);
    m_topicTemplate = new TFTopicTemplate(m_state, this);
    m_mqttSetTopic->setTemplateWindow(m_topicTemplate);
    m_mqttSetTopic->setPlacementsReader(ConfigurationFolder::openPlacements(m_state));
    m_fleet = new TFFleet(m_state, this);
}

void TFFabricoreFirmWare::Set_Lang()
{
    // The words of every window's message boxes and of Qt's own dialogs follow the table too.
    MessageBox::setButtonTexts(
        {m_state.text(3764), m_state.text(3762), m_state.text(3763), m_state.text(3765)});
    // Qt's own dialogs follow the locale of the loaded table.
    m_qtTranslation->use(m_state.Texts.qtLocale());
    WindowLook::setText(L_Begin, m_state.text(0));
    // Step label i gets text entry 1 + i, so the five labels use entries 1 to 5.
    for (int step = 0; step < m_stepLabels.size(); ++step)
        WindowLook::setText(m_stepLabels[step], m_state.text(1 + step));
    setHintWithKey(Btn_Info, m_state.text(12));
    setHintWithKey(Btn_Opz, m_state.text(13));
    setHintWithKey(Btn_Close, m_state.text(14));
    Btn_New->setText(m_state.text(15));
    Btn_Open->setText(m_state.text(16));
    Btn_Prm_Gen->setText(m_state.text(20));
    Btn_IOLink_Set_Access->setText(m_state.text(21));
    Btn_MQTT_Set_Topic->setText(m_state.text(53));
    Btn_CreateBin->setText(m_state.text(17));
    setHintWithKey(Btn_New, m_state.text(22));
    setHintWithKey(Btn_Open, m_state.text(23));
    Btn_Fleet->setText(m_state.text(FleetTexts::OpenFleet));
    setHintWithKey(Btn_Fleet, m_state.text(FleetTexts::OpenFleetHint));
    setHintWithKey(Btn_Prm_Gen, m_state.text(24));
    setHintWithKey(Btn_IOLink_Set_Access, m_state.text(25));
    setHintWithKey(Btn_MQTT_Set_Topic, m_state.text(54));
    setHintWithKey(Btn_CreateBin, m_state.text(26));
    Btn_Report->setText(m_state.text(3683));
    setHintWithKey(Btn_Report, m_state.text(3684));
    // The link text is HTML-escaped so that characters in the translation cannot break the link
    // markup.
    WindowLook::setText(LL_Update, QStringLiteral("<a href=\"%1\">%2</a>")
                                       .arg(MakerSite::downloadPage().toString(),
                                            m_state.text(19).toHtmlEscaped()));
    // The configuration labels are rewritten in the new language too.
    showConfigurationLabels();
}

void TFFabricoreFirmWare::Change_Language()
{
    // This window's texts are set first, then each child window's. The About window is not listed;
    // its labels are fixed English texts.
    Set_Lang();
    m_newProject->Set_Lang();
    m_openConf->Set_Lang();
    m_softOptions->Set_Lang();
    m_boot->Set_Lang();
    m_brokerWatch->Set_Lang();
    m_parGen->Set_Lang();
    m_ioLinkSetAccess->Set_Lang();
    m_ioddCatalog->Set_Lang();
    m_mqttSetTopic->Set_Lang();
    m_topicTemplate->Set_Lang();
    m_fleet->Set_Lang();
}

void TFFabricoreFirmWare::showConfigurationLabels()
{
    // Without an open configuration, both lines show fixed texts and no tooltip.
    const bool open = m_state.isConfigurationOpen();
    WindowLook::setText(L_Name_Conf, m_state.text(open ? 11 : 9));
    const QString second = open ? m_state.Conf_Name : m_state.text(10);
    // A long name must stay inside its frame; the hint shows it whole.
    const int room = nameFrameLeft + nameFrameWidth - L_Name_Conf_L2->x() - 4;
    WindowLook::setText(L_Name_Conf_L2,
                        L_Name_Conf_L2->fontMetrics().elidedText(second, Qt::ElideMiddle, room));
    L_Name_Conf_L2->setToolTip(open ? m_state.Conf_Name : QString());
}

void TFFabricoreFirmWare::Btn_Click(QAbstractButton* button)
{
    // New, Open, fleet, Close, About and options are handled before the open-configuration check,
    // so they work without a configuration.
    if (button == Btn_New) {
        Create_New_Project();
    } else if (button == Btn_Open) {
        Open_Project();
    } else if (button == Btn_Fleet) {
        Open_Fleet();
    } else if (button == Btn_Close) {
        close();
    } else if (button == Btn_Info) {
        m_about->exec();
    } else if (button == Btn_Opz) {
        Show_Options();
    } else if (!m_state.isConfigurationOpen()) {
        // The refusal says the way on: step 1 first.
        MessageBox::error(this, m_state.text(18) + u'\n' + m_state.text(3808));
    } else if (button == Btn_Prm_Gen) {
        m_parGen->exec();
    } else if (button == Btn_IOLink_Set_Access) {
        m_ioLinkSetAccess->exec();
    } else if (button == Btn_MQTT_Set_Topic) {
        m_mqttSetTopic->exec();
    } else if (button == Btn_CreateBin) {
        Update_Device();
    } else if (button == Btn_Report) {
        Write_Report();
    }
}

void TFFabricoreFirmWare::Create_New_Project()
{
    // The labels change only when a configuration was actually created.
    if (m_newProject->exec() == QDialog::Accepted)
        showConfigurationLabels();
}

void TFFabricoreFirmWare::Offer_Recovery()
{
    // Without an open configuration there is nothing to look in.
    if (!m_state.isConfigurationOpen())
        return;
    for (RecoveryFolder::Found& found : RecoveryFolder::find(m_state.Conf_Folder)) {
        // A file without a fault but written by a window windowTitleEntry does not know is treated
        // as unreadable, so it is kept aside instead of offered, since restoreRecoveryFile could
        // not open any window for it.
        if (found.content.fault == RecoveryFile::Fault::None &&
            Recoveries::windowTitleEntry(found.content.head.window) == 0)
            found.content.fault = RecoveryFile::Fault::Unreadable;
        if (found.content.fault == RecoveryFile::Fault::None) {
            offerRecoveryFile(found);
            continue;
        }
        // Stays empty if keepAside throws, and the warning then leaves out the kept-aside
        // sentence.
        QString aside;
        try {
            aside = RecoveryFolder::keepAside(found);
        } catch (const KtError&) {
            // Told below under its own name; it is offered again next time.
        }
        // One warning for each file that cannot be applied.
        MessageBox::warning(this, Recoveries::notApplicableText(found, aside, m_state.Texts));
    }
}

void TFFabricoreFirmWare::offerRecoveryFile(RecoveryFolder::Found& found)
{
    // The enum values are the indexes of the captions, in the same order.
    enum Choice { Restore, ShowDifferences, Discard };
    const QStringList captions{m_state.text(2381), m_state.text(2382), m_state.text(2383)};
    // Showing the differences comes back to the same question; only Restore, Discard or closing
    // the box leave the loop.
    for (;;) {
        switch (MessageBox::choose(this, Recoveries::offerText(found, m_state.Texts), captions)) {
        case Restore:
            // The found file is handed on and not used here afterwards.
            restoreRecoveryFile(std::move(found));
            return;
        case ShowDifferences:
            try {
                // The wait cursor lasts while the copy and comparison run.
                const WaitCursor waiting;
                const QString differences = Recoveries::differences(
                    m_state.Conf_Folder, found, m_state.Exe_Folder, m_state.Texts);
                MessageBox::information(this, m_state.text(2390), differences);
            } catch (const KtError& error) {
                MessageBox::error(this, error.text());
            }
            break;
        case Discard:
            // The file is removed so that it is not offered again.
            RecoveryFolder::discard(found);
            return;
        default: // closed without a choice: offered again next time
            return;
        }
    }
}

void TFFabricoreFirmWare::restoreRecoveryFile(RecoveryFolder::Found&& found)
{
    // The window name is copied before found is moved away.
    const QString window = found.content.head.window;
    // A name that matches none of the three windows' object names opens nothing.
    if (window == m_ioLinkSetAccess->objectName())
        m_ioLinkSetAccess->execRecovered(std::move(found));
    else if (window == m_parGen->objectName())
        m_parGen->execRecovered(std::move(found));
    else if (window == m_mqttSetTopic->objectName())
        m_mqttSetTopic->execRecovered(std::move(found));
}

void TFFabricoreFirmWare::Open_Project()
{
    // A cancelled choice leaves the open configuration as it was.
    if (m_openConf->exec() != QDialog::Accepted)
        return;
    m_state.openConfiguration(m_openConf->chosenConfiguration());
    showConfigurationLabels();
    // A recovery is offered only after the labels already name the new configuration.
    Offer_Recovery();
}

void TFFabricoreFirmWare::Open_Fleet()
{
    // The last fleet folder chosen, otherwise Projects_Folder, is where the folder dialog starts.
    const QString remembered = m_state.Places.folder(FleetFolderPurpose);
    const QString folder = FileDialog::getExistingDirectory(
        this, m_state.text(FleetTexts::ChooseFleet),
        remembered.isEmpty() ? m_state.Projects_Folder : remembered);
    // An empty result means the dialog was cancelled.
    if (folder.isEmpty())
        return;
    const FleetFolder fleet(folder);
    // A folder is refused only when it has neither the template folder nor the sheet; either one
    // is enough.
    if (!QFileInfo(fleet.templateFolder()).isDir() && !QFileInfo::exists(fleet.sheet())) {
        MessageBox::error(this, TextFormat::printf(m_state.text(FleetTexts::NotFleet),
                                                   ShownText::path(fleet.path())));
        return;
    }
    // The folder is remembered only once it has been accepted as a fleet.
    m_state.Places.setFolder(FleetFolderPurpose, fleet.path());
    m_fleet->setFleet(fleet.path());
    if (m_fleet->exec() != QDialog::Accepted)
        return;
    const FleetOverview::Unit& unit = m_fleet->chosenUnit();
    // The unit opens under the name fleet-folder/unit, for example "Plant/Unit7".
    m_state.openFolder(unit.folder, QDir(fleet.path()).dirName() + u'/' + unit.name);
    showConfigurationLabels();
}

void TFFabricoreFirmWare::Show_Options()
{
    // Settings are saved and the timer updated only when the options are confirmed.
    if (m_softOptions->exec() != QDialog::Accepted)
        return;
    Save_Setting();
    Update_Timer_State();
}

void TFFabricoreFirmWare::Update_Device()
{
    // Nothing is compiled or flashed that the checks of the editors would refuse, and a
    // configuration folder deleted meanwhile is said, not created again.
    try {
        // The same BankCompiler is handed to UpdateGate::refusal and then saved; a refusal ends
        // the update before anything is saved.
        BankCompiler banks;
        if (const std::optional<Message> refusal = UpdateGate::refusal(
                m_state.Conf_Folder, m_state.Exe_Folder, m_state.Texts, &banks)) {
            MessageBox::show(this, {*refusal});
            return;
        }
        // The banks are written without a question; a failure is shown and nothing goes
        // further, so no update can start on banks that do not match the configuration.
        banks.Save_Banks(m_state.Conf_Folder);
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
        return;
    }
    // Reached only when the gate passed and the banks were saved without error.
    m_boot->exec();
}

void TFFabricoreFirmWare::Write_Report()
{
    // Declared outside the try block so that the paths can be used after it.
    ReportFiles::Written written;
    try {
        const WaitCursor waiting;
        written = ReportFiles::writeBeside(m_state.Conf_Folder, m_state.Exe_Folder, m_state.Texts,
                                           QDateTime::currentDateTime());
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
        return;
    }
    // The HTML report is opened before the first question is asked.
    UrlOpener::open(QUrl::fromLocalFile(written.html));
    // Yes goes to the comparison; no asks the second question, and yes to that starts the broker
    // watch.
    if (MessageBox::question(this, m_state.text(3685) + u'\n' + ShownText::path(written.html) +
                                       u'\n' + ShownText::path(written.pdf) +
                                       QStringLiteral("\n\n") + m_state.text(3686)))
        Compare_With_Earlier();
    else if (MessageBox::question(this, m_state.text(2073)))
        m_brokerWatch->Watch_Configuration();
}

void TFFabricoreFirmWare::Compare_With_Earlier()
{
    const QString earlier =
        FileDialog::getExistingDirectory(this, m_state.text(3687), m_state.Projects_Folder);
    // An empty result means the folder dialog was cancelled.
    if (earlier.isEmpty())
        return;
    // The change report is written inside the open configuration's folder.
    const QString changes = m_state.Conf_Folder + u'/' + ReportFiles::ChangeReportName;
    try {
        const WaitCursor waiting;
        const ConfigurationDiff diff = ConfigurationDiff::compare(
            earlier, m_state.Conf_Folder, m_state.Exe_Folder, m_state.Texts);
        // When there is nothing to compare, only an error is shown and no report is written.
        if (diff.nothingComparable()) {
            MessageBox::error(this, m_state.text(DiffTexts::NoConfigurationFiles));
            return;
        }
        SafeFile::writeAll(changes, DiffHtmlReport::document(diff, m_state.Texts));
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
        return;
    }
    // Opened only after the write succeeded.
    UrlOpener::open(QUrl::fromLocalFile(changes));
}

void TFFabricoreFirmWare::Save_Setting()
{
    // One try covers both saves: if the settings save throws, the placements are not saved, and
    // one error box is shown.
    try {
        Settings::Save_Setting(m_state);
        m_state.Places.save(m_state.placesFile());
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
    }
}

void TFFabricoreFirmWare::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as one caused by restoring from minimized, neither moves the window
    // nor offers a recovery.
    if (event->spontaneous())
        return;
    WindowPlacement::open(this);
    // The configuration opened last: once, when the main window first stands on the screen.
    if (!m_recoveryOffered)
        QTimer::singleShot(0, this, &TFFabricoreFirmWare::Offer_Recovery);
    // Set on every non-spontaneous show, so the offer is scheduled only the first time.
    m_recoveryOffered = true;
}

void TFFabricoreFirmWare::closeEvent(QCloseEvent* event)
{
    // An error in saving is shown, but the window still closes.
    Save_Setting();
    QWidget::closeEvent(event);
}

bool TFFabricoreFirmWare::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the address label opens the product page, and the event goes no further.
    if (watched == L_Velmar && event->type() == QEvent::MouseButtonRelease) {
        L_VelmarClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFFabricoreFirmWare::Update_Timer_State()
{
    // A running timer keeps its countdown, and a started one the interval it has: confirming the
    // options neither delays nor hurries the next check.
    if (!m_state.Enable_Internet || !m_state.Enable_Update)
        Timer_Update->stop();
    else if (!Timer_Update->isActive())
        Timer_Update->start();
}

void TFFabricoreFirmWare::setUpdateIntervals(int firstMs, int laterMs)
{
    // The first interval goes into the timer now; the later one takes over after the first answer.
    Timer_Update->setInterval(firstMs);
    m_laterUpdateIntervalMs = laterMs;
}

void TFFabricoreFirmWare::Timer_UpdateTimer()
{
    // The next period starts when the answer is in, so a slow service never stacks requests.
    Timer_Update->stop();
    m_versionChecker->Check_Version();
}

void TFFabricoreFirmWare::showVersionAnswer(const std::optional<QString>& newerVersion)
{
    // The label is hidden again when a later answer names no newer version.
    LL_Update->setVisible(newerVersion.has_value());
    Timer_Update->setInterval(m_laterUpdateIntervalMs);
    // The timer restarts only if both options are still on.
    Update_Timer_State();
}

void TFFabricoreFirmWare::LL_UpdateLinkClick(const QString& link)
{
    // The link is the download page set in Set_Lang.
    UrlOpener::open(QUrl(link));
}

void TFFabricoreFirmWare::L_VelmarClick()
{
    UrlOpener::open(MakerSite::productPage());
}
