// Narrowing the IODD catalog window's list of 1000 files as the user types into its filter field,
// against listing the unchanged catalog again, which every opening of the window does.
//
// What each side measures:
// - narrowing: one keystroke sent to the filter field of the shown window (a letter, or a
//   backspace that widens the list again): the field's own work, the scan of the listing and the
//   refill of the grid's model with its view's reset; paint events are never processed, so no
//   painting is counted;
// - relisting: IoddCatalog::Read_Catalog on the catalog folder a second time with nothing
//   changed, as the window's opening runs it: each file looked at, none read.
// ratio_to_relisting is the time of one keystroke over that of one relisting, on processor
// time of this thread; ratio_to_relisting_elapsed on elapsed time.

#include "iodd/IoddCatalog.h"
#include "iodd/TFIOLink_IODD_Catalog.h"
#include "state/AppState.h"
#include "widgets/TextGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include "BenchConfiguration.h"
#include "BenchSupport.h"
#include "CatalogFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const bool steadyAllocator = BenchSupport::useSteadyAllocator();

void press(QLineEdit* field, int key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &event);
}

void BM_CatalogFilterKeystroke(benchmark::State& state)
{
    const BenchSupport::CatalogFolder& folder = BenchSupport::catalogFolder();
    QTemporaryDir appFolder;
    AppState app;
    if (!BenchSupport::openNewConfiguration(app, appFolder.path()))
        std::abort();
    app.IODD_Catalog_Folder = folder.dir.path();
    app.IOLink_StaDef_Folder = BenchSupport::standardDefinitions;
    TFIOLink_IODD_Catalog window(app, nullptr);
    window.show(); // lists the catalog; events, and so painting, are never processed here
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("E_Filter"));
    const auto* grid = window.findChild<TextGrid*>(QStringLiteral("ASG_IODD_Cat"));
    if (!field || grid->rowCount() < 2)
        std::abort();

    // A word typed letter by letter, then taken back: from all rows to few and back again.
    const QString word = QStringLiteral("sensor");
    const auto typeAndErase = [field, &word] {
        for (const QChar letter : word)
            press(field, letter.unicode(), QString(letter));
        for (qsizetype i = 0; i < word.size(); ++i)
            press(field, Qt::Key_Backspace, {});
        if (!field->text().isEmpty())
            std::abort();
    };
    IoddCatalog catalog;
    catalog.Read_Catalog(folder.dir.path(), BenchSupport::standardDefinitions);
    const auto relist = [&catalog, &folder] {
        const IoddCatalog::Listing listing =
            catalog.Read_Catalog(folder.dir.path(), BenchSupport::standardDefinitions);
        benchmark::DoNotOptimize(listing.Entries.size());
    };

    BenchSupport::Spent typing;
    BenchSupport::Spent relisting;
    for (auto _ : state) {
        typing += BenchSupport::warmThenTimed(typeAndErase);
        relisting += BenchSupport::warmThenTimed(relist);
    }
    const double keystrokes = double(state.iterations()) * double(2 * word.size());
    const double relistings = double(state.iterations());
    state.counters["us_keystroke"] = typing.cpu / keystrokes / 1e3;
    state.counters["us_relisting"] = relisting.cpu / relistings / 1e3;
    state.counters["ratio_to_relisting"] = (typing.cpu / keystrokes) / (relisting.cpu / relistings);
    state.counters["ratio_to_relisting_elapsed"] =
        (typing.wall / keystrokes) / (relisting.wall / relistings);
    state.counters["rows"] = double(grid->rowCount());
}

} // namespace

BENCHMARK(BM_CatalogFilterKeystroke)->Unit(benchmark::kMillisecond);
