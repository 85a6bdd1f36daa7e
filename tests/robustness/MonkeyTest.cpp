// SPDX-License-Identifier: GPL-3.0-or-later
// Monkey: a seeded storm of a child's input and the host's lifecycle calls over every screen,
// steered now and then toward the next screen and toward the wanted objects so that rounds
// end. The game's promises are checked while it runs:
//   1. the running scene is always one of the screens (every frame);
//   2. every stored star is 0..3 and no pair's star ever goes down (every kDatabaseEvery frames);
//   3. "DataFTO" holds exactly 36 rows per start;
//   4. a finished round has stored at least one star for its pair;
//   5. on level select TAG_IS_TOUCH_ENABLED is 1 one frame after the last finger left;
// and, by running at all under the sanitizer build, no crash, leak or undefined behaviour.
// The run is deterministic: fixed seeds, fixed 1/60 s frames, the fixture's fake clock.
// QUENNET_SOAK=1 runs the long budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/View.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SlidingLayer.h"
#include "game/play/PlayScreen.h"
#include "game/popup/RingAlert.h"
#include "game/store/ProgressDatabase.h"
#include "tests/robustness/GameProbe.h"
#include "tests/support/GameFixture.h"

namespace {

using qtest::ScreenInfo;
using qtest::ScreenKind;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kRowsPerStart = 36;
constexpr int kDatabaseEvery = 60;
constexpr int kMaxFingers = 6;
constexpr uint32_t kDrawingSeed = 5;

bool soak() {
    const char* value = std::getenv("QUENNET_SOAK");
    return value && *value && std::string(value) != "0";
}

// QUENNET_MONKEY_SEEDS=N moves every seed by N, to look for new storms by hand; CI uses 0.
uint32_t seedOffset() {
    const char* value = std::getenv("QUENNET_MONKEY_SEEDS");
    return value ? uint32_t(std::strtoul(value, nullptr, 10)) : 0;
}

struct Tally {
    long frames = 0;
    long actions = 0;
    long touchEvents = 0;
    int starts = 1;
    int backgrounds = 0;
    int surfaces = 0;
    int rounds = 0;
    int chooserOpened = 0;
    int tagChecks = 0;
    long nonFinite = 0;  // touch coordinates sent as NaN or an infinity
    std::map<ScreenKind, long> framesOn;
    std::vector<bool> levelsPlayed = std::vector<bool>(13, false);
};

class RobustnessMonkey : public qtest::GameFixture, public ::testing::WithParamInterface<uint32_t> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        useWindowSize(kWidth, kHeight);
        setDrawing(false);
    }
    void TearDown() override {
        TAG_IS_TOUCH_ENABLED = 1;
        AlertIndex = 0;
        GameFixture::TearDown();
    }

    // Runs about `frames` frames of storm; stops at the first broken promise.
    void storm(uint32_t seed, long frames);
    const Tally& tally() const { return tally_; }
    // The last seed draws every frame, so the drawing code meets the storm too; the others
    // look at no pixels and skip it.
    bool drawing() const { return GetParam() == kDrawingSeed; }
    uint32_t seed() const { return GetParam() + seedOffset(); }

  private:
    // Input, as the host delivers it (y down), one batch per call ------------
    using Handler = void (engine::View::*)(int, const int[], const float[], const float[]);
    void send(Handler handler, const std::vector<int>& ids, const std::vector<engine::Vec2>& at);
    void down(int id, engine::Vec2 at);
    void move(int id, engine::Vec2 at);
    void up(int id, engine::Vec2 at, bool cancel = false);
    void tapAt(engine::Vec2 at);
    void dragFrom(engine::Vec2 from, engine::Vec2 to, int steps);
    engine::Vec2 anywhere();  // in the window, sometimes just outside it
    int freeId();

    // Steering toward the next screen -------------------------------------
    void steer();
    void steerTitle(engine::Node* layer);
    void steerLevelSelect(LevelSelect* screen);
    void steerChooser(RingAlert* chooser);
    void steerPlay(PlayScreen* screen);
    void tapItem(engine::Node* item);

    // Chaos -----------------------------------------------------------------
    void chaos();
    void lifecycle();
    void recreateSurface();
    void restart();

    // Time and the checks ---------------------------------------------------
    void frame();
    void frames(int n);
    void checkScreen();
    void checkDatabase();
    void checkTagAfterRelease();

    // The last events, shown with a broken promise so it can be replayed by hand.
    void note(const char* what, int id = -1, engine::Vec2 at = engine::Vec2());
    std::string trace() const;
    std::vector<std::string> trace_;
    size_t traceNext_ = 0;

    std::mt19937 rng_;
    // Which coordinates go out as NaN or an infinity: a stream of its own, so the storm itself
    // is the one it always was for a seed.
    std::mt19937 spoilRng_;
    long budget_ = 0;
    Tally tally_;
    std::map<int, engine::Vec2> fingers_;  // down, by id
    bool released_ = false;                // an end or cancel came since the last frame
    std::map<std::pair<int, int>, int> bestStars_;
    bool resultsShowing_ = false;
    std::pair<int, int> roundPair_;
    bool roundToCheck_ = false;
    bool chooserShowing_ = false;
    engine::Node* lastLayer_ = nullptr;

    int pick(int n) { return int(rng_() % uint32_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    bool broken() const { return ::testing::Test::HasFailure(); }
    std::string where() const {
        return "seed " + std::to_string(seed()) + ", frame " + std::to_string(tally_.frames) +
               trace();
    }
    ScreenInfo screen() const {
        return qtest::classifyScene(engine::Director::getInstance()->getRunningScene());
    }
};

// Trace --------------------------------------------------------------------------

void RobustnessMonkey::note(const char* what, int id, engine::Vec2 at) {
    constexpr size_t kKept = 40;
    char line[128];
    std::snprintf(line, sizeof line, "%ld %s id %d (%.0f, %.0f)", tally_.frames, what, id,
                  double(at.x), double(at.y));
    if (trace_.size() < kKept)
        trace_.emplace_back(line);
    else
        trace_[traceNext_] = line;
    traceNext_ = (traceNext_ + 1) % kKept;
}

std::string RobustnessMonkey::trace() const {
    std::string text = "\nlast events (frame, event):";
    for (size_t i = 0; i < trace_.size(); ++i)
        text += "\n  " + trace_[(traceNext_ + i) % trace_.size()];
    return text;
}

// Input ------------------------------------------------------------------------

void RobustnessMonkey::send(Handler handler, const std::vector<int>& ids,
                            const std::vector<engine::Vec2>& at) {
    std::vector<float> xs, ys;
    static const float kNonFinite[] = {std::nanf(""), INFINITY, -INFINITY};
    for (const engine::Vec2& p : at) {
        xs.push_back(p.x);
        ys.push_back(float(kHeight) - p.y);
        // One coordinate in a hundred is no number at all, as a broken host may send.
        if (spoilRng_() % 100 == 0) {
            (spoilRng_() % 2 ? xs : ys).back() = kNonFinite[spoilRng_() % 3];
            ++tally_.nonFinite;
        }
    }
    (engine::View::shared().*handler)(int(ids.size()), ids.data(), xs.data(), ys.data());
    tally_.touchEvents += long(ids.size());
    const char* what = handler == &engine::View::handleTouchesBegin  ? "begin"
                       : handler == &engine::View::handleTouchesMove ? "move"
                       : handler == &engine::View::handleTouchesEnd  ? "end"
                                                                     : "cancel";
    for (size_t i = 0; i < ids.size(); ++i) note(what, ids[i], at[i]);
}

void RobustnessMonkey::down(int id, engine::Vec2 at) {
    send(&engine::View::handleTouchesBegin, {id}, {at});
    fingers_[id] = at;
}

void RobustnessMonkey::move(int id, engine::Vec2 at) {
    send(&engine::View::handleTouchesMove, {id}, {at});
    if (fingers_.count(id))
        fingers_[id] = at;
}

void RobustnessMonkey::up(int id, engine::Vec2 at, bool cancel) {
    send(cancel ? &engine::View::handleTouchesCancel : &engine::View::handleTouchesEnd, {id}, {at});
    fingers_.erase(id);
    released_ = true;
}

void RobustnessMonkey::tapAt(engine::Vec2 at) {
    const int id = freeId();
    if (id < 0)
        return;
    down(id, at);
    if (chance(30))
        frames(1 + pick(6));  // a slow finger
    if (!broken())
        up(id, at);
}

void RobustnessMonkey::dragFrom(engine::Vec2 from, engine::Vec2 to, int steps) {
    const int id = freeId();
    if (id < 0)
        return;
    down(id, from);
    for (int i = 1; i <= steps && !broken(); ++i) {
        const float t = float(i) / float(steps);
        move(id, engine::Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        frame();
    }
    if (!broken())
        up(id, to, chance(10));
}

engine::Vec2 RobustnessMonkey::anywhere() {
    if (chance(5))
        return engine::Vec2(uniform(-20, kWidth + 20), uniform(-20, kHeight + 20));
    return engine::Vec2(uniform(0, kWidth), uniform(0, kHeight));
}

int RobustnessMonkey::freeId() {
    for (int tries = 0; tries < 2 * kMaxFingers; ++tries) {
        const int id = pick(kMaxFingers);
        if (!fingers_.count(id))
            return id;
    }
    return -1;
}

// Steering -----------------------------------------------------------------------

void RobustnessMonkey::tapItem(engine::Node* item) {
    if (item && item->isVisible())
        tapAt(qtest::windowCentre(item));
}

void RobustnessMonkey::steer() {
    const ScreenInfo info = screen();
    switch (info.kind) {
        case ScreenKind::Title:
            steerTitle(info.layer);
            break;
        case ScreenKind::LevelSelect: {
            auto* select = static_cast<LevelSelect*>(info.layer);
            RingAlert* popup = qtest::popupOf(select);
            if (popup && popup->getRole() == RingAlert::Role::Chooser)
                steerChooser(popup);
            else
                steerLevelSelect(select);
            break;
        }
        case ScreenKind::Play:
            steerPlay(static_cast<PlayScreen*>(info.layer));
            break;
        case ScreenKind::Unknown:
            break;
    }
}

void RobustnessMonkey::steerTitle(engine::Node* layer) {
    auto* title = static_cast<MainMenu*>(layer);
    engine::Vec2 play;
    if (chance(88) && qtest::playButtonPoint(title, play))
        tapAt(play);
    else
        tapItem(title->getSoundItem());
}

void RobustnessMonkey::steerLevelSelect(LevelSelect* screen) {
    const int roll = pick(100);
    if (roll < 6) {
        tapAt(engine::Vec2(55.0f * kWidth / 1024, 715.0f * kHeight / 768));  // back
        return;
    }
    if (roll < 30) {
        // Swipe a row, as a child looking for another level does.
        const float y = chance(50) ? 0.55f * kHeight : 0.15f * kHeight;
        const float x = uniform(0, kWidth);
        dragFrom(engine::Vec2(x, y), engine::Vec2(x + uniform(-kWidth, kWidth), y), 2 + pick(12));
        return;
    }
    std::vector<engine::Node*> onScreen;
    for (int level = 1; level <= 12; ++level) {
        engine::Node* button = screen->getLevelButton(level);
        if (!button)
            continue;
        const engine::Vec2 c = qtest::windowCentre(button);
        if (c.x > 0 && c.x < kWidth && c.y > 0 && c.y < kHeight)
            onScreen.push_back(button);
    }
    if (!onScreen.empty())
        tapItem(onScreen[size_t(pick(int(onScreen.size())))]);
}

void RobustnessMonkey::steerChooser(RingAlert* chooser) {
    std::vector<engine::Node*> boxes;
    for (int k = 1; k <= 3; ++k) boxes.push_back(chooser->getPicturesBox(k));
    for (int k = 1; k <= 2; ++k) boxes.push_back(chooser->getShadowsBox(k));
    for (int k = 1; k <= 3; ++k) boxes.push_back(chooser->getReadingBox(k));
    if (chance(12))
        tapItem(chooser->getCloseItem());
    else
        tapItem(boxes[size_t(pick(int(boxes.size())))]);
}

void RobustnessMonkey::steerPlay(PlayScreen* screen) {
    if (qtest::popupOf(screen)) {
        tapAt(anywhere());  // balloons, or nothing
        return;
    }
    const int roll = pick(100);
    if (roll < 2) {
        tapItem(screen->getBackItem());
        return;
    }
    if (roll < 12) {
        engine::Node* tools[] = {screen->getHintItem(), screen->getBombItem(), screen->getAbcItem(),
                                 screen->getVoiceItem(), screen->getNameBubble()};
        tapItem(tools[pick(5)]);
        return;
    }
    std::vector<engine::Vec2> wanted;
    for (int k = 1; k <= PlayScreen::kWantedCount; ++k) {
        const engine::Sprite* object = screen->getSlot(k).object.get();
        if (object && !screen->isAccepted(k) && object->isVisible() && object->getScale() > 0)
            wanted.push_back(object->getPosition());
    }
    if (!wanted.empty())
        tapAt(wanted[size_t(pick(int(wanted.size())))]);
}

// Chaos ----------------------------------------------------------------------------

void RobustnessMonkey::chaos() {
    const int roll = pick(100);
    if (roll < 30) {
        tapAt(anywhere());
    } else if (roll < 42) {
        const int id = freeId();
        if (id >= 0)
            down(id, anywhere());
    } else if (roll < 58) {
        if (fingers_.empty())
            return;
        // Every finger moves, in one batch as the host sends them.
        std::vector<int> ids;
        std::vector<engine::Vec2> at;
        for (auto& [id, p] : fingers_) {
            p = engine::Vec2(p.x + uniform(-40, 40), p.y + uniform(-20, 20));
            ids.push_back(id);
            at.push_back(p);
        }
        send(&engine::View::handleTouchesMove, ids, at);
    } else if (roll < 72) {
        if (fingers_.empty())
            return;
        auto it = fingers_.begin();
        std::advance(it, pick(int(fingers_.size())));
        up(it->first, it->second, chance(25));
    } else if (roll < 78) {
        // Several fingers end at once (a palm lifted), or the system cancels them all.
        if (fingers_.empty())
            return;
        std::vector<int> ids;
        std::vector<engine::Vec2> at;
        for (const auto& [id, p] : fingers_) {
            ids.push_back(id);
            at.push_back(p);
        }
        send(chance(50) ? &engine::View::handleTouchesEnd : &engine::View::handleTouchesCancel, ids,
             at);
        fingers_.clear();
        released_ = true;
    } else if (roll < 86) {
        // A release, move or cancel for a finger that never came down.
        int id = kMaxFingers + pick(4);
        const engine::Vec2 p = anywhere();
        const int kind = pick(3);
        if (kind == 0) {
            send(&engine::View::handleTouchesEnd, {id}, {p});
            released_ = true;
        } else if (kind == 1) {
            send(&engine::View::handleTouchesMove, {id}, {p});
        } else {
            send(&engine::View::handleTouchesCancel, {id}, {p});
            released_ = true;
        }
    } else if (roll < 92) {
        // Two or three fingers land in one batch.
        std::vector<int> ids;
        std::vector<engine::Vec2> at;
        for (int n = 2 + pick(2); n > 0; --n) {
            const int id = freeId();
            if (id < 0 || std::find(ids.begin(), ids.end(), id) != ids.end())
                continue;
            ids.push_back(id);
            at.push_back(anywhere());
        }
        if (ids.empty())
            return;
        send(&engine::View::handleTouchesBegin, ids, at);
        for (size_t i = 0; i < ids.size(); ++i) fingers_[ids[i]] = at[i];
    } else {
        const engine::Vec2 from = anywhere();
        dragFrom(from, anywhere(), 1 + pick(20));
    }
}

// The host's lifecycle: pause and resume as the hosts call them (touches cancelled first), and
// the drawing surface re-created under a running game, as the native init does for a surface
// after the first.
void RobustnessMonkey::recreateSurface() {
    note("surface");
    ++tally_.surfaces;
    engine::Director::getInstance()->restoreDrawingState();
    engine::NotificationCenter::shared().postNotification("event_come_to_foreground");
}

void RobustnessMonkey::lifecycle() {
    if (chance(25)) {
        recreateSurface();
        return;
    }
    note("background");
    ++tally_.backgrounds;
    engine::View::shared().cancelAllTouches();
    engine::Application::getInstance()->applicationDidEnterBackground();
    fingers_.clear();
    released_ = true;
    // Frames the host would not render still pass in the fixture: they must change nothing.
    frames(pick(30));
    if (chance(50))
        recreateSurface();  // the phone's usual order: the surface comes back before resume
    note("foreground");
    engine::Application::getInstance()->applicationWillEnterForeground();
    released_ = true;  // the first frame after resume is the one after the fingers left
}

void RobustnessMonkey::restart() {
    // A new process: the files stay, the two globals start over.
    note("restart");
    fingers_.clear();
    released_ = false;
    resultsShowing_ = false;
    chooserShowing_ = false;
    TAG_IS_TOUCH_ENABLED = 1;
    AlertIndex = 0;
    ASSERT_TRUE(restartGame()) << where();
    setDrawing(drawing());
    ++tally_.starts;
    checkDatabase();
}

// Time and checks -----------------------------------------------------------------

void RobustnessMonkey::frame() {
    if (broken())
        return;
    const bool checkTag = released_ && fingers_.empty();
    released_ = false;
    stepFrames(1);
    ++tally_.frames;
    checkScreen();
    if (checkTag)
        checkTagAfterRelease();
    if (tally_.frames % kDatabaseEvery == 0 || roundToCheck_)
        checkDatabase();
    if (tally_.frames % 5000 == 0)
        clearLog();  // the play screen logs every touch; keep the soak's memory flat
}

void RobustnessMonkey::frames(int n) {
    for (int i = 0; i < n && !broken(); ++i) frame();
}

void RobustnessMonkey::checkScreen() {
    const ScreenInfo info = screen();
    if (info.kind == ScreenKind::Unknown) {
        ADD_FAILURE() << where() << ": the running scene is not a screen: " << info.problem;
        return;
    }
    if (info.layer != lastLayer_) {
        lastLayer_ = info.layer;
        static const char* const names[] = {"?", "title", "level select", "play"};
        note(names[int(info.kind)], info.level);
    }
    ++tally_.framesOn[info.kind];
    if (info.kind == ScreenKind::Play)
        tally_.levelsPlayed[size_t(info.level)] = true;
    RingAlert* popup = qtest::popupOf(info.layer);
    const bool chooser = info.kind == ScreenKind::LevelSelect && popup &&
                         popup->getRole() == RingAlert::Role::Chooser;
    if (chooser && !chooserShowing_)
        ++tally_.chooserOpened;
    chooserShowing_ = chooser;
    if (info.kind == ScreenKind::LevelSelect) {
        // A coordinate that is no number once carried both rows off for good.
        auto* select = static_cast<LevelSelect*>(info.layer);
        for (int row = 1; row <= 2; ++row) {
            const engine::Node* slider = select->getRow(row);
            if (slider &&
                !(std::isfinite(slider->getPositionX()) && std::isfinite(slider->getPositionY()))) {
                ADD_FAILURE() << where() << ": level select's row " << row << " is at no position";
                return;
            }
        }
    }
    const bool results =
        info.kind == ScreenKind::Play && popup && popup->getRole() == RingAlert::Role::Results;
    if (results && !resultsShowing_) {
        ++tally_.rounds;
        engine::UserDefault& settings = engine::UserDefault::shared();
        roundPair_ = {settings.getIntegerForKey(SettingsKey::LevelNumberOfGame),
                      settings.getIntegerForKey(SettingsKey::LevelTypeOfimage)};
        roundToCheck_ = true;
    }
    resultsShowing_ = results;
}

void RobustnessMonkey::checkDatabase() {
    const qtest::StarTable table = qtest::readStarTable(ProgressDatabase::path());
    if (!table.error.empty()) {
        ADD_FAILURE() << where() << ": Data.db: " << table.error;
        return;
    }
    if (table.rows != kRowsPerStart * tally_.starts) {
        ADD_FAILURE() << where() << ": " << table.rows << " rows after " << tally_.starts
                      << " starts";
        return;
    }
    for (const auto& [pair, stars] : table.stars) {
        int& best = bestStars_[pair];
        if (stars < best) {
            ADD_FAILURE() << where() << ": level " << pair.first << " way " << pair.second
                          << " went down from " << best << " to " << stars << " stars";
            return;
        }
        best = stars;
    }
    if (roundToCheck_) {
        roundToCheck_ = false;
        const int stars = table.star(roundPair_.first, roundPair_.second);
        EXPECT_GE(stars, 1) << where() << ": the round of level " << roundPair_.first << " way "
                            << roundPair_.second << " ended with no star stored";
    }
}

void RobustnessMonkey::checkTagAfterRelease() {
    const ScreenInfo info = screen();
    if (info.kind != ScreenKind::LevelSelect || !engine::Director::getInstance()->isAnimating())
        return;
    ++tally_.tagChecks;
    auto* select = static_cast<LevelSelect*>(info.layer);
    auto dragging = [select](int row) {
        const SlidingLayer* layer = select->getRow(row);
        return layer ? std::to_string(layer->getIsDragging()) : std::string("none");
    };
    EXPECT_EQ(TAG_IS_TOUCH_ENABLED, 1)
        << where()
        << ": level select one frame after the last finger left (rows dragging: " << dragging(1)
        << ", " << dragging(2)
        << "; touches down in the view: " << engine::View::shared().getActiveTouchCount() << ")";
}

void RobustnessMonkey::storm(uint32_t seed, long frameBudget) {
    rng_.seed(seed);
    spoilRng_.seed(seed ^ 0x5eed5eedu);
    budget_ = frameBudget;
    ASSERT_TRUE(startGame());
    setDrawing(drawing());
    checkDatabase();
    bool restartedHalfway = false;
    while (tally_.frames < budget_ && !broken()) {
        ++tally_.actions;
        const int roll = pick(1000);
        if (roll < 450) {
            steer();
        } else if (roll < 900) {
            chaos();
        } else if (roll < 915) {
            lifecycle();
        } else if (roll < 917 || (!restartedHalfway && tally_.frames >= budget_ / 2)) {
            restartedHalfway = true;  // every run has at least a second start
            restart();
        } else if (roll < 950) {
            frames(20 + pick(130));  // hands off: animations and timers run out
        }
        const int wait = chance(80) ? 1 : chance(75) ? 2 + pick(10) : 10 + pick(60);
        frames(wait);
    }
    // Everything let go and a last look at the files.
    if (!broken()) {
        engine::View::shared().cancelAllTouches();
        fingers_.clear();
        released_ = true;
        frames(2);
        checkDatabase();
    }
}

TEST_P(RobustnessMonkey, StormKeepsEveryPromise) {
    const long budget = soak() ? 25'000 : 4'000;
    const auto started = std::chrono::steady_clock::now();
    storm(seed(), budget);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Tally t = tally();
    int levels = 0;
    for (int level = 1; level <= 12; ++level) levels += t.levelsPlayed[size_t(level)] ? 1 : 0;
    std::printf(
        "monkey seed %u%s: %ld frames in %.1f s, %ld actions, %ld touch events, %d starts, "
        "%d backgrounds, %d surfaces, %d choosers, %d rounds, %d levels seen, %d tag checks, "
        "%ld non-finite coordinates; "
        "frames on title %ld, level select %ld, play %ld\n",
        seed(), drawing() ? " (drawn)" : "", t.frames, seconds, t.actions, t.touchEvents, t.starts,
        t.backgrounds, t.surfaces, t.chooserOpened, t.rounds, levels, t.tagChecks, t.nonFinite,
        t.framesOn[ScreenKind::Title], t.framesOn[ScreenKind::LevelSelect],
        t.framesOn[ScreenKind::Play]);
    // The storm must have reached every kind of screen and ended rounds, or the promises above
    // were checked on too little.
    EXPECT_GT(t.framesOn[ScreenKind::Title], 0);
    EXPECT_GT(t.framesOn[ScreenKind::LevelSelect], 0);
    EXPECT_GT(t.framesOn[ScreenKind::Play], 0);
    EXPECT_GT(t.rounds, 0);
    EXPECT_GT(t.tagChecks, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RobustnessMonkey, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
