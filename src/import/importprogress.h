#pragma once
// The progress bar of one register import, over its three phases: reading the file, writing
// the rows, and finishing (indexes, totals, commit). The bar runs over kRange steps; reading
// takes the first band, writing the second, finishing the rest. The finishing statements are
// of unknown length and report ticks: each tick that comes at least kCreepMs after the last
// advance moves the bar one step, so a long statement still shows movement (the finishing
// band lasts kCreepMs x its steps: over a minute).
//
// The bar never goes back, and values reach the page at most every kMinIntervalMs (the first
// value of a phase and the end always do): a million rows cost a few hundred repaints, not a
// million. The clock is a seam, so the throttle is tested without waiting.
#include <QtGlobal>
#include <functional>

class ImportProgress
{
public:
    static constexpr int kRange = 1000;
    static constexpr int kReadEnd = 200;   // reading: 0 .. kReadEnd
    static constexpr int kWriteEnd = 700;  // writing: kReadEnd .. kWriteEnd; finishing: .. kRange
    static constexpr qint64 kMinIntervalMs = 100;
    static constexpr qint64 kCreepMs = 250;
    // A file of fewer records is read in a blink: its reading shows no steps.
    static constexpr qint64 kReadStepMinRecords = 20000;

    ImportProgress(std::function<qint64()> clockMs, std::function<void(int)> show);

    // A new file: the bar at 0.
    void start();
    void reading(qint64 done, qint64 total);
    void writing(qint64 done, qint64 total);
    void finishing();
    int value() const { return m_value; }

private:
    enum class Phase { Idle, Reading, Writing, Finishing };
    void enter(Phase phase);
    void offer(int value, bool force);

    std::function<qint64()> m_clock;
    std::function<void(int)> m_show;
    Phase m_phase = Phase::Idle;
    int m_value = 0;          // the furthest value offered
    int m_shown = -1;         // the last value shown
    qint64 m_shownAt = 0;
    qint64 m_advancedAt = 0;  // the last finishing advance
};
