/*
 * Turns record counts into a bar position and hands it to a callback, rate-limited by the given
 * clock. Each phase method computes a target and passes it to offer, which lets m_value grow but
 * not fall. start comes before each new file, since no other step lowers the value.
 */
#include "import/importprogress.h"

#include <utility>

ImportProgress::ImportProgress(std::function<qint64()> clockMs, std::function<void(int)> show)
    : m_clock(std::move(clockMs))
    , m_show(std::move(show))
{
}

void ImportProgress::start()
{
    m_phase = Phase::Idle;
    m_value = 0;
    m_shown = -1;
    offer(0, true);
}

void ImportProgress::enter(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    m_advancedAt = m_clock();
}

void ImportProgress::reading(qint64 done, qint64 total)
{
    // The enum order matters: a reading report that comes after writing began is ignored.
    if (total < kReadStepMinRecords || m_phase > Phase::Reading)
        return;
    enter(Phase::Reading);
    offer(int(kReadEnd * qBound<qint64>(0, done, total) / total), false);
}

void ImportProgress::writing(qint64 done, qint64 total)
{
    const bool first = m_phase != Phase::Writing;
    enter(Phase::Writing);
    const qint64 t = qMax<qint64>(1, total);
    // Half the rows written gives 200 + 500 x 1/2 = 450. first forces the value past the throttle.
    offer(kReadEnd + int((kWriteEnd - kReadEnd) * qBound<qint64>(0, done, t) / t), first);
}

void ImportProgress::finishing()
{
    const bool first = m_phase != Phase::Finishing;
    enter(Phase::Finishing);
    int target = qMax(m_value, kWriteEnd);
    const qint64 now = m_clock();
    if (!first && now - m_advancedAt >= kCreepMs) {
        // One step, never the end itself.
        target = qMin(kRange - 1, m_value + 1);
        m_advancedAt = now;
    }
    offer(target, first);
}

void ImportProgress::offer(int value, bool force)
{
    value = qBound(0, value, kRange);
    if (value > m_value)
        m_value = value;
    if (m_value == m_shown)
        return;
    const qint64 now = m_clock();
    if (!force && m_shown >= 0 && now - m_shownAt < kMinIntervalMs)
        return;
    m_shown = m_value;
    m_shownAt = now;
    if (m_show)
        m_show(m_shown);
}
