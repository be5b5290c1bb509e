// Renders every window of the tool to PNG files in the folder given as argument, on the offscreen
// platform with the machine's real fonts. The windows run on a fresh application folder with one
// configuration, so they show what a user sees after creating it.
#include "common/NumericLocale.h"
#include "common/RuntimeFolder.h"
#include "common/TextFormat.h"
#include "fleet/TFFleet.h"
#include "iodd/IoddListing.h"
#include "iodd/TFIOLink_IODD_Catalog.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/TFDataMapPage.h"
#include "iolink/TFDataMapView.h"
#include "iolink/TFIO_Link_Set_Access.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TFTopicPick.h"
#include "mqtt/TFTopicTemplate.h"
#include "mqtt/TopicFile.h"
#include "parameters/TFParGen.h"
#include "shell/Configurations.h"
#include "shell/TFFabricoreFirmWare.h"
#include "shell/TFSoftOptions.h"
#include "state/AppState.h"
#include "update/TFBoot.h"
#include "update/Updater.h"
#include "widgets/BusyBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <algorithm>

namespace {
// The window as it stands.
bool grab(QWidget* window, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    const bool saved = window->grab().save(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << Qt::endl;
    return saved;
}

// The window as it opens.
bool save(QWidget* window, const QString& folder, const QString& name)
{
    window->show();
    const bool saved = grab(window, folder, name);
    window->hide();
    return saved;
}

// A picture for a name an IODD gives, drawn here: the makers' pictures are not in the shared
// folder and none are ever committed. A tile of a colour of its own with the name's first letter.
bool drawPicture(const QString& path, const QString& label, QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(int(qHash(label) % 360), 120, 200));
    painter.setPen(QPen(QColor(80, 80, 80), std::max(1, size.height() / 24)));
    painter.drawRoundedRect(QRectF(QPointF(1, 1), size - QSizeF(2, 2)), size.height() / 6.0,
                            size.height() / 6.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(8, size.height() / 2));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, label);
    painter.end();
    return picture.save(path, "PNG");
}

// The real IODD files of the shared folder copied into a catalog folder of its own, with the
// device icons, device symbols and vendor logos they name drawn beside them.
QString illustratedCatalog(const QString& sharedFiles)
{
    static QTemporaryDir folder;
    const QDir target(folder.path());
    for (const QFileInfo& info :
         QDir(sharedFiles).entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const QString copy = target.filePath(info.fileName());
        if (!QFile::exists(copy))
            QFile::copy(info.filePath(), copy);
        IoddPictures::Names names;
        try {
            names = IoddListing::read(bytes, info.filePath()).Pictures;
        } catch (const std::exception&) {
            continue; // no device description: nothing to draw
        }
        const QString initial = info.fileName().left(1).toUpper();
        const std::pair<QString, QSize> pictures[] = {{names.DeviceIcon, QSize(48, 48)},
                                                      {names.DeviceSymbol, QSize(160, 160)},
                                                      {names.VendorLogo, QSize(240, 80)}};
        for (const auto& [name, size] : pictures) {
            if (!name.isEmpty() && !QFile::exists(target.filePath(name)))
                drawPicture(target.filePath(name), initial, size);
        }
    }
    return folder.path();
}

// Real devices on four channels (the largest IODD files of the shared folder, in a catalog of
// their own with drawn pictures): three in IO-Link mode, one whose port reads pin 4 only, so that
// its device is shown as unused. False when the shared folder is absent.
bool placeRealDevices(AppState& state)
{
    const QString shared = QStringLiteral(KT_SHARED_DIR "/iodd/");
    QFileInfoList devices;
    for (const QFileInfo& info : QDir(shared + QStringLiteral("iodd"))
                                     .entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly) && file.read(4096).contains("<IODevice"))
            devices.append(info);
    }
    if (devices.size() < 4)
        return false;
    std::sort(devices.begin(), devices.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.size() > b.size(); });
    state.IODD_Catalog_Folder = illustratedCatalog(shared + QStringLiteral("iodd"));
    state.IOLink_StaDef_Folder = shared + QStringLiteral("std/");
    IoLinkConfiguration configuration(
        PortLayout::fromParGen(state.File_ParGen),
        {state.Conf_Folder, state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder});
    for (int k = 1; k <= 4; ++k) {
        configuration.Insert_IODD_File(k, devices[k - 1].fileName());
        configuration.setPin4Mode(k, k == 4 ? TChannel_IOLink::DIn : TChannel_IOLink::IOLink);
    }
    configuration.setReadPin2(1, true);
    configuration.setPin4Mode(5, TChannel_IOLink::DOut);
    configuration.Add_Name_to_Configuration();
    configuration.Save_Configuration(state.File_IOLink_SetAccess);
    return true;
}

