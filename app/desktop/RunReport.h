#pragma once
// The summary a host run writes with --report: what the battle came to and
// what each frame cost. Frame times are kept in a buffer reserved up front so
// recording them allocates nothing while the game runs.
#include <string>
#include <vector>

namespace host {

struct FrameCost {
    double p50 = 0, p99 = 0, max = 0; ///< milliseconds
};

/// Percentiles of samples (seconds) in milliseconds; zeros when empty.
FrameCost summarise(std::vector<double> samples);

class RunReport {
public:
    explicit RunReport(size_t expectedFrames);

    /// Once, when the battle is first seen, so gold earned is measured from its start.
    void noteBattleStart();
    /// After every frame.
    void noteFrame(double updateSeconds, double drawSeconds);
    /// A dialog the player met, in order (the --player calls it).
    void noteDialog(const std::string& name);
    /// What the bonus roll gave, as a JSON value (the --player calls it once the battle has it).
    void noteRoll(const std::string& json) { mRoll = json; }
    /// The battle's clock and the ship's health (and its full health), each frame a battle exists: the
    /// report keeps the last ones after the player has left the battle for another screen, and the lowest
    /// health seen while the battle ran (repairs do not hide a close call).
    void noteBattle(float seconds, int hp, int fullHp, bool running)
    {
        mLastBattleSeconds = seconds;
        mLastHp = hp;
        mFullHp = fullHp;
        if (running && (mLowestHp < 0 || hp < mLowestHp)) mLowestHp = hp;
        mBattleNoted = true;
    }

    /// The JSON document, read from the battle's state now.
    std::string toJson() const;
    bool write(const std::string& path) const;

    int frames() const { return int(mUpdate.size()); }

private:
    std::vector<double> mUpdate, mDraw;
    std::vector<std::string> mDialogs;
    std::string mRoll;
    float mLastBattleSeconds = 0.f;
    int mLastHp = 0;
    int mFullHp = 0;
    int mLowestHp = -1; ///< -1 until a running battle is seen
    bool mBattleNoted = false;
    bool mBattleSeen = false;
    int mGoldBefore = 0;
};

} // namespace host
