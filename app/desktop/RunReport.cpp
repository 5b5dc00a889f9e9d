/*
 * Gathers a run's figures while it plays and turns them into one JSON document at the end. The
 * note methods store frame times, dialogs and starting gold; toJson joins these with the battle's
 * state at the moment it is called, and write puts the result in a file.
 */
#include "RunReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "data/GameDataCenter.h"
#include "game/BattleView.h"

namespace host {

FrameCost summarise(std::vector<double> samples)
{
    FrameCost c;
    if (samples.empty()) return c;
    // The samples came by value, so sorting leaves the report's own buffers in frame order.
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        // Nearest rank: the smallest sample with at least a share q at or below it. Of 5 samples,
        // q = 0.50 gives ceil(2.5) - 1 = 2, the third smallest; of 10, q = 0.99 gives index 9, the
        // largest.
        size_t i = size_t(std::ceil(q * double(samples.size()))) - 1;
        return samples[std::min(i, samples.size() - 1)] * 1000.0;
    };
    c.p50 = at(0.50);
    c.p99 = at(0.99);
    c.max = samples.back() * 1000.0;
    return c;
}

RunReport::RunReport(size_t expectedFrames)
{
    // Frames beyond expectedFrames are still kept, but the vectors then have to grow while the
    // game runs.
    mUpdate.reserve(expectedFrames);
    mDraw.reserve(expectedFrames);
}

void RunReport::noteBattleStart()
{
    // BattlePlayer calls this on every running frame; only the first may read the gold, or
    // earnings would be measured from a later point.
    if (mBattleSeen) return;
    mBattleSeen = true;
    mGoldBefore = GameDataCenter::getInstance()->getGold();
}

void RunReport::noteFrame(double updateSeconds, double drawSeconds)
{
    mUpdate.push_back(updateSeconds);
    mDraw.push_back(drawSeconds);
}

void RunReport::noteDialog(const std::string& name)
{
    mDialogs.push_back(name);
}

namespace {
std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        // Control characters are dropped, not escaped, so a line break inside a name disappears.
        if (static_cast<unsigned char>(ch) < 0x20) continue;
        out += ch;
    }
    return out + "\"";
}

std::string cost(const FrameCost& c)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "{\"p50\": %.3f, \"p99\": %.3f, \"max\": %.3f}", c.p50, c.p99, c.max);
    return buf;
}
} // namespace

std::string RunReport::toJson() const
{
    const BattleView battle = BattleView::Current();
    const int goldNow = GameDataCenter::getInstance()->getGold();
    int hpLeft = battle.shipHp();
    float seconds = battle.seconds();
    // Left for the map or the store: the battle's numbers as they were last seen.
    if (!battle.present() && mBattleNoted) {
        hpLeft = mLastHp;
        seconds = mLastBattleSeconds;
    }
    // The blow that ends a battle lands after it stopped running: the health left is a depth it reached too.
    const int lowestHp = mLowestHp < 0 ? hpLeft : std::min(mLowestHp, hpLeft);
    char buf[512];
    // Without a battle seen, gold_before repeats the current gold, so the report shows no gain.
    std::snprintf(buf, sizeof buf,
                  "{\n  \"level\": %d,\n  \"result\": %s,\n  \"battle_seconds\": %.2f,\n  \"kills\": %d,\n"
                  "  \"max_combo\": %d,\n  \"hp_left\": %d,\n  \"hp_lowest\": %d,\n  \"hp_max\": %d,\n"
                  "  \"gold_before\": %d,\n  \"gold_after\": %d,\n  \"frames\": %d,\n",
                  BattleView::Level(), quoted(BattleView::ResultName()).c_str(), seconds, BattleView::Kills(),
                  BattleView::MaxCombo(), hpLeft, lowestHp, mFullHp, mBattleSeen ? mGoldBefore : goldNow,
                  goldNow, frames());
    std::string json = buf;
    json += "  \"update_ms\": " + cost(summarise(mUpdate)) + ",\n";
    json += "  \"draw_ms\": " + cost(summarise(mDraw)) + ",\n";
    // The ship's usable weapons in slot order, while its battle runs (a slot without one is skipped).
    if (battle.hasShip()) {
        json += "  \"weapons\": [";
        bool first = true;
        for (int id : battle.weaponIds()) {
            json += (first ? "" : ", ") + std::to_string(id);
            first = false;
        }
        json += "],\n";
    }
    json += "  \"dialogs\": [";
    for (size_t i = 0; i < mDialogs.size(); ++i)
        json += (i ? ", " : "") + quoted(mDialogs[i]);
    json += "]";
    // The roll is already a JSON value, so it goes in unquoted; with none noted the key is left
    // out.
    if (!mRoll.empty()) json += ",\n  \"roll\": " + mRoll;
    json += "\n}\n";
    return json;
}

bool RunReport::write(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << toJson();
    // Flushing before the test lets a failed write of buffered text show in the result.
    return bool(out.flush());
}

} // namespace host