// The topic window's pick window over the devices placeRealDevices placed, four items of the input
// area chosen.
bool saveTopicPick(TFMQTT_Set_Topic* topics, const QString& output)
{
    auto* pick = topics->findChild<TFTopicPick*>();
    if (!topics->FormShow() || !pick->FormShow(TopicListKind::Publish))
        return false;
    auto* items = pick->findChild<QAbstractItemView*>(QStringLiteral("ACG_Items"));
    items->selectionModel()->select(
        QItemSelection(items->model()->index(4, 0), items->model()->index(7, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return save(pick, output, QStringLiteral("TopicPick"));
}

// The shipped languages and flags, from beside this program, and four more language files
// without flags of their own: the options window then has two pages and shows the default flag.
void installLanguages(const AppState& state)
{
    const QDir shipped(QApplication::applicationDirPath() + QStringLiteral("/LANGUAGE"));
    for (const QString& name : shipped.entryList(QDir::Files)) {
        const QString target = state.Language_Folder + u'/' + name;
        QFile::remove(target);
        QFile::copy(shipped.filePath(name), target);
    }
    for (const char* language : {"Francais", "Nederlands", "Polski", "Espanol"}) {
        QFile file(state.Language_Folder + u'/' + QLatin1String(language) + QStringLiteral(".lng"));
        file.open(QIODevice::WriteOnly);
    }
}

// The three pages of the options window over seven languages.
bool saveOptionsPages(TFSoftOptions* options, AppState& state, const QString& output)
{
    installLanguages(state);
    state.Enable_Internet = true;
    state.Enable_Update = true;
    state.Enable_Jump_Field_Tables = true;

    auto* pages = options->findChild<QTabWidget*>(QStringLiteral("PC_Options"));
    const char* names[] = {"SoftOptions-language", "SoftOptions-connection",
                           "SoftOptions-settings"};
    bool ok = true;
    options->show();
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        ok = grab(options, output, QLatin1String(names[page])) && ok;
    }
    options->hide();
    state.Enable_Internet = state.Enable_Update = state.Enable_Jump_Field_Tables = false;
    return ok;
}

// The IO-Link window opened on the first channel whose process data has conditions, when one
// has.
bool openIoLinkOnConditions(TFIO_Link_Set_Access* window)
{
    if (!window->FormShow())
        return false;
    auto* channels = window->findChild<QAbstractItemView*>(QStringLiteral("ACG_IODD"));
    auto* conditions = window->findChild<QWidget*>(QStringLiteral("P_PD_Condition"));
    for (int row = 0; row < 4 && conditions->isHidden(); ++row)
        channels->setCurrentIndex(channels->model()->index(row, 0));
    return true;
}

// Every page of the IO-Link window; the process data of a channel that has conditions when one
// has.
bool saveIoLinkPages(TFIO_Link_Set_Access* window, const QString& output)
{
    if (!openIoLinkOnConditions(window))
        return false;
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    const char* names[] = {"process-data", "variables", "io-options", "events",
                           "identity",     "transport", "data-map"};
    bool ok = true;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        ok = save(window, output,
                  QStringLiteral("IO_Link_Set_Access-") + QLatin1String(names[page])) &&
             ok;
    }
    return ok;
}

// The data map page on four real devices (read in place from ../shared/iodd), with channel 3's
// process data moved onto channel 1's bytes by a condition change; the page at 100 %, the top of
// the map at 200 %.
bool saveDataMap(const QString& folder, const TextTable& texts)
{
    const QString iodd = QStringLiteral(KT_SHARED_DIR "/iodd/");
    QStringList devices;
    for (const QFileInfo& info :
         QDir(iodd + QStringLiteral("iodd"))
             .entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Size)) {
        QFile file(info.filePath());
        if (devices.size() < 4 && file.open(QIODevice::ReadOnly) &&
            file.read(4096).contains("<IODevice"))
            devices.append(info.fileName());
    }
    if (devices.size() < 4) {
        QTextStream(stdout) << "skipped the data map: ../shared/iodd is absent" << Qt::endl;
        return true;
    }
    QTemporaryDir configurationFolder;
    IoLinkConfiguration configuration(
        PortLayout{},
        {configurationFolder.path(), iodd + QStringLiteral("iodd"), iodd + QStringLiteral("std/")});
    for (int k = 1; k <= 4; ++k) {
        configuration.Insert_IODD_File(k, devices[k - 1]);
        configuration.setPin4Mode(k, TChannel_IOLink::IOLink);
    }
    configuration.setReadPin2(1, true);
    configuration.changeProcessDataCondition(3, 0);

    QTabWidget tabs;
    TFDataMapPage page(texts);
    page.setConfiguration(&configuration);
    tabs.addTab(&page, page.caption());
    tabs.resize(1000, 680);
    bool ok = save(&tabs, folder, QStringLiteral("DataMap"));

    TFDataMapView* view = page.view();
    const QSize top(view->width(), 420);
    QImage image(top * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    view->render(&image, QPoint(), QRegion(QRect(QPoint(), top)));
    const QString path = folder + QStringLiteral("/DataMap-200.png");
    const bool saved = image.save(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok && saved;
}
// The catalog window over the real files with a filter typed, at 100 % and at 200 %.
bool saveFilteredCatalog(TFIOLink_IODD_Catalog* catalog, const QString& folder)
{
    catalog->show();
    catalog->findChild<QLineEdit*>(QStringLiteral("E_Filter"))->setText(QStringLiteral("sens"));
    bool ok = grab(catalog, folder, QStringLiteral("IOLink_IODD_Catalog-filtered"));
    QImage image(catalog->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    catalog->render(&image);
    const QString path = folder + QStringLiteral("/IOLink_IODD_Catalog-filtered-200.png");
    const bool saved = image.save(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << Qt::endl;
    catalog->hide();
    return ok && saved;
}

// The fleet window on a small fleet whose template is the open configuration, after Make, Check
// and Compile all, at 100 % and at 200 %. Two units share a client id, so the check finds them.
bool saveFleet(TFFabricoreFirmWare& mainWindow, const AppState& state, const QString& folder)
{
    const QString fleet = state.Exe_Folder + QStringLiteral("/Plant 7");
    QDirIterator files(state.Conf_Folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy =
            fleet + QStringLiteral("/template/") + QDir(state.Conf_Folder).relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).path());
        QFile::copy(file, copy);
    }
    QFile sheet(fleet + QStringLiteral("/units.csv"));
    if (!sheet.open(QIODevice::WriteOnly))
        return false;
    sheet.write(
        "Unit;Eth_Conn_DHCP_Cable;Ethernet_IP4;MQTT_Server_URL;MQTT_Client_ID;TopicPrefix\r\n"
        "Palletizer-1;0;71;10.0.7.2;pal-1;pal1\r\n"
        "Palletizer-2;0;72;10.0.7.2;pal-2;pal2\r\n"
        "Wrapper-1;0;73;10.0.7.2;wrap-1;wrap1\r\n"
        "Wrapper-2;0;74;10.0.7.2;wrap-1;wrap2\r\n"
        "Labeler;0;75;10.0.7.2;label;label\r\n");
    sheet.close();
    auto* window = mainWindow.findChild<TFFleet*>();
    window->setFleet(fleet);
    window->show();
    for (const char* button : {"Btn_Make", "Btn_Compile", "Btn_Check"}) {
        QEventLoop loop;
        QObject::connect(window, &TFFleet::runEnded, &loop, &QEventLoop::quit);
        window->findChild<QPushButton*>(QLatin1String(button))->click();
        loop.exec();
    }
    bool ok = grab(window, folder, QStringLiteral("Fleet"));
    QImage image(window->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    window->render(&image);
    const QString path = folder + QStringLiteral("/Fleet-200.png");
    const bool saved = image.save(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << Qt::endl;
    window->hide();
    return ok && saved;
}

// The main windows in the shipped translations at the display scale the program runs with
// (QT_SCALE_FACTOR), as <window>-<language>-<scale in %>: where a longer language or a larger
// scale cuts a text or hides a tab, it shows here.
bool saveLanguageTable(TFFabricoreFirmWare& mainWindow, AppState& state, const QString& output)
{
    installLanguages(state);
    const QString scale = QString::number(qRound(qApp->devicePixelRatio() * 100));
    auto* parameters = mainWindow.findChild<TFParGen*>();
    auto* ioLink = mainWindow.findChild<TFIO_Link_Set_Access*>();
    auto* topics = mainWindow.findChild<TFMQTT_Set_Topic*>();
    bool ok = true;
    for (const QString& language : {QStringLiteral("Italiano"), QStringLiteral("Deutsch")}) {
        state.Language_Name = language;
        state.Texts.Load_Language(state.Language_Folder, state.Language_Name);
        mainWindow.Change_Language();
        const auto name = [&](const QString& window) {
            return window + u'-' + language + u'-' + scale;
        };
        ok = save(&mainWindow, output, name(QStringLiteral("main-window"))) && ok;
        ok = parameters->FormShow() && ok;
        ok = openIoLinkOnConditions(ioLink) && ok;
        ok = topics->FormShow() && ok;
        for (QDialog* dialog : std::initializer_list<QDialog*>{
                 parameters, ioLink, mainWindow.findChild<TFIOLink_IODD_Catalog*>(), topics,
                 mainWindow.findChild<TFSoftOptions*>(), mainWindow.findChild<TFBoot*>()})
            ok = save(dialog, output, name(dialog->objectName().mid(1))) && ok;
    }
    return ok;
}
// Qt's offscreen screen has 800 x 600 device pixels, to which the windows would be fitted: a
// screen of 2560 x 1600 logical pixels at the display scale shows them at their own sizes.
void useLargeOffscreenScreen(const QTemporaryDir& folder)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    const double scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
                             ? 1.0
                             : qgetenv("QT_SCALE_FACTOR").toDouble();
    QFile config(folder.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(QStringLiteral(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": %1,)"
                                R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                                R"( "dpr": 1}]})")
                     .arg(qRound(2560 * scale))
                     .arg(qRound(1600 * scale))
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --scale=F: the windows at that display scale, as they fit the screen there; set here, as
    // Wine passes no QT_* variable on.
    for (int k = 1; k < argc; ++k) {
        if (const QByteArray argument(argv[k]); argument.startsWith("--scale="))
            qputenv("QT_SCALE_FACTOR", argument.mid(8));
    }
    const QTemporaryDir screenFolder;
    useLargeOffscreenScreen(screenFolder);
    const RuntimeFolder runtimeFolder; // outlives the application
    QApplication application(argc, argv);
    useCNumericLocale();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTextStream(stdout) << "screen " << screen.width() << " x " << screen.height() << " at "
                        << QGuiApplication::primaryScreen()->devicePixelRatio() << Qt::endl;
    const QStringList arguments = QApplication::arguments();
    const QString output = arguments.size() > 1 ? arguments[1] : QStringLiteral("screenshots");
    // Only the windows in the translations, for a second run at another display scale.
    const bool languagesOnly = arguments.contains(QStringLiteral("--languages"));
    QDir().mkpath(output);

    QTemporaryDir appFolder;
    AppState state;
    TFFabricoreFirmWare mainWindow(state, appFolder.path());
    bool ok = languagesOnly || save(&mainWindow, output, QStringLiteral("main-window"));

    Configurations::createConfiguration(state, QStringLiteral("Line 4 - Packaging"));
    Configurations::createConfiguration(state, QStringLiteral("Line 7 - Palletizer"));
    mainWindow.Set_Lang();

    // Windows that show data: a few topics, a template of the publish list.
    TopicList publish(TopicListKind::Publish);
    const QStringList topics{QStringLiteral("plant/line7/palletizer/state"),
                             QStringLiteral("plant/line7/palletizer/temperature"),
                             QStringLiteral("plant/line7/palletizer/count")};
    for (int row = 0; row < topics.size(); ++row) {
        publish.rows()[row] = {QString::number(row + 1),
                               topics[row],
                               QStringLiteral("N"),
                               QStringLiteral("1"),
                               QStringLiteral("Int"),
                               QStringLiteral("2"),
                               QString::number(row * 2),
                               {},
                               {},
                               QStringLiteral("{\"v\": $VALUE$, \"t\": \"$TIME$\"}"),
                               QStringLiteral("Y"),
                               {},
                               QStringLiteral("N"),
                               {},
                               {},
                               {},
                               {},
                               QStringLiteral("sensor %1").arg(row + 1)};
    }
    TopicFile::write(publish, TopicList(TopicListKind::Subscribe), state.File_MQTT_Set_Topic);
    mainWindow.findChild<TFMQTT_Set_Topic*>()->FormShow();
    auto* topicTemplate = mainWindow.findChild<TFTopicTemplate*>();
    topicTemplate->TopicTemplate = true;
    topicTemplate->setTemplateText(publish.cell(0, TopicColumns::PublishTemplate));
    if (languagesOnly) {
        placeRealDevices(state);
        return saveLanguageTable(mainWindow, state, output) ? 0 : 1;
    }
    ok = save(&mainWindow, output, QStringLiteral("main-window-open")) && ok;

    for (auto* dialog : mainWindow.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<TFParGen*>(dialog) && !qobject_cast<TFIO_Link_Set_Access*>(dialog) &&
            !qobject_cast<TFSoftOptions*>(dialog) && !qobject_cast<TFFleet*>(dialog))
            ok = save(dialog, output, dialog->objectName().mid(1)) && ok;
    }

    // The parameter window tall enough for all its panels, then in Wi-Fi client mode.
    auto* parameters = mainWindow.findChild<TFParGen*>();
    parameters->FormShow();
    parameters->setMaximumHeight(QWIDGETSIZE_MAX);
    parameters->resize(parameters->width(), 1480);
    ok = save(parameters, output, QStringLiteral("ParGen-all-panels")) && ok;
    parameters->findChild<QComboBox*>(QStringLiteral("CB_WiFi_Type"))->setCurrentIndex(1);
    ok = save(parameters, output, QStringLiteral("ParGen-client-mode")) && ok;

    ok = saveOptionsPages(mainWindow.findChild<TFSoftOptions*>(), state, output) && ok;

    // The updater's busy box over the update window, 42 s into the wait.
    auto* update = mainWindow.findChild<TFBoot*>();
    auto* busy = update->findChild<BusyBox*>();
    update->show();
    busy->start(state.text(1451), Updater::LimitMs);
    busy->setProgress(TextFormat::printf(state.text(1452), 42, Updater::LimitMs / 1000), 42000);
    ok = save(busy, output, QStringLiteral("BusyBox")) && ok;
    busy->finish();
    update->hide();

    ok = saveFleet(mainWindow, state, output) && ok;
    if (placeRealDevices(state)) {
        ok = saveIoLinkPages(mainWindow.findChild<TFIO_Link_Set_Access*>(), output) && ok;
        ok = saveFilteredCatalog(mainWindow.findChild<TFIOLink_IODD_Catalog*>(), output) && ok;
        ok = saveTopicPick(mainWindow.findChild<TFMQTT_Set_Topic*>(), output) && ok;
    }
    ok = saveDataMap(output, state.Texts) && ok;

    ok = saveLanguageTable(mainWindow, state, output) && ok;
    return ok ? 0 : 1;
}
