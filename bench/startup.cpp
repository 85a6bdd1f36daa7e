// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up cost: from creating GameApp to the first drawn title frame, on a fresh writable
// directory and on one that has seen 10,000 earlier starts (360,036 rows after this start),
// with the directory on tmpfs and on the real disk; level select's 36 star reads plus the
// total; and the results popup's star read and update, with the table's index and without it
// (as files were before the index existed).
//
// "Warm" runs keep the texture cache (the title screen's pictures stay decoded), so they
// measure the start-up work itself; "WithDecoding" drops every engine singleton's state first,
// as a new process would, and so includes decoding the title screen's pictures.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/store/ProgressDatabase.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kEarlierStarts = 10000;

enum Disk { Tmpfs = 0, RealDisk = 1 };

const char* diskName(int disk) {
    return disk == Tmpfs ? "tmpfs" : "disk";
}

// One writable directory per kind of storage, made once per process.
std::string writableDir(int disk) {
    static std::string dirs[2];
    std::string& dir = dirs[disk];
    if (dir.empty()) {
        std::string pattern =
            std::string(disk == Tmpfs ? "/dev/shm" : "/var/tmp") + "/quennet-bench-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern + "/";
    }
    return dir;
}

// The file 10,000 starts leave behind: the table and 360,000 rows in seeding order. Built in
// one transaction (the layout is what matters here, not how long those starts took); the
// game's own seeding adds its index at the next start.
std::string earlierStartsTemplate(int disk) {
    const std::string path = writableDir(disk) + "earlier-starts.db";
    if (fs::exists(path))
        return path;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "create table DataFTO(MainPK integer primary key autoincrement,LevelNo "
                 "integer,SubLevel number,Star number)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    char sql[128];
    for (int start = 0; start < kEarlierStarts; ++start)
        for (int level = 1; level <= 12; ++level)
            for (int way = 1; way <= 3; ++way) {
                std::snprintf(sql, sizeof sql,
                              "INSERT INTO DataFTO(LevelNo,SubLevel,Star) VALUES(%d,%d,0) ", level,
                              way);
                sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Engine set-up shared by every benchmark: quiet log, null audio, an off-screen surface.
class Harness {
  public:
    explicit Harness(int disk) {
        engine::setLogSink([](const std::string&) {});
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::NullAudioBackend>());
        engine::FileUtils::shared().setSearchPaths({QUENNET_SOURCE_ASSETS});
        engine::FileUtils::shared().setWritablePath(writableDir(disk));
        engine::UserDefault::shared().reload();
        renderer_ = engine::Renderer::createOffscreen(kWidth, kHeight);
        attach();
    }
    ~Harness() {
        app_.reset();
        engine::Director::getInstance()->reset();
        engine::AudioEngine::shared().reset();
        engine::setLogSink(nullptr);
    }

    void attach() { engine::Director::getInstance()->setRenderer(renderer_.get()); }

    // The hosts' start path, up to the first drawn frame.
    void start() {
        engine::View::shared().setFrameSize(float(kWidth), float(kHeight));
        app_ = std::make_unique<GameApp>();
        app_->run();
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    }

    void forgetApp() { app_.reset(); }
    bool ok() const { return renderer_ != nullptr; }

  private:
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<GameApp> app_;
};

int countRows() {
    ProgressDatabase db;
    db.open(ProgressDatabase::OpenFailure::Silent);
    return db.readInteger("select count(*) from DataFTO");
}

// What a start finds: no database, or the one that many earlier starts left.
enum class Earlier { None, Starts };
// Whether each start decodes its pictures again or finds them cached.
enum class Pictures { Cached, Decoded };

void prepareDatabase(int disk, Earlier earlier) {
    const std::string db = ProgressDatabase::path();
    if (earlier == Earlier::Starts)
        fs::copy_file(earlierStartsTemplate(disk), db, fs::copy_options::overwrite_existing);
    else
        fs::remove(db);
}

void startUp(benchmark::State& state, Earlier earlier, Pictures pictures) {
    const int disk = int(state.range(0));
    Harness harness(disk);
    if (!harness.ok()) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    harness.start();  // decodes the title screen's pictures once
    for (auto _ : state) {
        state.PauseTiming();
        harness.forgetApp();
        if (pictures == Pictures::Decoded) {
            engine::Director::getInstance()->reset();  // drops the texture cache too
            harness.attach();
        }
        prepareDatabase(disk, earlier);
        state.ResumeTiming();

        harness.start();
    }
    state.counters["rows"] = countRows();  // after the last start
    state.SetLabel(diskName(disk));
}

void BM_StartUpWarm_Fresh(benchmark::State& state) {
    startUp(state, Earlier::None, Pictures::Cached);
}
void BM_StartUpWarm_After10000Starts(benchmark::State& state) {
    startUp(state, Earlier::Starts, Pictures::Cached);
}
void BM_StartUpWithDecoding_Fresh(benchmark::State& state) {
    startUp(state, Earlier::None, Pictures::Decoded);
}

// Level select's reads: the 36 star queries and the total, on one connection.
void BM_LevelSelectReads(benchmark::State& state) {
    const int disk = int(state.range(0));
    const bool earlierStarts = state.range(1) != 0;
    Harness harness(disk);
    prepareDatabase(disk, earlierStarts ? Earlier::Starts : Earlier::None);
    GameApp::createEditableCopyOfDatabaseIfNeeded();  // this start's 36 rows
    int sum = 0;
    for (auto _ : state) {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Logged);
        for (int level = 1; level <= 12; ++level)
            for (int way = 1; way <= 3; ++way) sum += db.readStar(level, way);
        sum += db.readStarTotal();
        db.close();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = countRows();
    state.SetLabel(std::string(diskName(disk)) + (earlierStarts ? ", 360036 rows" : ", 36 rows"));
}

// The results popup's database work: one connection, the star query for its pair, then (with
// range(2)) the update it makes for a better grade, which writes every copy of the pair.
// range(1): 0 without the index (a file from before it), 1 with it.
void BM_ResultsStar(benchmark::State& state) {
    const int disk = int(state.range(0));
    const bool indexed = state.range(1) != 0;
    const bool update = state.range(2) != 0;
    Harness harness(disk);
    prepareDatabase(disk, Earlier::Starts);
    GameApp::createEditableCopyOfDatabaseIfNeeded();  // this start's rows and the index
    if (!indexed) {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        db.execute("DROP INDEX IF EXISTS DataFTO_LevelNo_SubLevel");
    }
    int sum = 0, failed = 0;
    for (auto _ : state) {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        sum += db.readStar(5, 2);
        if (update)
            failed += db.updateStar(3, 5, 2) != 0;
        db.close();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = countRows();
    state.counters["failed_updates"] = failed;
    state.SetLabel(std::string(diskName(disk)) + (indexed ? ", indexed" : ", no index") +
                   (update ? ", read and update" : ", read"));
}

// The same work when the better grade really changes the stored value, as a finished round
// does: the value goes back and forth between 2 and 3, so every update writes (the update of
// BM_ResultsStar stores the value already there after its first iteration, and SQLite then
// writes nothing). The results popup does this at the end of the frame that shows it.
void BM_ResultsStarChangedValue(benchmark::State& state) {
    const int disk = int(state.range(0));
    Harness harness(disk);
    prepareDatabase(disk, Earlier::Starts);
    GameApp::createEditableCopyOfDatabaseIfNeeded();
    int sum = 0, failed = 0, value = 2;
    for (auto _ : state) {
        ProgressDatabase db;
        db.open(ProgressDatabase::OpenFailure::Silent);
        sum += db.readStar(5, 2);
        value = value == 2 ? 3 : 2;
        failed += db.updateStar(value, 5, 2) != 0;
        db.close();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = countRows();
    state.counters["failed_updates"] = failed;
    state.SetLabel(std::string(diskName(disk)) + ", indexed, read and changed update");
}

}  // namespace

BENCHMARK(BM_StartUpWarm_Fresh)->Arg(Tmpfs)->Arg(RealDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpWarm_After10000Starts)
    ->Arg(Tmpfs)
    ->Arg(RealDisk)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpWithDecoding_Fresh)->Arg(Tmpfs)->Arg(RealDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSelectReads)
    ->Args({Tmpfs, 0})
    ->Args({Tmpfs, 1})
    ->Args({RealDisk, 0})
    ->Args({RealDisk, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsStar)
    ->ArgsProduct({{Tmpfs, RealDisk}, {0, 1}, {0, 1}})
    ->ArgNames({"disk", "indexed", "update"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsStarChangedValue)->Arg(Tmpfs)->Arg(RealDisk)->Unit(benchmark::kMillisecond);
